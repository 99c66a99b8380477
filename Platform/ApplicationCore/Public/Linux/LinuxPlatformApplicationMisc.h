#pragma once

#include "GenericPlatform/GenericPlatformApplicationMisc.h"

/**
 * Application-level platform services. Headless: the system clipboard is a text held in memory by the process,
 * shared by every caller and every thread.
 */
struct FLinuxPlatformApplicationMisc : public FGenericPlatformApplicationMisc
{
	/** Puts the text on the clipboard. */
	static APPLICATIONCORE_API void ClipboardCopy(const TCHAR* Str);
	/** Reads the clipboard's text; empty when nothing was copied. */
	static APPLICATIONCORE_API void ClipboardPaste(class FString& Dest);
};

typedef FLinuxPlatformApplicationMisc FPlatformApplicationMisc;
