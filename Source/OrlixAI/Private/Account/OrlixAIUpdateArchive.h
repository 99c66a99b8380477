#pragma once

#include "CoreMinimal.h"

/**
 * What an update archive's central directory says about its entries, read before anything is unpacked. The engine's
 * zip reader gives names and contents only; whether an entry is a file, a folder or something else (a symbolic link,
 * whose content is its target's path) is recorded in the directory's attributes, and an entry's size in its header.
 */
namespace OrlixAIUpdateArchive
{
	enum class EEntryKind : uint8
	{
		File,
		Folder,
		/** A symbolic link, pipe, device or socket: nothing an update installs. */
		Other,
	};

	struct FEntry
	{
		/** The stored name, read as UTF-8; for messages only. */
		FString Name;
		EEntryKind Kind = EEntryKind::File;
		/** The size of the entry's content once unpacked, as its header states it. */
		uint64 Size = 0;
	};

	/**
	 * Reads the central directory of the zip archive at ZipPath, zip64 included, in the archive's order. False when the
	 * file cannot be read or its directory is damaged.
	 */
	bool ReadEntries(const FString& ZipPath, TArray<FEntry>& OutEntries);
}
