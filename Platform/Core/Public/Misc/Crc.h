#pragma once

#include "CoreTypes.h"

// CRC-32 (the reflected 0x04C11DB7 polynomial, as zlib), as the engine's FCrc.
struct CORE_API FCrc
{
	static uint32 MemCrc32(const void* Data, int32 Length, uint32 CRC = 0);
	// Each character counts as four little-endian bytes, as in the engine, so the value does not
	// depend on the width of TCHAR.
	static uint32 StrCrc32(const TCHAR* Data, uint32 CRC = 0);
};
