#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/BoneReference.h"
#include "Animation/InputScaleBias.h"
#include "UObject/IntrinsicReflection.h"

/** The length a chain is scaled from: the given default, the distance from its start to its end, or the sum of its bones' lengths. */
enum class EScaleChainInitialLength : uint8
{
	FixedDefaultLengthValue,
	Distance,
	ChainLength,
};
DECLARE_INTRINSIC_ENUM(EScaleChainInitialLength, ANIMGRAPHRUNTIME_API)

/** Scales the bones from ChainStartBone to ChainEndBone so that the chain reaches TargetLocation. */
struct FAnimNode_ScaleChainLength : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_ScaleChainLength();

	FPoseLink InputPose;
	float DefaultChainLength;
	FBoneReference ChainStartBone;
	FBoneReference ChainEndBone;
	FVector TargetLocation;
	float Alpha;
	/** The alpha of the last update; never saved. */
	float ActualAlpha;
	FInputScaleBias AlphaScaleBias;
	EScaleChainInitialLength ChainInitialLength;

	bool operator==(const FAnimNode_ScaleChainLength&) const = default;
};
