/*
 * Editor node that blends two poses, with its settings in the editable BlendNode struct.
 */
#include "AnimGraphNode_TwoWayBlend.h"
#include "AnimGraphNodeAlphaOptions.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_TwoWayBlend, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("BlendNode"), &UAnimGraphNode_TwoWayBlend::BlendNode, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

FText UAnimGraphNode_TwoWayBlend::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Only the menu title gets the long name; a list view shows "Blend" too.
	return FText::FromString(TitleType == ENodeTitleType::MenuTitle ? TEXT("Two Way Blend") : TEXT("Blend"));
}

void UAnimGraphNode_TwoWayBlend::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	Super::CustomizePinData(Pin, SourcePropertyName, ArrayIndex);
	// Runs after the base customisation, so the alpha handling has the last word on the pin.
	FAnimGraphNodeAlphaOptions::HandleCustomizePinData(BlendNode, Pin);
}
