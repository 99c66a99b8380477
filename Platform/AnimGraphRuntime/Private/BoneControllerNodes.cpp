// Reflection of the runtime nodes of the skeletal controls (the base's pose and alpha, and the bones each control
// reads or changes) and of Rotate Root Bone.

#include "AnimNodeCategories.h"
#include "AnimNodes/AnimNode_RotateRootBone.h"
#include "BoneControllers/AnimNode_CCDIK.h"
#include "BoneControllers/AnimNode_CopyBone.h"
#include "BoneControllers/AnimNode_LookAt.h"
#include "BoneControllers/AnimNode_ModifyBone.h"
#include "BoneControllers/AnimNode_ObserveBone.h"
#include "BoneControllers/AnimNode_ResetRoot.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "BoneControllers/AnimNode_TwoBoneIK.h"
#include "UObject/IntrinsicReflection.h"

using UE::AnimGraphRuntime::Private::SetCategories;
using UE::CoreUObject::AddNativeBitfieldProperty;
using UE::CoreUObject::AddNativeProperty;

// The Regular form marks a plain, unscoped enum, so the entries keep their BMM_ prefix and
// DisplayName supplies the friendlier text: BMM_Replace, value 1, is shown as "Replace Existing".
// EInterpolationBlend further down uses the Namespaced form instead, because its C++ type is an
// enum called Type inside a namespace, and its entries need no prefix. In both, the listed numbers
// have to agree with the C++ values. FAnimNode_ModifyBone has three separate mode members, for
// translation, rotation and scale, so one channel can be replaced while another is left alone.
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
	// The editor's categories, which its optional-pin records carry.
	for (const TCHAR* Name : {TEXT("AlphaInputType"), TEXT("bAlphaBoolEnabled"), TEXT("Alpha"), TEXT("AlphaScaleBias"), TEXT("AlphaBoolBlend"), TEXT("AlphaCurveName"),
			 TEXT("AlphaScaleBiasClamp")})
	{
		// The lookup result is used without a null check, so this loop has to stay after the
		// registrations above, and a renamed member must be renamed in the list as well.
		// ActualAlpha is left out: it is transient runtime state with no edit flag. The controls
		// below that name this struct as their super struct inherit these members with their
		// categories, so they register just what they add. FAnimNode_RotateRootBone derives from
		// FAnimNode_Base instead and gets none of them.
		Struct->FindPropertyByName(Name)->SetMetaData(TEXT("Category"), TEXT("Alpha"));
	}
	Struct->FindPropertyByName(TEXT("ComponentPose"))->SetMetaData(TEXT("Category"), TEXT("Links"));
	LODThreshold->SetMetaData(TEXT("Category"), TEXT("Performance"));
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
	Struct->FindPropertyByName(TEXT("BoneToModify"))->SetMetaData(TEXT("Category"), TEXT("SkeletalControl"));
	for (const TCHAR* Part : {TEXT("Translation"), TEXT("Rotation"), TEXT("Scale")})
	{
		// The three channels follow one naming pattern, so the nine names are built instead of
		// listed. For Translation the loop visits Translation, TranslationMode and
		// TranslationSpace. This holds as long as each channel keeps a value, a Mode and a Space
		// member with exactly these suffixes; a channel lacking one would make the lookup below
		// return null. BoneToModify does not fit the pattern and gets its category on its own
		// above.
		for (const FString& Name : {FString(Part), FString(Part) + TEXT("Mode"), FString(Part) + TEXT("Space")})
		{
			// The category is the channel's name, not the member's, so RotationMode and
			// RotationSpace are grouped with Rotation under "Rotation". The lookup takes an FName,
			// hence the conversion from the joined string. The controls below whose categories
			// follow no such pattern, such as FAnimNode_TwoBoneIK, hand explicit member and
			// category pairs to SetCategories, which has the same need for members to be
			// registered first.
			Struct->FindPropertyByName(FName(*Name))->SetMetaData(TEXT("Category"), Part);
		}
	}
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
	SetCategories(Struct, {{TEXT("IKBone"), TEXT("IK")}, {TEXT("StartStretchRatio"), TEXT("IK")}, {TEXT("MaxStretchScale"), TEXT("IK")}, {TEXT("EffectorLocation"), TEXT("Effector")},
		{TEXT("EffectorTarget"), TEXT("Effector")}, {TEXT("JointTargetLocation"), TEXT("JointTarget")}, {TEXT("JointTarget"), TEXT("JointTarget")}, {TEXT("TwistAxis"), TEXT("IK")},
		{TEXT("EffectorLocationSpace"), TEXT("Effector")}, {TEXT("JointTargetLocationSpace"), TEXT("JointTarget")}, {TEXT("bAllowStretching"), TEXT("IK")},
		{TEXT("bTakeRotationFromEffectorSpace"), TEXT("IK")}, {TEXT("bMaintainEffectorRelRot"), TEXT("IK")}, {TEXT("bAllowTwist"), TEXT("IK")}});
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_CopyBone, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("SourceBone"), &FAnimNode_CopyBone::SourceBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TargetBone"), &FAnimNode_CopyBone::TargetBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bCopyTranslation"), &FAnimNode_CopyBone::bCopyTranslation, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bCopyRotation"), &FAnimNode_CopyBone::bCopyRotation, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bCopyScale"), &FAnimNode_CopyBone::bCopyScale, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("ControlSpace"), &FAnimNode_CopyBone::ControlSpace, CPF_Edit);
	SetCategories(Struct, {{TEXT("SourceBone"), TEXT("Copy")}, {TEXT("TargetBone"), TEXT("Copy")}, {TEXT("bCopyTranslation"), TEXT("Copy")}, {TEXT("bCopyRotation"), TEXT("Copy")},
		{TEXT("bCopyScale"), TEXT("Copy")}, {TEXT("ControlSpace"), TEXT("Copy")}});
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ObserveBone, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("BoneToObserve"), &FAnimNode_ObserveBone::BoneToObserve, CPF_Edit);
	AddNativeProperty(Struct, TEXT("DisplaySpace"), &FAnimNode_ObserveBone::DisplaySpace, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bRelativeToRefPose"), &FAnimNode_ObserveBone::bRelativeToRefPose, CPF_Edit);
	// The reading: saved, but not edited.
	AddNativeProperty(Struct, TEXT("Translation"), &FAnimNode_ObserveBone::Translation);
	AddNativeProperty(Struct, TEXT("Rotation"), &FAnimNode_ObserveBone::Rotation);
	AddNativeProperty(Struct, TEXT("Scale"), &FAnimNode_ObserveBone::Scale);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ResetRoot, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_CCDIK, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("EffectorLocation"), &FAnimNode_CCDIK::EffectorLocation, CPF_Edit)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("EffectorLocationSpace"), &FAnimNode_CCDIK::EffectorLocationSpace, CPF_Edit);
	AddNativeProperty(Struct, TEXT("EffectorTarget"), &FAnimNode_CCDIK::EffectorTarget, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TipBone"), &FAnimNode_CCDIK::TipBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RootBone"), &FAnimNode_CCDIK::RootBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Precision"), &FAnimNode_CCDIK::Precision, CPF_Edit);
	AddNativeProperty(Struct, TEXT("MaxIterations"), &FAnimNode_CCDIK::MaxIterations, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bStartFromTail"), &FAnimNode_CCDIK::bStartFromTail, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bEnableRotationLimit"), &FAnimNode_CCDIK::bEnableRotationLimit, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RotationLimitPerJoints"), &FAnimNode_CCDIK::RotationLimitPerJoints, CPF_Edit | CPF_EditFixedSize);
})

IMPLEMENT_INTRINSIC_ENUM(EInterpolationBlend::Type, TEXT("/Script/AnimGraphRuntime"), "EInterpolationBlend", UEnum::ECppForm::Namespaced,
	{{TEXT("Linear"), 0}, {TEXT("Cubic"), 1}, {TEXT("Sinusoidal"), 2}, {TEXT("EaseInOutExponent2"), 3}, {TEXT("EaseInOutExponent3"), 4},
		{TEXT("EaseInOutExponent4"), 5}, {TEXT("EaseInOutExponent5"), 6}, {TEXT("MAX"), 7}})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_LookAt, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("BoneToModify"), &FAnimNode_LookAt::BoneToModify, CPF_Edit);
	AddNativeProperty(Struct, TEXT("LookAtTarget"), &FAnimNode_LookAt::LookAtTarget, CPF_Edit);
	AddNativeProperty(Struct, TEXT("LookAtLocation"), &FAnimNode_LookAt::LookAtLocation, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("LookAt_Axis"), &FAnimNode_LookAt::LookAt_Axis, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bUseLookUpAxis"), &FAnimNode_LookAt::bUseLookUpAxis, CPF_Edit);
	AddNativeProperty(Struct, TEXT("InterpolationType"), &FAnimNode_LookAt::InterpolationType, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("LookUp_Axis"), &FAnimNode_LookAt::LookUp_Axis, CPF_Edit);
	AddNativeProperty(Struct, TEXT("LookAtClamp"), &FAnimNode_LookAt::LookAtClamp, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("InterpolationTime"), &FAnimNode_LookAt::InterpolationTime, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("InterpolationTriggerThreashold"), &FAnimNode_LookAt::InterpolationTriggerThreashold, EditAndRead)
		->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	SetCategories(Struct, {{TEXT("BoneToModify"), TEXT("SkeletalControl")}, {TEXT("LookAtTarget"), TEXT("Target")}, {TEXT("LookAtLocation"), TEXT("Target")},
		{TEXT("LookAt_Axis"), TEXT("SkeletalControl")}, {TEXT("bUseLookUpAxis"), TEXT("SkeletalControl")}, {TEXT("InterpolationType"), TEXT("SkeletalControl")},
		{TEXT("LookUp_Axis"), TEXT("SkeletalControl")}, {TEXT("LookAtClamp"), TEXT("SkeletalControl")}, {TEXT("InterpolationTime"), TEXT("SkeletalControl")},
		{TEXT("InterpolationTriggerThreashold"), TEXT("SkeletalControl")}});
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_RotateRootBone, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("BasePose"), &FAnimNode_RotateRootBone::BasePose, EditAndRead);
	AddNativeProperty(Struct, TEXT("Pitch"), &FAnimNode_RotateRootBone::Pitch, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Yaw"), &FAnimNode_RotateRootBone::Yaw, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("PitchScaleBiasClamp"), &FAnimNode_RotateRootBone::PitchScaleBiasClamp, EditAndRead);
	AddNativeProperty(Struct, TEXT("YawScaleBiasClamp"), &FAnimNode_RotateRootBone::YawScaleBiasClamp, EditAndRead);
	AddNativeProperty(Struct, TEXT("MeshToComponent"), &FAnimNode_RotateRootBone::MeshToComponent, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("bRotateRootMotionAttribute"), &FAnimNode_RotateRootBone::bRotateRootMotionAttribute, EditAndRead);
})
