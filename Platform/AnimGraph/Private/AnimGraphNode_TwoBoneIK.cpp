/*
 * Editor node for the two-bone IK control, pairing the editable runtime struct with its title,
 * tooltip and description. The title comes from a shared helper that is given the description and
 * the IK bone's name.
 */
#include "AnimGraphNode_TwoBoneIK.h"
#include "BoneControlNodeTitle.h"
#include "UObject/IntrinsicReflection.h"

// bEnableDebugDraw is registered on the editor node, beside the runtime struct and not within it.
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_TwoBoneIK, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_TwoBoneIK::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
	UE::CoreUObject::AddNativeProperty(Class, TEXT("bEnableDebugDraw"), &UAnimGraphNode_TwoBoneIK::bEnableDebugDraw, CPF_Edit);
})

FText UAnimGraphNode_TwoBoneIK::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return MakeBoneControlNodeTitle(TitleType, GetControllerDescription(), Node.IKBone.BoneName);
}

FText UAnimGraphNode_TwoBoneIK::GetTooltipText() const
{
	return FText::FromString(TEXT("The Two Bone IK control applies an inverse kinematic (IK) solver to a 3-joint chain, such as the limbs of a character."));
}

FText UAnimGraphNode_TwoBoneIK::GetControllerDescription() const
{
	return FText::FromString(TEXT("Two Bone IK"));
}
