#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/InputScaleBias.h"

/** Adds the Additive pose onto the Base pose, weighted by an alpha from a float, a bool or a curve (AlphaInputType). */
struct FAnimNode_ApplyAdditive : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_ApplyAdditive();

	FPoseLink Base;
	FPoseLink Additive;
	float Alpha;
	FInputScaleBias AlphaScaleBias;
	/** The highest LOD the node runs at; INDEX_NONE: every LOD. */
	int32 LODThreshold;
	FInputAlphaBoolBlend AlphaBoolBlend;
	FName AlphaCurveName;
	FInputScaleBiasClamp AlphaScaleBiasClamp;
	/** The alpha of the last update. */
	float ActualAlpha;
	EAnimAlphaInputType AlphaInputType;
	bool bAlphaBoolEnabled;

	bool operator==(const FAnimNode_ApplyAdditive&) const = default;
};
