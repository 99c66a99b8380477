/*
 * Sets up a blend node with exactly two poses and names its pins after the bool value that selects
 * them. Index 0 stands for true and index 1 for false.
 */
#include "AnimGraphNode_BlendListByBool.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendListByBool, UAnimGraphNode_BlendListBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_BlendListByBool::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

UAnimGraphNode_BlendListByBool::UAnimGraphNode_BlendListByBool()
{
	// Two poses are added here because the labels below know just two values; this class offers no
	// way to add more.
	Node.AddPose();
	Node.AddPose();
}

FText UAnimGraphNode_BlendListByBool::GetTooltipText() const
{
	return FText::FromString(TEXT("Blend List (by bool)"));
}

FText UAnimGraphNode_BlendListByBool::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Blend Poses by bool"));
}

void UAnimGraphNode_BlendListByBool::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	// Pins outside an array have no true or false side and keep their name.
	if (ArrayIndex == INDEX_NONE)
	{
		return;
	}
	// True comes first: it reads better at the top.
	const TCHAR* TrueFalse = ArrayIndex == 0 ? TEXT("True") : TEXT("False");
	if (SourcePropertyName == TEXT("BlendPose"))
	{
		Pin->PinFriendlyName = FText::FromString(FString::Printf(TEXT("%s Pose"), TrueFalse));
	}
	else if (SourcePropertyName == TEXT("BlendTime"))
	{
		Pin->PinFriendlyName = FText::FromString(FString::Printf(TEXT("%s Blend Time"), TrueFalse));
	}
}
