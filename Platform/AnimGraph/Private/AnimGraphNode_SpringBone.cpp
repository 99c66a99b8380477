/*
 * Skeletal control node that applies a spring solver to a bone, limiting how far it stretches from
 * its reference position. The bone and spring settings live in Node, and the controller
 * description serves as the fixed part of the title.
 */
#include "AnimGraphNode_SpringBone.h"
#include "BoneControlNodeTitle.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_SpringBone, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_SpringBone::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_SpringBone::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The bone's name is read from Node on each call, so the title follows the current choice.
	return MakeBoneControlNodeTitle(TitleType, GetControllerDescription(), Node.SpringBone.BoneName);
}

FText UAnimGraphNode_SpringBone::GetTooltipText() const
{
	return FText::FromString(TEXT("The Spring Controller applies a spring solver that can be used to limit how far a bone can stretch from its reference pose position and apply a force in the opposite direction."));
}

FText UAnimGraphNode_SpringBone::GetControllerDescription() const
{
	return FText::FromString(TEXT("Spring controller"));
}
