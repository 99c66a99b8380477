#pragma once

#include "CoreMinimal.h"
#include "Kismet2/CompiledNodeSelection.h"

class FCompilerResultsLog;
class UBlueprint;
class UClass;
class UEdGraph;
class UEdGraphNode;
class UEdGraphPin;
class UEdGraphSchema_K2;
class UFunction;
class UK2Node_ActorBoundEvent;
class UK2Node_BaseAsyncTask;
class UK2Node_BaseMCDelegate;
class UK2Node_CallFunction;
class UK2Node_Event;
class UK2Node_MacroInstance;
class UK2Node_Variable;
struct FBlueprintFunctionDeclaration;
struct FMacroExpansion;

/**
 * One compile of a Blueprint: its classes are rebuilt, its members and graphs are checked, and its status
 * is set from what was found. Messages name the nodes and pins at fault.
 */
class FKismetCompilerContext
{
public:
	FKismetCompilerContext(UBlueprint* InBlueprint, FCompilerResultsLog& InMessageLog);

	void Compile();

	/** Rebuilds the layout (variables, components, defaults) and the functions of the Blueprint's classes. */
	static void RegenerateClasses(UBlueprint* Blueprint);
	/**
	 * Rebuilds the layout and the functions of the skeleton class alone, as a structural change does until the next
	 * compile: nodes resolve the Blueprint's own members against the skeleton.
	 */
	static void RegenerateSkeleton(UBlueprint* Blueprint);
	/**
	 * Rebuilds only the functions of the classes of the Blueprint and of the Blueprints it derives from (after loading,
	 * when the layout is already built), and announces each as changed.
	 */
	static void RegenerateFunctions(UBlueprint* Blueprint);

private:
	void CheckMemberNames(const TArray<FBlueprintFunctionDeclaration>& Declarations);
	/** The warning of a node the pruning keeps though it is impure and has no exec pin to run it by. */
	void ReportKeptWithoutExecPins(const UEdGraphNode* Node);
	/** The warning of an impure node the pruning leaves out though a node it keeps reads one of its values. */
	void ReportPrunedButRead(const UEdGraphNode* Node);
	/** The error of a wildcard pin that nothing gave a type. */
	void ReportUndeterminedPin(const UEdGraphPin* Pin, const UEdGraphNode* Node);
	/** The error of an unlinked input whose own value the schema refuses (a reference or a container needs a wire). */
	void ReportInvalidInputValue(const UEdGraphPin* Pin, const FString& Reason);
	/** The error of a second property of the name VarName in the generated class. */
	void ReportPropertyNameTaken(FName VarName);
	/**
	 * Checks what the compile keeps of Graph (see FCompiledNodeSelection) and, of every enabled node, what the engine
	 * checks before it prunes. CompiledNodes gathers the kept nodes, whose collapsed graphs are compiled with them.
	 */
	void CheckGraph(const UEdGraph* Graph, TSet<const UEdGraphNode*>& CompiledNodes);
	/** The nodes of Graph the compile keeps; warns of what the engine's first pruning warns of. */
	FCompiledNodeSelection SelectCompiledNodes(const UEdGraph* Graph, const TSet<const UEdGraphNode*>& CompiledNodes);
	/**
	 * What is checked of every node, run or not: enum names' inputs, and each tunnel as the engine expands it. A valid
	 * macro instance's expansion is added to OutExpansions, to be checked after the graph's own nodes, as the engine
	 * appends the nodes of each expansion to the graph it expands.
	 */
	void CheckNodeBeforePruning(const UEdGraphNode* Node, TArray<FMacroExpansion>& OutExpansions);
	/**
	 * The engine's check of the graph a function compiles from (FunctionGraph's, with its collapsed graphs merged in;
	 * none: the event graphs, merged into one) before it expands it: from each macro instance at its root, it follows
	 * the first macro instance of each macro graph and reports the first path that comes back to a macro graph it
	 * passed. Tops are the function's top-level graphs (several for the event graphs), MergedByTop the graphs merged
	 * into each top-level graph. Returns whether it reported a cycle.
	 */
	bool FindAndReportMacroCycles(const UEdGraph* FunctionGraph, const TArray<const UEdGraph*>& Tops, const TMap<const UEdGraph*, TArray<const UEdGraph*>>& MergedByTop);
	/**
	 * Follows Instance into its macro graph, and on into the first macro instance there; OutPath gets the instances
	 * followed up to the one whose macro graph was passed already. Returns whether such an instance was found.
	 */
	static bool FindMacroCycle(const UK2Node_MacroInstance* Instance, TSet<FGuid>& VisitedMacroGraphs, TArray<const UK2Node_MacroInstance*>& OutPath);
	/** A macro instance or a collapsed graph's node or tunnel that a macro cycle left in the graph: checked as any node. */
	void CheckUnexpandedTunnel(const UEdGraphNode* Node);
	/** The error of a node of a class no node handler compiles. */
	void ReportUnexpectedNode(const UEdGraphNode* Node);
	/**
	 * A node whose expansion failed and left it in the graph, linked, where no handler compiles it: reported as the
	 * function is precompiled and again as its nets are registered, when its function's second pruning keeps it.
	 */
	void KeepUnexpanded(const UEdGraphNode* Node);
	/**
	 * A tunnel's checks as it is expanded: its pins and links, then (an instance) its macro graph. Within is the expansion
	 * whose macro graph holds Node, none for a node of the function's own graphs.
	 */
	void CheckTunnelExpansion(const UEdGraphNode* Node, TArray<FMacroExpansion>& OutExpansions, const FMacroExpansion* Within);
	/** The tunnels of each macro graph expanded, in turn; messages name the macro instance they were expanded for. */
	void CheckMacroExpansions(TArray<FMacroExpansion>& Expansions);
	/**
	 * The wildcard pins an expansion of an instance whose type nothing determines leaves to the function: those of the
	 * empty arrays made for its unwired array inputs, then those of its macro's nodes that the function keeps.
	 */
	void CollectExpandedWildcardPins(FMacroExpansion& Expansion);
	/** Whether nothing typed is wired to any wildcard pin of Instance, so no type reaches its macro's nodes. */
	static bool IsTypeUndetermined(const UK2Node_MacroInstance* Instance);
	/** Each link of a tunnel's pins must still be one the schema allows. */
	void CheckTunnelLinks(const UEdGraphNode* Node);
	/** A function graph runs from one entry node: every further one is an error. */
	void CheckFunctionEntries(const UEdGraph* Graph);
	void CheckNode(const UEdGraphNode* Node);
	void CheckFunctionCall(const UK2Node_CallFunction* Node);
	/** The inputs of Node for Function's parameters that nothing is wired to, as a call of Function checks them. */
	void CheckUnlinkedParameterValues(const UEdGraphNode* Node, const UFunction* Function);
	/** A proxy node needs its factory function and a proxy with events; its inputs are the factory's. */
	void CheckAsyncTask(const UK2Node_BaseAsyncTask* Node);
	/** The warning (or note) for a call of a function marked deprecated. */
	void ReportDeprecatedCall(const UK2Node_CallFunction* Node, const UFunction& Function);
	/** An input nothing is wired to holds its own value, which the schema must accept (a reference needs a wire). */
	void CheckUnlinkedInputValue(const UEdGraphPin* Pin, const UEdGraphSchema_K2& Schema);
	/**
	 * A variable node's checks: its member must exist (the node warns, the binding of its value pin errs), and a target
	 * left unlinked must be self.
	 */
	void CheckVariableNode(const UK2Node_Variable* Node);
	/** A local variable must be one of the function the node's graph compiles to. */
	void CheckLocalVariableNode(const UK2Node_Variable* Node);
	/** The compile's error when the value pin of Node binds to no property in the scope ScopePath names. */
	void ReportPropertyNotFound(const UK2Node_Variable* Node, const FString& ScopePath);
	static bool HasValidMacroGraph(const UK2Node_MacroInstance* Node);
	void CheckEvent(const UK2Node_Event* Node);
	/** A bind, unbind, clear or call node needs its delegate, a target and (bind and unbind) an event. */
	void CheckDelegateNode(const UK2Node_BaseMCDelegate* Node);
	/** What the key event, spawn, struct, cast, enum and class-defaults nodes check of their own settings. */
	void CheckNodeSettings(const UEdGraphNode* Node);
	/** An event bound to a level actor's dispatcher warns when the actor, the dispatcher's class or the dispatcher is gone. */
	void CheckActorBoundEvent(const UK2Node_ActorBoundEvent* Node);
	/** Nodes whose pins take their type from their links need one typed link. */
	void CheckWildcardNodeTypes(const UEdGraphNode* Node);
	/** To Text's checks: one typed link into its Value, of a type a conversion to text exists for. */
	void CheckGenericToText(const UEdGraphNode* Node);
	/**
	 * The error of a pin of Node whose type still waits for a link, which the engine gives as it compiles the function,
	 * of the nodes its second pruning keeps.
	 */
	void ReportUndeterminedType(const UEdGraphPin* Pin, const UEdGraphNode* Node);
	/** That error for every pin of Node still a wildcard, in pin order. */
	void ReportWildcardPins(const UEdGraphNode* Node);
	/** A pin the node no longer has may not keep a link, nor (warned) a value of its own. */
	void CheckOrphanedPins(const UEdGraphNode* Node);
	/** Each link of the node's pins to a kept node against the graph's rules, and each pin's number of links. */
	void CheckLinks(const UEdGraphNode* Node, const UEdGraphSchema_K2& Schema, const TSet<const UEdGraphNode*>& Kept);
	/** One link, as seen from Pin; whether it holds. */
	bool CheckLink(const UEdGraphPin* Pin, const UEdGraphPin* Linked, const UEdGraphSchema_K2& Schema);
	/** What Pin may hold of NumLinks links to kept nodes: one for a value input or an exec output. */
	void CheckConnectionCount(const UEdGraphPin* Pin, int32 NumLinks, const UEdGraphSchema_K2& Schema);
	/** An object input left unlinked stands for self, which must then be of the class the input needs. */
	void CheckUnlinkedTarget(const UEdGraphPin* Pin, const UClass* RequiredClass);
	/** The graphs the compile checks: event, function and interface graphs with their sub-graphs (not macros). */
	TArray<const UEdGraph*> GetGraphsToCheck() const;
	/** The class self members resolve in. */
	UClass* GetSelfClass() const;

	UBlueprint* Blueprint;
	FCompilerResultsLog& MessageLog;
	/**
	 * What the engine reports of one function as it compiles it, once every graph is checked: the warnings of its second
	 * pruning, then the pins of what that pruning keeps whose type is undetermined, then what it keeps that no handler
	 * compiles; and, once every function is precompiled, what registering the nets of what it keeps finds.
	 */
	struct FFunctionReport
	{
		/** A wildcard pin and the node named with it; a node a macro expansion made is named with the instances it came from. */
		struct FUndeterminedPin
		{
			/** None for the output of the empty array an expansion made for an unwired array input of Node. */
			const UEdGraphPin* Pin;
			const UEdGraphNode* Node;
			/** The notes that name a macro's node after the instance it was expanded for, replayed before the message. */
			TArray<TPair<UEdGraphNode*, const UEdGraphNode*>> MacroBacktrack;
		};
		/** One message of registering a node's nets: an input whose own value is invalid, or (no pin) a node no handler compiles. */
		struct FNetMessage
		{
			const UEdGraphNode* Node;
			const UEdGraphPin* InvalidPin;
			FString Reason;
		};
		TArray<const UEdGraphNode*> KeptWithoutExecPins;
		TArray<const UEdGraphNode*> PrunedButRead;
		TArray<FUndeterminedPin> UndeterminedPins;
		/**
		 * What registering the nets of the nodes it keeps reports, once every function is precompiled, in node order: an
		 * input's invalid value, or (no pin) a node no handler compiles (tunnels a macro cycle left unexpanded, failed
		 * expansions), which the function's precompile reports first.
		 */
		TArray<FNetMessage> NetMessages;
	};
	/** By the graph of each function (the event graphs share one, under no graph), in the order the graphs were checked. */
	TMap<const UEdGraph*, FFunctionReport> FunctionReports;
	/** The report of the function whose graph is being checked, and what its second pruning keeps; none for a state machine's graph. */
	FFunctionReport* CurrentFunctionReport = nullptr;
	const TSet<const UEdGraphNode*>* CurrentKeptAtFunction = nullptr;
	/** The graphs whose function's expansion a macro cycle stopped: their macro instances and collapsed graphs stay as they are. */
	TSet<const UEdGraph*> UnexpandedGraphs;
	/**
	 * Whether the event graphs' function holds an event once expanded, without which the engine drops it before it
	 * validates their nodes (ghost events are disabled, so left out of the compile).
	 */
	bool bEventGraphsHaveEvent = false;
};
