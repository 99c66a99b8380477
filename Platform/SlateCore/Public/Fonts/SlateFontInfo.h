#pragma once

#include "CoreMinimal.h"

/** A font: the typeface of the default font family ("Regular", "Bold", "Italic", ...) and its size in points. */
struct SLATECORE_API FSlateFontInfo
{
	FSlateFontInfo() = default;
	FSlateFontInfo(const FName InTypefaceFontName, const float InSize) : TypefaceFontName(InTypefaceFontName), Size(InSize) {}

	bool operator==(const FSlateFontInfo& Other) const { return TypefaceFontName == Other.TypefaceFontName && Size == Other.Size; }
	bool operator!=(const FSlateFontInfo& Other) const { return !(*this == Other); }

	FName TypefaceFontName;
	float Size = 24.0f;
};
