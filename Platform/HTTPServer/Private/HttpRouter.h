#pragma once

#include "CoreMinimal.h"
#include "IHttpRouter.h"

// Routes keyed by exact path; each path may have several routes on distinct verbs. Game thread only.
class FHttpRouter final : public IHttpRouter
{
public:
	virtual FHttpRouteHandle BindRoute(const FHttpPath& HttpPath, const EHttpServerRequestVerbs& HttpVerbs, const FHttpRequestHandler& Handler) override;
	virtual void UnbindRoute(const FHttpRouteHandle& RouteHandle) override;

	// Runs the handler of the route bound to the request's path and verb; false when none takes it.
	bool Dispatch(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) const;

private:
	TMap<FString, TArray<FHttpRouteHandle>> RoutesByPath;
};
