#include "Internationalization/Regex.h"
#include "CoreMinimal.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

static_assert(sizeof(PCRE2_UCHAR16) == sizeof(TCHAR), "the subject is handed to PCRE2 as it is stored");

class FRegexPatternImplementation
{
public:
	FRegexPatternImplementation(const FString& Source, ERegexPatternFlags Flags)
	{
		// Unicode classes (\d, \w) as the engine's ICU patterns have them; unpaired surrogates in a subject do not fail a match.
		uint32_t Options = PCRE2_UTF | PCRE2_UCP;
		if (EnumHasAllFlags(Flags, ERegexPatternFlags::CaseInsensitive))
		{
			Options |= PCRE2_CASELESS;
		}
		int ErrorCode = 0;
		PCRE2_SIZE ErrorOffset = 0;
		Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(*Source), Source.Len(), Options | PCRE2_MATCH_INVALID_UTF, &ErrorCode, &ErrorOffset, nullptr);
		ValidSubjectCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(*Source), Source.Len(), Options, &ErrorCode, &ErrorOffset, nullptr);
	}
	~FRegexPatternImplementation()
	{
		pcre2_code_free(Code);
		pcre2_code_free(ValidSubjectCode);
	}
	FRegexPatternImplementation(const FRegexPatternImplementation&) = delete;
	FRegexPatternImplementation& operator=(const FRegexPatternImplementation&) = delete;

	// Null when the source does not compile; such a pattern matches nothing.
	pcre2_code* Code = nullptr;
	// The same pattern for subjects known to be valid UTF-16. PCRE2 checks the subject from the start offset to its
	// end on every call that may meet invalid text, which made a walk over all matches quadratic; ICU's is linear.
	pcre2_code* ValidSubjectCode = nullptr;
};

namespace
{
	/** True when every surrogate of the text is paired, checked once per matcher. */
	bool RegexIsValidUtf16(const FString& Text)
	{
		const int32 Len = Text.Len();
		for (int32 Index = 0; Index < Len; ++Index)
		{
			const uint32 Unit = Text[Index];
			if (Unit >= 0xD800 && Unit <= 0xDBFF && Index + 1 < Len && Text[Index + 1] >= 0xDC00 && Text[Index + 1] <= 0xDFFF)
			{
				++Index;
			}
			else if (Unit >= 0xD800 && Unit <= 0xDFFF)
			{
				return false;
			}
		}
		return true;
	}
}

class FRegexMatcherImplementation
{
public:
	FRegexMatcherImplementation(const TSharedRef<FRegexPatternImplementation>& InPattern, const FString& InInput)
		: Pattern(InPattern)
		, Input(InInput)
		, EndLimit(InInput.Len())
	{
		bValidSubject = Pattern->ValidSubjectCode && RegexIsValidUtf16(Input);
		MatchData = Pattern->Code ? pcre2_match_data_create_from_pattern(Pattern->Code, nullptr) : nullptr;
	}
	~FRegexMatcherImplementation()
	{
		pcre2_match_data_free(MatchData);
	}
	FRegexMatcherImplementation(const FRegexMatcherImplementation&) = delete;
	FRegexMatcherImplementation& operator=(const FRegexMatcherImplementation&) = delete;

	bool FindNext()
	{
		bHasMatch = false;
		if (!MatchData || SearchFrom > EndLimit)
		{
			return false;
		}
		// Unchecked matching needs valid text between limits that split no surrogate pair.
		const bool bUnchecked = bValidSubject && !SplitsSurrogatePair(SearchFrom) && !SplitsSurrogatePair(EndLimit);
		const int Result = bUnchecked
			? pcre2_match(Pattern->ValidSubjectCode, reinterpret_cast<PCRE2_SPTR>(*Input), EndLimit, SearchFrom, PCRE2_NO_UTF_CHECK, MatchData, nullptr)
			: pcre2_match(Pattern->Code, reinterpret_cast<PCRE2_SPTR>(*Input), EndLimit, SearchFrom, 0, MatchData, nullptr);
		if (Result < 0)
		{
			SearchFrom = EndLimit + 1;
			return false;
		}
		bHasMatch = true;
		const int32 Beginning = GetGroupBoundary(0, 0);
		const int32 Ending = GetGroupBoundary(0, 1);
		// An empty match would be found again at the same place; the next search starts one unit further.
		SearchFrom = Ending > Beginning ? Ending : Ending + 1;
		return true;
	}

	int32 GetGroupBoundary(int32 Index, int32 Side) const
	{
		if (!bHasMatch || Index < 0 || static_cast<uint32_t>(Index) >= pcre2_get_ovector_count(MatchData))
		{
			return INDEX_NONE;
		}
		const PCRE2_SIZE Offset = pcre2_get_ovector_pointer(MatchData)[2 * Index + Side];
		return Offset == PCRE2_UNSET ? INDEX_NONE : static_cast<int32>(Offset);
	}

	bool SplitsSurrogatePair(int32 Index) const
	{
		return Index > 0 && Index < Input.Len() && Input[Index] >= 0xDC00 && Input[Index] <= 0xDFFF && Input[Index - 1] >= 0xD800 && Input[Index - 1] <= 0xDBFF;
	}

	TSharedRef<FRegexPatternImplementation> Pattern;
	FString Input;
	bool bValidSubject = false;
	pcre2_match_data* MatchData = nullptr;
	int32 BeginLimit = 0;
	int32 EndLimit = 0;
	int32 SearchFrom = 0;
	bool bHasMatch = false;
};

FRegexPattern::FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags)
	: Implementation(MakeShared<FRegexPatternImplementation>(SourceString, Flags))
{
}

FRegexMatcher::FRegexMatcher(const FRegexPattern& SourcePattern, const FString& Input)
	: Implementation(MakeShared<FRegexMatcherImplementation>(SourcePattern.Implementation, Input))
{
}

bool FRegexMatcher::FindNext()
{
	return Implementation->FindNext();
}

int32 FRegexMatcher::GetMatchBeginning()
{
	return Implementation->GetGroupBoundary(0, 0);
}

int32 FRegexMatcher::GetMatchEnding()
{
	return Implementation->GetGroupBoundary(0, 1);
}

int32 FRegexMatcher::GetCaptureGroupBeginning(const int32 Index)
{
	return Implementation->GetGroupBoundary(Index, 0);
}

int32 FRegexMatcher::GetCaptureGroupEnding(const int32 Index)
{
	return Implementation->GetGroupBoundary(Index, 1);
}

FString FRegexMatcher::GetCaptureGroup(const int32 Index)
{
	const int32 Beginning = GetCaptureGroupBeginning(Index);
	const int32 Ending = GetCaptureGroupEnding(Index);
	return Beginning == INDEX_NONE || Ending == INDEX_NONE ? FString() : Implementation->Input.Mid(Beginning, Ending - Beginning);
}

int32 FRegexMatcher::GetBeginLimit()
{
	return Implementation->BeginLimit;
}

int32 FRegexMatcher::GetEndLimit()
{
	return Implementation->EndLimit;
}

void FRegexMatcher::SetLimits(const int32 BeginIndex, const int32 EndIndex)
{
	const int32 Len = Implementation->Input.Len();
	Implementation->BeginLimit = FMath::Clamp(BeginIndex, 0, Len);
	Implementation->EndLimit = FMath::Clamp(EndIndex, Implementation->BeginLimit, Len);
	Implementation->SearchFrom = Implementation->BeginLimit;
	Implementation->bHasMatch = false;
}
