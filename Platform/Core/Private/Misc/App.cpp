/*
 * Keeps one process-wide flag, false until the host sets it, which can be read from any thread.
 */
#include "Misc/App.h"
#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include "Misc/AppHost.h"

#include <atomic>

TCHAR GInternalProjectName[64] = {};

namespace
{
	std::atomic<bool> bUnattended{false};
}

bool FApp::IsUnattended()
{
	return bUnattended;
}

void OrlixAppHost::SetUnattended(bool bInUnattended)
{
	bUnattended = bInUnattended;
}
