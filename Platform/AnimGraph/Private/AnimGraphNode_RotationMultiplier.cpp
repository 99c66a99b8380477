/*
 * Skeletal control node that drives a target bone with a percentage of another bone's rotation.
 * The bone settings live in Node, and the title is put together by the helper shared with other
 * bone controls.
 */
#include "AnimGraphNode_RotationMultiplier.h"
#include "BoneControlNodeTitle.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_RotationMultiplier, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_RotationMultiplier::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_RotationMultiplier::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The title names the bone being driven, not the one whose rotation is read.
	return MakeBoneControlNodeTitle(TitleType, GetControllerDescription(), Node.TargetBone.BoneName);
}

FText UAnimGraphNode_RotationMultiplier::GetTooltipText() const
{
	return FText::FromString(TEXT("The Apply a Percentage of Rotation control drives the Rotation of a target bone at some specified percentage of the Rotation of another bone within the Skeleton."));
}

FText UAnimGraphNode_RotationMultiplier::GetControllerDescription() const
{
	return FText::FromString(TEXT("Apply a Percentage of Rotation"));
}
