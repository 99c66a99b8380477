#include "Styling/CoreStyle.h"

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName InTypefaceFontName, const float InSize)
{
	return FSlateFontInfo(InTypefaceFontName, InSize);
}
