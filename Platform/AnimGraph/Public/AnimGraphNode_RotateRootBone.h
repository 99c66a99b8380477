#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_RotateRootBone.h"

/** "Rotate Root Bone": turns the root of a local-space pose by a pitch and a yaw; a pose node, not a skeletal control. */
class UAnimGraphNode_RotateRootBone : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_RotateRootBone, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_RotateRootBone() = default;

	FAnimNode_RotateRootBone Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
};
