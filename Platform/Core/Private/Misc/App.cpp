#include "Misc/App.h"
#include "CoreMinimal.h"
#include "Misc/Paths.h"

const TCHAR* FApp::GetProjectName()
{
	thread_local FString Name;
	Name = FPaths::GetBaseFilename(FPaths::GetProjectFilePath());
	return *Name;
}
