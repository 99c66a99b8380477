#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Quat.h"
#include "Math/Vector.h"

template <typename T>
struct TBaseStructure;

// A rotation, a translation and a scale, applied scale first, as the engine's FTransform.
struct FTransform
{
	FTransform() = default;
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}

	CORE_API static const FTransform Identity;

	FQuat GetRotation() const { return Rotation; }
	FVector GetTranslation() const { return Translation; }
	FVector GetScale3D() const { return Scale3D; }
	void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
	void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
	void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }
	FRotator Rotator() const { return Rotation.Rotator(); }

	/** "X,Y,Z|Pitch,Yaw,Roll|X,Y,Z": the translation, the rotation in degrees and the scale, as a pin's default writes a transform. */
	CORE_API FString ToString() const;

protected:
	// Reflected as the engine's Transform: Rotation, Translation, Scale3D.
	friend struct TBaseStructure<FTransform>;

	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector(0.0, 0.0, 0.0);
	FVector Scale3D = FVector(1.0, 1.0, 1.0);
};
