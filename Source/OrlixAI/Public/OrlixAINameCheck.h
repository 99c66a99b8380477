#pragma once

#include "CoreMinimal.h"

/**
 * The character and length rule every name a tool creates passes, before the engine's own check for that kind of
 * name: a variable, function, macro, event, dispatcher, parameter, component, widget, asset, state, section, slot,
 * notify, material parameter or structure member name, or an enumerator's display name. The engine's checks stop
 * at a NUL (the name then ends there while the tool's reply names the whole text) and let through other control
 * characters, text-direction overrides and zero-width characters, which make a name read as another one; a name of
 * NAME_SIZE characters or more stops the editor at its check when it is made. A refused name changes nothing; the
 * calling tool answers INVALID_NAME with the message.
 */
namespace OrlixAINameCheck
{
	/**
	 * True for a C0 or C1 control character (NUL and DEL included), a bidirectional mark, embedding, override or
	 * isolate, and a zero-width space, joiner, non-joiner, word joiner or byte-order mark.
	 */
	ORLIXAI_API bool IsHiddenCharacter(TCHAR Char);

	/**
	 * Why Name may not be given to anything a tool creates; empty when its length and characters are all allowed.
	 * What names the kind of name ("variable name"); the message shows each refused character as \uXXXX.
	 */
	ORLIXAI_API FString WhyNameIsRefused(const FString& Name, const TCHAR* What);

	/**
	 * Why Text, which names something that exists (a node's menu name, a setting's enumerator), may not be looked
	 * up: it holds a hidden character, so that it would be found as the text before it. Empty when it may.
	 */
	ORLIXAI_API FString WhyHiddenCharacterIsRefused(const FString& Text, const TCHAR* What);

	/** Name with each hidden character written as \uXXXX, for replies and logs. */
	ORLIXAI_API FString Printable(const FString& Name);
}
