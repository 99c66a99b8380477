#include "OrlixAINameCheck.h"

namespace OrlixAINameCheck
{
	bool IsHiddenCharacter(TCHAR Char)
	{
		const uint32 Code = static_cast<uint32>(Char);
		const bool bControl = Code < 0x20 || (Code >= 0x7F && Code <= 0x9F);
		// Arabic letter mark, left-to-right and right-to-left marks, embeddings and overrides, isolates.
		const bool bDirection = Code == 0x061C || Code == 0x200E || Code == 0x200F || (Code >= 0x202A && Code <= 0x202E) || (Code >= 0x2066 && Code <= 0x2069);
		// Zero-width space, non-joiner and joiner, word joiner, zero-width no-break space (byte-order mark).
		const bool bZeroWidth = (Code >= 0x200B && Code <= 0x200D) || Code == 0x2060 || Code == 0xFEFF;
		return bControl || bDirection || bZeroWidth;
	}

	FString Printable(const FString& Name)
	{
		FString Out;
		Out.Reserve(Name.Len());
		// Read by length: a NUL inside the name is one of its characters, not its end.
		for (int32 Index = 0; Index < Name.Len(); ++Index)
		{
			const TCHAR Char = Name[Index];
			if (IsHiddenCharacter(Char))
			{
				Out += FString::Printf(TEXT("\\u%04X"), static_cast<uint32>(Char));
			}
			else
			{
				Out.AppendChar(Char);
			}
		}
		return Out;
	}

	FString WhyHiddenCharacterIsRefused(const FString& Text, const TCHAR* What)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (IsHiddenCharacter(Text[Index]))
			{
				return FString::Printf(TEXT("Invalid %s '%s': it holds U+%04X at position %d; names may not hold control characters, text-direction marks or zero-width characters"),
					What, *Printable(Text), static_cast<uint32>(Text[Index]), Index);
			}
		}
		return FString();
	}

	FString WhyNameIsRefused(const FString& Name, const TCHAR* What)
	{
		// The engine's names end before NAME_SIZE: a longer one stops the editor at a check, or becomes another name.
		if (Name.Len() >= NAME_SIZE)
		{
			return FString::Printf(TEXT("Invalid %s: it is %d characters long; a name holds at most %d"), What, Name.Len(), NAME_SIZE - 1);
		}
		return WhyHiddenCharacterIsRefused(Name, What);
	}
}
