#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/ObjectPtr.h"

class UCurveFloat;

/** How the driven value changes the destination components: added to the input, in place of it, or added to the reference pose. */
enum class EDrivenBoneModificationMode : uint8
{
	AddToInput,
	ReplaceComponent,
	AddToRefPose
};
DECLARE_INTRINSIC_ENUM(EDrivenBoneModificationMode, ANIMGRAPHRUNTIME_API)

/** What the driven value goes to: a bone, a morph target or a material parameter. */
enum class EDrivenDestinationMode : uint8
{
	Bone,
	MorphTarget,
	MaterialParameter
};
DECLARE_INTRINSIC_ENUM(EDrivenDestinationMode, ANIMGRAPHRUNTIME_API)

/** Drives components of TargetBone (or the ParameterName curve) from one component of SourceBone, mapped by a curve or a multiplier. */
struct FAnimNode_BoneDrivenController : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_BoneDrivenController();

	FBoneReference SourceBone;
	/** Maps the source value when set; the multiplier is then ignored. */
	TObjectPtr<UCurveFloat> DrivingCurve;
	float Multiplier;
	/** With bUseRange, the source range (radians for a rotation) is clamped to and mapped onto the remapped range. */
	double RangeMin;
	double RangeMax;
	double RemappedMin;
	double RemappedMax;
	FName ParameterName;
	FBoneReference TargetBone;
	EDrivenDestinationMode DestinationMode;
	EDrivenBoneModificationMode ModificationMode;
	TEnumAsByte<EComponentType::Type> SourceComponent;
	uint8 bUseRange : 1;
	uint8 bAffectTargetTranslationX : 1;
	uint8 bAffectTargetTranslationY : 1;
	uint8 bAffectTargetTranslationZ : 1;
	uint8 bAffectTargetRotationX : 1;
	uint8 bAffectTargetRotationY : 1;
	uint8 bAffectTargetRotationZ : 1;
	uint8 bAffectTargetScaleX : 1;
	uint8 bAffectTargetScaleY : 1;
	uint8 bAffectTargetScaleZ : 1;

	bool operator==(const FAnimNode_BoneDrivenController&) const = default;
};
