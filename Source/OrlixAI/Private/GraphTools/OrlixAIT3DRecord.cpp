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

	/** One past the last character of the value starting at ValueStart, and the value as read. */
	int32 FindT3DPinFieldValueEnd(const FString& Record, int32 ValueStart, FString& OutValue)
	{
		const int32 Length = Record.Len();
		if (ValueStart < Length && Record[ValueStart] == TEXT('"'))
		{
			for (int32 Index = ValueStart + 1; Index < Length; ++Index)
			{
				if (Record[Index] == TEXT('"') && Record[Index - 1] != TEXT('\\'))
				{
					OutValue = Record.Mid(ValueStart + 1, Index - ValueStart - 1);
					return Index + 1;
				}
			}
			// An unclosed quote reads as empty and runs to the end of the line.
			OutValue.Reset();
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
		OutValue = Record.Mid(ValueStart, Index - ValueStart);
		return Index;
	}
}

FString OrlixAIT3DRecord::ReadPinField(const FString& Record, const TCHAR* Key)
{
	const int32 KeyStart = FindT3DPinFieldKey(Record, Key);
	FString Value;
	if (KeyStart != INDEX_NONE)
	{
		FindT3DPinFieldValueEnd(Record, KeyStart + FCString::Strlen(Key) + 1, Value);
	}
	return Value;
}

FString OrlixAIT3DRecord::RemovePinField(const FString& Record, const TCHAR* Key)
{
	const int32 KeyStart = FindT3DPinFieldKey(Record, Key);
	if (KeyStart == INDEX_NONE)
	{
		return Record;
	}
	FString Value;
	int32 End = FindT3DPinFieldValueEnd(Record, KeyStart + FCString::Strlen(Key) + 1, Value);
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
