/*
 * Registers the skeletal control that moves an IK bone chain to meet the FK hands, and supplies
 * its texts. The runtime settings are editable through Node.
 */
#include "AnimGraphNode_HandIKRetargeting.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_HandIKRetargeting, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_HandIKRetargeting::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_HandIKRetargeting::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Every title type gets the plain description, so the bones chosen in the settings do not show
	// on the node.
	return GetControllerDescription();
}

FText UAnimGraphNode_HandIKRetargeting::GetTooltipText() const
{
	return FText::FromString(TEXT("Handle re-targeting of IK Bone chain. Moves IK bone chain to meet FK hand bones, based on HandFKWeight (to favor either side). (0 = favor left hand, 1 = favor right hand, 0.5 = equal weight)."));
}

FText UAnimGraphNode_HandIKRetargeting::GetControllerDescription() const
{
	return FText::FromString(TEXT("Hand IK Retargeting"));
}
