/*
 * Holds the clipboard text and its lock as function-local statics, built on first use; copy and
 * paste each take the lock for the whole string assignment.
 */
#include "Linux/LinuxPlatformApplicationMisc.h"
#include "HAL/CriticalSection.h"
#include "Misc/ScopeLock.h"

namespace
{
	FCriticalSection& ClipboardLock()
	{
		static FCriticalSection Lock;
		return Lock;
	}

	FString& ClipboardText()
	{
		static FString Text;
		return Text;
	}
}

void FLinuxPlatformApplicationMisc::ClipboardCopy(const TCHAR* Str)
{
	FScopeLock Lock(&ClipboardLock());
	ClipboardText() = Str;
}

void FLinuxPlatformApplicationMisc::ClipboardPaste(FString& Dest)
{
	FScopeLock Lock(&ClipboardLock());
	Dest = ClipboardText();
}
