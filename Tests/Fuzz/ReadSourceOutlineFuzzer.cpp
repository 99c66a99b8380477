// Outlines arbitrary lines as the source reading tool does: the input's first line is the filter, the rest the
// file. Nothing may crash or read past a line; every entry names a line of the file and a known kind, the filtered
// outline is the unfiltered one narrowed to the entries mentioning the filter, and the formatted text is made
// for both.
#include "CoreMinimal.h"
#include "AssetTools/OrlixAIReadSourceHelpers.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
	bool ReadSourceOutlineSameEntry(const ReadSourceHelpers::FOutlineEntry& A, const ReadSourceHelpers::FOutlineEntry& B)
	{
		return A.Line == B.Line && A.Kind == B.Kind && A.Macro == B.Macro && A.Signature == B.Signature && A.Comment == B.Comment;
	}

	void ReadSourceOutlineCheckEntries(const TArray<ReadSourceHelpers::FOutlineEntry>& Entries, int32 LineCount)
	{
		static const TCHAR* const Kinds[] = {TEXT("class"), TEXT("struct"), TEXT("enum"), TEXT("function"), TEXT("property"), TEXT("delegate")};
		for (const ReadSourceHelpers::FOutlineEntry& Entry : Entries)
		{
			bool bKnownKind = false;
			for (const TCHAR* Kind : Kinds)
			{
				bKnownKind |= Entry.Kind == Kind;
			}
			if (Entry.Line < 1 || Entry.Line > LineCount || !bKnownKind)
			{
				std::abort();
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Data), static_cast<int32>(Size));
	TArray<FString> Lines;
	FString(Converted.Length(), Converted.Get()).ParseIntoArray(Lines, TEXT("\n"), false);
	const FString Query = Lines.IsEmpty() ? FString() : Lines[0].TrimStartAndEnd();
	if (!Lines.IsEmpty())
	{
		Lines.RemoveAt(0);
	}

	TArray<ReadSourceHelpers::FOutlineEntry> All;
	ReadSourceHelpers::ExtractOutline(Lines, All, FString());
	TArray<ReadSourceHelpers::FOutlineEntry> Filtered;
	ReadSourceHelpers::ExtractOutline(Lines, Filtered, Query);
	ReadSourceOutlineCheckEntries(All, Lines.Num());
	int32 Next = 0;
	for (const ReadSourceHelpers::FOutlineEntry& Entry : Filtered)
	{
		while (Next < All.Num() && !ReadSourceOutlineSameEntry(All[Next], Entry))
		{
			++Next;
		}
		if (Next == All.Num())
		{
			std::abort();
		}
		++Next;
	}

	const FString Text = ReadSourceHelpers::FormatOutline(All, TEXT("/Fuzz/Input.h"), Lines.Num(), FString());
	const FString FilteredText = ReadSourceHelpers::FormatOutline(Filtered, TEXT("/Fuzz/Input.h"), Lines.Num(), Query);
	if (Text.IsEmpty() || FilteredText.IsEmpty())
	{
		std::abort();
	}
	return 0;
}
