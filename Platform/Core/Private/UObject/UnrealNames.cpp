#include "UObject/NameTypes.h"

#include "Containers/UnrealString.h"
#include "Misc/Char.h"
#include "Misc/CString.h"

namespace
{
	/** Short words that a display name keeps in lower case after its first word ("Line Trace by Channel"). */
	const TCHAR* const DisplayStringLowerCaseWords[] = {TEXT("In"), TEXT("As"), TEXT("To"), TEXT("Or"), TEXT("At"), TEXT("On"), TEXT("If"), TEXT("Be"),
		TEXT("By"), TEXT("The"), TEXT("For"), TEXT("And"), TEXT("With"), TEXT("When"), TEXT("From")};

	/**
	 * Whether the name spells one of those words at Index, as a word of its own: something follows it and that is no
	 * lower-case letter ("In" in "InAir", not in "Instance", nor at the very end of the name).
	 */
	bool StartsLowerCaseWord(const FString& Name, int32 Index)
	{
		for (const TCHAR* Word : DisplayStringLowerCaseWords)
		{
			const int32 WordLength = FCString::Strlen(Word);
			if (Name.Len() - Index > WordLength && !FChar::IsLower(Name[Index + WordLength]) && FCString::Strncmp(&Name[Index], Word, WordLength) == 0)
			{
				return true;
			}
		}
		return false;
	}
}

FString FName::NameToDisplayString(const FString& InDisplayName, const bool bIsBool)
{
	const int32 Length = InDisplayName.Len();
	FString Display;
	Display.Reserve(Length);
	// A run of capitals and digits stays one word ("HUD", "3D"); a number such as "-1.2" gets no spaces.
	bool bInARun = false;
	bool bWasSpace = false;
	bool bWasOpenParen = false;
	bool bWasNumber = false;
	bool bWasMinusSign = false;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		TCHAR Char = InDisplayName[Index];
		const bool bDigit = FChar::IsDigit(Char);
		// A bool's "b" prefix goes, unless the name does not follow the convention ("boolean").
		if (Index == 0 && bIsBool && Char == 'b' && Length > 1 && FChar::IsUpper(InDisplayName[1]))
		{
			continue;
		}
		if ((FChar::IsUpper(Char) || (bDigit && !bWasMinusSign)) && !bInARun && !bWasOpenParen && !bWasNumber)
		{
			if (!bWasSpace && !Display.IsEmpty())
			{
				Display.AppendChar(' ');
				bWasSpace = true;
			}
			bInARun = true;
		}
		if (FChar::IsLower(Char))
		{
			bInARun = false;
		}
		if (FChar::IsUnderscore(Char))
		{
			Char = ' ';
			bInARun = true;
		}
		if (Display.IsEmpty())
		{
			Char = FChar::ToUpper(Char);
		}
		else if (!bDigit && (bWasSpace || bWasOpenParen))
		{
			Char = StartsLowerCaseWord(InDisplayName, Index) ? FChar::ToLower(Char) : FChar::ToUpper(Char);
		}
		bWasSpace = Char == ' ';
		bWasOpenParen = Char == '(';
		bWasMinusSign = Char == '-';
		bWasNumber = bDigit || (bWasNumber && (bWasMinusSign || Char == '.'));
		Display.AppendChar(Char);
	}
	return Display;
}
