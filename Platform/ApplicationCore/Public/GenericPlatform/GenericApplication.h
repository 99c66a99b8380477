/*
 * Gives each modifier key its own bit, which FromBools joins: Control and Shift give 1 | 4 = 5,
 * and no key gives 0.
 */
#pragma once

#include "CoreMinimal.h"

/** Modifier keys of a chord, combined as bits. */
namespace EModifierKey
{
	typedef uint8 Type;

	const Type None = 0;
	const Type Control = 1 << 0;
	const Type Alt = 1 << 1;
	const Type Shift = 1 << 2;
	const Type Command = 1 << 3;

	FORCEINLINE EModifierKey::Type FromBools(const bool bControl, const bool bAlt, const bool bShift, const bool bCommand)
	{
		return (bControl ? Control : None) | (bAlt ? Alt : None) | (bShift ? Shift : None) | (bCommand ? Command : None);
	}
}
