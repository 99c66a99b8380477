#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "Animation/BoneSocketReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "CommonAnimTypes.h"

/** How a look-at eases toward a new target. */
namespace EInterpolationBlend
{
	enum Type : int
	{
		Linear,
		Cubic,
		Sinusoidal,
		EaseInOutExponent2,
		EaseInOutExponent3,
		EaseInOutExponent4,
		EaseInOutExponent5,
		MAX
	};
}
DECLARE_INTRINSIC_ENUM(EInterpolationBlend::Type, ANIMGRAPHRUNTIME_API)

/** Turns BoneToModify so that its LookAt_Axis points at LookAtTarget (or at LookAtLocation). */
struct FAnimNode_LookAt : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FBoneReference BoneToModify;
	FBoneSocketTarget LookAtTarget;
	/** The point looked at without a target, else the offset from the target. */
	FVector LookAtLocation = FVector(100.f, 0.f, 0.f);
	FAxis LookAt_Axis = FAxis(FVector(0.f, 1.f, 0.f));
	bool bUseLookUpAxis = false;
	TEnumAsByte<EInterpolationBlend::Type> InterpolationType = EInterpolationBlend::Linear;
	FAxis LookUp_Axis = FAxis(FVector(1.f, 0.f, 0.f));
	/** The largest angle, in degrees, the bone turns from its pose (0: no limit). */
	float LookAtClamp = 0.f;
	float InterpolationTime = 0.f;
	/** The distance the target must move before the look-at follows it again. */
	float InterpolationTriggerThreashold = 0.f;

	bool operator==(const FAnimNode_LookAt&) const = default;
};
