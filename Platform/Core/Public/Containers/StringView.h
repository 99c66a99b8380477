/*
 * Lets text be sliced, compared and searched by prefix or suffix without copying it. A view is a
 * pointer and a count, so slicing makes another view into the same characters, and the counts go
 * through one clamp that keeps the result inside the original range. Equals is the comparison
 * behind the prefix, suffix and == tests. The viewed characters must outlive the view, and a slice
 * need not end at a terminator.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/StringFwd.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/CString.h"

// A non-owning view of characters. == ignores case, as the engine's string views do.
template <typename CharType>
class TStringView
{
public:
	using ElementType = CharType;

	constexpr TStringView() = default;
	// The text must be terminated, since its length is measured here; the form that takes a size
	// needs no terminator.
	TStringView(const CharType* InData) : DataPtr(InData), Size(TCString<CharType>::Strlen(InData)) {}
	constexpr TStringView(const CharType* InData, int32 InSize) : DataPtr(InData), Size(InSize) {}
	template <typename StringType>
		requires(std::is_same_v<StringType, FString> && std::is_same_v<CharType, TCHAR>)
	TStringView(const StringType& String) : DataPtr(*String), Size(String.Len())
	{
	}

	const CharType* GetData() const { return DataPtr; }
	int32 Len() const { return Size; }
	bool IsEmpty() const { return Size == 0; }
	const CharType& operator[](int32 Index) const
	{
		check(Index >= 0 && Index < Size);
		return DataPtr[Index];
	}
	const CharType* begin() const { return DataPtr; }
	const CharType* end() const { return DataPtr + Size; }

	TStringView Left(int32 Count) const { return TStringView(DataPtr, Clamp(Count)); }
	TStringView LeftChop(int32 Count) const { return TStringView(DataPtr, Clamp(Size - Count)); }
	// "hello".Right(2) starts at 5 - 2 = 3 and gives "lo"; a count past the size gives the whole
	// view, a negative one an empty view.
	TStringView Right(int32 Count) const { return TStringView(DataPtr + Size - Clamp(Count), Clamp(Count)); }
	TStringView RightChop(int32 Count) const { return TStringView(DataPtr + Clamp(Count), Size - Clamp(Count)); }
	TStringView Mid(int32 Start, int32 Count = MAX_int32) const
	{
		const int32 First = Clamp(Start);
		// Start and Count are not added together, so the MAX_int32 default cannot overflow:
		// "hello".Mid(3) takes Min(5 - 3, MAX_int32) = 2 characters.
		return TStringView(DataPtr + First, FMath::Min(Size - First, FMath::Max(Count, 0)));
	}

	// Other is anything that makes a view of this character type: a view, an FString, a C string.
	template <typename OtherRangeType>
		requires(std::is_convertible_v<OtherRangeType, TStringView>)
	bool Equals(OtherRangeType&& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		const TStringView OtherView = Other;
		// Sizes are compared first, so both ranges hold Size characters. Empty views match without
		// their pointers being used, which may be null.
		return Size == OtherView.Size && (Size == 0 || (SearchCase == ESearchCase::CaseSensitive
			? TCString<CharType>::Strncmp(DataPtr, OtherView.DataPtr, Size) == 0 : TCString<CharType>::Strnicmp(DataPtr, OtherView.DataPtr, Size) == 0));
	}
	bool StartsWith(TStringView Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return Prefix.Size <= Size && Left(Prefix.Size).Equals(Prefix, SearchCase);
	}
	bool EndsWith(TStringView Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return Suffix.Size <= Size && Right(Suffix.Size).Equals(Suffix, SearchCase);
	}

	friend bool operator==(TStringView A, TStringView B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	friend bool operator!=(TStringView A, TStringView B) { return !(A == B); }

private:
	int32 Clamp(int32 Count) const { return FMath::Clamp(Count, 0, Size); }

	const CharType* DataPtr = nullptr;
	int32 Size = 0;
};

// Hashes as an FString of the same text does, so a view can find FString keys through FindByHash.
FORCEINLINE uint32 GetTypeHash(FStringView View) { return UE::Core::Private::HashIgnoringCase(View.GetData(), View.Len()); }
