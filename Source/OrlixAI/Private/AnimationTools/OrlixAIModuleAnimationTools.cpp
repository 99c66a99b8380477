// The animation tools of the module: Markdown readings of Animation Blueprints for the graph reader and the overview.

#include "OrlixAIModule.h"

#include "AnimGraphNode_StateMachineBase.h"
#include "AnimationGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationTools/OrlixAIAnimReadHelpers.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/Skeleton.h"
#include "EdGraph/EdGraph.h"
#include "OrlixAIUtils.h"
#include "Templates/Casts.h"

bool FOrlixAIModule::DescribeAnimGraph(UBlueprint* Blueprint, UEdGraph* Graph, FString& Out)
{
	if (UAnimationStateMachineGraph* StateMachine = Cast<UAnimationStateMachineGraph>(Graph))
	{
		Out += FString::Printf(TEXT("## %s / %s (state machine)\n\n"), *GetNameSafe(Blueprint), *Graph->GetName());
		// The machine is addressed by its path from the anim graph down, as graph lookups take it back.
		FString Address = Graph->GetName();
		TMap<UEdGraph*, FString> GraphPaths;
		OrlixAIUtils::CollectGraphsRecursive(OrlixAIUtils::FindAnimGraph(Blueprint), FString(), GraphPaths);
		if (const FString* Path = GraphPaths.Find(Graph))
		{
			Address = *Path;
		}
		AnimReadHelpers::DescribeStateMachine(StateMachine, Out, Address);
		return true;
	}
	if (!Cast<UAnimationGraph>(Graph))
	{
		return false;
	}
	Out += FString::Printf(TEXT("## %s / %s\n\n"), *GetNameSafe(Blueprint), *Graph->GetName());
	if (UEdGraphNode* Sink = AnimReadHelpers::FindSinkNode(Graph))
	{
		Out += TEXT("Pose tree (sink first, inputs indented):\n\n");
		TSet<UEdGraphNode*> Visited;
		AnimReadHelpers::WalkPoseTree(Sink, 0, Out, Visited);
	}
	else
	{
		Out += TEXT("(no result/sink node)\n");
	}
	Out += FString::Printf(TEXT("\nNodes (%d total)\n"), Graph->Nodes.Num());
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		if (Node)
		{
			Out += FString::Printf(TEXT("%s: %s\n"), *Node->GetName(), *AnimReadHelpers::NodeTitle(Node));
		}
	}
	return true;
}

void FOrlixAIModule::AppendAnimOverview(UBlueprint* Blueprint, FString& Out)
{
	const UAnimBlueprint* AnimBlueprint = Cast<UAnimBlueprint>(Blueprint);
	if (!AnimBlueprint)
	{
		return;
	}
	Out += TEXT("### Animation\n");
	if (AnimBlueprint->TargetSkeleton)
	{
		Out += FString::Printf(TEXT("- Target Skeleton: %s\n"), *AnimBlueprint->TargetSkeleton->GetPathName());
	}
	else
	{
		Out += TEXT("- Target Skeleton: None (template)\n");
	}
	const UEdGraph* AnimGraph = OrlixAIUtils::FindAnimGraph(Blueprint);
	if (!AnimGraph)
	{
		Out += TEXT("\n");
		return;
	}
	TArray<const UAnimGraphNode_StateMachineBase*> Machines;
	for (const UEdGraphNode* Node : AnimGraph->Nodes)
	{
		if (const UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node))
		{
			Machines.Add(Machine);
		}
	}
	Out += FString::Printf(TEXT("- Anim Graph: %s (%d nodes, %d state machine(s))\n"), *AnimGraph->GetName(), AnimGraph->Nodes.Num(), Machines.Num());
	for (const UAnimGraphNode_StateMachineBase* Machine : Machines)
	{
		if (UAnimationStateMachineGraph* MachineGraph = Machine->EditorStateMachineGraph)
		{
			const FString Path = FString::Printf(TEXT("%s/%s"), *AnimGraph->GetName(), *MachineGraph->GetName());
			Out += FString::Printf(TEXT("\n#### State Machine: %s (path \"%s\")\n"), *MachineGraph->GetName(), *Path);
			AnimReadHelpers::DescribeStateMachine(MachineGraph, Out, Path);
		}
	}
	Out += TEXT("\n");
}
