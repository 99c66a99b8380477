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
class FRegexPattern
{
	friend class FRegexMatcher;

public:
	CORE_API explicit FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags = ERegexPatternFlags::None);

private:
	TSharedRef<FRegexPatternImplementation> Implementation;
};

// Walks the matches of a pattern over an input string. Positions are in UTF-16 code units; an unmatched capture
// group reads as INDEX_NONE and the empty string.
class FRegexMatcher
{
public:
	CORE_API FRegexMatcher(const FRegexPattern& SourcePattern, const FString& Input);

	// Finds the next match after the previous one (or from the begin limit); false when there is none.
	CORE_API bool FindNext();
	CORE_API int32 GetMatchBeginning();
	CORE_API int32 GetMatchEnding();
	CORE_API int32 GetCaptureGroupBeginning(const int32 Index);
	CORE_API int32 GetCaptureGroupEnding(const int32 Index);
	CORE_API FString GetCaptureGroup(const int32 Index);
	CORE_API int32 GetBeginLimit();
	CORE_API int32 GetEndLimit();
	// Restricts the search to [BeginIndex, EndIndex) and starts it again from BeginIndex.
	CORE_API void SetLimits(const int32 BeginIndex, const int32 EndIndex);

private:
	TSharedRef<FRegexMatcherImplementation> Implementation;
};
