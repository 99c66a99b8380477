#pragma once

#include "CoreMinimal.h"
#include "Serialization/JsonReader.h"

/**
 * Reading a model stream's events from their data text, token by token, for the events that make up most of a stream:
 * what is read so folds exactly as the same text parsed into an object would, and text read otherwise is left to be
 * parsed.
 */
namespace OrlixAIStreamEventText
{
	/**
	 * Whether Name is the literal Expected, letters compared without regard to case as FString's == and a JSON object's
	 * member lookup do. The literal's length is a constant here, so the byte-for-byte comparison, which the spelling the
	 * services send passes, is made inline wherever the compiler places this. A name of the same length that differs is
	 * mostly another member or event ("index" beside "delta"): FChar::ToLower changes a letter only by its case bit, so
	 * units that differ in any other bit tell it apart without folding every letter.
	 */
	template <int32 ExpectedSize>
	FORCEINLINE bool IsNamed(FStringView Name, const TCHAR (&Expected)[ExpectedSize])
	{
		constexpr int32 ExpectedLen = ExpectedSize - 1;
		if (Name.Len() != ExpectedLen)
		{
			return false;
		}
		if (FMemory::Memcmp(Name.GetData(), Expected, ExpectedLen * sizeof(TCHAR)) == 0)
		{
			return true;
		}
		constexpr TCHAR CaseBit = 0x20;
		for (int32 Index = 0; Index < ExpectedLen; ++Index)
		{
			if (((Name[Index] ^ Expected[Index]) & ~CaseBit) != 0)
			{
				return false;
			}
		}
		return Name.Equals(FStringView(Expected, ExpectedLen), ESearchCase::IgnoreCase);
	}

	/** Reads past a value whose first token, Notation, was just read; false on an error. */
	inline bool SkipValue(TJsonReader<>& Reader, EJsonNotation Notation)
	{
		if (Notation == EJsonNotation::ObjectStart)
		{
			return Reader.SkipObject();
		}
		if (Notation == EJsonNotation::ArrayStart)
		{
			return Reader.SkipArray();
		}
		return Notation != EJsonNotation::Error;
	}

	/**
	 * Whether Text is one JSON object with nothing but white space after it, read token by token without building its
	 * values; such a text parses as that object.
	 */
	inline bool IsOneObject(FStringView Text)
	{
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::CreateFromView(Text);
		EJsonNotation Notation;
		return Reader->ReadNext(Notation) && Notation == EJsonNotation::ObjectStart && Reader->SkipObject() && !Reader->ReadNext(Notation)
			&& Reader->GetErrorMessage().IsEmpty();
	}

	/**
	 * Reads Text as one JSON object for the last of its top-level members named Name, as a parsed object's lookup
	 * finds it. True when the text is one object with nothing but white space after it and that member is a string,
	 * whose value is then in OutValue, or is absent, when bOutFound is false. False, with OutValue unspecified, for any
	 * other text or when the member is another kind of value (which a parsed object's string lookup reads in its own way).
	 */
	template <int32 NameSize>
	bool ReadLastStringMember(FStringView Text, const TCHAR (&Name)[NameSize], FString& OutValue, bool& bOutFound)
	{
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::CreateFromView(Text);
		EJsonNotation Notation;
		if (!Reader->ReadNext(Notation) || Notation != EJsonNotation::ObjectStart)
		{
			return false;
		}
		bool bString = false;
		bOutFound = false;
		while (Reader->ReadNext(Notation) && Notation != EJsonNotation::ObjectEnd)
		{
			if (!IsNamed(Reader->GetIdentifier(), Name))
			{
				if (!SkipValue(*Reader, Notation))
				{
					return false;
				}
				continue;
			}
			bOutFound = true;
			bString = Notation == EJsonNotation::String;
			if (bString)
			{
				OutValue = Reader->GetValueAsString();
			}
			else if (!SkipValue(*Reader, Notation))
			{
				return false;
			}
		}
		// The object must have ended, with nothing but white space after it.
		return Notation == EJsonNotation::ObjectEnd && !Reader->ReadNext(Notation) && Reader->GetErrorMessage().IsEmpty() && (!bOutFound || bString);
	}
}
