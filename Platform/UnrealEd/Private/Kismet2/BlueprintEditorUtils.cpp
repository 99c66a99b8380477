/*
 * Edits Blueprints for the editor: their graphs, nodes, member variables and implemented
 * interfaces, with lookups by name or guid and text export of property values. A typical
 * structural edit finds its target, returns early if there is none, calls Modify, changes the
 * Blueprint's arrays and ends in MarkBlueprintAsStructurallyModified, which regenerates the
 * skeleton class and announces the change. The function and variable name lists read that
 * skeleton, so they lag behind an edit that leaves out the last step. Adding a function graph also
 * renames clashing members in loaded child Blueprints. Nothing is kept here between calls; the
 * state lives in the Blueprint, its graphs and their nodes.
 */
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "Templates/Casts.h"
#include "EdGraph/EdGraphSchema.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Engine/TimelineTemplate.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_Variable.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogBlueprintEditorUtils, Log, All);

// Makes an empty graph owned by ParentScope. Filling it with nodes and listing it in one of the
// Blueprint's graph arrays is left to the caller.
UEdGraph* FBlueprintEditorUtils::CreateNewGraph(UObject* ParentScope, const FName& GraphName, TSubclassOf<UEdGraph> GraphClass, TSubclassOf<UEdGraphSchema> SchemaClass)
{
	check(ParentScope && GraphClass.Get());
	if (GraphName != NAME_None)
	{
		// Two objects cannot share a name in one outer, so whatever holds the name, of any class,
		// is first moved to the transient package under a generated name. Callers that must not
		// displace anything have to check beforehand, as ImplementNewInterface does.
		if (UObject* Existing = StaticFindObjectFast(UObject::StaticClass(), ParentScope, GraphName))
		{
			Existing->Rename(nullptr, GetTransientPackage(), REN_DoNotDirty | REN_DontCreateRedirectors);
		}
	}
	// RF_Transactional is what lets later Modify calls on the graph record it for undo.
	UEdGraph* NewGraph = NewObject<UEdGraph>(ParentScope, GraphClass.Get(), GraphName, RF_Transactional);
	NewGraph->Schema = SchemaClass;
	NewGraph->GraphGuid = FGuid::NewGuid();
	return NewGraph;
}

void FBlueprintEditorUtils::CreateFunctionGraphInternal(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, UObject* SignatureFromObject)
{
	check(Blueprint && Graph);
	// A graph that arrives with nodes keeps them as they are: it gets no second set of terminators
	// and no extra function flags.
	if (Graph->Nodes.IsEmpty())
	{
		const UEdGraphSchema* Schema = Graph->GetSchema();
		if (Schema)
		{
			Schema->CreateDefaultNodesForGraph(*Graph);
		}
		if (const UEdGraphSchema_K2* K2Schema = Cast<UEdGraphSchema_K2>(Schema))
		{
			// The signature may come as a class or as an object inside one, such as a UFunction;
			// in the second case the enclosing class is used. With no signature object the
			// terminators are created with a null class.
			UClass* SignatureClass = Cast<UClass>(SignatureFromObject);
			if (!SignatureClass && SignatureFromObject)
			{
				SignatureClass = SignatureFromObject->GetTypedOuter<UClass>();
			}
			K2Schema->CreateFunctionGraphTerminators(*Graph, SignatureClass);
			if (bIsUserCreated)
			{
				// Callable from graphs, and the user's to edit (its pins, its metadata).
				int32 ExtraFunctionFlags = FUNC_BlueprintCallable | FUNC_BlueprintEvent | FUNC_Public;
				// A library function is called without an instance, hence the static flag. In a
				// BPTYPE_Const Blueprint, a user's function ends up callable, event, public and
				// const.
				if (Blueprint->BlueprintType == BPTYPE_FunctionLibrary)
				{
					ExtraFunctionFlags |= FUNC_Static;
				}
				if (Blueprint->BlueprintType == BPTYPE_Const)
				{
					ExtraFunctionFlags |= FUNC_Const;
				}
				// Both calls act on the function entry node, so they have to follow the creation
				// of the terminators.
				K2Schema->MarkFunctionEntryAsEditable(Graph, true);
				K2Schema->AddExtraFunctionFlags(Graph, ExtraFunctionFlags);
			}
		}
	}
}

void FBlueprintEditorUtils::AddFunctionGraphInternal(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, UObject* SignatureFromObject)
{
	CreateFunctionGraphInternal(Blueprint, Graph, bIsUserCreated, SignatureFromObject);
	Blueprint->Modify();
	// AddUnique keeps the graph from being listed twice if it was already in the array.
	Blueprint->FunctionGraphs.AddUnique(Graph);
	// The graph's name is now a member name of this class, so children that use it for a variable
	// or function of their own are renamed before this Blueprint's skeleton is rebuilt.
	ValidateBlueprintChildVariables(Blueprint, Graph->GetFName());
	MarkBlueprintAsStructurallyModified(Blueprint);
}

// Macros get terminators only, with none of the function flags that CreateFunctionGraphInternal
// adds. A graph that already has nodes is simply listed.
void FBlueprintEditorUtils::AddMacroGraph(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, UClass* SignatureFromClass)
{
	check(Blueprint && Graph);
	if (Graph->Nodes.IsEmpty())
	{
		if (const UEdGraphSchema_K2* K2Schema = Cast<UEdGraphSchema_K2>(Graph->GetSchema()))
		{
			K2Schema->CreateMacroGraphTerminators(*Graph, SignatureFromClass);
		}
	}
	Blueprint->Modify();
	Blueprint->MacroGraphs.AddUnique(Graph);
	MarkBlueprintAsStructurallyModified(Blueprint);
}

// Only lists the page. The skeleton is not regenerated and the status is not set to dirty, so a
// caller whose nodes change the class has to mark the Blueprint itself.
void FBlueprintEditorUtils::AddUbergraphPage(UBlueprint* Blueprint, UEdGraph* Graph)
{
	check(Blueprint && Graph);
	Blueprint->Modify();
	Blueprint->UbergraphPages.AddUnique(Graph);
}

// The schema alone decides the starting nodes here, and the graph then shares the FunctionGraphs
// array with ordinary functions. As with AddUbergraphPage, marking the Blueprint is up to the
// caller.
void FBlueprintEditorUtils::AddDomainSpecificGraph(UBlueprint* Blueprint, UEdGraph* Graph)
{
	check(Blueprint && Graph);
	if (Graph->Nodes.IsEmpty())
	{
		if (const UEdGraphSchema* Schema = Graph->GetSchema())
		{
			Schema->CreateDefaultNodesForGraph(*Graph);
		}
	}
	Blueprint->Modify();
	Blueprint->FunctionGraphs.AddUnique(Graph);
}

// The owner to clean up is found through the graph's outers, not through the Blueprint argument,
// which serves only the Recompile flag and may be null.
void FBlueprintEditorUtils::RemoveGraph(UBlueprint* Blueprint, UEdGraph* GraphToRemove, EGraphRemoveFlags::Type Flags)
{
	if (!GraphToRemove)
	{
		return;
	}
	GraphToRemove->Modify();
	// Take a graph held by a node inside another graph: the node is stepped over, the outer graph
	// drops it from SubGraphs, and the walk goes on to the Blueprint, which drops it from its
	// arrays. Stopping at the outer graph would miss a Blueprint that lists the graph as well.
	for (UObject* Outer = GraphToRemove->GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (UBlueprint* OwnerBlueprint = Cast<UBlueprint>(Outer))
		{
			OwnerBlueprint->Modify();
			OwnerBlueprint->UbergraphPages.Remove(GraphToRemove);
			OwnerBlueprint->FunctionGraphs.Remove(GraphToRemove);
			OwnerBlueprint->DelegateSignatureGraphs.Remove(GraphToRemove);
			OwnerBlueprint->MacroGraphs.Remove(GraphToRemove);
			OwnerBlueprint->EventGraphs.Remove(GraphToRemove);
			for (FBPInterfaceDescription& Interface : OwnerBlueprint->ImplementedInterfaces)
			{
				Interface.Graphs.Remove(GraphToRemove);
			}
			// The nearest Blueprint is the owner, so nothing further out needs to change.
			break;
		}
		if (UEdGraph* OuterGraph = Cast<UEdGraph>(Outer))
		{
			OuterGraph->Modify();
			OuterGraph->SubGraphs.Remove(GraphToRemove);
		}
		else if (!Cast<UEdGraphNode>(Outer))
		{
			// An outer that is neither Blueprint, graph nor node cannot lead to an owner that
			// lists this graph, so the search ends.
			break;
		}
	}
	if (Flags & EGraphRemoveFlags::MarkTransient)
	{
		// This comes after the arrays have let go of the graph, so the owner's lists do not keep
		// an entry for a garbage object.
		GraphToRemove->MarkAsGarbage();
	}
	if (Blueprint && (Flags & EGraphRemoveFlags::Recompile))
	{
		MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

void FBlueprintEditorUtils::RenameGraph(UEdGraph* Graph, const FString& NewNameStr)
{
	if (!Graph || NewNameStr.IsEmpty() || Graph->GetName() == NewNameStr)
	{
		return;
	}
	// Renaming onto a name held by another object in the same outer is a fatal error in the
	// engine, so the clash is caught first. The refusal is only logged: callers that need to know
	// must compare the graph's name afterwards.
	if (UObject* Existing = StaticFindObjectFast(UObject::StaticClass(), Graph->GetOuter(), FName(*NewNameStr)); Existing && Existing != Graph)
	{
		UE_LOG(LogBlueprintEditorUtils, Warning, TEXT("Cannot rename graph %s to %s: the name is taken"), *Graph->GetName(), *NewNameStr);
		return;
	}
	Graph->Modify();
	// Taken before the rename, because the terminators still hold the old name and are matched
	// against it below.
	const FName OldName = Graph->GetFName();
	Graph->Rename(*NewNameStr, Graph->GetOuter(), REN_DontCreateRedirectors);
	// A function graph's terminators name the function.
	TArray<UK2Node_FunctionTerminator*> Terminators;
	Graph->GetNodesOfClass(Terminators);
	for (UK2Node_FunctionTerminator* Terminator : Terminators)
	{
		// A terminator whose reference names something other than this graph's old name is left as
		// it is.
		if (Terminator->FunctionReference.GetMemberName() == OldName)
		{
			Terminator->Modify();
			Terminator->FunctionReference.SetMemberName(Graph->GetFName());
		}
	}
	if (UBlueprint* Blueprint = FindBlueprintForGraph(Graph))
	{
		MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

// With a null Blueprint the node is still removed; only the marking at the end is left out.
void FBlueprintEditorUtils::RemoveNode(UBlueprint* Blueprint, UEdGraphNode* Node, bool bDontRecompile)
{
	check(Node);
	const UEdGraphSchema* Schema = nullptr;
	if (UEdGraph* Graph = Node->GetGraph())
	{
		Graph->Modify();
		Schema = Graph->GetSchema();
	}
	Node->Modify();
	// Through the schema, so that the pins left at the other ends hear of it (a knot takes any type again).
	if (Schema)
	{
		Schema->BreakNodeLinks(*Node);
	}
	Node->DestroyNode();
	// A caller that removes many nodes can pass bDontRecompile and mark the Blueprint once at the
	// end, instead of regenerating the skeleton for each node.
	if (Blueprint && !bDontRecompile)
	{
		MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

// Returns the first result node in the entry's graph and creates one only when there is none. An
// existing node is returned untouched, whether or not it is wired. Null comes back when the entry
// is null or in no graph.
UK2Node_FunctionResult* FBlueprintEditorUtils::FindOrCreateFunctionResultNode(UK2Node_EditablePinBase* InFunctionEntryNode)
{
	UEdGraph* Graph = InFunctionEntryNode ? InFunctionEntryNode->GetGraph() : nullptr;
	if (!Graph)
	{
		return nullptr;
	}
	TArray<UK2Node_FunctionResult*> ResultNodes;
	Graph->GetNodesOfClass(ResultNodes);
	if (!ResultNodes.IsEmpty())
	{
		return ResultNodes[0];
	}
	FGraphNodeCreator<UK2Node_FunctionResult> ResultNodeCreator(*Graph);
	UK2Node_FunctionResult* FunctionResult = ResultNodeCreator.CreateNode();
	// An entry at X 0 with a width of 200 puts the result at X 456, leaving a gap of 256 past the
	// entry's right edge.
	FunctionResult->NodePosX = InFunctionEntryNode->NodePosX + InFunctionEntryNode->NodeWidth + 256;
	FunctionResult->NodePosY = InFunctionEntryNode->NodePosY;
	FunctionResult->bIsEditable = true;
	// Finalize allocates the node's pins, so the search for its execution pin has to come later.
	// The creator also asserts on destruction if a created node was never finalized.
	ResultNodeCreator.Finalize();

	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	UEdGraphPin* ThenPin = Schema->FindExecutionPin(*InFunctionEntryNode, EGPD_Output);
	UEdGraphPin* ReturnPin = Schema->FindExecutionPin(*FunctionResult, EGPD_Input);
	// An execution output leads to one place only. If the entry is already wired, that link is
	// kept and the new node stays unconnected.
	if (ThenPin && ThenPin->LinkedTo.IsEmpty())
	{
		ThenPin->MakeLinkTo(ReturnPin);
	}
	else
	{
		// Above the line of what the entry already leads to, so that it is less likely to sit behind that node.
		FunctionResult->NodePosY -= 100;
	}
	return FunctionResult;
}

// Null in gives null out, and so does a node in no graph, since FindBlueprintForGraph accepts null
// as well.
UBlueprint* FBlueprintEditorUtils::FindBlueprintForNode(const UEdGraphNode* Node)
{
	return Node ? FindBlueprintForGraph(Node->GetGraph()) : nullptr;
}

// For callers to whom a missing Blueprint is a programming error: check halts here instead of
// letting a null travel further.
UBlueprint* FBlueprintEditorUtils::FindBlueprintForNodeChecked(const UEdGraphNode* Node)
{
	UBlueprint* Blueprint = FindBlueprintForNode(Node);
	check(Blueprint);
	return Blueprint;
}

// Climbs the outers to the nearest Blueprint, so graphs nested in nodes or in other graphs are
// resolved too. A graph outside any Blueprint, such as one moved to the transient package, gives
// null.
UBlueprint* FBlueprintEditorUtils::FindBlueprintForGraph(const UEdGraph* Graph)
{
	for (UObject* Outer = Graph ? Graph->GetOuter() : nullptr; Outer; Outer = Outer->GetOuter())
	{
		if (UBlueprint* Blueprint = Cast<UBlueprint>(Outer))
		{
			return Blueprint;
		}
	}
	return nullptr;
}

UBlueprint* FBlueprintEditorUtils::FindBlueprintForGraphChecked(const UEdGraph* Graph)
{
	UBlueprint* Blueprint = FindBlueprintForGraph(Graph);
	check(Blueprint);
	return Blueprint;
}

// Matches by name, so other event pages are passed over, and a Blueprint whose event graph was
// renamed gives null.
UEdGraph* FBlueprintEditorUtils::FindEventGraph(const UBlueprint* Blueprint)
{
	for (UEdGraph* Graph : Blueprint->UbergraphPages)
	{
		if (Graph && Graph->GetFName() == UEdGraphSchema_K2::GN_EventGraph)
		{
			return Graph;
		}
	}
	return nullptr;
}

// Adds to the set without clearing it, inherited functions included. The names come from the
// skeleton class, so they are as recent as its last regeneration, not as the last full compile.
void FBlueprintEditorUtils::GetFunctionNameList(const UBlueprint* Blueprint, TSet<FName>& FunctionNames)
{
	for (TFieldIterator<UFunction> It(Blueprint->SkeletonGeneratedClass, EFieldIteratorFlags::IncludeSuper); It; ++It)
	{
		FunctionNames.Add(It->GetFName());
	}
}

// Appends to the array; AddUnique keeps an interface that appears at several levels of the
// hierarchy from being listed twice.
void FBlueprintEditorUtils::FindImplementedInterfaces(const UBlueprint* Blueprint, bool bGetAllInterfaces, TArray<UClass*>& ImplementedInterfaces)
{
	for (const FBPInterfaceDescription& Implemented : Blueprint->ImplementedInterfaces)
	{
		ImplementedInterfaces.AddUnique(Implemented.Interface);
	}
	if (!bGetAllInterfaces)
	{
		return;
	}
	// Starts at the parent because the Blueprint's own interfaces were already read from its
	// descriptions, which are current even before a compile. Parents are read from their classes,
	// which covers native ones too.
	for (UClass* Parent = Blueprint->ParentClass; Parent; Parent = Parent->GetSuperClass())
	{
		for (const FImplementedInterface& Implemented : Parent->Interfaces)
		{
			ImplementedInterfaces.AddUnique(Implemented.Class);
		}
	}
}

void FBlueprintEditorUtils::GetClassVariableList(const UBlueprint* Blueprint, TSet<FName>& VisibleVariables, bool bIncludePrivateVars)
{
	// Without a skeleton class only the reserved name at the end is added.
	if (const UClass* Skeleton = Blueprint->SkeletonGeneratedClass)
	{
		for (TFieldIterator<FProperty> It(Skeleton, EFieldIteratorFlags::IncludeSuper); It; ++It)
		{
			// CPF_Parm marks function parameters, which are not members. Properties not visible to
			// Blueprints are listed only on request, which matters to callers checking whether a
			// name is free.
			if (!It->HasAnyPropertyFlags(CPF_Parm) && (bIncludePrivateVars || It->HasAllPropertyFlags(CPF_BlueprintVisible)))
			{
				VisibleVariables.Add(It->GetFName());
			}
		}
		if (bIncludePrivateVars)
		{
			// What a compile has not put in the classes yet counts as taken too.
			TArray<UBlueprint*> Hierarchy;
			// The hierarchy takes in Blueprint parents as well, so a component, variable or
			// timeline just added to a parent already blocks its name in the child.
			UBlueprint::GetBlueprintHierarchyFromClass(Skeleton, Hierarchy);
			for (const UBlueprint* Owner : Hierarchy)
			{
				if (Owner->SimpleConstructionScript)
				{
					for (const USCS_Node* Node : Owner->SimpleConstructionScript->GetAllNodes())
					{
						VisibleVariables.Add(Node->GetVariableName());
					}
				}
				for (const FBPVariableDescription& Variable : Owner->NewVariables)
				{
					VisibleVariables.Add(Variable.VarName);
				}
				for (const UTimelineTemplate* Timeline : Owner->Timelines)
				{
					if (Timeline)
					{
						VisibleVariables.Add(Timeline->GetFName());
					}
				}
			}
		}
	}
	// "self" is taken in every class.
	VisibleVariables.Add(FName(TEXT("Self")));
}

// Other types, such as interfaces, macro libraries and function libraries, give false.
bool FBlueprintEditorUtils::DoesSupportEventGraphs(const UBlueprint* Blueprint)
{
	return Blueprint->BlueprintType == BPTYPE_Normal || Blueprint->BlueprintType == BPTYPE_LevelScript;
}

// For a graph collapsed inside another collapsed graph of a function, each enclosing graph
// replaces Top in turn, so the function graph, the last one before the Blueprint, is returned. A
// graph with no graph around it returns itself, and null returns null.
UEdGraph* FBlueprintEditorUtils::GetTopLevelGraph(const UEdGraph* InGraph)
{
	UEdGraph* Top = const_cast<UEdGraph*>(InGraph);
	for (UObject* Outer = InGraph ? InGraph->GetOuter() : nullptr; Outer && !Outer->IsA<UBlueprint>(); Outer = Outer->GetOuter())
	{
		if (UEdGraph* Graph = Cast<UEdGraph>(Outer))
		{
			Top = Graph;
		}
	}
	return Top;
}

void FBlueprintEditorUtils::MarkBlueprintAsModified(UBlueprint* Blueprint, FPropertyChangedEvent PropertyChangedEvent)
{
	if (!Blueprint)
	{
		return;
	}
	// The status says that a compile is due, while the package flag says that a save is.
	Blueprint->Status = BS_Dirty;
	Blueprint->MarkPackageDirty();
	// The change that led here reaches the Blueprint, which may then leave out work the change does not need.
	Blueprint->PostEditChangeProperty(PropertyChangedEvent);
}

void FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(UBlueprint* Blueprint)
{
	if (!Blueprint)
	{
		return;
	}
	// The skeleton comes first, so that whoever reacts to the property change or the broadcast
	// sees a class that matches the edited arrays. Passing true regenerates it even when one
	// already exists.
	FKismetEditorUtilities::GenerateBlueprintSkeleton(Blueprint, true);
	MarkBlueprintAsModified(Blueprint);
	Blueprint->BroadcastChanged();
}

// Searches only the variables this Blueprint declares, not inherited ones, and gives INDEX_NONE
// when there is no match. The index holds only until NewVariables changes.
int32 FBlueprintEditorUtils::FindNewVariableIndex(const UBlueprint* Blueprint, const FName& InName)
{
	return Blueprint->NewVariables.IndexOfByPredicate([&InName](const FBPVariableDescription& Variable) { return Variable.VarName == InName; });
}

// Climbs from the Blueprint to its Blueprint parents, and the nearest declaration wins. The climb
// ends at a parent class with no generating Blueprint, as native classes have none; an invalid
// guid then means not found.
FGuid FBlueprintEditorUtils::FindMemberVariableGuidByName(UBlueprint* InBlueprint, const FName InVariableName)
{
	while (InBlueprint)
	{
		const int32 VarIndex = FindNewVariableIndex(InBlueprint, InVariableName);
		if (VarIndex != INDEX_NONE)
		{
			return InBlueprint->NewVariables[VarIndex].VarGuid;
		}
		InBlueprint = InBlueprint->ParentClass ? Cast<UBlueprint>(InBlueprint->ParentClass->ClassGeneratedBy) : nullptr;
	}
	return FGuid();
}

// The inverse of FindMemberVariableGuidByName, along the same chain of parents. A guid outlasts a
// rename, so this gives the current name of a variable remembered under an older one.
FName FBlueprintEditorUtils::FindMemberVariableNameByGuid(UBlueprint* InBlueprint, const FGuid& InVariableGuid)
{
	while (InBlueprint)
	{
		for (const FBPVariableDescription& Variable : InBlueprint->NewVariables)
		{
			if (Variable.VarGuid == InVariableGuid)
			{
				return Variable.VarName;
			}
		}
		InBlueprint = InBlueprint->ParentClass ? Cast<UBlueprint>(InBlueprint->ParentClass->ClassGeneratedBy) : nullptr;
	}
	return NAME_None;
}

// No scope is needed: a guid is unique, so the entry nodes of all the Blueprint's functions can be
// searched. A name, by contrast, may recur in several functions, which is why
// FindLocalVariableGuidByName takes a graph.
FName FBlueprintEditorUtils::FindLocalVariableNameByGuid(UBlueprint* InBlueprint, const FGuid& InVariableGuid)
{
	TArray<UK2Node_FunctionEntry*> FunctionEntryNodes;
	GetAllNodesOfClass<UK2Node_FunctionEntry>(InBlueprint, FunctionEntryNodes);
	for (const UK2Node_FunctionEntry* FunctionEntry : FunctionEntryNodes)
	{
		for (const FBPVariableDescription& Variable : FunctionEntry->LocalVariables)
		{
			if (Variable.VarGuid == InVariableGuid)
			{
				return Variable.VarName;
			}
		}
	}
	return NAME_None;
}

FGuid FBlueprintEditorUtils::FindLocalVariableGuidByName(UBlueprint* InBlueprint, const UEdGraph* InScopeGraph, const FName InVariableName)
{
	// Local variables belong to functions: not to interfaces' graphs, nor to event graphs and macros.
	if (!InScopeGraph || InBlueprint->BlueprintType == BPTYPE_Interface || InScopeGraph->GetSchema()->GetGraphType(InScopeGraph) != GT_Function)
	{
		return FGuid();
	}
	TArray<UK2Node_FunctionEntry*> FunctionEntryNodes;
	// The scope may be a graph collapsed inside the function, while the locals are stored on the
	// entry node, which sits in the outermost graph.
	GetTopLevelGraph(InScopeGraph)->GetNodesOfClass(FunctionEntryNodes);
	if (FunctionEntryNodes.IsEmpty())
	{
		return FGuid();
	}
	const FBPVariableDescription* LocalVariable =
		FunctionEntryNodes[0]->LocalVariables.FindByPredicate([InVariableName](const FBPVariableDescription& Variable) { return Variable.VarName == InVariableName; });
	return LocalVariable ? LocalVariable->VarGuid : FGuid();
}

// Returns false and changes nothing when the validator refuses the name, for instance because it
// is taken. FindUniqueKismetName gives a name that passes the same kind of check.
bool FBlueprintEditorUtils::AddMemberVariable(UBlueprint* Blueprint, const FName& NewVarName, const FEdGraphPinType& NewVarType, const FString& DefaultValue)
{
	if (!Blueprint || FKismetNameValidator(Blueprint).IsValid(NewVarName.ToString()) != EValidatorResult::Ok)
	{
		return false;
	}
	Blueprint->Modify();
	FBPVariableDescription NewVar;
	NewVar.VarName = NewVarName;
	NewVar.VarGuid = FGuid::NewGuid();
	// The boolean flag drops the b prefix from the display name: bIsOpen is shown as Is Open.
	NewVar.FriendlyName = FName::NameToDisplayString(NewVarName.ToString(), NewVarType.PinCategory == UEdGraphSchema_K2::PC_Boolean);
	NewVar.VarType = NewVarType;
	// A new variable can be used in graphs and edited in the class defaults, but not on placed
	// instances until CPF_DisableEditOnInstance is cleared.
	NewVar.PropertyFlags |= CPF_Edit | CPF_BlueprintVisible | CPF_DisableEditOnInstance;
	NewVar.Category = UEdGraphSchema_K2::VR_DefaultCategory;
	NewVar.DefaultValue = DefaultValue;
	Blueprint->NewVariables.Add(NewVar);
	MarkBlueprintAsStructurallyModified(Blueprint);
	return true;
}

FName FBlueprintEditorUtils::FindUniqueKismetName(const UBlueprint* InBlueprint, const FString& InBaseName, UStruct* InScope)
{
	FString BaseName = InBaseName.IsEmpty() ? FString(TEXT("NewVar")) : InBaseName;
	// Each unsuitable character is replaced one for one, so "My Var" becomes My_Var and the length
	// stays the same.
	for (TCHAR& Char : BaseName)
	{
		if (FCString::Strchr(TEXT(" \"',/.:|&!~\n\r\t@#(){}[]=;^%$`"), Char))
		{
			Char = TEXT('_');
		}
	}
	FKismetNameValidator Validator(InBlueprint, NAME_None, InScope);
	FName Candidate(*BaseName);
	// The number is added to BaseName, not to the last candidate, so suffixes do not pile up: if
	// My_Var and My_Var_1 are taken, the next try is My_Var_2.
	for (int32 Count = 1; Validator.IsValid(Candidate) != EValidatorResult::Ok; ++Count)
	{
		Candidate = FName(*FString::Printf(TEXT("%s_%d"), *BaseName, Count));
	}
	return Candidate;
}

// An unknown name or a null Blueprint does nothing. Inherited variables are not found either and
// have to be removed from the Blueprint that declares them.
void FBlueprintEditorUtils::RemoveMemberVariable(UBlueprint* Blueprint, const FName VarName)
{
	const int32 Index = Blueprint ? FindNewVariableIndex(Blueprint, VarName) : INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		return;
	}
	Blueprint->Modify();
	Blueprint->NewVariables.RemoveAt(Index);
	// A Get or Set of a variable that is gone would fail every compile after this one.
	RemoveVariableNodes(Blueprint, VarName);
	MarkBlueprintAsStructurallyModified(Blueprint);
}

void FBlueprintEditorUtils::RemoveVariableNodes(UBlueprint* Blueprint, const FName VarName, bool const bForSelfOnly, UEdGraph* LocalGraphScope)
{
	// The nodes are gathered into a separate array first, so that destroying one, which takes it
	// out of the graph, does not disturb the loop.
	TArray<UEdGraph*> Graphs;
	Blueprint->GetAllGraphs(Graphs);
	for (const UEdGraph* Graph : Graphs)
	{
		TArray<UK2Node_Variable*> VariableNodes;
		Graph->GetNodesOfClass(VariableNodes);
		for (UK2Node_Variable* Node : VariableNodes)
		{
			// Another class may have a variable of the same name. With bForSelfOnly set, a node
			// that reads Health from a different class is kept, and only those referring to this
			// Blueprint's own class go.
			const bool bOfThisClass = Node->VariableReference.GetMemberParentClass(Blueprint->GeneratedClass) == Blueprint->GeneratedClass;
			// A null scope means every graph; otherwise a node must sit directly in the given
			// graph, and graphs nested in it do not count.
			const bool bInScope = LocalGraphScope == nullptr || LocalGraphScope == Node->GetGraph();
			if ((bOfThisClass || !bForSelfOnly) && bInScope && Node->GetVarName() == VarName)
			{
				Node->DestroyNode();
			}
		}
	}
}

void FBlueprintEditorUtils::ChangeMemberVariableType(UBlueprint* Blueprint, const FName VariableName, const FEdGraphPinType& NewPinType)
{
	const int32 Index = Blueprint ? FindNewVariableIndex(Blueprint, VariableName) : INDEX_NONE;
	// Setting the same type again has to stop here, or the variable would lose its default value
	// for nothing.
	if (Index == INDEX_NONE || Blueprint->NewVariables[Index].VarType == NewPinType)
	{
		return;
	}
	Blueprint->Modify();
	FBPVariableDescription& Variable = Blueprint->NewVariables[Index];
	Variable.VarType = NewPinType;
	// The old default is text of the old type.
	Variable.DefaultValue.Reset();
	MarkBlueprintAsStructurallyModified(Blueprint);
}

void FBlueprintEditorUtils::SetBlueprintVariableCategory(UBlueprint* Blueprint, const FName& VarName, const UStruct* InLocalVarScope, const FText& NewCategory, bool bDontRecompile)
{
	const int32 Index = Blueprint && !InLocalVarScope ? FindNewVariableIndex(Blueprint, VarName) : INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		return;
	}
	Blueprint->Modify();
	// An empty category puts the variable back into the default one.
	Blueprint->NewVariables[Index].Category = NewCategory.IsEmpty() ? UEdGraphSchema_K2::VR_DefaultCategory : NewCategory;
	// With bDontRecompile the status is not set to dirty either, so a caller making several
	// changes has to mark the Blueprint when done.
	if (!bDontRecompile)
	{
		MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

// The pointer leads into the NewVariables array, so adding or removing a variable can leave it
// dangling; use it at once. Writing through it records no undo step and marks nothing, so the
// caller must call Modify before and mark the Blueprint after. Null means no such variable.
uint64* FBlueprintEditorUtils::GetBlueprintVariablePropertyFlags(UBlueprint* Blueprint, const FName& VarName)
{
	const int32 Index = Blueprint ? FindNewVariableIndex(Blueprint, VarName) : INDEX_NONE;
	return Index == INDEX_NONE ? nullptr : &Blueprint->NewVariables[Index].PropertyFlags;
}

// Stores only the function's name. The property flags are left as they are, and the skeleton is
// not regenerated, so the caller has to see to both.
void FBlueprintEditorUtils::SetBlueprintVariableRepNotifyFunc(UBlueprint* Blueprint, const FName& VarName, const FName& RepNotifyFunc)
{
	const int32 Index = Blueprint ? FindNewVariableIndex(Blueprint, VarName) : INDEX_NONE;
	if (Index != INDEX_NONE)
	{
		Blueprint->Modify();
		Blueprint->NewVariables[Index].RepNotifyFunc = RepNotifyFunc;
	}
}

// Looks only among the delegate signature graphs, so a function graph of the same name is not
// returned.
UEdGraph* FBlueprintEditorUtils::GetDelegateSignatureGraphByName(UBlueprint* Blueprint, FName FunctionName)
{
	if (!Blueprint || FunctionName == NAME_None)
	{
		return nullptr;
	}
	for (UEdGraph* Graph : Blueprint->DelegateSignatureGraphs)
	{
		if (Graph && Graph->GetFName() == FunctionName)
		{
			return Graph;
		}
	}
	return nullptr;
}

namespace
{
	/** An interface function the implementer writes as a graph: one that gives something back. */
	bool InterfaceFunctionNeedsGraph(const UFunction* Function)
	{
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			// Reference inputs carry CPF_OutParm too, and CPF_ReferenceParm tells them apart from
			// real outputs. A function that takes a float and returns a bool gives true; one with
			// inputs alone gives false and gets no graph.
			if (It->HasAnyPropertyFlags(CPF_ReturnParm | CPF_OutParm) && !It->HasAnyPropertyFlags(CPF_ReferenceParm))
			{
				return true;
			}
		}
		return false;
	}
}

bool FBlueprintEditorUtils::ImplementNewInterface(UBlueprint* Blueprint, FTopLevelAssetPath InterfaceClassPathName)
{
	// FindObject does not load anything, so the interface's class must already be in memory;
	// otherwise the result is false.
	UClass* InterfaceClass = Blueprint && !InterfaceClassPathName.IsNull() ? FindObject<UClass>(nullptr, *InterfaceClassPathName.ToString()) : nullptr;
	if (!InterfaceClass || !InterfaceClass->HasAnyClassFlags(CLASS_Interface))
	{
		return false;
	}
	for (const FBPInterfaceDescription& Existing : Blueprint->ImplementedInterfaces)
	{
		if (Existing.Interface.Get() == InterfaceClass)
		{
			return false;
		}
	}
	// An interface a parent implements is inherited, so it is not added a second time.
	if (const UClass* Parent = Blueprint->ParentClass.Get(); Parent && Parent->ImplementsInterface(InterfaceClass))
	{
		return false;
	}
	TArray<UFunction*> GraphFunctions;
	for (TFieldIterator<UFunction> It(InterfaceClass, EFieldIteratorFlags::IncludeSuper); It; ++It)
	{
		if (InterfaceFunctionNeedsGraph(*It))
		{
			// A clash has to be refused here, because CreateNewGraph would move the existing
			// object out of the Blueprint to free the name. All the checks come before Modify, so
			// a false return leaves the Blueprint unchanged.
			if (StaticFindObjectFast(UObject::StaticClass(), Blueprint, It->GetFName()))
			{
				return false;
			}
			GraphFunctions.Add(*It);
		}
	}
	Blueprint->Modify();
	FBPInterfaceDescription NewInterface;
	NewInterface.Interface = InterfaceClass;
	for (UFunction* Function : GraphFunctions)
	{
		// The graph must bear the function's name, since the terminators find the signature in
		// InterfaceClass by it.
		UEdGraph* Graph = CreateNewGraph(Blueprint, Function->GetFName(), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		GetDefault<UEdGraphSchema_K2>()->CreateFunctionGraphTerminators(*Graph, InterfaceClass);
		NewInterface.Graphs.Add(Graph);
	}
	Blueprint->ImplementedInterfaces.Add(NewInterface);
	MarkBlueprintAsStructurallyModified(Blueprint);
	return true;
}

void FBlueprintEditorUtils::RemoveInterface(UBlueprint* Blueprint, FTopLevelAssetPath InterfaceClassPathName, bool bPreserveFunctions)
{
	// Compares path names and skips entries whose class is null, so a stale entry neither matches
	// nor crashes the search.
	const int32 Index = Blueprint ? Blueprint->ImplementedInterfaces.IndexOfByPredicate([&InterfaceClassPathName](const FBPInterfaceDescription& Interface) {
		return Interface.Interface.Get() && Interface.Interface.Get()->GetClassPathName() == InterfaceClassPathName;
	}) : INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		return;
	}
	Blueprint->Modify();
	// This must be a copy: RemoveAt destroys the description that holds the original array, and
	// the loop below still needs the graphs.
	const TArray<TObjectPtr<UEdGraph>> Graphs = Blueprint->ImplementedInterfaces[Index].Graphs;
	Blueprint->ImplementedInterfaces.RemoveAt(Index);
	for (UEdGraph* Graph : Graphs)
	{
		if (!Graph)
		{
			continue;
		}
		if (bPreserveFunctions)
		{
			// A preserved graph carries on as an ordinary function of the Blueprint, nodes and
			// all.
			Blueprint->FunctionGraphs.AddUnique(Graph);
		}
		else
		{
			// The Recompile flag is left out on purpose, as the single mark after the loop covers
			// every graph removed.
			RemoveGraph(Blueprint, Graph, EGraphRemoveFlags::MarkTransient);
		}
	}
	MarkBlueprintAsStructurallyModified(Blueprint);
}

void FBlueprintEditorUtils::RefreshAllNodes(UBlueprint* Blueprint)
{
	if (!Blueprint)
	{
		return;
	}
	TArray<UEdGraph*> Graphs;
	Blueprint->GetAllGraphs(Graphs);
	for (UEdGraph* Graph : Graphs)
	{
		// Works on a copy, because reconstructing a node may change the graph's own node list
		// during the loop.
		const TArray<TObjectPtr<UEdGraphNode>> Nodes = Graph->Nodes;
		for (UEdGraphNode* Node : Nodes)
		{
			if (Node)
			{
				Node->ReconstructNode();
			}
		}
	}
	MarkBlueprintAsStructurallyModified(Blueprint);
}

// Changes nodes only. The caller renames the variable itself and marks the Blueprint, as
// RenameChildMember does.
void FBlueprintEditorUtils::ReplaceVariableReferences(UBlueprint* Blueprint, const FName OldName, const FName NewName)
{
	if (!Blueprint)
	{
		return;
	}
	TArray<UEdGraph*> Graphs;
	Blueprint->GetAllGraphs(Graphs);
	for (UEdGraph* Graph : Graphs)
	{
		if (!Graph)
		{
			continue;
		}
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			UK2Node_Variable* VariableNode = Cast<UK2Node_Variable>(Node);
			// A node that reads a variable of the same name from another object is not in self
			// context and keeps its reference.
			if (!VariableNode || !VariableNode->VariableReference.IsSelfContext() || VariableNode->GetVarName() != OldName)
			{
				continue;
			}
			VariableNode->Modify();
			// The guid is carried over, so the reference still identifies the same variable under
			// its new name.
			VariableNode->VariableReference.SetSelfMember(NewName, VariableNode->VariableReference.GetMemberGuid());
			// The value pin carries the variable's name.
			if (UEdGraphPin* ValuePin = VariableNode->FindPin(OldName))
			{
				// If the pin kept the old name, it would no longer match the one a reconstruction
				// creates, and its links could be lost.
				ValuePin->PinName = NewName;
			}
		}
	}
}

namespace
{
	/** Whether Blueprint's class derives, through Blueprints, from Ancestor's. */
	bool DerivesFromBlueprint(const UBlueprint* Blueprint, const UBlueprint* Ancestor)
	{
		// Starts at the parent, so a Blueprint does not count as deriving from itself.
		for (const UBlueprint* Parent = UBlueprint::GetBlueprintFromClass(Blueprint->ParentClass.Get()); Parent; Parent = UBlueprint::GetBlueprintFromClass(Parent->ParentClass.Get()))
		{
			if (Parent == Ancestor)
			{
				return true;
			}
			// A parent chain that loops back to its start would otherwise keep this loop running
			// forever.
			if (Parent == Blueprint)
			{
				return false;
			}
		}
		return false;
	}

	/** Renames Child's member variable or function graph named Name (the first found); true when one was. */
	bool RenameChildMember(UBlueprint* Child, const UBlueprint* Parent, const FName Name)
	{
		const int32 VariableIndex = FBlueprintEditorUtils::FindNewVariableIndex(Child, Name);
		if (VariableIndex != INDEX_NONE)
		{
			// The old name is in use by the variable itself, so the search moves on to a suffix:
			// Health becomes Health_1 if that is free.
			const FName NewName = FBlueprintEditorUtils::FindUniqueKismetName(Child, Name.ToString(), Parent->SkeletonGeneratedClass);
			UE_LOG(LogBlueprintEditorUtils, Warning, TEXT("%s (a child of %s) has a variable named %s too; it is renamed %s"), *Child->GetName(), *Parent->GetName(),
				*Name.ToString(), *NewName.ToString());
			Child->Modify();
			Child->NewVariables[VariableIndex].VarName = NewName;
			// The nodes follow before the skeleton is rebuilt, so that the child's graphs and its
			// new class agree on the name.
			FBlueprintEditorUtils::ReplaceVariableReferences(Child, Name, NewName);
			FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Child);
			return true;
		}
		for (UEdGraph* Graph : Child->FunctionGraphs)
		{
			if (Graph && Graph->GetFName() == Name)
			{
				const FName NewName = FBlueprintEditorUtils::FindUniqueKismetName(Child, Graph->GetName());
				UE_LOG(LogBlueprintEditorUtils, Warning, TEXT("%s (a child of %s) has a function named %s too; it is renamed %s"), *Child->GetName(), *Parent->GetName(),
					*Name.ToString(), *NewName.ToString());
				// RenameGraph updates the terminators and marks the child by itself, so nothing
				// more is needed before returning.
				FBlueprintEditorUtils::RenameGraph(Graph, NewName.ToString());
				return true;
			}
		}
		return false;
	}
}

void FBlueprintEditorUtils::ValidateBlueprintChildVariables(UBlueprint* InBlueprint, const FName InVariableName,
	TFunction<void(UBlueprint* InChildBP, const FName InVariableName, bool bValidatedVariable)> PostValidationCallback)
{
	// The iterator sees only objects in memory: a child that is not loaded at this moment keeps
	// its clashing name.
	for (TObjectIterator<UBlueprint> It; It; ++It)
	{
		UBlueprint* Child = *It;
		if (Child && Child != InBlueprint && DerivesFromBlueprint(Child, InBlueprint))
		{
			const bool bValidated = RenameChildMember(Child, InBlueprint, InVariableName);
			// The callback runs for each derived Blueprint, not only for renamed ones; its last
			// argument tells which case it was. It may be left empty.
			if (PostValidationCallback)
			{
				PostValidationCallback(Child, InVariableName, bValidated);
			}
		}
	}
}

namespace
{
	/** The form pins give the few structures they write their own way; empty for every other value. */
	FString StructPinForm(const FStructProperty& Property, const uint8* Value)
	{
		const UScriptStruct* Struct = Property.Struct;
		if (Struct == TBaseStructure<FVector>::Get())
		{
			const FVector& Vector = *reinterpret_cast<const FVector*>(Value);
			// A vector of 1, 2, 3 becomes "1.000000,2.000000,3.000000", without the member names
			// that the general export writes.
			return FString::Printf(TEXT("%f,%f,%f"), Vector.X, Vector.Y, Vector.Z);
		}
		if (Struct == TBaseStructure<FRotator>::Get())
		{
			const FRotator& Rotator = *reinterpret_cast<const FRotator*>(Value);
			// The order is pitch, yaw, roll, and whoever reads the text back has to keep to it.
			return FString::Printf(TEXT("%f,%f,%f"), Rotator.Pitch, Rotator.Yaw, Rotator.Roll);
		}
		if (Struct == TBaseStructure<FTransform>::Get())
		{
			return reinterpret_cast<const FTransform*>(Value)->ToString();
		}
		if (Struct == TBaseStructure<FLinearColor>::Get())
		{
			return reinterpret_cast<const FLinearColor*>(Value)->ToString();
		}
		return FString();
	}
}

// Container is the start of the object or structure that holds the property, and the property's
// offset is added here. A caller that already has the value's own address must use
// PropertyValueToString_Direct, or the offset would be applied twice.
bool FBlueprintEditorUtils::PropertyValueToString(const FProperty* Property, const uint8* Container, FString& OutForm, UObject* OwningObject, int32 PortFlags)
{
	return PropertyValueToString_Direct(Property, Property->ContainerPtrToValuePtr<uint8>(Container), OutForm, OwningObject, PortFlags);
}

bool FBlueprintEditorUtils::PropertyValueToString_Direct(const FProperty* Property, const uint8* DirectValue, FString& OutForm, UObject* OwningObject, int32 PortFlags)
{
	check(Property && DirectValue);
	// ExportText_Direct appends to the string, so text left over from the caller would end up in
	// front of the value.
	OutForm.Reset();
	if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
	{
		OutForm = StructPinForm(*StructProperty, DirectValue);
	}
	if (!OutForm.IsEmpty())
	{
		return true;
	}
	// Exported against itself, the value is written whole: no member is left out as matching its default. (The engine
	// adds PPF_SerializedAsImportText, which changes only how text is read back, not how it is written.)
	return Property->ExportText_Direct(OutForm, DirectValue, DirectValue, OwningObject, PortFlags);
}
