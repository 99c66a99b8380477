/*
 * Turns a file argument into the path of a source file and a file's lines into a text outline.
 * ResolvePath looks for an existing file with a source extension; whether a path lies under a
 * permitted root is a separate question, answered by IsPathInAllowedScope. ExtractOutline walks
 * the lines once, spots reflection macros by how a line starts and fills one entry for each, which
 * FormatOutline then groups by Kind. There is no C++ parsing: declarations are found by line
 * prefixes, brace counts and fixed line reaches. The functions keep no state between calls.
 */
#include "AssetTools/OrlixAIReadSourceHelpers.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "OrlixAIFileUtils.h"

namespace
{
	/** The full form of a path with symbolic links resolved where it exists; the full form alone where it does not. */
	FString ReadSourceResolvedFullPath(const FString& Path)
	{
		FString Full = FPaths::ConvertRelativePathToFull(Path);
		const FString Resolved = OrlixAIFileUtils::GetRealPath(Full);
		if (!Resolved.IsEmpty())
		{
			Full = Resolved;
		}
		// Without its trailing slash a root can be compared as it is and also with exactly one "/"
		// appended, as IsPathInAllowedScope does.
		Full.RemoveFromEnd(TEXT("/"));
		return Full;
	}

	/** The lines from Start (at most Most) up to the first that ends with ";" or opens a brace, joined by spaces and cut before "{". */
	FString ReadSourceJoinDeclaration(const TArray<FString>& Lines, int32 Start, int32 Most)
	{
		FString Text;
		// Braces are counted over the whole joined text, so a default such as "= {}" returns to 0
		// and is kept, while a body left open ends the declaration.
		int32 Depth = 0;
		for (int32 Index = Start; Index < Start + Most && Index < Lines.Num(); ++Index)
		{
			const FString Trimmed = Lines[Index].TrimStartAndEnd();
			if (!Text.IsEmpty())
			{
				Text += TEXT(" ");
			}
			Text += Trimmed;
			for (const TCHAR Char : Trimmed)
			{
				Depth += Char == TEXT('{') ? 1 : (Char == TEXT('}') ? -1 : 0);
			}
			// For the lines "void Foo()" and "{" the text becomes "void Foo() {" with Depth 1; the
			// loop stops and the cut below leaves "void Foo()".
			if (Depth >= 1 || Trimmed.EndsWith(TEXT(";"), ESearchCase::CaseSensitive))
			{
				break;
			}
		}
		if (Depth >= 1)
		{
			int32 Brace = INDEX_NONE;
			if (Text.FindChar(TEXT('{'), Brace))
			{
				Text.LeftInline(Brace);
				Text.TrimEndInline();
			}
		}
		return Text;
	}

	/** The block comment that ends directly above a line (blank lines between allowed), raw; empty when none. */
	FString ReadSourceDocComment(const TArray<FString>& Lines, int32 LineIndex)
	{
		int32 Close = LineIndex - 1;
		while (Close >= 0 && Lines[Close].TrimStartAndEnd().IsEmpty())
		{
			--Close;
		}
		// Only a block comment counts: a "//" line above the macro gives no comment.
		if (Close < 0 || !Lines[Close].TrimStartAndEnd().EndsWith(TEXT("*/"), ESearchCase::CaseSensitive))
		{
			return FString();
		}
		int32 Open = Close;
		while (Open > 0 && !Lines[Open].TrimStartAndEnd().StartsWith(TEXT("/*"), ESearchCase::CaseSensitive))
		{
			--Open;
		}
		TArray<FString> Comment;
		for (int32 Index = Open; Index <= Close; ++Index)
		{
			Comment.Add(Lines[Index]);
		}
		return FString::Join(Comment, TEXT("\n"));
	}

	/** A function or property macro: its text, continued up to the line closing its parenthesis, and the declaration after it. */
	void ReadSourceMemberEntry(const TArray<FString>& Lines, int32 LineIndex, const TCHAR* MacroName, int32 JoinLines, ReadSourceHelpers::FOutlineEntry& Entry)
	{
		Entry.Macro = Lines[LineIndex].TrimStartAndEnd();
		int32 LastMacroLine = LineIndex;
		if (!Entry.Macro.Contains(TEXT(")"), ESearchCase::CaseSensitive))
		{
			// At most four further lines are read for the closing parenthesis, which keeps an
			// unclosed macro from swallowing the file.
			for (int32 Index = LineIndex + 1; Index <= LineIndex + 4 && Index < Lines.Num(); ++Index)
			{
				const FString Trimmed = Lines[Index].TrimStartAndEnd();
				Entry.Macro += TEXT(" ") + Trimmed;
				LastMacroLine = Index;
				if (Trimmed.Contains(TEXT(")"), ESearchCase::CaseSensitive))
				{
					break;
				}
			}
		}
		// The declaration follows the macro's last line; the five-line reach counts from its first.
		int32 Index = LastMacroLine + 1;
		// With a one-line macro at index 10, the indices 11 to 14 are searched. Blank lines,
		// repeated macros and a lone ")" are passed over; the first other line starts the
		// declaration.
		while (Index < LineIndex + 5 && Index < Lines.Num())
		{
			const FString Trimmed = Lines[Index].TrimStartAndEnd();
			if (!Trimmed.IsEmpty() && !Trimmed.StartsWith(MacroName, ESearchCase::IgnoreCase) && Trimmed != TEXT(")"))
			{
				break;
			}
			++Index;
		}
		// At the end of the file Signature stays empty, and the outline then prints the macro
		// alone.
		if (Index < Lines.Num())
		{
			Entry.Signature = ReadSourceJoinDeclaration(Lines, Index, JoinLines);
		}
	}

	/** A class, struct or enum macro: its text joined with what follows, and the first declaration line after it. */
	void ReadSourceTypeEntry(const TArray<FString>& Lines, int32 LineIndex, ReadSourceHelpers::FOutlineEntry& Entry)
	{
		// The join runs past the macro: "UCLASS()", "class A : public B" and "{" give "UCLASS()
		// class A : public B", while Signature below gets just the class line.
		Entry.Macro = ReadSourceJoinDeclaration(Lines, LineIndex, 3);
		int32 Index = LineIndex + 1;
		for (; Index < Lines.Num(); ++Index)
		{
			const FString Trimmed = Lines[Index].TrimStartAndEnd();
			const bool bDeclaration = Trimmed.Contains(TEXT("class "), ESearchCase::IgnoreCase) || Trimmed.Contains(TEXT("struct "), ESearchCase::IgnoreCase)
				|| Trimmed.Contains(TEXT("enum "), ESearchCase::IgnoreCase);
			const bool bFurtherMacro = Trimmed.StartsWith(TEXT("UCLASS"), ESearchCase::IgnoreCase) || Trimmed.StartsWith(TEXT("USTRUCT"), ESearchCase::IgnoreCase)
				|| Trimmed.StartsWith(TEXT("UENUM"), ESearchCase::IgnoreCase);
			// Only lines that start with another type macro are passed over. One that also holds
			// the declaration, such as "UENUM() enum class E", ends the search as well.
			if (bDeclaration || !bFurtherMacro)
			{
				break;
			}
		}
		if (Index < Lines.Num())
		{
			Entry.Signature = Lines[Index].TrimStartAndEnd();
			if (Entry.Signature.RemoveFromEnd(TEXT("{")))
			{
				Entry.Signature.TrimEndInline();
			}
		}
	}

	// Writes the entries of one Kind in the order they were found, or nothing at all, not even the
	// title, when there are none. The collected pointers point into Entries, which must not change
	// meanwhile.
	void ReadSourceAppendSection(FString& Out, const TCHAR* Title, const TCHAR* Kind, const TArray<ReadSourceHelpers::FOutlineEntry>& Entries)
	{
		TArray<const ReadSourceHelpers::FOutlineEntry*> Section;
		for (const ReadSourceHelpers::FOutlineEntry& Entry : Entries)
		{
			if (Entry.Kind.Equals(Kind, ESearchCase::IgnoreCase))
			{
				Section.Add(&Entry);
			}
		}
		if (Section.IsEmpty())
		{
			return;
		}
		Out += FString::Printf(TEXT("\n=== %s (%d) ===\n\n"), Title, Section.Num());
		for (const ReadSourceHelpers::FOutlineEntry* Entry : Section)
		{
			if (!Entry->Comment.IsEmpty())
			{
				Out += Entry->Comment + TEXT("\n");
			}
			Out += FString::Printf(TEXT("[L%d] %s\n"), Entry->Line, *Entry->Macro);
			// A delegate has the same text as macro and signature, so it is printed once.
			if (!Entry->Signature.IsEmpty() && !Entry->Signature.Equals(Entry->Macro, ESearchCase::IgnoreCase))
			{
				Out += Entry->Signature + TEXT("\n");
			}
			Out += TEXT("\n");
		}
	}

	// Separates types from members for FormatOutline, which names the first type in the header and
	// leaves types out of its match count.
	bool ReadSourceIsTypeKind(const FString& Kind)
	{
		return Kind.Equals(TEXT("class"), ESearchCase::IgnoreCase) || Kind.Equals(TEXT("struct"), ESearchCase::IgnoreCase)
			|| Kind.Equals(TEXT("enum"), ESearchCase::IgnoreCase);
	}
}

bool ReadSourceHelpers::HasAllowedExtension(const FString& Path)
{
	static const TArray<FString> Extensions = {TEXT(".h"), TEXT(".cpp"), TEXT(".inl"), TEXT(".cs")};
	// Only the end of the path is compared: "Foo.Build.cs" and "Foo.H" pass, "Foo.hpp" does not.
	return Extensions.ContainsByPredicate([&Path](const FString& Extension) { return Path.EndsWith(Extension, ESearchCase::IgnoreCase); });
}

// Like the three folders below, this may be a relative path, so ResolvePath and
// IsPathInAllowedScope make it full before using it.
FString ReadSourceHelpers::GetProjectSourceDir()
{
	return FPaths::ProjectDir() / TEXT("Source");
}

FString ReadSourceHelpers::GetEngineSourceDir()
{
	return FPaths::EngineDir() / TEXT("Source");
}

FString ReadSourceHelpers::GetEnginePluginsDir()
{
	return FPaths::EngineDir() / TEXT("Plugins");
}

FString ReadSourceHelpers::GetProjectPluginsDir()
{
	return FPaths::ProjectDir() / TEXT("Plugins");
}

FString ReadSourceHelpers::ResolvePath(const FString& File, const FString& Scope)
{
	const auto Qualifies = [](const FString& Candidate) { return IFileManager::Get().FileExists(*Candidate) && HasAllowedExtension(Candidate); };
	// An absolute path ignores Scope and is not searched for under the roots: it only has to exist
	// and have a source extension.
	if (!FPaths::IsRelative(File))
	{
		const FString Full = FPaths::ConvertRelativePathToFull(File);
		return Qualifies(Full) ? Full : FString();
	}
	// An unknown Scope matches none of the tests below, leaves this list empty and so gives an
	// empty result.
	TArray<FString> Roots;
	if (Scope.IsEmpty() || Scope.Equals(TEXT("project"), ESearchCase::IgnoreCase))
	{
		// The order decides which file wins. "MyGame/A.h" is found under Source first;
		// "Source/MyGame/A.h" misses there and is found from the project folder.
		Roots.Append({GetProjectSourceDir(), FPaths::ProjectDir()});
	}
	if (Scope.IsEmpty() || Scope.Equals(TEXT("engine"), ESearchCase::IgnoreCase))
	{
		Roots.Append({GetEngineSourceDir(), FPaths::EngineDir()});
	}
	if (Scope.IsEmpty() || Scope.Equals(TEXT("plugins"), ESearchCase::IgnoreCase))
	{
		Roots.Append({GetEnginePluginsDir(), GetProjectPluginsDir()});
	}
	for (const FString& Root : Roots)
	{
		const FString Candidate = FPaths::ConvertRelativePathToFull(Root / File);
		if (Qualifies(Candidate))
		{
			return Candidate;
		}
	}
	return FString();
}

bool ReadSourceHelpers::IsPathInAllowedScope(const FString& Path)
{
	const FString Full = ReadSourceResolvedFullPath(Path);
	for (const FString& Root : {GetProjectSourceDir(), GetEngineSourceDir(), GetEnginePluginsDir(), GetProjectPluginsDir()})
	{
		// The roots are resolved like the path: if a root is itself reached through a link,
		// comparing a resolved path with an unresolved root would fail.
		const FString FullRoot = ReadSourceResolvedFullPath(Root);
		// The added "/" keeps a sibling apart: "/P/SourceOld/A.h" starts with "/P/Source" but not
		// with "/P/Source/".
		if (Full.Equals(FullRoot, ESearchCase::IgnoreCase) || Full.StartsWith(FullRoot + TEXT("/"), ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

void ReadSourceHelpers::ExtractOutline(const TArray<FString>& Lines, TArray<FOutlineEntry>& OutEntries, const FString& Query)
{
	// Both sides are lowered, so the case-sensitive search below still ignores letter case.
	const FString LowerQuery = Query.ToLower();
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const FString Trimmed = Lines[Index].TrimStartAndEnd();
		FOutlineEntry Entry;
		Entry.Line = Index + 1;
		if (Trimmed.StartsWith(TEXT("UCLASS("), ESearchCase::IgnoreCase) || Trimmed.StartsWith(TEXT("USTRUCT("), ESearchCase::IgnoreCase)
			|| Trimmed.StartsWith(TEXT("UENUM("), ESearchCase::IgnoreCase))
		{
			ReadSourceTypeEntry(Lines, Index, Entry);
			// These words must stay the ones FormatOutline and ReadSourceIsTypeKind compare with,
			// or the entry drops out of its section.
			Entry.Kind = Trimmed.StartsWith(TEXT("UCLASS"), ESearchCase::IgnoreCase)
				? TEXT("class")
				: (Trimmed.StartsWith(TEXT("USTRUCT"), ESearchCase::IgnoreCase) ? TEXT("struct") : TEXT("enum"));
		}
		else if (Trimmed.StartsWith(TEXT("UFUNCTION("), ESearchCase::IgnoreCase))
		{
			// A function's declaration may span five lines, as long parameter lists do; a property
			// gets three.
			ReadSourceMemberEntry(Lines, Index, TEXT("UFUNCTION"), 5, Entry);
			Entry.Kind = TEXT("function");
		}
		else if (Trimmed.StartsWith(TEXT("UPROPERTY("), ESearchCase::IgnoreCase))
		{
			ReadSourceMemberEntry(Lines, Index, TEXT("UPROPERTY"), 3, Entry);
			Entry.Kind = TEXT("property");
		}
		else if (Trimmed.StartsWith(TEXT("DECLARE_"), ESearchCase::IgnoreCase) && Trimmed.Contains(TEXT("DELEGATE"), ESearchCase::IgnoreCase))
		{
			// The macro is itself the declaration, so nothing after it is searched and Signature
			// repeats it.
			Entry.Macro = ReadSourceJoinDeclaration(Lines, Index, 5);
			Entry.Signature = Entry.Macro;
			Entry.Kind = TEXT("delegate");
		}
		else
		{
			continue;
		}
		Entry.Comment = ReadSourceDocComment(Lines, Index);
		// The filter comes after the entry is complete, so a word found only in the comment or the
		// declaration keeps the entry too.
		if (LowerQuery.IsEmpty() || (Entry.Comment + Entry.Macro + Entry.Signature).ToLower().Contains(LowerQuery, ESearchCase::CaseSensitive))
		{
			OutEntries.Add(MoveTemp(Entry));
		}
	}
}

FString ReadSourceHelpers::FormatOutline(const TArray<FOutlineEntry>& Entries, const FString& FilePath, int32 TotalLines, const FString& Query)
{
	FString Out = FString::Printf(TEXT("// %s (%d lines)\n"), *FPaths::GetCleanFilename(FilePath), TotalLines);
	// Entries may already be filtered, so this is the first type that matched, and the line is
	// missing when none did.
	if (const FOutlineEntry* Type = Entries.FindByPredicate([](const FOutlineEntry& Entry) { return ReadSourceIsTypeKind(Entry.Kind); }))
	{
		Out += FString::Printf(TEXT("// %s\n"), *Type->Signature);
	}
	if (!Query.IsEmpty())
	{
		// Types do not count as matches: a class, two properties and one function give 3.
		const int32 Members = Entries.FilterByPredicate([](const FOutlineEntry& Entry) { return !ReadSourceIsTypeKind(Entry.Kind); }).Num();
		Out += FString::Printf(TEXT("// Filtered by \"%s\" (%d matches)\n"), *Query, Members);
	}
	// Classes and structs have no section of their own; they show only through the header line
	// above.
	ReadSourceAppendSection(Out, TEXT("PROPERTIES"), TEXT("property"), Entries);
	ReadSourceAppendSection(Out, TEXT("FUNCTIONS"), TEXT("function"), Entries);
	ReadSourceAppendSection(Out, TEXT("DELEGATES"), TEXT("delegate"), Entries);
	ReadSourceAppendSection(Out, TEXT("ENUMS"), TEXT("enum"), Entries);
	return Out;
}
