#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/EnumClassFlags.h"
#include "Templates/SharedPointer.h"

enum class ERegexPatternFlags
{
	None = 0,
	CaseInsensitive = (1 << 0),
};
ENUM_CLASS_FLAGS(ERegexPatternFlags)

class FRegexPatternImplementation;
class FRegexMatcherImplementation;

// A compiled regular expression. Copies share the compiled form.
class CORE_API FRegexPattern
{
	friend class FRegexMatcher;

public:
	explicit FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags = ERegexPatternFlags::None);

private:
	TSharedRef<FRegexPatternImplementation> Implementation;
};

// Walks the matches of a pattern over an input string. Positions are in UTF-16 code units; an unmatched capture
// group reads as INDEX_NONE and the empty string.
class CORE_API FRegexMatcher
{
public:
	FRegexMatcher(const FRegexPattern& SourcePattern, const FString& Input);

	// Finds the next match after the previous one (or from the begin limit); false when there is none.
	bool FindNext();
	int32 GetMatchBeginning();
	int32 GetMatchEnding();
	int32 GetCaptureGroupBeginning(const int32 Index);
	int32 GetCaptureGroupEnding(const int32 Index);
	FString GetCaptureGroup(const int32 Index);
	int32 GetBeginLimit();
	int32 GetEndLimit();
	// Restricts the search to [BeginIndex, EndIndex) and starts it again from BeginIndex.
	void SetLimits(const int32 BeginIndex, const int32 EndIndex);

private:
	TSharedRef<FRegexMatcherImplementation> Implementation;
};
