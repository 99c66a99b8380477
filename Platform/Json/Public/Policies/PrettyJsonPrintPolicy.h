/*
 * Supplies the white space between tokens, sending line ends, tabs and spaces through the base
 * policy's overloads, so the same code serves a string or an archive.
 */
#pragma once

#include "Policies/JsonPrintPolicy.h"

// Human-readable layout: one member per line, nested levels indented by one tab each.
template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	template <typename StreamType>
	static void WriteLineTerminator(StreamType* Stream) { TJsonPrintPolicy<CharType>::WriteString(Stream, LINE_TERMINATOR); }

	template <typename StreamType>
	static void WriteTabs(StreamType* Stream, int32 Count)
	{
		// A count of zero or less writes nothing.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			TJsonPrintPolicy<CharType>::WriteChar(Stream, CharType('\t'));
		}
	}

	template <typename StreamType>
	static void WriteSpace(StreamType* Stream) { TJsonPrintPolicy<CharType>::WriteChar(Stream, CharType(' ')); }
};
