/*
 * Defines a keyboard shortcut as one key plus four modifier flags, and the index that tells a
 * command's primary chord from its secondary one. Commands store these chords, and the input
 * binding manager compares them to find a command.
 */
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericApplication.h"
#include "InputCoreTypes.h"

/** Which of a command's two chords is meant. */
enum class EMultipleKeyBindingIndex : uint8 { Primary = 0, Secondary, NumChords };

/** A key with the modifier keys held with it, such as Ctrl+Shift+L. */
struct FInputChord
{
	FInputChord() = default;
	/* Not explicit, so a bare key can be passed where a chord is expected. */
	FInputChord(const FKey InKey) : Key(InKey) {}
	/* Each flag is one bit of the mask: Control | Shift sets bCtrl and bShift and leaves bAlt and
	   bCmd false. */
	FInputChord(const EModifierKey::Type InModifierKeys, const FKey InKey)
		: Key(InKey)
		, bShift((InModifierKeys & EModifierKey::Shift) != 0)
		, bCtrl((InModifierKeys & EModifierKey::Control) != 0)
		, bAlt((InModifierKeys & EModifierKey::Alt) != 0)
		, bCmd((InModifierKeys & EModifierKey::Command) != 0)
	{
	}
	FInputChord(const FKey InKey, const EModifierKey::Type InModifierKeys) : FInputChord(InModifierKeys, InKey) {}

	/* The key alone decides: a default chord, or modifiers without a key, is not valid. */
	bool IsValidChord() const { return Key.IsValid(); }
	bool NeedsControl() const { return bCtrl; }
	bool NeedsShift() const { return bShift; }
	bool NeedsAlt() const { return bAlt; }
	bool NeedsCommand() const { return bCmd; }
	bool HasAnyModifierKeys() const { return bShift || bCtrl || bAlt || bCmd; }
	/** "Ctrl+Shift+L". */
	SLATE_API FText GetInputText(const bool bLongDisplayName = true) const;

	bool operator==(const FInputChord& Other) const
	{
		/* Modifiers must match exactly, so Ctrl+L differs from Ctrl+Shift+L. Two empty chords are
		   equal, which is why lookups test IsValidChord as well. */
		return Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt && bCmd == Other.bCmd;
	}
	bool operator!=(const FInputChord& Other) const { return !(*this == Other); }

	FKey Key;
	bool bShift = false;
	bool bCtrl = false;
	bool bAlt = false;
	bool bCmd = false;
};
