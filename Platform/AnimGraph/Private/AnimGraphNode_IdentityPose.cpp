/*
 * Sets up the editor graph node for an additive reference pose: the constructor fixes the pose
 * type on the wrapped Node, while the category, tooltip and title only affect what the editor
 * shows.
 */
#include "AnimGraphNode_IdentityPose.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_IdentityPose, UAnimGraphNode_RefPoseBase, {
	// The engine files the reference pose nodes under their base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Poses"));
})

UAnimGraphNode_IdentityPose::UAnimGraphNode_IdentityPose()
{
	Node.SetRefPoseType(EIT_Additive);
}

FText UAnimGraphNode_IdentityPose::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns identity pose."));
}

FText UAnimGraphNode_IdentityPose::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Additive Identity Pose"));
}
