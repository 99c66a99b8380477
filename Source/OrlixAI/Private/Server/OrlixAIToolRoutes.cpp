/*
 * Lists the tool and agent handlers in one constant table and answers three questions about it:
 * the whole list, the entry for a path, and the tool name an entry stands for. Each row pairs a
 * verb and a path with a member function of the module, then says whether the path is bound over
 * HTTP and whether the body holds tool arguments. Nothing changes the table at run time, so views
 * and pointers into it stay good for as long as the module is loaded.
 */
#include "Server/OrlixAIToolRoutes.h"

#include "HttpServerResponse.h"
#include "OrlixAIErrorCodes.h"

namespace
{
	constexpr EHttpServerRequestVerbs RouteGet = EHttpServerRequestVerbs::VERB_GET;
	constexpr EHttpServerRequestVerbs RoutePost = EHttpServerRequestVerbs::VERB_POST;
	// GetToolName cuts exactly this text, while the table spells its paths out in full, so a
	// change here has to be made in the rows too.
	constexpr const TCHAR* ToolRoutePrefix = TEXT("/api/v1/");

	/** The handler routes, in bind order; the clipboard image route is bound after them. */
	const FOrlixAIToolRoute ToolRouteTable[] = {
		{RouteGet, TEXT("/api/v1/status"), &FOrlixAIModule::HandleStatus, true},
		{RoutePost, TEXT("/api/v1/export_t3d"), &FOrlixAIModule::HandleExportT3D, true},
		{RoutePost, TEXT("/api/v1/inject_t3d"), &FOrlixAIModule::HandleInjectT3D, true},
		{RoutePost, TEXT("/api/v1/compile"), &FOrlixAIModule::HandleCompile, true},
		{RoutePost, TEXT("/api/v1/describe_graph"), &FOrlixAIModule::HandleDescribeGraph, true},
		// Material read and compile tools.
		{RoutePost, TEXT("/api/v1/describe_material"), &FOrlixAIModule::HandleDescribeMaterial, true},
		{RoutePost, TEXT("/api/v1/material_overview"), &FOrlixAIModule::HandleMaterialOverview, true},
		{RoutePost, TEXT("/api/v1/compile_material"), &FOrlixAIModule::HandleCompileMaterial, true},
		// Material expression creation and graph edit tools.
		{RoutePost, TEXT("/api/v1/create_material_expression"), &FOrlixAIModule::HandleCreateMaterialExpression, true},
		{RoutePost, TEXT("/api/v1/edit_material"), &FOrlixAIModule::HandleEditMaterial, true},
		{RoutePost, TEXT("/api/v1/create_material_instance"), &FOrlixAIModule::HandleCreateMaterialInstance, true},
		{RoutePost, TEXT("/api/v1/set_material_instance_parameter"), &FOrlixAIModule::HandleSetMaterialInstanceParameter, true},
		{RoutePost, TEXT("/api/v1/manage_material"), &FOrlixAIModule::HandleManageMaterial, true},
		// Widget tools.
		{RoutePost, TEXT("/api/v1/describe_widget"), &FOrlixAIModule::HandleDescribeWidget, true},
		{RoutePost, TEXT("/api/v1/widget_overview"), &FOrlixAIModule::HandleWidgetOverview, true},
		{RoutePost, TEXT("/api/v1/edit_widget"), &FOrlixAIModule::HandleEditWidget, true},
		{RoutePost, TEXT("/api/v1/edit_graph"), &FOrlixAIModule::HandleEditGraph, true},
		{RoutePost, TEXT("/api/v1/layout_graph"), &FOrlixAIModule::HandleLayoutGraph, true},
		{RoutePost, TEXT("/api/v1/manage_blueprint"), &FOrlixAIModule::HandleManageBlueprint, true},
		// Component tools.
		{RoutePost, TEXT("/api/v1/manage_components"), &FOrlixAIModule::HandleManageComponents, true},
		{RoutePost, TEXT("/api/v1/manage_state_machine"), &FOrlixAIModule::HandleManageStateMachine, true},
		{RoutePost, TEXT("/api/v1/search_assets"), &FOrlixAIModule::HandleSearchAssets, true},
		{RoutePost, TEXT("/api/v1/get_references"), &FOrlixAIModule::HandleGetReferences, true},
		{RoutePost, TEXT("/api/v1/inspect_class"), &FOrlixAIModule::HandleInspectClass, true},
		// Asset creation and management.
		{RoutePost, TEXT("/api/v1/create_asset"), &FOrlixAIModule::HandleCreateAsset, true},
		{RoutePost, TEXT("/api/v1/manage_asset"), &FOrlixAIModule::HandleManageAsset, true},
		{RoutePost, TEXT("/api/v1/manage_animation"), &FOrlixAIModule::HandleManageAnimation, true},
		{RoutePost, TEXT("/api/v1/search_nodes"), &FOrlixAIModule::HandleSearchNodes, true},
		{RoutePost, TEXT("/api/v1/insert_node"), &FOrlixAIModule::HandleInsertNode, true},
		{RoutePost, TEXT("/api/v1/read_source"), &FOrlixAIModule::HandleReadSource, true},
		{RoutePost, TEXT("/api/v1/read_logs"), &FOrlixAIModule::HandleReadLogs, true},
		// Agent routes: runs, answers and sessions. Their bodies are a user's words, not a tool's arguments.
		{RoutePost, TEXT("/api/v1/agent/run"), &FOrlixAIModule::HandleAgentRun, true, false},
		{RoutePost, TEXT("/api/v1/agent/answer"), &FOrlixAIModule::HandleAgentAnswer, true, false},
		{RouteGet, TEXT("/api/v1/agent/session"), &FOrlixAIModule::HandleGetSession, true, false},
		// read_blueprint's overview mode has no route of its own.
		{RoutePost, TEXT("blueprint_overview"), &FOrlixAIModule::HandleBlueprintOverview, false},
	};
}

namespace OrlixAIToolRoutes
{
	// The view covers rows whose bHttpRoute is false as well; code that binds paths has to test
	// that flag, or it would bind a bare name such as "blueprint_overview".
	TConstArrayView<FOrlixAIToolRoute> GetRoutes()
	{
		return TConstArrayView<FOrlixAIToolRoute>(ToolRouteTable, UE_ARRAY_COUNT(ToolRouteTable));
	}

	// Walks the table and returns the first exact match. Letter case counts and the prefix is part
	// of the path, so "/api/v1/compile" is found while "compile" and "/api/v1/Compile" give null.
	// The verb is not compared. The pointer refers to the table itself and must not be freed.
	const FOrlixAIToolRoute* FindRoute(const FString& Path)
	{
		for (const FOrlixAIToolRoute& Route : ToolRouteTable)
		{
			if (Path.Equals(Route.Path, ESearchCase::CaseSensitive))
			{
				return &Route;
			}
		}
		return nullptr;
	}

	// The prefix is 8 characters long, so "/api/v1/export_t3d" becomes "export_t3d" and
	// "/api/v1/agent/run" becomes "agent/run". A bare name has no prefix to cut and comes back
	// whole.
	FString GetToolName(const FOrlixAIToolRoute& Route)
	{
		const FString Path(Route.Path);
		return Path.StartsWith(ToolRoutePrefix, ESearchCase::CaseSensitive) ? Path.RightChop(FCString::Strlen(ToolRoutePrefix)) : Path;
	}
}
