#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "HttpServerRequest.h"
#include "OrlixAIModule.h"

/**
 * The one table of tool handlers: the tool server binds its routes from it and the agent's tool dispatch finds
 * its handlers in it, so a tool's handler is wired by filling one pointer.
 */
struct FOrlixAIToolRoute
{
	EHttpServerRequestVerbs Verb;
	/** The route's path ("/api/v1/export_t3d"), or a bare name for a handler the agent reaches without a route. */
	const TCHAR* Path;
	FOrlixAIModule::FToolHandler Handler;
	/** Whether the tool server binds the path. */
	bool bHttpRoute;
	/** Whether the body holds a tool's arguments, whose strings are held to their caps before the handler runs. */
	bool bToolArguments = true;
};

namespace OrlixAIToolRoutes
{
	TConstArrayView<FOrlixAIToolRoute> GetRoutes();

	/** The entry of a path or bare name; null for an unknown one. */
	const FOrlixAIToolRoute* FindRoute(const FString& Path);

	/** The tool name a route answers for: its path without "/api/v1/". */
	FString GetToolName(const FOrlixAIToolRoute& Route);
}
