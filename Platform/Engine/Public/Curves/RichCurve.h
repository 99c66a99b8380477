#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

/** How the curve moves from a key to the next. */
enum ERichCurveInterpMode : int
{
	RCIM_Linear,
	RCIM_Constant,
	RCIM_Cubic,
	RCIM_None,
};

/** How a cubic key's tangents are set. */
enum ERichCurveTangentMode : int
{
	RCTM_Auto,
	RCTM_User,
	RCTM_Break,
	RCTM_None,
	RCTM_SmartAuto,
};

/** Which of a cubic key's tangents carry a weight. */
enum ERichCurveTangentWeightMode : int
{
	RCTWM_WeightedNone,
	RCTWM_WeightedArrive,
	RCTWM_WeightedLeave,
	RCTWM_WeightedBoth,
};

DECLARE_INTRINSIC_ENUM(ERichCurveInterpMode, ENGINE_API)
DECLARE_INTRINSIC_ENUM(ERichCurveTangentMode, ENGINE_API)
DECLARE_INTRINSIC_ENUM(ERichCurveTangentWeightMode, ENGINE_API)

/** One key of a rich curve: a value at a time, and how the curve leaves it. */
struct FRichCurveKey
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FRichCurveKey() = default;
	FRichCurveKey(float InTime, float InValue) : Time(InTime), Value(InValue) {}

	TEnumAsByte<ERichCurveInterpMode> InterpMode = RCIM_Linear;
	TEnumAsByte<ERichCurveTangentMode> TangentMode = RCTM_Auto;
	TEnumAsByte<ERichCurveTangentWeightMode> TangentWeightMode = RCTWM_WeightedNone;
	float Time = 0.f;
	float Value = 0.f;
	float ArriveTangent = 0.f;
	float ArriveTangentWeight = 0.f;
	float LeaveTangent = 0.f;
	float LeaveTangentWeight = 0.f;

	ENGINE_API bool operator==(const FRichCurveKey& Other) const;
};

/** A curve of float values over time, made of keys in time order; DefaultValue applies while it has none. */
struct FRichCurve
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TArray<FRichCurveKey> Keys;
	float DefaultValue = MAX_flt;

	int32 GetNumKeys() const { return Keys.Num(); }
	ENGINE_API bool operator==(const FRichCurve& Other) const { return Keys == Other.Keys && DefaultValue == Other.DefaultValue; }
};
