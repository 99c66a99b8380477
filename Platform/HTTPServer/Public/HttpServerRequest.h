#pragma once

#include "CoreMinimal.h"
#include "HttpPath.h"
#include "HttpServerConstants.h"
#include "IPAddress.h"

// One request as the router hands it to a route handler. Header and query parameter names are matched
// without regard to letter case; a header carries each of its comma-separated values as one entry.
struct FHttpServerRequest
{
	EHttpServerRequestVerbs Verb = EHttpServerRequestVerbs::VERB_NONE;
	FHttpPath RelativePath;
	TMap<FString, TArray<FString>> Headers;
	TMap<FString, FString> PathParams;
	TMap<FString, FString> QueryParams;
	TArray<uint8> Body;
	TSharedPtr<FInternetAddr> PeerAddress;
};
