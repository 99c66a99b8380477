#pragma once

#include "CoreMinimal.h"
#include <string>

// Sets (or, with a null value, unsets) an environment variable and restores its earlier state when the
// object goes.
class FScopedEnvironmentVariable
{
public:
	FScopedEnvironmentVariable(const TCHAR* InName, const TCHAR* Value);
	~FScopedEnvironmentVariable();
	FScopedEnvironmentVariable(const FScopedEnvironmentVariable&) = delete;
	FScopedEnvironmentVariable& operator=(const FScopedEnvironmentVariable&) = delete;

private:
	std::string Name;
	TOptional<std::string> Previous;
};
