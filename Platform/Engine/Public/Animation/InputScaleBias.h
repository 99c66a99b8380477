#pragma once

#include "CoreMinimal.h"
#include "AlphaBlend.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/ObjectPtr.h"

class UCurveFloat;

/** Scales, then offsets an input value. */
struct FInputScaleBias
{
	ENGINE_API static UScriptStruct* StaticStruct();

	float Scale = 1.f;
	float Bias = 0.f;

	/** The pin's label with the scale and bias shown around it ("2 * Alpha", "0.5 + Alpha"); unchanged by the defaults. */
	ENGINE_API FText GetFriendlyName(FText InFriendlyName) const;

	bool operator==(const FInputScaleBias&) const = default;
};

/** A range an input value is mapped from or to. */
struct FInputRange
{
	ENGINE_API static UScriptStruct* StaticStruct();

	float Min = 0.f;
	float Max = 1.f;

	bool operator==(const FInputRange&) const = default;
};

/** Maps, scales, offsets, clamps and eases an input value, in that order; each step is off by default. */
struct FInputScaleBiasClamp
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool bMapRange = false;
	bool bClampResult = false;
	bool bInterpResult = false;
	FInputRange InRange;
	FInputRange OutRange;
	float Scale = 1.f;
	float Bias = 0.f;
	float ClampMin = 0.f;
	float ClampMax = 1.f;
	float InterpSpeedIncreasing = 10.f;
	float InterpSpeedDecreasing = 10.f;

	/** The pin's label with each step that is on shown around it ("Clamp(Alpha, 0, 1)"); unchanged by the defaults. */
	ENGINE_API FText GetFriendlyName(FText InFriendlyName) const;

	bool operator==(const FInputScaleBiasClamp&) const = default;
};

/** The settings of an FInputScaleBiasClamp, kept apart from the state of its easing. */
struct FInputScaleBiasClampConstants
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool bMapRange = false;
	bool bClampResult = false;
	bool bInterpResult = false;
	FInputRange InRange;
	FInputRange OutRange;
	float Scale = 1.f;
	float Bias = 0.f;
	float ClampMin = 0.f;
	float ClampMax = 1.f;
	float InterpSpeedIncreasing = 10.f;
	float InterpSpeedDecreasing = 10.f;

	bool operator==(const FInputScaleBiasClampConstants&) const = default;
};

/** What drives a blend's alpha: a float, a bool blended in and out over time, or an animation curve. */
enum class EAnimAlphaInputType : uint8
{
	Float,
	Bool,
	Curve
};

DECLARE_INTRINSIC_ENUM(EAnimAlphaInputType, ENGINE_API)

/** Turns a bool into an alpha that blends in while it is true and out while it is false. */
struct FInputAlphaBoolBlend
{
	ENGINE_API static UScriptStruct* StaticStruct();

	float BlendInTime = 0.f;
	float BlendOutTime = 0.f;
	EAlphaBlendOption BlendOption = EAlphaBlendOption::Linear;
	TObjectPtr<UCurveFloat> CustomCurve;

	bool operator==(const FInputAlphaBoolBlend&) const = default;
};
