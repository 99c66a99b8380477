#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_TwoWayBlend.h"

/** Blends poses A and B by "Alpha"; titled "Blend", offered as "Two Way Blend". */
class ANIMGRAPH_API UAnimGraphNode_TwoWayBlend : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_TwoWayBlend, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_TwoWayBlend() = default;

	FAnimNode_TwoWayBlend BlendNode;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
