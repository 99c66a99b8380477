#pragma once

#include "CoreMinimal.h"
#include <sys/resource.h>
#include <sys/types.h>

// Two ways to make the editor's writes fail that hold for root too, as the tests run as root in CI: a folder's
// permissions alone do not stop root, and a full disk cannot be had without mounting one.

// Takes the write permission from a folder and, for the calling thread only (the game thread), the capabilities that
// let root pass over permissions, until the object goes: no file can then be made, replaced or deleted in the folder.
class FScopedUnwritableFolder
{
public:
	explicit FScopedUnwritableFolder(const FString& InFolder);
	~FScopedUnwritableFolder();
	FScopedUnwritableFolder(const FScopedUnwritableFolder&) = delete;
	FScopedUnwritableFolder& operator=(const FScopedUnwritableFolder&) = delete;

	// Whether a file could in fact not be made in the folder: false when setting it up failed.
	bool IsInForce() const { return bInForce; }

private:
	FString Folder;
	mode_t PreviousMode = 0;
	uint32 PreviousEffective[2] = {0, 0};
	bool bCapabilitiesChanged = false;
	bool bInForce = false;
};

// Limits the size of every file the process writes (RLIMIT_FSIZE), until the object goes: a write past the limit
// fails part-way, as on a full disk, instead of raising SIGXFSZ.
class FScopedFileSizeLimit
{
public:
	explicit FScopedFileSizeLimit(rlim_t Bytes);
	~FScopedFileSizeLimit();
	FScopedFileSizeLimit(const FScopedFileSizeLimit&) = delete;
	FScopedFileSizeLimit& operator=(const FScopedFileSizeLimit&) = delete;

private:
	rlimit Previous{};
	void (*PreviousHandler)(int) = nullptr;
};
