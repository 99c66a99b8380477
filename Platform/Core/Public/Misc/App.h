#pragma once

#include "CoreTypes.h"

// Facts about the running application.
class FApp
{
public:
	// The base name of the project file the host program set; empty without a project.
	CORE_API static const TCHAR* GetProjectName();
	// True when no user watches the application (the engine's -unattended): nothing may wait for an answer.
	CORE_API static bool IsUnattended();
};
