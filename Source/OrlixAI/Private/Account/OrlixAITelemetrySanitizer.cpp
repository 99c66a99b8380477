// Takes the user's folders out of free text before it leaves the machine.

#include "OrlixAITelemetry.h"

#include "Account/OrlixAITelemetryPrivate.h"
#include "HAL/PlatformProcess.h"
#include "Internationalization/Regex.h"
#include "Misc/Paths.h"

namespace
{
	const TCHAR* const SanitizerHomeMarker = TEXT("<Home>");

	/** Traversals that climb out of the project, then macOS, Linux and Windows home folders, in the order applied. */
	const TArray<FRegexPattern>& SanitizerHomePatterns()
	{
		static const TArray<FRegexPattern> Patterns = {
			FRegexPattern(TEXT("(?:\\.\\./){2,}[^/\\s\\\"]+")),
			FRegexPattern(TEXT("/Users/[^/\\s\\\"]+")),
			FRegexPattern(TEXT("/home/[^/\\s\\\"]+")),
			FRegexPattern(TEXT("[A-Za-z]:[\\\\/]Users[\\\\/][^\\\\/\\s\\\"]+")),
		};
		return Patterns;
	}

	/** Every distinct match, in order of first appearance, replaced everywhere (ignoring case) by the marker. */
	void SanitizerReplaceMatches(FString& Text, const FRegexPattern& Pattern)
	{
		TArray<FString> Matched;
		FRegexMatcher Matcher(Pattern, Text);
		while (Matcher.FindNext())
		{
			Matched.AddUnique(Matcher.GetCaptureGroup(0));
		}
		for (const FString& Found : Matched)
		{
			Text.ReplaceInline(*Found, SanitizerHomeMarker, ESearchCase::IgnoreCase);
		}
	}
}

namespace OrlixAITelemetryInternal
{
	FString SanitizeForTelemetryWithRoots(FString Text, const FString& ProjectRoot, const FString& HomeRoot)
	{
		if (!ProjectRoot.IsEmpty())
		{
			Text.ReplaceInline(*ProjectRoot, TEXT("<ProjectDir>/"), ESearchCase::IgnoreCase);
		}
		if (!HomeRoot.IsEmpty())
		{
			Text.ReplaceInline(*HomeRoot, TEXT("<Home>/"), ESearchCase::IgnoreCase);
		}
		for (const FRegexPattern& Pattern : SanitizerHomePatterns())
		{
			SanitizerReplaceMatches(Text, Pattern);
		}
		return Text;
	}

	FString SanitizeForTelemetry(FString Text)
	{
		static const FString ProjectRoot = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
		static const FString HomeRoot = FPlatformProcess::UserHomeDir();
		return SanitizeForTelemetryWithRoots(MoveTemp(Text), ProjectRoot, HomeRoot);
	}
}
