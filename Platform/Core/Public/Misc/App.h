#pragma once

#include "CoreTypes.h"

// Facts about the running application.
class CORE_API FApp
{
public:
	// The base name of the project file the host program set; empty without a project.
	static const TCHAR* GetProjectName();
	// True when no user watches the application (the engine's -unattended): nothing may wait for an answer.
	static bool IsUnattended();
};
