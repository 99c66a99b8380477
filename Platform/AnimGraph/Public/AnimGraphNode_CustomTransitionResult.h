#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNodeBase.h"

/** The pose a custom transition blend ends in. */
struct ANIMGRAPH_API FAnimNode_CustomTransitionResult : public FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	FPoseLink Result;

	bool operator==(const FAnimNode_CustomTransitionResult&) const = default;
};

/** The result of a transition's custom blend graph: the pose "Result". */
class UAnimGraphNode_CustomTransitionResult : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_CustomTransitionResult, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_CustomTransitionResult() = default;

	FAnimNode_CustomTransitionResult Node;

	bool IsSinkNode() const override { return true; }
	bool CanUserDeleteNode() const override { return false; }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
