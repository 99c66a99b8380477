#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_StateResult.h"

/** The result of a state's graph: the pose the state plays. */
class UAnimGraphNode_StateResult : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_StateResult, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_StateResult() = default;

	FAnimNode_StateResult Node;

	/** Functions of the Animation Blueprint called as the state is entered, fully blended in, exited and fully blended out. */
	FMemberReference StateEntryFunction;
	FMemberReference StateFullyBlendedInFunction;
	FMemberReference StateExitFunction;
	FMemberReference StateFullyBlendedOutFunction;

	bool IsSinkNode() const override { return true; }
	bool IsNodeRootSet() const override { return true; }
	bool CanUserDeleteNode() const override { return false; }
	/** The graph has exactly one: a copy of it is never pasted. */
	bool CanDuplicateNode() const override { return false; }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
