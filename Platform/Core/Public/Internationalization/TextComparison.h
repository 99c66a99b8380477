#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// How strictly two texts are compared: Primary tells base letters only, Secondary accents too, Tertiary case too.
namespace ETextComparisonLevel
{
	enum Type
	{
		Default,
		Primary,
		Secondary,
		Tertiary,
		Quaternary,
		Quinary
	};
}
