#pragma once

#include "CoreMinimal.h"
#include "Containers/StringView.h"

class FOutputDevice;
class IFileHandle;

// Reads a zip archive from an open file handle, which the reader owns and deletes. Entries are named as stored,
// folder entries (ending in "/") included; stored and deflated entries are read. An archive that cannot be opened is
// reported to the error handler given, else to the log; an entry that cannot be read, to the error handler given.
class FZipArchiveReader
{
public:
	FILEUTILITIES_API FZipArchiveReader(IFileHandle* InFileHandle, FOutputDevice* ErrorHandler = nullptr);
	FILEUTILITIES_API ~FZipArchiveReader();
	FZipArchiveReader(const FZipArchiveReader&) = delete;
	FZipArchiveReader& operator=(const FZipArchiveReader&) = delete;

	// False when the handle was null or its bytes are not a readable archive.
	FILEUTILITIES_API bool IsValid() const;
	// The entry names in the archive's order.
	FILEUTILITIES_API TArray<FString> GetFileNames() const;
	// False when the entry is missing or cannot be read whole (a damaged entry, a failed checksum).
	FILEUTILITIES_API bool TryReadFile(FStringView FileName, TArray<uint8>& OutData, FOutputDevice* ErrorHandler = nullptr) const;

private:
	struct FImpl;
	FImpl* Impl = nullptr;
};
