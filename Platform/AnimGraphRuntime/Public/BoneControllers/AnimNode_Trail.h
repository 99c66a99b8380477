#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "Animation/InputScaleBias.h"
#include "BoneControllers/AnimNode_AnimDynamics.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "Curves/CurveFloat.h"

/** The range, in degrees about each axis, a bone of the trail may turn within. */
struct FRotationLimit
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FRotationLimit()
		: LimitMin(-180, -180, -180)
		, LimitMax(+180, +180, +180)
	{
	}

	FVector LimitMin;
	FVector LimitMax;

	bool operator==(const FRotationLimit&) const = default;
};

/** Lets a chain of ChainLength bones ending at TrailBone lag behind its motion, each bone relaxing back to its animated place. */
struct FAnimNode_Trail : public FAnimNode_SkeletalControlBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_Trail();

	FBoneReference TrailBone;
	/** The bones of the chain, TrailBone and those above it; at least 2. */
	int32 ChainLength;
	/** The axis of each bone that points along the trail. */
	TEnumAsByte<EAxis::Type> ChainBoneAxis;
	uint8 bInvertChainBoneAxis : 1;
	uint8 bLimitStretch : 1;
	uint8 bLimitRotation : 1;
	uint8 bUsePlanarLimit : 1;
	/** Whether FakeVelocity is in actor space rather than world space. */
	uint8 bActorSpaceFakeVel : 1;
	uint8 bReorientParentToChild : 1;
	/** Whether the last update had a non-zero strength; run-time state, not saved. */
	uint8 bHadValidStrength : 1;
	// The debug drawing settings (of the editor only).
	uint8 bEnableDebug : 1;
	uint8 bShowBaseMotion : 1;
	uint8 bShowTrailLocation : 1;
	uint8 bShowLimit : 1;
	/** Set while the node is selected; never saved. */
	uint8 bEditorDebugEnabled : 1;
	float DebugLifeTime;
	/** The one relaxation speed of nodes saved before TrailRelaxationSpeed; turned into a flat curve on load. */
	float TrailRelaxation_DEPRECATED;
	/** Longer frames are cut to this, so that a hitch does not stretch the trail (0: no limit). */
	float MaxDeltaTime;
	float RelaxationSpeedScale;
	/** How fast each bone relaxes to its animated place, from the chain's top (time 0) to TrailBone (time 1). */
	FRuntimeFloatCurve TrailRelaxationSpeed;
	FInputScaleBiasClamp RelaxationSpeedScaleInputProcessor;
	/** One per bone of the chain (kept so by EnsureChainSize). */
	TArray<FRotationLimit> RotationLimits;
	TArray<FVector> RotationOffsets;
	TArray<FAnimPhysPlanarLimit> PlanarLimits;
	/** With bLimitStretch, how far a bone may stretch beyond its reference pose length. */
	float StretchLimit;
	FVector FakeVelocity;
	/** The bone the chain's motion is measured against; None: the component. */
	FBoneReference BaseJoint;
	float TrailBoneRotationBlendAlpha_DEPRECATED;
	/** With bReorientParentToChild, how much the last bone keeps its animated rotation (1) rather than its parent's (0). */
	float LastBoneRotationAnimAlphaBlend;

	/** A node saved with the one relaxation speed gets it as a flat curve; the limits and offsets are sized to the chain. */
	ANIMGRAPHRUNTIME_API void PostLoad();
	/** Gives the chain one rotation limit and one offset per bone, new ones at their defaults. */
	ANIMGRAPHRUNTIME_API void EnsureChainSize();

	/** Compared member by member, as reflection does: the planar limits' transforms have no ==, as in the engine. */
	bool operator==(const FAnimNode_Trail&) const = delete;
};
