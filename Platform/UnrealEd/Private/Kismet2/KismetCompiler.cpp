#include "Kismet2/KismetCompiler.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "K2Node_ConvertAsset.h"
#include "K2Node_GetNumEnumEntries.h"
#include "K2Node_BaseAsyncTask.h"
#include "K2Node_BaseMCDelegate.h"
#include "K2Node_ActorBoundEvent.h"
#include "K2Node_AddComponentByClass.h"
#include "K2Node_CallArrayFunction.h"
#include "K2Node_CallDelegate.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CastByteToEnum.h"
#include "K2Node_Copy.h"
#include "K2Node_EaseFunction.h"
#include "K2Node_GetDataTableRow.h"
#include "K2Node_DynamicCast.h"
#include "K2Node_GenericCreateObject.h"
#include "K2Node_GetClassDefaults.h"
#include "K2Node_GetEnumeratorName.h"
#include "K2Node_MakeContainer.h"
#include "K2Node_GenericToText.h"
#include "K2Node_MapForEach.h"
#include "K2Node_SetForEach.h"
#include "K2Node_VariableSetRef.h"
#include "K2Node_Event.h"
#include "K2Node_ForEachElementInEnum.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_GetInputAxisKeyValue.h"
#include "K2Node_GetInputVectorAxisValue.h"
#include "K2Node_InputKey.h"
#include "K2Node_InputVectorAxisEvent.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_SpawnActorFromClass.h"
#include "K2Node_StructOperation.h"
#include "K2Node_Timeline.h"
#include "K2Node_Tunnel.h"
#include "K2Node_Variable.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/BlueprintFunctionGenerator.h"
#include "Kismet2/CompiledNodeSelection.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

/** A macro instance whose macro graph is to be checked as expanded, and the macro graphs it was expanded within. */
struct FMacroExpansion
{
	const UK2Node_MacroInstance* Instance;
	TArray<const UEdGraph*> MacroPath;
	/** The notes that name Instance after the instances it was expanded within: none for an instance of the function's graphs. */
	TArray<TPair<UEdGraphNode*, const UEdGraphNode*>> MacroBacktrack;
	/** Whether its function keeps the instance and no type reaches it, so that the wildcard pins of its expansion are left. */
	bool bLeavesWildcards = false;
	/** With bLeavesWildcards, the nodes of the macro graph that stand for the copies its function keeps. */
	TSet<const UEdGraphNode*> KeptNodes;
};

namespace
{
	/** The output of the Make Array node an expansion puts on a macro instance's unwired array input. */
	const TCHAR* const MadeArrayPinName = TEXT("Array");

	/** Adds the graph and its sub-graphs, each once: Seen holds what OutGraphs holds, for a look-up that does not walk it. */
	void AddGraphTree(const UEdGraph* Graph, TArray<const UEdGraph*>& OutGraphs, TSet<const UEdGraph*>& Seen)
	{
		bool bSeen = false;
		if (Graph && (Seen.Add(Graph, &bSeen), !bSeen))
		{
			OutGraphs.Add(Graph);
			for (const UEdGraph* SubGraph : Graph->SubGraphs)
			{
				AddGraphTree(SubGraph, OutGraphs, Seen);
			}
		}
	}

	/** The graph whose function Graph compiles into: none for the event graphs, which compile into one function. */
	const UEdGraph* GetFunctionGraph(const UEdGraph* Graph)
	{
		// A graph whose schema class did not load is no event graph.
		const UEdGraphSchema* Schema = Graph->GetSchema();
		return Schema && Schema->GetGraphType(Graph) == GT_Ubergraph ? nullptr : FBlueprintEditorUtils::GetTopLevelGraph(Graph);
	}

	/**
	 * Whether the compile merges the nodes of Graph into the graph its function compiles from: a nested graph is merged
	 * when it and the graphs that hold it are of the top-level graph's schema.
	 */
	bool IsMergedIntoFunction(const UEdGraph* Graph)
	{
		const UEdGraph* Top = FBlueprintEditorUtils::GetTopLevelGraph(Graph);
		const UClass* TopSchema = Top->Schema.Get();
		for (const UObject* Outer = Graph; Outer && Outer != Top; Outer = Outer->GetOuter())
		{
			const UEdGraph* Nested = Cast<UEdGraph>(Outer);
			if (Nested && (!TopSchema || !Nested->Schema.Get() || !Nested->Schema.Get()->IsChildOf(TopSchema)))
			{
				return false;
			}
		}
		return true;
	}

	/**
	 * Whether the function of the event graphs keeps an event once expanded: one of their enabled nodes is, or the
	 * engine adds one for an interface function the Blueprint could implement as an event and has no graph for.
	 */
	bool EventGraphsHaveEvent(const UBlueprint* Blueprint, const TArray<const UEdGraph*>& Graphs)
	{
		for (const UEdGraph* Graph : Graphs)
		{
			if (!GetFunctionGraph(Graph) && IsMergedIntoFunction(Graph))
			{
				for (const UEdGraphNode* Node : Graph->Nodes)
				{
					if (Node && Node->GetDesiredEnabledState() != ENodeEnabledState::Disabled && FCompiledNodeSelection::IsEventOnceExpanded(Node))
					{
						return true;
					}
				}
			}
		}
		for (const FBPInterfaceDescription& Interface : Blueprint->ImplementedInterfaces)
		{
			for (TFieldIterator<UFunction> It(Interface.Interface.Get(), EFieldIteratorFlags::IncludeSuper); It; ++It)
			{
				const FName Name = It->GetFName();
				const bool bHasGraph = Interface.Graphs.ContainsByPredicate([Name](const UEdGraph* Graph) { return Graph && Graph->GetFName() == Name; });
				if (UEdGraphSchema_K2::FunctionCanBePlacedAsEvent(*It) && !bHasGraph)
				{
					return true;
				}
			}
		}
		return false;
	}

	/** Gives the skeleton and the generated class the functions the Blueprint declares. */
	void GenerateClassFunctions(UBlueprint* Blueprint, const TArray<FBlueprintFunctionDeclaration>& Declarations)
	{
		FBlueprintFunctionGenerator::GenerateFunctions(Blueprint, Blueprint->SkeletonGeneratedClass, Declarations);
		FBlueprintFunctionGenerator::GenerateFunctions(Blueprint, Blueprint->GeneratedClass.Get(), Declarations);
	}

	/**
	 * Rebuilds both classes' layouts and functions; returns the declarations the functions were made from. A compile's
	 * MessageLog gets what the Blueprint kind's compiler reports as it makes its stubs.
	 */
	TArray<FBlueprintFunctionDeclaration> RebuildClassesAndFunctions(UBlueprint* Blueprint, FCompilerResultsLog* MessageLog)
	{
		Blueprint->RegenerateClass(Blueprint->GeneratedClass.Get(), nullptr);
		TArray<FBlueprintFunctionDeclaration> Declarations = FBlueprintFunctionGenerator::CollectDeclarations(Blueprint, MessageLog);
		GenerateClassFunctions(Blueprint, Declarations);
		return Declarations;
	}

	/** The Blueprint and the Blueprints it derives from, the top-most first. */
	TArray<UBlueprint*> GetBlueprintChain(UBlueprint* Blueprint)
	{
		TArray<UBlueprint*> Chain;
		for (UBlueprint* Current = Blueprint; Current && !Chain.Contains(Current); Current = UBlueprint::GetBlueprintFromClass(Current->ParentClass.Get()))
		{
			Chain.Insert(Current, 0);
		}
		return Chain;
	}

	/**
	 * The editor's warnings for the key an input node names, in its order: unknown, of a kind the node cannot read
	 * (the caller's words), kept only for old assets, not bindable from Blueprints. NodeKind names the node
	 * ("InputKey Event").
	 */
	void CheckInputKey(FCompilerResultsLog& MessageLog, const UEdGraphNode* Node, const FKey& Key, const TCHAR* NodeKind, bool bIsReadableKind, const FString& WrongKindWarning)
	{
		if (!Key.IsValid())
		{
			MessageLog.Warning(*FString::Printf(TEXT("%s specifies invalid FKey'%s' for @@"), NodeKind, *Key.ToString()), Node);
		}
		else if (!bIsReadableKind)
		{
			MessageLog.Warning(*WrongKindWarning, Node);
		}
		else if (Key.IsDeprecated())
		{
			MessageLog.Warning(*FString::Printf(TEXT("%s specifies FKey'%s' which has been deprecated for @@"), NodeKind, *Key.ToString()), Node);
		}
		else if (!Key.IsBindableInBlueprints())
		{
			MessageLog.Warning(*FString::Printf(TEXT("%s specifies FKey'%s' that is not blueprint bindable for @@"), NodeKind, *Key.ToString()), Node);
		}
	}
}

FKismetCompilerContext::FKismetCompilerContext(UBlueprint* InBlueprint, FCompilerResultsLog& InMessageLog) : Blueprint(InBlueprint), MessageLog(InMessageLog)
{
}

void FKismetCompilerContext::RegenerateClasses(UBlueprint* Blueprint)
{
	RebuildClassesAndFunctions(Blueprint, nullptr);
}

void FKismetCompilerContext::RegenerateSkeleton(UBlueprint* Blueprint)
{
	// A Blueprint without both classes yet gets them whole: the skeleton is laid out after the generated class.
	if (!Blueprint->GeneratedClass.Get() || !Blueprint->SkeletonGeneratedClass)
	{
		RegenerateClasses(Blueprint);
		return;
	}
	Blueprint->RegenerateClass(Blueprint->SkeletonGeneratedClass, nullptr);
	FBlueprintFunctionGenerator::GenerateFunctions(Blueprint, Blueprint->SkeletonGeneratedClass, FBlueprintFunctionGenerator::CollectDeclarations(Blueprint, nullptr));
}

void FKismetCompilerContext::RegenerateFunctions(UBlueprint* Blueprint)
{
	// Overrides take their signatures from the parent classes, so those get their functions first.
	for (UBlueprint* Current : GetBlueprintChain(Blueprint))
	{
		if (Current->GeneratedClass.Get() && Current->SkeletonGeneratedClass)
		{
			GenerateClassFunctions(Current, FBlueprintFunctionGenerator::CollectDeclarations(Current, nullptr));
			Current->BroadcastChanged();
		}
	}
}

void FKismetCompilerContext::Compile()
{
	const int32 ErrorsBefore = MessageLog.NumErrors;
	const int32 WarningsBefore = MessageLog.NumWarnings;
	// The member check reads the declarations the functions were made from: the graphs are not walked for them again.
	// The engine's compilers make their stubs as the compile starts, so what they report comes first.
	const TArray<FBlueprintFunctionDeclaration> Declarations = RebuildClassesAndFunctions(Blueprint, &MessageLog);
	if (!Blueprint->ParentClass)
	{
		// Its parent could not be loaded (a Blueprint deleted or moved outside the editor): the class has nothing to derive from.
		MessageLog.Error(TEXT("Blueprint @@ has missing or NULL parent class."), static_cast<const UObject*>(Blueprint));
	}
	CheckMemberNames(Declarations);
	TArray<UEdGraph*> AllGraphs;
	Blueprint->GetAllGraphs(AllGraphs);
	for (const UEdGraph* Graph : AllGraphs)
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (const UK2Node* K2Node = Cast<UK2Node>(Node))
			{
				K2Node->EarlyValidation(MessageLog);
			}
		}
	}
	TSet<const UEdGraphNode*> CompiledNodes;
	TSet<const UEdGraph*> ExpandedFunctions;
	const TArray<const UEdGraph*> Graphs = GetGraphsToCheck();
	bEventGraphsHaveEvent = EventGraphsHaveEvent(Blueprint, Graphs);
	// Grouped once, so that a Blueprint of many functions is not walked again for each of them.
	TMap<const UEdGraph*, TArray<const UEdGraph*>> TopsByFunction;
	TMap<const UEdGraph*, TArray<const UEdGraph*>> MergedByFunction;
	TMap<const UEdGraph*, TArray<const UEdGraph*>> MergedByTop;
	for (const UEdGraph* Graph : Graphs)
	{
		const UEdGraph* Function = GetFunctionGraph(Graph);
		const UEdGraph* Top = FBlueprintEditorUtils::GetTopLevelGraph(Graph);
		if (Top == Graph)
		{
			TopsByFunction.FindOrAdd(Function).Add(Graph);
		}
		if (IsMergedIntoFunction(Graph))
		{
			MergedByFunction.FindOrAdd(Function).Add(Graph);
			if (Top != Graph)
			{
				MergedByTop.FindOrAdd(Top).Add(Graph);
			}
		}
	}
	for (const UEdGraph* Graph : Graphs)
	{
		// The engine expands a function's graph whole, once it has found no macro cycle in it.
		const UEdGraph* Function = GetFunctionGraph(Graph);
		bool bExpanded = false;
		ExpandedFunctions.Add(Function, &bExpanded);
		const TArray<const UEdGraph*>* Tops = TopsByFunction.Find(Function);
		if (!bExpanded && Tops && FindAndReportMacroCycles(Function, *Tops, MergedByTop))
		{
			if (const TArray<const UEdGraph*>* Merged = MergedByFunction.Find(Function))
			{
				UnexpandedGraphs.Append(*Merged);
			}
		}
		CheckGraph(Graph, CompiledNodes);
	}
	for (const TPair<const UEdGraph*, FFunctionReport>& Function : FunctionReports)
	{
		// Nor does it prune a dropped function a second time.
		if (!Function.Key && !bEventGraphsHaveEvent)
		{
			continue;
		}
		for (const UEdGraphNode* Node : Function.Value.KeptWithoutExecPins)
		{
			ReportKeptWithoutExecPins(Node);
		}
		for (const UEdGraphNode* Node : Function.Value.PrunedButRead)
		{
			ReportPrunedButRead(Node);
		}
		for (const FFunctionReport::FUndeterminedPin& Undetermined : Function.Value.UndeterminedPins)
		{
			// A macro graph's node is named after the instance it was expanded for, which a later expansion renamed.
			for (const TPair<UEdGraphNode*, const UEdGraphNode*>& Note : Undetermined.MacroBacktrack)
			{
				MessageLog.NotifyIntermediateMacroNode(Note.Key, Note.Value);
			}
			if (Undetermined.Pin)
			{
				ReportUndeterminedPin(Undetermined.Pin, Undetermined.Node);
			}
			else
			{
				// The empty array an expansion made for an unwired array input, named after the node it was made for.
				MessageLog.Error(TEXT("The type of @@ is undetermined.  Connect something to @@ to imply a specific type."), MadeArrayPinName, Undetermined.Node);
			}
		}
		for (const FFunctionReport::FNetMessage& Message : Function.Value.NetMessages)
		{
			if (!Message.InvalidPin)
			{
				ReportUnexpectedNode(Message.Node);
			}
		}
	}
	// Once every function is precompiled, each registers the nets of its nodes: the unlinked inputs' own values are
	// checked, and the nodes without a handler are found again.
	for (const TPair<const UEdGraph*, FFunctionReport>& Function : FunctionReports)
	{
		if (Function.Key || bEventGraphsHaveEvent)
		{
			for (const FFunctionReport::FNetMessage& Message : Function.Value.NetMessages)
			{
				if (Message.InvalidPin)
				{
					ReportInvalidInputValue(Message.InvalidPin, Message.Reason);
				}
				else
				{
					ReportUnexpectedNode(Message.Node);
				}
			}
		}
	}
	if (MessageLog.NumErrors > ErrorsBefore)
	{
		Blueprint->Status = BS_Error;
	}
	else
	{
		Blueprint->Status = MessageLog.NumWarnings > WarningsBefore ? BS_UpToDateWithWarnings : BS_UpToDate;
	}
}

UClass* FKismetCompilerContext::GetSelfClass() const
{
	return Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get();
}

TArray<const UEdGraph*> FKismetCompilerContext::GetGraphsToCheck() const
{
	TArray<const UEdGraph*> Graphs;
	TSet<const UEdGraph*> Seen;
	for (const TArray<TObjectPtr<UEdGraph>>* List : {&Blueprint->UbergraphPages, &Blueprint->FunctionGraphs})
	{
		for (const UEdGraph* Graph : *List)
		{
			AddGraphTree(Graph, Graphs, Seen);
		}
	}
	for (const FBPInterfaceDescription& Interface : Blueprint->ImplementedInterfaces)
	{
		for (const UEdGraph* Graph : Interface.Graphs)
		{
			AddGraphTree(Graph, Graphs, Seen);
		}
	}
	return Graphs;
}

void FKismetCompilerContext::CheckMemberNames(const TArray<FBlueprintFunctionDeclaration>& Declarations)
{
	// The class makes a property for each variable, then each widget and component; one whose name is taken errs.
	TSet<FName> Variables;
	const auto CheckVariable = [this, &Variables](FName VarName) {
		bool bTaken = false;
		Variables.Add(VarName, &bTaken);
		if (bTaken && !VarName.IsNone())
		{
			ReportPropertyNameTaken(VarName);
		}
	};
	for (const FBPVariableDescription& Variable : Blueprint->NewVariables)
	{
		CheckVariable(Variable.VarName);
	}
	Blueprint->ForEachGeneratedClassVariable([&CheckVariable](const FBPVariableDescription& Variable) { CheckVariable(Variable.VarName); });
	if (const USimpleConstructionScript* Script = Blueprint->SimpleConstructionScript)
	{
		for (const USCS_Node* Node : Script->GetAllNodes())
		{
			CheckVariable(Node->GetVariableName());
		}
	}

	TSet<FName> Functions;
	for (const FBlueprintFunctionDeclaration& Declaration : Declarations)
	{
		const UEdGraphNode* DeclaringNode = Declaration.Stub ? Declaration.Stub->SourceNode : Declaration.DeclaringNode;
		if (Functions.Contains(Declaration.Name))
		{
			MessageLog.Error(*FString::Printf(TEXT("Found more than one function with the same name %s; second occurance at @@"), *Declaration.Name.ToString()),
				DeclaringNode);
		}
		else if (Variables.Contains(Declaration.Name))
		{
			MessageLog.Error(*FString::Printf(TEXT("Name collision - function and property have the same name - '%s'. @@"), *Declaration.Name.ToString()),
				DeclaringNode);
		}
		Functions.Add(Declaration.Name);
	}
}

void FKismetCompilerContext::CheckGraph(const UEdGraph* Graph, TSet<const UEdGraphNode*>& CompiledNodes)
{
	CheckFunctionEntries(Graph);
	const FCompiledNodeSelection Selection = SelectCompiledNodes(Graph, CompiledNodes);
	const TSet<const UEdGraphNode*>& Kept = Selection.Kept;
	// Graphs of the K2 schema compile to functions; a state machine's, node for node.
	const UClass* SchemaClass = Graph->Schema.Get();
	const UEdGraph* FunctionGraph = GetFunctionGraph(Graph);
	if (SchemaClass && SchemaClass->IsChildOf(UEdGraphSchema_K2::StaticClass()))
	{
		CurrentFunctionReport = &FunctionReports.FindOrAdd(FunctionGraph);
		CurrentFunctionReport->KeptWithoutExecPins.Append(Selection.WithoutExecAtFunction);
		CurrentFunctionReport->PrunedButRead.Append(Selection.PrunedButReadAtFunction);
		CurrentKeptAtFunction = &Selection.KeptAtFunction;
	}
	// The engine drops the event graphs' function, once expanded and pruned, when it holds no event, before it
	// validates their nodes.
	const bool bValidated = FunctionGraph || bEventGraphsHaveEvent;
	// One by one: an append takes room for the exact new sum, moving the whole set once per graph.
	for (const UEdGraphNode* Node : Kept)
	{
		CompiledNodes.Add(Node);
	}
	const UEdGraphSchema_K2* Schema = Cast<UEdGraphSchema_K2>(Graph->GetSchema());
	TArray<FMacroExpansion> Expansions;
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		// Disabled nodes are left out of the compile, faults and all.
		if (!Node || Node->GetDesiredEnabledState() == ENodeEnabledState::Disabled)
		{
			continue;
		}
		CheckNodeBeforePruning(Node, Expansions);
		if (bValidated && Kept.Contains(Node))
		{
			CheckNode(Node);
			if (Schema)
			{
				CheckLinks(Node, *Schema, Kept);
			}
		}
	}
	CheckMacroExpansions(Expansions);
	CurrentFunctionReport = nullptr;
	CurrentKeptAtFunction = nullptr;
}

FCompiledNodeSelection FKismetCompilerContext::SelectCompiledNodes(const UEdGraph* Graph, const TSet<const UEdGraphNode*>& CompiledNodes)
{
	// A graph a node holds (a collapsed graph) is compiled only with a node that is. Left unexpanded, its nodes are
	// merged into the function's graph all the same, linked to nothing outside it.
	const bool bTunnelsExpanded = !UnexpandedGraphs.Contains(Graph);
	const UEdGraphNode* OwnerNode = Cast<UEdGraphNode>(Graph->GetOuter());
	if (OwnerNode && bTunnelsExpanded && !CompiledNodes.Contains(OwnerNode))
	{
		return {};
	}
	const UClass* SchemaClass = Graph->Schema.Get();
	if (!SchemaClass || !SchemaClass->IsChildOf(UEdGraphSchema_K2::StaticClass()))
	{
		// A state machine's graph holds states and transitions, which the animation compiler compiles node for node.
		FCompiledNodeSelection Enabled;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (Node && Node->GetDesiredEnabledState() != ENodeEnabledState::Disabled)
			{
				Enabled.Kept.Add(Node);
			}
		}
		return Enabled;
	}
	// A collapsed graph runs from its tunnels, which stand for the links of the node that holds it.
	TSet<const UEdGraphNode*> TunnelRoots;
	if (OwnerNode && bTunnelsExpanded)
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (Node && Node->IsA<UK2Node_Tunnel>())
			{
				TunnelRoots.Add(Node);
			}
		}
	}
	FCompiledNodeSelection Selection = FCompiledNodeSelection::Select(*Graph, TunnelRoots, bTunnelsExpanded);
	for (const UEdGraphNode* Node : Selection.WithoutExecAtExpansion)
	{
		ReportKeptWithoutExecPins(Node);
	}
	for (const UEdGraphNode* Pruned : Selection.PrunedButRead)
	{
		ReportPrunedButRead(Pruned);
	}
	return Selection;
}

void FKismetCompilerContext::ReportPrunedButRead(const UEdGraphNode* Node)
{
	MessageLog.Warning(TEXT("@@ was pruned because its Exec pin is not connected, the connected value is not available and will instead be read as default"), Node);
}

void FKismetCompilerContext::ReportKeptWithoutExecPins(const UEdGraphNode* Node)
{
	MessageLog.Warning(*FString::Printf(TEXT("Node @@. The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify IsNodePure "
											 "implementation in %s."),
						   *Node->GetClass()->GetDisplayNameText().ToString()),
		Node);
}

void FKismetCompilerContext::ReportUndeterminedPin(const UEdGraphPin* Pin, const UEdGraphNode* Node)
{
	MessageLog.Error(TEXT("The type of @@ is undetermined.  Connect something to @@ to imply a specific type."), Pin, Node);
}

void FKismetCompilerContext::ReportPropertyNameTaken(FName VarName)
{
	const UClass* Generated = Blueprint->GeneratedClass.Get();
	const FProperty* Existing = Generated ? Generated->FindPropertyByName(VarName) : nullptr;
	MessageLog.Error(*FString::Printf(TEXT("Internal Compiler Error: Tried to create a property %s in scope %s, but another object (%s) already exists there."),
		*VarName.ToString(), *GetNameSafe(Generated), Existing ? *Existing->GetFullName() : TEXT("None")));
}

void FKismetCompilerContext::CheckFunctionEntries(const UEdGraph* Graph)
{
	TArray<const UK2Node_FunctionEntry*> Entries;
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		if (const UK2Node_FunctionEntry* Entry = Cast<UK2Node_FunctionEntry>(Node))
		{
			Entries.Add(Entry);
		}
	}
	for (int32 Index = 1; Index < Entries.Num(); ++Index)
	{
		MessageLog.Error(TEXT("Expected only one function entry node in graph @@, but found both @@ and @@"), Graph, Entries[0], Entries[Index]);
	}
}

void FKismetCompilerContext::CheckLinks(const UEdGraphNode* Node, const UEdGraphSchema_K2& Schema, const TSet<const UEdGraphNode*>& Kept)
{
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (!Pin)
		{
			continue;
		}
		// Each link is checked from both of its ends; the first fault of a pin ends the check of its links. A link to a
		// node the compile leaves out is gone with it.
		int32 KeptLinks = 0;
		bool bFaultFound = false;
		for (const UEdGraphPin* Linked : Pin->LinkedTo)
		{
			const UEdGraphNode* Other = Linked ? Linked->GetOwningNode() : nullptr;
			if (Other && Kept.Contains(Other))
			{
				++KeptLinks;
				bFaultFound = bFaultFound || !CheckLink(Pin, Linked, Schema);
			}
		}
		CheckConnectionCount(Pin, KeptLinks, Schema);
	}
}

bool FKismetCompilerContext::CheckLink(const UEdGraphPin* Pin, const UEdGraphPin* Linked, const UEdGraphSchema_K2& Schema)
{
	const int32 ErrorsBefore = MessageLog.NumErrors;
	if (Pin->Direction == Linked->Direction)
	{
		MessageLog.Error(TEXT("Direction mismatch between pins @@ and @@"), Pin, Linked);
	}
	if (Pin->GetOwningNode() == Linked->GetOwningNode())
	{
		MessageLog.Error(TEXT("Pins @@ and @@ on the same node @@ are connected to each other, creating a loop."), Pin, Linked, Pin->GetOwningNode());
	}
	// Orphaned pins have messages of their own. Links made around the schema (pasted text) are held to its rules; a link
	// whose types need a conversion node between them does not compile either.
	if (!Pin->bOrphanedPin && !Linked->bOrphanedPin)
	{
		const FPinConnectionResponse Response = Schema.CanCreateConnection(Pin, Linked);
		if (Response.Response == CONNECT_RESPONSE_DISALLOW || Response.Response == CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE)
		{
			MessageLog.Error(*FString::Printf(TEXT("Can't connect pins @@ and @@: %s"), *Response.Message.ToString()), Pin, Linked);
		}
	}
	return MessageLog.NumErrors == ErrorsBefore;
}

void FKismetCompilerContext::CheckConnectionCount(const UEdGraphPin* Pin, int32 NumLinks, const UEdGraphSchema_K2& Schema)
{
	if (NumLinks <= 1 || (Pin->Direction == EGPD_Input && Schema.IsExecPin(*Pin)))
	{
		// An exec input may be run from several places.
		return;
	}
	if (Pin->Direction == EGPD_Output)
	{
		// Several exec outputs would have no order to run in; a value may be read by any number of pins.
		if (Schema.IsExecPin(*Pin))
		{
			MessageLog.Error(TEXT("Exec output pin @@ cannot have more than one connection"), Pin);
		}
	}
	else if (!Schema.IsSelfPin(*Pin))
	{
		MessageLog.Error(TEXT("Input pin @@ cannot have more than one connection"), Pin);
	}
	else if (const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Pin->GetOwningNode()))
	{
		// A call may take several targets, except a pure or a latent one.
		if (Call->IsNodePure())
		{
			MessageLog.Error(TEXT("Pure function call node @@ cannot have more than one self pin connection"), Call);
		}
		else if (Call->IsLatentFunction())
		{
			MessageLog.Error(TEXT("Latent function call node @@ cannot have more than one self pin connection"), Call);
		}
	}
}

void FKismetCompilerContext::CheckNodeBeforePruning(const UEdGraphNode* Node, TArray<FMacroExpansion>& OutExpansions)
{
	if (const UK2Node_GetEnumeratorName* EnumName = Cast<UK2Node_GetEnumeratorName>(Node); EnumName && !EnumName->GetEnum())
	{
		// The engine checks this of every node of the Blueprint, before it prunes, and again once the node is expanded.
		MessageLog.Error(TEXT("@@ Must have non-default Enum input"), Node);
	}
	// Macros and collapsed graphs are expanded before the graph is pruned, and checked as they are.
	if (Node->IsA<UK2Node_Tunnel>() && !UnexpandedGraphs.Contains(Node->GetGraph()))
	{
		CheckTunnelExpansion(Node, OutExpansions, nullptr);
	}
}

bool FKismetCompilerContext::FindAndReportMacroCycles(const UEdGraph* FunctionGraph, const TArray<const UEdGraph*>& Tops, const TMap<const UEdGraph*, TArray<const UEdGraph*>>& MergedByTop)
{
	// The macro instances at the root of the merged graph, in the order the merge leaves them: each graph's nodes are
	// moved one by one from its end, so each collapsed graph's come reversed after the graph's own, and the event
	// graphs, moved once more into the one graph of the event graphs, come each reversed whole.
	TArray<const UK2Node_MacroInstance*> RootInstances;
	for (const UEdGraph* Top : Tops)
	{
		// Disabled nodes are left out of the copy of the top-level graph, but not of the graphs it holds.
		TArray<const UEdGraphNode*> Merged;
		for (const UEdGraphNode* Node : Top->Nodes)
		{
			if (Node && Node->GetDesiredEnabledState() != ENodeEnabledState::Disabled)
			{
				Merged.Add(Node);
			}
		}
		if (const TArray<const UEdGraph*>* NestedGraphs = MergedByTop.Find(Top))
		{
			for (const UEdGraph* Nested : *NestedGraphs)
			{
				for (int32 Index = Nested->Nodes.Num() - 1; Index >= 0; --Index)
				{
					Merged.Add(Nested->Nodes[Index]);
				}
			}
		}
		for (int32 Index = 0; Index < Merged.Num(); ++Index)
		{
			if (const UK2Node_MacroInstance* Instance = Cast<UK2Node_MacroInstance>(Merged[FunctionGraph ? Index : Merged.Num() - 1 - Index]))
			{
				RootInstances.Add(Instance);
			}
		}
	}
	for (const UK2Node_MacroInstance* Root : RootInstances)
	{
		TSet<FGuid> VisitedMacroGraphs;
		TArray<const UK2Node_MacroInstance*> Path;
		if (FindMacroCycle(Root, VisitedMacroGraphs, Path))
		{
			MessageLog.Error(TEXT("Macro cycle detected in @@! Cycle path:"), Root);
			for (const UK2Node_MacroInstance* Instance : Path)
			{
				MessageLog.Error(TEXT("\t@@"), Instance);
			}
			return true;
		}
	}
	return false;
}

bool FKismetCompilerContext::FindMacroCycle(const UK2Node_MacroInstance* Instance, TSet<FGuid>& VisitedMacroGraphs, TArray<const UK2Node_MacroInstance*>& OutPath)
{
	const UEdGraph* MacroGraph = Instance->GetMacroGraph();
	if (!MacroGraph)
	{
		return false;
	}
	VisitedMacroGraphs.Add(MacroGraph->GraphGuid);
	OutPath.Push(Instance);
	// The macro graph is read as it is, disabled nodes and all, and only its first macro instance is followed, wherever
	// it leads.
	for (const UEdGraphNode* Node : MacroGraph->Nodes)
	{
		if (const UK2Node_MacroInstance* Inner = Cast<UK2Node_MacroInstance>(Node))
		{
			// The engine fails on an instance whose macro graph is gone; it leads nowhere, so into no cycle.
			const UEdGraph* InnerGraph = Inner->GetMacroGraph();
			return InnerGraph && (VisitedMacroGraphs.Contains(InnerGraph->GraphGuid) || FindMacroCycle(Inner, VisitedMacroGraphs, OutPath));
		}
	}
	OutPath.Pop();
	return false;
}

void FKismetCompilerContext::CheckUnexpandedTunnel(const UEdGraphNode* Node)
{
	// Validated as any node that is kept, with what the node checks of itself; its pins keep their types, wildcards
	// too, and no handler compiles it.
	CheckOrphanedPins(Node);
	CheckTunnelLinks(Node);
	Node->ValidateNodeDuringCompilation(MessageLog);
	ReportWildcardPins(Node);
	KeepUnexpanded(Node);
}

void FKismetCompilerContext::KeepUnexpanded(const UEdGraphNode* Node)
{
	if (CurrentFunctionReport && CurrentKeptAtFunction->Contains(Node))
	{
		CurrentFunctionReport->NetMessages.Add({Node, nullptr, FString()});
	}
}

void FKismetCompilerContext::ReportUnexpectedNode(const UEdGraphNode* Node)
{
	MessageLog.Error(*FString::Printf(TEXT("Unexpected node type %s encountered at @@"), *Node->GetClass()->GetName()), Node);
}

void FKismetCompilerContext::CheckTunnelExpansion(const UEdGraphNode* Node, TArray<FMacroExpansion>& OutExpansions, const FMacroExpansion* Within)
{
	CheckOrphanedPins(Node);
	CheckTunnelLinks(Node);
	Node->ValidateNodeDuringCompilation(MessageLog);
	const UK2Node_MacroInstance* Macro = Cast<UK2Node_MacroInstance>(Node);
	if (!Macro)
	{
		return;
	}
	if (!HasValidMacroGraph(Macro))
	{
		MessageLog.Error(TEXT("Macro node @@ is pointing at an invalid macro graph."), Node);
	}
	else if (!Within || !Within->MacroPath.Contains(Macro->GetMacroGraph()))
	{
		// A cycle the check before the expansion misses (it follows only the first instance of each macro graph) the
		// engine expands without end; here each macro is expanded once along a path.
		FMacroExpansion& Expansion = OutExpansions.Emplace_GetRef();
		Expansion.Instance = Macro;
		if (Within)
		{
			Expansion.MacroPath = Within->MacroPath;
			Expansion.MacroBacktrack = Within->MacroBacktrack;
			Expansion.MacroBacktrack.Emplace(const_cast<UK2Node_MacroInstance*>(Within->Instance), Node);
		}
		const bool bKept = Within ? Within->bLeavesWildcards && Within->KeptNodes.Contains(Node) : CurrentKeptAtFunction && CurrentKeptAtFunction->Contains(Node);
		Expansion.bLeavesWildcards = bKept && IsTypeUndetermined(Macro);
	}
}

void FKismetCompilerContext::CheckMacroExpansions(TArray<FMacroExpansion>& Expansions)
{
	// The engine checks the copies it makes of a macro's nodes, each recorded as made by its instance. The macro graph's
	// own nodes stand for the copies here, recorded for the instance being expanded until the next expansion of the macro.
	for (int32 Index = 0; Index < Expansions.Num(); ++Index)
	{
		// A copy: expanding the macro's own instances adds to the list.
		FMacroExpansion Expansion = Expansions[Index];
		UK2Node_MacroInstance* Instance = const_cast<UK2Node_MacroInstance*>(Expansion.Instance);
		const UEdGraph* MacroGraph = Instance->GetMacroGraph();
		Expansion.MacroPath.Add(MacroGraph);
		if (Expansion.bLeavesWildcards)
		{
			CollectExpandedWildcardPins(Expansion);
		}
		for (const UEdGraphNode* Node : MacroGraph->Nodes)
		{
			if (Node && Node->GetDesiredEnabledState() != ENodeEnabledState::Disabled)
			{
				MessageLog.NotifyIntermediateMacroNode(Instance, Node);
				if (Node->IsA<UK2Node_Tunnel>())
				{
					CheckTunnelExpansion(Node, Expansions, &Expansion);
				}
			}
		}
	}
}

bool FKismetCompilerContext::IsTypeUndetermined(const UK2Node_MacroInstance* Instance)
{
	// A wildcard pin takes the type of a typed pin wired to it, and the instance gives it to its macro's nodes.
	for (const UEdGraphPin* Pin : Instance->Pins)
	{
		if (Pin && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
		{
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				if (Linked && Linked->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
				{
					return false;
				}
			}
		}
	}
	return true;
}

void FKismetCompilerContext::CollectExpandedWildcardPins(FMacroExpansion& Expansion)
{
	// The copies run from the tunnels that stand for the instance's links, as a collapsed graph's nodes do; the tunnels
	// and the instance themselves are left unlinked, and pruned.
	const UEdGraph* MacroGraph = Expansion.Instance->GetMacroGraph();
	TSet<const UEdGraphNode*> Tunnels;
	const UK2Node_Tunnel* Entry = nullptr;
	for (const UEdGraphNode* Node : MacroGraph->Nodes)
	{
		if (const UK2Node_Tunnel* Tunnel = Cast<UK2Node_Tunnel>(Node); Tunnel && !Node->IsA<UK2Node_MacroInstance>() && !Node->IsA<UK2Node_Composite>())
		{
			Tunnels.Add(Tunnel);
			Entry = Tunnel->bCanHaveOutputs && !Entry ? Tunnel : Entry;
		}
	}
	Expansion.KeptNodes = FCompiledNodeSelection::Select(*MacroGraph, Tunnels, true).KeptAtFunction;
	const auto Note = [&Expansion](const UEdGraphNode* Node) {
		TArray<TPair<UEdGraphNode*, const UEdGraphNode*>> Backtrack = Expansion.MacroBacktrack;
		Backtrack.Emplace(const_cast<UK2Node_MacroInstance*>(Expansion.Instance), Node);
		return Backtrack;
	};
	// The expansion first wires an empty array, still a wildcard, into each unwired array input, from the last pin on;
	// the array is kept when a node the macro passes it to is.
	for (int32 PinIndex = Expansion.Instance->Pins.Num() - 1; PinIndex >= 0; --PinIndex)
	{
		const UEdGraphPin* Pin = Expansion.Instance->Pins[PinIndex];
		if (!Pin || Pin->Direction != EGPD_Input || !Pin->PinType.IsArray() || !Pin->LinkedTo.IsEmpty() || Pin->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
		{
			continue;
		}
		const UEdGraphPin* Inside = Entry ? Entry->FindPin(Pin->PinName, EGPD_Output) : nullptr;
		const bool bRead = Inside && Inside->LinkedTo.ContainsByPredicate([&Expansion](const UEdGraphPin* Linked) {
			return Linked && Expansion.KeptNodes.Contains(Linked->GetOwningNode());
		});
		if (bRead)
		{
			FFunctionReport::FUndeterminedPin& Undetermined = CurrentFunctionReport->UndeterminedPins.Emplace_GetRef();
			Undetermined.Pin = nullptr;
			// Made for the instance, it is named as the instance is, after the instances that one was expanded within.
			Undetermined.Node = Expansion.Instance;
			Undetermined.MacroBacktrack = Expansion.MacroBacktrack;
		}
	}
	for (const UEdGraphNode* Node : MacroGraph->Nodes)
	{
		if (!Node || Node->IsA<UK2Node_Tunnel>() || !Expansion.KeptNodes.Contains(Node))
		{
			continue;
		}
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
			{
				CurrentFunctionReport->UndeterminedPins.Add({Pin, Node, Note(Node)});
			}
		}
	}
}

void FKismetCompilerContext::CheckTunnelLinks(const UEdGraphNode* Node)
{
	// A macro's or collapsed graph's pins may have changed type under their links.
	const UEdGraphSchema_K2* Schema = Cast<UEdGraphSchema_K2>(Node->GetSchema());
	if (!Schema)
	{
		return;
	}
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (!Pin || Pin->bOrphanedPin)
		{
			continue;
		}
		for (const UEdGraphPin* Linked : Pin->LinkedTo)
		{
			if (!Linked || Linked->bOrphanedPin || Linked == Pin)
			{
				continue;
			}
			const FPinConnectionResponse Response = Schema->CanCreateConnection(Pin, Linked);
			if (Response.Response == CONNECT_RESPONSE_DISALLOW)
			{
				MessageLog.Error(*FString::Printf(TEXT("Invalid pin connection from @@ and @@: %s (You may have changed the type after the connections were made)"),
									 *Response.Message.ToString()),
					Pin, Linked);
			}
		}
	}
}

void FKismetCompilerContext::CheckNode(const UEdGraphNode* Node)
{
	if (Node->IsA<UK2Node_Tunnel>() && UnexpandedGraphs.Contains(Node->GetGraph()))
	{
		CheckUnexpandedTunnel(Node);
		return;
	}
	if (!Node->IsA<UK2Node_Tunnel>())
	{
		CheckOrphanedPins(Node);
	}
	if (const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node))
	{
		CheckFunctionCall(Call);
	}
	else if (const UK2Node_Variable* Variable = Cast<UK2Node_Variable>(Node); Variable && !Node->IsA<UK2Node_StructOperation>())
	{
		// The structure nodes skip the variable node's checks, as the editor's do: they need no property of the class.
		CheckVariableNode(Variable);
	}
	else if (const UK2Node_Event* Event = Cast<UK2Node_Event>(Node))
	{
		CheckEvent(Event);
	}
	else if (const UK2Node_BaseMCDelegate* Delegate = Cast<UK2Node_BaseMCDelegate>(Node))
	{
		CheckDelegateNode(Delegate);
	}
	else if (const UK2Node_BaseAsyncTask* AsyncTask = Cast<UK2Node_BaseAsyncTask>(Node))
	{
		CheckAsyncTask(AsyncTask);
	}
	CheckNodeSettings(Node);
	if (!Node->IsA<UK2Node_Tunnel>())
	{
		Node->ValidateNodeDuringCompilation(MessageLog);
	}
}

void FKismetCompilerContext::CheckNodeSettings(const UEdGraphNode* Node)
{
	if (const UK2Node_InputKey* KeyEvent = Cast<UK2Node_InputKey>(Node))
	{
		const FKey& Key = KeyEvent->InputKey;
		CheckInputKey(MessageLog, Node, Key, TEXT("InputKey Event"), !Key.IsAnalog(), FString::Printf(TEXT("InputKey Event specifies axis FKey'%s' for @@"), *Key.ToString()));
	}
	else if (const UK2Node_InputVectorAxisEvent* VectorEvent = Cast<UK2Node_InputVectorAxisEvent>(Node))
	{
		const FKey& Key = VectorEvent->AxisKey;
		CheckInputKey(MessageLog, Node, Key, TEXT("InputVectorAxis Event"), Key.IsAxis2D() || Key.IsAxis3D(),
			FString::Printf(TEXT("InputVectorAxis Event specifies FKey'%s' which is not a vector axis for @@"), *Key.ToString()));
	}
	else if (const UK2Node_InputAxisKeyEvent* AxisEvent = Cast<UK2Node_InputAxisKeyEvent>(Node))
	{
		const FKey& Key = AxisEvent->AxisKey;
		CheckInputKey(MessageLog, Node, Key, TEXT("InputAxisKey Event"), Key.IsAxis1D(),
			FString::Printf(TEXT("InputAxisKey Event specifies FKey'%s' which is not a float axis for @@"), *Key.ToString()));
	}
	else if (const UK2Node_GetInputVectorAxisValue* VectorValue = Cast<UK2Node_GetInputVectorAxisValue>(Node))
	{
		// The vector getter skips its parent's checks for those of its own.
		const FKey& Key = VectorValue->InputAxisKey;
		CheckInputKey(MessageLog, Node, Key, TEXT("GetInputVectorAxis Value"), Key.IsAxis2D() || Key.IsAxis3D(),
			FString::Printf(TEXT("GetInputVectorAxis Value specifies FKey'%s' which is not a vector axis for @@"), *Key.ToString()));
	}
	else if (const UK2Node_GetInputAxisKeyValue* AxisValue = Cast<UK2Node_GetInputAxisKeyValue>(Node))
	{
		const FKey& Key = AxisValue->InputAxisKey;
		CheckInputKey(MessageLog, Node, Key, TEXT("GetInputAxisKey Value"), Key.IsAxis1D(),
			FString::Printf(TEXT("GetInputAxisKey Value specifies FKey'%s' which is not a float axis for @@"), *Key.ToString()));
	}
	else if (const UK2Node_AddComponentByClass* AddComponent = Cast<UK2Node_AddComponentByClass>(Node))
	{
		// The editor checks this node when it expands it, with a message of its own.
		const UEdGraphPin* ClassPin = AddComponent->GetClassPin();
		if (!ClassPin || (!Cast<UClass>(ClassPin->DefaultObject) && ClassPin->LinkedTo.IsEmpty()))
		{
			MessageLog.Error(TEXT("Spawn node @@ must have a class specified."), Node);
		}
	}
	else if (const UK2Node_ConstructObjectFromClass* Spawn = Cast<UK2Node_ConstructObjectFromClass>(Node); Spawn && !Node->IsA<UK2Node_GenericCreateObject>())
	{
		// Construct Object's class is checked early, of every node; the others when expanded, by the class pin alone.
		const UEdGraphPin* ClassPin = Spawn->GetClassPin();
		if (!ClassPin || (ClassPin->LinkedTo.IsEmpty() && !Cast<UClass>(ClassPin->DefaultObject)))
		{
			if (Node->IsA<UK2Node_SpawnActorFromClass>())
			{
				MessageLog.Error(TEXT("Spawn node @@ must have a @@ specified."), Node, ClassPin);
			}
			else
			{
				MessageLog.Error(TEXT("Spawn node @@ must have a class specified."), Node);
			}
		}
	}
	else if (const UK2Node_MapForEach* MapLoop = Cast<UK2Node_MapForEach>(Node); MapLoop && MapLoop->GetMapPin()->LinkedTo.IsEmpty())
	{
		MessageLog.Error(TEXT("For Each (Map) node @@ must have a Map to iterate."), Node);
	}
	else if (const UK2Node_SetForEach* SetLoop = Cast<UK2Node_SetForEach>(Node); SetLoop && SetLoop->GetSetPin()->LinkedTo.IsEmpty())
	{
		MessageLog.Error(TEXT("For Each (Set) node @@ must have a Set to iterate."), Node);
	}
	else if (const UK2Node_DynamicCast* CastNode = Cast<UK2Node_DynamicCast>(Node))
	{
		if (!CastNode->TargetType.Get())
		{
			MessageLog.Error(TEXT("Node @@ has an invalid target type, please delete and recreate it"), Node);
		}
	}
	else if (const UK2Node_GetEnumeratorName* EnumName = Cast<UK2Node_GetEnumeratorName>(Node))
	{
		// The expansion stops here, leaving the node in place with its links.
		if (!EnumName->GetEnum())
		{
			MessageLog.Error(TEXT("@@ must have a valid enum defined"), Node);
			KeepUnexpanded(Node);
		}
	}
	else if (const UK2Node_CastByteToEnum* ByteToEnum = Cast<UK2Node_CastByteToEnum>(Node))
	{
		if (!ByteToEnum->Enum)
		{
			MessageLog.Error(TEXT("Undefined Enum in @@"), Node);
		}
	}
	else if (const UK2Node_GetNumEnumEntries* EnumEntries = Cast<UK2Node_GetNumEnumEntries>(Node))
	{
		// As Get Enumerator Name's, its failed expansion leaves it in place.
		if (!EnumEntries->Enum)
		{
			MessageLog.Error(TEXT("@@ must have a valid enum defined"), Node);
			KeepUnexpanded(Node);
		}
	}
	else if (const UK2Node_ForEachElementInEnum* EnumLoop = Cast<UK2Node_ForEachElementInEnum>(Node); EnumLoop && !EnumLoop->Enum)
	{
		// Its expansion gives the node's own check and stops, leaving the node in place with its links.
		Node->ValidateNodeDuringCompilation(MessageLog);
		KeepUnexpanded(Node);
	}
	else if (const UK2Node_GetClassDefaults* ClassDefaults = Cast<UK2Node_GetClassDefaults>(Node))
	{
		if (!ClassDefaults->GetInputClass())
		{
			MessageLog.Error(TEXT("Missing or invalid input class type for @@"), Node);
		}
	}
	else if (const UK2Node_ActorBoundEvent* ActorEvent = Cast<UK2Node_ActorBoundEvent>(Node))
	{
		CheckActorBoundEvent(ActorEvent);
	}
	else if (const UK2Node_Timeline* Timeline = Cast<UK2Node_Timeline>(Node))
	{
		if (!Blueprint->FindTimelineTemplateByVariableName(Timeline->TimelineName))
		{
			MessageLog.Error(*FString::Printf(TEXT("Timeline @@ has no timeline named %s in this Blueprint"), *Timeline->TimelineName.ToString()), Node);
		}
	}
	else if (Node->IsA<UK2Node_GenericToText>())
	{
		CheckGenericToText(Node);
	}
	CheckWildcardNodeTypes(Node);
}

void FKismetCompilerContext::CheckActorBoundEvent(const UK2Node_ActorBoundEvent* Node)
{
	// The first of: the level's actor is gone, the class declaring the dispatcher is gone, the dispatcher is gone.
	const FString Dispatcher = Node->DelegatePropertyName.ToString();
	if (!Node->EventOwner.Get())
	{
		MessageLog.Warning(TEXT("@@ is referencing an Actor that no longer exists. Attached logic will never execute."), Node);
	}
	else if (!Node->DelegateOwnerClass)
	{
		MessageLog.Warning(TEXT("@@ is trying to find an Event Dispatcher named @@ in a class that no longer exists. Attached logic will never execute."), Node,
			*Dispatcher);
	}
	else if (!Node->GetTargetDelegateProperty())
	{
		MessageLog.Warning(TEXT("@@ is referencing an Event Dispatcher named @@ that no longer exists in class @@. Attached logic will never execute."), Node,
			*Dispatcher, static_cast<const UObject*>(Node->DelegateOwnerClass.Get()));
	}
}

void FKismetCompilerContext::CheckWildcardNodeTypes(const UEdGraphNode* Node)
{
	// The nodes a handler compiles as they are keep their pins to the end, where every pin still a wildcard is an error.
	if (Node->IsA<UK2Node_MakeContainer>() || Node->IsA<UK2Node_Copy>() || Node->IsA<UK2Node_VariableSetRef>() || Node->IsA<UK2Node_CallArrayFunction>())
	{
		ReportWildcardPins(Node);
		return;
	}
	// The others are expanded into nodes that take the type of the pin standing for the node's value.
	const UEdGraphPin* ValuePin = nullptr;
	if (const UK2Node_EaseFunction* Ease = Cast<UK2Node_EaseFunction>(Node))
	{
		// The node calls the math library's ease function it names (by the type of its value, through its saved text).
		// Without one (its value of no type yet) the expansion fails and leaves the node as it is, every wildcard pin and link.
		const FNameProperty* NameProperty = CastField<FNameProperty>(UK2Node_EaseFunction::StaticClass()->FindPropertyByName(TEXT("EaseFunctionName")));
		const FName FunctionName = NameProperty ? NameProperty->GetPropertyValue_InContainer(Ease) : NAME_None;
		const UClass* MathLibrary = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetMathLibrary"));
		if (!MathLibrary || !MathLibrary->FindFunctionByName(FunctionName))
		{
			MessageLog.Error(TEXT("BaseAsyncTask: Type not supported or not initialized. @@"), Node);
			ReportWildcardPins(Node);
			KeepUnexpanded(Node);
			return;
		}
		ValuePin = Ease->GetResultPin();
	}
	else if (const UK2Node_GetDataTableRow* TableRow = Cast<UK2Node_GetDataTableRow>(Node))
	{
		// Without a table the expansion fails first, and unlinks the node.
		const UEdGraphPin* TablePin = TableRow->GetDataTablePin();
		if (!TablePin || (TablePin->LinkedTo.IsEmpty() && !TablePin->DefaultObject))
		{
			MessageLog.Error(TEXT("GetDataTableRow must have a DataTable specified."), Node);
			return;
		}
		ValuePin = TableRow->GetResultPin();
	}
	else if (const UK2Node_ConvertAsset* ConvertAsset = Cast<UK2Node_ConvertAsset>(Node))
	{
		ValuePin = ConvertAsset->FindPin(TEXT("Input"), EGPD_Input);
	}
	else if (Node->IsA<UK2Node_GenericToText>())
	{
		ValuePin = Node->FindPin(TEXT("Value"), EGPD_Input);
	}
	else if (const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node))
	{
		// A parameter taking any structure, or a set's or map's element, is a wildcard until something is wired to it.
		const UFunction* Function = Call->GetTargetFunction();
		for (const UEdGraphPin* Pin : Call->Pins)
		{
			if (Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard
				&& (UK2Node_CallFunction::IsStructureWildcardProperty(Function, Pin->PinName)
					|| UK2Node_CallFunction::IsWildcardProperty(Function, Function ? Function->FindPropertyByName(Pin->PinName) : nullptr)))
			{
				ReportUndeterminedType(Pin, Node);
			}
		}
	}
	if (ValuePin && ValuePin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
	{
		ReportUndeterminedType(ValuePin, Node);
	}
}

void FKismetCompilerContext::CheckGenericToText(const UEdGraphNode* Node)
{
	// The engine's expansion into the matching conversion: it needs one typed link, of a type a conversion exists for.
	// Failing, it leaves the node in place with its links.
	const UEdGraphPin* InputPin = Node->FindPin(TEXT("Value"), EGPD_Input);
	if (!InputPin || InputPin->LinkedTo.Num() != 1 || InputPin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
	{
		MessageLog.Error(TEXT("Input pin is not linked to a value."));
		KeepUnexpanded(Node);
		return;
	}
	// A type the node refuses (one only pasted text can wire in) has no conversion.
	FString Reason;
	if (CastChecked<UK2Node>(Node)->IsConnectionDisallowed(InputPin, InputPin->LinkedTo[0], Reason))
	{
		MessageLog.Error(TEXT("The input pin could not generate a valid ToText."));
		KeepUnexpanded(Node);
	}
}

void FKismetCompilerContext::ReportWildcardPins(const UEdGraphNode* Node)
{
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (Pin && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
		{
			ReportUndeterminedType(Pin, Node);
		}
	}
}

void FKismetCompilerContext::ReportUndeterminedType(const UEdGraphPin* Pin, const UEdGraphNode* Node)
{
	if (!CurrentFunctionReport)
	{
		ReportUndeterminedPin(Pin, Node);
	}
	else if (CurrentKeptAtFunction->Contains(Node))
	{
		CurrentFunctionReport->UndeterminedPins.Add({Pin, Node, {}});
	}
}

void FKismetCompilerContext::CheckFunctionCall(const UK2Node_CallFunction* Node)
{
	const UFunction* Function = Node->GetTargetFunction();
	if (!Function)
	{
		// The class the reference names (self: the Blueprint's generated class), by its object name.
		const UClass* OwnerClass = Node->FunctionReference.IsSelfContext() ? Blueprint->GeneratedClass.Get() : Node->FunctionReference.GetMemberParentClass();
		const FString Owner = OwnerClass ? OwnerClass->GetName() : Blueprint->GetName();
		MessageLog.Error(*FString::Printf(TEXT("Could not find a function named \"%s\" in '%s'.\nMake sure '%s' has been compiled for @@"),
							 *Node->GetFunctionName().ToString(), *Owner, *Owner),
			Node);
		return;
	}
	if (Function->HasMetaData(TEXT("DeprecatedFunction")))
	{
		ReportDeprecatedCall(Node, *Function);
	}
	// A function only the editor has (declared for the editor build alone) cannot run in a game: only a Blueprint whose
	// parent class belongs to an editor package may call it.
	const UClass* ParentClass = Blueprint->ParentClass;
	if (Function->HasAnyFunctionFlags(FUNC_EditorOnly) && ParentClass && !ParentClass->GetOutermost()->HasAnyPackageFlags(PKG_EditorOnly))
	{
		MessageLog.Error(*FString::Printf(TEXT("Cannot use the editor function \"%s\" in this runtime Blueprint. Only for use in Editor Utility Blueprints and Blutilities."),
							 *Function->GetName()),
			Node);
	}
	if (!Function->HasAnyFunctionFlags(FUNC_Static))
	{
		const UEdGraphPin* Target = Node->FindPin(UEdGraphSchema_K2::PN_Self, EGPD_Input);
		if (Target && !Target->bHidden && Target->LinkedTo.IsEmpty())
		{
			CheckUnlinkedTarget(Target, Function->GetOwnerClass());
		}
	}
	CheckUnlinkedParameterValues(Node, Function);
}

void FKismetCompilerContext::CheckUnlinkedParameterValues(const UEdGraphNode* Node, const UFunction* Function)
{
	// An unlinked input passes its pin's own value, which a container (passed by value or not) or a reference cannot
	// hold, unless the call makes a value for it: the schema says which, as it judges the value an unlinked input holds.
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		if (!It->HasAnyPropertyFlags(CPF_Parm) || It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			continue;
		}
		const UEdGraphPin* Pin = Node->FindPin(It->GetFName(), EGPD_Input);
		if (Pin && !Pin->bHidden && Pin->LinkedTo.IsEmpty() && (Pin->PinType.bIsReference || Pin->PinType.IsContainer()))
		{
			CheckUnlinkedInputValue(Pin, *Schema);
		}
	}
}

void FKismetCompilerContext::CheckAsyncTask(const UK2Node_BaseAsyncTask* Node)
{
	const UFunction* Factory = Node->GetFactoryFunction();
	if (!Factory)
	{
		// The node keeps what it stands for to itself; its reflected members are what its saved text holds.
		const UClass* NodeBase = UK2Node_BaseAsyncTask::StaticClass();
		const FNameProperty* NameProperty = CastField<FNameProperty>(NodeBase->FindPropertyByName(TEXT("ProxyFactoryFunctionName")));
		const FObjectPropertyBase* ClassProperty = CastField<FObjectPropertyBase>(NodeBase->FindPropertyByName(TEXT("ProxyFactoryClass")));
		const FName FunctionName = NameProperty ? NameProperty->GetPropertyValue_InContainer(Node) : NAME_None;
		const UObject* FactoryClass = ClassProperty ? ClassProperty->GetObjectPropertyValue_InContainer(Node) : nullptr;
		MessageLog.Error(*FString::Printf(TEXT("BaseAsyncTask: Missing function %s from class %s for async task @@"), *FunctionName.GetPlainNameString(),
							 FactoryClass ? *FactoryClass->GetName() : TEXT("Unknown Class")),
			Node);
		return;
	}
	// The proxy's events are the node's execution outputs besides "then"; a proxy without any never finishes.
	const bool bHasEvents = Node->Pins.ContainsByPredicate([](const UEdGraphPin* Pin) {
		return Pin && !Pin->bOrphanedPin && Pin->Direction == EGPD_Output && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec
			&& Pin->PinName != UEdGraphSchema_K2::PN_Then;
	});
	if (!bHasEvents)
	{
		MessageLog.Error(TEXT("BaseAsyncTask: Proxy has no delegates defined. @@"), Node);
		return;
	}
	// The node's inputs are passed on to a call of the factory, and checked as the call's would be.
	CheckUnlinkedParameterValues(Node, Factory);
}

void FKismetCompilerContext::ReportDeprecatedCall(const UK2Node_CallFunction* Node, const UFunction& Function)
{
	// The metadata's value chooses the severity ("None", "Note", anything else a warning); the function is named as
	// declared (its display name, else its name), with the deprecation's own words or the default advice.
	const FString& Severity = Function.GetMetaData(TEXT("DeprecatedFunction"));
	if (Severity.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		return;
	}
	const FString& DisplayName = Function.GetMetaData(TEXT("DisplayName"));
	const FString& Details = Function.GetMetaData(TEXT("DeprecationMessage"));
	const FString Text = FString::Printf(TEXT("@@: Usage of '%s' has been deprecated. %s"), DisplayName.IsEmpty() ? *Function.GetName() : *DisplayName,
		Details.IsEmpty() ? TEXT("Please replace or remove it.") : *Details);
	MessageLog.Message(Severity.Equals(TEXT("Note"), ESearchCase::IgnoreCase) ? EMessageSeverity::Info : EMessageSeverity::Warning, *Text, Node);
}

void FKismetCompilerContext::CheckUnlinkedInputValue(const UEdGraphPin* Pin, const UEdGraphSchema_K2& Schema)
{
	const FString Reason = Schema.IsPinDefaultValid(Pin, Pin->DefaultValue, Pin->DefaultObject, Pin->DefaultTextValue);
	if (Reason.IsEmpty())
	{
		return;
	}
	// The engine checks the value as it registers the node's nets, once every function is precompiled, and only of the
	// nodes its function's second pruning keeps.
	if (!CurrentFunctionReport)
	{
		ReportInvalidInputValue(Pin, Reason);
	}
	else if (CurrentKeptAtFunction->Contains(Pin->GetOwningNode()))
	{
		CurrentFunctionReport->NetMessages.Add({Pin->GetOwningNode(), Pin, Reason});
	}
}

void FKismetCompilerContext::ReportInvalidInputValue(const UEdGraphPin* Pin, const FString& Reason)
{
	const FString Value = Pin->GetDefaultAsString();
	MessageLog.Error(*(Value.IsEmpty() ? FString::Printf(TEXT("The current value of the '@@' pin is invalid: %s"), *Reason)
									   : FString::Printf(TEXT("The current value (%s) of the '@@' pin is invalid: %s"), *Value, *Reason)),
		Pin);
}

void FKismetCompilerContext::CheckVariableNode(const UK2Node_Variable* Node)
{
	const FMemberReference& Reference = Node->VariableReference;
	if (!Reference.GetMemberScopeName().IsEmpty())
	{
		CheckLocalVariableNode(Node);
		return;
	}
	const UClass* Generated = Blueprint->GeneratedClass.Get();
	const bool bFound = Node->GetPropertyForVariable() != nullptr;
	if (!bFound)
	{
		// The node's own check only warns: the error is the compile's, when it binds the value pin to the property.
		const UClass* OwnerClass = Reference.IsSelfContext() ? Generated : Reference.GetMemberParentClass();
		const FString Owner = OwnerClass ? OwnerClass->GetPathName() : Blueprint->GetPathName();
		MessageLog.Warning(*FString::Printf(TEXT("Could not find a variable named \"%s\" in '%s'.\nMake sure '%s' has been compiled for @@"), *Node->GetVarNameString(),
							   *Owner, *Owner),
			Node);
	}
	const UEdGraphPin* Target = Node->FindPin(UEdGraphSchema_K2::PN_Self, EGPD_Input);
	if (!Reference.IsSelfContext() && Target && Target->LinkedTo.IsEmpty())
	{
		if (bFound && !Target->bHidden)
		{
			CheckUnlinkedTarget(Target, Reference.GetMemberParentClass());
		}
		if (Reference.GetMemberParentClass(Node->GetBlueprintClassFromNode()) && !Target->DefaultObject)
		{
			MessageLog.Error(
				TEXT("Variable node @@ uses an invalid target.  It may depend on a node that is not connected to the execution chain, and got purged."), Node);
		}
	}
	if (!bFound)
	{
		// The property is looked for in the class the target pin names (self: the class being compiled).
		const UClass* TargetClass = Target ? Cast<UClass>(Target->PinType.PinSubCategoryObject.Get()) : nullptr;
		const UClass* Scope = TargetClass && Target->PinType.PinSubCategory != UEdGraphSchema_K2::PSC_Self ? TargetClass : Generated;
		ReportPropertyNotFound(Node, Scope ? Scope->GetPathName() : Blueprint->GetPathName());
	}
}

void FKismetCompilerContext::CheckLocalVariableNode(const UK2Node_Variable* Node)
{
	// A local variable is a property of the function its graph compiles to; the event graphs compile to one function.
	const UEdGraph* TopGraph = FBlueprintEditorUtils::GetTopLevelGraph(Node->GetGraph());
	const FString FunctionName = Blueprint->FunctionGraphs.Contains(TopGraph) ? TopGraph->GetName() : TEXT("ExecuteUbergraph_") + Blueprint->GetName();
	const FString ScopeName = Node->VariableReference.GetMemberScopeName();
	const UClass* Self = GetSelfClass();
	const auto HasLocal = [Self, Node](const FString& Function) {
		const UFunction* Scope = Self ? Self->FindFunctionByName(FName(*Function)) : nullptr;
		return Scope && Scope->FindPropertyByName(Node->GetVarName());
	};
	if (HasLocal(FunctionName))
	{
		return;
	}
	// The node warns when the function its reference names lacks the variable; binding it in this function errs.
	if (ScopeName != FunctionName && !HasLocal(ScopeName))
	{
		MessageLog.Warning(*FString::Printf(TEXT("Unable to find local variable with name '%s' for @@, scope expected: @@, scope found: %s"), *Node->GetVarNameString(),
							   *ScopeName),
			Node, Node->GetGraph());
	}
	else if (ScopeName == FunctionName)
	{
		MessageLog.Warning(*FString::Printf(TEXT("Unable to find local variable with name '%s' for @@"), *Node->GetVarNameString()), Node);
	}
	const UClass* Generated = Blueprint->GeneratedClass.Get();
	ReportPropertyNotFound(Node, (Generated ? Generated->GetPathName() : Blueprint->GetPathName()) + TEXT(":") + FunctionName);
}

void FKismetCompilerContext::ReportPropertyNotFound(const UK2Node_Variable* Node, const FString& ScopePath)
{
	// A node made while its variable was missing has no typed value pin (the engine's has none), so nothing to bind.
	const UEdGraphPin* ValuePin = Node->FindPin(Node->GetVarName());
	if (ValuePin && ValuePin->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
	{
		MessageLog.Error(*FString::Printf(TEXT("The property associated with @@ could not be found in '%s'"), *ScopePath), ValuePin);
	}
}

bool FKismetCompilerContext::HasValidMacroGraph(const UK2Node_MacroInstance* Node)
{
	// A macro graph that was deleted stays in memory for undo, out of its Blueprint's macro list.
	const UEdGraph* Macro = Node->GetMacroGraph();
	const UBlueprint* Source = Macro && !Macro->HasAnyFlags(RF_MirroredGarbage) ? FBlueprintEditorUtils::FindBlueprintForGraph(Macro) : nullptr;
	return Source && Source->MacroGraphs.Contains(Macro);
}

void FKismetCompilerContext::CheckEvent(const UK2Node_Event* Node)
{
	if (Node->bOverrideFunction && !Node->FindEventSignatureFunction())
	{
		MessageLog.Error(*FString::Printf(TEXT("Missing Event '%s' for @@"), *Node->EventReference.GetMemberName().ToString()), Node);
	}
}

void FKismetCompilerContext::CheckOrphanedPins(const UEdGraphNode* Node)
{
	if (!Node->IsA<UK2Node>())
	{
		return;
	}
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (!Pin || !Pin->bOrphanedPin)
		{
			continue;
		}
		if (!Pin->LinkedTo.IsEmpty())
		{
			MessageLog.Error(TEXT("In use pin @@ no longer exists on node @@. Please refresh node or break links to remove pin."), Pin, Node);
		}
		else if (!Pin->bHidden && !Pin->DoesDefaultValueMatchAutogenerated())
		{
			MessageLog.Warning(
				TEXT("Input pin @@ specifying non-default value no longer exists on node @@. Please refresh node or reset pin to default value to remove pin."), Pin, Node);
		}
	}
}

void FKismetCompilerContext::CheckDelegateNode(const UK2Node_BaseMCDelegate* Node)
{
	// A call needs a dispatcher Blueprints may call; the other nodes one they may bind to.
	const FProperty* Property = Node->GetProperty();
	if (Property)
	{
		const bool bCall = Node->IsA<UK2Node_CallDelegate>();
		if (!Property->HasAllPropertyFlags(bCall ? CPF_BlueprintCallable : CPF_BlueprintAssignable))
		{
			MessageLog.Error(bCall ? TEXT("Event Dispatcher is not 'BlueprintCallable' @@") : TEXT("Event Dispatcher is not 'BlueprintAssignable' @@"), Node);
		}
	}
	const UEdGraphPin* Target = Node->FindPin(UEdGraphSchema_K2::PN_Self, EGPD_Input);
	if (Target && Target->LinkedTo.IsEmpty())
	{
		CheckUnlinkedTarget(Target, Node->DelegateReference.GetMemberParentClass(GetSelfClass()));
	}
	if (!Property)
	{
		// The dispatcher is looked for in the class the target pin names (self: the class being compiled).
		const UClass* Scope = nullptr;
		if (Target)
		{
			Scope = Target->PinType.PinSubCategory == UEdGraphSchema_K2::PSC_Self ? Blueprint->GeneratedClass.Get() : Cast<UClass>(Target->PinType.PinSubCategoryObject.Get());
		}
		if (Scope)
		{
			MessageLog.Error(*FString::Printf(TEXT("Could not find an event-dispatcher named \"%s\" in '%s'.\nMake sure '%s' has been compiled for @@"),
								 *Node->DelegateReference.GetMemberName().ToString(), *Scope->GetName(), *Scope->GetName()),
				Node);
		}
		else
		{
			MessageLog.Error(TEXT("Event Dispatcher has no property @@"), Node);
		}
	}
	const UEdGraphPin* Event = Node->GetDelegatePin();
	if (Event && Event->LinkedTo.IsEmpty())
	{
		MessageLog.Error(TEXT("Event Dispatcher pin is not connected @@"), Node);
	}
}

void FKismetCompilerContext::CheckUnlinkedTarget(const UEdGraphPin* Pin, const UClass* RequiredClass)
{
	if (Pin->PinType.PinSubCategory == UEdGraphSchema_K2::PSC_Self || Pin->DefaultObject)
	{
		return;
	}
	if (const UClass* PinClass = Cast<UClass>(Pin->PinType.PinSubCategoryObject.Get()))
	{
		RequiredClass = PinClass;
	}
	// A target naming the Blueprint's own generated class (as those of its variables and dispatchers do) is met by self.
	const UClass* Self = GetSelfClass();
	const UClass* Generated = Blueprint->GeneratedClass.Get();
	if (!RequiredClass || !Self || Self->IsChildOf(RequiredClass) || (Generated && Generated->IsChildOf(RequiredClass)) || Self->ImplementsInterface(RequiredClass))
	{
		return;
	}
	MessageLog.Error(*FString::Printf(TEXT("This blueprint (self) is not a %s, therefore '@@' must have a connection."), *RequiredClass->GetName()), Pin);
}
