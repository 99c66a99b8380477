/*
 * Common base for the skeletal control nodes. It gives them a component-space output pin, passes
 * their pins to the shared alpha handling and uses the controller description as the default
 * tooltip.
 */
#include "AnimGraphNode_SkeletalControlBase.h"
#include "AnimGraphNodeAlphaOptions.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_SkeletalControlBase, UAnimGraphNode_Base, {})

FText UAnimGraphNode_SkeletalControlBase::GetTooltipText() const
{
	return GetControllerDescription();
}

void UAnimGraphNode_SkeletalControlBase::CreateOutputPins()
{
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FComponentSpacePoseLink::StaticStruct(), TEXT("Pose"));
}

void UAnimGraphNode_SkeletalControlBase::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	Super::CustomizePinData(Pin, SourcePropertyName, ArrayIndex);
	// GetNode reaches the runtime struct that each derived class holds, as this class registers
	// none itself.
	FAnimGraphNodeAlphaOptions::HandleCustomizePinData(*GetNode(), Pin);
}

FText UAnimGraphNode_SkeletalControlBase::GetControllerDescription() const
{
	// Placeholder text that shows up as the tooltip of a derived class that overrides neither
	// method.
	return FText::FromString(TEXT("Implement me"));
}
