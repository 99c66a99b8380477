#include "Misc/App.h"
#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include "Misc/AppHost.h"

#include <atomic>

namespace
{
	std::atomic<bool> bUnattended{false};
}

const TCHAR* FApp::GetProjectName()
{
	thread_local FString Name;
	Name = FPaths::GetBaseFilename(FPaths::GetProjectFilePath());
	return *Name;
}

bool FApp::IsUnattended()
{
	return bUnattended;
}

void OrlixAppHost::SetUnattended(bool bInUnattended)
{
	bUnattended = bInUnattended;
}
