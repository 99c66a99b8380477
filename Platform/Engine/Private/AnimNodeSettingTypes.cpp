// Reflection of the types of anim nodes' settings: input shaping, sync groups, bone layers and curve blending.

#include "Animation/AnimData/BoneMaskFilter.h"
#include "Animation/AnimTypes.h"
#include "Animation/AnimationAsset.h"
#include "Animation/InputScaleBias.h"
#include "Curves/CurveFloat.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The names and numbers here are literals, so an enumerator added or renumbered in C++ has to be
// changed in this list as well. The form argument follows the C++ declaration: a Namespaced enum
// passes its inner type but registers the outer name, so EAnimGroupRole::Type becomes
// "EAnimGroupRole", while Regular enumerators keep their prefix in the entry, as in
// BCS_WorldSpace. The third field is optional metadata, used here to give a value a display name
// that differs from its identifier, so Float shows as "Float Value".
IMPLEMENT_INTRINSIC_ENUM(EAnimAlphaInputType, TEXT("/Script/Engine"), "EAnimAlphaInputType", UEnum::ECppForm::EnumClass,
	{{TEXT("Float"), 0, TEXT("DisplayName=Float Value")}, {TEXT("Bool"), 1, TEXT("DisplayName=Bool Value")},
		{TEXT("Curve"), 2, TEXT("DisplayName=Anim Curve Value")}})
IMPLEMENT_INTRINSIC_ENUM(EAnimGroupRole::Type, TEXT("/Script/Engine"), "EAnimGroupRole", UEnum::ECppForm::Namespaced,
	{{TEXT("CanBeLeader"), 0}, {TEXT("AlwaysFollower"), 1}, {TEXT("AlwaysLeader"), 2}, {TEXT("TransitionLeader"), 3},
		{TEXT("TransitionFollower"), 4}, {TEXT("ExclusiveAlwaysLeader"), 5}})
IMPLEMENT_INTRINSIC_ENUM(EAnimSyncMethod, TEXT("/Script/Engine"), "EAnimSyncMethod", UEnum::ECppForm::EnumClass,
	{{TEXT("DoNotSync"), 0}, {TEXT("SyncGroup"), 1}, {TEXT("Graph"), 2}})
IMPLEMENT_INTRINSIC_ENUM(ECurveBlendOption::Type, TEXT("/Script/Engine"), "ECurveBlendOption", UEnum::ECppForm::Namespaced,
	{{TEXT("Override"), 0}, {TEXT("DoNotOverride"), 1}, {TEXT("NormalizeByWeight"), 2}, {TEXT("BlendByWeight"), 3}, {TEXT("UseBasePose"), 4},
		{TEXT("UseMaxValue"), 5}, {TEXT("UseMinValue"), 6}})

IMPLEMENT_INTRINSIC_ENUM(EBoneControlSpace, TEXT("/Script/Engine"), "EBoneControlSpace", UEnum::ECppForm::Regular,
	{{TEXT("BCS_WorldSpace"), 0, TEXT("DisplayName=World Space")}, {TEXT("BCS_ComponentSpace"), 1, TEXT("DisplayName=Component Space")},
		{TEXT("BCS_ParentBoneSpace"), 2, TEXT("DisplayName=Parent Bone Space")}, {TEXT("BCS_BoneSpace"), 3, TEXT("DisplayName=Bone Space")}, {TEXT("BCS_MAX"), 4}})
IMPLEMENT_INTRINSIC_ENUM(EBoneRotationSource, TEXT("/Script/Engine"), "EBoneRotationSource", UEnum::ECppForm::Regular,
	{{TEXT("BRS_KeepComponentSpaceRotation"), 0, TEXT("DisplayName=No Change (Preserve Existing Component Space Rotation)")},
		{TEXT("BRS_KeepLocalSpaceRotation"), 1, TEXT("DisplayName=Maintain Local Rotation Relative to Parent")},
		{TEXT("BRS_CopyFromTarget"), 2, TEXT("DisplayName=Copy Target Rotation")}})
IMPLEMENT_INTRINSIC_ENUM(EBoneAxis, TEXT("/Script/Engine"), "EBoneAxis", UEnum::ECppForm::Regular,
	{{TEXT("BA_X"), 0, TEXT("DisplayName=X Axis")}, {TEXT("BA_Y"), 1, TEXT("DisplayName=Y Axis")}, {TEXT("BA_Z"), 2, TEXT("DisplayName=Z Axis")}})
IMPLEMENT_INTRINSIC_ENUM(EComponentType::Type, TEXT("/Script/Engine"), "EComponentType", UEnum::ECppForm::Namespaced,
	{{TEXT("None"), 0}, {TEXT("TranslationX"), 1}, {TEXT("TranslationY"), 2}, {TEXT("TranslationZ"), 3}, {TEXT("RotationX"), 4}, {TEXT("RotationY"), 5},
		{TEXT("RotationZ"), 6}, {TEXT("Scale"), 7, TEXT("DisplayName=Scale (largest component)")}, {TEXT("ScaleX"), 8}, {TEXT("ScaleY"), 9}, {TEXT("ScaleZ"), 10}})

IMPLEMENT_INTRINSIC_STRUCT(FInputScaleBias, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Scale"), &FInputScaleBias::Scale, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("Bias"), &FInputScaleBias::Bias, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_INTRINSIC_STRUCT(FInputRange, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Min"), &FInputRange::Min, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("Max"), &FInputRange::Max, CPF_Edit | CPF_BlueprintVisible);
})

namespace
{
	/** FInputScaleBiasClamp and its constants carry the same settings under the same names. */
	template <typename T>
	void AddScaleBiasClampProperties(UScriptStruct* Struct)
	{
		// One set of flags serves every property below, which keeps the two structs equally
		// editable in the details panel and equally visible to Blueprints. A setting that needs
		// other flags must stop using this constant, or it changes both structs at once.
		const EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
		// The member pointer depends on T, so each struct must declare a member of exactly this
		// name or its instantiation fails to compile. C++ cannot form a pointer to a bitfield, so
		// the three bool settings have to remain whole bool members; turning one into a bitfield
		// would call for AddNativeBitfieldProperty and a setter instead.
		AddNativeProperty(Struct, TEXT("bMapRange"), &T::bMapRange, Flags);
		AddNativeProperty(Struct, TEXT("bClampResult"), &T::bClampResult, Flags);
		AddNativeProperty(Struct, TEXT("bInterpResult"), &T::bInterpResult, Flags);
		// The string is the name reflection looks the property up by, and the compiler does not
		// compare it with the member beside it. Renaming the C++ member alone breaks the build,
		// but altering the string alone still builds and changes the name that lookups must use.
		AddNativeProperty(Struct, TEXT("InRange"), &T::InRange, Flags);
		AddNativeProperty(Struct, TEXT("OutRange"), &T::OutRange, Flags);
		// FInputScaleBias registers a Scale and a Bias too, but no super struct is set for the
		// types filled here, so nothing is inherited and both have to be added again.
		AddNativeProperty(Struct, TEXT("Scale"), &T::Scale, Flags);
		AddNativeProperty(Struct, TEXT("Bias"), &T::Bias, Flags);
		AddNativeProperty(Struct, TEXT("ClampMin"), &T::ClampMin, Flags);
		AddNativeProperty(Struct, TEXT("ClampMax"), &T::ClampMax, Flags);
		// The two interpolation speeds are separate properties, so a rising and a falling value
		// can be given different rates; setting one leaves the other as it was.
		AddNativeProperty(Struct, TEXT("InterpSpeedIncreasing"), &T::InterpSpeedIncreasing, Flags);
		AddNativeProperty(Struct, TEXT("InterpSpeedDecreasing"), &T::InterpSpeedDecreasing, Flags);
	}
}

// Both structs run the same template, so each receives the same eleven properties in the same
// order, and a setting added there appears in both. They are still unrelated reflected types:
// neither names the other as its super struct.
IMPLEMENT_INTRINSIC_STRUCT(FInputScaleBiasClamp, TEXT("/Script/Engine"), { AddScaleBiasClampProperties<FInputScaleBiasClamp>(Struct); })
IMPLEMENT_INTRINSIC_STRUCT(FInputScaleBiasClampConstants, TEXT("/Script/Engine"), { AddScaleBiasClampProperties<FInputScaleBiasClampConstants>(Struct); })
IMPLEMENT_INTRINSIC_STRUCT(FInputAlphaBoolBlend, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("BlendInTime"), &FInputAlphaBoolBlend::BlendInTime, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("BlendOutTime"), &FInputAlphaBoolBlend::BlendOutTime, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("BlendOption"), &FInputAlphaBoolBlend::BlendOption, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Struct, TEXT("CustomCurve"), &FInputAlphaBoolBlend::CustomCurve, CPF_Edit | CPF_BlueprintVisible);
})

IMPLEMENT_INTRINSIC_STRUCT(FPerBoneBlendWeight, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("SourceIndex"), &FPerBoneBlendWeight::SourceIndex);
	AddNativeProperty(Struct, TEXT("BlendWeight"), &FPerBoneBlendWeight::BlendWeight);
})
IMPLEMENT_INTRINSIC_STRUCT(FBranchFilter, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("BoneName"), &FBranchFilter::BoneName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("BlendDepth"), &FBranchFilter::BlendDepth, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FInputBlendPose, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("BranchFilters"), &FInputBlendPose::BranchFilters, CPF_Edit);
})
