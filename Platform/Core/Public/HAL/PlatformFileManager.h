#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformFile.h"

// Gives access to the platform file layer.
class CORE_API FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();
	IPlatformFile& GetPlatformFile();

private:
	FPlatformFileManager() = default;
};
