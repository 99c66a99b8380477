#pragma once

#include "CoreMinimal.h"

// A new, empty folder under /tmp, removed with its contents when the object goes.
class FScopedTempDirectory
{
public:
	FScopedTempDirectory();
	~FScopedTempDirectory();
	FScopedTempDirectory(const FScopedTempDirectory&) = delete;
	FScopedTempDirectory& operator=(const FScopedTempDirectory&) = delete;

	// The folder's full path, without a trailing "/".
	const FString& GetPath() const { return Path; }
	FString operator/(const FString& Relative) const { return Path / Relative; }

private:
	FString Path;
};
