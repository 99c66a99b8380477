#pragma once

#include "CoreMinimal.h"

/**
 * What the source reading tool may read and how it outlines a file: the four source roots (project and engine
 * source, engine and project plug-ins), the source extensions, the resolution of a file argument, the scope test,
 * and a line-based outline of a file's reflected declarations.
 */
namespace ReadSourceHelpers
{
	/** One reflected declaration of a file. */
	struct FOutlineEntry
	{
		/** 1-based line of the macro (or of the delegate declaration). */
		int32 Line = 0;
		/** The block comment directly above, raw lines joined with line feeds; empty when none. */
		FString Comment;
		FString Macro;
		FString Signature;
		/** "class", "struct", "enum", "function", "property" or "delegate". */
		FString Kind;
	};

	/** True for ".h", ".cpp", ".inl" and ".cs", case ignored. */
	bool HasAllowedExtension(const FString& Path);

	FString GetProjectSourceDir();
	FString GetEngineSourceDir();
	FString GetEnginePluginsDir();
	FString GetProjectPluginsDir();

	/**
	 * The full path of an existing source file: an absolute File as it is, else File under the roots of Scope
	 * ("project", "engine", "plugins"; empty for all, in that order). Empty when none qualifies.
	 */
	FString ResolvePath(const FString& File, const FString& Scope);

	/** True when the path, made full with links resolved, is one of the four roots or lies below one. */
	bool IsPathInAllowedScope(const FString& Path);

	/** Appends the reflected declarations of a file's lines, only those mentioning Query (case ignored) when it is not empty. */
	void ExtractOutline(const TArray<FString>& Lines, TArray<FOutlineEntry>& OutEntries, const FString& Query);

	/** The outline as text: a header naming the file, then properties, functions, delegates and enums. */
	FString FormatOutline(const TArray<FOutlineEntry>& Entries, const FString& FilePath, int32 TotalLines, const FString& Query);
}
