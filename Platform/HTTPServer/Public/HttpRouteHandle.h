#pragma once

#include "CoreMinimal.h"
#include "HttpRequestHandler.h"
#include "HttpServerRequest.h"

// A bound route; the router holds it until the route is unbound.
struct FHttpRouteHandleInternal
{
	FHttpRouteHandleInternal(FString InPath, EHttpServerRequestVerbs InVerbs, FHttpRequestHandler InHandler)
		: Path(MoveTemp(InPath)), Verbs(InVerbs), Handler(MoveTemp(InHandler))
	{
	}

	const FString Path;
	const EHttpServerRequestVerbs Verbs;
	const FHttpRequestHandler Handler;
};

using FHttpRouteHandle = TSharedPtr<const FHttpRouteHandleInternal>;
