#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"

class UAnimGraphNode_StateMachineBase;
class UAnimStateEntryNode;

/** The graph of a state machine: its entry, states, conduits, aliases and transitions. */
class UAnimationStateMachineGraph : public UEdGraph
{
	DECLARE_CLASS_INTRINSIC(UAnimationStateMachineGraph, UEdGraph, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationStateMachineGraph() = default;

	TObjectPtr<UAnimStateEntryNode> EntryNode;
	TObjectPtr<UAnimGraphNode_StateMachineBase> OwnerAnimGraphNode;

	UAnimGraphNode_StateMachineBase* GetOwnerAnimGraphNode() const { return OwnerAnimGraphNode; }
};
