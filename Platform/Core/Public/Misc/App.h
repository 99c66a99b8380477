#pragma once

#include "CoreTypes.h"
#include "CoreGlobals.h"

// Facts about the running application.
class FApp
{
public:
	// The base name of the project file the host program set; empty without a project.
	FORCEINLINE static const TCHAR* GetProjectName() { return GInternalProjectName; }
	// True when no user watches the application (the engine's -unattended): nothing may wait for an answer.
	CORE_API static bool IsUnattended();
};
