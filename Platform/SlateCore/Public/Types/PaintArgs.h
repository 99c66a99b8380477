#pragma once

#include "CoreMinimal.h"

class FHittestGrid;
class SWidget;

/** What a paint pass hands down the widget tree besides the geometry: the parent, the hit-test grid and the time. */
class FPaintArgs
{
public:
	FPaintArgs(const SWidget* InPaintParent, FHittestGrid& InRootHittestGrid, const FVector2D& InWindowOffset, double InCurrentTime, float InDeltaTime)
		: PaintParent(InPaintParent), RootGrid(InRootHittestGrid), WindowOffset(InWindowOffset), CurrentTime(InCurrentTime), DeltaTime(InDeltaTime)
	{
	}

	const SWidget* GetPaintParent() const { return PaintParent; }
	FHittestGrid& GetHittestGrid() const { return RootGrid; }
	FVector2D GetWindowToDesktopTransform() const { return WindowOffset; }
	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }

private:
	const SWidget* PaintParent;
	FHittestGrid& RootGrid;
	FVector2D WindowOffset;
	double CurrentTime;
	float DeltaTime;
};
