#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/InputScaleBias.h"

/** Adds the Additive pose onto the Base pose in mesh (or root) space, weighted by an alpha from a float, a bool or a curve (AlphaInputType). */
struct FAnimNode_ApplyMeshSpaceAdditive : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	ENGINE_API FAnimNode_ApplyMeshSpaceAdditive();

	FPoseLink Base;
	FPoseLink Additive;
	uint8 bRootSpaceAdditive : 1;
	EAnimAlphaInputType AlphaInputType;
	float Alpha;
	uint8 bAlphaBoolEnabled : 1;
	FInputAlphaBoolBlend AlphaBoolBlend;
	FName AlphaCurveName;
	FInputScaleBias AlphaScaleBias;
	FInputScaleBiasClamp AlphaScaleBiasClamp;
	/** The highest LOD the node runs at; INDEX_NONE: every LOD. */
	int32 LODThreshold;
	/** The alpha of the last update. */
	float ActualAlpha;

	bool operator==(const FAnimNode_ApplyMeshSpaceAdditive&) const = default;
};
