#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_LayeredBoneBlend.h"

/** Blends "BlendPoses_N" over "BasePose" per bone branch, weighted by "BlendWeights_N". */
class UAnimGraphNode_LayeredBoneBlend : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_LayeredBoneBlend, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	/** Starts with one blended pose. */
	ANIMGRAPH_API UAnimGraphNode_LayeredBoneBlend();

	FAnimNode_LayeredBoneBlend Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
