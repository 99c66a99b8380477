/*
 * Registers a node that carries a source bone's change over to a target bone, with separate
 * switches and multipliers for translation, rotation and scale. A new node has the three switches
 * off and the multipliers at 1, so a part must be switched on before its multiplier matters. The
 * switches are shown as graph pins from the start, while the multipliers are optional pins that
 * begin hidden.
 */
#include "BoneControllers/AnimNode_CopyBoneDelta.h"

using UE::CoreUObject::AddNativeProperty;

// Accumulate is 0 and is also the constructor's choice, so a zeroed value and a fresh node agree
// on the mode. Keep these numbers equal to the C++ enumerators.
IMPLEMENT_INTRINSIC_ENUM(CopyBoneDeltaMode, TEXT("/Script/AnimGraphRuntime"), "CopyBoneDeltaMode", UEnum::ECppForm::EnumClass,
	{{TEXT("Accumulate"), 0}, {TEXT("Copy"), 1}})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_CopyBoneDelta, TEXT("/Script/AnimGraphRuntime"), {
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("SourceBone"), &FAnimNode_CopyBoneDelta::SourceBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TargetBone"), &FAnimNode_CopyBoneDelta::TargetBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bCopyTranslation"), &FAnimNode_CopyBoneDelta::bCopyTranslation, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bCopyRotation"), &FAnimNode_CopyBoneDelta::bCopyRotation, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bCopyScale"), &FAnimNode_CopyBoneDelta::bCopyScale, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("CopyMode"), &FAnimNode_CopyBoneDelta::CopyMode, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TranslationMultiplier"), &FAnimNode_CopyBoneDelta::TranslationMultiplier, EditAndRead)
		->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("RotationMultiplier"), &FAnimNode_CopyBoneDelta::RotationMultiplier, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("ScaleMultiplier"), &FAnimNode_CopyBoneDelta::ScaleMultiplier, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
})

FAnimNode_CopyBoneDelta::FAnimNode_CopyBoneDelta()
	: bCopyTranslation(false)
	, bCopyRotation(false)
	, bCopyScale(false)
	, CopyMode(CopyBoneDeltaMode::Accumulate)
	, TranslationMultiplier(1.0f)
	, RotationMultiplier(1.0f)
	, ScaleMultiplier(1.0f)
{
}
