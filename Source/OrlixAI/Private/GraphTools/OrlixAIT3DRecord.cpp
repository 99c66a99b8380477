#include "GraphTools/OrlixAIT3DRecord.h"

#include "OrlixAIUtils.h"

namespace
{
	/** Moves Start and End inward past the white space around the text of Chars between them. */
	FORCEINLINE void TrimT3DSpan(const TCHAR* Chars, int32& Start, int32& End)
	{
		while (Start < End && FChar::IsWhitespace(Chars[Start]))
		{
			++Start;
		}
		while (End > Start && FChar::IsWhitespace(Chars[End - 1]))
		{
			--End;
		}
	}

	bool T3DRecordCharsEqual(const TCHAR* A, const TCHAR* B, int32 Len)
	{
		return FCString::Strnicmp(A, B, Len) == 0;
	}

	/** The field between Start and End (a separator or the record's end), trimmed; false for a blank one, which is no field. */
	bool MakeT3DRecordField(const TCHAR* Chars, int32 Start, int32 End, int32 EqualsAt, OrlixAIT3DRecord::FPinField& OutField)
	{
		TrimT3DSpan(Chars, Start, End);
		if (Start == End)
		{
			return false;
		}
		OutField = OrlixAIT3DRecord::FPinField{Start, Start, Start, End};
		if (EqualsAt != INDEX_NONE && EqualsAt >= Start && EqualsAt < End)
		{
			OutField.KeyEnd = EqualsAt;
			while (OutField.KeyEnd > Start && FChar::IsWhitespace(Chars[OutField.KeyEnd - 1]))
			{
				--OutField.KeyEnd;
			}
			OutField.ValueStart = EqualsAt + 1;
			while (OutField.ValueStart < End && FChar::IsWhitespace(Chars[OutField.ValueStart]))
			{
				++OutField.ValueStart;
			}
		}
		return true;
	}

	const OrlixAIT3DRecord::FPinField* FindT3DRecordField(const FString& Record, const OrlixAIT3DRecord::FPinRecordFields& Parsed, const TCHAR* Key)
	{
		return Parsed.Fields.FindByPredicate([&Record, Key](const OrlixAIT3DRecord::FPinField& Field) { return OrlixAIT3DRecord::PinFieldKeyIs(Record, Field, Key); });
	}

	/** Reads the GUID written from Start to End in Chars, the white space around it left out, as FGuid::Parse reads it. */
	bool ParseT3DGuid(const TCHAR* Chars, int32 Start, int32 End, FGuid& OutGuid)
	{
		TrimT3DSpan(Chars, Start, End);
		return FGuid::Parse(FString(End - Start, Chars + Start), OutGuid);
	}

	/** Adds the (node name, pin id) pair of the list entry from Start to End in Chars, "Node PinId", when it has one. */
	void ReadT3DLink(const TCHAR* Chars, int32 Start, int32 End, TArray<TPair<FString, FString>>& OutLinks)
	{
		TrimT3DSpan(Chars, Start, End);
		const int32 Space = OrlixAIUtils::FindFirstUnit(Chars, Start, End, TEXT(' '));
		if (Space == End)
		{
			return;
		}
		int32 PinIdStart = Space + 1;
		while (PinIdStart < End && FChar::IsWhitespace(Chars[PinIdStart]))
		{
			++PinIdStart;
		}
		OutLinks.Add({FString(Space - Start, Chars + Start), FString(End - PinIdStart, Chars + PinIdStart)});
	}

	/**
	 * The entries of a LinkedTo value as read, "(Node PinId,...)", from Start, Len units long, in Chars, as (node name,
	 * pin id) pairs; none when it is no list. Read where it stands: only the names and ids are copied.
	 */
	TArray<TPair<FString, FString>> ReadT3DLinkList(const TCHAR* Chars, int32 Start, int32 Len)
	{
		TArray<TPair<FString, FString>> Links;
		if (Len == 0 || Chars[Start] != '(')
		{
			return Links;
		}
		int32 End = Start + Len;
		++Start;
		if (End > Start && Chars[End - 1] == ')')
		{
			--End;
		}
		while (Start < End)
		{
			const int32 Comma = OrlixAIUtils::FindFirstUnit(Chars, Start, End, TEXT(','));
			ReadT3DLink(Chars, Start, Comma, Links);
			Start = Comma + 1;
		}
		return Links;
	}

	/** One past the closing quote of the quoted text whose opening quote is at Quote; INDEX_NONE when it is not closed. */
	int32 SkipT3DQuoted(const TCHAR* Chars, int32 Len, int32 Quote)
	{
		for (int32 Index = Quote + 1; Index < Len; ++Index)
		{
			if (Chars[Index] == '\\')
			{
				++Index;
			}
			else if (Chars[Index] == '"')
			{
				return Index + 1;
			}
		}
		return INDEX_NONE;
	}

	/** The characters that quote, key, nest or separate the fields of a record. */
	constexpr uint64 T3DRecordSeparators = OrlixAIT3DRecord::CharMask("\"=(),");

	/** The record's first opening parenthesis outside quotes; INDEX_NONE when it has none or a quote is left open first. */
	int32 FindT3DRecordOpenParen(const TCHAR* Chars, int32 Len)
	{
		for (int32 Index = 0; Index < Len;)
		{
			if (Chars[Index] == '"')
			{
				Index = SkipT3DQuoted(Chars, Len, Index);
				if (Index == INDEX_NONE)
				{
					return INDEX_NONE;
				}
				continue;
			}
			if (Chars[Index] == '(')
			{
				return Index;
			}
			++Index;
		}
		return INDEX_NONE;
	}

	/**
	 * Splits the record into its fields in order, calling Visit with each until it returns false, and tells where the
	 * record's parentheses are (INDEX_NONE for a missing one); a reader that wants one field stops once it has it.
	 * Returns how many parentheses, the record's own among them, are open where the split stopped: none once the record
	 * is closed or when it has no opening parenthesis.
	 */
	int32 ForEachT3DRecordField(const TCHAR* Chars, int32 Len, int32& OutOpenParen, int32& OutCloseParen, TFunctionRef<bool(const OrlixAIT3DRecord::FPinField&)> Visit)
	{
		OutCloseParen = INDEX_NONE;
		OutOpenParen = FindT3DRecordOpenParen(Chars, Len);
		if (OutOpenParen == INDEX_NONE)
		{
			return 0;
		}
		// Passes on the field between Start and End unless it is blank; false to stop.
		auto VisitField = [Chars, &Visit](int32 Start, int32 End, int32 EqualsAt)
		{
			OrlixAIT3DRecord::FPinField Field;
			return !MakeT3DRecordField(Chars, Start, End, EqualsAt, Field) || Visit(Field);
		};
		int32 Depth = 0;
		int32 FieldStart = OutOpenParen + 1;
		int32 EqualsAt = INDEX_NONE;
		int32 Index = FieldStart;
		while (Index < Len)
		{
			// Most characters are none of the few that split a record: those are passed over in a tight loop, four to a step
			// while there are four left.
			using OrlixAIT3DRecord::IsOneOfChars;
			while (Index + 4 <= Len && !IsOneOfChars(Chars[Index], T3DRecordSeparators) && !IsOneOfChars(Chars[Index + 1], T3DRecordSeparators)
				&& !IsOneOfChars(Chars[Index + 2], T3DRecordSeparators) && !IsOneOfChars(Chars[Index + 3], T3DRecordSeparators))
			{
				Index += 4;
			}
			while (Index < Len && !IsOneOfChars(Chars[Index], T3DRecordSeparators))
			{
				++Index;
			}
			if (Index == Len)
			{
				break;
			}
			const TCHAR Ch = Chars[Index];
			if (Ch == '"')
			{
				const int32 AfterQuote = SkipT3DQuoted(Chars, Len, Index);
				Index = AfterQuote == INDEX_NONE ? Len : AfterQuote;
				continue;
			}
			if (Ch == '=' && Depth == 0 && EqualsAt == INDEX_NONE)
			{
				EqualsAt = Index;
			}
			else if (Ch == '(')
			{
				++Depth;
			}
			else if (Ch == ')' && Depth > 0)
			{
				--Depth;
			}
			else if (Depth == 0 && (Ch == ',' || Ch == ')'))
			{
				if (Ch == ')')
				{
					OutCloseParen = Index;
				}
				if (!VisitField(FieldStart, Index, EqualsAt) || Ch == ')')
				{
					return Ch == ')' ? 0 : Depth + 1;
				}
				FieldStart = Index + 1;
				EqualsAt = INDEX_NONE;
			}
			++Index;
		}
		VisitField(FieldStart, Len, EqualsAt);
		return Depth + 1;
	}

	/**
	 * The opening parentheses less the closing ones outside quotes from From to To in Chars, Len units long (a quote
	 * runs to its closing quote, a backslash taking the unit after it, or to the end).
	 */
	int32 CountT3DParentheses(const TCHAR* Chars, int32 From, int32 To, int32 Len)
	{
		int32 Net = 0;
		for (int32 Index = From; Index < To; ++Index)
		{
			if (Chars[Index] == '"')
			{
				const int32 AfterQuote = SkipT3DQuoted(Chars, Len, Index);
				Index = AfterQuote == INDEX_NONE ? Len : AfterQuote - 1;
			}
			else if (Chars[Index] == '(')
			{
				++Net;
			}
			else if (Chars[Index] == ')')
			{
				--Net;
			}
		}
		return Net;
	}
}

int32 OrlixAIT3DRecord::SkipQuoted(const FString& Text, int32 Quote)
{
	return SkipQuoted(*Text, Text.Len(), Quote);
}

int32 OrlixAIT3DRecord::SkipQuoted(const TCHAR* Chars, int32 Len, int32 Quote)
{
	return SkipT3DQuoted(Chars, Len, Quote);
}

int32 OrlixAIT3DRecord::FindOutsideQuotes(const FString& Text, const TCHAR* Needle)
{
	// Most texts hold the needle nowhere: one plain search settles those without following the quotes.
	if (Text.Find(Needle, ESearchCase::IgnoreCase) == INDEX_NONE)
	{
		return INDEX_NONE;
	}
	const int32 NeedleLen = FCString::Strlen(Needle);
	const TCHAR* Chars = *Text;
	const int32 Len = Text.Len();
	// Only where the first character matches is the whole needle compared.
	const TCHAR First = NeedleLen > 0 ? FChar::ToLower(Needle[0]) : TCHAR(0);
	for (int32 Index = 0; Index + NeedleLen <= Len;)
	{
		if (Chars[Index] == '"')
		{
			Index = SkipQuoted(Text, Index);
			if (Index == INDEX_NONE)
			{
				return INDEX_NONE;
			}
			continue;
		}
		if ((NeedleLen == 0 || FChar::ToLower(Chars[Index]) == First) && T3DRecordCharsEqual(Chars + Index, Needle, NeedleLen))
		{
			return Index;
		}
		++Index;
	}
	return INDEX_NONE;
}

OrlixAIT3DRecord::FPinRecordFields OrlixAIT3DRecord::ReadPinRecordFields(const FString& Record)
{
	return ReadPinRecordFields(*Record, Record.Len());
}

OrlixAIT3DRecord::FPinRecordFields OrlixAIT3DRecord::ReadPinRecordFields(const TCHAR* Chars, int32 Len)
{
	// Room for the fields a pin record of the engine has, so that the list is not grown field by field.
	constexpr int32 ExpectedFields = 24;
	FPinRecordFields Result;
	Result.Fields.Reserve(ExpectedFields);
	ForEachT3DRecordField(Chars, Len, Result.OpenParen, Result.CloseParen, [&Result](const FPinField& Field)
		{
			Result.Fields.Add(Field);
			return true;
		});
	return Result;
}

bool OrlixAIT3DRecord::PinFieldKeyIs(const FString& Record, const FPinField& Field, const TCHAR* Key)
{
	const int32 KeyLen = FCString::Strlen(Key);
	return Field.KeyEnd - Field.Start == KeyLen && KeyLen > 0 && T3DRecordCharsEqual(*Record + Field.Start, Key, KeyLen);
}

FString OrlixAIT3DRecord::ReadPinFieldValue(const FString& Record, const FPinField& Field)
{
	int32 Start = 0;
	int32 Len = 0;
	LocatePinFieldValue(*Record, Record.Len(), Field, Start, Len);
	return Record.Mid(Start, Len);
}

void OrlixAIT3DRecord::LocatePinFieldValue(const TCHAR* Chars, int32 Len, const FPinField& Field, int32& OutStart, int32& OutLen)
{
	OutStart = Field.ValueStart;
	OutLen = Field.End - Field.ValueStart;
	if (Field.ValueStart < Field.End && Chars[Field.ValueStart] == '"')
	{
		// An unclosed quote reads as empty.
		const int32 AfterQuote = SkipQuoted(Chars, Len, Field.ValueStart);
		const bool bClosed = AfterQuote != INDEX_NONE && AfterQuote <= Field.End;
		OutStart = Field.ValueStart + 1;
		OutLen = bClosed ? AfterQuote - Field.ValueStart - 2 : 0;
	}
}

FString OrlixAIT3DRecord::ReadPinField(const FString& Record, const TCHAR* Key)
{
	FString Value;
	int32 OpenParen = INDEX_NONE;
	int32 CloseParen = INDEX_NONE;
	ForEachT3DRecordField(*Record, Record.Len(), OpenParen, CloseParen, [&Record, &Value, Key](const FPinField& Field)
		{
			if (!PinFieldKeyIs(Record, Field, Key))
			{
				return true;
			}
			Value = ReadPinFieldValue(Record, Field);
			return false;
		});
	return Value;
}

FString OrlixAIT3DRecord::RemovePinField(const FString& Record, const TCHAR* Key)
{
	const FPinRecordFields Parsed = ReadPinRecordFields(Record);
	const FPinField* Field = FindT3DRecordField(Record, Parsed, Key);
	if (!Field)
	{
		return Record;
	}
	int32 Start = Field->Start;
	int32 End = Field->End;
	int32 Before = Start - 1;
	while (Before > Parsed.OpenParen && FChar::IsWhitespace(Record[Before]))
	{
		--Before;
	}
	if (Record[Before] == ',')
	{
		Start = Before;
	}
	else
	{
		int32 After = End;
		while (After < Record.Len() && FChar::IsWhitespace(Record[After]))
		{
			++After;
		}
		End = After < Record.Len() && Record[After] == ',' ? After + 1 : End;
	}
	return Record.Left(Start) + Record.Mid(End);
}

void OrlixAIT3DRecord::ForEachTrimmedLine(const FString& Text, TFunctionRef<bool(int32 Start, int32 Len)> Visit)
{
	const TCHAR* Chars = *Text;
	const int32 TextLen = Text.Len();
	for (int32 LineStart = 0; LineStart < TextLen;)
	{
		// '\n' and '\r' are below '\r' + 1 with only tab and a few other controls: one test a word finds them all, and the
		// rest are passed over.
		constexpr TCHAR LineBreakBound = TEXT('\r') + 1;
		int32 LineEnd = OrlixAIUtils::FindFirstUnitBelow(Chars, LineStart, TextLen, LineBreakBound);
		while (LineEnd < TextLen && Chars[LineEnd] != '\n' && Chars[LineEnd] != '\r')
		{
			LineEnd = OrlixAIUtils::FindFirstUnitBelow(Chars, LineEnd + 1, TextLen, LineBreakBound);
		}
		int32 First = LineStart;
		int32 Last = LineEnd;
		LineStart = LineEnd + 1;
		TrimT3DSpan(Chars, First, Last);
		if (Last > First && !Visit(First, Last - First))
		{
			return;
		}
	}
}

bool OrlixAIT3DRecord::LineStartsWith(const FString& Text, int32 Start, int32 Len, const TCHAR* Prefix)
{
	// Lines spell their keywords as the engine writes them: compared as they stand first, and without case only then.
	const int32 PrefixLen = FCString::Strlen(Prefix);
	return Len >= PrefixLen
		&& (FMemory::Memcmp(*Text + Start, Prefix, PrefixLen * sizeof(TCHAR)) == 0 || FCString::Strnicmp(*Text + Start, Prefix, PrefixLen) == 0);
}

FString OrlixAIT3DRecord::ReadBlockName(const FString& Line)
{
	const int32 At = Line.Find(TEXT("Name=\""), ESearchCase::IgnoreCase);
	if (At == INDEX_NONE)
	{
		return FString();
	}
	const int32 Start = At + FCString::Strlen(TEXT("Name=\""));
	const int32 End = Line.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
	return End == INDEX_NONE ? FString() : Line.Mid(Start, End - Start);
}

TArray<TPair<FString, FString>> OrlixAIT3DRecord::ReadLinkedTo(const FString& Record)
{
	// A record without the word anywhere has no such field: most pins are not linked, and their records are not split.
	if (Record.Find(TEXT("LinkedTo"), ESearchCase::IgnoreCase) == INDEX_NONE)
	{
		return {};
	}
	const FString List = ReadPinField(Record, TEXT("LinkedTo"));
	return ReadT3DLinkList(*List, 0, List.Len());
}

namespace
{
	/** True when the field's key, in the record read where it stands, is Key, without regard to case. */
	template <int32 KeySize>
	bool T3DImportKeyIs(const TCHAR* Chars, const OrlixAIT3DRecord::FPinField& Field, const TCHAR (&Key)[KeySize])
	{
		constexpr int32 KeyLen = KeySize - 1;
		return Field.KeyEnd - Field.Start == KeyLen && T3DRecordCharsEqual(Chars + Field.Start, Key, KeyLen);
	}

	/**
	 * Reads what the import steps check of one pin record, where it stands in the text (Chars, Len units long): one split
	 * into all its fields, which also counts its parentheses. Only the values kept are copied.
	 */
	void ReadImportPinRecord(const TCHAR* Chars, int32 Len, OrlixAIT3DRecord::FImportPinRecord& Out)
	{
		using OrlixAIT3DRecord::FPinField;
		bool bPinIdRead = false;
		bool bPinNameRead = false;
		bool bLinksRead = false;
		int32 OpenParen = INDEX_NONE;
		int32 CloseParen = INDEX_NONE;
		const int32 LeftOpen = ForEachT3DRecordField(Chars, Len, OpenParen, CloseParen, [&](const FPinField& Field)
			{
				int32 ValueStart = 0;
				int32 ValueLen = 0;
				if (!bPinIdRead && T3DImportKeyIs(Chars, Field, TEXT("PinId")))
				{
					bPinIdRead = true;
					OrlixAIT3DRecord::LocatePinFieldValue(Chars, Len, Field, ValueStart, ValueLen);
					Out.bPinIdParsed = ParseT3DGuid(Chars, ValueStart, ValueStart + ValueLen, Out.PinId);
				}
				else if (!bPinNameRead && T3DImportKeyIs(Chars, Field, TEXT("PinName")))
				{
					bPinNameRead = true;
					OrlixAIT3DRecord::LocatePinFieldValue(Chars, Len, Field, ValueStart, ValueLen);
					Out.bPinNameEmpty = ValueLen == 0;
				}
				else if (!bLinksRead && T3DImportKeyIs(Chars, Field, TEXT("LinkedTo")))
				{
					bLinksRead = true;
					OrlixAIT3DRecord::LocatePinFieldValue(Chars, Len, Field, ValueStart, ValueLen);
					Out.Links = ReadT3DLinkList(Chars, ValueStart, ValueLen);
				}
				return true;
			});
		// Balanced: some parenthesis opens outside quotes, and as many close over the whole line. Only closing ones can
		// stand before the record's own; after its close, what follows is counted on its own.
		if (OpenParen == INDEX_NONE)
		{
			Out.bParenthesesBalanced = false;
			return;
		}
		const int32 Before = CountT3DParentheses(Chars, 0, OpenParen, Len);
		const int32 After = CloseParen == INDEX_NONE ? 0 : CountT3DParentheses(Chars, CloseParen + 1, Len, Len);
		Out.bParenthesesBalanced = Before + LeftOpen + After == 0;
	}
}

OrlixAIT3DRecord::FImportText OrlixAIT3DRecord::ReadImportText(const FString& Text)
{
	FImportText Result;
	int32 Depth = 0;
	// The lines read further are copied one after another into the same string, whose room is reused.
	FString Line;
	auto CopyLine = [&Text, &Line](int32 Start, int32 Len) -> const FString&
	{
		Line.Reset();
		Line.AppendChars(*Text + Start, Len);
		return Line;
	};
	const TCHAR* const PinRecordPrefix = TEXT("CustomProperties Pin");
	const int32 PinRecordPrefixLen = FCString::Strlen(PinRecordPrefix);
	ForEachTrimmedLine(Text, [&](int32 Start, int32 Len)
		{
			// The four kinds of line read here begin with four different letters: the first unit, in either case (its case
			// bit set), tells which one a line may be, and only that prefix is compared.
			constexpr TCHAR CaseBit = 0x20;
			switch (Text[Start] | CaseBit)
			{
			case 'b':
				if (LineStartsWith(Text, Start, Len, TEXT("Begin Object")))
				{
					FString Name = ReadBlockName(CopyLine(Start, Len));
					if (!Name.IsEmpty())
					{
						Result.BlockNames.Add(MoveTemp(Name));
					}
					if (Depth++ == 0)
					{
						Result.Blocks.AddDefaulted();
					}
				}
				break;
			case 'e':
				if (LineStartsWith(Text, Start, Len, TEXT("End Object")))
				{
					Depth = FMath::Max(Depth - 1, 0);
				}
				break;
			case 'n':
				if (Depth == 1 && LineStartsWith(Text, Start, Len, TEXT("NodeGuid=")))
				{
					const int32 KeyLen = FCString::Strlen(TEXT("NodeGuid="));
					ParseT3DGuid(*Text, Start + KeyLen, Start + Len, Result.Blocks.Last().NodeGuid);
				}
				break;
			case 'c':
				if (LineStartsWith(Text, Start, Len, PinRecordPrefix))
				{
					FImportPinRecord& Record = Result.PinRecords.AddDefaulted_GetRef();
					Record.Start = Start;
					Record.Len = Len;
					if (Depth == 1)
					{
						Record.Block = Result.Blocks.Num() - 1;
						Result.Blocks.Last().PinRecords.Add(Result.PinRecords.Num() - 1);
					}
					// The prefix holds no quote or parenthesis: the record is read from after it, to the same fields and balance.
					ReadImportPinRecord(*Text + Start + PinRecordPrefixLen, Len - PinRecordPrefixLen, Record);
				}
				break;
			default:
				break;
			}
			return true;
		});
	return Result;
}
