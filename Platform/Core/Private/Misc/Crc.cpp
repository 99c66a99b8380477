#include "Misc/Crc.h"

uint32 FCrc::CRCTablesSB8[8][256] = {};

namespace
{
	// Row 0 is the byte-wise table; row K advances a byte's value through K more zero bytes. Core loads before any
	// module that hashes, so the tables are filled before their first use.
	[[maybe_unused]] const bool bCrcTablesFilled = []
	{
		for (uint32 Index = 0; Index < 256; ++Index)
		{
			uint32 Value = Index;
			for (int32 Bit = 0; Bit < 8; ++Bit)
			{
				Value = (Value & 1) ? (Value >> 1) ^ 0xEDB88320u : Value >> 1;
			}
			FCrc::CRCTablesSB8[0][Index] = Value;
		}
		for (int32 Row = 1; Row < 8; ++Row)
		{
			for (uint32 Index = 0; Index < 256; ++Index)
			{
				const uint32 Previous = FCrc::CRCTablesSB8[Row - 1][Index];
				FCrc::CRCTablesSB8[Row][Index] = (Previous >> 8) ^ FCrc::CRCTablesSB8[0][Previous & 0xff];
			}
		}
		return true;
	}();

	uint32 MemCrc32Bytewise(const void* InData, int32 Length, uint32 CRC)
	{
		const uint8* Data = static_cast<const uint8*>(InData);
		CRC = ~CRC;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			CRC = (CRC >> 8) ^ FCrc::CRCTablesSB8[0][(CRC ^ Data[Index]) & 0xff];
		}
		return ~CRC;
	}
}

FCrc::MemCrc32Functor FCrc::MemCrc32Func = &MemCrc32Bytewise;
