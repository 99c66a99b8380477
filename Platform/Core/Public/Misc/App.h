#pragma once

#include "CoreTypes.h"

// Facts about the running application.
class CORE_API FApp
{
public:
	// The base name of the project file the host program set; empty without a project.
	static const TCHAR* GetProjectName();
};
