#include "CoreUObjectPrivate.h"
#include "Internationalization/Text.h"
#include "Containers/Map.h"

// The engine writes a text in the form its history gives it: a localised text as NSLOCTEXT, a culture-invariant one as
// INVTEXT, a formatted one as LOCGEN_FORMAT_NAMED / LOCGEN_FORMAT_ORDERED (its pattern, then each argument), a number
// as LOCGEN_NUMBER, a case change as LOCGEN_TOUPPER / LOCGEN_TOLOWER. The stand-in keeps no histories: a text read from
// any of these forms holds what it displays.

namespace UE::CoreUObject::Private
{
	namespace
	{
		const TCHAR* ReadText(const TCHAR* Buffer, FString& OutDisplay, int32 Depth);

		/** A value of a format argument as it displays: a number, a text or a gender (which displays as nothing). */
		struct FFormatArgumentDisplay
		{
			FString Display;
			bool bIsNumber = false;
			double Number = 0.0;
		};

		/** Steps over the marker at Buffer (a whole word), or returns null. */
		const TCHAR* SkipMarker(const TCHAR* Buffer, const TCHAR* Marker)
		{
			const int32 Len = FCString::Strlen(Marker);
			if (FCString::Strncmp(Buffer, Marker, Len) != 0 || FChar::IsAlnum(Buffer[Len]) || Buffer[Len] == '_')
			{
				return nullptr;
			}
			return Buffer + Len;
		}

		/** Steps over the character C after any white space, or returns null. */
		const TCHAR* SkipChar(const TCHAR* Buffer, TCHAR C)
		{
			Buffer = SkipWhitespace(Buffer);
			return *Buffer == C ? Buffer + 1 : nullptr;
		}

		/** Reads a quoted string after any white space. */
		const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& OutValue)
		{
			Buffer = SkipWhitespace(Buffer);
			return *Buffer == '"' ? ReadQuotedString(Buffer, OutValue) : nullptr;
		}

		/** Reads "(" then Count quoted strings separated by commas, then ")"; OutLast is the last of them. */
		const TCHAR* ReadQuotedArguments(const TCHAR* Buffer, int32 Count, FString& OutLast)
		{
			Buffer = SkipChar(Buffer, '(');
			for (int32 Index = 0; Buffer && Index < Count; ++Index)
			{
				if (Index > 0)
				{
					Buffer = SkipChar(Buffer, ',');
				}
				Buffer = Buffer ? ReadQuoted(Buffer, OutLast) : nullptr;
			}
			return Buffer ? SkipChar(Buffer, ')') : nullptr;
		}

		/** A whole number with its thousands grouped, as the engine's default number formatting writes it. */
		FString GroupedInteger(const FString& Digits)
		{
			const bool bNegative = Digits.StartsWith(TEXT("-"));
			const int32 First = bNegative ? 1 : 0;
			FString Result = bNegative ? TEXT("-") : TEXT("");
			for (int32 Index = First; Index < Digits.Len(); ++Index)
			{
				const int32 Remaining = Digits.Len() - Index;
				Result.AppendChar(Digits[Index]);
				if (Remaining > 1 && Remaining % 3 == 1)
				{
					Result.AppendChar(TEXT(','));
				}
			}
			return Result;
		}

		/**
		 * Reads a number as the engine exports a format argument: an integer ("12"), an unsigned one ("12u"), a float
		 * ("1.5f") or a double ("1.5"); its display is the default formatting (grouped, at most three decimals).
		 */
		const TCHAR* ReadNumber(const TCHAR* Buffer, FFormatArgumentDisplay& Out, bool bGrouped)
		{
			const TCHAR* Start = Buffer;
			if (*Buffer == '-' || *Buffer == '+')
			{
				++Buffer;
			}
			bool bFractional = false;
			const TCHAR* Digits = Buffer;
			while (FChar::IsDigit(*Buffer) || *Buffer == '.' || *Buffer == 'e' || *Buffer == 'E'
				|| ((*Buffer == '-' || *Buffer == '+') && (Buffer[-1] == 'e' || Buffer[-1] == 'E')))
			{
				bFractional |= !FChar::IsDigit(*Buffer);
				++Buffer;
			}
			if (Buffer == Digits)
			{
				return nullptr;
			}
			const FString Token(static_cast<int32>(Buffer - Start), Start);
			if (*Buffer == 'u' || *Buffer == 'f')
			{
				bFractional |= *Buffer == 'f';
				++Buffer;
			}
			Out.bIsNumber = true;
			Out.Number = FCString::Atod(*Token);
			if (bFractional)
			{
				Out.Display = FText::AsNumber(Out.Number).ToString();
				if (!bGrouped)
				{
					Out.Display.ReplaceInline(TEXT(","), TEXT(""));
				}
			}
			else
			{
				const FString Plain = Token.StartsWith(TEXT("+")) ? Token.Mid(1) : Token;
				Out.Display = bGrouped ? GroupedInteger(Plain) : Plain;
			}
			return Buffer;
		}

		/** Reads a format argument's value: a gender, a number or a text (quoted or in one of the text forms). */
		const TCHAR* ReadArgument(const TCHAR* Buffer, FFormatArgumentDisplay& Out, int32 Depth)
		{
			Buffer = SkipWhitespace(Buffer);
			if (const TCHAR* Gender = SkipMarker(Buffer, TEXT("ETextGender")))
			{
				if (Gender[0] != ':' || Gender[1] != ':')
				{
					return nullptr;
				}
				FString Name;
				return ReadToken(Gender + 2, Name);
			}
			if (FChar::IsDigit(*Buffer) || *Buffer == '-' || *Buffer == '+')
			{
				return ReadNumber(Buffer, Out, true);
			}
			return ReadText(Buffer, Out.Display, Depth + 1);
		}

		/**
		 * The pattern with each {name} replaced by its argument; a backtick makes the character after it literal, as
		 * the engine's formatter reads it. A name with no argument stays as written; an argument modifier
		 * ("{0}|plural(...)") is not evaluated here and is kept as written.
		 */
		FString FormatPattern(const FString& Pattern, TFunctionRef<const FFormatArgumentDisplay*(const FString&)> FindArgument)
		{
			FString Result;
			const TCHAR* Cursor = *Pattern;
			while (*Cursor)
			{
				if (*Cursor == '`' && Cursor[1])
				{
					Result.AppendChar(Cursor[1]);
					Cursor += 2;
					continue;
				}
				const TCHAR* Close = *Cursor == '{' ? FCString::Strchr(Cursor, '}') : nullptr;
				if (*Cursor == '{' && !Close)
				{
					// No brace closes the rest: it is all literal (searched once, not again from each later brace).
					Result += Cursor;
					break;
				}
				const FFormatArgumentDisplay* Argument = Close ? FindArgument(FString(static_cast<int32>(Close - Cursor - 1), Cursor + 1)) : nullptr;
				if (Argument && Close[1] != '|')
				{
					Result += Argument->Display;
					Cursor = Close + 1;
					continue;
				}
				Result.AppendChar(*Cursor++);
			}
			return Result;
		}

		/** LOCGEN_FORMAT_NAMED(pattern, "name", value, ...) or LOCGEN_FORMAT_ORDERED(pattern, value, ...). */
		const TCHAR* ReadFormat(const TCHAR* Buffer, bool bNamed, FString& OutDisplay, int32 Depth)
		{
			FString Pattern;
			Buffer = SkipChar(Buffer, '(');
			Buffer = Buffer ? ReadText(Buffer, Pattern, Depth + 1) : nullptr;
			TArray<FString> Names;
			TArray<FFormatArgumentDisplay> Arguments;
			while (Buffer && *(Buffer = SkipWhitespace(Buffer)) == ',')
			{
				++Buffer;
				if (bNamed)
				{
					Buffer = ReadQuoted(Buffer, Names.AddDefaulted_GetRef());
					Buffer = Buffer ? SkipChar(Buffer, ',') : nullptr;
				}
				Buffer = Buffer ? ReadArgument(Buffer, Arguments.AddDefaulted_GetRef(), Depth) : nullptr;
			}
			Buffer = Buffer ? SkipChar(Buffer, ')') : nullptr;
			if (!Buffer)
			{
				return nullptr;
			}
			// The engine matches argument names ignoring case, as a string key does; the first of a name counts.
			TMap<FString, int32> IndexByName;
			for (int32 Index = 0; Index < Names.Num(); ++Index)
			{
				if (!IndexByName.Contains(Names[Index]))
				{
					IndexByName.Add(Names[Index], Index);
				}
			}
			OutDisplay = FormatPattern(Pattern, [bNamed, &IndexByName, &Arguments](const FString& Name) -> const FFormatArgumentDisplay*
			{
				if (bNamed)
				{
					const int32* Index = IndexByName.Find(Name);
					return Index ? &Arguments[*Index] : nullptr;
				}
				const bool bIsIndex = !Name.IsEmpty() && Name.Len() < 9 && [&Name]() {
					for (const TCHAR C : Name)
					{
						if (!FChar::IsDigit(C))
						{
							return false;
						}
					}
					return true;
				}();
				const int32 Index = bIsIndex ? FCString::Atoi(*Name) : INDEX_NONE;
				return Arguments.IsValidIndex(Index) ? &Arguments[Index] : nullptr;
			});
			return Buffer;
		}

		/** LOCGEN_NUMBER(value, "culture"), with _GROUPED or _UNGROUPED after NUMBER. */
		const TCHAR* ReadNumberText(const TCHAR* Buffer, bool bGrouped, FString& OutDisplay)
		{
			FFormatArgumentDisplay Number;
			Buffer = SkipChar(Buffer, '(');
			Buffer = Buffer ? ReadNumber(SkipWhitespace(Buffer), Number, bGrouped) : nullptr;
			FString Culture;
			Buffer = Buffer ? SkipChar(Buffer, ',') : nullptr;
			Buffer = Buffer ? ReadQuoted(Buffer, Culture) : nullptr;
			Buffer = Buffer ? SkipChar(Buffer, ')') : nullptr;
			if (Buffer)
			{
				OutDisplay = MoveTemp(Number.Display);
			}
			return Buffer;
		}

		const TCHAR* ReadText(const TCHAR* Buffer, FString& OutDisplay, int32 Depth)
		{
			// Nesting as deep as this is no text the engine writes; the limit keeps a crafted one from exhausting the stack.
			constexpr int32 MaxDepth = 32;
			Buffer = SkipWhitespace(Buffer);
			if (Depth > MaxDepth)
			{
				return nullptr;
			}
			if (*Buffer == '"')
			{
				return ReadQuotedString(Buffer, OutDisplay);
			}
			if (const TCHAR* After = SkipMarker(Buffer, TEXT("INVTEXT")))
			{
				return ReadQuotedArguments(After, 1, OutDisplay);
			}
			if (const TCHAR* After = SkipMarker(Buffer, TEXT("NSLOCTEXT")))
			{
				return ReadQuotedArguments(After, 3, OutDisplay);
			}
			if (const TCHAR* After = SkipMarker(Buffer, TEXT("LOCTEXT")))
			{
				return ReadQuotedArguments(After, 2, OutDisplay);
			}
			if (const TCHAR* After = SkipMarker(Buffer, TEXT("LOCGEN_FORMAT_NAMED")))
			{
				return ReadFormat(After, true, OutDisplay, Depth);
			}
			if (const TCHAR* After = SkipMarker(Buffer, TEXT("LOCGEN_FORMAT_ORDERED")))
			{
				return ReadFormat(After, false, OutDisplay, Depth);
			}
			if (const TCHAR* After = SkipMarker(Buffer, TEXT("LOCGEN_NUMBER")))
			{
				return ReadNumberText(After, true, OutDisplay);
			}
			if (const TCHAR* After = SkipMarker(Buffer, TEXT("LOCGEN_NUMBER_GROUPED")))
			{
				return ReadNumberText(After, true, OutDisplay);
			}
			if (const TCHAR* After = SkipMarker(Buffer, TEXT("LOCGEN_NUMBER_UNGROUPED")))
			{
				return ReadNumberText(After, false, OutDisplay);
			}
			const bool bUpper = SkipMarker(Buffer, TEXT("LOCGEN_TOUPPER")) != nullptr;
			if (const TCHAR* After = SkipMarker(Buffer, bUpper ? TEXT("LOCGEN_TOUPPER") : TEXT("LOCGEN_TOLOWER")))
			{
				FString Inner;
				After = SkipChar(After, '(');
				After = After ? ReadText(After, Inner, Depth + 1) : nullptr;
				After = After ? SkipChar(After, ')') : nullptr;
				if (After)
				{
					OutDisplay = bUpper ? Inner.ToUpper() : Inner.ToLower();
				}
				return After;
			}
			return nullptr;
		}
	}

	bool IsTextExportForm(const TCHAR* Buffer)
	{
		static const TCHAR* const Markers[] = {TEXT("INVTEXT"), TEXT("NSLOCTEXT"), TEXT("LOCTEXT"), TEXT("LOCGEN_FORMAT_NAMED"), TEXT("LOCGEN_FORMAT_ORDERED"),
			TEXT("LOCGEN_NUMBER"), TEXT("LOCGEN_NUMBER_GROUPED"), TEXT("LOCGEN_NUMBER_UNGROUPED"), TEXT("LOCGEN_TOUPPER"), TEXT("LOCGEN_TOLOWER")};
		for (const TCHAR* Marker : Markers)
		{
			if (const TCHAR* After = SkipMarker(Buffer, Marker); After && *SkipWhitespace(After) == '(')
			{
				return true;
			}
		}
		return false;
	}

	const TCHAR* ReadTextExport(const TCHAR* Buffer, FString& OutDisplay)
	{
		return ReadText(Buffer, OutDisplay, 0);
	}
}
