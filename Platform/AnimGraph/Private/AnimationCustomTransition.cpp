// The custom blend graph of a transition: its graph class, schema and result node, and how a transition makes and
// drops it when its logic type changes.

#include "AnimGraphNode_CustomTransitionResult.h"
#include "AnimStateTransitionNode.h"
#include "AnimationCustomTransitionGraph.h"
#include "AnimationCustomTransitionSchema.h"
#include "EdGraph/EdGraph.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_CustomTransitionResult, TEXT("/Script/AnimGraph"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Result"), &FAnimNode_CustomTransitionResult::Result, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_CustomTransitionResult, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_CustomTransitionResult::Node, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationCustomTransitionGraph, UAnimationGraph, {
	AddNativeProperty(Class, TEXT("MyResultNode"), &UAnimationCustomTransitionGraph::MyResultNode);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationCustomTransitionSchema, UAnimationGraphSchema, {})

FText UAnimGraphNode_CustomTransitionResult::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Result"));
}

void UAnimationCustomTransitionSchema::CreateDefaultNodesForGraph(UEdGraph& Graph) const
{
	FGraphNodeCreator<UAnimGraphNode_CustomTransitionResult> Creator(Graph);
	UAnimGraphNode_CustomTransitionResult* Result = Creator.CreateNode();
	Creator.Finalize();
	if (UAnimationCustomTransitionGraph* CustomGraph = Cast<UAnimationCustomTransitionGraph>(&Graph))
	{
		CustomGraph->MyResultNode = Result;
	}
}

void UAnimStateTransitionNode::CreateCustomTransitionGraph()
{
	if (!CustomTransitionGraph)
	{
		CustomTransitionGraph = CreateBoundGraph(UAnimationCustomTransitionGraph::StaticClass(), UAnimationCustomTransitionSchema::StaticClass(),
			TEXT("CustomTransition"), false);
	}
}

void UAnimStateTransitionNode::DestroyCustomTransitionGraph()
{
	UEdGraph* CustomGraph = CustomTransitionGraph;
	CustomTransitionGraph = nullptr;
	RemoveBoundGraph(CustomGraph);
}

void UAnimStateTransitionNode::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	UAnimStateNodeBase::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() != FName(TEXT("LogicType")))
	{
		return;
	}
	if (LogicType == ETransitionLogicType::TLT_Custom && !CustomTransitionGraph)
	{
		CreateCustomTransitionGraph();
	}
	else if (LogicType != ETransitionLogicType::TLT_Custom && CustomTransitionGraph)
	{
		DestroyCustomTransitionGraph();
	}
}
