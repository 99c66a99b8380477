#pragma once

#include "CoreMinimal.h"

/** Where a colour comes from: the colour given, or the foreground colour its widget inherits. */
namespace ESlateColorStylingMode
{
	enum Type
	{
		UseColor_Specified,
		UseColor_Foreground,
		UseColor_Foreground_Subdued,
	};
}

/** A colour that a widget or brush is drawn with. */
struct FSlateColor
{
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}

	/** The foreground colour the widget inherits from its parents. */
	static FSlateColor UseForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground); }
	/** The inherited foreground colour, subdued (for secondary text). */
	static FSlateColor UseSubduedForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground_Subdued); }

	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
	bool IsColorSpecified() const { return ColorUseRule == ESlateColorStylingMode::UseColor_Specified; }
	ESlateColorStylingMode::Type GetColorUseRule() const { return ColorUseRule; }
	bool operator==(const FSlateColor& Other) const { return ColorUseRule == Other.ColorUseRule && SpecifiedColor == Other.SpecifiedColor; }
	bool operator!=(const FSlateColor& Other) const { return !(*this == Other); }

private:
	explicit FSlateColor(ESlateColorStylingMode::Type InColorUseRule) : ColorUseRule(InColorUseRule) {}

	FLinearColor SpecifiedColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	ESlateColorStylingMode::Type ColorUseRule = ESlateColorStylingMode::UseColor_Specified;
};
