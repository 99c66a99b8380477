#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/InputScaleBias.h"

/** Base of the runtime nodes that change bones of a component-space pose, by an alpha from a float, a bool or a curve. */
struct FAnimNode_SkeletalControlBase : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FAnimNode_SkeletalControlBase() = default;

	FComponentSpacePoseLink ComponentPose;
	/** The highest LOD the node runs at; INDEX_NONE: every LOD. */
	int32 LODThreshold = INDEX_NONE;
	/** The alpha the last update worked out; never saved. */
	float ActualAlpha = 0.f;
	EAnimAlphaInputType AlphaInputType = EAnimAlphaInputType::Float;
	bool bAlphaBoolEnabled = true;
	float Alpha = 1.0f;
	FInputScaleBias AlphaScaleBias;
	FInputAlphaBoolBlend AlphaBoolBlend;
	FName AlphaCurveName;
	FInputScaleBiasClamp AlphaScaleBiasClamp;

	bool operator==(const FAnimNode_SkeletalControlBase&) const = default;
};
