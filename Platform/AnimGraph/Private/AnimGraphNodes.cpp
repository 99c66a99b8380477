/*
 * Shared editor behaviour of animation graph nodes, along with the result nodes and the state
 * machine node. The base class finds the runtime struct inside a node by reflection and makes the
 * node's pins from that struct's members. When a Blueprint compiles, it validates just the nodes
 * whose pose ends up in the compiled result. State machine nodes also own a graph, which is
 * created on placement, made distinct on paste and removed with the node.
 */
#include "AnimGraphNode_Base.h"
#include "AnimBlueprintNodeOptionalPinManager.h"
#include "AnimGraphNodeBinding.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_StateMachineBase.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_TransitionResult.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/Skeleton.h"
#include "AnimationGraphSchema.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "EdGraph/EdGraph.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

// Properties registered without CPF_Edit, such as AlwaysDynamicProperties and
// EditorStateMachineGraph, are known to reflection but not offered for editing. Binding is also an
// instanced reference, because the object belongs to its node and must not be shared by copies.
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNodeBinding, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNodeBinding_Base, UAnimGraphNodeBinding, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Base, UK2Node, {
	AddNativeProperty(Class, TEXT("ShowPinForProperties"), &UAnimGraphNode_Base::ShowPinForProperties, CPF_Edit);
	AddNativeProperty(Class, TEXT("AlwaysDynamicProperties"), &UAnimGraphNode_Base::AlwaysDynamicProperties);
	AddNativeProperty(Class, TEXT("InitialUpdateFunction"), &UAnimGraphNode_Base::InitialUpdateFunction, CPF_Edit);
	AddNativeProperty(Class, TEXT("BecomeRelevantFunction"), &UAnimGraphNode_Base::BecomeRelevantFunction, CPF_Edit);
	AddNativeProperty(Class, TEXT("UpdateFunction"), &UAnimGraphNode_Base::UpdateFunction, CPF_Edit);
	AddNativeProperty(Class, TEXT("Binding"), &UAnimGraphNode_Base::Binding, CPF_Edit | CPF_InstancedReference);
	AddNativeProperty(Class, TEXT("Tag"), &UAnimGraphNode_Base::Tag, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Root, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_Root::Node, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_StateResult, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_StateResult::Node, CPF_Edit);
	AddNativeProperty(Class, TEXT("StateEntryFunction"), &UAnimGraphNode_StateResult::StateEntryFunction, CPF_Edit);
	AddNativeProperty(Class, TEXT("StateFullyBlendedInFunction"), &UAnimGraphNode_StateResult::StateFullyBlendedInFunction, CPF_Edit);
	AddNativeProperty(Class, TEXT("StateExitFunction"), &UAnimGraphNode_StateResult::StateExitFunction, CPF_Edit);
	AddNativeProperty(Class, TEXT("StateFullyBlendedOutFunction"), &UAnimGraphNode_StateResult::StateFullyBlendedOutFunction, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_TransitionResult, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_TransitionResult::Node, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_StateMachineBase, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("EditorStateMachineGraph"), &UAnimGraphNode_StateMachineBase::EditorStateMachineGraph);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_StateMachine, UAnimGraphNode_StateMachineBase, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_StateMachine::Node, CPF_Edit);
})

FStructProperty* UAnimGraphNode_Base::GetFNodeProperty() const
{
	// The runtime struct is found by type, not by property name, so subclasses may call it Node,
	// BlendNode or anything else. The iterator visits the most derived class first, and the first
	// match wins.
	for (TFieldIterator<FStructProperty> It(GetClass()); It; ++It)
	{
		if (It->Struct->IsChildOf(FAnimNode_Base::StaticStruct()))
		{
			return *It;
		}
	}
	// A class without a runtime struct yields null here, and the type and memory getters below
	// pass that null on.
	return nullptr;
}

UScriptStruct* UAnimGraphNode_Base::GetFNodeType() const
{
	const FStructProperty* Property = GetFNodeProperty();
	return Property ? Property->Struct : nullptr;
}

void* UAnimGraphNode_Base::GetFNodeMemory() const
{
	const FStructProperty* Property = GetFNodeProperty();
	// The result points into this node itself: it is valid as long as the node lives, and writing
	// through it changes the node despite the const method.
	return Property ? const_cast<void*>(Property->ContainerPtrToValuePtr<void>(this)) : nullptr;
}

UAnimBlueprint* UAnimGraphNode_Base::GetAnimBlueprint() const
{
	return Cast<UAnimBlueprint>(GetBlueprint());
}

namespace
{
	/** A node the animation compiler compiles its graph from: the graph's result, or a cache every reader shares. */
	bool IsAnimationCompileRoot(const UEdGraphNode* Node)
	{
		const UK2Node* K2Node = Cast<UK2Node>(Node);
		return K2Node && K2Node->IsNodeRootSet();
	}

	/** Whether the pose Start gives reaches a root of its graph, through the pose inputs of the nodes on the way. */
	bool PoseReachesCompileRoot(const UEdGraphNode* Start)
	{
		// Visited is filled when a node is queued, not when it is popped, so a node reached by
		// several paths is queued once and a loop of links still ends.
		TArray<const UEdGraphNode*> Pending = {Start};
		TSet<const UEdGraphNode*> Visited = {Start};
		while (!Pending.IsEmpty())
		{
			const UEdGraphNode* Node = Pending.Pop();
			// Tested before any link is followed, so a root given as Start counts as reaching
			// itself.
			if (IsAnimationCompileRoot(Node))
			{
				return true;
			}
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					// Accepting just linked inputs makes the walk go downstream: the links of a
					// node's own inputs lead to outputs and are passed over. Links that carry
					// plain values are ignored as well.
					if (Linked && Linked->Direction == EGPD_Input && UAnimationGraphSchema::IsPosePin(Linked->PinType))
					{
						const UEdGraphNode* Next = Linked->GetOwningNode();
						if (!Visited.Contains(Next))
						{
							Visited.Add(Next);
							Pending.Add(Next);
						}
					}
				}
			}
		}
		return false;
	}

	/**
	 * Whether the animation compiler compiles Node: it prunes, unchecked, every node whose pose reaches no root, and
	 * compiles a state's or a transition's graph only with the state machine that holds it.
	 */
	bool IsCompiledByAnimationCompiler(const UAnimGraphNode_Base* Node)
	{
		if (!PoseReachesCompileRoot(Node))
		{
			return false;
		}
		// Climbs from the graph to whatever holds it. For a node in a state's graph the first
		// owner is the state node, which is no animation node, so the climb moves to the machine's
		// graph; that graph's owner is the state machine node, which must itself pass the whole
		// test.
		for (const UEdGraph* Graph = Node->GetGraph(); Graph;)
		{
			const UEdGraphNode* Owner = Cast<UEdGraphNode>(Graph->GetOuter());
			if (!Owner)
			{
				// The graph is not held by a node, so the climb has reached the top without
				// finding a pruned owner.
				break;
			}
			if (const UAnimGraphNode_Base* AnimOwner = Cast<UAnimGraphNode_Base>(Owner))
			{
				// The recursion repeats both the pose walk and the climb for the owner, so a
				// machine nested in a state of another machine depends on the outer one too.
				return IsCompiledByAnimationCompiler(AnimOwner);
			}
			Graph = Owner->GetGraph();
		}
		return true;
	}
}

void UAnimGraphNode_Base::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	Super::ValidateNodeDuringCompilation(MessageLog);
	// Nodes the compiler would prune skip the animation checks, so an unconnected, half-configured
	// node raises no message from them. The base class check above runs for them all the same.
	if (!IsCompiledByAnimationCompiler(this))
	{
		return;
	}
	// Outside an Animation Blueprint this is null, and the validation is then called with a null
	// skeleton, which overrides have to accept.
	const UAnimBlueprint* AnimBlueprint = GetAnimBlueprint();
	// The engine's animation compiler calls this check, which may change the node, on each node it compiles.
	const_cast<UAnimGraphNode_Base*>(this)->ValidateAnimNodeDuringCompilation(AnimBlueprint ? AnimBlueprint->TargetSkeleton.Get() : nullptr, MessageLog);
}

void UAnimGraphNode_Base::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	EnsureBindingsArePresent();
}

void UAnimGraphNode_Base::PostPasteNode()
{
	Super::PostPasteNode();
	EnsureBindingsArePresent();
}

void UAnimGraphNode_Base::EnsureBindingsArePresent()
{
	// An existing binding is kept, so calling this repeatedly is harmless. A node outside an
	// Animation Blueprint gets none.
	if (!Binding && GetTypedOuter<UAnimBlueprint>())
	{
		Binding = NewObject<UAnimGraphNodeBinding>(this, UAnimGraphNodeBinding_Base::StaticClass());
	}
}

void UAnimGraphNode_Base::InternalPinCreation(TArray<UEdGraphPin*>* OldPins)
{
	if (const FStructProperty* NodeStruct = GetFNodeProperty())
	{
		// Every member of the runtime node, pose inputs included, is a record of the list, and the shown ones are its pins.
		UObject* NodeDefaults = GetArchetype();
		FAnimBlueprintNodeOptionalPinManager OptionalPinManager(this, OldPins);
		// The archetype's copy of the struct supplies the defaults to compare with. When there is
		// no archetype other than the node itself, null is passed instead.
		OptionalPinManager.AllocateDefaultPins(NodeStruct->Struct, NodeStruct->ContainerPtrToValuePtr<uint8>(this),
			NodeDefaults && NodeDefaults != this ? NodeStruct->ContainerPtrToValuePtr<uint8>(NodeDefaults) : nullptr);
		// Made within the struct test, so a node without a runtime struct gets no output pin
		// either.
		CreateOutputPins();
	}
}

void UAnimGraphNode_Base::AllocateDefaultPins()
{
	// Null stands for the first allocation, when there are no earlier pins to take anything from;
	// reconstruction passes the old ones.
	InternalPinCreation(nullptr);
	CreateCustomPins(nullptr);
}

void UAnimGraphNode_Base::GetPinAssociatedProperty(const UScriptStruct* NodeType, const UEdGraphPin* InputPin, FProperty*& OutProperty, int32& OutIndex) const
{
	OutProperty = nullptr;
	OutIndex = INDEX_NONE;
	// An array element's pin is named after its member and index ("BlendPose_1").
	const FString PinName = InputPin->PinName.ToString();
	// The name is split at its first underscore: "BlendPose_1" gives the member "BlendPose" and
	// index 1.
	const int32 UnderscoreIndex = PinName.Find(TEXT("_"), ESearchCase::CaseSensitive);
	if (UnderscoreIndex != INDEX_NONE)
	{
		// The split counts only if the part before the underscore names an array member. A plain
		// member whose own name has an underscore falls through to the lookup by full name below.
		if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(NodeType->FindPropertyByName(FName(*PinName.Left(UnderscoreIndex)))))
		{
			OutProperty = ArrayProperty;
			OutIndex = FCString::Atoi(*PinName.Mid(UnderscoreIndex + 1));
			return;
		}
	}
	// Here the index stays INDEX_NONE, and the property is null for a pin that matches no member,
	// such as an output or a custom pin, so callers have to test it.
	OutProperty = NodeType->FindPropertyByName(InputPin->PinName);
}

void UAnimGraphNode_Base::CreateOutputPins()
{
	// A sink ends the pose flow and so has no pose to give.
	if (!IsSinkNode())
	{
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FPoseLink::StaticStruct(), TEXT("Pose"));
	}
}

void UAnimGraphNode_Base::ReconstructNode()
{
	Super::ReconstructNode();
}

void UAnimGraphNode_Base::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	// The new pins come first, while the old ones still hold their values; the loop below resets
	// some of those values.
	InternalPinCreation(&OldPins);
	CreateCustomPins(&OldPins);
	// A hidden pin has handed its value to the member: unwired, it goes without leaving an orphan behind.
	for (UEdGraphPin* OldPin : OldPins)
	{
		// Matched by exact name: an old pin without a record of the same name is left untouched.
		const FOptionalPinFromProperty* Record = ShowPinForProperties.FindByPredicate([OldPin](const FOptionalPinFromProperty& Candidate) { return Candidate.PropertyName == OldPin->PinName; });
		// Each condition protects something: a pin that is shown or cannot be toggled is left
		// alone, and a wired one keeps its value together with its links.
		if (Record && Record->bCanToggleVisibility && !Record->bShowPin && OldPin->Direction == EGPD_Input && OldPin->LinkedTo.IsEmpty())
		{
			OldPin->DefaultValue = OldPin->AutogeneratedDefaultValue;
		}
	}
}

FText UAnimGraphNode_Base::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Fallback for nodes without a title of their own: a class named AnimGraphNode_SomePose would
	// read "Some Pose".
	FString Name = GetClass()->GetName();
	Name.RemoveFromStart(TEXT("AnimGraphNode_"));
	return FText::FromString(FName::NameToDisplayString(Name, false));
}

FText UAnimGraphNode_Root::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// On the graph the output names, below it, the graph it ends.
	const FString Title(TEXT("Output Pose"));
	// The node's outer is the graph that contains it, so the second line is that graph's name.
	return FText::FromString(TitleType == ENodeTitleType::FullTitle ? Title + TEXT("\n") + GetOuter()->GetName() : Title);
}

FText UAnimGraphNode_StateResult::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Output Animation Pose"));
}

FText UAnimGraphNode_TransitionResult::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Result"));
}

UAnimGraphNode_StateMachineBase::UAnimGraphNode_StateMachineBase()
{
	// The name a user edits is that of the owned graph; OnRenameNode passes the new one on to it.
	bCanRenameNode = true;
}

FString UAnimGraphNode_StateMachineBase::GetStateMachineName()
{
	return EditorStateMachineGraph ? EditorStateMachineGraph->GetName() : TEXT("(null)");
}

FText UAnimGraphNode_StateMachineBase::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The graph is made when the node is placed, so a menu entry's node has none yet and gets a
	// plain title. Anywhere else, a missing graph is shown as an error.
	if (!EditorStateMachineGraph)
	{
		if (TitleType == ENodeTitleType::MenuTitle || TitleType == ENodeTitleType::ListView)
		{
			return FText::FromString(TEXT("State Machine"));
		}
		return FText::FromString(TitleType == ENodeTitleType::FullTitle ? TEXT("Error: No Graph\nState Machine") : TEXT("Error: No Graph"));
	}
	if (TitleType == ENodeTitleType::FullTitle)
	{
		return FText::FromString(EditorStateMachineGraph->GetName() + TEXT("\nState Machine"));
	}
	return FText::FromName(EditorStateMachineGraph->GetFName());
}

void UAnimGraphNode_StateMachineBase::PostPlacedNewNode()
{
	UAnimGraphNode_Base::PostPlacedNewNode();
	// Placement must start without a graph, or the earlier one would be dropped while still listed
	// in its parent. PostPasteNode clears the pointer before it calls this.
	check(!EditorStateMachineGraph);
	UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(this, NAME_None, UAnimationStateMachineGraph::StaticClass(), UAnimationStateMachineSchema::StaticClass());
	EditorStateMachineGraph = CastChecked<UAnimationStateMachineGraph>(Graph);
	EditorStateMachineGraph->OwnerAnimGraphNode = this;

	// The graph is created without a chosen name and renamed once it belongs to this node. The
	// search for taken names skips this machine, so the graph does not clash with itself.
	EditorStateMachineGraph->Rename(*MakeUniqueStateMachineName(TEXT("New State Machine")), this, REN_DontCreateRedirectors);
	if (const UEdGraphSchema* Schema = EditorStateMachineGraph->GetSchema())
	{
		Schema->CreateDefaultNodesForGraph(*EditorStateMachineGraph);
	}
	AddGraphToParentSubGraphs();
}

void UAnimGraphNode_StateMachineBase::PostPasteNode()
{
	UAnimGraphNode_Base::PostPasteNode();
	// After a paste the pointer can still lead to the graph of the copied machine. Being inside
	// this node is the test of ownership; keeping a foreign graph would let two machines edit and
	// delete the same one.
	if (EditorStateMachineGraph && !EditorStateMachineGraph->IsIn(this) && GetGraph())
	{
		// The text named another machine's graph: the copy starts a graph of its own rather than take that one.
		EditorStateMachineGraph = nullptr;
		PostPlacedNewNode();
	}
	if (!EditorStateMachineGraph)
	{
		return;
	}
	// A pasted machine is a new machine: its graph and the nodes in it take new GUIDs (its states do the same for theirs).
	EditorStateMachineGraph->GraphGuid = FGuid::NewGuid();
	// Without new GUIDs, the copied nodes would share their identity with the nodes they were
	// copied from.
	for (UEdGraphNode* Node : EditorStateMachineGraph->Nodes)
	{
		Node->CreateNewGuid();
	}
	const FString Name = MakeUniqueStateMachineName(EditorStateMachineGraph->GetName());
	// A graph just made by PostPlacedNewNode already has a unique name, so the rename is skipped
	// for it.
	if (Name != EditorStateMachineGraph->GetName())
	{
		EditorStateMachineGraph->Rename(*Name, this, REN_DontCreateRedirectors);
	}
	EditorStateMachineGraph->OwnerAnimGraphNode = this;
	AddGraphToParentSubGraphs();
	// Iterates over a copy of the array, because a node's paste handling can destroy that node and
	// so change the graph's list.
	for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(EditorStateMachineGraph->Nodes))
	{
		Node->PostPasteNode();
		// A transition without its states takes itself out.
		if (EditorStateMachineGraph->Nodes.Contains(Node))
		{
			Node->ReconstructNode();
		}
	}
}

FString UAnimGraphNode_StateMachineBase::MakeUniqueStateMachineName(const FString& DesiredName) const
{
	// State machines are named apart within their Blueprint (or their graph when it has none).
	TSet<FString> TakenNames;
	TArray<UEdGraph*> Graphs;
	if (const UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForNode(this))
	{
		Blueprint->GetAllGraphs(Graphs);
	}
	else if (UEdGraph* Parent = GetGraph())
	{
		Graphs.Add(Parent);
	}
	for (const UEdGraph* Each : Graphs)
	{
		for (const UEdGraphNode* Node : Each->Nodes)
		{
			// This machine is skipped, so it can keep its current name when nobody else uses it.
			if (const UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node); Machine && Machine != this && Machine->EditorStateMachineGraph)
			{
				TakenNames.Add(Machine->EditorStateMachineGraph->GetName().ToLower());
			}
		}
	}
	FString Name = DesiredName;
	// Names are compared in lower case because object names ignore case. The number is added to
	// the desired name, not to the last attempt: with "Locomotion" and "locomotion_1" taken, the
	// result is "Locomotion_2", while a taken "Run_1" becomes "Run_1_1".
	for (int32 Index = 1; TakenNames.Contains(Name.ToLower()); ++Index)
	{
		Name = FString::Printf(TEXT("%s_%d"), *DesiredName, Index);
	}
	return Name;
}

void UAnimGraphNode_StateMachineBase::AddGraphToParentSubGraphs()
{
	// The test for an existing entry lets placement and paste both call this without listing the
	// graph twice.
	if (UEdGraph* ParentGraph = GetGraph(); ParentGraph && !ParentGraph->SubGraphs.Contains(EditorStateMachineGraph))
	{
		ParentGraph->Modify();
		ParentGraph->SubGraphs.Add(EditorStateMachineGraph);
	}
}

void UAnimGraphNode_StateMachineBase::DestroyNode()
{
	// The pointer is cleared before the base class destroys the node, so the node no longer refers
	// to a graph that is about to be removed; the local variable keeps it for the removal.
	UEdGraph* GraphToRemove = EditorStateMachineGraph;
	EditorStateMachineGraph = nullptr;
	UAnimGraphNode_Base::DestroyNode();
	if (GraphToRemove)
	{
		GraphToRemove->Modify();
		FBlueprintEditorUtils::RemoveGraph(FBlueprintEditorUtils::FindBlueprintForNode(this), GraphToRemove, EGraphRemoveFlags::Recompile);
	}
}

void UAnimGraphNode_StateMachineBase::OnRenameNode(const FString& NewName)
{
	// The machine's name is its graph's name, so renaming the graph is all there is to do.
	FBlueprintEditorUtils::RenameGraph(EditorStateMachineGraph, NewName);
}
