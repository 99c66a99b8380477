/*
 * Builds the absolute log path from the project's log directory and name.
 */
#include "Unix/UnixPlatformOutputDevices.h"

#include "Misc/App.h"
#include "Misc/Paths.h"

FString FUnixOutputDevices::GetAbsoluteLogFilename()
{
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectLogDir() / FApp::GetProjectName() + TEXT(".log"));
}
