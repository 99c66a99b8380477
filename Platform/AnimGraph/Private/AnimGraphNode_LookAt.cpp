/*
 * Registers the editor node for a bone control that turns a bone towards a target, with search
 * keywords, and builds its title from the controller description and the chosen bone.
 */
#include "AnimGraphNode_LookAt.h"
#include "BoneControlNodeTitle.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_LookAt, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_LookAt::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
	Class->SetMetaData(TEXT("Keywords"), TEXT("Look At, Follow, Trace, Track"));
})

FText UAnimGraphNode_LookAt::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The bone's name is read on each call, so a title asked for after an edit uses the new bone.
	return MakeBoneControlNodeTitle(TitleType, GetControllerDescription(), Node.BoneToModify.BoneName);
}

FText UAnimGraphNode_LookAt::GetTooltipText() const
{
	return FText::FromString(TEXT("This node allow a bone to trace or follow another bone"));
}

FText UAnimGraphNode_LookAt::GetControllerDescription() const
{
	return FText::FromString(TEXT("Look At"));
}
