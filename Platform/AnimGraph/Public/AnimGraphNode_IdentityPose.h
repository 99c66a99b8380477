/*
 * Offers the identity additive as a source node, adding only a constructor and its texts to the
 * reference pose base.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_RefPoseBase.h"

/** "Additive Identity Pose": the additive pose that changes nothing. */
class UAnimGraphNode_IdentityPose : public UAnimGraphNode_RefPoseBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_IdentityPose, UAnimGraphNode_RefPoseBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	/* No runtime node is declared here, so the constructor works on inherited state. */
	UAnimGraphNode_IdentityPose();

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
