/*
 * Holds the button style's type name and one shared default style, created on first use.
 */
#include "Styling/SlateTypes.h"

const FName FButtonStyle::TypeName(TEXT("FButtonStyle"));

const FButtonStyle& FButtonStyle::GetDefault()
{
	static const FButtonStyle Default;
	return Default;
}
