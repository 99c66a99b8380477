#pragma once

// libFuzzer's custom mutator for edit sessions: it changes an input call by call (the framing FEditSessionInput
// reads), not byte by byte, so that a mutation adds, drops, copies or moves a whole call, picks another tool for a
// call, or changes the bytes of one call only, and the other calls keep choosing what they chose. A byte mutation
// of the whole input would shift every later call's bytes and make a new, unrelated session.
#include "CoreMinimal.h"

namespace EditSessionMutator
{
	/** Mutates the input in place (at most MaxSize bytes, at most FEditSessionInput::MaxCalls calls); its new size. */
	size_t Mutate(uint8* Data, size_t Size, size_t MaxSize, uint32 Seed);
	/** Calls of the first input followed by calls of the second, or one call of the second put into the first. */
	size_t CrossOver(const uint8* First, size_t FirstSize, const uint8* Second, size_t SecondSize, uint8* Out, size_t MaxOutSize, uint32 Seed);
}
