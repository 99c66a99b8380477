#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Path helpers with the engine's rules: "/" separates folders (a backslash is read as one), folder
// getters end with "/", and file names are compared as the file system does (case-sensitively here).
class CORE_API FPaths
{
public:
	// The project folder, from the project file the host program set (else the working folder).
	static FString ProjectDir();
	static FString ProjectContentDir();
	static FString ProjectConfigDir();
	static FString ProjectSavedDir();
	static FString ProjectLogDir();
	static FString ProjectPluginsDir();
	// The engine's root: the folder that holds the Binaries folder of the running engine modules.
	static FString EngineDir();
	static FString EngineContentDir();

	static void SetProjectFilePath(const FString& NewGameProjectFilePath);
	static const FString& GetProjectFilePath();
	static bool IsProjectFilePathSet();

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);
	static bool IsRelative(const FString& InPath);

	// Splitting. GetPath drops the last "/" and what follows it; the extension starts after the last
	// dot of the clean file name.
	static FString GetPath(const FString& InPath);
	static FString GetCleanFilename(const FString& InPath);
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	// Replaces the extension if there is one; SetExtension also adds one when there is none.
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
	static FString SetExtension(const FString& InPath, const FString& InNewExtension);

	// Backslashes become "/".
	static void NormalizeFilename(FString& InPath);
	// Backslashes become "/" and one trailing "/" is removed (not from "//" or "X:/").
	static void NormalizeDirectoryName(FString& InPath);
	// Folds "dir/.." pairs and "./"; false when the path climbs above its root.
	static bool CollapseRelativeDirectories(FString& InPath);
	static void RemoveDuplicateSlashes(FString& InPath);
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
	// Rewrites InPath relative to InRelativeTo, whose last component is dropped unless it ends in "/".
	static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);
	static bool IsUnderDirectory(const FString& InPath, const FString& InDirectory);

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
