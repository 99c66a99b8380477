#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_TransitionResult.h"
#include "AnimStateEntryNode.h"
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
#include "Kismet2/BlueprintEditorUtils.h"
#include "Modules/ModuleManager.h"
#include "ScopedTransaction.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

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

bool UAnimationGraphSchema::IsLocalSpacePosePin(const FEdGraphPinType& PinType)
{
	return PinType.PinCategory == PC_Struct && PinType.PinSubCategoryObject.Get() == FPoseLink::StaticStruct();
}

bool UAnimationGraphSchema::IsComponentSpacePosePin(const FEdGraphPinType& PinType)
{
	return PinType.PinCategory == PC_Struct && PinType.PinSubCategoryObject.Get() == FComponentSpacePoseLink::StaticStruct();
}

void UAnimationGraphSchema::CreateDefaultNodesForGraph(UEdGraph& Graph) const
{
	FGraphNodeCreator<UAnimGraphNode_Root> Creator(Graph);
	Creator.CreateNode();
	Creator.Finalize();
}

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

UEdGraphNode* FEdGraphSchemaAction_NewStateNode::PerformAction(UEdGraph* ParentGraph, UEdGraphPin* FromPin, const FVector2D Location, bool bSelectNewNode)
{
	if (!NodeTemplate || !ParentGraph)
	{
		return nullptr;
	}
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
	NodeTemplate->PostPlacedNewNode();
	NodeTemplate->AllocateDefaultPins();
	NodeTemplate->NodePosX = static_cast<int32>(Location.X);
	NodeTemplate->NodePosY = static_cast<int32>(Location.Y);
	NodeTemplate->SetFlags(RF_Transactional);
	if (UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForGraph(ParentGraph))
	{
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	}
	return NodeTemplate;
}
