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
		uint32_t Options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
		if (EnumHasAllFlags(Flags, ERegexPatternFlags::CaseInsensitive))
		{
			Options |= PCRE2_CASELESS;
		}
		int ErrorCode = 0;
		PCRE2_SIZE ErrorOffset = 0;
		Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(*Source), Source.Len(), Options, &ErrorCode, &ErrorOffset, nullptr);
	}
	~FRegexPatternImplementation()
	{
		pcre2_code_free(Code);
	}
	FRegexPatternImplementation(const FRegexPatternImplementation&) = delete;
	FRegexPatternImplementation& operator=(const FRegexPatternImplementation&) = delete;

	// Null when the source does not compile; such a pattern matches nothing.
	pcre2_code* Code = nullptr;
};

class FRegexMatcherImplementation
{
public:
	FRegexMatcherImplementation(const TSharedRef<FRegexPatternImplementation>& InPattern, const FString& InInput)
		: Pattern(InPattern)
		, Input(InInput)
		, EndLimit(InInput.Len())
	{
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
		const int Result = pcre2_match(Pattern->Code, reinterpret_cast<PCRE2_SPTR>(*Input), EndLimit, SearchFrom, 0, MatchData, nullptr);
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

	TSharedRef<FRegexPatternImplementation> Pattern;
	FString Input;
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
