/*
 * Animation graph node that modifies curves on a pose and labels its value pins with the curve
 * names.
 */
#include "AnimGraphNode_ModifyCurve.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ModifyCurve, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ModifyCurve::Node, CPF_Edit)->SetMetaData(TEXT("Category"), TEXT("Settings"));
})

FText UAnimGraphNode_ModifyCurve::GetTooltipText() const
{
	// GetNodeTitle ignores the title type, so the one passed here does not matter.
	return GetNodeTitle(ENodeTitleType::ListView);
}

FText UAnimGraphNode_ModifyCurve::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Modify Curve"));
}

FText UAnimGraphNode_ModifyCurve::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Curves"));
}

void UAnimGraphNode_ModifyCurve::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	// Values and names are paired by index: with names Blink and Smile, the CurveValues pin at
	// index 1 is labelled Smile. An index without a name keeps its existing label.
	if (SourcePropertyName == TEXT("CurveValues") && Node.CurveNames.IsValidIndex(ArrayIndex))
	{
		Pin->PinFriendlyName = FText::FromName(Node.CurveNames[ArrayIndex]);
	}
}
