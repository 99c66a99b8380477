/*
 * Treats a point as a row vector multiplied by the matrix, then adds the translation.
 * Concatenation keeps that convention, and layout transforms enter it by conversion to a matrix
 * with equal diagonal entries.
 */
#pragma once

#include "CoreMinimal.h"
#include "Rendering/SlateLayoutTransform.h"

/**
 * A general 2D transform of a widget's drawing (scale, shear, rotation as a 2x2 matrix, then a translation),
 * applied after layout; it moves what is drawn without changing where input lands.
 */
class SLATECORE_API FSlateRenderTransform
{
public:
	FSlateRenderTransform() = default;
	explicit FSlateRenderTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}
	FSlateRenderTransform(float InScale, const FVector2D& InTranslation) : M00(InScale), M11(InScale), Translation(InTranslation) {}
	FSlateRenderTransform(float InM00, float InM01, float InM10, float InM11, const FVector2D& InTranslation)
		: M00(InM00), M01(InM01), M10(InM10), M11(InM11), Translation(InTranslation)
	{
	}
	FSlateRenderTransform(const FSlateLayoutTransform& Layout) : FSlateRenderTransform(Layout.GetScale(), Layout.GetTranslation()) {}

	/* M01 carries X into Y and M10 carries Y into X: with rows (0, 1) and (-1, 0), the vector (1,
	   0) becomes (0, 1). */
	FVector2D TransformVector(const FVector2D& V) const { return FVector2D(V.X * M00 + V.Y * M10, V.X * M01 + V.Y * M11); }
	FVector2D TransformPoint(const FVector2D& P) const { return TransformVector(P) + Translation; }
	const FVector2D& GetTranslation() const { return Translation; }

	bool operator==(const FSlateRenderTransform& Other) const
	{
		return M00 == Other.M00 && M01 == Other.M01 && M10 == Other.M10 && M11 == Other.M11 && Translation == Other.Translation;
	}

	/** First A, then B. */
	friend FSlateRenderTransform Concatenate(const FSlateRenderTransform& A, const FSlateRenderTransform& B)
	{
		/* With row vectors the earlier transform is the left factor, so swapping A and B generally
		   changes the result; A's translation passes through B's matrix and offset. */
		return FSlateRenderTransform(A.M00 * B.M00 + A.M01 * B.M10, A.M00 * B.M01 + A.M01 * B.M11,
			A.M10 * B.M00 + A.M11 * B.M10, A.M10 * B.M01 + A.M11 * B.M11, B.TransformPoint(A.Translation));
	}

private:
	float M00 = 1.0f;
	float M01 = 0.0f;
	float M10 = 0.0f;
	float M11 = 1.0f;
	FVector2D Translation;
};

inline FSlateRenderTransform Concatenate(const FSlateLayoutTransform& A, const FSlateRenderTransform& B)
{
	/* Converting A makes both arguments render transforms, so the friend overload is chosen and
	   this function doesn't call itself. */
	return Concatenate(FSlateRenderTransform(A), B);
}
