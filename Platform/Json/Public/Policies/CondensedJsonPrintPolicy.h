/*
 * Gives the layout steps empty bodies and inherits character and number output, so a writer can
 * call them whatever the layout.
 */
#pragma once

#include "Policies/JsonPrintPolicy.h"

// Compact layout: no white space between tokens.
template <class CharType>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	template <typename StreamType>
	static void WriteLineTerminator(StreamType* Stream) {}
	template <typename StreamType>
	static void WriteTabs(StreamType* Stream, int32 Count) {}
	template <typename StreamType>
	static void WriteSpace(StreamType* Stream) {}
};
