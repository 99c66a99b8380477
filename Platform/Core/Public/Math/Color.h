#pragma once

#include "CoreTypes.h"
#include "Containers/ContainersFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

// A colour of linear floating-point channels, as the engine's FLinearColor.
struct FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 0.0f;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	explicit constexpr FLinearColor(EForceInit) {}

	static CORE_API const FLinearColor White;
	static CORE_API const FLinearColor Black;
	static CORE_API const FLinearColor Transparent;
	static CORE_API const FLinearColor Red;
	static CORE_API const FLinearColor Green;
	static CORE_API const FLinearColor Blue;
	static CORE_API const FLinearColor Yellow;
	static CORE_API const FLinearColor Gray;

	/** A colour of full saturation and brightness whose hue steps far round the wheel from one call to the next. */
	static CORE_API FLinearColor MakeRandomColor();
	/** The colour of hue H (0-255 for the whole wheel), saturation S and value V (0-255 each). */
	static CORE_API FLinearColor MakeFromHSV8(uint8 H, uint8 S, uint8 V);
	/** This colour read as hue in degrees (R), saturation (G) and value (B), as linear RGB; alpha kept. */
	CORE_API FLinearColor HSVToLinearRGB() const;

	/** "(R=...,G=...,B=...,A=...)" with six decimals, as a pin's default writes a linear colour. */
	[[nodiscard]] CORE_API FString ToString() const;

	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance && FMath::Abs(A - C.A) <= Tolerance;
	}

	friend uint32 GetTypeHash(const FLinearColor& C)
	{
		return HashCombine(HashCombine(GetTypeHash(C.R), GetTypeHash(C.G)), HashCombine(GetTypeHash(C.B), GetTypeHash(C.A)));
	}
};

// An 8-bit sRGB colour, as the engine's FColor (channels stored blue, green, red, alpha).
struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	constexpr FColor() = default;
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	explicit constexpr FColor(EForceInit) {}

	static const FColor White;
	static const FColor Black;

	constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
	friend uint32 GetTypeHash(const FColor& C) { return (uint32(C.A) << 24) | (uint32(C.R) << 16) | (uint32(C.G) << 8) | uint32(C.B); }
};

inline constexpr FColor FColor::White{255, 255, 255, 255};
inline constexpr FColor FColor::Black{0, 0, 0, 255};
