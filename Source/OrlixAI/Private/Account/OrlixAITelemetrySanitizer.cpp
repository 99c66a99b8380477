// Takes the user's folders out of free text before it leaves the machine.

#include "OrlixAITelemetry.h"

#include "Account/OrlixAITelemetryPrivate.h"
#include "HAL/PlatformProcess.h"
#include "Internationalization/Regex.h"
#include "Misc/Paths.h"

namespace
{
	const TCHAR* const SanitizerHomeMarker = TEXT("<Home>");

	/** A home-folder pattern and a text every match of it holds: a text without that needs no scan. */
	struct FSanitizerHomePattern
	{
		FRegexPattern Pattern;
		const TCHAR* RequiredText;
	};

	/** Traversals that climb out of the project, then macOS, Linux and Windows home folders, in the order applied. */
	const TArray<FSanitizerHomePattern>& SanitizerHomePatterns()
	{
		static const TArray<FSanitizerHomePattern> Patterns = {
			{FRegexPattern(TEXT("(?:\\.\\./){2,}[^/\\s\\\"]+")), TEXT("../../")},
			{FRegexPattern(TEXT("/Users/[^/\\s\\\"]+")), TEXT("/Users/")},
			{FRegexPattern(TEXT("/home/[^/\\s\\\"]+")), TEXT("/home/")},
			{FRegexPattern(TEXT("[A-Za-z]:[\\\\/]Users[\\\\/][^\\\\/\\s\\\"]+")), TEXT("Users")},
		};
		return Patterns;
	}

	/** Every distinct match, in order of first appearance, replaced everywhere (ignoring case) by the marker. */
	void SanitizerReplaceMatches(FString& Text, const FSanitizerHomePattern& HomePattern)
	{
		// The patterns match letter case exactly, so the fixed text is looked for the same way.
		if (!Text.Contains(HomePattern.RequiredText, ESearchCase::CaseSensitive))
		{
			return;
		}
		TArray<FString> Matched;
		FRegexMatcher Matcher(HomePattern.Pattern, Text);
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
		for (const FSanitizerHomePattern& HomePattern : SanitizerHomePatterns())
		{
			SanitizerReplaceMatches(Text, HomePattern);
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
