#pragma once

#include "CoreMinimal.h"

/** Where a widget is laid out. Headless: widgets are not arranged, so a geometry carries only its local size. */
struct SLATECORE_API FGeometry
{
	FGeometry() = default;
	explicit FGeometry(const FVector2D& InLocalSize) : Size(InLocalSize) {}

	FVector2D GetLocalSize() const { return Size; }

private:
	FVector2D Size = FVector2D(0.0, 0.0);
};
