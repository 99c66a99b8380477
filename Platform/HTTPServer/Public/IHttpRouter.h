#pragma once

#include "CoreMinimal.h"
#include "HttpPath.h"
#include "HttpRequestHandler.h"
#include "HttpRouteHandle.h"

// The routes of one listening port. A request goes to the route bound to exactly its path and one of its
// verbs; others are answered 404. Routes are bound, unbound and run on the game thread.
class IHttpRouter : public TSharedFromThis<IHttpRouter>
{
public:
	// Null when the path is invalid or a route of that path already takes one of the verbs.
	virtual FHttpRouteHandle BindRoute(const FHttpPath& HttpPath, const EHttpServerRequestVerbs& HttpVerbs, const FHttpRequestHandler& Handler) = 0;
	virtual void UnbindRoute(const FHttpRouteHandle& RouteHandle) = 0;

protected:
	virtual ~IHttpRouter() = default;
};
