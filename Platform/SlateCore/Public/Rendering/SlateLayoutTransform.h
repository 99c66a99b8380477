/*
 * Maps points and sizes from one space to the space around it, and folds two such mappings into
 * one, so nested spaces can be reduced to a single scale and offset.
 */
#pragma once

#include "CoreMinimal.h"
#include "Types/SlateVector2.h"

/** A uniform scale followed by a translation: how a child's local space sits in its parent's. */
class FSlateLayoutTransform
{
public:
	FSlateLayoutTransform() = default;
	explicit FSlateLayoutTransform(float InScale) : Scale(InScale) {}
	explicit FSlateLayoutTransform(const UE::Slate::FDeprecateVector2DParameter& InTranslation) : Translation(InTranslation.X, InTranslation.Y) {}
	FSlateLayoutTransform(float InScale, const FVector2D& InTranslation) : Scale(InScale), Translation(InTranslation) {}

	float GetScale() const { return Scale; }
	const FVector2D& GetTranslation() const { return Translation; }
	FVector2D TransformPoint(const FVector2D& Point) const { return Point * Scale + Translation; }
	/* Leaves the translation out, since a size or direction has no position to move. */
	FVector2D TransformVector(const FVector2D& Vector) const { return Vector * Scale; }

	bool operator==(const FSlateLayoutTransform& Other) const { return Scale == Other.Scale && Translation == Other.Translation; }

private:
	float Scale = 1.0f;
	FVector2D Translation;
};

/** First A, then B. */
inline FSlateLayoutTransform Concatenate(const FSlateLayoutTransform& A, const FSlateLayoutTransform& B)
{
	/* A's offset is measured in B's input space, so B must scale it too: A (scale 2, offset (10,
	   0)) then B (scale 3, offset (5, 5)) gives scale 6, offset (35, 5). */
	return FSlateLayoutTransform(A.GetScale() * B.GetScale(), B.TransformPoint(A.GetTranslation()));
}
