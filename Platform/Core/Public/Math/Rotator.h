#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

// An orientation in degrees, as the engine's FRotator.
struct FRotator
{
	double Pitch = 0.0;
	double Yaw = 0.0;
	double Roll = 0.0;

	constexpr FRotator() = default;
	constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit constexpr FRotator(EForceInit) {}

	static const FRotator ZeroRotator;

	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }
	bool IsZero() const { return Pitch == 0.0 && Yaw == 0.0 && Roll == 0.0; }
};

inline constexpr FRotator FRotator::ZeroRotator{0.0, 0.0, 0.0};
