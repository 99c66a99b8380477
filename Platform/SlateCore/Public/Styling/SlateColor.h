#pragma once

#include "CoreMinimal.h"

/** A colour that a widget or brush is drawn with. */
struct SLATECORE_API FSlateColor
{
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}

	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
	bool operator==(const FSlateColor& Other) const { return SpecifiedColor == Other.SpecifiedColor; }

private:
	FLinearColor SpecifiedColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
};
