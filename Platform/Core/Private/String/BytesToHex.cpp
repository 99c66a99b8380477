/*
 * Turns bytes into hexadecimal text, high nibble first, and back again; both writers share one
 * loop and append to Out without clearing it.
 */
#include "Containers/UnrealString.h"

namespace
{
	void AppendHex(const uint8* Bytes, int32 NumBytes, FString& Out, const char* Digits)
	{
		Out.Reserve(Out.Len() + NumBytes * 2);
		for (int32 Index = 0; Index < NumBytes; ++Index)
		{
			Out.AppendChar(Digits[Bytes[Index] >> 4]);
			Out.AppendChar(Digits[Bytes[Index] & 0xf]);
		}
	}
}

void BytesToHex(const uint8* Bytes, int32 NumBytes, FString& Out)
{
	AppendHex(Bytes, NumBytes, Out, "0123456789ABCDEF");
}

void BytesToHexLower(const uint8* Bytes, int32 NumBytes, FString& Out)
{
	AppendHex(Bytes, NumBytes, Out, "0123456789abcdef");
}

bool CheckTCharIsHex(const TCHAR Char)
{
	return (Char >= '0' && Char <= '9') || (Char >= 'A' && Char <= 'F') || (Char >= 'a' && Char <= 'f');
}

uint8 TCharToNibble(const TCHAR Hex)
{
	if (Hex >= '0' && Hex <= '9')
	{
		return static_cast<uint8>(Hex - '0');
	}
	if (Hex >= 'A' && Hex <= 'F')
	{
		return static_cast<uint8>(Hex - 'A' + 10);
	}
	if (Hex >= 'a' && Hex <= 'f')
	{
		return static_cast<uint8>(Hex - 'a' + 10);
	}
	checkNoEntry();
	return 0;
}

// Returns the number of bytes written; OutBytes needs room for half the text's length, rounded up.
// A character that is no hex digit reaches checkNoEntry.
int32 HexToBytes(const FString& HexString, uint8* OutBytes)
{
	int32 NumBytes = 0;
	int32 Index = 0;
	// With an odd length the first digit gets a byte of its own, so "ABC" becomes 0A BC.
	if (HexString.Len() % 2 == 1)
	{
		OutBytes[NumBytes++] = TCharToNibble(HexString[Index++]);
	}
	for (; Index < HexString.Len(); Index += 2)
	{
		OutBytes[NumBytes++] = static_cast<uint8>((TCharToNibble(HexString[Index]) << 4) | TCharToNibble(HexString[Index + 1]));
	}
	return NumBytes;
}
