#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/InputScaleBias.h"

/** Turns the root bone of a local-space pose by Pitch and Yaw, each shaped by its scale, bias and clamp. */
struct FAnimNode_RotateRootBone : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FPoseLink BasePose;
	float Pitch = 0.0f;
	float Yaw = 0.0f;
	FInputScaleBiasClamp PitchScaleBiasClamp;
	FInputScaleBiasClamp YawScaleBiasClamp;
	/** The turn from the mesh's space to the component's, undone before the root is turned. */
	FRotator MeshToComponent = FRotator::ZeroRotator;
	/** Also turn the root motion the pose carries. */
	bool bRotateRootMotionAttribute = false;
	/** The angles the last update worked out; never saved. */
	float ActualPitch = 0.f;
	float ActualYaw = 0.f;

	bool operator==(const FAnimNode_RotateRootBone&) const = default;
};
