#pragma once

#include "CoreMinimal.h"

/**
 * Application-level platform services. Headless: the system clipboard is a text held in memory by the process,
 * shared by every caller and every thread.
 */
struct APPLICATIONCORE_API FGenericPlatformApplicationMisc
{
	/** Puts the text on the clipboard. */
	static void ClipboardCopy(const TCHAR* Str);
	/** Reads the clipboard's text; empty when nothing was copied. */
	static void ClipboardPaste(FString& Dest);
};
