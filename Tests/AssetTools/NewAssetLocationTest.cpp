/*
 * Checks the rules for where a new asset may be created: which folder and name pairs are accepted,
 * which names and paths are too long for the disk, which files count as inside the project once
 * links are followed, and how a folder is respelled to match one on disk. The tests share no
 * state. Each one sets up its own test project, then walks a table of inputs and expected results,
 * and the reason given in a row is the trace gtest prints when that row fails.
 */
#include "AssetTools/OrlixAINewAssetLocation.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
	using EVerdict = OrlixAINewAssetLocation::EVerdict;

	struct FLocationCase
	{
		const TCHAR* Folder;
		const TCHAR* Name;
		EVerdict Expected;
		const char* Why;
	};
}

TEST(NewAssetLocationTest, OnlyCleanGameFoldersAndObjectNamesMakeANewPackage)
{
	FScopedTestProject Project;
	// The last row breaks both rules at once and so fixes their order: an empty name under
	// /Game/UI is InvalidName, but under /Engine/UI the folder's OutOfScope wins.
	const FLocationCase Cases[] = {
		{TEXT("/Game"), TEXT("BP_A"), EVerdict::Ok, "the content root itself"},
		{TEXT("/game/UI/"), TEXT("WBP_Menu"), EVerdict::Ok, "any letter case, one trailing slash"},
		{TEXT("/Game/v1..2"), TEXT("M_A"), EVerdict::OutOfScope, "no package name holds a dot"},
		{TEXT("/Game/../Engine"), TEXT("M_A"), EVerdict::OutOfScope, "climbs out of the content folder"},
		{TEXT("/Game/UI/.."), TEXT("M_A"), EVerdict::OutOfScope, "ends in a climb"},
		{TEXT("/Game/./UI"), TEXT("M_A"), EVerdict::OutOfScope, "a dot segment"},
		{TEXT("/Game//UI"), TEXT("M_A"), EVerdict::OutOfScope, "an empty segment"},
		{TEXT("/Game/UI//"), TEXT("M_A"), EVerdict::OutOfScope, "only one trailing slash is forgiven"},
		{TEXT("/Game\\UI"), TEXT("M_A"), EVerdict::OutOfScope, "a backslash"},
		{TEXT("/Game/My Folder"), TEXT("M_A"), EVerdict::OutOfScope, "a blank no package name may hold"},
		{TEXT("/GameData"), TEXT("M_A"), EVerdict::OutOfScope, "only a whole /Game segment counts"},
		{TEXT("/Engine/UI"), TEXT("M_A"), EVerdict::OutOfScope, "another root"},
		{TEXT("/Game/UI"), TEXT(""), EVerdict::InvalidName, "an empty name"},
		{TEXT("/Game/UI"), TEXT(".."), EVerdict::InvalidName, "a climb as name"},
		{TEXT("/Game/UI"), TEXT("Sub/M_A"), EVerdict::InvalidName, "a slash would add a folder"},
		{TEXT("/Game/UI"), TEXT("M.A"), EVerdict::InvalidName, "a dot splits object paths"},
		{TEXT("/Game/UI"), TEXT("My Menu"), EVerdict::InvalidName, "a blank"},
		{TEXT("/Game/UI"), TEXT("M*A"), EVerdict::InvalidName, "a character only package names forbid"},
		{TEXT("/Engine/UI"), TEXT(""), EVerdict::OutOfScope, "the folder is looked at first"},
	};
	for (const FLocationCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(OrlixAINewAssetLocation::Check(Case.Folder, Case.Name), Case.Expected);
	}
	// The one trailing slash that Check forgives must not be doubled when the name is joined on,
	// so "/Game/UI/" and a folder given without the slash lead to the same form.
	EXPECT_EQ(OrlixAINewAssetLocation::MakePackageName(TEXT("/Game/UI/"), TEXT("WBP_Menu")), FString(TEXT("/Game/UI/WBP_Menu")));
	EXPECT_EQ(OrlixAINewAssetLocation::MakePackageName(TEXT("/Game"), TEXT("BP_A")), FString(TEXT("/Game/BP_A")));
}

TEST(NewAssetLocationTest, NamesAndPathsPastTheFileSystemsLimitsAreDescribed)
{
	// The project has to exist before the table is built, because the last row measures the full
	// path of a package file inside it.
	FScopedTestProject Project;
	const FString Longest = FString::ChrN(248, TEXT('A'));
	const FString OneMore = FString::ChrN(249, TEXT('A'));
	// A folder name carries no extension and may use all 255 bytes, while an asset name stops at
	// 248 because ".uasset" takes the other 7.
	const FString Folder255 = FString::ChrN(255, TEXT('F'));
	const FString Folder256 = FString::ChrN(256, TEXT('F'));
	// This letter takes two bytes in UTF-8, so the file name needs 125 * 2 + 7 = 257 bytes,
	// although a count of characters would let it pass.
	const FString Accented = FString::ChrN(125, TEXT('\u00E9'));
	// Five folders of 200 characters take the path past the limit whatever the test project's own path.
	const FString DeepFolders = FString::Printf(TEXT("/Game/%s/%s/%s/%s/%s"), *FString::ChrN(200, TEXT('a')), *FString::ChrN(200, TEXT('b')),
		*FString::ChrN(200, TEXT('c')), *FString::ChrN(200, TEXT('d')), *FString::ChrN(200, TEXT('e')));
	struct FLimitCase
	{
		FString PackageName;
		FString Expected;
		const char* Why;
	};
	// An empty Expected means that nothing is too long. In the last row no single folder name
	// passes 255 bytes, so only the total can fail: 1000 bytes of folder names, 4 slashes between
	// them and 11 bytes for "/M_A.uasset" are 1015 before the content folder's own path is added.
	// That path differs between machines, so the expected byte count is computed instead of
	// written out.
	const FLimitCase Cases[] = {
		{TEXT("/Game/UI/") + Longest, TEXT(""), "a 248-character name and \".uasset\" fill a file name's 255 bytes"},
		{TEXT("/Game/UI/") + OneMore,
			FString::Printf(TEXT("Asset name '%s' is too long: its file '%s.uasset' would take 256 bytes, and a file name may take at most 255"), *OneMore, *OneMore),
			"one character more"},
		{TEXT("/Game/UI/") + Accented,
			FString::Printf(TEXT("Asset name '%s' is too long: its file '%s.uasset' would take 257 bytes, and a file name may take at most 255"), *Accented,
				*Accented),
			"bytes count, not characters: 125 letters of two bytes each"},
		{TEXT("/Game/") + Folder255 + TEXT("/M_A"), TEXT(""), "a folder name of 255 bytes"},
		{TEXT("/Game/") + Folder256 + TEXT("/M_A"),
			FString::Printf(TEXT("Folder name '%s' is too long: it takes 256 bytes, and a folder name may take at most 255"), *Folder256), "a folder name of 256 bytes"},
		{DeepFolders + TEXT("/M_A"),
			FString::Printf(TEXT("Package '%s/M_A' is too long: its file's path would take %d bytes, and a path may take at most 1023"), *DeepFolders,
				FTCHARToUTF8(*FPaths::ConvertRelativePathToFull(Project.PackageFile(DeepFolders + TEXT("/M_A")))).Length()),
			"the whole path"},
	};
	for (const FLimitCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(OrlixAINewAssetLocation::DescribeTooLong(Case.PackageName), Case.Expected);
	}
}

TEST(NewAssetLocationTest, FilesOnlyCountAsInsideTheProjectWhereTheirLinksStayInside)
{
	FScopedTestProject Project;
	FScopedTempDirectory Outside;
	const FString Content = Project.GetContentDir();
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Project.GetDir() / TEXT("Shared")), true));
	// symlink does not create parent folders, so the content folder must be there before the links
	// are made in it.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Content, true));
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Outside.GetPath()), TCHAR_TO_UTF8(*(Content / TEXT("Out")))), 0);
	// A relative target is resolved from the folder that holds the link, so this one leads to the
	// Shared folder made above.
	ASSERT_EQ(symlink("../Shared", TCHAR_TO_UTF8(*(Content / TEXT("In")))), 0);
	// Nothing is created at this target. A check that follows only links to existing things would
	// overlook it, though the path already leads out of the project.
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Outside / TEXT("missing"))), TCHAR_TO_UTF8(*(Content / TEXT("Dangling")))), 0);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(Outside / TEXT("M_Real.uasset"))));
	// Here the last part of the path is itself the link, so a look at the parent folders alone
	// would not notice that the file lies elsewhere.
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Outside / TEXT("M_Real.uasset"))), TCHAR_TO_UTF8(*(Content / TEXT("M_Linked.uasset")))), 0);

	struct FInsideCase
	{
		const TCHAR* Relative;
		bool bInside;
		const char* Why;
	};
	const FInsideCase Cases[] = {
		{TEXT("New/Deeper/M_A.uasset"), true, "folders not made yet under Content"},
		{TEXT("In/M_A.uasset"), true, "a link to a folder elsewhere in the project"},
		{TEXT("Out/M_A.uasset"), false, "a link to a folder outside the project"},
		{TEXT("Out/Deeper/M_A.uasset"), false, "a folder not made yet behind such a link"},
		{TEXT("Dangling/M_A.uasset"), false, "a link that leads nowhere yet"},
		{TEXT("M_Linked.uasset"), false, "a package file that is itself a link out"},
	};
	for (const FInsideCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Apart from M_Linked.uasset none of these files exists, so the answer has to come from
		// those parts of the path that do.
		EXPECT_EQ(OrlixAINewAssetLocation::IsFileInsideProject(Content / Case.Relative), Case.bInside);
	}
}

TEST(NewAssetLocationTest, AFolderTakesTheSpellingOfTheFolderThatExists)
{
	FScopedTestProject Project;
	FScopedTempDirectory Outside;
	const FString Content = Project.GetContentDir();
	// This needs a file system that tells letter case apart: Both and both must be two folders for
	// the rows that choose between them.
	for (const TCHAR* Folder : {TEXT("Blueprints/Sub"), TEXT("Both"), TEXT("both")})
	{
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Content / Folder), true));
	}
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Outside.GetPath()), TCHAR_TO_UTF8(*(Content / TEXT("Out")))), 0);

	struct FSpellingCase
	{
		const TCHAR* Folder;
		const TCHAR* Expected;
		const char* Why;
	};
	// In the second row BLUEPRINTS finds Blueprints, sub finds Sub inside it, and New finds
	// nothing and stays as typed. BOTH equals neither folder exactly, and Both is taken because a
	// capital B sorts before a small one. A path that is no clean content folder comes back whole,
	// so even its "/game" is left alone.
	const FSpellingCase Cases[] = {
		{TEXT("/game/blueprints"), TEXT("/Game/Blueprints"), "an existing folder named in other letters"},
		{TEXT("/GAME/BLUEPRINTS/sub/New/"), TEXT("/Game/Blueprints/Sub/New"), "each existing level; the new rest as given, without the trailing slash"},
		{TEXT("/game/"), TEXT("/Game"), "the content root"},
		{TEXT("/Game/both"), TEXT("/Game/both"), "a folder's own spelling when a disk holds two"},
		{TEXT("/Game/BOTH"), TEXT("/Game/Both"), "else the first of them in letter order"},
		{TEXT("/game/out/Deeper"), TEXT("/Game/Out/Deeper"), "a link to a folder counts as the folder, so that where it leads is checked"},
		{TEXT("/Game/Nothing/blueprints"), TEXT("/Game/Nothing/blueprints"), "nothing lies below a folder that does not exist"},
		{TEXT("/game/../blueprints"), TEXT("/game/../blueprints"), "no clean folder under the content root: as given"},
		{TEXT("/Engine/UI"), TEXT("/Engine/UI"), "another root: as given"},
	};
	for (const FSpellingCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(OrlixAINewAssetLocation::MatchExistingFolder(Case.Folder), FString(Case.Expected));
	}
}
