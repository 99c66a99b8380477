#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

enum EName { NAME_None = 0 };

class FText;

/** Characters an object name may not hold. */
#define INVALID_OBJECTNAME_CHARACTERS TEXT("\"' ,/.:|&!~\n\r\t@#(){}[]=;^%$`")
/** Characters a long package name may not hold. */
#define INVALID_LONGPACKAGE_CHARACTERS TEXT("\\:*?\"<>|' ,.&!~\n\r\t@#")
/** Longest name, terminator included. */
#define NAME_SIZE 1024
enum EFindName { FNAME_Find, FNAME_Add };

// A case-insensitive interned name that keeps its own spelling, as the editor's names do: names that differ only in
// case are equal (same comparison index) and each shows the spelling it was made with (its display index).
class FName
{
public:
	FName() = default;
	FName(EName) {}
	CORE_API FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(*Name, FindType) {}
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add) : FName(*FString(Name), FindType) {}

	/**
	 * False when the name is too long or holds one of the given characters (OutReason then says which); an empty
	 * name passes.
	 */
	CORE_API static bool IsValidXName(const FString& InName, const FString& InInvalidChars, FText* OutReason = nullptr, const FText* InErrorCtx = nullptr);

	CORE_API FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	void AppendString(FString& Out) const { Out += ToString(); }
	bool IsNone() const { return Index == 0; }
	bool IsValid() const { return true; }
	int32 GetComparisonIndex() const { return Index; }
	int32 GetDisplayIndex() const { return DisplayIndex; }
	bool IsEqual(const FName& Other) const { return Index == Other.Index; }

	bool operator==(const FName& Other) const { return Index == Other.Index; }
	bool operator!=(const FName& Other) const { return Index != Other.Index; }
	bool operator==(EName) const { return Index == 0; }
	bool operator!=(EName) const { return Index != 0; }
	// Lexical, ignoring case, as the engine's FName::Compare.
	CORE_API int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	bool FastLess(const FName& Other) const { return Index < Other.Index; }

	friend uint32 GetTypeHash(const FName& Name) { return GetTypeHash(Name.Index); }

private:
	int32 Index = 0;
	int32 DisplayIndex = 0;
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
