#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformFile.h"

// Gives access to the platform file layer.
class FPlatformFileManager
{
public:
	CORE_API static FPlatformFileManager& Get();
	CORE_API IPlatformFile& GetPlatformFile();

private:
	FPlatformFileManager() = default;
};
