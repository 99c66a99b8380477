/*
 * Keeps the routes of each path in a list and picks one by verb. BindRoute keeps the verbs within
 * a list disjoint, and Dispatch relies on that when it stops at the first match. UnbindRoute takes
 * the same handle that BindRoute returned.
 */
#include "HttpRouter.h"

FHttpRouteHandle FHttpRouter::BindRoute(const FHttpPath& HttpPath, const EHttpServerRequestVerbs& HttpVerbs, const FHttpRequestHandler& Handler)
{
	if (!HttpPath.IsValidPath() || HttpVerbs == EHttpServerRequestVerbs::VERB_NONE || !Handler.IsBound())
	{
		return nullptr;
	}
	TArray<FHttpRouteHandle>& Routes = RoutesByPath.FindOrAdd(HttpPath.GetPath());
	for (const FHttpRouteHandle& Route : Routes)
	{
		// With GET and POST bound together, a later POST on that path is refused.
		if (EnumHasAnyFlags(Route->Verbs, HttpVerbs))
		{
			return nullptr;
		}
	}
	FHttpRouteHandle Route = MakeShared<const FHttpRouteHandleInternal>(HttpPath.GetPath(), HttpVerbs, Handler);
	Routes.Add(Route);
	return Route;
}

void FHttpRouter::UnbindRoute(const FHttpRouteHandle& RouteHandle)
{
	if (!RouteHandle.IsValid())
	{
		return;
	}
	if (TArray<FHttpRouteHandle>* Routes = RoutesByPath.Find(RouteHandle->Path))
	{
		Routes->Remove(RouteHandle);
		// Drops the emptied list, so a path stays in the map only while it has routes.
		if (Routes->IsEmpty())
		{
			RoutesByPath.Remove(RouteHandle->Path);
		}
	}
}

bool FHttpRouter::Dispatch(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) const
{
	const TArray<FHttpRouteHandle>* Routes = RoutesByPath.Find(Request.RelativePath.GetPath());
	if (!Routes)
	{
		return false;
	}
	for (const FHttpRouteHandle& Route : *Routes)
	{
		if (EnumHasAnyFlags(Route->Verbs, Request.Verb) && Route->Handler.IsBound())
		{
			return Route->Handler.Execute(Request, OnComplete);
		}
	}
	return false;
}
