#pragma once

#include "Policies/JsonPrintPolicy.h"

// Human-readable layout: one member per line, nested levels indented by one tab each.
template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(FString* Stream) { TJsonPrintPolicy<CharType>::WriteString(Stream, LINE_TERMINATOR); }

	static void WriteTabs(FString* Stream, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			TJsonPrintPolicy<CharType>::WriteChar(Stream, CharType('\t'));
		}
	}

	static void WriteSpace(FString* Stream) { TJsonPrintPolicy<CharType>::WriteChar(Stream, CharType(' ')); }
};
