#pragma once

#include "CoreTypes.h"
#include <type_traits>

// CRC-32 (the reflected 0x04C11DB7 polynomial, as zlib), as the engine's FCrc.
struct FCrc
{
	// Slicing-by-8 tables, as the engine's; the string form steps through the first one byte by byte.
	static CORE_API uint32 CRCTablesSB8[8][256];

	typedef uint32 (*MemCrc32Functor)(const void* Data, int32 Length, uint32 CRC);
	static CORE_API MemCrc32Functor MemCrc32Func;

	static FORCEINLINE uint32 MemCrc32(const void* Data, int32 Length, uint32 CRC = 0)
	{
		return MemCrc32Func(Data, Length, CRC);
	}

	// Each character counts as four little-endian bytes, as in the engine, so the value does not
	// depend on the width of the characters.
	template <typename CharType>
	static uint32 StrCrc32(const CharType* Data, uint32 CRC = 0)
	{
		static_assert(sizeof(CharType) <= 4, "StrCrc32 only works with characters of up to 32 bits.");
		CRC = ~CRC;
		for (; *Data; ++Data)
		{
			uint32 Char = static_cast<uint32>(static_cast<std::make_unsigned_t<CharType>>(*Data));
			for (int32 Byte = 0; Byte < 4; ++Byte, Char >>= 8)
			{
				CRC = (CRC >> 8) ^ CRCTablesSB8[0][(CRC ^ Char) & 0xFF];
			}
		}
		return ~CRC;
	}
};
