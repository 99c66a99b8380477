#include "AnimGraphNode_CCDIK.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_CCDIK, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_CCDIK::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_CCDIK::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle)
	{
		return GetControllerDescription();
	}
	// The engine's title ends with a space.
	return FText::FromString(FString::Printf(TEXT("%s\nRoot: %s - Tip: %s "), *GetControllerDescription().ToString(), *Node.RootBone.BoneName.ToString(),
		*Node.TipBone.BoneName.ToString()));
}

FText UAnimGraphNode_CCDIK::GetControllerDescription() const
{
	return FText::FromString(TEXT("CCDIK"));
}
