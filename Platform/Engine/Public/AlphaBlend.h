#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

/** The curve of a blend from 0 to 1. */
enum class EAlphaBlendOption : uint8
{
	Linear = 0,
	Cubic,
	HermiteCubic,
	Sinusoidal,
	QuadraticInOut,
	CubicInOut,
	QuarticInOut,
	QuinticInOut,
	CircularIn,
	CircularOut,
	CircularInOut,
	ExpIn,
	ExpOut,
	ExpInOut,
	Custom,
};

template <>
ENGINE_API UEnum* StaticEnum<EAlphaBlendOption>();

class UCurveFloat;

/** A blend from 0 to 1 over BlendTime seconds, shaped by BlendOption (or by CustomCurve for a custom one). */
struct FAlphaBlend
{
	ENGINE_API static UScriptStruct* StaticStruct();

	ENGINE_API FAlphaBlend(float NewBlendTime = 0.2f);

	float GetBlendTime() const { return BlendTime; }
	EAlphaBlendOption GetBlendOption() const { return BlendOption; }
	UCurveFloat* GetCustomCurve() const { return CustomCurve; }

	bool operator==(const FAlphaBlend&) const = default;

private:
	TObjectPtr<UCurveFloat> CustomCurve;
	float BlendTime;
	EAlphaBlendOption BlendOption;
};
