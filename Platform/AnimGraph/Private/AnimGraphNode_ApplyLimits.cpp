#include "AnimGraphNode_ApplyLimits.h"
#include "UObject/UnrealType.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ApplyLimits, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ApplyLimits::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_ApplyLimits::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return GetControllerDescription();
}

FText UAnimGraphNode_ApplyLimits::GetTooltipText() const
{
	return FText::FromString(TEXT("Apply Limits."));
}

FText UAnimGraphNode_ApplyLimits::GetControllerDescription() const
{
	return FText::FromString(TEXT("Apply Limits"));
}

void UAnimGraphNode_ApplyLimits::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == TEXT("AngularRangeLimits"))
	{
		Node.RecalcLimits();
		ReconstructNode();
	}
}
