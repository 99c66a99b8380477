/*
 * Reads and writes the quoted strings and bare tokens of property text, and counts how deeply
 * imports nest on the current thread. The readers take a cursor into null-terminated text, fill an
 * output string and return the cursor just past what they consumed, so calls can be chained.
 * AppendQuoted writes a form that ReadQuotedString turns back into the same characters.
 */
#include "CoreUObjectPrivate.h"

namespace UE::CoreUObject::Private
{
	namespace
	{
		thread_local int32 GImportDepth = 0;
	}

	const TCHAR* SkipWhitespace(const TCHAR* Buffer)
	{
		while (*Buffer && FChar::IsWhitespace(*Buffer))
		{
			++Buffer;
		}
		return Buffer;
	}

	// Returns null if the text ends before the closing quote; OutValue then holds the part read so
	// far.
	const TCHAR* ReadQuotedString(const TCHAR* Buffer, FString& OutValue)
	{
		check(*Buffer == '"');
		++Buffer;
		OutValue.Reset();
		while (*Buffer && *Buffer != '"')
		{
			// A backslash that is the last character fails this test and is taken as ordinary
			// text, so the cursor never steps over the terminator.
			if (*Buffer == '\\' && Buffer[1])
			{
				++Buffer;
				switch (*Buffer)
				{
				case 'n': OutValue.AppendChar('\n'); break;
				case 'r': OutValue.AppendChar('\r'); break;
				case 't': OutValue.AppendChar('\t'); break;
				default: OutValue.AppendChar(*Buffer); break;
				}
				++Buffer;
				continue;
			}
			// The units up to the next quote or backslash are appended as one run.
			const TCHAR* Run = Buffer++;
			while (*Buffer && *Buffer != '"' && *Buffer != '\\')
			{
				++Buffer;
			}
			OutValue.AppendChars(Run, static_cast<int32>(Buffer - Run));
		}
		if (*Buffer != '"')
		{
			return nullptr;
		}
		return Buffer + 1;
	}

	// With no token character at the cursor, OutValue becomes empty and the same pointer comes
	// back.
	const TCHAR* ReadToken(const TCHAR* Buffer, FString& OutValue)
	{
		const TCHAR* Start = Buffer;
		while (*Buffer && (FChar::IsAlnum(*Buffer) || *Buffer == '_' || *Buffer == '-' || *Buffer == '+' || *Buffer == '.' || *Buffer == '/' || *Buffer == ':'))
		{
			++Buffer;
		}
		OutValue = FString(static_cast<int32>(Buffer - Start), Start);
		return Buffer;
	}

	void AppendQuoted(FString& Out, const FString& Value)
	{
		// ReplaceCharWithEscapedChar's escapes, written in place: the runs between them are appended whole.
		Out.AppendChar('"');
		const TCHAR* Chars = *Value;
		const int32 Len = Value.Len();
		int32 RunStart = 0;
		for (int32 Index = 0; Index < Len; ++Index)
		{
			TCHAR Escaped = 0;
			switch (Chars[Index])
			{
			case '\\': Escaped = '\\'; break;
			case '\n': Escaped = 'n'; break;
			case '\r': Escaped = 'r'; break;
			case '\t': Escaped = 't'; break;
			case '"': Escaped = '"'; break;
			case '\'': Escaped = '\''; break;
			default: continue;
			}
			// For a"b the quote at index 1 flushes a, writes \" and moves RunStart to 2, leaving b
			// for the final append.
			Out.AppendChars(Chars + RunStart, Index - RunStart);
			Out.AppendChar('\\');
			Out.AppendChar(Escaped);
			RunStart = Index + 1;
		}
		Out.AppendChars(Chars + RunStart, Len - RunStart);
		Out.AppendChar('"');
	}

	FImportDepthGuard::FImportDepthGuard()
	{
		++GImportDepth;
	}

	FImportDepthGuard::~FImportDepthGuard()
	{
		--GImportDepth;
	}

	bool FImportDepthGuard::IsTooDeep() const
	{
		// The guard has already counted itself, so MaxDepth nested guards pass and the next one
		// fails.
		return GImportDepth > MaxDepth;
	}
}
