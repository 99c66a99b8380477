#include "Misc/Crc.h"
#include <array>

namespace
{
	constexpr std::array<uint32, 256> MakeTable()
	{
		std::array<uint32, 256> Table{};
		for (uint32 Index = 0; Index < 256; ++Index)
		{
			uint32 Value = Index;
			for (int32 Bit = 0; Bit < 8; ++Bit)
			{
				Value = (Value & 1) ? (Value >> 1) ^ 0xEDB88320u : Value >> 1;
			}
			Table[Index] = Value;
		}
		return Table;
	}

	constexpr std::array<uint32, 256> CrcTable = MakeTable();

	uint32 Step(uint32 CRC, uint8 Byte)
	{
		return (CRC >> 8) ^ CrcTable[(CRC ^ Byte) & 0xff];
	}
}

uint32 FCrc::MemCrc32(const void* InData, int32 Length, uint32 CRC)
{
	const uint8* Data = static_cast<const uint8*>(InData);
	CRC = ~CRC;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		CRC = Step(CRC, Data[Index]);
	}
	return ~CRC;
}

uint32 FCrc::StrCrc32(const TCHAR* Data, uint32 CRC)
{
	CRC = ~CRC;
	for (; *Data; ++Data)
	{
		uint32 Char = static_cast<uint32>(*Data);
		for (int32 Byte = 0; Byte < 4; ++Byte, Char >>= 8)
		{
			CRC = Step(CRC, static_cast<uint8>(Char));
		}
	}
	return ~CRC;
}
