/*
 * Defines the shared vector and transform constants and converts a quaternion to pitch, yaw and
 * roll in degrees. FTransform::ToString prints its rotation as those three angles, between the
 * translation and the scale. The conversion takes the quaternion to be of unit length.
 */
#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

template <> const FVector3f FVector3f::ZeroVector{0.0f, 0.0f, 0.0f};
template <> const FVector3f FVector3f::OneVector{1.0f, 1.0f, 1.0f};
template <> const FVector3f FVector3f::UpVector{0.0f, 0.0f, 1.0f};
template <> const FVector3f FVector3f::ForwardVector{1.0f, 0.0f, 0.0f};
template <> const FVector3f FVector3f::RightVector{0.0f, 1.0f, 0.0f};
template <> const FVector3d FVector3d::ZeroVector{0.0, 0.0, 0.0};
template <> const FVector3d FVector3d::OneVector{1.0, 1.0, 1.0};
template <> const FVector3d FVector3d::UpVector{0.0, 0.0, 1.0};
template <> const FVector3d FVector3d::ForwardVector{1.0, 0.0, 0.0};
template <> const FVector3d FVector3d::RightVector{0.0, 1.0, 0.0};

template <> const FVector2f FVector2f::ZeroVector{0.0f, 0.0f};
template <> const FVector2f FVector2f::UnitVector{1.0f, 1.0f};
template <> const FVector2d FVector2d::ZeroVector{0.0, 0.0};
template <> const FVector2d FVector2d::UnitVector{1.0, 1.0};

namespace
{
	double RadiansToDegrees(double Radians)
	{
		return Radians * (180.0 / UE_DOUBLE_PI);
	}

	/** An angle in degrees brought into (-180, 180]. */
	double NormalizeAxis(double Angle)
	{
		// Fmod keeps the sign of its input, so a negative remainder is lifted by a turn before the
		// upper half is folded down: 270 gives -90 and -180 gives 180.
		Angle = FMath::Fmod(Angle, 360.0);
		Angle = Angle < 0.0 ? Angle + 360.0 : Angle;
		return Angle > 180.0 ? Angle - 360.0 : Angle;
	}
}

FRotator FQuat::Rotator() const
{
	// Near straight up or down yaw and roll turn about one axis: the pitch is pinned and the turn given to the yaw.
	constexpr double SingularityThreshold = 0.4999995;
	// For a unit quaternion this is half the sine of the pitch, so it runs from -0.5 to 0.5. The
	// threshold is reached within about 0.08 degrees of vertical.
	const double SingularityTest = Z * X - W * Y;
	if (SingularityTest < -SingularityThreshold)
	{
		// Doubling an Atan2 result can reach a full turn either way, hence the wrap: 300 becomes
		// -60.
		return FRotator(-90.0, NormalizeAxis(-2.0 * RadiansToDegrees(FMath::Atan2(X, W))), 0.0);
	}
	if (SingularityTest > SingularityThreshold)
	{
		return FRotator(90.0, NormalizeAxis(2.0 * RadiansToDegrees(FMath::Atan2(X, W))), 0.0);
	}
	// Both early returns keep the argument of asin strictly inside -1 to 1, where it is defined.
	const double Pitch = RadiansToDegrees(std::asin(2.0 * SingularityTest));
	const double Yaw = RadiansToDegrees(FMath::Atan2(2.0 * (W * Z + X * Y), 1.0 - 2.0 * (Y * Y + Z * Z)));
	// The identity's roll comes out as -0, which a pin's default writes as "-0.000000", as the editor's does.
	const double Roll = RadiansToDegrees(FMath::Atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (X * X + Y * Y)));
	return FRotator(Pitch, Yaw, Roll);
}

const FTransform FTransform::Identity;

FString FTransform::ToString() const
{
	const FRotator R = Rotator();
	return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), Translation.X, Translation.Y, Translation.Z, R.Pitch, R.Yaw, R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
}
