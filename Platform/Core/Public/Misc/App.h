#pragma once

#include "CoreTypes.h"

// Facts about the running application.
class FApp
{
public:
	// The base name of the project file the host program set; empty without a project.
	CORE_API static const TCHAR* GetProjectName();
};
