#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HttpResultCallback.h"
#include "HttpRouteHandle.h"
#include "HttpServerRequest.h"
#include "Misc/Guid.h"
#include "Modules/ModuleInterface.h"
#include "OrlixAIAgentConfig.h"

class FBlueprintEditor;
class FLayoutExtender;
class FSpawnTabArgs;
class FWorkflowAllowedTabSet;
class SDockTab;
class UBlueprint;
class UEdGraph;
class UEdGraphNode;
class IHttpRouter;

/**
 * The editor module of the plug-in and the hub of the system: it owns the live run configuration and,
 * as the subsystems grow, the tool server, the panels, the current agent run and the change-review state.
 * Every tool handler is one of its member functions. It lives from StartupModule to ShutdownModule, on the
 * editor's game thread.
 */
class ORLIXAI_API FOrlixAIModule : public IModuleInterface
{
public:
	/**
	 * A tool route handler: runs on the game thread, reads its arguments from the request's JSON body, answers
	 * exactly once through OnComplete before it returns (SendSuccess or SendError) and returns true.
	 */
	using FToolHandler = bool (FOrlixAIModule::*)(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	/** The module object, loaded on demand; fails hard when the module is absent. */
	static FOrlixAIModule& Get();

	/**
	 * The per-user configuration folder: ".orlix" in the home folder when it exists, else ".orlixai" when
	 * that exists, else ".orlix". Choosing it never creates it. Empty when no home folder is known, so that
	 * nothing secret is ever written relative to the working folder.
	 */
	static FString GetConfigDir();
	/** "settings.json" in the configuration folder; empty when there is no configuration folder. */
	static FString GetSettingsPath();

	/** Reads "settings.json" into Config; a missing or unreadable file changes nothing. */
	void LoadSettings();
	/** Writes the eight persisted settings of Config, keeping every other key of the file in place. */
	void SaveSettings();

	/** "OrlixAIPanel": the id of the assistant's tab in the global tab manager and in every Blueprint editor. */
	static const FName OrlixAIPanelTabId;

	/** Format Graph: lays out every node of the graph in one undo step and marks its Blueprint modified; a null graph only warns. */
	static void FormatFocusedGraph(UEdGraph* Graph);

	/** Binds the tool routes on the loopback server and starts listening; without a port to bind it logs and the editor goes on. */
	void StartHttpServer();
	void StopHttpServer();

	/**
	 * Runs a tool route handler with Args from any thread and returns its reply text: at once on the game
	 * thread, else after the game thread has run it. A failure reply comes back between "<tool_use_error>"
	 * and "</tool_use_error>". After shut-down no handler runs and a failure reply comes back at once.
	 */
	FString ExecuteHandlerDirect(FToolHandler Handler, const TSharedPtr<FJsonObject>& Args);

	/** The request body as a JSON object; null when it is empty, malformed or not an object. */
	static TSharedPtr<FJsonObject> ParseRequestBody(const FHttpServerRequest& Request);
	/** Answers with the success envelope, with "data" when Data is set. */
	static void SendSuccess(const FHttpResultCallback& OnComplete, const TSharedPtr<FJsonObject>& Data);
	/** Answers with the failure envelope; without Suggestions the error code's default suggestions are sent. */
	static void SendError(const FHttpResultCallback& OnComplete, const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions = {});

	/** GET /api/v1/status: {"status": "running", "version", "port"}. */
	bool HandleStatus(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	/**
	 * POST /api/v1/export_t3d: a graph's nodes as node text ("blueprint", "graph", "strip" on by default,
	 * "nodes" with "include_linked", paging by "offset"/"limit"), with the list of all the graph's nodes.
	 */
	bool HandleExportT3D(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/**
	 * POST /api/v1/compile: compiles "blueprint" and reports the compiler's messages, their counts, the status
	 * and exec chains nothing can reach. A failed compile is a successful call whose data says so.
	 */
	bool HandleCompile(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	// Animation tools: Markdown readings of Animation Blueprints.
	/**
	 * Appends the Markdown reading of a state machine graph (entry, states, conduits, aliases, transitions) or of a
	 * pose graph (anim graph, state, rule or blend graph: the pose tree from its result, then every node) and returns
	 * true; any other graph (or null) appends nothing and gives false. Only reads.
	 */
	bool DescribeAnimGraph(UBlueprint* Blueprint, UEdGraph* Graph, FString& Out);
	/** Appends the "### Animation" section of an Animation Blueprint's overview; nothing for any other Blueprint. */
	void AppendAnimOverview(UBlueprint* Blueprint, FString& Out);

	// Material read and compile tools.
	/** POST /api/v1/describe_material: a material's root connections and expressions (the open editor's copy), or a material function. */
	bool HandleDescribeMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/material_overview: settings and parameters of a material or instance, or a function's interface. */
	bool HandleMaterialOverview(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/compile_material: recompiles a base material; its compile errors and shader statistics. */
	bool HandleCompileMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	// Graph description tool.
	/** POST /api/v1/describe_graph: a graph as Markdown ("blueprint", optional "graph"), its flow from every entry point and its nodes. */
	bool HandleDescribeGraph(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	/**
	 * Node text shortened for the model: export paths, hidden pins, unlinked advanced pins at their defaults,
	 * tooltips, display names and pin fields at their default values are dropped; other lines are indented by
	 * three spaces, pin records not at all. Pure.
	 */
	FString StripT3D(const FString& Text) const;

	/** Node text with every placeholder token ("LINK_x", "GUID_x", "NODEREF_x", "ID_x") replaced by one fresh GUID per token, case ignored. */
	FString ResolvePlaceholders(const FString& Text) const;
	/** Completes references of macro-instance nodes to the engine's standard macros in place; the number rewritten. */
	int32 CompleteMacroReferences(FString& Text) const;
	/**
	 * False, with a message for the model in Error, for text the import would mangle: a placeholder left, a pin
	 * record with unbalanced parentheses, a bad PinId or no PinName, or a link to a pin neither the text nor Graph has.
	 */
	bool ValidateT3DForImport(const FString& Text, UEdGraph* Graph, FString& Error) const;
	/**
	 * Right after an import: drops links of the imported pins to pins the graph does not have, and makes one-sided
	 * links to existing nodes two-sided, or drops them when the schema refuses both directions.
	 */
	void SanitizeImportedNodes(const TSet<UEdGraphNode*>& ImportedNodes);
	/**
	 * Makes the links the imported text names from an imported node's pin to a pin of an existing node, through
	 * the graph's schema; a link the schema refuses is skipped with a warning.
	 */
	void WireExistingNodeConnections(UEdGraph* Graph, const TSet<UEdGraphNode*>& ImportedNodes, const FString& T3D);

	// Graph edit tool: edit batches and the re-placement of parked agent nodes on their first wire.

	/**
	 * POST /api/v1/edit_graph: a batch of "operations" on one graph (connect, disconnect, set_pin_default,
	 * delete_node, set_node_property, set_pin_visibility) in one undo step, one result per operation; then
	 * compiles and saves. With "atomic", a batch with any failure is taken back whole and neither compiled nor saved.
	 */
	bool HandleEditGraph(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/**
	 * After a wire from Node to OtherNode (may be null): when Node is an agent-created node still standing where
	 * placement parked it, and OtherNode is not parked too, places Node's island of such parked nodes beside the
	 * nodes it is now wired to and forgets their parked records. A parked node moved since, or not the agent's,
	 * only loses its record. Runs inside the caller's transaction and marks what it moves.
	 */
	void MaybeRepositionOnFirstWire(UEdGraph* Graph, const FString& Blueprint, UEdGraphNode* Node, UEdGraphNode* OtherNode);

	/** One input pin with a default, as a snapshot recorded it. */
	struct FPinSnapshot
	{
		FString PinName;
		FString DefaultValue;
	};

	/** One node of a graph at snapshot time; diffs match nodes by NodeGuid. */
	struct FNodeSnapshot
	{
		FString NodeName;
		FGuid NodeGuid;
		TArray<FPinSnapshot> Pins;
	};

	/** One changed pin default: the baseline text (empty when the pin was not recorded) and the text after the run. */
	struct FPinModification
	{
		FString NodeName;
		FString PinName;
		FString OldValue;
		FString NewValue;
	};

	/** A further Blueprint snapshotted for a session: only the path, graph name and baseline are filled. */
	struct FBlueprintDiffEntry
	{
		FString BlueprintPath;
		FString GraphName;
		TArray<FNodeSnapshot> Baseline;
		TArray<FString> AddedNodeNames;
		TArray<FGuid> AddedNodeGuids;
		TArray<FGuid> ModifiedNodeGuids;
		TArray<FPinModification> PinModifications;
		FString AddedNodesT3D;
	};

	/** The change-review state of one session: the main graph's baseline, its diff, further Blueprints and parked agent nodes. */
	struct FDiffState
	{
		FString BlueprintPath;
		FString GraphName;
		TArray<FNodeSnapshot> Baseline;
		TArray<FString> AddedNodeNames;
		TArray<FGuid> AddedNodeGuids;
		TArray<FGuid> ModifiedNodeGuids;
		TArray<FPinModification> PinModifications;
		/** Node text of the added nodes, kept so that a rejected diff can be applied again. */
		FString AddedNodesT3D;
		bool bHasPendingDiff = false;
		bool bCanReapply = false;
		/** Keyed by Blueprint path, case ignored. */
		TMap<FString, FBlueprintDiffEntry> AdditionalBlueprints;
		/** Agent-created nodes placed with no wired neighbour: GUID to the position they were placed at. */
		TMap<FGuid, FIntPoint> UnanchoredSpawns;
	};

	/**
	 * Records the baseline of a graph for a session, adding the session's state when it has none: the main
	 * Blueprint's baseline is replaced (and both flags cleared); another Blueprint's first baseline is kept.
	 */
	void TakeGraphSnapshot(const FString& SessionId, const FString& BlueprintPath, const FString& GraphName);
	void TakeSessionBaseline(const FString& SessionId, const FString& BlueprintPath, const FString& GraphName)
	{
		TakeGraphSnapshot(SessionId, BlueprintPath, GraphName);
	}
	/**
	 * Makes SessionId (a new id when empty) the current session and returns it. With a Blueprint path the session's
	 * state starts afresh from a snapshot of its "EventGraph", or of the anim graph of an Animation Blueprint.
	 */
	FString ArmDiffSessionForRun(const FString& SessionId, const FString& BlueprintPath);
	/** The current session's state, or null. */
	FDiffState* GetActiveDiffState();
	/** True when the current session has a baseline for the Blueprint and the node is not in it (it was added since). */
	bool IsAgentCreatedNode(const FString& BlueprintPath, const UEdGraphNode* Node) const;
	/** Records where each agent-created node of Nodes stands, for the current session's parked nodes. */
	void RecordUnanchoredSpawns(const FString& BlueprintPath, const TSet<UEdGraphNode*>& Nodes);

	/** Change-review states by session id, case ignored. */
	TMap<FString, FDiffState> DiffStates;
	/** The session of the current run; empty when none is current. */
	FString CurrentSessionId;

	/** Router of the tool server's port; null while the server is stopped. */
	TSharedPtr<IHttpRouter> HttpRouter;
	/** One handle per bound route, in bind order. */
	TArray<FHttpRouteHandle> RouteHandles;
	/** Port of the tool server; ORLIXAI_PORT replaces it at start. */
	uint32 HttpPort = 8323;
	/** True while the tool server listens. */
	bool bServerRunning = false;

	/** The live run configuration; each run copies it. */
	FOrlixAIAgentConfig Config;

	/** Subscription to the Blueprint editor's tab registration. */
	FDelegateHandle BlueprintEditorTabsHandle;
	/** Subscription to the Blueprint editor's layout extension. */
	FDelegateHandle BlueprintEditorLayoutHandle;
	/** The tab the Blueprint-editor tab factory spawned last. */
	TWeakPtr<SDockTab> BlueprintEditorTab;

	/** Exists exactly between start-up and shut-down; asynchronous work holds it weakly. */
	TSharedPtr<uint8, ESPMode::ThreadSafe> AliveToken;

private:
	/** Start-up: removes expired session files (ORLIXAI_SESSION_RETENTION_DAYS, 30 by default) and logs the counts. */
	void SweepSessions();
	/**
	 * Start-up: each provider's API key from its environment variable, else from the encrypted key store (the
	 * Anthropic key also from a legacy plain-text file, moved into the store), and the Codex proxy settings.
	 */
	void ReadEnvironmentKeys();
	/** Moves the legacy plain-text "credentials" key into the key store and deletes the plain-text files. */
	void MigrateLegacyKeyFile();
	/** Start-up: the ORLIXAI_EVAL_* overrides and the fast-mode force, after the settings file. */
	void ApplyEvaluationOverrides();

	/** The nomad tab "OrlixAIPanel" in the global tab manager. */
	void RegisterTabSpawner();
	void UnregisterTabSpawner();
	/** A new nomad dock tab holding the chat panel; every spawn makes a new panel. */
	TSharedRef<SDockTab> SpawnOrlixAITab(const FSpawnTabArgs& Args);
	/** Adds the toolbar entries once the tool menus are up, owned by the module. */
	void RegisterToolbarButton();
	void UnregisterToolbarButton();
	/** The tool-menu start-up callback: the toolbar entries of the level editor and of every asset editor. */
	void RegisterMenus();
	/** The assistant's tab in every Blueprint editor and its place in the editor's default layout. */
	void RegisterBlueprintEditorExtension();
	void UnregisterBlueprintEditorExtension();
	/** Adds the assistant's tab factory to the tab set of each mode a Blueprint editor sets up. */
	void HandleRegisterBlueprintEditorTabs(FWorkflowAllowedTabSet& TabFactories, FName ModeName, TSharedPtr<FBlueprintEditor> BlueprintEditor);
	/** Places the assistant's tab after the Details tab, closed. */
	void HandleRegisterBlueprintEditorLayout(FLayoutExtender& Extender);

	/** In-process calls are taken from start-up on; shut-down answers those still waiting and refuses new ones. */
	void OpenDirectCalls();
	void CloseDirectCalls();
	FString RunHandlerOnGameThread(FToolHandler Handler, const TSharedPtr<FJsonObject>& Args);
};
