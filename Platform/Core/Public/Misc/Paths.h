#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Path helpers with the engine's rules: "/" separates folders (a backslash is read as one), folder
// getters end with "/", and file names are compared as the file system does (case-sensitively here).
class FPaths
{
public:
	// The project folder, from the project file the host program set (else the working folder).
	CORE_API static FString ProjectDir();
	CORE_API static FString ProjectContentDir();
	CORE_API static FString ProjectConfigDir();
	CORE_API static const FString& ProjectSavedDir();
	CORE_API static FString ProjectLogDir();
	CORE_API static FString ProjectPluginsDir();
	// The engine's root: the folder that holds the Binaries folder of the running engine modules.
	CORE_API static FString EngineDir();
	CORE_API static FString EngineContentDir();

	CORE_API static void SetProjectFilePath(const FString& NewGameProjectFilePath);
	CORE_API static const FString& GetProjectFilePath();
	CORE_API static bool IsProjectFilePathSet();

	CORE_API static bool FileExists(const FString& InPath);
	CORE_API static bool DirectoryExists(const FString& InPath);
	CORE_API static bool IsRelative(const FString& InPath);

	// Splitting. GetPath drops the last "/" and what follows it; the extension starts after the last
	// dot of the clean file name.
	CORE_API static FString GetPath(const FString& InPath);
	CORE_API static FString GetCleanFilename(const FString& InPath);
	CORE_API static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	CORE_API static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	// Replaces the extension if there is one; SetExtension also adds one when there is none.
	CORE_API static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
	CORE_API static FString SetExtension(const FString& InPath, const FString& InNewExtension);

	// Backslashes become "/".
	CORE_API static void NormalizeFilename(FString& InPath);
	// Backslashes become "/" and one trailing "/" is removed (not from "//" or "X:/").
	CORE_API static void NormalizeDirectoryName(FString& InPath);
	// Folds "dir/.." pairs and "./"; false when the path climbs above its root.
	CORE_API static bool CollapseRelativeDirectories(FString& InPath);
	CORE_API static void RemoveDuplicateSlashes(FString& InPath);
	CORE_API static FString ConvertRelativePathToFull(const FString& InPath);
	CORE_API static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
	// Rewrites InPath relative to InRelativeTo, whose last component is dropped unless it ends in "/".
	CORE_API static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);
	CORE_API static bool IsUnderDirectory(const FString& InPath, const FString& InDirectory);

	// Joins the parts with "/", as operator/ does.
	template <typename... PathTypes>
	static FString Combine(PathTypes&&... InPaths)
	{
		const FString Parts[] = {FString(InPaths)...};
		FString Result = Parts[0];
		for (int32 Index = 1; Index < static_cast<int32>(sizeof...(PathTypes)); ++Index)
		{
			Result /= Parts[Index];
		}
		return Result;
	}
};
