/*
 * Formats an address as text, bracketing IPv6 so its colons stay apart from the port's.
 */
#include "IPAddress.h"

FString FInternetAddr::ToString(bool bAppendPort) const
{
	if (!bAppendPort)
	{
		return Ip;
	}
	const bool bIpv6 = Ip.Contains(TEXT(":"), ESearchCase::CaseSensitive);
	return bIpv6 ? FString::Printf(TEXT("[%s]:%d"), *Ip, Port) : FString::Printf(TEXT("%s:%d"), *Ip, Port);
}
