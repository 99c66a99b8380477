#pragma once

#include "CoreMinimal.h"

/** The outline drawn around a font's glyphs: none unless OutlineSize is above zero. */
struct FFontOutlineSettings
{
	int32 OutlineSize = 0;
	FLinearColor OutlineColor = FLinearColor::Black;

	bool operator==(const FFontOutlineSettings& Other) const { return OutlineSize == Other.OutlineSize && OutlineColor == Other.OutlineColor; }
};

/** A font: the typeface of the default font family ("Regular", "Bold", "Italic", ...) and its size in points. */
struct FSlateFontInfo
{
	SLATECORE_API FSlateFontInfo() = default;
	SLATECORE_API FSlateFontInfo(const FName InTypefaceFontName, const float InSize, const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings())
		: TypefaceFontName(InTypefaceFontName), Size(InSize), OutlineSettings(InOutlineSettings)
	{
	}

	bool operator==(const FSlateFontInfo& Other) const
	{
		return TypefaceFontName == Other.TypefaceFontName && Size == Other.Size && OutlineSettings == Other.OutlineSettings;
	}
	bool operator!=(const FSlateFontInfo& Other) const { return !(*this == Other); }

	FName TypefaceFontName;
	float Size = 24.0f;
	FFontOutlineSettings OutlineSettings;
};
