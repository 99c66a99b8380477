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
#include "K2Node_ComponentBoundEvent.h"
#include "K2Node_Copy.h"
#include "K2Node_EaseFunction.h"
#include "K2Node_GetDataTableRow.h"
#include "K2Node_SetFieldsInStruct.h"
#include "K2Node_DynamicCast.h"
#include "K2Node_GetClassDefaults.h"
#include "K2Node_GetEnumeratorName.h"
#include "K2Node_MakeContainer.h"
#include "K2Node_GenericToText.h"
#include "K2Node_MapForEach.h"
#include "K2Node_SetForEach.h"
#include "K2Node_VariableSetRef.h"
#include "K2Node_Event.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_GetInputAxisKeyValue.h"
#include "K2Node_GetInputVectorAxisValue.h"
#include "K2Node_InputKey.h"
#include "K2Node_InputVectorAxisEvent.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_MathExpression.h"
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

namespace
{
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

	/** How a message names a class: a Blueprint's class by the Blueprint's name. */
	FString DescribeClass(const UClass* Class)
	{
		if (const UBlueprint* Owner = UBlueprint::GetBlueprintFromClass(Class))
		{
			return Owner->GetName();
		}
		return GetNameSafe(Class);
	}

	/** Gives the skeleton and the generated class the functions the Blueprint declares. */
	void GenerateClassFunctions(UBlueprint* Blueprint, const TArray<FBlueprintFunctionDeclaration>& Declarations)
	{
		FBlueprintFunctionGenerator::GenerateFunctions(Blueprint, Blueprint->SkeletonGeneratedClass, Declarations);
		FBlueprintFunctionGenerator::GenerateFunctions(Blueprint, Blueprint->GeneratedClass.Get(), Declarations);
	}

	/** Rebuilds both classes' layouts and functions; returns the declarations the functions were made from. */
	TArray<FBlueprintFunctionDeclaration> RebuildClassesAndFunctions(UBlueprint* Blueprint)
	{
		Blueprint->RegenerateClass(Blueprint->GeneratedClass.Get(), nullptr);
		TArray<FBlueprintFunctionDeclaration> Declarations = FBlueprintFunctionGenerator::CollectDeclarations(Blueprint);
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
	RebuildClassesAndFunctions(Blueprint);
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
	FBlueprintFunctionGenerator::GenerateFunctions(Blueprint, Blueprint->SkeletonGeneratedClass, FBlueprintFunctionGenerator::CollectDeclarations(Blueprint));
}

void FKismetCompilerContext::RegenerateFunctions(UBlueprint* Blueprint)
{
	// Overrides take their signatures from the parent classes, so those get their functions first.
	for (UBlueprint* Current : GetBlueprintChain(Blueprint))
	{
		if (Current->GeneratedClass.Get() && Current->SkeletonGeneratedClass)
		{
			GenerateClassFunctions(Current, FBlueprintFunctionGenerator::CollectDeclarations(Current));
			Current->BroadcastChanged();
		}
	}
}

void FKismetCompilerContext::Compile()
{
	const int32 ErrorsBefore = MessageLog.NumErrors;
	const int32 WarningsBefore = MessageLog.NumWarnings;
	// The member check reads the declarations the functions were made from: the graphs are not walked for them again.
	const TArray<FBlueprintFunctionDeclaration> Declarations = RebuildClassesAndFunctions(Blueprint);
	if (!Blueprint->ParentClass)
	{
		// Its parent could not be loaded (a Blueprint deleted or moved outside the editor): the class has nothing to derive from.
		MessageLog.Error(TEXT("The parent class of @@ is missing: reparent the Blueprint or restore its parent"), static_cast<const UObject*>(Blueprint));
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
	for (const UEdGraph* Graph : GetGraphsToCheck())
	{
		CheckGraph(Graph, CompiledNodes);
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
	TSet<FName> Variables;
	for (const FBPVariableDescription& Variable : Blueprint->NewVariables)
	{
		if (Variables.Contains(Variable.VarName))
		{
			MessageLog.Error(*FString::Printf(TEXT("Found more than one variable named %s"), *Variable.VarName.ToString()));
		}
		Variables.Add(Variable.VarName);
	}
	// Widgets and components are checked by name alone: a Blueprint may hold tens of thousands of them.
	const auto CheckKindVariable = [this, &Variables](FName VarName) {
		if (!VarName.IsNone() && Variables.Contains(VarName))
		{
			MessageLog.Error(*FString::Printf(TEXT("Found more than one variable named %s among the variables, components and widgets"), *VarName.ToString()));
		}
		Variables.Add(VarName);
	};
	Blueprint->ForEachGeneratedClassVariable([&CheckKindVariable](const FBPVariableDescription& Variable) { CheckKindVariable(Variable.VarName); });
	if (const USimpleConstructionScript* Script = Blueprint->SimpleConstructionScript)
	{
		for (const USCS_Node* Node : Script->GetAllNodes())
		{
			CheckKindVariable(Node->GetVariableName());
		}
	}

	TSet<FName> Functions;
	for (const FBlueprintFunctionDeclaration& Declaration : Declarations)
	{
		if (Functions.Contains(Declaration.Name))
		{
			MessageLog.Error(*FString::Printf(TEXT("Found more than one function with the same name %s; second occurrence at @@"), *Declaration.Name.ToString()),
				Declaration.DeclaringNode);
		}
		else if (Variables.Contains(Declaration.Name))
		{
			MessageLog.Error(*FString::Printf(TEXT("The function %s declared at @@ has the same name as a variable"), *Declaration.Name.ToString()),
				Declaration.DeclaringNode);
		}
		Functions.Add(Declaration.Name);
	}
}

void FKismetCompilerContext::CheckGraph(const UEdGraph* Graph, TSet<const UEdGraphNode*>& CompiledNodes)
{
	CheckFunctionEntries(Graph);
	const TSet<const UEdGraphNode*> Kept = SelectCompiledNodes(Graph, CompiledNodes);
	// One by one: an append takes room for the exact new sum, moving the whole set once per graph.
	for (const UEdGraphNode* Node : Kept)
	{
		CompiledNodes.Add(Node);
	}
	const UEdGraphSchema_K2* Schema = Cast<UEdGraphSchema_K2>(Graph->GetSchema());
	TSet<const UEdGraphPin*> CheckedPins;
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		// Disabled nodes are left out of the compile, faults and all.
		if (!Node || Node->GetDesiredEnabledState() == ENodeEnabledState::Disabled)
		{
			continue;
		}
		CheckNodeBeforePruning(Node);
		if (Kept.Contains(Node))
		{
			CheckNode(Node);
			if (Schema)
			{
				CheckLinks(Node, *Schema, Kept, CheckedPins);
			}
		}
	}
}

TSet<const UEdGraphNode*> FKismetCompilerContext::SelectCompiledNodes(const UEdGraph* Graph, const TSet<const UEdGraphNode*>& CompiledNodes)
{
	// A graph a node holds (a collapsed graph) is compiled only as part of a node that is.
	const UEdGraphNode* OwnerNode = Cast<UEdGraphNode>(Graph->GetOuter());
	if (OwnerNode && !CompiledNodes.Contains(OwnerNode))
	{
		return {};
	}
	const UClass* SchemaClass = Graph->Schema.Get();
	if (SchemaClass != UEdGraphSchema_K2::StaticClass())
	{
		// Animation, state and transition graphs are compiled by the animation compiler, node for node.
		TSet<const UEdGraphNode*> Enabled;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (Node && Node->GetDesiredEnabledState() != ENodeEnabledState::Disabled)
			{
				Enabled.Add(Node);
			}
		}
		return Enabled;
	}
	// A collapsed graph runs from its tunnels, which stand for the links of the node that holds it.
	TSet<const UEdGraphNode*> TunnelRoots;
	if (OwnerNode)
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (Node && Node->IsA<UK2Node_Tunnel>())
			{
				TunnelRoots.Add(Node);
			}
		}
	}
	FCompiledNodeSelection Selection = FCompiledNodeSelection::Select(*Graph, TunnelRoots);
	for (const UEdGraphNode* Pruned : Selection.PrunedButRead)
	{
		MessageLog.Warning(
			TEXT("@@ was pruned because its Exec pin is not connected, the connected value is not available and will instead be read as default"), Pruned);
	}
	return MoveTemp(Selection.Kept);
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

void FKismetCompilerContext::CheckLinks(
	const UEdGraphNode* Node, const UEdGraphSchema_K2& Schema, const TSet<const UEdGraphNode*>& Kept, TSet<const UEdGraphPin*>& CheckedPins)
{
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (!Pin || Pin->bOrphanedPin)
		{
			continue;
		}
		CheckedPins.Add(Pin);
		for (const UEdGraphPin* Linked : Pin->LinkedTo)
		{
			const UEdGraphNode* Other = Linked ? Linked->GetOwningNode() : nullptr;
			// A link to a node the compile leaves out is gone with it.
			if (!Other || Linked->bOrphanedPin || CheckedPins.Contains(Linked) || !Kept.Contains(Other))
			{
				continue;
			}
			// Each link once, named from its output to its input; links made around the schema are held to its rules.
			const bool bFromLinked = Pin->Direction == EGPD_Input && Linked->Direction == EGPD_Output;
			const UEdGraphPin* From = bFromLinked ? Linked : Pin;
			const UEdGraphPin* To = bFromLinked ? Pin : Linked;
			const FPinConnectionResponse Response = Schema.CanCreateConnection(From, To);
			// A link whose types need a conversion node between them (one only text can make) does not compile either.
			if (Response.Response == CONNECT_RESPONSE_DISALLOW || Response.Response == CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE)
			{
				MessageLog.Error(*FString::Printf(TEXT("Can't connect pins @@ of @@ and @@ of @@: %s"), *Response.Message.ToString()), From,
					From->GetOwningNode(), To, To->GetOwningNode());
			}
		}
	}
}

void FKismetCompilerContext::CheckNodeBeforePruning(const UEdGraphNode* Node)
{
	CheckPins(Node);
	if (const UK2Node_MacroInstance* Macro = Cast<UK2Node_MacroInstance>(Node); Macro && !HasValidMacroGraph(Macro))
	{
		MessageLog.Error(TEXT("Macro node @@ is pointing at an invalid macro graph."), Node);
	}
	else if (const UK2Node_GetEnumeratorName* EnumName = Cast<UK2Node_GetEnumeratorName>(Node); EnumName && !EnumName->GetEnum())
	{
		// The engine checks this of every node of the Blueprint, before it prunes, and again once the node is expanded.
		MessageLog.Error(TEXT("@@ Must have non-default Enum input"), Node);
	}
	// Macros and collapsed graphs are expanded before the graph is pruned, and checked as they are.
	if (Node->IsA<UK2Node_Tunnel>())
	{
		Node->ValidateNodeDuringCompilation(MessageLog);
	}
}

void FKismetCompilerContext::CheckNode(const UEdGraphNode* Node)
{
	if (const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node))
	{
		CheckFunctionCall(Call);
	}
	else if (const UK2Node_Variable* Variable = Cast<UK2Node_Variable>(Node))
	{
		CheckVariableNode(Variable);
	}
	else if (const UK2Node_MacroInstance* Macro = Cast<UK2Node_MacroInstance>(Node))
	{
		CheckMacroInstance(Macro);
	}
	else if (const UK2Node_Event* Event = Cast<UK2Node_Event>(Node))
	{
		CheckEvent(Event);
	}
	else if (const UK2Node_BaseMCDelegate* Delegate = Cast<UK2Node_BaseMCDelegate>(Node))
	{
		CheckDelegateNode(Delegate);
	}
	else if (const UK2Node_BaseAsyncTask* AsyncTask = Cast<UK2Node_BaseAsyncTask>(Node); AsyncTask && !AsyncTask->GetFactoryFunction())
	{
		MessageLog.Error(*FString::Printf(TEXT("BaseAsyncTask: Missing function %s from class %s for async task @@"),
							 *AsyncTask->ProxyFactoryFunctionName.ToString(), *GetNameSafe(AsyncTask->ProxyFactoryClass)),
			Node);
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
	else if (const UK2Node_ConstructObjectFromClass* Spawn = Cast<UK2Node_ConstructObjectFromClass>(Node))
	{
		if (!Spawn->GetClassToSpawn() && Spawn->GetClassPin() && Spawn->GetClassPin()->LinkedTo.IsEmpty())
		{
			MessageLog.Error(TEXT("Spawn node @@ must have a @@ specified."), Node, Spawn->GetClassPin());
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
	else if (const UK2Node_StructOperation* StructNode = Cast<UK2Node_StructOperation>(Node))
	{
		const UK2Node_SetFieldsInStruct* SetFields = Cast<UK2Node_SetFieldsInStruct>(Node);
		if (!StructNode->StructType)
		{
			MessageLog.Error(TEXT("No Struct in @@"), Node);
		}
		else if (SetFields && SetFields->GetStructRefPin() && SetFields->GetStructRefPin()->LinkedTo.IsEmpty())
		{
			MessageLog.Error(TEXT("The @@ pin must be connected to the struct that you wish to set."), SetFields->GetStructRefPin());
		}
	}
	else if (const UK2Node_DynamicCast* CastNode = Cast<UK2Node_DynamicCast>(Node))
	{
		if (!CastNode->TargetType.Get())
		{
			MessageLog.Error(TEXT("Node @@ has an invalid target type, please delete and replace it"), Node);
		}
	}
	else if (const UK2Node_GetEnumeratorName* EnumName = Cast<UK2Node_GetEnumeratorName>(Node))
	{
		if (!EnumName->GetEnum())
		{
			MessageLog.Error(TEXT("@@ must have a valid enum defined"), Node);
		}
	}
	else if (const UK2Node_CastByteToEnum* ByteToEnum = Cast<UK2Node_CastByteToEnum>(Node))
	{
		if (!ByteToEnum->Enum)
		{
			MessageLog.Error(TEXT("@@ must have a valid enum defined"), Node);
		}
	}
	else if (const UK2Node_GetNumEnumEntries* EnumEntries = Cast<UK2Node_GetNumEnumEntries>(Node))
	{
		if (!EnumEntries->Enum)
		{
			MessageLog.Error(TEXT("@@ must have a valid enum defined"), Node);
		}
	}
	else if (const UK2Node_GetClassDefaults* ClassDefaults = Cast<UK2Node_GetClassDefaults>(Node))
	{
		if (!ClassDefaults->GetInputClass())
		{
			MessageLog.Error(TEXT("@@ must have a class specified."), Node);
		}
	}
	else if (const UK2Node_ComponentBoundEvent* ComponentEvent = Cast<UK2Node_ComponentBoundEvent>(Node))
	{
		if (!ComponentEvent->IsDelegateValid())
		{
			MessageLog.Warning(TEXT("@@ is bound to a component or delegate the Blueprint does not have and is never called"), Node);
		}
	}
	else if (const UK2Node_ActorBoundEvent* ActorEvent = Cast<UK2Node_ActorBoundEvent>(Node))
	{
		if (!ActorEvent->EventOwner.Get() || !ActorEvent->GetTargetDelegateProperty())
		{
			MessageLog.Warning(TEXT("@@ is bound to an actor or delegate that does not exist and is never called"), Node);
		}
	}
	else if (const UK2Node_Timeline* Timeline = Cast<UK2Node_Timeline>(Node))
	{
		if (!Blueprint->FindTimelineTemplateByVariableName(Timeline->TimelineName))
		{
			MessageLog.Error(*FString::Printf(TEXT("Timeline @@ has no timeline named %s in this Blueprint"), *Timeline->TimelineName.ToString()), Node);
		}
	}
	else if (const UK2Node_MathExpression* MathExpression = Cast<UK2Node_MathExpression>(Node); MathExpression && !MathExpression->ErrorMsg.IsEmpty())
	{
		MessageLog.Error(*FString::Printf(TEXT("Invalid expression in @@: %s"), *MathExpression->ErrorMsg), Node);
	}
	else if (Node->IsA<UK2Node_GenericToText>())
	{
		CheckGenericToText(Node);
	}
	CheckWildcardNodeTypes(Node);
}

void FKismetCompilerContext::CheckWildcardNodeTypes(const UEdGraphNode* Node)
{
	// Nodes whose value pins follow their links cannot compile while nothing typed is wired to them.
	const UEdGraphPin* ValuePin = nullptr;
	if (const UK2Node_MakeContainer* MakeContainer = Cast<UK2Node_MakeContainer>(Node))
	{
		ValuePin = MakeContainer->GetOutputPin();
	}
	else if (const UK2Node_Copy* Copy = Cast<UK2Node_Copy>(Node))
	{
		ValuePin = Copy->GetInputReferencePin();
	}
	else if (const UK2Node_VariableSetRef* SetRef = Cast<UK2Node_VariableSetRef>(Node))
	{
		ValuePin = SetRef->GetTargetPin();
	}
	else if (const UK2Node_CallArrayFunction* ArrayCall = Cast<UK2Node_CallArrayFunction>(Node))
	{
		const TArray<UEdGraphPin*> ArrayPins = ArrayCall->GetArrayPins();
		ValuePin = ArrayPins.IsEmpty() ? nullptr : ArrayPins[0];
	}
	else if (const UK2Node_EaseFunction* Ease = Cast<UK2Node_EaseFunction>(Node))
	{
		ValuePin = Ease->GetResultPin();
	}
	else if (const UK2Node_GetDataTableRow* TableRow = Cast<UK2Node_GetDataTableRow>(Node))
	{
		ValuePin = TableRow->GetResultPin();
	}
	else if (const UK2Node_ConvertAsset* ConvertAsset = Cast<UK2Node_ConvertAsset>(Node))
	{
		ValuePin = ConvertAsset->GetInputPin();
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
	const UEdGraphPin* InputPin = Node->FindPin(TEXT("Value"), EGPD_Input);
	if (!InputPin || InputPin->LinkedTo.Num() != 1 || InputPin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
	{
		MessageLog.Error(TEXT("Input pin is not linked to a value."));
		return;
	}
	// A type the node refuses (one only pasted text can wire in) has no conversion.
	FString Reason;
	if (CastChecked<UK2Node>(Node)->IsConnectionDisallowed(InputPin, InputPin->LinkedTo[0], Reason))
	{
		MessageLog.Error(TEXT("The input pin could not generate a valid ToText."));
	}
}

void FKismetCompilerContext::ReportUndeterminedType(const UEdGraphPin* Pin, const UEdGraphNode* Node)
{
	MessageLog.Error(TEXT("The type of @@ is undetermined.  Connect something to @@ to imply a specific type."), Pin, Node);
}

void FKismetCompilerContext::CheckFunctionCall(const UK2Node_CallFunction* Node)
{
	const UFunction* Function = Node->GetTargetFunction();
	if (!Function)
	{
		const FString Owner = Node->FunctionReference.IsSelfContext() ? Blueprint->GetName() : DescribeClass(Node->FunctionReference.GetMemberParentClass());
		MessageLog.Error(*FString::Printf(TEXT("Could not find a function named \"%s\" in '%s'.\nMake sure '%s' has been compiled for @@"),
							 *Node->GetFunctionName().ToString(), *Owner, *Owner),
			Node);
		return;
	}
	if (Function->HasMetaData(TEXT("DeprecatedFunction")))
	{
		const FString& Reason = Function->GetMetaData(TEXT("DeprecationMessage"));
		MessageLog.Warning(*(FString(TEXT("@@ is deprecated; please replace or remove it.")) + (Reason.IsEmpty() ? FString() : TEXT(" ") + Reason)), Node);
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

void FKismetCompilerContext::CheckUnlinkedInputValue(const UEdGraphPin* Pin, const UEdGraphSchema_K2& Schema)
{
	const FString Reason = Schema.IsPinDefaultValid(Pin, Pin->DefaultValue, Pin->DefaultObject, Pin->DefaultTextValue);
	if (Reason.IsEmpty())
	{
		return;
	}
	const FString Value = Pin->GetDefaultAsString();
	MessageLog.Error(*(Value.IsEmpty() ? FString::Printf(TEXT("The current value of the '@@' pin is invalid: %s"), *Reason)
									   : FString::Printf(TEXT("The current value (%s) of the '@@' pin is invalid: %s"), *Value, *Reason)),
		Pin);
}

void FKismetCompilerContext::CheckVariableNode(const UK2Node_Variable* Node)
{
	const FMemberReference& Reference = Node->VariableReference;
	const FString ScopeName = Reference.GetMemberScopeName();
	if (!ScopeName.IsEmpty())
	{
		// A local variable or parameter of a function: a property of the function the scope names.
		const UClass* Self = GetSelfClass();
		const UFunction* Scope = Self ? Self->FindFunctionByName(FName(*ScopeName)) : nullptr;
		if (!Scope || !Scope->FindPropertyByName(Node->GetVarName()))
		{
			MessageLog.Error(*FString::Printf(TEXT("Could not find a local variable named \"%s\" in function '%s' for @@"), *Node->GetVarNameString(),
								 *ScopeName),
				Node);
		}
		return;
	}
	if (!Node->GetPropertyForVariable())
	{
		const FString Owner = Reference.IsSelfContext() ? Blueprint->GetName() : DescribeClass(Reference.GetMemberParentClass());
		MessageLog.Error(*FString::Printf(TEXT("Could not find a variable named \"%s\" in '%s'.\nMake sure '%s' has been compiled for @@"),
							 *Node->GetVarNameString(), *Owner, *Owner),
			Node);
		return;
	}
	if (!Reference.IsSelfContext())
	{
		const UEdGraphPin* Target = Node->FindPin(UEdGraphSchema_K2::PN_Self, EGPD_Input);
		if (Target && !Target->bHidden && Target->LinkedTo.IsEmpty())
		{
			CheckUnlinkedTarget(Target, Reference.GetMemberParentClass());
		}
	}
}

bool FKismetCompilerContext::HasValidMacroGraph(const UK2Node_MacroInstance* Node)
{
	// A macro graph that was deleted stays in memory for undo, out of its Blueprint's macro list.
	const UEdGraph* Macro = Node->GetMacroGraph();
	const UBlueprint* Source = Macro && !Macro->HasAnyFlags(RF_MirroredGarbage) ? FBlueprintEditorUtils::FindBlueprintForGraph(Macro) : nullptr;
	return Source && Source->MacroGraphs.Contains(Macro);
}

void FKismetCompilerContext::CheckMacroInstance(const UK2Node_MacroInstance* Node)
{
	if (!HasValidMacroGraph(Node))
	{
		return;
	}
	// The macro's wildcard pins take their type from what is wired to any of them; with nothing wired it is unknown.
	const UEdGraphPin* Undetermined = nullptr;
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (Pin && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
		{
			if (!Pin->LinkedTo.IsEmpty())
			{
				return;
			}
			Undetermined = Undetermined ? Undetermined : Pin;
		}
	}
	if (Undetermined)
	{
		ReportUndeterminedType(Undetermined, Node);
	}
}

void FKismetCompilerContext::CheckEvent(const UK2Node_Event* Node)
{
	if (Node->bOverrideFunction && !Node->FindEventSignatureFunction())
	{
		MessageLog.Error(*FString::Printf(TEXT("Could not find a function named \"%s\" in '%s' to override for @@"),
							 *Node->EventReference.GetMemberName().ToString(), *DescribeClass(Node->EventReference.GetMemberParentClass())),
			Node);
	}
}

void FKismetCompilerContext::CheckPins(const UEdGraphNode* Node)
{
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (Pin && Pin->bOrphanedPin && !Pin->LinkedTo.IsEmpty())
		{
			MessageLog.Error(TEXT("In use pin @@ no longer exists on node @@. Please refresh node or break links to remove pin."), Pin, Node);
		}
	}
}

void FKismetCompilerContext::CheckDelegateNode(const UK2Node_BaseMCDelegate* Node)
{
	const FProperty* Property = Node->GetProperty();
	if (!Property)
	{
		MessageLog.Error(TEXT("Event Dispatcher has no property @@"), Node);
		return;
	}
	// A call needs a dispatcher Blueprints may call; the other nodes one they may bind to.
	const bool bCall = Node->IsA<UK2Node_CallDelegate>();
	if (!Property->HasAllPropertyFlags(bCall ? CPF_BlueprintCallable : CPF_BlueprintAssignable))
	{
		MessageLog.Error(bCall ? TEXT("Event Dispatcher is not 'BlueprintCallable' @@") : TEXT("Event Dispatcher is not 'BlueprintAssignable' @@"), Node);
	}
	const UEdGraphPin* Target = Node->FindPin(UEdGraphSchema_K2::PN_Self, EGPD_Input);
	if (Target && Target->LinkedTo.IsEmpty())
	{
		CheckUnlinkedTarget(Target, Node->DelegateReference.GetMemberParentClass(GetSelfClass()));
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
	MessageLog.Error(*FString::Printf(TEXT("This blueprint (self) is not a %s, therefore ' @@ ' of @@ must have a connection."), *RequiredClass->GetName()), Pin,
		Pin->GetOwningNode());
}
