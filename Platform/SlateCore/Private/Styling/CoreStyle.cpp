/*
 * Packs a typeface name, size and outline into a font description; no font is loaded here.
 */
#include "Styling/CoreStyle.h"

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName InTypefaceFontName, const float InSize, const FFontOutlineSettings& InOutlineSettings)
{
	return FSlateFontInfo(InTypefaceFontName, InSize, InOutlineSettings);
}
