/*
 * Defines the rules of the animation graphs: which pins may be linked, what a link replaces, and
 * which nodes a new graph starts with. Each schema's CreateDefaultNodesForGraph places one node,
 * and the state, transition and state machine graphs keep a pointer to theirs. Pose graphs add
 * pose checks on top of the K2 schema. In a state machine a link between two states is not a plain
 * wire: CanCreateConnection asks for a conversion node, and
 * CreateAutomaticConversionNodeAndConnections then spawns a transition through
 * FEdGraphSchemaAction_NewStateNode::PerformAction and connects it in the direction of the drag.
 */
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_TransitionResult.h"
#include "AnimStateEntryNode.h"
#include "AnimStateTransitionNode.h"
#include "AnimationConduitGraphSchema.h"
#include "AnimationGraph.h"
#include "AnimationGraphSchema.h"
#include "AnimationStateGraph.h"
#include "AnimationStateGraphSchema.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AnimationTransitionGraph.h"
#include "AnimationTransitionSchema.h"
#include "Animation/AnimNodeBase.h"
#include "AnimGraphNode_StateMachineBase.h"
#include "K2Node_Knot.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Modules/ModuleManager.h"
#include "ScopedTransaction.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The module needs no startup or shutdown code of its own, so the default implementation serves.
IMPLEMENT_MODULE(FDefaultModuleImpl, AnimGraph)

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationGraph, UEdGraph, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationStateGraph, UAnimationGraph, {
	AddNativeProperty(Class, TEXT("MyResultNode"), &UAnimationStateGraph::MyResultNode);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationTransitionGraph, UAnimationGraph, {
	AddNativeProperty(Class, TEXT("MyResultNode"), &UAnimationTransitionGraph::MyResultNode);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationStateMachineGraph, UEdGraph, {
	AddNativeProperty(Class, TEXT("EntryNode"), &UAnimationStateMachineGraph::EntryNode);
	AddNativeProperty(Class, TEXT("OwnerAnimGraphNode"), &UAnimationStateMachineGraph::OwnerAnimGraphNode);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationGraphSchema, UEdGraphSchema_K2, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationStateGraphSchema, UAnimationGraphSchema, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationTransitionSchema, UEdGraphSchema_K2, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationConduitGraphSchema, UEdGraphSchema_K2, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationStateMachineSchema, UEdGraphSchema, {})

const FName UAnimationStateMachineSchema::PC_Exec(TEXT("Transition"));

bool UAnimationGraphSchema::IsPosePin(const FEdGraphPinType& PinType)
{
	return IsLocalSpacePosePin(PinType) || IsComponentSpacePosePin(PinType);
}

// The struct is compared by identity, so a struct derived from FPoseLink does not count as a local
// space pose.
bool UAnimationGraphSchema::IsLocalSpacePosePin(const FEdGraphPinType& PinType)
{
	return PinType.PinCategory == PC_Struct && PinType.PinSubCategoryObject.Get() == FPoseLink::StaticStruct();
}

// Builds the type that IsLocalSpacePosePin accepts: a single struct value, neither a container nor
// a reference.
FEdGraphPinType UAnimationGraphSchema::MakeLocalSpacePosePin()
{
	return FEdGraphPinType(PC_Struct, NAME_None, FPoseLink::StaticStruct(), EPinContainerType::None, false, FEdGraphTerminalType());
}

bool UAnimationGraphSchema::IsComponentSpacePosePin(const FEdGraphPinType& PinType)
{
	return PinType.PinCategory == PC_Struct && PinType.PinSubCategoryObject.Get() == FComponentSpacePoseLink::StaticStruct();
}

// Both pins must be valid. The pose rules only ever refuse a pair; whatever passes them is still
// judged by the K2 schema.
bool UAnimationGraphSchema::ArePinsCompatible(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UClass* CallingContext, bool bIgnoreArray) const
{
	const bool bPoseA = IsPosePin(PinA->PinType);
	const bool bPoseB = IsPosePin(PinB->PinType);
	// Both pins are poses here, so a different answer to the local space test means that one is
	// local and the other component space. Those two never link directly.
	if (bPoseA && bPoseB && IsLocalSpacePosePin(PinA->PinType) != IsLocalSpacePosePin(PinB->PinType))
	{
		return false;
	}
	// A pose goes through a wildcard only on a reroute knot.
	if ((bPoseA && PinB->PinType.PinCategory == PC_Wildcard && !Cast<UK2Node_Knot>(PinB->GetOwningNode()))
		|| (bPoseB && PinA->PinType.PinCategory == PC_Wildcard && !Cast<UK2Node_Knot>(PinA->GetOwningNode())))
	{
		return false;
	}
	return UEdGraphSchema_K2::ArePinsCompatible(PinA, PinB, CallingContext, bIgnoreArray);
}

// Applies to pins already found compatible. If output A feeds X and is dragged to Y, the response
// breaks A's link to X and whatever Y was linked to, then links A to Y. With no earlier link on
// either pin, the K2 schema decides.
FPinConnectionResponse UAnimationGraphSchema::DetermineConnectionResponseOfCompatibleTypedPins(const UEdGraphPin* PinA, const UEdGraphPin* PinB,
	const UEdGraphPin* InputPin, const UEdGraphPin* OutputPin) const
{
	// Poses form a tree: a pose output feeds one input, and a pose input takes one pose.
	if (IsPosePin(OutputPin->PinType) && IsPosePin(InputPin->PinType) && (!OutputPin->LinkedTo.IsEmpty() || !InputPin->LinkedTo.IsEmpty()))
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_AB, TEXT("Replace existing connections"));
	}
	return UEdGraphSchema_K2::DetermineConnectionResponseOfCompatibleTypedPins(PinA, PinB, InputPin, OutputPin);
}

EGraphType UAnimationGraphSchema::GetGraphType(const UEdGraph* TestEdGraph) const
{
	return GT_Animation;
}

void UAnimationGraphSchema::CreateDefaultNodesForGraph(UEdGraph& Graph) const
{
	FGraphNodeCreator<UAnimGraphNode_Root> Creator(Graph);
	Creator.CreateNode();
	Creator.Finalize();
}

// The node is created for a graph of any class, but only a UAnimationStateGraph records it.
// Anything that reads MyResultNode depends on this step.
void UAnimationStateGraphSchema::CreateDefaultNodesForGraph(UEdGraph& Graph) const
{
	FGraphNodeCreator<UAnimGraphNode_StateResult> Creator(Graph);
	UAnimGraphNode_StateResult* Result = Creator.CreateNode();
	Creator.Finalize();
	if (UAnimationStateGraph* StateGraph = Cast<UAnimationStateGraph>(&Graph))
	{
		StateGraph->MyResultNode = Result;
	}
}

namespace
{
	// Shared by the transition and conduit schemas, which both start with a transition result.
	// MyResultNode is set only when the graph is a UAnimationTransitionGraph; otherwise the node
	// is placed and nothing points to it.
	void CreateTransitionResult(UEdGraph& Graph)
	{
		FGraphNodeCreator<UAnimGraphNode_TransitionResult> Creator(Graph);
		UAnimGraphNode_TransitionResult* Result = Creator.CreateNode();
		Creator.Finalize();
		if (UAnimationTransitionGraph* TransitionGraph = Cast<UAnimationTransitionGraph>(&Graph))
		{
			TransitionGraph->MyResultNode = Result;
		}
	}
}

void UAnimationTransitionSchema::CreateDefaultNodesForGraph(UEdGraph& Graph) const
{
	CreateTransitionResult(Graph);
}

void UAnimationConduitGraphSchema::CreateDefaultNodesForGraph(UEdGraph& Graph) const
{
	CreateTransitionResult(Graph);
}

void UAnimationStateMachineSchema::CreateDefaultNodesForGraph(UEdGraph& Graph) const
{
	FGraphNodeCreator<UAnimStateEntryNode> Creator(Graph);
	UAnimStateEntryNode* Entry = Creator.CreateNode();
	Creator.Finalize();
	if (UAnimationStateMachineGraph* Machine = Cast<UAnimationStateMachineGraph>(&Graph))
	{
		Machine->EntryNode = Entry;
	}
}

// The order of the tests matters: entry nodes are settled first, then transitions, so the last
// line is reached only when neither node is an entry or a transition.
const FPinConnectionResponse UAnimationStateMachineSchema::CanCreateConnection(const UEdGraphPin* PinA, const UEdGraphPin* PinB) const
{
	if (!PinA || !PinB)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Invalid pins"));
	}
	const UEdGraphNode* NodeA = PinA->GetOwningNode();
	const UEdGraphNode* NodeB = PinB->GetOwningNode();
	if (NodeA == NodeB)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Both are on the same node"));
	}
	const bool bEntryA = NodeA->IsA<UAnimStateEntryNode>();
	const bool bEntryB = NodeB->IsA<UAnimStateEntryNode>();
	if (bEntryA || bEntryB)
	{
		// The entry leads to exactly one state.
		if (bEntryA && NodeB->IsA<UAnimStateNodeBase>())
		{
			// The side named in the response is the entry's, so its earlier link is dropped while
			// the state keeps its own links. The case below mirrors this for an entry on pin B.
			return FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_A, TEXT(""));
		}
		if (bEntryB && NodeA->IsA<UAnimStateNodeBase>())
		{
			return FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_B, TEXT(""));
		}
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Entry must connect to a state node"));
	}
	const bool bTransitionA = NodeA->IsA<UAnimStateTransitionNode>();
	const bool bTransitionB = NodeB->IsA<UAnimStateTransitionNode>();
	if (bTransitionA && bTransitionB)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Cannot wire a transition to a transition"));
	}
	// A transition joins one state to one other; a state takes any number of transitions.
	if (bTransitionA)
	{
		// Only the transition's pin loses its earlier link; the links on the state's pin stay.
		return FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_A, TEXT(""));
	}
	if (bTransitionB)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_B, TEXT(""));
	}
	// On this response the base schema calls CreateAutomaticConversionNodeAndConnections instead
	// of wiring the two pins together.
	return FPinConnectionResponse(CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE, TEXT("Create a transition"));
}

// Both pins must be valid. Returns false, with no node made, unless both owners are state nodes
// that have an input and an output pin.
bool UAnimationStateMachineSchema::CreateAutomaticConversionNodeAndConnections(UEdGraphPin* PinA, UEdGraphPin* PinB) const
{
	UAnimStateNodeBase* StateA = Cast<UAnimStateNodeBase>(PinA->GetOwningNode());
	UAnimStateNodeBase* StateB = Cast<UAnimStateNodeBase>(PinB->GetOwningNode());
	const auto HasBothPins = [](const UAnimStateNodeBase* State) { return State && State->GetInputPin() && State->GetOutputPin(); };
	if (!HasBothPins(StateA) || !HasBothPins(StateB))
	{
		return false;
	}
	// The new node starts at the origin and is not selected; CreateConnections then ties it to its
	// two states.
	UAnimStateTransitionNode* Transition = FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<UAnimStateTransitionNode>(StateA->GetGraph(),
		NewObject<UAnimStateTransitionNode>(), FVector2D(0.0, 0.0), false);
	// The transition runs from the output side to the input side, whichever pin the drag began on.
	// Dragging from an output of Idle to Walk gives Idle to Walk; dragging from an input of Idle
	// gives Walk to Idle.
	if (PinA->Direction == EGPD_Output)
	{
		Transition->CreateConnections(StateA, StateB);
	}
	else
	{
		Transition->CreateConnections(StateB, StateA);
	}
	if (UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForGraph(Transition->GetGraph()))
	{
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	}
	return true;
}

// Puts the template itself into the graph, not a copy, and returns it. Returns null and changes
// nothing when the template or the graph is missing.
UEdGraphNode* FEdGraphSchemaAction_NewStateNode::PerformAction(UEdGraph* ParentGraph, UEdGraphPin* FromPin, const FVector2D Location, bool bSelectNewNode)
{
	if (!NodeTemplate || !ParentGraph)
	{
		return nullptr;
	}
	// The transaction must be open before the Modify calls, because they save the old state of the
	// graph and the pin into it for undo.
	const FScopedTransaction Transaction(FText::FromString(TEXT("Add Node")));
	ParentGraph->Modify();
	if (FromPin)
	{
		FromPin->Modify();
	}
	// The template moves into the graph so that it lives as long as the graph.
	NodeTemplate->Rename(nullptr, ParentGraph);
	ParentGraph->AddNode(NodeTemplate, true, bSelectNewNode);
	NodeTemplate->CreateNewGuid();
	// The node already has its graph as outer and a guid of its own when the placement hook runs,
	// and its pins are made after that.
	NodeTemplate->PostPlacedNewNode();
	NodeTemplate->AllocateDefaultPins();
	// The cast drops the fraction towards zero: 12.7 becomes 12 and -12.7 becomes -12.
	NodeTemplate->NodePosX = static_cast<int32>(Location.X);
	NodeTemplate->NodePosY = static_cast<int32>(Location.Y);
	// Without this flag later edits to the node would not be recorded for undo.
	NodeTemplate->SetFlags(RF_Transactional);
	if (UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForGraph(ParentGraph))
	{
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	}
	return NodeTemplate;
}
