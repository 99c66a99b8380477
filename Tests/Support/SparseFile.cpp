/*
 * Sets a file's length with ftruncate alone, so no data is written.
 */
#include "SparseFile.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"

#include <fcntl.h>
#include <unistd.h>

bool MakeSparseFile(const FString& Path, int64 Size)
{
	if (!IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true))
	{
		return false;
	}
	const int Fd = open(TCHAR_TO_UTF8(*Path), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (Fd < 0)
	{
		return false;
	}
	const bool bSized = ftruncate(Fd, static_cast<off_t>(Size)) == 0;
	// close comes first in the condition so the descriptor is released even when sizing failed.
	return close(Fd) == 0 && bSized;
}
