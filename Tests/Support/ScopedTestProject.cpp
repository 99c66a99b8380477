#include "ScopedTestProject.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

FScopedTestProject::FScopedTestProject() : PreviousProjectFile(FPaths::IsProjectFilePathSet() ? FPaths::GetProjectFilePath() : FString())
{
	const FString ProjectFile = Folder / TEXT("Test.uproject");
	FFileHelper::SaveStringToFile(TEXT("{\"FileVersion\": 3}"), *ProjectFile);
	IFileManager::Get().MakeDirectory(*(Folder / TEXT("Content")), true);
	FPaths::SetProjectFilePath(ProjectFile);
}

FScopedTestProject::~FScopedTestProject()
{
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
