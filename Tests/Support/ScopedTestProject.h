#pragma once

#include "CoreMinimal.h"
#include "ScopedTempDirectory.h"

// A throw-away project for one test: a temporary folder with a "Test.uproject" and an empty Content folder,
// set as the current project (so "/Game/" maps to its Content folder) until the object goes.
class FScopedTestProject
{
public:
	FScopedTestProject();
	~FScopedTestProject();
	FScopedTestProject(const FScopedTestProject&) = delete;
	FScopedTestProject& operator=(const FScopedTestProject&) = delete;

	const FString& GetDir() const { return Folder.GetPath(); }
	// The project's Content folder, with a trailing "/".
	FString GetContentDir() const;
	// The file a "/Game/..." package is saved to.
	FString PackageFile(const FString& LongPackageName) const;

private:
	FScopedTempDirectory Folder;
	FString PreviousProjectFile;
};
