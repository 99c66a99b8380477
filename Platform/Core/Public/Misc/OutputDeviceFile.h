#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"
#include <mutex>

// Writes log lines to a UTF-8 file (with a BOM, as the engine's log files) in the engine's form,
// "[yyyy.mm.dd-hh.mm.ss:mmm][  0]Category: Verbosity: Message", the verbosity left out for Log. The
// file is created at the first line; an earlier file of that name is kept as "<Name>-backup-<time>.log"
// unless backups are off or lines are appended to it. Lines reach the file as they are logged.
class FOutputDeviceFile : public FOutputDevice
{
public:
	CORE_API explicit FOutputDeviceFile(const TCHAR* InFilename = nullptr, bool bDisableBackup = false, bool bAppendIfExists = false);
	CORE_API ~FOutputDeviceFile() override;

	CORE_API void Serialize(const TCHAR* Data, ELogVerbosity::Type Verbosity, const FName& Category) override;
	CORE_API void Flush() override;
	// Writes the closing line and closes the file.
	CORE_API void TearDown() override;
	CORE_API void SetFilename(const TCHAR* InFilename);
	const TCHAR* GetFilename() const { return *Filename; }

private:
	bool OpenFile();
	void WriteRaw(const FString& Text);

	// Recursive, so that a line logged while writing (a failing write logs) is dropped, not a deadlock.
	std::recursive_mutex Mutex;
	bool bWriting = false;
	FString Filename;
	TUniquePtr<FArchive> Writer;
	bool bDisableBackup;
	bool bAppendIfExists;
	bool bDead = false;
};
