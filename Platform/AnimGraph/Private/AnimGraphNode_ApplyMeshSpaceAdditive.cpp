#include "AnimGraphNode_ApplyMeshSpaceAdditive.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ApplyMeshSpaceAdditive, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ApplyMeshSpaceAdditive::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

FText UAnimGraphNode_ApplyMeshSpaceAdditive::GetTooltipText() const
{
	return FText::FromString(TEXT("Apply mesh space additive animation to normal pose"));
}

FText UAnimGraphNode_ApplyMeshSpaceAdditive::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Apply Mesh Space Additive"));
}

void UAnimGraphNode_ApplyMeshSpaceAdditive::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	Super::CustomizePinData(Pin, SourcePropertyName, ArrayIndex);
	// A shown alpha pin names the shaping its input gets.
	if (Pin->PinName == TEXT("Alpha"))
	{
		Pin->bHidden = Node.AlphaInputType != EAnimAlphaInputType::Float;
		if (!Pin->bHidden)
		{
			Pin->PinFriendlyName = Node.AlphaScaleBiasClamp.GetFriendlyName(Node.AlphaScaleBias.GetFriendlyName(Pin->PinFriendlyName));
		}
	}
	else if (Pin->PinName == TEXT("bAlphaBoolEnabled"))
	{
		Pin->bHidden = Node.AlphaInputType != EAnimAlphaInputType::Bool;
	}
	else if (Pin->PinName == TEXT("AlphaCurveName"))
	{
		Pin->bHidden = Node.AlphaInputType != EAnimAlphaInputType::Curve;
		if (!Pin->bHidden)
		{
			Pin->PinFriendlyName = Node.AlphaScaleBiasClamp.GetFriendlyName(Pin->PinFriendlyName);
		}
	}
}
