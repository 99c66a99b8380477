/*
 * Works out the project and engine folders and edits paths as text. The project folders derive
 * from one project file path, kept in full form behind a mutex, or from the working directory
 * while none is set; the engine folder derives from where this library is installed. The text
 * functions split paths at the last slash or dot, tidy slashes and collapse parent steps.
 * ConvertRelativePathToFull joins these, and the functions that compare two paths run both through
 * it first.
 */
#include "Misc/Paths.h"
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Char.h"
#include "Misc/CString.h"
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace
{
	bool IsSlashOrBackslash(TCHAR C) { return C == '/' || C == '\\'; }

	struct FProjectPathState
	{
		std::mutex Mutex;
		FString ProjectFilePath;
	};

	FProjectPathState& ProjectPathState()
	{
		// Built on first use, so code that runs during static initialisation can already call in.
		static FProjectPathState State;
		return State;
	}

	FString CurrentWorkingDirectory()
	{
		char Buffer[4096];
		// getcwd returns null when the path does not fit the buffer or the folder is gone; the
		// root then stands in.
		return getcwd(Buffer, sizeof(Buffer)) ? FString(UTF8_TO_TCHAR(Buffer)) : FString(TEXT("/"));
	}

	// Callers append names such as "Content/" straight to the result, so the slash must be there,
	// and only once.
	FString WithTrailingSlash(FString Dir)
	{
		if (!Dir.EndsWith(TEXT("/"), ESearchCase::CaseSensitive))
		{
			Dir += TEXT("/");
		}
		return Dir;
	}

	// The folder of this library's file, where the editor's module libraries are installed.
	FString CoreBinariesDir()
	{
		Dl_info Info{};
		// The function's own address is used to ask the loader which file it was loaded from.
		if (dladdr(reinterpret_cast<void*>(&CoreBinariesDir), &Info) == 0 || Info.dli_fname == nullptr)
		{
			return FPlatformProcess::BaseDir();
		}
		return FPaths::GetPath(FPaths::ConvertRelativePathToFull(CurrentWorkingDirectory(), FString(UTF8_TO_TCHAR(Info.dli_fname))));
	}
}

FString FPaths::ProjectDir()
{
	const FString ProjectFile = GetProjectFilePath();
	// /work/Game/Game.uproject gives /work/Game/.
	return WithTrailingSlash(ProjectFile.IsEmpty() ? CurrentWorkingDirectory() : GetPath(ProjectFile));
}

FString FPaths::ProjectContentDir() { return ProjectDir() + TEXT("Content/"); }
FString FPaths::ProjectConfigDir() { return ProjectDir() + TEXT("Config/"); }
const FString& FPaths::ProjectSavedDir()
{
	// Made anew on each call, as the project may move (the engine keeps the first); each thread keeps its own copy,
	// so the returned reference survives a call on another thread.
	thread_local FString Dir;
	// A later call on the same thread rewrites the string behind an earlier reference, so callers
	// that keep the value need a copy.
	Dir = ProjectDir() + TEXT("Saved/");
	return Dir;
}
FString FPaths::ProjectLogDir() { return ProjectSavedDir() + TEXT("Logs/"); }
FString FPaths::ProjectPluginsDir() { return ProjectDir() + TEXT("Plugins/"); }

FString FPaths::EngineDir()
{
	// The parent of the binaries folder: with the library in /opt/Engine/Binaries this is
	// /opt/Engine/. Worked out once, as the library does not move while loaded.
	static const FString Dir = WithTrailingSlash(GetPath(CoreBinariesDir()));
	return Dir;
}

FString FPaths::EngineContentDir() { return EngineDir() + TEXT("Content/"); }

void FPaths::SetProjectFilePath(const FString& NewGameProjectFilePath)
{
	// Made full against the current working directory now, so a later change of that directory
	// does not move the project. An empty path stays empty, which clears the setting.
	FString Full = NewGameProjectFilePath.IsEmpty() ? FString() : ConvertRelativePathToFull(CurrentWorkingDirectory(), NewGameProjectFilePath);
	std::lock_guard Lock(ProjectPathState().Mutex);
	const FString Name = GetBaseFilename(Full);
	// A long name is cut to fit the fixed buffer, with one unit kept for the terminator. An empty
	// name gives 0, leaving just the terminator.
	const int32 Count = FMath::Min(Name.Len(), static_cast<int32>(UE_ARRAY_COUNT(GInternalProjectName)) - 1);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		GInternalProjectName[Index] = Name[Index];
	}
	GInternalProjectName[Count] = TEXT('\0');
	ProjectPathState().ProjectFilePath = MoveTemp(Full);
}

const FString& FPaths::GetProjectFilePath()
{
	// Each thread gets a stable copy, so the returned reference survives a concurrent change.
	thread_local FString Copy;
	std::lock_guard Lock(ProjectPathState().Mutex);
	Copy = ProjectPathState().ProjectFilePath;
	return Copy;
}

bool FPaths::IsProjectFilePathSet()
{
	return !GetProjectFilePath().IsEmpty();
}

bool FPaths::FileExists(const FString& InPath) { return IFileManager::Get().FileExists(*InPath); }
bool FPaths::DirectoryExists(const FString& InPath) { return IFileManager::Get().DirectoryExists(*InPath); }

bool FPaths::IsRelative(const FString& InPath)
{
	// Rooted means a leading slash or backslash, the "root:/" prefix, or a drive such as "C:". An
	// empty path counts as relative.
	const bool bRooted = InPath.StartsWith(TEXT("\\"), ESearchCase::CaseSensitive) || InPath.StartsWith(TEXT("/"), ESearchCase::CaseSensitive)
		|| InPath.StartsWith(TEXT("root:/")) || (InPath.Len() >= 2 && FChar::IsAlpha(InPath[0]) && InPath[1] == ':');
	return !bRooted;
}

FString FPaths::GetPath(const FString& InPath)
{
	// The slash itself is dropped: "/a/b.txt" gives "/a", while "/b.txt" and "b.txt" both give an
	// empty string.
	const int32 Pos = InPath.FindLastCharByPredicate(IsSlashOrBackslash);
	return Pos == INDEX_NONE ? FString() : InPath.Left(Pos);
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	const int32 Pos = InPath.FindLastCharByPredicate(IsSlashOrBackslash);
	return Pos == INDEX_NONE ? InPath : InPath.RightChop(Pos + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	FString Result = bRemovePath ? GetCleanFilename(InPath) : InPath;
	// Only the last extension goes: "a.tar.gz" becomes "a.tar".
	const int32 ExtPos = Result.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (ExtPos != INDEX_NONE)
	{
		// With the folders kept, a dot counts only after the last slash; the one in "/v1.2/readme"
		// belongs to a folder and is left alone.
		const int32 LeafPos = bRemovePath ? INDEX_NONE : Result.FindLastCharByPredicate(IsSlashOrBackslash);
		if (LeafPos == INDEX_NONE || ExtPos > LeafPos)
		{
			Result.LeftInline(ExtPos);
		}
	}
	return Result;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Filename = GetCleanFilename(InPath);
	const int32 DotPos = Filename.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return DotPos == INDEX_NONE ? FString() : Filename.Mid(DotPos + (bIncludeDot ? 0 : 1));
}

FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	int32 DotPos = INDEX_NONE;
	// A path without an extension comes back unchanged, where SetExtension would add one: for
	// "a/b" and "txt", this returns "a/b" and SetExtension returns "a/b.txt".
	if (!InPath.FindLastChar('.', DotPos) || InPath.FindLastCharByPredicate(IsSlashOrBackslash) > DotPos)
	{
		return InPath;
	}
	FString Result = InPath.Left(DotPos);
	// The new extension may come with or without its dot. An empty one removes the old extension
	// together with its dot.
	if (!InNewExtension.IsEmpty() && InNewExtension[0] != '.')
	{
		Result += TEXT(".");
	}
	return Result + InNewExtension;
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
	FString Result = InPath;
	int32 DotPos = INDEX_NONE;
	if (InPath.FindLastChar('.', DotPos) && InPath.FindLastCharByPredicate(IsSlashOrBackslash) < DotPos)
	{
		Result = InPath.Left(DotPos);
	}
	if (!InNewExtension.IsEmpty() && InNewExtension[0] != '.')
	{
		Result += TEXT(".");
	}
	return Result + InNewExtension;
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceCharInline('\\', '/', ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	InPath.ReplaceCharInline('\\', '/', ESearchCase::CaseSensitive);
	// The slash of a drive root such as "C:/" is kept, as "C:" alone does not name the root.
	if (InPath.EndsWith(TEXT("/"), ESearchCase::CaseSensitive) && !InPath.EndsWith(TEXT("//"), ESearchCase::CaseSensitive)
		&& !InPath.EndsWith(TEXT(":/"), ESearchCase::CaseSensitive))
	{
		InPath.LeftChopInline(1);
	}
}

bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	static constexpr const TCHAR* ParentDir = TEXT("/..");
	static constexpr int32 ParentDirLength = 3;

	while (!InPath.IsEmpty())
	{
		// Nothing is left in front for the parent step to remove. Changes made by earlier rounds
		// stay in InPath although the result is false.
		if (InPath.StartsWith(TEXT(".."), ESearchCase::CaseSensitive) || InPath.StartsWith(ParentDir, ESearchCase::CaseSensitive))
		{
			return false;
		}

		// The next "/.." that is a whole component (not the start of "/..name").
		int32 Index = InPath.Find(ParentDir, ESearchCase::CaseSensitive);
		while (Index != INDEX_NONE && InPath.Len() > Index + ParentDirLength && InPath[Index + ParentDirLength] != '/')
		{
			Index = InPath.Find(ParentDir, ESearchCase::CaseSensitive, ESearchDir::FromStart, Index + ParentDirLength);
		}
		if (Index == INDEX_NONE)
		{
			break;
		}

		// The start of the component before it, skipping "." components.
		int32 PreviousSeparatorIndex = Index;
		for (;;)
		{
			// No earlier slash gives INDEX_NONE, which Max turns into 0, the start of the path.
			PreviousSeparatorIndex = FMath::Max(0, InPath.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd, PreviousSeparatorIndex - 1));
			if (PreviousSeparatorIndex == 0)
			{
				break;
			}
			if (Index - PreviousSeparatorIndex > 1 && (InPath[PreviousSeparatorIndex + 1] != '.' || InPath[PreviousSeparatorIndex + 2] != '/'))
			{
				break;
			}
		}

		// A drive letter cannot be removed.
		const int32 Colon = InPath.Find(TEXT(":"), ESearchCase::CaseSensitive, ESearchDir::FromStart, PreviousSeparatorIndex);
		if (Colon >= 0 && Colon < Index)
		{
			return false;
		}
		// For "/a/b/./../c", Index is 6. The search passes the slash at 4, as a "." component
		// follows it, and stops at 2, so 6 - 2 + 3 = 7 units go and "/a/c" remains.
		InPath.RemoveAt(PreviousSeparatorIndex, Index - PreviousSeparatorIndex + ParentDirLength);
	}

	InPath.ReplaceInline(TEXT("./"), TEXT(""), ESearchCase::CaseSensitive);
	return true;
}

void FPaths::RemoveDuplicateSlashes(FString& InPath)
{
	FString Result;
	Result.Reserve(InPath.Len());
	for (const TCHAR C : InPath)
	{
		// Compared with the output so far, so a run of any length shrinks to one slash: "a///b"
		// becomes "a/b".
		if (!(C == '/' && Result.EndsWith(TEXT("/"), ESearchCase::CaseSensitive)))
		{
			Result.AppendChar(C);
		}
	}
	InPath = MoveTemp(Result);
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	// Relative paths count from the program's base folder, not from the working directory; the
	// project file path passes the latter explicitly.
	return ConvertRelativePathToFull(FString(FPlatformProcess::BaseDir()), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString FullyPathed = IsRelative(InPath) ? BasePath / InPath : InPath;
	NormalizeFilename(FullyPathed);
	CollapseRelativeDirectories(FullyPathed);
	if (FullyPathed.IsEmpty())
	{
		// An empty result means the root.
		FullyPathed = TEXT("/");
	}
	return FullyPathed;
}

bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	FString Target = ConvertRelativePathToFull(InPath);
	// InRelativeTo is taken as a file, so its last component is dropped. To name a folder, end it
	// with a slash: "/a/b/" gives "/a/b", but "/a/b" gives "/a".
	FString Source = GetPath(ConvertRelativePathToFull(FString(InRelativeTo)));

	TArray<FString> TargetArray;
	Target.ParseIntoArray(TargetArray, TEXT("/"), true);
	TArray<FString> SourceArray;
	Source.ParseIntoArray(SourceArray, TEXT("/"), true);

	if (TargetArray.Num() && SourceArray.Num() && TargetArray[0].Len() >= 2 && SourceArray[0].Len() >= 2
		&& TargetArray[0][1] == ':' && SourceArray[0][1] == ':' && FChar::ToUpper(TargetArray[0][0]) != FChar::ToUpper(SourceArray[0][0]))
	{
		// Different drives have no relative path.
		return false;
	}

	int32 Common = 0;
	while (Common < TargetArray.Num() && Common < SourceArray.Num() && TargetArray[Common] == SourceArray[Common])
	{
		++Common;
	}
	FString Result;
	// One step up for each source folder below the common part, then down into the target:
	// "/a/b/c.txt" relative to "/a/d/e.txt" shares only "a" and gives "../b/c.txt".
	for (int32 Index = Common; Index < SourceArray.Num(); ++Index)
	{
		Result += TEXT("../");
	}
	for (int32 Index = Common; Index < TargetArray.Num(); ++Index)
	{
		Result += TargetArray[Index];
		if (Index + 1 < TargetArray.Num())
		{
			Result += TEXT("/");
		}
	}
	InPath = MoveTemp(Result);
	return true;
}

bool FPaths::IsUnderDirectory(const FString& InPath, const FString& InDirectory)
{
	const FString Path = ConvertRelativePathToFull(InPath);
	FString Directory = ConvertRelativePathToFull(InDirectory);
	if (Directory.EndsWith(TEXT("/"), ESearchCase::CaseSensitive))
	{
		Directory.LeftChopInline(1);
	}
	// The prefix must end at a component boundary, or "/a/bc" would count as under "/a/b". The
	// directory itself counts as under it. For the root, Directory is empty by now and the first
	// slash of Path meets the test.
	return FCString::Strncmp(*Path, *Directory, Directory.Len()) == 0 && (Path.Len() == Directory.Len() || Path[Directory.Len()] == '/');
}
