#pragma once

#include "CoreMinimal.h"

// A network address with a port. The owner of a socket makes the concrete address; the stand-in only hands out the
// peer of an HTTP server request.
class FInternetAddr
{
protected:
	FInternetAddr() = default;

public:
	virtual ~FInternetAddr() = default;

	virtual int32 GetPort() const = 0;
	virtual bool IsValid() const = 0;
	// "1.2.3.4" or, with the port, "1.2.3.4:5678"; IPv6 addresses are bracketed before a port.
	virtual FString ToString(bool bAppendPort) const = 0;
};
