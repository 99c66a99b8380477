/*
 * Skeletal control node for watching one bone while debugging. The title names the bone held in
 * Node, and the Alpha pin is kept out of sight.
 */
#include "AnimGraphNode_ObserveBone.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ObserveBone, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ObserveBone::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_ObserveBone::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Only list and menu titles leave out an unset bone; on the node itself the title then reads
	// "Observe Bone: None". With the bone hand_l, each title type gives "Observe Bone: hand_l".
	if ((TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle) && Node.BoneToObserve.BoneName.IsNone())
	{
		return GetControllerDescription();
	}
	return FText::FromString(FString::Printf(TEXT("%s: %s"), *GetControllerDescription().ToString(), *Node.BoneToObserve.BoneName.ToString()));
}

FText UAnimGraphNode_ObserveBone::GetTooltipText() const
{
	return FText::FromString(TEXT("Observes a bone for debugging purposes"));
}

void UAnimGraphNode_ObserveBone::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	// The pin is found by its own name and hidden, not removed.
	if (Pin->PinName == TEXT("Alpha"))
	{
		Pin->bHidden = true;
	}
}

FText UAnimGraphNode_ObserveBone::GetControllerDescription() const
{
	return FText::FromString(TEXT("Observe Bone"));
}
