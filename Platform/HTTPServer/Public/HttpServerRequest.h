#pragma once

#include "CoreMinimal.h"
#include "HttpPath.h"
#include "HttpServerConstants.h"
#include "IPAddress.h"
#include "Misc/EnumClassFlags.h"

// Request verbs; a route may be bound to several at once.
enum class EHttpServerRequestVerbs : uint16
{
	VERB_NONE = 0,
	VERB_GET = 1 << 0,
	VERB_POST = 1 << 1,
	VERB_PUT = 1 << 2,
	VERB_PATCH = 1 << 3,
	VERB_DELETE = 1 << 4,
	VERB_OPTIONS = 1 << 5,
};
ENUM_CLASS_FLAGS(EHttpServerRequestVerbs);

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
