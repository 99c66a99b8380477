#include "Server/OrlixAIToolHints.h"

#include "CoreGlobals.h"

namespace
{
	/** Whether the handler running now answers a client of the tool server; game thread only. */
	bool bToolHintsForRoute = false;
}

const TCHAR* FOrlixAIToolHint::Get() const
{
	check(IsInGameThread());
	return bToolHintsForRoute ? ForRoute : ForAgent;
}

namespace OrlixAIToolHints
{
	FString NodeNames()
	{
		return FString::Printf(TEXT("Use %s to see available node names"), DescribeGraph.Get());
	}

	FString PinNames()
	{
		return FString::Printf(TEXT("Use %s to see exact pin names"), ExportT3D.Get());
	}

	FRouteCall::FRouteCall()
		: bWasRouteCall(bToolHintsForRoute)
	{
		check(IsInGameThread());
		bToolHintsForRoute = true;
	}

	FRouteCall::~FRouteCall()
	{
		bToolHintsForRoute = bWasRouteCall;
	}
}
