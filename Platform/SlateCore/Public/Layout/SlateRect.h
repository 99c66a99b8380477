#pragma once

#include "CoreMinimal.h"

/** An axis-aligned rectangle by its edges, in slate units; a paint call's culling rectangle. */
class FSlateRect
{
public:
	float Left = -1.0f;
	float Top = -1.0f;
	float Right = -1.0f;
	float Bottom = -1.0f;

	FSlateRect() = default;
	FSlateRect(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}

	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
	bool IsValid() const { return !(Left == -1.0f && Right == -1.0f && Bottom == -1.0f && Top == -1.0f) && Right >= Left && Bottom >= Top; }
};
