#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

/** The engine's core style: the default font family every widget's text uses unless told otherwise. */
class FCoreStyle
{
public:
	/** The default font family in that typeface ("Regular", "Bold", "Italic", ...) and size. */
	static SLATECORE_API FSlateFontInfo GetDefaultFontStyle(const FName InTypefaceFontName, const float InSize,
		const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings());
};
