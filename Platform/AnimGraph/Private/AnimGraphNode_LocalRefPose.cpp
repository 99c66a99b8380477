/*
 * Sets up the editor graph node for a local space reference pose: the constructor fixes the pose
 * type on the wrapped Node, and the remaining code supplies editor texts.
 */
#include "AnimGraphNode_LocalRefPose.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_LocalRefPose, UAnimGraphNode_RefPoseBase, {
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Poses"));
})

UAnimGraphNode_LocalRefPose::UAnimGraphNode_LocalRefPose()
{
	Node.SetRefPoseType(EIT_LocalSpace);
}

FText UAnimGraphNode_LocalRefPose::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns local space reference pose."));
}

FText UAnimGraphNode_LocalRefPose::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Local Space Ref Pose"));
}
