/*
 * Makes the abstract state machine base placeable by adding the runtime node; the machine's graph,
 * naming and pasting are handled in the base.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_StateMachineBase.h"
#include "Animation/AnimNode_StateMachine.h"

class UAnimGraphNode_StateMachine : public UAnimGraphNode_StateMachineBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_StateMachine, UAnimGraphNode_StateMachineBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_StateMachine() = default;

	FAnimNode_StateMachine Node;
};
