#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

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
