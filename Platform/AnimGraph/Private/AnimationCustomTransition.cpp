// The custom blend graph of a transition: its graph class, schema, result node and the source and destination poses it
// starts with, and how a transition makes and drops it when its logic type changes.

#include "AnimGraphNode_CustomTransitionResult.h"
#include "AnimGraphNode_TransitionPoseEvaluator.h"
#include "AnimStateTransitionNode.h"
#include "AnimationCustomTransitionGraph.h"
#include "AnimationCustomTransitionSchema.h"
#include "EdGraph/EdGraph.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

// These classes get their reflection data here by hand. Only the graph has a member to list:
// MyResultNode has to be added for the property system to see that reference.
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_CustomTransitionResult, UAnimGraphNode_StateResult, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationCustomTransitionGraph, UAnimationGraph, {
	AddNativeProperty(Class, TEXT("MyResultNode"), &UAnimationCustomTransitionGraph::MyResultNode);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationCustomTransitionSchema, UAnimationGraphSchema, {})

FText UAnimGraphNode_CustomTransitionResult::GetTooltipText() const
{
	return FText::FromString(TEXT("Result node for a custom transition blend graph"));
}

FText UAnimGraphNode_CustomTransitionResult::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Custom Transition Blend Result"));
}

UAnimGraphNode_CustomTransitionResult* UAnimationCustomTransitionGraph::GetResultNode()
{
	return MyResultNode;
}

// The graph must be a UAnimationCustomTransitionGraph, because the CastChecked below fails on any
// other class. The result sits at the origin and both evaluators link to nothing yet.
void UAnimationCustomTransitionSchema::CreateDefaultNodesForGraph(UEdGraph& Graph) const
{
	FGraphNodeCreator<UAnimGraphNode_CustomTransitionResult> ResultCreator(Graph);
	UAnimGraphNode_CustomTransitionResult* Result = ResultCreator.CreateNode();
	Result->NodePosX = 0;
	Result->NodePosY = 0;
	// FGraphNodeCreator requires Finalize after CreateNode; it gives the node its guid and its
	// default pins.
	ResultCreator.Finalize();
	CastChecked<UAnimationCustomTransitionGraph>(&Graph)->MyResultNode = Result;

	// The two poses to blend, left of the result: the state left above, the state entered below.
	const auto CreateEvaluator = [&Graph](EEvaluatorDataSource::Type DataSource, int32 PosY)
	{
		FGraphNodeCreator<UAnimGraphNode_TransitionPoseEvaluator> Creator(Graph);
		UAnimGraphNode_TransitionPoseEvaluator* Evaluator = Creator.CreateNode();
		// The data source is set before Finalize, so the node already knows which pose it stands
		// for when its setup runs.
		Evaluator->Node.DataSource = DataSource;
		Evaluator->NodePosX = -300;
		Evaluator->NodePosY = PosY;
		Creator.Finalize();
	};
	// Y grows downwards in a graph, so -150 is above the result and 150 below it.
	CreateEvaluator(EEvaluatorDataSource::EDS_SourcePose, -150);
	CreateEvaluator(EEvaluatorDataSource::EDS_DestinationPose, 150);
}

// An existing graph is kept, so a repeated call loses no edits.
void UAnimStateTransitionNode::CreateCustomTransitionGraph()
{
	if (!CustomTransitionGraph)
	{
		CustomTransitionGraph = CreateBoundGraph(UAnimationCustomTransitionGraph::StaticClass(), UAnimationCustomTransitionSchema::StaticClass(),
			TEXT("CustomTransition"), false);
	}
}

// The member is cleared before the removal, so code that runs during it no longer finds the graph
// through this node.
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
	// The graph's existence is compared with the logic type, so setting the same type again
	// changes nothing. Going from custom to another type drops the graph with its nodes; going
	// back starts a fresh one.
	if (LogicType == ETransitionLogicType::TLT_Custom && !CustomTransitionGraph)
	{
		CreateCustomTransitionGraph();
	}
	else if (LogicType != ETransitionLogicType::TLT_Custom && CustomTransitionGraph)
	{
		DestroyCustomTransitionGraph();
	}
}
