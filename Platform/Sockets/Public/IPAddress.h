#pragma once

#include "CoreMinimal.h"

// A network address with a port. The stand-in only carries the peer of an HTTP server request.
class SOCKETS_API FInternetAddr
{
public:
	FInternetAddr(FString InIp, int32 InPort) : Ip(MoveTemp(InIp)), Port(InPort) {}
	virtual ~FInternetAddr() = default;

	virtual int32 GetPort() const { return Port; }
	virtual bool IsValid() const { return !Ip.IsEmpty(); }
	// "1.2.3.4" or, with the port, "1.2.3.4:5678"; IPv6 addresses are bracketed before a port.
	virtual FString ToString(bool bAppendPort) const;

private:
	FString Ip;
	int32 Port = 0;
};
