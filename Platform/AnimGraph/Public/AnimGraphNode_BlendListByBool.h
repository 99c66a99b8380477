#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_BlendListByBool.h"

/** Picks the true pose ("BlendPose_0") or the false pose ("BlendPose_1") by "bActiveValue". */
class UAnimGraphNode_BlendListByBool : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendListByBool, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	/** Starts with its two poses, true and false. */
	ANIMGRAPH_API UAnimGraphNode_BlendListByBool();

	FAnimNode_BlendListByBool Node;

	ANIMGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
