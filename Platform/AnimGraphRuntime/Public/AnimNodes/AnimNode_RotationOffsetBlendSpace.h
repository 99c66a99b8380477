#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "AnimNodes/AnimNode_BlendSpacePlayer.h"
#include "Animation/InputScaleBias.h"

/** Plays an aim offset (an additive blend space) over BasePose, weighted by an alpha from a float, a bool or a curve (AlphaInputType). */
struct FAnimNode_RotationOffsetBlendSpace : public FAnimNode_BlendSpacePlayer
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_RotationOffsetBlendSpace();

	FPoseLink BasePose;
	/** The highest LOD the node runs at; INDEX_NONE: every LOD. */
	int32 LODThreshold;
	float Alpha;
	FInputScaleBias AlphaScaleBias;
	FInputAlphaBoolBlend AlphaBoolBlend;
	FName AlphaCurveName;
	FInputScaleBiasClamp AlphaScaleBiasClamp;
	/** The alpha of the last update. */
	float ActualAlpha;
	EAnimAlphaInputType AlphaInputType;
	bool bAlphaBoolEnabled;
	bool bIsLODEnabled;

	bool operator==(const FAnimNode_RotationOffsetBlendSpace&) const = default;
};
