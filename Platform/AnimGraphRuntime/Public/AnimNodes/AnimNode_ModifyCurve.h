#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "UObject/IntrinsicReflection.h"

/** How a modify curve node combines its values with the curves of its source pose. */
enum class EModifyCurveApplyMode : uint8
{
	Add,
	Scale,
	/** Blends the incoming value toward the node's by Alpha. */
	Blend,
	/** Smooths the incoming curve over time, Alpha weighting the newest value. */
	WeightedMovingAverage,
	/** Remaps the incoming value from between the node's value and 1 onto 0 to 1. */
	RemapCurve
};
DECLARE_INTRINSIC_ENUM(EModifyCurveApplyMode, ANIMGRAPHRUNTIME_API)

/** Changes named curves of its source pose: a value per curve (CurveNames and CurveValues side by side), or by CurveMap. */
struct FAnimNode_ModifyCurve : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FPoseLink SourcePose;
	TMap<FName, float> CurveMap;
	TArray<float> CurveValues;
	TArray<FName> CurveNames;
	float Alpha;
	EModifyCurveApplyMode ApplyMode;

	ANIMGRAPHRUNTIME_API FAnimNode_ModifyCurve();

	/** Adds a curve to change, with its value. */
	ANIMGRAPHRUNTIME_API void AddCurve(const FName& InName, float InValue);
	/** Stops changing the curve at that index. */
	ANIMGRAPHRUNTIME_API void RemoveCurve(int32 PoseIndex);

	bool operator==(const FAnimNode_ModifyCurve&) const = default;
};
