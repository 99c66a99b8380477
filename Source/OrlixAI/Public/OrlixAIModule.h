#pragma once

#include "CoreMinimal.h"
#include "Async/Future.h"
#include "Dom/JsonObject.h"
#include "HttpResultCallback.h"
#include "HttpRouteHandle.h"
#include "HttpServerRequest.h"
#include "Misc/Guid.h"
#include "Modules/ModuleInterface.h"
#include "OrlixAIAgentConfig.h"
#include "OrlixAIMessageQueue.h"

struct FAssetData;
class FBlueprintEditor;
class FLayoutExtender;
class FOrlixAIDiffNodeFactory;
class FSpawnTabArgs;
class FWorkflowAllowedTabSet;
class SDockTab;
class UBlueprint;
class UObject;
class UEdGraph;
class UEdGraphNode;
class IHttpRouter;
class FOrlixAIAgent;
class SOrlixAIPanel;
namespace OrlixAIT3DRecord
{
	struct FImportText;
}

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
	// Plain-text key files of an earlier version, only ever read once and deleted.
	/** "credentials" in the configuration folder; empty when there is no configuration folder. */
	static FString GetCredentialsPath();
	/** "credentials" in ".orlixai" in the home folder; empty when no home folder is known. */
	static FString GetLegacyCredentialsPath();

	/** Reads "settings.json" into Config; a missing or unreadable file changes nothing. */
	void LoadSettings();
	/** Writes the eight persisted settings of Config, keeping every other key of the file in place. */
	void SaveSettings();

	/** "OrlixAIPanel": the id of the assistant's tab in the global tab manager and in every Blueprint editor. */
	static const FName OrlixAIPanelTabId;

	/** Format Graph: lays out every node of the graph in one undo step and marks its Blueprint modified; a null graph only warns. */
	static void FormatFocusedGraph(UEdGraph* Graph);

	/** Binds the tool routes on the loopback server and starts listening; without a port to bind it logs and the editor goes on. */
	/** Binds the tool routes and listens; a port that cannot be taken ends an unattended editor, else shows a notice. */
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

	// State-machine tool.
	/**
	 * POST /api/v1/manage_state_machine: a batch of "operations" on the state machines of an Animation Blueprint
	 * ("blueprint", optional "state_machine" or "graph") in one undo step, one result per operation; then always
	 * compiles and saves.
	 */
	bool HandleManageStateMachine(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	// Animation asset tool.
	/**
	 * POST /api/v1/manage_animation: a batch of "operations" on one montage, composite, sequence or blend space
	 * ("asset") in one undo step, one result per operation; saves the asset when an edit succeeded.
	 */
	bool HandleManageAnimation(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	// Material read and compile tools.
	/** POST /api/v1/describe_material: a material's root connections and expressions (the open editor's copy), or a material function. */
	bool HandleDescribeMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/material_overview: settings and parameters of a material or instance, or a function's interface. */
	bool HandleMaterialOverview(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/compile_material: recompiles a base material; its compile errors and shader statistics. */
	bool HandleCompileMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	// Material expression creation and graph edit tools.
	/**
	 * POST /api/v1/create_material_expression: adds one expression ("node", a friendly class name; optional "pos_x",
	 * "pos_y", "parameter_name") to a base material (the open editor's copy) in one undo step; answers with the node.
	 */
	bool HandleCreateMaterialExpression(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/**
	 * POST /api/v1/edit_material: a batch of "operations" (connect, disconnect, set_property, delete_node) on a base
	 * material (the open editor's copy) in one undo step, one result each, then a recompile; with "atomic" true a
	 * batch with a failure is taken back whole.
	 */
	bool HandleEditMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	// Material instance creation.
	/**
	 * POST /api/v1/create_material_instance: a new material instance constant "name" in folder "path" under /Game/
	 * with "parent" (a material or instance) as its parent, in one undo step; not saved.
	 */
	bool HandleCreateMaterialInstance(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	// Material instance parameters and material settings.
	/**
	 * POST /api/v1/set_material_instance_parameter: overrides scalar, vector, texture and static switch parameters of
	 * a material instance constant ("instance", "parameters"), one result per entry, in one undo step; not saved.
	 */
	bool HandleSetMaterialInstanceParameter(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/**
	 * POST /api/v1/manage_material: sets blend mode, shading model, domain and two-sidedness of a base material (the
	 * open editor's working copy), recompiles it and reports the settings, in one undo step; not saved.
	 */
	bool HandleManageMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	// Graph description tool.
	/** POST /api/v1/describe_graph: a graph as Markdown ("blueprint", optional "graph"), its flow from every entry point and its nodes. */
	bool HandleDescribeGraph(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	// Node insertion, node search and the layout tool.
	/**
	 * POST /api/v1/insert_node: adds the node the editor's menus offer under "node" (or a macro of the engine's macro
	 * libraries, or a getter of a member variable) to a graph, wires it as "connect_from"/"connect_to" ask, places it
	 * beside what it is wired to, compiles, saves and answers with its pins; one undo step.
	 */
	bool HandleInsertNode(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/**
	 * POST /api/v1/search_nodes: the spawnable nodes whose menu name or keywords hold "query", best first, optionally
	 * only those legal in a Blueprint's animation graph, with the pins of function calls on request. Reads only.
	 */
	bool HandleSearchNodes(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/layout_graph: formats a graph, or the components of "nodes", in one undo step; saves without compiling. */
	bool HandleLayoutGraph(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	// The T3D import tool and the import steps change review's re-apply runs as well.
	/**
	 * POST /api/v1/inject_t3d: imports "t3d" (node text with placeholders) into "graph" of "blueprint" as one undo
	 * step, drops nodes the graph's kind refuses, wires, places ("auto_layout" formats), compiles, saves and reads
	 * the imported nodes back. Nothing imported is an error; a partial import succeeds with warnings.
	 */
	bool HandleInjectT3D(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/**
	 * Resolves placeholders, completes macro references and drops links to nodes Graph does not have into
	 * OutResolved (OutNumDroppedLinks of them), then validates it against Graph (false with OutError). OutRead is
	 * OutResolved as the checks read it, for the wiring after the import.
	 */
	bool PrepareT3DForImport(const FString& T3D, UEdGraph* Graph, FString& OutResolved, OrlixAIT3DRecord::FImportText& OutRead, int32& OutNumDroppedLinks,
		FString& OutError) const;
	/** What connecting imported nodes changed in the graph besides the links it made. */
	struct FImportWiringReport
	{
		/** Links that were in the graph before and are gone (the schema lets an exec output keep one link), as "Node.Pin" of their output and input. */
		TArray<TPair<FString, FString>> BrokenLinks;
		/** Nodes the graph's schema made to link two pins (conversion nodes), in graph order. */
		TArray<UEdGraphNode*> CreatedNodes;
	};
	/**
	 * Right after an import, inside its transaction: cleans the imported nodes' links, then wires the links the
	 * imported text, read as Read, names to existing nodes; says what that broke and made.
	 */
	FImportWiringReport ConnectImportedNodes(UEdGraph* Graph, const TSet<UEdGraphNode*>& ImportedNodes, const OrlixAIT3DRecord::FImportText& Read);
	/** Inside the import's transaction: places nodes the wiring made halfway between the nodes they link, clear of every other node. */
	void PlaceNodesMadeByWiring(const TArray<UEdGraphNode*>& Nodes);
	/**
	 * Inside the import's transaction: places the imported nodes beside what they are wired to, records the unanchored
	 * ones made by the agent under BlueprintPath and, with bAutoLayout, formats them (the nodes it moves marked for undo).
	 */
	void PlaceImportedNodes(UEdGraph* Graph, const FString& BlueprintPath, const TSet<UEdGraphNode*>& ImportedNodes, bool bAutoLayout);

	// Blueprint structure tools.
	/**
	 * POST /api/v1/manage_blueprint: runs "operations" (variables, functions, macros, custom events, dispatchers,
	 * interfaces, parent class, class defaults) on "blueprint" as one undo step, then compiles and saves it when
	 * an operation may have changed it. Failed operations are reported per operation in a successful reply.
	 */
	bool HandleManageBlueprint(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	// Component tools.
	/**
	 * POST /api/v1/manage_components: runs "operations" on the components of the actor Blueprint "blueprint"
	 * (its own construction-script tree, and the templates of inherited and native components) as one undo step,
	 * then compiles and saves it when an operation may have changed it.
	 */
	bool HandleManageComponents(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	// Widget tools: the widget tree of a Widget Blueprint and edit batches on it.
	/** POST /api/v1/describe_widget: the widget tree document of "widget" (nodes with slots, texts, children; named slots; orphans). */
	bool HandleDescribeWidget(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/widget_overview: root class, widget count, variables, named slots, animations, bindings and graphs of "widget". */
	bool HandleWidgetOverview(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/**
	 * POST /api/v1/edit_widget: a batch of "operations" on the widget tree of "widget" (add, remove, reparent,
	 * rename, replace widgets; slot and widget properties) in one undo step, one result per operation; then
	 * compiles and saves the Blueprint and replies with the tree as it now stands.
	 */
	bool HandleEditWidget(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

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
	 * Takes out of Text's pin records the links to nodes that are neither blocks of the text nor nodes of Graph, as
	 * the editor's paste drops them; the number dropped. Text without such links is left as it is.
	 */
	int32 DropLinksToUnknownNodes(FString& Text, const UEdGraph* Graph) const;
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
	 * Makes the links the imported text, read as Read, names from an imported node's pin to a pin of an existing
	 * node, through the graph's schema; a link the schema refuses is skipped with a warning. Each block of the text is
	 * matched to the node the paste made of it by NodeGuid, else by pin id, never by its name, which the paste changes
	 * when it is taken; a link naming a block of the text is the import's own.
	 */
	void WireExistingNodeConnections(UEdGraph* Graph, const TSet<UEdGraphNode*>& ImportedNodes, const OrlixAIT3DRecord::FImportText& Read);

	// Blueprint structure and class tools: class inspection and the Blueprint overview.
	/**
	 * POST /api/v1/inspect_class: the Blueprint-visible properties and Blueprint-callable or event functions of any
	 * class the editor knows (InspectClassHelpers::ResolveClass), filtered and limited per section. Reads only.
	 */
	bool HandleInspectClass(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/**
	 * read_blueprint in overview mode (no route): one Markdown page of "blueprint"'s parent class, animation setup,
	 * variables, functions, macros, dispatchers, interfaces, components and graphs, with their counts. Reads only.
	 */
	bool HandleBlueprintOverview(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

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

	// Asset, reference, source and log tools.
	/**
	 * The "/Game" assets of one friendly class filter (with subclasses; empty for all classes, an unknown filter
	 * finds nothing) whose names contain Query, case ignored, sorted by name and cut to MaxResults.
	 */
	static void QueryAssets(const FString& Query, const FString& ClassFilter, int32 MaxResults, TArray<FAssetData>& OutAssets);
	/** POST /api/v1/search_assets: "/Game" assets by name fragment, class filter, folder prefix and parent class. */
	bool HandleSearchAssets(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/get_references: the packages an asset depends on and those referring to it, optionally ten levels deep. */
	bool HandleGetReferences(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/read_source: find source files by name, or a file's outline of reflected declarations or its numbered lines. */
	bool HandleReadSource(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** read_source's find mode: the files of the scope's roots matching "pattern", with their sizes. */
	void ReadSourceFind(const FJsonObject& Args, const FString& Scope, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/read_logs: the editor log's recent lines filtered by level, category and a regular expression. */
	bool HandleReadLogs(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	// Asset creation and management.
	/** POST /api/v1/create_asset: one new, empty asset of fourteen kinds in a folder under "/Game". */
	bool HandleCreateAsset(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/manage_asset: duplicate, rename, move, delete or save one "/Game" asset. */
	bool HandleManageAsset(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** manage_asset's actions on the asset found; each replies once. */
	void ManageAssetDuplicate(UObject* Asset, const FString& AssetPath, const FString& NewName, const FString& NewPath, const FHttpResultCallback& OnComplete);
	void ManageAssetRename(UObject* Asset, const FString& Action, const FString& AssetPath, const FString& NewName, const FString& NewPath,
		const FHttpResultCallback& OnComplete);
	void ManageAssetDelete(UObject* Asset, const FString& AssetPath, const FString& PackageName, const FHttpResultCallback& OnComplete);
	void ManageAssetSave(UObject* Asset, const FString& AssetPath, const FHttpResultCallback& OnComplete);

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

	/**
	 * One link between an output pin and an input pin, each end as its node's GUID and the pin's name: both outlive a
	 * reload, where node objects and pin objects do not. Pin names compare ignoring case, as the pins' names do.
	 */
	struct FPinLink
	{
		FGuid OutputNodeGuid;
		FString OutputPinName;
		FGuid InputNodeGuid;
		FString InputPinName;

		bool operator==(const FPinLink& Other) const
		{
			return OutputNodeGuid == Other.OutputNodeGuid && InputNodeGuid == Other.InputNodeGuid && OutputPinName.Equals(Other.OutputPinName, ESearchCase::IgnoreCase)
				&& InputPinName.Equals(Other.InputPinName, ESearchCase::IgnoreCase);
		}
		friend uint32 GetTypeHash(const FPinLink& Link)
		{
			return HashCombine(HashCombine(GetTypeHash(Link.OutputNodeGuid), GetTypeHash(Link.OutputPinName)),
				HashCombine(GetTypeHash(Link.InputNodeGuid), GetTypeHash(Link.InputPinName)));
		}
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
		/** Every link of the main graph before the run. */
		TArray<FPinLink> BaselineLinks;
		/** Links between baseline nodes that the run broke (a single-link pin wired anew gives up its old link). */
		TArray<FPinLink> BrokenLinks;
		/** Links between baseline nodes that the run made. */
		TArray<FPinLink> MadeLinks;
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

	// Change review: the diff of a run, its marks and highlighting, the user's answer and the state file.
	/**
	 * Compares the current session's main graph with its baseline: nodes not in it are added (marked with a pinned
	 * "Added by Orlix" comment unless they are events, tunnels or composites, and kept as node text), baseline nodes
	 * whose input pin defaults changed, and both ends of every link between baseline nodes that was broken or made, are
	 * modified. Saves the states, re-syncs the highlighting and tells the panels.
	 */
	void ComputeDiffAndMarkNodes();
	/** Keeps the pending change: clears the review marks and empties the state. */
	void AcceptChanges();
	/**
	 * Puts the main graph back: changed pin defaults get their old text, the added nodes (by GUID) are removed, the
	 * links the run made between baseline nodes are broken and those it broke are made again; the Blueprint is
	 * recompiled and saved as the tools save it. What re-apply needs stays in the state.
	 */
	void RejectChanges();
	/**
	 * Imports the rejected nodes' text again (a node the graph still holds is not added twice), re-does the link
	 * changes and the new pin defaults, recompiles and saves, then diffs against a fresh baseline.
	 */
	void ReapplyChanges();
	/** Tells one panel what the current session's review awaits: the ready count, or that re-apply is possible. */
	void PushDiffStateToPanel(SOrlixAIPanel* Panel);
	/** Writes the pending and re-appliable states to "diff_state.json" in the project's Saved/OrlixAI, replacing it atomically. */
	void SaveDiffStates();
	/** Reads "diff_state.json" back at start-up; added-node GUIDs no longer in their graph are dropped. */
	void LoadDiffStates();
	/** Gives the node factory the added and modified GUIDs of the current session's pending diff (or none). */
	void SyncFactoryWithDiffState();
	/** The diff state file: "diff_state.json" in the folder "OrlixAI" of the project's Saved folder. */
	static FString GetDiffStateFilePath();
	/** Draws the nodes of the pending diff highlighted; registered with the graph editors from start-up to shut-down. */
	TSharedPtr<FOrlixAIDiffNodeFactory> DiffNodeFactory;

	/** Change-review states by session id, case ignored. */
	TMap<FString, FDiffState> DiffStates;
	/** The session of the current run; empty when none is current. */
	FString CurrentSessionId;

	/** Binds every HTTP tool route and the image route to HttpRouter, keeping their handles. */
	void BindToolRoutes();
	void UnbindToolRoutes();
	/** Logs why the server cannot listen; ends an unattended editor (exit 1), else shows the reason as a notice. */
	void ReportServerStartFailure() const;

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

	// Liveness for work that starts outside the module object (the account client, telemetry, the updater).
	/** The running module's AliveToken, held weakly: expired once it has shut down, null before any start-up. Any thread. */
	static TWeakPtr<uint8, ESPMode::ThreadSafe> GetRunningAliveToken();

	// Run control: panels, panel runs, the message queue, the agent routes and the references block.
	/** One asset reference of a message, checked against the asset registry. */
	struct FAssetRef
	{
		FString Path;
		FString Name;
		/** The class as the panel named it; never taken from the registry. */
		FString Class;
		/** One fact from the registry ("parent: X", "row: Y", the dimensions), or empty. */
		FString Summary;
		bool bFocused = false;
		/** The registry knows no asset for the path. */
		bool bMissing = false;
	};

	/** Adds the panel once and re-syncs the change highlighting; called by the panel when it is built. */
	void RegisterPanel(SOrlixAIPanel* Panel);
	/** Removes every entry of the panel; called by the panel's destructor. */
	void UnregisterPanel(SOrlixAIPanel* Panel);
	/** Hands the script to every registered panel, in order; a panel whose page is still loading keeps it until loaded. */
	void BroadcastJS(const FString& Script);

	/**
	 * Starts a panel run of Text on a pool worker unless one is going (then nothing happens) or the model's provider
	 * has no key (then the panels get a "no_api_key" error event). The references block goes before Text, the
	 * referenced Blueprints are snapshotted for review, and the run's events reach every panel on the game thread.
	 */
	void LaunchAgent(const FString& Text, const FString& ImagesJson, const FString& SessionId, const FString& RefsJson);
	/** Aborts the panel run and waits for it at most 5 seconds; its completion task still clears the running state. */
	void AbortAgent();
	/** Game thread: the toast, window attention and sound at the end of a run ("aborted" gives none). */
	void NotifyAgentRunComplete(const FString& Status);
	/** Stores the id shown in the panels (text not of the session-id form counts as empty). */
	void SetCurrentSessionId(const FString& NewId);
	/** Hands an answer to the panel run's waiting question; false when no run waits for that question. */
	bool SubmitAgentAnswer(const FString& QuestionId, const FString& AnswersJson);

	/** Launches at once when idle, else queues the message and broadcasts the queue. */
	void EnqueueUserMessage(const FString& Text, const FString& RefsJson, const FString& ImagesJson);
	/** Makes the message the next to run and aborts the running agent; launches at once when idle. */
	void SteerNow(const FString& Text, const FString& RefsJson, const FString& ImagesJson);
	/** Makes a waiting message the next to run: aborts the running agent, or launches it when idle. */
	void SteerQueued(const FString& Id);
	void RemoveQueued(const FString& Id);
	void MoveQueued(const FString& Id, int32 NewIndex);
	void EditQueued(const FString& Id, const FString& NewText);
	/** Sends the queue to every panel: "window.onQueueState && window.onQueueState([...])". */
	void BroadcastQueueState();
	FString GetQueueJson() const;

	/** The references JSON resolved against the asset registry; unparseable JSON gives none, with a warning. */
	static void ResolveRefs(const FString& RefsJson, TArray<FAssetRef>& OutRefs);
	/** "<references>" block of one line per distinct path (case ignored); empty for no references. */
	static FString FormatReferencesBlock(const TArray<FAssetRef>& Refs);
	/** ResolveRefs and FormatReferencesBlock, with the distinct paths of the Blueprints found. */
	static FString BuildReferencesBlock(const FString& RefsJson, TArray<FString>& OutBlueprintPaths);

	/** POST /api/v1/agent/run: runs the agent on the game thread and answers with its events as one event stream. */
	bool HandleAgentRun(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** POST /api/v1/agent/answer: answers the panel run's waiting question. */
	bool HandleAgentAnswer(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	/** GET /api/v1/agent/session?id=...: the entries of a stored session. */
	bool HandleGetSession(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	/** The open chat panels, in registration order. */
	TArray<SOrlixAIPanel*> Panels;
	/** True from a panel launch until its completion task. */
	bool bAgentRunning = false;
	/** The panel run's agent, from the launch until its completion task. */
	TSharedPtr<FOrlixAIAgent, ESPMode::ThreadSafe> CurrentAgent;
	/** The pool task of the current or last panel run; shut-down waits for it. */
	TFuture<void> CurrentRunTask;
	/** Messages waiting for the panel run, with one optional steer message. */
	FOrlixAIMessageQueue MessageQueue;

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

	/** The completion task of a panel run, on the game thread: session id, running state, diff, next message or notice. */
	void CompleteAgentRun(const FString& FinalSessionId, const FString& Status);

	/** The status route's reply body (UTF-8) and the port it names; game thread only. */
	TArray<uint8> StatusReplyBody;
	uint32 StatusReplyPort = 0;
};
