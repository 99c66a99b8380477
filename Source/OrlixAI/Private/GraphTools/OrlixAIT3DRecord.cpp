#include "GraphTools/OrlixAIT3DRecord.h"

namespace
{
	/** Where a field's key starts, or INDEX_NONE. */
	int32 FindT3DPinFieldKey(const FString& Record, const TCHAR* Key)
	{
		const FString Pattern = FString(Key) + TEXT("=");
		const int32 AfterComma = Record.Find(TEXT(",") + Pattern, ESearchCase::IgnoreCase);
		if (AfterComma != INDEX_NONE)
		{
			return AfterComma + 1;
		}
		const int32 AfterParen = Record.Find(TEXT("(") + Pattern, ESearchCase::IgnoreCase);
		return AfterParen == INDEX_NONE ? INDEX_NONE : AfterParen + 1;
	}
}

int32 OrlixAIT3DRecord::FindPinFieldValueEnd(const FString& Record, int32 ValueStart)
{
	const int32 Length = Record.Len();
	if (ValueStart < Length && Record[ValueStart] == TEXT('"'))
	{
		for (int32 Index = ValueStart + 1; Index < Length; ++Index)
		{
			if (Record[Index] == TEXT('"') && Record[Index - 1] != TEXT('\\'))
			{
				return Index + 1;
			}
		}
		return Length;
	}
	int32 Depth = 0;
	bool bInQuotes = false;
	int32 Index = ValueStart;
	for (; Index < Length; ++Index)
	{
		const TCHAR Ch = Record[Index];
		if (bInQuotes)
		{
			bInQuotes = !(Ch == TEXT('"') && Record[Index - 1] != TEXT('\\'));
		}
		else if (Ch == TEXT('"'))
		{
			bInQuotes = true;
		}
		else if (Ch == TEXT('('))
		{
			++Depth;
		}
		else if (Ch == TEXT(')') && Depth > 0)
		{
			--Depth;
		}
		else if ((Ch == TEXT(',') || Ch == TEXT(')')) && Depth == 0)
		{
			break;
		}
	}
	return Index;
}

namespace
{
	/** The value of the field whose value starts at ValueStart and ends at End, as read: a closed quoted value without its quotes. */
	FString ReadT3DPinFieldValue(const FString& Record, int32 ValueStart, int32 End)
	{
		if (ValueStart < Record.Len() && Record[ValueStart] == TEXT('"'))
		{
			// An unclosed quote reads as empty and runs to the end of the line.
			const bool bClosed = End > ValueStart + 1 && Record[End - 1] == TEXT('"') && Record[End - 2] != TEXT('\\');
			return bClosed ? Record.Mid(ValueStart + 1, End - ValueStart - 2) : FString();
		}
		return Record.Mid(ValueStart, End - ValueStart);
	}
}

FString OrlixAIT3DRecord::ReadPinField(const FString& Record, const TCHAR* Key)
{
	const int32 KeyStart = FindT3DPinFieldKey(Record, Key);
	if (KeyStart == INDEX_NONE)
	{
		return FString();
	}
	const int32 ValueStart = KeyStart + FCString::Strlen(Key) + 1;
	return ReadT3DPinFieldValue(Record, ValueStart, FindPinFieldValueEnd(Record, ValueStart));
}

FString OrlixAIT3DRecord::RemovePinField(const FString& Record, const TCHAR* Key)
{
	const int32 KeyStart = FindT3DPinFieldKey(Record, Key);
	if (KeyStart == INDEX_NONE)
	{
		return Record;
	}
	int32 End = FindPinFieldValueEnd(Record, KeyStart + FCString::Strlen(Key) + 1);
	int32 Start = KeyStart;
	if (Record[KeyStart - 1] == TEXT(','))
	{
		Start = KeyStart - 1;
	}
	else if (End < Record.Len() && Record[End] == TEXT(','))
	{
		++End;
	}
	const FString Removed = Record.Mid(Start, End - Start);
	FString Result = Record;
	Result.ReplaceInline(*Removed, TEXT(""), ESearchCase::IgnoreCase);
	return Result;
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

TArray<TPair<FString, FString>> OrlixAIT3DRecord::ReadLinkedTo(const FString& Record)
{
	TArray<TPair<FString, FString>> Links;
	const int32 ListAt = Record.Find(TEXT("LinkedTo=("), ESearchCase::IgnoreCase);
	if (ListAt == INDEX_NONE)
	{
		return Links;
	}
	const int32 EntriesStart = ListAt + FCString::Strlen(TEXT("LinkedTo=("));
	const int32 ListEnd = Record.Find(TEXT(")"), ESearchCase::CaseSensitive, ESearchDir::FromStart, EntriesStart);
	TArray<FString> Entries;
	Record.Mid(EntriesStart, (ListEnd == INDEX_NONE ? Record.Len() : ListEnd) - EntriesStart).ParseIntoArray(Entries, TEXT(","), true);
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
