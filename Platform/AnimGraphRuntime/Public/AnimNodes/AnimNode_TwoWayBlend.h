#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/InputScaleBias.h"

/** Blends two poses by an alpha: A at 0, B at 1. The alpha comes from a float, a bool or a curve (AlphaInputType). */
struct FAnimNode_TwoWayBlend : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FAnimNode_TwoWayBlend()
		: bAlphaBoolEnabled(true)
		, bResetChildOnActivation(false)
		, bAlwaysUpdateChildren(false)
	{
	}

	FPoseLink A;
	FPoseLink B;
	EAnimAlphaInputType AlphaInputType = EAnimAlphaInputType::Float;
	uint8 bAlphaBoolEnabled : 1;

protected:
	/** This reinitializes a child pose when it is activated again. */
	uint8 bResetChildOnActivation : 1;
	uint8 bAlwaysUpdateChildren : 1;

public:
	float Alpha = 0.f;
	FInputScaleBias AlphaScaleBias;
	FInputAlphaBoolBlend AlphaBoolBlend;
	FName AlphaCurveName;
	FInputScaleBiasClamp AlphaScaleBiasClamp;

	bool operator==(const FAnimNode_TwoWayBlend&) const = default;
};
