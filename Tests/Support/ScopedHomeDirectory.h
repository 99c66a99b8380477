#pragma once

#include "ScopedEnvironmentVariable.h"
#include "ScopedTempDirectory.h"

// Points HOME at a new temporary folder for the object's life.
class FScopedHomeDirectory
{
public:
	FScopedHomeDirectory() = default;

	const FString& GetPath() const { return Directory.GetPath(); }
	FString operator/(const FString& Relative) const { return Directory / Relative; }

private:
	FScopedTempDirectory Directory;
	FScopedEnvironmentVariable Home{TEXT("HOME"), *Directory.GetPath()};
};
