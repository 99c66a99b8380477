/*
 * Checks path handling: splitting, changing extensions, joining, collapsing, making relative,
 * testing containment, and deriving folders from the project file. Most of it works on text alone,
 * with expected results written out in tables or inline. The project tests differ, since
 * SetProjectFilePath changes state that the FPaths and FApp getters read afterwards, so they set
 * it before reading and leave it empty at the end. Only the last test creates a folder on disk.
 */
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <string>

TEST(FPathsTest, SplitsNonAsciiPathsIntoFolderNameAndExtension)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Folder;
		const TCHAR* Clean;
		const TCHAR* Base;
		const TCHAR* Extension;
		const char* Why;
	};
	// In each row the folder has no trailing slash, and the extension has no dot. A missing part
	// is an empty string.
	const FCase Cases[] = {
		{TEXT("/проекты/Игра/настройки.json"), TEXT("/проекты/Игра"), TEXT("настройки.json"), TEXT("настройки"), TEXT("json"), "Cyrillic folders and file"},
		{TEXT("/数据/项目/配置.json"), TEXT("/数据/项目"), TEXT("配置.json"), TEXT("配置"), TEXT("json"), "CJK folders and file"},
		{TEXT("C:\\Проект\\файл.tar.json"), TEXT("C:\\Проект"), TEXT("файл.tar.json"), TEXT("файл.tar"), TEXT("json"), "backslashes; only the last dot"},
		{TEXT("/папка.v2/файл"), TEXT("/папка.v2"), TEXT("файл"), TEXT("файл"), TEXT(""), "a dot in a folder is no extension"},
		{TEXT("名前.json"), TEXT(""), TEXT("名前.json"), TEXT("名前"), TEXT("json"), "no folder"},
		{TEXT("/dir/"), TEXT("/dir"), TEXT(""), TEXT(""), TEXT(""), "trailing slash"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(FPaths::GetPath(Case.Path), FString(Case.Folder));
		EXPECT_EQ(FPaths::GetCleanFilename(Case.Path), FString(Case.Clean));
		EXPECT_EQ(FPaths::GetBaseFilename(Case.Path), FString(Case.Base));
		EXPECT_EQ(FPaths::GetExtension(Case.Path), FString(Case.Extension));
	}
	// The second argument asks for the dot to be kept with the extension.
	EXPECT_EQ(FPaths::GetExtension(TEXT("/a/файл.json"), true), FString(TEXT(".json")));
	// With false the folder stays in the result. The dot in "/a.b" must not be taken for the start
	// of an extension, with or without a real one after it.
	EXPECT_EQ(FPaths::GetBaseFilename(TEXT("/a.b/файл.json"), false), FString(TEXT("/a.b/файл")));
	EXPECT_EQ(FPaths::GetBaseFilename(TEXT("/a.b/файл"), false), FString(TEXT("/a.b/файл")));
}

TEST(FPathsTest, ChangesAndSetsExtensions)
{
	EXPECT_EQ(FPaths::ChangeExtension(TEXT("/a/b.txt"), TEXT("json")), FString(TEXT("/a/b.json")));
	EXPECT_EQ(FPaths::ChangeExtension(TEXT("/a/b.txt"), TEXT(".json")), FString(TEXT("/a/b.json")));
	// ChangeExtension only replaces an extension that exists, and the dot here belongs to the
	// folder, so the path stays as it was.
	EXPECT_EQ(FPaths::ChangeExtension(TEXT("/a.d/b"), TEXT("json")), FString(TEXT("/a.d/b")));
	// SetExtension differs in that it adds an extension where there is none.
	EXPECT_EQ(FPaths::SetExtension(TEXT("/a.d/b"), TEXT("json")), FString(TEXT("/a.d/b.json")));
	// An empty extension takes the dot away too.
	EXPECT_EQ(FPaths::SetExtension(TEXT("/a/b.txt"), TEXT("")), FString(TEXT("/a/b")));
}

TEST(FPathsTest, CombinesWithSingleSlashes)
{
	EXPECT_EQ(FPaths::Combine(TEXT("/a"), TEXT("b"), TEXT("c.json")), FString(TEXT("/a/b/c.json")));
	// A slash already at the end of the first part is not doubled.
	EXPECT_EQ(FPaths::Combine(FString(TEXT("/a/")), TEXT("b")), FString(TEXT("/a/b")));
	// An empty part is skipped and leaves no extra slash behind.
	EXPECT_EQ(FPaths::Combine(TEXT("/a"), TEXT(""), TEXT("b")), FString(TEXT("/a/b")));
	EXPECT_EQ(FString(TEXT("/проект")) / TEXT("Saved"), FString(TEXT("/проект/Saved")));
}

TEST(FPathsTest, CollapsesRelativeDirectoriesAsTheEngine)
{
	struct FCase
	{
		const TCHAR* Input;
		// The return value and the rewritten path are checked separately, because a failed
		// collapse can still have changed the path.
		bool bResult;
		const TCHAR* Output;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("/a/b/../c"), true, TEXT("/a/c"), "one parent"},
		{TEXT("/a/b/../../c"), true, TEXT("/c"), "two parents"},
		{TEXT("/a/./b"), true, TEXT("/a/b"), "current folder"},
		{TEXT("/a/b/.."), true, TEXT("/a"), "trailing parent"},
		{TEXT("/a/..b/c"), true, TEXT("/a/..b/c"), "a name starting with dots is kept"},
		{TEXT("/a/../../b"), false, TEXT("/../b"), "climbing above the root fails"},
		{TEXT("../a"), false, TEXT("../a"), "a leading parent fails"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The collapse works in place, so each row needs its own copy. "/a/../../b" first loses
		// "a" with one parent, then stops at "/../b" and returns false.
		FString Path = Case.Input;
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bResult);
		EXPECT_EQ(Path, FString(Case.Output));
	}
}

TEST(FPathsTest, NormalizesAndConvertsToFullPaths)
{
	FString File = TEXT("C:\\a\\b.txt");
	FPaths::NormalizeFilename(File);
	EXPECT_EQ(File, FString(TEXT("C:/a/b.txt")));

	FString Dir = TEXT("/a/b/");
	// Drops the trailing slash, unlike the project folder getters, which end in one.
	FPaths::NormalizeDirectoryName(Dir);
	EXPECT_EQ(Dir, FString(TEXT("/a/b")));

	FString Slashes = TEXT("/a//b///c");
	FPaths::RemoveDuplicateSlashes(Slashes);
	EXPECT_EQ(Slashes, FString(TEXT("/a/b/c")));

	EXPECT_TRUE(FPaths::IsRelative(TEXT("a/b")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("/a/b")));
	// A drive letter counts as absolute on this platform as well.
	EXPECT_FALSE(FPaths::IsRelative(TEXT("C:/a")));
	// Joined to the base this is "/base/dir/../x/./y.json"; the parent removes "dir" and the
	// single dot disappears.
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("/base/dir"), TEXT("../x/./y.json")), FString(TEXT("/base/x/y.json")));
	// Collapsing everything must leave the root slash and not an empty string.
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("/a/..")), FString(TEXT("/")));
	// Without a base the process's base directory is used. It is joined here with no separator, so
	// it has to end in a slash.
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("rel")), FString(FPlatformProcess::BaseDir()) + TEXT("rel"));
}

TEST(FPathsTest, MakesPathsRelativeAndTestsContainment)
{
	FString Path = TEXT("/p/Plugins/Orlix/Config/ui.html");
	// The trailing slash marks "/p/Saved/" as a folder, so one step up reaches "/p" before going
	// down into "Plugins".
	ASSERT_TRUE(FPaths::MakePathRelativeTo(Path, TEXT("/p/Saved/")));
	EXPECT_EQ(Path, FString(TEXT("../Plugins/Orlix/Config/ui.html")));

	// Without a trailing slash the last component is taken as a file name.
	Path = TEXT("/p/a/b.txt");
	ASSERT_TRUE(FPaths::MakePathRelativeTo(Path, TEXT("/p/a/c.txt")));
	EXPECT_EQ(Path, FString(TEXT("b.txt")));

	EXPECT_TRUE(FPaths::IsUnderDirectory(TEXT("/p/Content/A"), TEXT("/p/Content")));
	// A directory counts as being under itself, whether or not a slash ends its name.
	EXPECT_TRUE(FPaths::IsUnderDirectory(TEXT("/p/Content"), TEXT("/p/Content/")));
	// Sharing the leading text is not enough; the match has to end at a folder boundary.
	EXPECT_FALSE(FPaths::IsUnderDirectory(TEXT("/p/ContentOther/A"), TEXT("/p/Content")));
	// Parents are resolved before the comparison, so this path is really "/p/Secret".
	EXPECT_FALSE(FPaths::IsUnderDirectory(TEXT("/p/Content/../Secret"), TEXT("/p/Content")));
}

TEST(FPathsTest, TheProjectNameIsTheProjectFilesBaseNameCutToItsBuffer)
{
	// Seventy characters, longer than the 63 that the project name can hold.
	const std::string Long(70, 'p');
	const struct
	{
		FString ProjectFile;
		std::string Expected;
		const char* Why;
	} Cases[] = {
		{TEXT("/work/Demo/Demo.uproject"), "Demo", "the base name without the extension"},
		{TEXT("/work/Demo/My.Game.uproject"), "My.Game", "only the last extension goes"},
		{FString(TEXT("/work/")) + UTF8_TO_TCHAR(Long.c_str()) + TEXT(".uproject"), Long.substr(0, 63), "cut to 63 characters and ended"},
		{TEXT("/work/Demo/Demo.uproject"), "Demo", "a shorter name after a longer one leaves none of it behind"},
		{FString(), "", "no project"},
	};
	// The order of rows matters: "Demo" follows the long name to show that the shared buffer is
	// ended properly when it is reused.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FPaths::SetProjectFilePath(Case.ProjectFile);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(FApp::GetProjectName())), Case.Expected);
	}
}

TEST(FPathsTest, ProjectFoldersFollowTheProjectFile)
{
	FScopedTempDirectory Temp;
	const FString ProjectFile = Temp / TEXT("Демо/Demo.uproject");
	FPaths::SetProjectFilePath(ProjectFile);
	EXPECT_EQ(FPaths::ProjectDir(), Temp / TEXT("Демо/"));
	EXPECT_EQ(FPaths::ProjectSavedDir(), Temp / TEXT("Демо/Saved/"));
	EXPECT_EQ(FPaths::ProjectContentDir(), Temp / TEXT("Демо/Content/"));
	EXPECT_EQ(FPaths::ProjectLogDir(), Temp / TEXT("Демо/Saved/Logs/"));
	EXPECT_EQ(FPaths::ProjectPluginsDir(), Temp / TEXT("Демо/Plugins/"));
	EXPECT_EQ(FString(FApp::GetProjectName()), FString(TEXT("Demo")));
	EXPECT_TRUE(FPaths::EngineDir().EndsWith(TEXT("/")));

	// Asking for the folder names has created nothing so far.
	EXPECT_FALSE(FPaths::DirectoryExists(FPaths::ProjectSavedDir()));
	// The project folder does not exist yet either, so the second argument is needed to create the
	// whole chain.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*FPaths::ProjectSavedDir(), true));
	EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectSavedDir()));
	// A folder exists but is not a file.
	EXPECT_FALSE(FPaths::FileExists(FPaths::ProjectSavedDir()));
	// Clears the project path, which would otherwise keep pointing into the temporary directory.
	FPaths::SetProjectFilePath(FString());
}
