// Reflection of the runtime nodes of the skeletal controls: the base's pose and alpha, and the bone each control changes.

#include "BoneControllers/AnimNode_ModifyBone.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_TwoBoneIK.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeBitfieldProperty;
using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_ENUM(EBoneModificationMode, TEXT("/Script/AnimGraphRuntime"), "EBoneModificationMode", UEnum::ECppForm::Regular,
	{{TEXT("BMM_Ignore"), 0, TEXT("DisplayName=Ignore")}, {TEXT("BMM_Replace"), 1, TEXT("DisplayName=Replace Existing")},
		{TEXT("BMM_Additive"), 2, TEXT("DisplayName=Add to Existing")}})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_SkeletalControlBase, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("ComponentPose"), &FAnimNode_SkeletalControlBase::ComponentPose, EditAndRead);
	FProperty* LODThreshold = AddNativeProperty(Struct, TEXT("LODThreshold"), &FAnimNode_SkeletalControlBase::LODThreshold, EditAndRead);
	LODThreshold->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	LODThreshold->SetMetaData(TEXT("DisplayName"), TEXT("LOD Threshold"));
	AddNativeProperty(Struct, TEXT("ActualAlpha"), &FAnimNode_SkeletalControlBase::ActualAlpha, CPF_Transient);
	AddNativeProperty(Struct, TEXT("AlphaInputType"), &FAnimNode_SkeletalControlBase::AlphaInputType, EditAndRead);
	FProperty* AlphaBoolEnabled = AddNativeProperty(Struct, TEXT("bAlphaBoolEnabled"), &FAnimNode_SkeletalControlBase::bAlphaBoolEnabled, EditAndRead);
	AlphaBoolEnabled->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AlphaBoolEnabled->SetMetaData(TEXT("DisplayName"), TEXT("bEnabled"));
	AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_SkeletalControlBase::Alpha, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBias"), &FAnimNode_SkeletalControlBase::AlphaScaleBias, EditAndRead);
	AddNativeProperty(Struct, TEXT("AlphaBoolBlend"), &FAnimNode_SkeletalControlBase::AlphaBoolBlend, EditAndRead)->SetMetaData(TEXT("DisplayName"), TEXT("Blend Settings"));
	AddNativeProperty(Struct, TEXT("AlphaCurveName"), &FAnimNode_SkeletalControlBase::AlphaCurveName, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBiasClamp"), &FAnimNode_SkeletalControlBase::AlphaScaleBiasClamp, EditAndRead);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ModifyBone, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("BoneToModify"), &FAnimNode_ModifyBone::BoneToModify, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Translation"), &FAnimNode_ModifyBone::Translation, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Rotation"), &FAnimNode_ModifyBone::Rotation, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Scale"), &FAnimNode_ModifyBone::Scale, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("TranslationMode"), &FAnimNode_ModifyBone::TranslationMode, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RotationMode"), &FAnimNode_ModifyBone::RotationMode, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ScaleMode"), &FAnimNode_ModifyBone::ScaleMode, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TranslationSpace"), &FAnimNode_ModifyBone::TranslationSpace, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RotationSpace"), &FAnimNode_ModifyBone::RotationSpace, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ScaleSpace"), &FAnimNode_ModifyBone::ScaleSpace, CPF_Edit);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_TwoBoneIK, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("IKBone"), &FAnimNode_TwoBoneIK::IKBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("StartStretchRatio"), &FAnimNode_TwoBoneIK::StartStretchRatio, CPF_Edit);
	AddNativeProperty(Struct, TEXT("MaxStretchScale"), &FAnimNode_TwoBoneIK::MaxStretchScale, CPF_Edit);
	AddNativeProperty(Struct, TEXT("EffectorLocation"), &FAnimNode_TwoBoneIK::EffectorLocation, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("EffectorTarget"), &FAnimNode_TwoBoneIK::EffectorTarget, CPF_Edit);
	AddNativeProperty(Struct, TEXT("JointTargetLocation"), &FAnimNode_TwoBoneIK::JointTargetLocation, CPF_Edit | CPF_BlueprintVisible)
		->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("JointTarget"), &FAnimNode_TwoBoneIK::JointTarget, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TwistAxis"), &FAnimNode_TwoBoneIK::TwistAxis, CPF_Edit);
	AddNativeProperty(Struct, TEXT("EffectorLocationSpace"), &FAnimNode_TwoBoneIK::EffectorLocationSpace, CPF_Edit);
	AddNativeProperty(Struct, TEXT("JointTargetLocationSpace"), &FAnimNode_TwoBoneIK::JointTargetLocationSpace, CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_TwoBoneIK>(Struct, TEXT("bAllowStretching"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_TwoBoneIK, bAllowStretching), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_TwoBoneIK>(Struct, TEXT("bTakeRotationFromEffectorSpace"),
		ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_TwoBoneIK, bTakeRotationFromEffectorSpace), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_TwoBoneIK>(Struct, TEXT("bMaintainEffectorRelRot"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_TwoBoneIK, bMaintainEffectorRelRot), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_TwoBoneIK>(Struct, TEXT("bAllowTwist"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_TwoBoneIK, bAllowTwist), CPF_Edit);
})
