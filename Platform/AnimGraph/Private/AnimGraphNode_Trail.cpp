/*
 * Skeletal control node for a trailing chain of bones. Besides supplying its texts, it keeps two
 * things in step with the settings in Node: the label of the relaxation speed pin, worked out when
 * pins are customized, and the chain data, resized when the chain changes.
 */
#include "AnimGraphNode_Trail.h"
#include "BoneControlNodeTitle.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Trail, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_Trail::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

void UAnimGraphNode_Trail::PostLoad()
{
	Super::PostLoad();
	// Node is a struct, not an object, so its own load step runs only because it is forwarded
	// here.
	Node.PostLoad();
}

FText UAnimGraphNode_Trail::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return MakeBoneControlNodeTitle(TitleType, GetControllerDescription(), Node.TrailBone.BoneName);
}

FText UAnimGraphNode_Trail::GetTooltipText() const
{
	return FText::FromString(TEXT("The Trail Controller."));
}

FText UAnimGraphNode_Trail::GetControllerDescription() const
{
	return FText::FromString(TEXT("Trail controller"));
}

void UAnimGraphNode_Trail::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	Super::CustomizePinData(Pin, SourcePropertyName, ArrayIndex);
	// Tested after the base class has had its turn at the pin; a hidden pin needs no label.
	if (Pin->PinName == TEXT("RelaxationSpeedScale") && !Pin->bHidden)
	{
		Pin->PinFriendlyName = Node.RelaxationSpeedScaleInputProcessor.GetFriendlyName(Pin->PinFriendlyName);
	}
}

void UAnimGraphNode_Trail::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	const FName PropertyName = PropertyChangedEvent.GetPropertyName();
	// The members of the relaxation speed scale's input processing that change its pin's label.
	static const TArray<FName> LabelledBy = {TEXT("bMapRange"), TEXT("Min"), TEXT("Max"), TEXT("Scale"), TEXT("Bias"), TEXT("bClampResult"), TEXT("ClampMin"),
		TEXT("ClampMax"), TEXT("bInterpResult"), TEXT("InterpSpeedIncreasing"), TEXT("InterpSpeedDecreasing")};
	// The label is set only while pins are customized, so an edit to one of these members needs a
	// reconstruction to show. The test is by member name alone.
	if (LabelledBy.Contains(PropertyName))
	{
		ReconstructNode();
	}
	// A new length or end bone can change how much chain data is needed, so Node is brought up to
	// date before the base class handles the edit.
	if (PropertyName == TEXT("ChainLength") || PropertyName == TEXT("TrailBone"))
	{
		Node.EnsureChainSize();
	}
	Super::PostEditChangeProperty(PropertyChangedEvent);
}
