#include "GraphTools/OrlixAIT3DRecord.h"

namespace
{
	bool T3DRecordCharsEqual(const TCHAR* A, const TCHAR* B, int32 Len)
	{
		return FCString::Strnicmp(A, B, Len) == 0;
	}

	/** Adds the field between Start and End (a separator or the record's end), trimmed; blank ones are not fields. */
	void AddT3DRecordField(const FString& Record, int32 Start, int32 End, int32 EqualsAt, TArray<OrlixAIT3DRecord::FPinField>& OutFields)
	{
		const TCHAR* Chars = *Record;
		while (Start < End && FChar::IsWhitespace(Chars[Start]))
		{
			++Start;
		}
		while (End > Start && FChar::IsWhitespace(Chars[End - 1]))
		{
			--End;
		}
		if (Start == End)
		{
			return;
		}
		OrlixAIT3DRecord::FPinField Field{Start, Start, Start, End};
		if (EqualsAt != INDEX_NONE && EqualsAt >= Start && EqualsAt < End)
		{
			Field.KeyEnd = EqualsAt;
			while (Field.KeyEnd > Start && FChar::IsWhitespace(Chars[Field.KeyEnd - 1]))
			{
				--Field.KeyEnd;
			}
			Field.ValueStart = EqualsAt + 1;
			while (Field.ValueStart < End && FChar::IsWhitespace(Chars[Field.ValueStart]))
			{
				++Field.ValueStart;
			}
		}
		OutFields.Add(Field);
	}

	const OrlixAIT3DRecord::FPinField* FindT3DRecordField(const FString& Record, const OrlixAIT3DRecord::FPinRecordFields& Parsed, const TCHAR* Key)
	{
		return Parsed.Fields.FindByPredicate([&Record, Key](const OrlixAIT3DRecord::FPinField& Field) { return OrlixAIT3DRecord::PinFieldKeyIs(Record, Field, Key); });
	}
}

int32 OrlixAIT3DRecord::SkipQuoted(const FString& Text, int32 Quote)
{
	const TCHAR* Chars = *Text;
	const int32 Len = Text.Len();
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

int32 OrlixAIT3DRecord::FindOutsideQuotes(const FString& Text, const TCHAR* Needle)
{
	const int32 NeedleLen = FCString::Strlen(Needle);
	const int32 Len = Text.Len();
	for (int32 Index = 0; Index + NeedleLen <= Len;)
	{
		if (Text[Index] == '"')
		{
			Index = SkipQuoted(Text, Index);
			if (Index == INDEX_NONE)
			{
				return INDEX_NONE;
			}
			continue;
		}
		if (T3DRecordCharsEqual(*Text + Index, Needle, NeedleLen))
		{
			return Index;
		}
		++Index;
	}
	return INDEX_NONE;
}

OrlixAIT3DRecord::FPinRecordFields OrlixAIT3DRecord::ReadPinRecordFields(const FString& Record)
{
	FPinRecordFields Result;
	const int32 Len = Record.Len();
	Result.OpenParen = FindOutsideQuotes(Record, TEXT("("));
	if (Result.OpenParen == INDEX_NONE)
	{
		return Result;
	}
	int32 Depth = 0;
	int32 FieldStart = Result.OpenParen + 1;
	int32 EqualsAt = INDEX_NONE;
	int32 Index = FieldStart;
	while (Index < Len)
	{
		const TCHAR Ch = Record[Index];
		if (Ch == '"')
		{
			const int32 AfterQuote = SkipQuoted(Record, Index);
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
			AddT3DRecordField(Record, FieldStart, Index, EqualsAt, Result.Fields);
			if (Ch == ')')
			{
				Result.CloseParen = Index;
				return Result;
			}
			FieldStart = Index + 1;
			EqualsAt = INDEX_NONE;
		}
		++Index;
	}
	AddT3DRecordField(Record, FieldStart, Len, EqualsAt, Result.Fields);
	return Result;
}

bool OrlixAIT3DRecord::PinFieldKeyIs(const FString& Record, const FPinField& Field, const TCHAR* Key)
{
	const int32 KeyLen = FCString::Strlen(Key);
	return Field.KeyEnd - Field.Start == KeyLen && KeyLen > 0 && T3DRecordCharsEqual(*Record + Field.Start, Key, KeyLen);
}

FString OrlixAIT3DRecord::ReadPinFieldValue(const FString& Record, const FPinField& Field)
{
	if (Field.ValueStart < Field.End && Record[Field.ValueStart] == '"')
	{
		// An unclosed quote reads as empty.
		const int32 AfterQuote = SkipQuoted(Record, Field.ValueStart);
		return AfterQuote == INDEX_NONE || AfterQuote > Field.End ? FString() : Record.Mid(Field.ValueStart + 1, AfterQuote - Field.ValueStart - 2);
	}
	return Record.Mid(Field.ValueStart, Field.End - Field.ValueStart);
}

FString OrlixAIT3DRecord::ReadPinField(const FString& Record, const TCHAR* Key)
{
	const FPinRecordFields Parsed = ReadPinRecordFields(Record);
	const FPinField* Field = FindT3DRecordField(Record, Parsed, Key);
	return Field ? ReadPinFieldValue(Record, *Field) : FString();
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
		int32 LineEnd = LineStart;
		while (LineEnd < TextLen && Chars[LineEnd] != '\n' && Chars[LineEnd] != '\r')
		{
			++LineEnd;
		}
		int32 First = LineStart;
		int32 Last = LineEnd;
		LineStart = LineEnd + 1;
		while (First < Last && FChar::IsWhitespace(Chars[First]))
		{
			++First;
		}
		while (Last > First && FChar::IsWhitespace(Chars[Last - 1]))
		{
			--Last;
		}
		if (Last > First && !Visit(First, Last - First))
		{
			return;
		}
	}
}

bool OrlixAIT3DRecord::LineStartsWith(const FString& Text, int32 Start, int32 Len, const TCHAR* Prefix)
{
	const int32 PrefixLen = FCString::Strlen(Prefix);
	return Len >= PrefixLen && FCString::Strnicmp(*Text + Start, Prefix, PrefixLen) == 0;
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
	TArray<TPair<FString, FString>> Links;
	FString List = ReadPinField(Record, TEXT("LinkedTo"));
	if (!List.StartsWith(TEXT("(")))
	{
		return Links;
	}
	List.RightChopInline(1);
	List.RemoveFromEnd(TEXT(")"));
	TArray<FString> Entries;
	List.ParseIntoArray(Entries, TEXT(","), true);
	for (const FString& Entry : Entries)
	{
		FString NodeName;
		FString PinId;
		if (Entry.TrimStartAndEnd().Split(TEXT(" "), &NodeName, &PinId))
		{
			Links.Add({MoveTemp(NodeName), PinId.TrimStartAndEnd()});
		}
	}
	return Links;
}
