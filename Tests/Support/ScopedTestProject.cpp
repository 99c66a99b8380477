#include "ScopedTestProject.h"
#include "AssetTestUtils.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"

FScopedTestProject::FScopedTestProject() : PreviousProjectFile(FPaths::IsProjectFilePathSet() ? FPaths::GetProjectFilePath() : FString())
{
	const FString ProjectFile = Folder / TEXT("Test.uproject");
	FFileHelper::SaveStringToFile(TEXT("{\"FileVersion\": 3}"), *ProjectFile);
	IFileManager::Get().MakeDirectory(*(Folder / TEXT("Content")), true);
	FPaths::SetProjectFilePath(ProjectFile);
}

FScopedTestProject::~FScopedTestProject()
{
	// The project's packages and its undo history go with it, as they go when the editor closes a project: a test
	// program that runs its tests one after another in one process starts each with none of the last one's assets.
	if (GEditor && GEditor->Trans)
	{
		GEditor->ResetTransaction(INVTEXT("project closed"));
	}
	TArray<FString> Packages;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		if (It->GetName().StartsWith(TEXT("/Game/")))
		{
			Packages.Add(It->GetName());
		}
	}
	for (const FString& Package : Packages)
	{
		UnloadTestPackage(*Package);
	}
	// Its files go too, and the asset registry forgets them: the next project's queries find none of this one's assets.
	IFileManager::Get().DeleteDirectory(*GetContentDir(), false, true);
	if (FAssetRegistryModule* AssetRegistry = FModuleManager::GetModulePtr<FAssetRegistryModule>(TEXT("AssetRegistry")))
	{
		AssetRegistry->Get().ScanPathsSynchronous({TEXT("/Game")}, true);
	}
	FPaths::SetProjectFilePath(PreviousProjectFile);
}

FString FScopedTestProject::GetContentDir() const
{
	return FPaths::ProjectContentDir();
}

FString FScopedTestProject::PackageFile(const FString& LongPackageName) const
{
	check(LongPackageName.StartsWith(TEXT("/Game/")));
	return GetContentDir() + LongPackageName.RightChop(6) + TEXT(".uasset");
}
