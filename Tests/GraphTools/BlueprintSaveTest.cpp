/*
 * Checks when saving a Blueprint or another asset writes a package file, when it quietly does
 * nothing, and how a failed write is reported. Each test makes assets in memory, sets the dirty
 * flag of their packages, calls AutoSaveBlueprint or AutoSaveAsset and then looks at the file on
 * disk, the Error text and the captured log. A skipped save counts as success, so the return value
 * alone does not tell whether a file was written. The last test covers an environment variable
 * that is read once per save kind, which is why it needs a process of its own.
 */
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "Engine/Texture2D.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "LogCapture.h"
#include "Misc/PackageName.h"
#include "OrlixAIBlueprintSave.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	class BlueprintSaveTest : public testing::Test
	{
	protected:
		void SetUp() override { LoadEditorModules(); }

		// The flag is set on the outermost object, the package, because dirtiness belongs to the
		// package and not to the Blueprint inside it.
		static UBlueprint* MakeDirty(const TCHAR* LongPackageName)
		{
			UBlueprint* Blueprint = MakeTestBlueprint(LongPackageName, AActor::StaticClass());
			Blueprint->GetOutermost()->SetDirtyFlag(true);
			return Blueprint;
		}

		FScopedTestProject Project;
	};

	/** A texture asset alone in a new package, marked dirty or clean. */
	UTexture2D* MakeTestTexture(const TCHAR* LongPackageName, bool bDirty)
	{
		UPackage* Package = CreatePackage(LongPackageName);
		// The texture takes the package's short name, so it can be loaded back by a path such as
		// /Game/Textures/T_Edited.T_Edited.
		UTexture2D* Texture = NewObject<UTexture2D>(Package, *FPackageName::GetShortName(LongPackageName), RF_Public | RF_Standalone);
		// Set last and in both directions, so the caller's choice holds whatever creating the
		// object did to the flag.
		Package->SetDirtyFlag(bDirty);
		return Texture;
	}
}

TEST_F(BlueprintSaveTest, SavesOnlyDirtyPackagesUnderAWritableContentRoot)
{
	const struct
	{
		const TCHAR* PackageName;
		bool bDirty;
		bool bExpectFile;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("/Game/Saved/BP_Edited"), true, true, TEXT("an edited project Blueprint is written")},
		{TEXT("/Game/Saved/BP_Clean"), false, false, TEXT("a package that is not dirty is not saved again")},
		{TEXT("/Temp/Saved/BP_Scratch"), true, false, TEXT("packages under /Temp/ are never saved")},
		{TEXT("/Engine/Saved/BP_Engine"), true, false, TEXT("the engine's content root is read-only")},
	};
	FLogCapture Log;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		UBlueprint* Blueprint = MakeTestBlueprint(Case.PackageName, AActor::StaticClass());
		Blueprint->GetOutermost()->SetDirtyFlag(Case.bDirty);
		FString Error;
		EXPECT_TRUE(AutoSaveBlueprint(Blueprint, Error)) << "saved, or not to be saved";
		EXPECT_EQ(Error, FString());
		const FString File = FPackageName::LongPackageNameToFilename(Case.PackageName, FPackageName::GetAssetPackageExtension());
		// An empty file name means that the package path maps to no file, which counts as not
		// written. This check is what separates a save from a skip.
		EXPECT_EQ(!File.IsEmpty() && IFileManager::Get().FileExists(*File), Case.bExpectFile) << TCHAR_TO_UTF8(*File);
	}
	FString Error;
	EXPECT_TRUE(AutoSaveBlueprint(nullptr, Error));
	// The capture spans the whole table and the null call, so none of the skipped saves may have
	// logged a warning.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);

	const FString SavedPath = TEXT("/Game/Saved/BP_Edited.BP_Edited");
	// Without unloading, LoadObject could return the Blueprint still in memory and prove nothing
	// about the file.
	UnloadTestPackage(TEXT("/Game/Saved/BP_Edited"));
	UBlueprint* Loaded = LoadObject<UBlueprint>(nullptr, *SavedPath);
	ASSERT_NE(Loaded, nullptr) << "the saved file loads back";
	EXPECT_EQ(Loaded->ParentClass.Get(), AActor::StaticClass());
}

TEST_F(BlueprintSaveTest, AFailedSaveNamesTheFileAndReasonAndLeavesTheBlueprintDirty)
{
	UBlueprint* Blueprint = MakeDirty(TEXT("/Game/Locked/BP_Locked"));
	// A folder where the package file goes: unlike a read-only file this fails for root as well.
	const FString File = Project.PackageFile(TEXT("/Game/Locked/BP_Locked"));
	// The folder takes the exact name of the package file, so opening that path for writing fails
	// with errno 21.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*File, true));
	FLogCapture Log;
	FString Error;
	EXPECT_FALSE(AutoSaveBlueprint(Blueprint, Error));
	const FString Expected = FString::Printf(TEXT("Could not save /Game/Locked/BP_Locked to '%s': SavePackage: cannot write %s: errno=21 (Is a directory)"), *File, *File);
	// FString's own == ignores letter case; comparing as std::string makes the check exact.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Error)), std::string(TCHAR_TO_UTF8(*Expected)));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("AutoSave: ") + Expected), 1);
	// The edit exists nowhere but in memory, so the package has to stay dirty for a later save to
	// pick it up.
	EXPECT_TRUE(Blueprint->GetOutermost()->IsDirty());
	EXPECT_EQ(Log.Count(ELogVerbosity::Fatal), 0);
}

TEST_F(BlueprintSaveTest, OtherAssetsAreSavedByTheSameRules)
{
	const struct
	{
		const TCHAR* PackageName;
		bool bDirty;
		bool bExpectFile;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("/Game/Textures/T_Edited"), true, true, TEXT("an edited project asset is written")},
		{TEXT("/Game/Textures/T_Clean"), false, false, TEXT("a clean package is not written again")},
		{TEXT("/tEmP/Textures/T_Scratch"), true, false, TEXT("transient packages are never written, in any letter case")},
		{TEXT("/Engine/Textures/T_Engine"), true, false, TEXT("the engine's content root is read-only")},
	};
	FLogCapture Log;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		FString Error;
		// Clean, transient and engine packages return true as well; the Case column for the file
		// says which of them is really written.
		EXPECT_TRUE(AutoSaveAsset(MakeTestTexture(Case.PackageName, Case.bDirty), Error));
		const FString File = FPackageName::LongPackageNameToFilename(Case.PackageName, FPackageName::GetAssetPackageExtension());
		EXPECT_EQ(!File.IsEmpty() && IFileManager::Get().FileExists(*File), Case.bExpectFile) << TCHAR_TO_UTF8(*File);
	}
	FString Error;
	EXPECT_TRUE(AutoSaveAsset(nullptr, Error));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	UnloadTestPackage(TEXT("/Game/Textures/T_Edited"));
	EXPECT_NE(LoadObject<UTexture2D>(nullptr, TEXT("/Game/Textures/T_Edited.T_Edited")), nullptr) << "the saved file loads back";

	UTexture2D* Locked = MakeTestTexture(TEXT("/Game/Locked/T_Locked"), true);
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Project.PackageFile(TEXT("/Game/Locked/T_Locked")), true));
	EXPECT_FALSE(AutoSaveAsset(Locked, Error));
	// StartsWith ignores letter case by default, so case sensitivity is asked for. The reason
	// after the file name is left open here.
	EXPECT_TRUE(Error.StartsWith(TEXT("Could not save /Game/Locked/T_Locked to '"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Error);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("AutoSave: ") + Error), 1);
	EXPECT_TRUE(Locked->GetOutermost()->IsDirty());
}

// Run once per value of ORLIXAI_EVAL_ALLOW in a process of its own (see CMakeLists.txt); skipped otherwise.
TEST(BlueprintSaveEvaluationSwitch, SavingFollowsTheVariableReadAtTheFirstSave)
{
	const FString Expect = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_TEST_EXPECT_SAVED"));
	// The expected outcome comes from outside because the test cannot choose it: "1" means that
	// files have to appear, and another non-empty value that they must not.
	if (Expect.IsEmpty())
	{
		GTEST_SKIP() << "runs only as its own CTest entries";
	}
	LoadEditorModules();
	FScopedTestProject Project;
	UBlueprint* Blueprint = MakeTestBlueprint(TEXT("/Game/Eval/BP_Eval"), AActor::StaticClass());
	Blueprint->GetOutermost()->SetDirtyFlag(true);
	FString Error;
	EXPECT_TRUE(AutoSaveBlueprint(Blueprint, Error));
	EXPECT_EQ(IFileManager::Get().FileExists(*Project.PackageFile(TEXT("/Game/Eval/BP_Eval"))), Expect == TEXT("1"));

	// Each save kind reads the variable at its own first save; changing it afterwards changes nothing.
	EXPECT_TRUE(AutoSaveAsset(MakeTestTexture(TEXT("/Game/Eval/T_First"), true), Error));
	EXPECT_EQ(IFileManager::Get().FileExists(*Project.PackageFile(TEXT("/Game/Eval/T_First"))), Expect == TEXT("1"));
	// The value is replaced between two asset saves. With "1" expected it becomes TRUE, yet
	// T_Later must still be written as T_First was; otherwise it becomes empty, and T_Later must
	// still be missing.
	FScopedEnvironmentVariable Flipped(TEXT("ORLIXAI_EVAL_ALLOW"), Expect == TEXT("1") ? TEXT("TRUE") : TEXT(""));
	EXPECT_TRUE(AutoSaveAsset(MakeTestTexture(TEXT("/Game/Eval/T_Later"), true), Error));
	EXPECT_EQ(IFileManager::Get().FileExists(*Project.PackageFile(TEXT("/Game/Eval/T_Later"))), Expect == TEXT("1"));
}
