/*
 * Skeletal control node that changes the translation, rotation or scale of one bone. Its title
 * combines the controller description with the bone chosen in Node, and compilation warns when the
 * settings would leave the bone untouched.
 */
#include "AnimGraphNode_ModifyBone.h"
#include "BoneControlNodeTitle.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ModifyBone, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ModifyBone::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
	Class->SetMetaData(TEXT("Keywords"), TEXT("Modify Transform"));
})

FText UAnimGraphNode_ModifyBone::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return MakeBoneControlNodeTitle(TitleType, GetControllerDescription(), Node.BoneToModify.BoneName);
}

FText UAnimGraphNode_ModifyBone::GetTooltipText() const
{
	return FText::FromString(TEXT("The Transform Bone node alters the transform - i.e. Translation, Rotation, or Scale - of the bone"));
}

void UAnimGraphNode_ModifyBone::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	// All three modes must be Ignore to warn: with only ScaleMode set to something else, the node
	// has work to do and nothing is logged.
	if (Node.TranslationMode == BMM_Ignore && Node.RotationMode == BMM_Ignore && Node.ScaleMode == BMM_Ignore)
	{
		MessageLog.Warning(TEXT("@@ - No components to modify selected.  Either Rotation, Translation, or Scale should be set to something other than Ignore"), this);
	}
	// The base checks run whether or not the warning was logged.
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
}

FText UAnimGraphNode_ModifyBone::GetControllerDescription() const
{
	return FText::FromString(TEXT("Transform (Modify) Bone"));
}
