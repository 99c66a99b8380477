#pragma once

#include "CoreMinimal.h"

/**
 * A reply's text that names tools, in the form each caller reads. One handler answers both callers: the agent, which
 * calls tools by its own names (read_blueprint with a mode, edit_blueprint), and a client of the tool server, which
 * posts to routes (describe_graph, edit_graph). A hint that sends the caller to another tool must name one it can call.
 */
struct FOrlixAIToolHint
{
	constexpr FOrlixAIToolHint(const TCHAR* InForAgent, const TCHAR* InForRoute)
		: ForAgent(InForAgent)
		, ForRoute(InForRoute)
	{
	}

	/** A text whose names are the same for both callers. */
	constexpr FOrlixAIToolHint(const TCHAR* InForBoth)
		: ForAgent(InForBoth)
		, ForRoute(InForBoth)
	{
	}

	/** The form for the caller the running handler answers. */
	const TCHAR* Get() const;

	const TCHAR* ForAgent;
	/** Empty where no route serves what the agent's form names. */
	const TCHAR* ForRoute;
};

namespace OrlixAIToolHints
{
	inline constexpr FOrlixAIToolHint DescribeGraph(TEXT("read_blueprint(mode=\"describe\")"), TEXT("describe_graph"));
	inline constexpr FOrlixAIToolHint ExportT3D(TEXT("read_blueprint(mode=\"t3d\")"), TEXT("export_t3d"));
	/** The same, as the T3D import's hints quote the mode. */
	inline constexpr FOrlixAIToolHint ExportT3DQuoted(TEXT("read_blueprint(mode='t3d')"), TEXT("export_t3d"));
	inline constexpr FOrlixAIToolHint BlueprintOverview(TEXT("read_blueprint(mode=\"overview\")"), TEXT(""));
	inline constexpr FOrlixAIToolHint ReadBlueprint(TEXT("read_blueprint"), TEXT("describe_graph"));
	inline constexpr FOrlixAIToolHint WriteBlueprint(TEXT("write_blueprint"), TEXT("inject_t3d"));
	inline constexpr FOrlixAIToolHint EditBlueprint(TEXT("edit_blueprint"), TEXT("edit_graph"));
	inline constexpr FOrlixAIToolHint ReadWidget(TEXT("read_widget"), TEXT("describe_widget"));
	inline constexpr FOrlixAIToolHint MaterialOverview(TEXT("read_material mode='overview'"), TEXT("material_overview"));

	/** The suggestion that goes with a node name the graph does not have. */
	FString NodeNames();
	/** The suggestion that goes with a pin name the node does not have. */
	FString PinNames();

	/**
	 * While one lives, the handlers run answer a client of the tool server; outside, the agent (the module's in-process
	 * calls). Handlers run on the game thread only, and so does this.
	 */
	class FRouteCall
	{
	public:
		FRouteCall();
		~FRouteCall();
		FRouteCall(const FRouteCall&) = delete;
		FRouteCall& operator=(const FRouteCall&) = delete;

	private:
		bool bWasRouteCall;
	};
}
