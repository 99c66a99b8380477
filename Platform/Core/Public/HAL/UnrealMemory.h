#pragma once

#include "CoreTypes.h"
#include "HAL/MemoryBase.h"
#include <cstring>

struct FMemory
{
	static void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memcpy(Dest, Src, Count) : Dest; }
	static void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memmove(Dest, Src, Count) : Dest; }
	static int32 Memcmp(const void* Buf1, const void* Buf2, SIZE_T Count) { return Count ? std::memcmp(Buf1, Buf2, Count) : 0; }
	static void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return Count ? std::memset(Dest, Char, Count) : Dest; }
	static void* Memzero(void* Dest, SIZE_T Count) { return Memset(Dest, 0, Count); }
	template <typename T>
	static void Memzero(T& Src) { Memzero(&Src, sizeof(T)); }

	/** A block of Count bytes (at least one) aligned to Alignment, a power of two; DEFAULT_ALIGNMENT gives 16. */
	static FORCENOINLINE CORE_API void* Malloc(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	/** Resizes a block keeping its first bytes, or allocates one for nullptr; a Count of 0 frees it and returns nullptr. */
	static FORCENOINLINE CORE_API void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	static FORCENOINLINE CORE_API void Free(void* Original);
};
