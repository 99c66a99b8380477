/*
 * Registers a node that makes a chain of bones trail behind its parent's motion, along with the
 * planar and rotation limit structs, and keeps its loaded data consistent. PostLoad first turns an
 * old single relaxation value into the relaxation curve, then calls EnsureChainSize. That method
 * gives RotationLimits and RotationOffsets one entry for each of the ChainLength bones, and it has
 * to run again whenever ChainLength changes. The constructor leaves both arrays unsized, even
 * though ChainLength starts at 2. bHadValidStrength and bEditorDebugEnabled are initialised but
 * not registered, so reflection does not see them.
 */
#include "BoneControllers/AnimNode_Trail.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeBitfieldProperty;
using UE::CoreUObject::AddNativeProperty;

// The two limit structs have no parent struct, unlike the node. In the node's own registration,
// the EditCondition texts name other properties, such as bLimitRotation for the rotation arrays,
// so renaming one of those flags means updating the texts that refer to it.
IMPLEMENT_INTRINSIC_STRUCT(FAnimPhysPlanarLimit, TEXT("/Script/AnimGraphRuntime"), {
	AddNativeProperty(Struct, TEXT("DrivingBone"), &FAnimPhysPlanarLimit::DrivingBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("PlaneTransform"), &FAnimPhysPlanarLimit::PlaneTransform, CPF_Edit);
})

IMPLEMENT_INTRINSIC_STRUCT(FRotationLimit, TEXT("/Script/AnimGraphRuntime"), {
	AddNativeProperty(Struct, TEXT("LimitMin"), &FRotationLimit::LimitMin, CPF_Edit);
	AddNativeProperty(Struct, TEXT("LimitMax"), &FRotationLimit::LimitMax, CPF_Edit);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_Trail, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("TrailBone"), &FAnimNode_Trail::TrailBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ChainLength"), &FAnimNode_Trail::ChainLength, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ChainBoneAxis"), &FAnimNode_Trail::ChainBoneAxis, CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bInvertChainBoneAxis"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bInvertChainBoneAxis), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bLimitStretch"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bLimitStretch), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bLimitRotation"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bLimitRotation), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bUsePlanarLimit"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bUsePlanarLimit), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bActorSpaceFakeVel"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bActorSpaceFakeVel), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bReorientParentToChild"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bReorientParentToChild), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bEnableDebug"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bEnableDebug), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bShowBaseMotion"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bShowBaseMotion), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bShowTrailLocation"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bShowTrailLocation), CPF_Edit);
	AddNativeBitfieldProperty<FAnimNode_Trail>(Struct, TEXT("bShowLimit"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_Trail, bShowLimit), CPF_Edit);
	AddNativeProperty(Struct, TEXT("DebugLifeTime"), &FAnimNode_Trail::DebugLifeTime, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TrailRelaxation_DEPRECATED"), &FAnimNode_Trail::TrailRelaxation_DEPRECATED, CPF_Deprecated);
	AddNativeProperty(Struct, TEXT("MaxDeltaTime"), &FAnimNode_Trail::MaxDeltaTime, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RelaxationSpeedScale"), &FAnimNode_Trail::RelaxationSpeedScale, EditAndRead)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("TrailRelaxationSpeed"), &FAnimNode_Trail::TrailRelaxationSpeed, CPF_Edit)->SetMetaData(TEXT("CustomizeProperty"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("RelaxationSpeedScaleInputProcessor"), &FAnimNode_Trail::RelaxationSpeedScaleInputProcessor, EditAndRead);
	AddNativeProperty(Struct, TEXT("RotationLimits"), &FAnimNode_Trail::RotationLimits, CPF_Edit | CPF_EditFixedSize)->SetMetaData(TEXT("EditCondition"), TEXT("bLimitRotation"));
	FProperty* RotationOffsets = AddNativeProperty(Struct, TEXT("RotationOffsets"), &FAnimNode_Trail::RotationOffsets, EditAndRead | CPF_EditFixedSize);
	RotationOffsets->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	RotationOffsets->SetMetaData(TEXT("EditCondition"), TEXT("bLimitRotation"));
	AddNativeProperty(Struct, TEXT("PlanarLimits"), &FAnimNode_Trail::PlanarLimits, CPF_Edit)->SetMetaData(TEXT("EditCondition"), TEXT("bUsePlanarLimit"));
	AddNativeProperty(Struct, TEXT("StretchLimit"), &FAnimNode_Trail::StretchLimit, CPF_Edit);
	AddNativeProperty(Struct, TEXT("FakeVelocity"), &FAnimNode_Trail::FakeVelocity, CPF_Edit)->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("BaseJoint"), &FAnimNode_Trail::BaseJoint, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TrailBoneRotationBlendAlpha_DEPRECATED"), &FAnimNode_Trail::TrailBoneRotationBlendAlpha_DEPRECATED, CPF_Deprecated);
	AddNativeProperty(Struct, TEXT("LastBoneRotationAnimAlphaBlend"), &FAnimNode_Trail::LastBoneRotationAnimAlphaBlend, CPF_Edit)
		->SetMetaData(TEXT("EditCondition"), TEXT("bReorientParentToChild"));
})

FAnimNode_Trail::FAnimNode_Trail()
	: ChainLength(2)
	, ChainBoneAxis(EAxis::X)
	, bInvertChainBoneAxis(false)
	, bLimitStretch(false)
	, bLimitRotation(false)
	, bUsePlanarLimit(false)
	, bActorSpaceFakeVel(false)
	, bReorientParentToChild(true)
	, bHadValidStrength(false)
	, bEnableDebug(false)
	, bShowBaseMotion(true)
	, bShowTrailLocation(false)
	, bShowLimit(true)
	, bEditorDebugEnabled(false)
	, DebugLifeTime(0.f)
	, TrailRelaxation_DEPRECATED(10.f)
	, MaxDeltaTime(0.f)
	, RelaxationSpeedScale(1.f)
	, StretchLimit(0)
	, FakeVelocity(FVector::ZeroVector)
	, TrailBoneRotationBlendAlpha_DEPRECATED(1.f)
	, LastBoneRotationAnimAlphaBlend(0.f)
{
	// The top of the chain relaxes twice as fast as its end.
	TrailRelaxationSpeed.GetRichCurve()->Keys = {FRichCurveKey(0.f, 10.f), FRichCurveKey(1.f, 5.f)};
}

// Runs after the saved values are in place, since both steps depend on them: the old relaxation
// value and the ChainLength of this asset.
void FAnimNode_Trail::PostLoad()
{
	// 10 is the value the constructor gives, so it doubles as the mark for nothing to convert. The
	// constructor and this test must use the same number, or new nodes would lose their default
	// curve.
	if (TrailRelaxation_DEPRECATED != 10.f)
	{
		// Two equal keys make the curve flat, so the old behaviour of one speed along the whole
		// chain is kept: a saved 4 gives 4 at time 0 and 4 at time 1.
		TrailRelaxationSpeed.GetRichCurve()->Keys = {FRichCurveKey(0.f, TrailRelaxation_DEPRECATED), FRichCurveKey(1.f, TrailRelaxation_DEPRECATED)};
		// Putting the mark back makes the conversion happen once; a second call would otherwise
		// overwrite a curve edited since then.
		TrailRelaxation_DEPRECATED = 10.f;
	}
	// The saved arrays may not match the saved ChainLength, so they are brought into line here
	// whether or not the curve was converted.
	EnsureChainSize();
}

// Resizes at the end of the arrays, so the limits and offsets of bones that remain in the chain
// keep their index and values.
void FAnimNode_Trail::EnsureChainSize()
{
	// The length of RotationLimits stands for both arrays, so code that resizes one must resize
	// the other in the same step.
	if (RotationLimits.Num() == ChainLength)
	{
		return;
	}
	const int32 CurrentNum = RotationLimits.Num();
	if (CurrentNum >= ChainLength)
	{
		// Entries past the new end are lost: going from 5 bones to 3 drops indices 3 and 4, and
		// lengthening the chain again brings back defaults, not the old values.
		RotationLimits.SetNum(ChainLength);
		RotationOffsets.SetNum(ChainLength);
	}
	else
	{
		// Only the shortfall is added: a chain of 5 with 2 entries gains 3. New limits are
		// default-constructed, so they take whatever range FRotationLimit starts with.
		RotationLimits.AddDefaulted(ChainLength - CurrentNum);
		// New offsets are zero, so an added bone starts with no offset from its limits.
		RotationOffsets.AddZeroed(ChainLength - CurrentNum);
	}
}
