#pragma once

#include "CoreTypes.h"
#include "Math/Rotator.h"

// A rotation as a unit quaternion, as the engine's FQuat.
struct FQuat
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	// The identity by default: the engine's reflection makes a quaternion member with ForceInit, which is the identity.
	double W = 1.0;

	constexpr FQuat() = default;
	constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}

	CORE_API static const FQuat Identity;

	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }

	/** The same rotation as pitch, yaw and roll in degrees, the axes normalised to (-180, 180]. */
	CORE_API FRotator Rotator() const;
};

inline constexpr FQuat FQuat::Identity{0.0, 0.0, 0.0, 1.0};
