#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Containers/StringView.h"
#include "UObject/UnrealNames.h"

class FText;

/** Characters an object name may not hold. */
#define INVALID_OBJECTNAME_CHARACTERS TEXT("\"' ,/.:|&!~\n\r\t@#(){}[]=;^%$`")
/** Characters a long package name may not hold. */
#define INVALID_LONGPACKAGE_CHARACTERS TEXT("\\:*?\"<>|' ,.&!~\n\r\t@#")
/** Longest name, terminator included. */
#define NAME_SIZE 1024
enum EFindName { FNAME_Find, FNAME_Add };

/** A name's number as it is kept: 0 for none, otherwise the number it shows plus one. */
#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_INTERNAL_TO_EXTERNAL(x) (x - 1)
#define NAME_EXTERNAL_TO_INTERNAL(x) (x + 1)
#define NAME_NO_NUMBER NAME_INTERNAL_TO_EXTERNAL(NAME_NO_NUMBER_INTERNAL)

// A case-insensitive interned name that keeps its own spelling, as the editor's names do: names that differ only in
// case are equal (same comparison index) and each shows the spelling it was made with (its display index). A
// trailing "_<digits>" is kept as the name's number beside its plain part, so that "Node_1" and "Node_2" share one
// table entry: objects are numbered without end, the table keeps what it holds for the life of the process.
class FName
{
public:
	// User-provided, as the engine's (so not noexcept).
	FName() {}
	FName(EName) {}
	FName(EName, int32 InNumber) : Number(InNumber) {}
	/** Splits a trailing "_<digits>" off into the number (not one with a leading zero, nor one past the int32 range). */
	CORE_API FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	/** As FName(Name), from the first Len characters of Name. */
	CORE_API FName(int32 Len, const WIDECHAR* Name, EFindName FindType = FNAME_Add);
	inline explicit FName(TStringView<WIDECHAR> View, EFindName FindType = FNAME_Add) : FName(View.Len(), View.GetData(), FindType) {}
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add) : FName(*FString(Name), FindType) {}
	/** The name as it stands for the plain part, with the given kept number (an empty name is None). */
	CORE_API FName(const TCHAR* Name, int32 InNumber);
	FName(const ANSICHAR* Name, int32 InNumber) : FName(*FString(Name), InNumber) {}
	/** As FName(Name), splitting the number off only when InNumber is none and bSplitName. */
	CORE_API FName(const TCHAR* Name, int32 InNumber, bool bSplitName);
	/** Other's plain part with another number. */
	FName(FName Other, int32 InNumber) : Index(Other.Index), DisplayIndex(Other.DisplayIndex), Number(InNumber) {}

	/**
	 * False when the name is too long or holds one of the given characters (OutReason then says which); an empty
	 * name passes.
	 */
	CORE_API static bool IsValidXName(const FString& InName, const FString& InInvalidChars, FText* OutReason = nullptr, const FText* InErrorCtx = nullptr);
	/**
	 * A name as the editor shows it: words split at capitals and digits (runs of capitals and digits kept together),
	 * underscores as spaces, each word capitalised but for a few short joining words, a bool's "b" prefix dropped.
	 */
	[[nodiscard]] CORE_API static FString NameToDisplayString(const FString& InDisplayName, const bool bIsBool);

	int32 GetNumber() const { return Number; }
	void SetNumber(const int32 NewNumber) { Number = NewNumber; }
	/** The name without its number. */
	CORE_API FString GetPlainNameString() const;
	/** The plain part, then "_" and the number when it has one. */
	CORE_API FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	/** Appends ToString's text to Out, without a string of its own. */
	CORE_API void AppendString(FString& Out) const;
	bool IsNone() const { return Index == 0 && Number == NAME_NO_NUMBER_INTERNAL; }
	bool IsValid() const { return true; }
	int32 GetComparisonIndex() const { return Index; }
	int32 GetDisplayIndex() const { return DisplayIndex; }
	bool IsEqual(const FName& Other) const { return *this == Other; }

	bool operator==(FName Other) const { return Index == Other.Index && Number == Other.Number; }
	bool operator!=(FName Other) const { return !(*this == Other); }
	bool operator==(EName) const { return IsNone(); }
	bool operator!=(EName) const { return !IsNone(); }
	// Lexical, ignoring case, as the engine's FName::Compare: the plain parts, then the numbers.
	CORE_API int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	bool FastLess(const FName& Other) const { return Index != Other.Index ? Index < Other.Index : Number < Other.Number; }

	friend uint32 GetTypeHash(FName Name) { return GetTypeHash(Name.Index) + static_cast<uint32>(Name.Number); }

private:
	int32 Index = 0;
	int32 DisplayIndex = 0;
	int32 Number = NAME_NO_NUMBER_INTERNAL;
};

FORCEINLINE FString LexToString(const FName& Name) { return Name.ToString(); }

struct FNameLexicalLess
{
	bool operator()(const FName& A, const FName& B) const { return A.LexicalLess(B); }
};

struct FNameFastLess
{
	bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
};
