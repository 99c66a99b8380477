#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Blends two poses by an alpha: A at 0, B at 1. */
struct ANIMGRAPHRUNTIME_API FAnimNode_TwoWayBlend : public FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	FPoseLink A;
	FPoseLink B;
	float Alpha = 0.f;
	bool bResetChildOnActivation = false;

	bool operator==(const FAnimNode_TwoWayBlend&) const = default;
};
