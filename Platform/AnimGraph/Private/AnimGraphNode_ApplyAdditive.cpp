#include "AnimGraphNode_ApplyAdditive.h"
#include "AnimGraphNodeAlphaOptions.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ApplyAdditive, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ApplyAdditive::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

FText UAnimGraphNode_ApplyAdditive::GetTooltipText() const
{
	return FText::FromString(TEXT("Apply additive animation to normal pose"));
}

FText UAnimGraphNode_ApplyAdditive::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Apply Additive"));
}

void UAnimGraphNode_ApplyAdditive::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	Super::CustomizePinData(Pin, SourcePropertyName, ArrayIndex);
	FAnimGraphNodeAlphaOptions::HandleCustomizePinData(Node, Pin);
}
