#pragma once

#include "CoreMinimal.h"

/** The inherited look a paint pass hands down: the colour and opacity every child is tinted by. */
class FWidgetStyle
{
public:
	FWidgetStyle() = default;

	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint = FLinearColor(ColorAndOpacityTint.R * InTint.R, ColorAndOpacityTint.G * InTint.G, ColorAndOpacityTint.B * InTint.B, ColorAndOpacityTint.A * InTint.A);
		return *this;
	}
	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
};
