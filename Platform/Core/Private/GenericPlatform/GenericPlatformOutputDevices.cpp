/*
 * Builds the absolute path of the log file, which takes the project's name and sits in the
 * project's log folder.
 */
#include "GenericPlatform/GenericPlatformOutputDevices.h"

#include "Misc/App.h"
#include "Misc/Paths.h"

FString FGenericPlatformOutputDevices::GetAbsoluteLogFilename()
{
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectLogDir() / FApp::GetProjectName() + TEXT(".log"));
}
