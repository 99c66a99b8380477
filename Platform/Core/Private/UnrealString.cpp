/*
 * Implements the string class on top of a std::u16string, along with conversions between UTF-16,
 * UTF-8 and single-byte text, and formatting in the styles of printf and "{0}". Find and
 * ReplaceInline search forward through FindForward, which picks a method by case rule and needle,
 * while prefix, suffix and backward tests compare with RangeEquals. Both printf entry points run
 * one parser, FormatWith, and differ in the callback that hands it arguments. Numbers are
 * formatted as narrow text by snprintf and then widened, but strings and characters are padded
 * here because they are UTF-16.
 */
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"
#include "Misc/CString.h"
#include "String/FormatVarArgs.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	TCHAR FoldCase(TCHAR C) { return FChar::ToLower(C); }

	// Appends the code units of Str from Index up to the first one outside ASCII, each as one unit of Out, in
	// one resize rather than one push per unit; returns the index where it stopped.
	template <typename OutStringType, typename InCharType>
	int32 AppendAsciiRun(OutStringType& Out, const InCharType* Str, int32 Index, int32 Len)
	{
		int32 RunEnd = Index;
		while (RunEnd < Len && static_cast<uint32>(Str[RunEnd]) < 0x80)
		{
			++RunEnd;
		}
		const size_t OldSize = Out.size();
		// The resize comes before data() is read, since growing may move the buffer. An empty run
		// leaves Out as it was.
		Out.resize(OldSize + (RunEnd - Index));
		std::copy(Str + Index, Str + RunEnd, Out.data() + OldSize);
		return RunEnd;
	}

	/**
	 * Writes the code point at Str[Index], which is not ASCII, as UTF-8 to Out (room for four bytes), moves Index past
	 * its units (two for a surrogate pair) and returns the bytes written; an unpaired surrogate becomes U+FFFD.
	 */
	int32 EncodeNonAsciiAsUtf8(const TCHAR* Str, int32& Index, int32 Len, ANSICHAR* Out)
	{
		uint32 Cp = Str[Index++];
		// A high surrogate makes a pair only if a low one follows within Len. Otherwise one unit
		// is used up, and the next is encoded on its own.
		if (Cp >= 0xD800 && Cp <= 0xDBFF && Index < Len && Str[Index] >= 0xDC00 && Str[Index] <= 0xDFFF)
		{
			// Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
			// 0x1F600, written below as F0 9F 98 80.
			Cp = 0x10000 + ((Cp - 0xD800) << 10) + (Str[Index++] - 0xDC00);
		}
		else if (Cp >= 0xD800 && Cp <= 0xDFFF)
		{
			Cp = 0xFFFD;
		}
		// The lead byte's high bits tell the sequence length and each later byte carries six bits,
		// so U+00E9 becomes C3 A9.
		if (Cp < 0x800)
		{
			Out[0] = static_cast<ANSICHAR>(0xC0 | (Cp >> 6));
			Out[1] = static_cast<ANSICHAR>(0x80 | (Cp & 0x3F));
			return 2;
		}
		if (Cp < 0x10000)
		{
			Out[0] = static_cast<ANSICHAR>(0xE0 | (Cp >> 12));
			Out[1] = static_cast<ANSICHAR>(0x80 | ((Cp >> 6) & 0x3F));
			Out[2] = static_cast<ANSICHAR>(0x80 | (Cp & 0x3F));
			return 3;
		}
		Out[0] = static_cast<ANSICHAR>(0xF0 | (Cp >> 18));
		Out[1] = static_cast<ANSICHAR>(0x80 | ((Cp >> 12) & 0x3F));
		Out[2] = static_cast<ANSICHAR>(0x80 | ((Cp >> 6) & 0x3F));
		Out[3] = static_cast<ANSICHAR>(0x80 | (Cp & 0x3F));
		return 4;
	}

	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return A == B || (SearchCase == ESearchCase::IgnoreCase && FoldCase(A) == FoldCase(B));
	}

	// Checks no lengths: callers make sure that Count units can be read on both sides. A Count of
	// zero compares equal.
	bool RangeEquals(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
	{
		for (int32 I = 0; I < Count; ++I)
		{
			if (!CharsEqual(A[I], B[I], SearchCase))
			{
				return false;
			}
		}
		return true;
	}

	/**
	 * The first index from Start before End whose character is Lower or Upper, or End. The two are one ASCII unit's
	 * cases, so they differ in one bit at most: a unit with that bit set equals both set alike only when it is one of
	 * them, and one comparison finds either. Thirty-two characters are compared at a time, then eight: long texts are
	 * searched for keys that most of their characters are not, and the step's own cost is shared by more of them.
	 */
	int32 SkipToFirst(const TCHAR* Text, int32 Start, int32 End, TCHAR Lower, TCHAR Upper)
	{
		using FLanes = uint16 __attribute__((vector_size(16)));
		constexpr int32 LanesPerChunk = 8;
		constexpr int32 ChunksPerStep = 4;
		// For 'a' and 'A' the bit is 0x20 and the wanted value 0x61, which both give once the bit
		// is set. A character without case, such as '.', has a zero bit and gets a plain equality
		// test.
		const uint16 CaseBit = static_cast<uint16>(Lower ^ Upper);
		const uint16 Wanted = static_cast<uint16>(Lower | Upper);
		const FLanes CaseBits = {CaseBit, CaseBit, CaseBit, CaseBit, CaseBit, CaseBit, CaseBit, CaseBit};
		const FLanes WantedLanes = {Wanted, Wanted, Wanted, Wanted, Wanted, Wanted, Wanted, Wanted};
		const auto ChunkHits = [Text, &CaseBits, &WantedLanes](int32 At)
		{
			FLanes Chunk;
			// Copying with memcpy puts no alignment demand on Text + At, which can be any index.
			std::memcpy(&Chunk, Text + At, sizeof(Chunk));
			return (Chunk | CaseBits) == WantedLanes;
		};
		const auto AnyHit = [](const auto& Hits)
		{
			// A matching lane is all ones and the others are zero, so the two halves together are
			// nonzero when at least one lane matched.
			uint64 Halves[2];
			std::memcpy(Halves, &Hits, sizeof(Halves));
			return (Halves[0] | Halves[1]) != 0;
		};
		int32 I = Start;
		for (; I + LanesPerChunk * ChunksPerStep <= End; I += LanesPerChunk * ChunksPerStep)
		{
			if (AnyHit(ChunkHits(I) | ChunkHits(I + LanesPerChunk) | ChunkHits(I + 2 * LanesPerChunk) | ChunkHits(I + 3 * LanesPerChunk)))
			{
				break;
			}
		}
		for (; I + LanesPerChunk <= End; I += LanesPerChunk)
		{
			if (AnyHit(ChunkHits(I)))
			{
				break;
			}
		}
		// Pins down the unit within the chunk that matched, or walks the last few units that don't
		// fill a chunk, so that nothing at or after End is read.
		while (I < End && (Text[I] | CaseBit) != Wanted)
		{
			++I;
		}
		return I;
	}

	/**
	 * A needle folded for case-insensitive search when it is all ASCII: each unit's two accepted forms. Folding
	 * maps only 'A'-'Z' and Latin-1 capitals, and never maps anything onto ASCII but the letters' own cases, so an
	 * ASCII needle unit matches just its lower and upper case, without folding each unit of the text.
	 */
	struct FAsciiFoldedNeedle
	{
		static constexpr int32 MaxLen = 128;
		TCHAR Lower[MaxLen];
		TCHAR Upper[MaxLen];
		int32 Len = 0;
		// Stays false for a needle that is empty, longer than MaxLen or not all ASCII. FindForward
		// then compares at each index instead.
		bool bUsable = false;

		FAsciiFoldedNeedle(const TCHAR* Needle, int32 NeedleLen)
		{
			if (NeedleLen <= 0 || NeedleLen > MaxLen)
			{
				return;
			}
			for (int32 I = 0; I < NeedleLen; ++I)
			{
				const TCHAR C = Needle[I];
				if (static_cast<uint32>(C) >= 0x80)
				{
					return;
				}
				Lower[I] = FChar::ToLower(C);
				Upper[I] = FChar::ToUpper(C);
			}
			Len = NeedleLen;
			bUsable = true;
		}

		/** The first match at or after Start, or INDEX_NONE. */
		int32 FindIn(const TCHAR* Text, int32 TextLen, int32 Start) const
		{
			// Needs bUsable to be set, as the arrays are otherwise not filled and Len is zero.
			const TCHAR FirstLower = Lower[0];
			const TCHAR FirstUpper = Upper[0];
			for (int32 I = Start; I + Len <= TextLen; ++I)
			{
				// The bound is one past the last index where the needle still fits: ten units of
				// text and a needle of three give 8, so the last index tried is 7.
				I = SkipToFirst(Text, I, TextLen - Len + 1, FirstLower, FirstUpper);
				if (I + Len > TextLen)
				{
					break;
				}
				// SkipToFirst has already matched unit 0, so the comparison starts at the second.
				int32 J = 1;
				while (J < Len && (Text[I + J] == Lower[J] || Text[I + J] == Upper[J]))
				{
					++J;
				}
				if (J == Len)
				{
					return I;
				}
			}
			return INDEX_NONE;
		}
	};

	/** The first match of the needle at or after Start by the rules of SearchCase, or INDEX_NONE. */
	int32 FindForward(const std::u16string& Data, const TCHAR* SubStr, int32 SubLen, ESearchCase::Type SearchCase, int32 Start)
	{
		const int32 Len = static_cast<int32>(Data.size());
		if (SubLen > 0 && SearchCase == ESearchCase::CaseSensitive)
		{
			const size_t Pos = Start > Len ? std::u16string::npos : Data.find(SubStr, Start, SubLen);
			return Pos == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Pos);
		}
		if (SubLen > 0)
		{
			// The folded needle is rebuilt for each search, at a cost that grows with the needle
			// and not with the text.
			const FAsciiFoldedNeedle Needle(SubStr, SubLen);
			if (Needle.bUsable)
			{
				return Needle.FindIn(Data.c_str(), Len, Start);
			}
		}
		// Serves an empty needle, which matches at Start if that lies within the text, and needles
		// that the folded form turned down. The bound keeps RangeEquals inside the text.
		for (int32 I = Start; I + SubLen <= Len; ++I)
		{
			if (RangeEquals(Data.c_str() + I, SubStr, SubLen, SearchCase))
			{
				return I;
			}
		}
		return INDEX_NONE;
	}

	// Matches the whole of Str, not a part of it; '*' stands for any run of characters, even none,
	// and '?' for exactly one. Both arguments must be null-terminated.
	bool WildcardMatch(const TCHAR* Str, const TCHAR* Pattern, ESearchCase::Type SearchCase)
	{
		// Iterative glob match with backtracking to the last star.
		const TCHAR* StarPattern = nullptr;
		const TCHAR* StarStr = nullptr;
		while (*Str)
		{
			if (*Pattern == '*')
			{
				// The star first takes nothing. These two pointers record where to resume if the
				// rest of the pattern fails; a later star replaces them, so earlier ones are not
				// tried again.
				StarPattern = ++Pattern;
				StarStr = Str;
			}
			else if (*Pattern == '?' || (*Pattern && CharsEqual(*Pattern, *Str, SearchCase)))
			{
				++Pattern;
				++Str;
			}
			else if (StarPattern)
			{
				// Lets the last star take one more character and retries the pattern after it. For
				// "*ab" on "aab", 'b' fails against the second 'a', so the star takes the first
				// 'a' and "ab" then matches.
				Pattern = StarPattern;
				Str = ++StarStr;
			}
			else
			{
				return false;
			}
		}
		// The text is used up, and what is left of the pattern can match nothing only if it is all
		// stars.
		while (*Pattern == '*')
		{
			++Pattern;
		}
		return *Pattern == 0;
	}
}

// A null pointer gives an empty string here and in the constructors below; std::u16string itself
// does not accept one.
FString::FString(const TCHAR* Str)
	: Data(Str ? Str : u"")
{
}

// Copies exactly InCount units without looking for a terminator, so Str may point into a longer
// text.
FString::FString(int32 InCount, const TCHAR* Str)
	: Data(Str ? std::u16string(Str, InCount) : std::u16string())
{
}

FString::FString(const ANSICHAR* Str)
	: Data(Str ? UE::Core::AnsiToUtf16(Str, static_cast<int32>(std::char_traits<char>::length(Str))) : std::u16string())
{
}

FString::FString(int32 InCount, const ANSICHAR* Str)
	: Data(Str ? UE::Core::AnsiToUtf16(Str, InCount) : std::u16string())
{
}

// Decodes UTF-8, unlike the ANSICHAR constructors, which turn each byte into one unit.
FString::FString(const UTF8CHAR* Str)
	: Data(Str ? UE::Core::Utf8ToUtf16(reinterpret_cast<const ANSICHAR*>(Str), static_cast<int32>(std::char_traits<char>::length(reinterpret_cast<const ANSICHAR*>(Str))))
			   : std::u16string())
{
}

FString FString::ConstructFromPtrSize(const TCHAR* Str, int32 Size)
{
	return FString(Size, Str);
}

FString& FString::operator=(const TCHAR* Str)
{
	Data = Str ? Str : u"";
	return *this;
}

// clear() alone keeps the capacity, so shrink_to_fit() then asks for the memory to be released.
// Reset leaves out that step, which lets a reused string keep its buffer.
void FString::Empty()
{
	Data.clear();
	Data.shrink_to_fit();
}

void FString::Empty(int32 Slack)
{
	Empty();
	Data.reserve(Slack);
}

void FString::Reset(int32 NewReservedSize)
{
	Data.clear();
	if (NewReservedSize > 0)
	{
		Data.reserve(NewReservedSize);
	}
}

void FString::Reserve(int32 CharacterCount)
{
	Data.reserve(CharacterCount);
}

void FString::Shrink()
{
	Data.shrink_to_fit();
}

void FString::AppendChars(const ANSICHAR* Str, int32 Count)
{
	Data += UE::Core::AnsiToUtf16(Str, Count);
}

void FString::AppendChars(const WIDECHAR* Str, int32 Count)
{
	Data.append(Str, Count);
}

FString& FString::AppendChar(TCHAR InChar)
{
	Data.push_back(InChar);
	return *this;
}

// Index may run from 0 to the length, where the character is appended.
void FString::InsertAt(int32 Index, TCHAR Character)
{
	Data.insert(Data.begin() + Index, Character);
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	Data.insert(Index, Characters.Data);
}

void FString::RemoveAt(int32 Index, EAllowShrinking AllowShrinking)
{
	RemoveAt(Index, 1, AllowShrinking);
}

// The shrinking argument has no effect, as erase leaves the capacity alone. A Count that reaches
// past the end removes up to the end.
void FString::RemoveAt(int32 Index, int32 Count, EAllowShrinking)
{
	Data.erase(Index, Count);
}

void FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	const bool bEndsWithSlash = !Data.empty() && (Data.back() == '/' || Data.back() == '\\');
	// An empty part just makes the path end in a separator: "a" becomes "a/", while an empty path
	// stays empty and so does not turn into the root.
	if (StrLength == 0)
	{
		if (!Data.empty() && !bEndsWithSlash)
		{
			Data.push_back('/');
		}
		return;
	}
	if (!Data.empty() && !bEndsWithSlash && Str[0] != '/')
	{
		Data.push_back('/');
	}
	Data.append(Str, StrLength);
}

bool FString::RemoveFromStart(const TCHAR* InPrefix, int32 InPrefixLen, ESearchCase::Type SearchCase)
{
	// An empty prefix counts as nothing removed and returns false, although StartsWith accepts it.
	// RemoveFromEnd treats an empty suffix alike.
	if (InPrefixLen <= 0 || !StartsWith(InPrefix, InPrefixLen, SearchCase))
	{
		return false;
	}
	Data.erase(0, InPrefixLen);
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* InSuffix, int32 InSuffixLen, ESearchCase::Type SearchCase)
{
	if (InSuffixLen <= 0 || !EndsWith(InSuffix, InSuffixLen, SearchCase))
	{
		return false;
	}
	Data.erase(Len() - InSuffixLen);
	return true;
}

FString FString::RightChop(int32 Count) const&
{
	// substr throws if its start lies beyond the end, hence the clamp.
	return FString(Data.substr(ClampToLen(Count)));
}

FString FString::Mid(int32 Start, int32 Count) const&
{
	// The sum is 64 bits wide so that a very large Count, meaning "to the end", cannot overflow.
	int64 End = static_cast<int64>(Start) + Count;
	const int64 ClampedStart = Start < 0 ? 0 : (Start > Len() ? Len() : Start);
	// Start is clamped but End comes from the original value, so a negative Start uses up part of
	// Count: Mid(-2, 5) returns the first three characters. An End before the start gives an empty
	// string.
	End = End < ClampedStart ? ClampedStart : (End > Len() ? Len() : End);
	return FString(Data.substr(ClampedStart, End - ClampedStart));
}

// On a temporary the cut is made in place and the string moved out, which spares a copy.
FString FString::Mid(int32 Start, int32 Count) &&
{
	MidInline(Start, Count);
	return MoveTemp(*this);
}

int32 FString::Find(const TCHAR* SubStr, int32 SubLen, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 Start = StartPosition == INDEX_NONE || StartPosition < 0 ? 0 : StartPosition;
		return FindForward(Data, SubStr, SubLen, SearchCase, Start);
	}
	// An empty needle is searched as if it had one character, so a backward search finds it at the
	// last index, or not at all in an empty string.
	const int32 SearchLen = SubLen > 1 ? SubLen : 1;
	// In a backward search StartPosition is where a match must end at the latest, not where it
	// begins. Finding "ab" in "abab" from 3 tries index 1, then returns 0; without a position it
	// returns 2.
	const int32 From = StartPosition == INDEX_NONE || StartPosition >= Len() ? Len() : StartPosition;
	for (int32 I = From - SearchLen; I >= 0; --I)
	{
		if (RangeEquals(Data.c_str() + I, SubStr, SubLen, SearchCase))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* InPrefix, int32 InPrefixLen, ESearchCase::Type SearchCase) const
{
	// The length test must come first, as it keeps RangeEquals from reading past the text. An
	// empty prefix matches.
	return InPrefixLen <= Len() && RangeEquals(Data.c_str(), InPrefix, InPrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* InSuffix, int32 InSuffixLen, ESearchCase::Type SearchCase) const
{
	return InSuffixLen <= Len() && RangeEquals(Data.c_str() + Len() - InSuffixLen, InSuffix, InSuffixLen, SearchCase);
}

bool FString::MatchesWildcard(const TCHAR* Wildcard, int32 WildcardLen, ESearchCase::Type SearchCase) const
{
	// The matcher reads a terminated pattern.
	return WildcardMatch(**this, *ConstructFromPtrSize(Wildcard, WildcardLen), SearchCase);
}

// Cuts at the first or last match, by SearchDir, and leaves the match itself out of both parts.
// Either output may be null; without a match neither is written.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 Pos = Find(InS, SearchCase, SearchDir);
	if (Pos == INDEX_NONE)
	{
		return false;
	}
	if (LeftS)
	{
		*LeftS = Left(Pos);
	}
	if (RightS)
	{
		*RightS = Mid(Pos + InS.Len());
	}
	return true;
}

// Matches the delimiter with case and as a whole string. "a,,b," gives "a", "", "b" and "", or
// just "a" and "b" when empty pieces are culled.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Reset();
	const int32 DelimLen = FCString::Strlen(Delim);
	// An empty delimiter would be found at Start each time, and the loop would never move on.
	check(DelimLen > 0);
	int32 Start = 0;
	while (true)
	{
		const size_t Pos = Data.find(Delim, Start, DelimLen);
		const int32 End = Pos == std::u16string::npos ? Len() : static_cast<int32>(Pos);
		if (!bCullEmpty || End > Start)
		{
			OutArray.Emplace(FString(Data.substr(Start, End - Start)));
		}
		if (Pos == std::u16string::npos)
		{
			break;
		}
		Start = End + DelimLen;
	}
	return OutArray.Num();
}

// Splits at each single white-space character, and at each character found in ExtraDelim, which
// acts as a set here and not as one string. Without culling, two separators in a row give an empty
// piece.
int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim, bool bCullEmpty) const
{
	OutArray.Reset();
	FString Current;
	auto Flush = [&]()
	{
		if (!bCullEmpty || !Current.IsEmpty())
		{
			OutArray.Add(Current);
		}
		Current.Reset();
	};
	for (TCHAR C : Data)
	{
		const bool bExtra = ExtraDelim && *ExtraDelim && FCString::Strchr(ExtraDelim, C) != nullptr;
		if (C == ' ' || C == '\t' || C == '\r' || C == '\n' || bExtra)
		{
			Flush();
		}
		else
		{
			Current.AppendChar(C);
		}
	}
	// The last piece has no separator after it, so it is flushed here.
	Flush();
	return OutArray.Num();
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	OutArray.Reset();
	int32 Start = 0;
	const int32 N = Len();
	// Runs one step past the last character, so the end of the text closes a line too. Text that
	// ends in a line break therefore has an empty last line unless empty ones are culled.
	for (int32 I = 0; I <= N; ++I)
	{
		if (I == N || Data[I] == '\n' || Data[I] == '\r')
		{
			if (!bCullEmpty || I > Start)
			{
				OutArray.Emplace(FString(Data.substr(Start, I - Start)));
			}
			// Skips the second half of "\r\n", which would otherwise count as another, empty line.
			if (I < N && Data[I] == '\r' && I + 1 < N && Data[I + 1] == '\n')
			{
				++I;
			}
			Start = I + 1;
		}
	}
	return OutArray.Num();
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const&
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) &&
{
	ReplaceInline(From, To, SearchCase);
	return MoveTemp(*this);
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	// Without this an empty From would match at the same place for ever.
	if (FromLen == 0 || IsEmpty())
	{
		return 0;
	}
	// Copies the text between matches in runs, and only once a match is found.
	std::u16string Result;
	int32 Count = 0;
	int32 Copied = 0;
	// Each search resumes in the original text after the last match, so replacement text is not
	// searched: "aa" to "a" turns "aaaa" into "aa" and returns 2.
	for (int32 I = FindForward(Data, From, FromLen, SearchCase, 0); I != INDEX_NONE; I = FindForward(Data, From, FromLen, SearchCase, Copied))
	{
		if (Count++ == 0)
		{
			Result.reserve(Data.size());
		}
		Result.append(Data, Copied, I - Copied);
		Result += To;
		Copied = I + FromLen;
	}
	if (Count > 0)
	{
		Result.append(Data, Copied, std::u16string::npos);
		// Data changes only here, so until then From and To may point into this string's own
		// buffer.
		Data = MoveTemp(Result);
	}
	return Count;
}

void FString::ReplaceCharInlineCaseSensitive(TCHAR From, TCHAR To)
{
	std::replace(Data.begin(), Data.end(), From, To);
}

// Case matters only for finding From; To is written exactly as given.
void FString::ReplaceCharInlineIgnoreCase(TCHAR From, TCHAR To)
{
	for (TCHAR& C : Data)
	{
		if (CharsEqual(C, From, ESearchCase::IgnoreCase))
		{
			C = To;
		}
	}
}

// Builds the result in one pass over the old text, so that a backslash added by one escape is not
// escaped again.
void FString::ReplaceCharWithEscapedCharInline()
{
	FString Result;
	for (TCHAR C : Data)
	{
		switch (C)
		{
		case '\\': Result += TEXT("\\\\"); break;
		case '\n': Result += TEXT("\\n"); break;
		case '\r': Result += TEXT("\\r"); break;
		case '\t': Result += TEXT("\\t"); break;
		case '"': Result += TEXT("\\\""); break;
		case '\'': Result += TEXT("\\'"); break;
		default: Result.AppendChar(C);
		}
	}
	*this = MoveTemp(Result);
}

FString FString::TrimStart() const&
{
	int32 Pos = 0;
	while (Pos < Len() && FChar::IsWhitespace(Data[Pos]))
	{
		++Pos;
	}
	return FString(Data.substr(Pos));
}

FString FString::TrimEnd() const&
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	return FString(Data.substr(0, End));
}

FString FString::TrimStartAndEnd() const&
{
	// One copy of what lies between the white space at both ends.
	int32 Start = 0;
	int32 End = Len();
	while (Start < End && FChar::IsWhitespace(Data[Start]))
	{
		++Start;
	}
	// Stopping at Start makes text that is all white space come out empty rather than with a
	// negative count.
	while (End > Start && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	return FString(Data.substr(Start, End - Start));
}

void FString::TrimStartInline() { *this = TrimStart(); }
void FString::TrimEndInline() { *this = TrimEnd(); }
void FString::TrimStartAndEndInline() { *this = TrimStartAndEnd(); }

FString FString::TrimQuotes(bool* bQuotesRemoved) const&
{
	return TrimChar('"', bQuotesRemoved);
}

FString FString::TrimQuotes(bool* bQuotesRemoved) &&
{
	return TrimChar('"', bQuotesRemoved);
}

// Takes at most one character off each end, and each end is tested by itself, so the two need not
// pair up. bCharRemoved may be null.
FString FString::TrimChar(TCHAR CharacterToTrim, bool* bCharRemoved) const
{
	int32 Start = 0;
	int32 Count = Len();
	if (Count > 0 && Data[0] == CharacterToTrim)
	{
		++Start;
		--Count;
	}
	// Count is already zero for a string that is just one such character, which keeps that
	// character from being counted twice.
	if (Count > 0 && Data[Len() - 1] == CharacterToTrim)
	{
		--Count;
	}
	if (bCharRemoved)
	{
		*bCharRemoved = Count != Len();
	}
	return Mid(Start, Count);
}

FString FString::ToUpper() const&
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const&
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& C : Data)
	{
		C = FChar::ToUpper(C);
	}
}

void FString::ToLowerInline()
{
	for (TCHAR& C : Data)
	{
		C = FChar::ToLower(C);
	}
}

FString FString::Reverse() const
{
	return FString(std::u16string(Data.rbegin(), Data.rend()));
}

// ChCount is the total width: "abc" padded to 5 gets two spaces, and longer text comes back whole.
FString FString::LeftPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? ChrN(Pad, ' ') + *this : *this;
}

FString FString::RightPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? *this + ChrN(Pad, ' ') : *this;
}

bool FString::IsNumeric() const
{
	return !IsEmpty() && FCString::IsNumeric(**this);
}

bool FString::ToBool() const
{
	return FCString::ToBool(**this);
}

void FString::AppendInt(int32 Num)
{
	// The digits of "%d" written from the last one back, without a format pass: unique object names make one per object.
	TCHAR Digits[12];
	TCHAR* const End = Digits + UE_ARRAY_COUNT(Digits);
	TCHAR* First = End;
	// Negating as unsigned also works for the lowest int32, whose magnitude 2147483648 doesn't fit
	// a signed one. With its sign it takes 11 of the 12 places.
	uint32 Magnitude = Num < 0 ? 0u - static_cast<uint32>(Num) : static_cast<uint32>(Num);
	// The body runs at least once, so zero yields the digit "0".
	do
	{
		*--First = static_cast<TCHAR>(TEXT('0') + Magnitude % 10);
		Magnitude /= 10;
	} while (Magnitude != 0);
	if (Num < 0)
	{
		*--First = TEXT('-');
	}
	Data.append(First, End - First);
}

// Prints six decimals, then drops trailing zeros down to the minimum asked for: 2.5 with a minimum
// of 1 goes from "2.500000" to "2.5". A minimum above six adds no digits.
FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	if (InFloat == 0.0)
	{
		InFloat = 0.0; // no negative zero
	}
	FString Result = Printf(TEXT("%f"), InFloat);
	// Infinity and NaN print as words, which have no zeros to trim.
	if (!std::isfinite(InFloat))
	{
		return Result;
	}
	const int32 Dot = Result.Find(TEXT("."), ESearchCase::CaseSensitive);
	if (Dot == INDEX_NONE)
	{
		return Result;
	}
	int32 End = Result.Len();
	while (End > Dot + 1 + InMinFractionalDigits && Result[End - 1] == '0')
	{
		--End;
	}
	// With no decimals left the point goes too, so 3.0 becomes "3" and not "3.".
	if (InMinFractionalDigits == 0 && End == Dot + 1)
	{
		--End;
	}
	return Result.Left(End);
}

FString FString::Chr(TCHAR Ch)
{
	// Uses the counted constructor because a lone character has no terminator after it.
	return FString(1, &Ch);
}

FString FString::ChrN(int32 NumCharacters, TCHAR Char)
{
	// A negative count would turn into a huge unsigned size, so it is taken as zero.
	return FString(std::u16string(NumCharacters > 0 ? NumCharacters : 0, Char));
}

namespace UE::Core
{
	std::string Utf16ToUtf8(const TCHAR* Str, int32 Len)
	{
		std::string Out;
		Out.reserve(Len);
		for (int32 I = 0; (I = AppendAsciiRun(Out, Str, I, Len)) < Len;)
		{
			ANSICHAR Encoded[4];
			Out.append(Encoded, EncodeNonAsciiAsUtf8(Str, I, Len, Encoded));
		}
		return Out;
	}

	// Returns the bytes written and adds no terminator. Dest needs room for three bytes per unit
	// at worst; a surrogate pair takes four for its two units.
	int32 Utf16ToUtf8(const TCHAR* Str, int32 Len, ANSICHAR* Dest)
	{
		// ASCII is most of any text written: eight units are checked and narrowed at a time.
		using FUnits = uint16 __attribute__((vector_size(16)));
		using FBytes = uint8 __attribute__((vector_size(8)));
		constexpr int32 UnitsPerStep = 8;
		// These bits are set in a unit exactly when it is 0x80 or more.
		const FUnits NonAsciiBits = {0xFF80, 0xFF80, 0xFF80, 0xFF80, 0xFF80, 0xFF80, 0xFF80, 0xFF80};
		ANSICHAR* Out = Dest;
		int32 I = 0;
		while (I < Len)
		{
			for (; I + UnitsPerStep <= Len; I += UnitsPerStep, Out += UnitsPerStep)
			{
				FUnits Units;
				std::memcpy(&Units, Str + I, sizeof(Units));
				uint64 Halves[2];
				const FUnits NonAscii = Units & NonAsciiBits;
				std::memcpy(Halves, &NonAscii, sizeof(Halves));
				if ((Halves[0] | Halves[1]) != 0)
				{
					// Nothing from this block has been written yet. The code below takes one
					// character, and the block test is then tried again from the next one.
					break;
				}
				const FBytes Narrow = __builtin_convertvector(Units, FBytes);
				std::memcpy(Out, &Narrow, sizeof(Narrow));
			}
			if (I >= Len)
			{
				break;
			}
			if (static_cast<uint32>(Str[I]) < 0x80)
			{
				*Out++ = static_cast<ANSICHAR>(Str[I++]);
				continue;
			}
			Out += EncodeNonAsciiAsUtf8(Str, I, Len, Out);
		}
		return static_cast<int32>(Out - Dest);
	}

	std::u16string AnsiToUtf16(const ANSICHAR* Str, int32 Len)
	{
		// Read as unsigned, bytes from 0x80 up become U+0080 to U+00FF; as signed chars they could
		// be widened to values near 0xFFFF.
		const uint8* Bytes = reinterpret_cast<const uint8*>(Str);
		return std::u16string(Bytes, Bytes + Len);
	}

	std::string Utf16ToAnsi(const TCHAR* Str, int32 Len)
	{
		std::string Out;
		Out.reserve(Len);
		for (int32 I = 0; I < Len; ++I)
		{
			// Each unit above 0x7F becomes one '?', so a surrogate pair gives two.
			Out.push_back(Str[I] <= 0x7F ? static_cast<char>(Str[I]) : '?');
		}
		return Out;
	}

	// Malformed input never fails: each bad sequence becomes U+FFFD and decoding goes on after it.
	std::u16string Utf8ToUtf16(const ANSICHAR* Str, int32 Len)
	{
		std::u16string Out;
		// Enough for the whole result, as no sequence gives more units than it has bytes.
		Out.reserve(Len);
		const uint8* Bytes = reinterpret_cast<const uint8*>(Str);
		int32 I = 0;
		while ((I = AppendAsciiRun(Out, Bytes, I, Len)) < Len)
		{
			const uint8 Lead = Bytes[I];
			uint32 Cp = 0xFFFD;
			int32 Extra = 0;
			uint32 Min = 0;
			// Min is the lowest code point that needs this many bytes. It exposes overlong forms:
			// C0 80 decodes to 0, which is below 0x80, and is replaced.
			if ((Lead & 0xE0) == 0xC0) { Cp = Lead & 0x1F; Extra = 1; Min = 0x80; }
			else if ((Lead & 0xF0) == 0xE0) { Cp = Lead & 0x0F; Extra = 2; Min = 0x800; }
			else if ((Lead & 0xF8) == 0xF0) { Cp = Lead & 0x07; Extra = 3; Min = 0x10000; }
			else { Extra = -1; }
			++I;
			if (Extra < 0)
			{
				Out.push_back(0xFFFD);
				continue;
			}
			bool bValid = true;
			for (int32 K = 0; K < Extra; ++K)
			{
				if (I >= Len || (Bytes[I] & 0xC0) != 0x80)
				{
					// The byte that broke the sequence is not used up, so it is decoded afresh: E2
					// 41 gives U+FFFD and then "A".
					bValid = false;
					break;
				}
				Cp = (Cp << 6) | (Bytes[I] & 0x3F);
				++I;
			}
			// Surrogates written as UTF-8 and values above U+10FFFF are refused as well, so the
			// output holds surrogates only in proper pairs.
			if (!bValid || (Extra > 0 && Cp < Min) || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF))
			{
				Out.push_back(0xFFFD);
				continue;
			}
			if (Cp >= 0x10000)
			{
				Cp -= 0x10000;
				Out.push_back(static_cast<char16_t>(0xD800 + (Cp >> 10)));
				Out.push_back(static_cast<char16_t>(0xDC00 + (Cp & 0x3FF)));
			}
			else
			{
				Out.push_back(static_cast<char16_t>(Cp));
			}
		}
		return Out;
	}
}

namespace UE::Core::Private
{
	namespace
	{
		// Width is a minimum: text that is already longer goes in uncut.
		void AppendPadded(FString& Out, const FString& Text, int32 Width, bool bLeftAlign)
		{
			const int32 Pad = Width - Text.Len();
			if (Pad > 0 && !bLeftAlign)
			{
				Out += FString::ChrN(Pad, ' ');
			}
			Out += Text;
			if (Pad > 0 && bLeftAlign)
			{
				Out += FString::ChrN(Pad, ' ');
			}
		}

		/** What a conversion reads: the type a C variadic call passes its argument as. */
		enum class EWantedArg : uint8
		{
			Int32,
			Int64,
			UInt32,
			UInt64,
			Double,
			WideString,
			NarrowString,
			Pointer,
		};

		// Only "ll" makes an integer 64 bits wide, and 'h' makes a string narrow. The default
		// stands for the floating-point conversions, since FormatWith takes no argument for an
		// unknown one.
		EWantedArg WantedBy(TCHAR Conversion, int32 NumL, bool bNarrow)
		{
			switch (Conversion)
			{
			case 'd':
			case 'i':
			case 'c':
				return NumL >= 2 ? EWantedArg::Int64 : EWantedArg::Int32;
			case 'u':
			case 'x':
			case 'X':
			case 'o':
				return NumL >= 2 ? EWantedArg::UInt64 : EWantedArg::UInt32;
			case 's':
			case 'S':
				return bNarrow ? EWantedArg::NarrowString : EWantedArg::WideString;
			case 'p':
				return EWantedArg::Pointer;
			default:
				return EWantedArg::Double;
			}
		}

		/** Formats Fmt, taking each argument as TakeArgAs(the type its conversion reads) returns it. */
		template <typename TakeArgType>
		FString FormatWith(const TCHAR* Fmt, TakeArgType&& TakeArgAs)
		{
			FString Out;
			for (const TCHAR* P = Fmt; *P; ++P)
			{
				if (*P != '%')
				{
					Out.AppendChar(*P);
					continue;
				}
				++P;
				if (*P == '%')
				{
					Out.AppendChar('%');
					continue;
				}
				// %[flags][width][.precision][length]conversion
				std::string Spec = "%";
				bool bLeftAlign = false;
				while (*P == '-' || *P == '+' || *P == ' ' || *P == '#' || *P == '0')
				{
					bLeftAlign |= *P == '-';
					Spec.push_back(static_cast<char>(*P++));
				}
				int32 Width = 0;
				if (*P == '*')
				{
					// Starred width and precision are arguments too, and must be taken before the
					// value, in the order in which the call passes them.
					Width = static_cast<int32>(TakeArgAs(EWantedArg::Int32).I);
					++P;
				}
				while (FChar::IsDigit(*P))
				{
					Width = Width * 10 + (*P++ - '0');
				}
				// -1 means that no precision was given, while a bare '.' means zero. A negative
				// starred value is ignored, as in C.
				int32 Precision = -1;
				if (*P == '.')
				{
					++P;
					Precision = 0;
					if (*P == '*')
					{
						Precision = static_cast<int32>(TakeArgAs(EWantedArg::Int32).I);
						++P;
					}
					while (FChar::IsDigit(*P))
					{
						Precision = Precision * 10 + (*P++ - '0');
					}
				}
				bool bNarrowString = false;
				int32 NumL = 0;
				// Length modifiers are kept out of Spec: the integer cases widen their value to 64
				// bits and add "ll" themselves.
				while (*P == 'h' || *P == 'l' || *P == 'L' || *P == 'z' || *P == 'j' || *P == 't' || *P == 'I' || *P == '6' || *P == '4' || *P == '3' || *P == '2')
				{
					bNarrowString |= *P == 'h';
					NumL += *P == 'l' ? 1 : 0;
					++P;
				}
				const TCHAR Conv = *P;
				if (Conv == 0)
				{
					// The format ended inside a conversion, which is dropped. Going on would move
					// P past the terminator.
					break;
				}
				// Called only by the cases that print a value, so an unknown conversion uses up no
				// argument.
				const auto TakeArg = [&]
				{
					return TakeArgAs(WantedBy(Conv, NumL, bNarrowString));
				};
				if (Width)
				{
					Spec += std::to_string(Width);
				}
				if (Precision >= 0)
				{
					Spec += '.';
					Spec += std::to_string(Precision);
				}
				char Buffer[512];
				switch (Conv)
				{
				case 'd':
				case 'i':
				{
					const FFormatArg Arg = TakeArg();
					const long long V = Arg.Type == FFormatArg::Unsigned ? static_cast<long long>(Arg.U) : static_cast<long long>(Arg.I);
					std::snprintf(Buffer, sizeof(Buffer), (Spec + "lld").c_str(), V);
					Out += FString(Buffer);
					break;
				}
				case 'u':
				case 'x':
				case 'X':
				case 'o':
				{
					const FFormatArg Arg = TakeArg();
					const unsigned long long V = Arg.Type == FFormatArg::Signed ? static_cast<unsigned long long>(Arg.I) : Arg.U;
					std::snprintf(Buffer, sizeof(Buffer), (Spec + "ll" + static_cast<char>(Conv)).c_str(), V);
					Out += FString(Buffer);
					break;
				}
				case 'f':
				case 'F':
				case 'e':
				case 'E':
				case 'g':
				case 'G':
				{
					const FFormatArg Arg = TakeArg();
					// An integer passed to a floating-point conversion is converted by value
					// rather than having its bits read as a double.
					const double V = Arg.Type == FFormatArg::Double ? Arg.D : (Arg.Type == FFormatArg::Signed ? static_cast<double>(Arg.I) : static_cast<double>(Arg.U));
					// The first call only measures, since a large value, width or precision can
					// make the text very long. The second then writes into a string of just that
					// size.
					const int Needed = std::snprintf(nullptr, 0, (Spec + static_cast<char>(Conv)).c_str(), V);
					std::string Text(Needed, '\0');
					std::snprintf(Text.data(), Needed + 1, (Spec + static_cast<char>(Conv)).c_str(), V);
					Out += FString(Text.c_str());
					break;
				}
				case 'c':
				{
					const FFormatArg Arg = TakeArg();
					const TCHAR Ch = static_cast<TCHAR>(Arg.Type == FFormatArg::Unsigned ? Arg.U : Arg.I);
					AppendPadded(Out, FString::Chr(Ch), Width, bLeftAlign);
					break;
				}
				case 's':
				case 'S':
				{
					const FFormatArg Arg = TakeArg();
					FString Text;
					if (Arg.Type == FFormatArg::WideString)
					{
						Text = Arg.WS ? FString(Arg.WS) : FString(TEXT("(null)"));
					}
					else if (Arg.Type == FFormatArg::NarrowString)
					{
						Text = Arg.NS ? FString(Arg.NS) : FString(TEXT("(null)"));
					}
					else
					{
						check(!"%s given a non-string argument");
					}
					// Precision cuts before the width pads: "%-6.3s" with "abcdef" gives "abc" and
					// three spaces. It shortens "(null)" as well.
					if (Precision >= 0)
					{
						Text = Text.Left(Precision);
					}
					AppendPadded(Out, Text, Width, bLeftAlign);
					break;
				}
				case 'p':
				{
					const FFormatArg Arg = TakeArg();
					std::snprintf(Buffer, sizeof(Buffer), "%p", Arg.P);
					Out += FString(Buffer);
					break;
				}
				default:
					// An unknown conversion comes out as '%' and its character, without flags,
					// width or precision.
					Out.AppendChar('%');
					Out.AppendChar(Conv);
					break;
				}
			}
			return Out;
		}
	}

	FString FormatImpl(const TCHAR* Fmt, const FFormatArg* Args, int32 NumArgs)
	{
		int32 NextArg = 0;
		// The wanted type is ignored because each argument carries its own, which FormatWith
		// checks when it picks the value to print.
		return FormatWith(Fmt, [&](EWantedArg) -> FFormatArg
		{
			// More conversions than arguments fail here; surplus arguments are ignored.
			check(NextArg < NumArgs);
			return Args[NextArg++];
		});
	}

	FString FormatVarArgs(const TCHAR* Fmt, va_list Args)
	{
		// Args is captured by reference so that each va_arg moves it on for the next call.
		// Afterwards its value is indeterminate, and the caller may only end it with va_end.
		return FormatWith(Fmt, [&](EWantedArg Wanted) -> FFormatArg
		{
			switch (Wanted)
			{
			// A variadic call promotes char and short to int, and float to double, so those are
			// the types to read.
			case EWantedArg::Int32: return FFormatArg(va_arg(Args, int));
			case EWantedArg::Int64: return FFormatArg(va_arg(Args, long long));
			case EWantedArg::UInt32: return FFormatArg(va_arg(Args, unsigned int));
			case EWantedArg::UInt64: return FFormatArg(va_arg(Args, unsigned long long));
			case EWantedArg::Double: return FFormatArg(va_arg(Args, double));
			case EWantedArg::WideString: return FFormatArg(va_arg(Args, const TCHAR*));
			case EWantedArg::NarrowString: return FFormatArg(va_arg(Args, const ANSICHAR*));
			default: return FFormatArg(va_arg(Args, const void*)); // EWantedArg::Pointer
			}
		});
	}
}

FString FStringFormatArg::ToString() const
{
	switch (Type)
	{
	case Int:
		return LexToString(IntValue);
	case UInt:
		return LexToString(UIntValue);
	default:
		return StringValue;
	}
}

// Replaces each "{N}" with argument N, counted from zero. Inserted text is not scanned for further
// placeholders.
FString FString::FormatImpl(const TCHAR* InFormatString, const FStringFormatOrderedArguments& InOrderedArguments)
{
	FString Out;
	const TCHAR* Cursor = InFormatString;
	while (*Cursor)
	{
		if (*Cursor == '{')
		{
			const TCHAR* DigitsEnd = Cursor + 1;
			int64 Index = 0;
			// Stopping once Index exceeds the argument count keeps a long row of digits from
			// overflowing it; the digit left over then fails the '}' test.
			while (FChar::IsDigit(*DigitsEnd) && Index <= InOrderedArguments.Num())
			{
				Index = Index * 10 + (*DigitsEnd++ - '0');
			}
			if (DigitsEnd > Cursor + 1 && *DigitsEnd == '}' && Index < InOrderedArguments.Num())
			{
				Out += InOrderedArguments[static_cast<int32>(Index)].ToString();
				Cursor = DigitsEnd + 1;
				continue;
			}
		}
		// Anything that is no valid placeholder is copied as it stands, one character at a time,
		// so "{{0}" gives "{" followed by the first argument.
		Out.AppendChar(*Cursor++);
	}
	return Out;
}
