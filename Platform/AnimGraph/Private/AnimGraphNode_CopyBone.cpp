#include "AnimGraphNode_CopyBone.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_CopyBone, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_CopyBone::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_CopyBone::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const bool bListed = TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle;
	// Lists name the bones only once one of them is set.
	if (bListed && Node.SourceBone.BoneName.IsNone() && Node.TargetBone.BoneName.IsNone())
	{
		return GetControllerDescription();
	}
	const FString Description = GetControllerDescription().ToString();
	const FString Source = Node.SourceBone.BoneName.ToString();
	const FString Target = Node.TargetBone.BoneName.ToString();
	return FText::FromString(bListed ? FString::Printf(TEXT("%s - Source Bone: %s - Target Bone: %s"), *Description, *Source, *Target)
									 : FString::Printf(TEXT("%s\nSource Bone: %s\nTarget Bone: %s"), *Description, *Source, *Target));
}

FText UAnimGraphNode_CopyBone::GetTooltipText() const
{
	return FText::FromString(
		TEXT("The Copy Bone control copies the Transform data or any component of it - i.e. Translation, Rotation, or Scale - from one bone to another."));
}

FText UAnimGraphNode_CopyBone::GetControllerDescription() const
{
	return FText::FromString(TEXT("Copy Bone"));
}
