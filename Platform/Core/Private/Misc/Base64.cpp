/*
 * Converts bytes to and from Base64 text. The string overloads go through UTF-8 and leave the work
 * to the byte versions. Decoding is strict about characters, so white space or a line break makes
 * it fail, but the closing padding may be left out.
 */
#include "Misc/Base64.h"
#include "CoreMinimal.h"

namespace
{
	constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

	int32 DecodeChar(TCHAR C)
	{
		if (C >= 'A' && C <= 'Z') { return C - 'A'; }
		if (C >= 'a' && C <= 'z') { return C - 'a' + 26; }
		if (C >= '0' && C <= '9') { return C - '0' + 52; }
		if (C == '+') { return 62; }
		if (C == '/') { return 63; }
		return INDEX_NONE;
	}
}

FString FBase64::Encode(const uint8* Source, uint32 Length)
{
	FString Result;
	Result.Reserve(static_cast<int32>((Length + 2) / 3 * 4));
	for (uint32 Index = 0; Index < Length; Index += 3)
	{
		const uint32 Remaining = Length - Index;
		// Missing bytes count as zero. The single byte 0x4D gives 0x4D0000, whose sextets 19 and
		// 16 are "TQ", followed by "==".
		const uint32 Triple = (Source[Index] << 16) | (Remaining > 1 ? Source[Index + 1] << 8 : 0) | (Remaining > 2 ? Source[Index + 2] : 0);
		Result.AppendChar(Alphabet[(Triple >> 18) & 63]);
		Result.AppendChar(Alphabet[(Triple >> 12) & 63]);
		Result.AppendChar(Remaining > 1 ? Alphabet[(Triple >> 6) & 63] : '=');
		Result.AppendChar(Remaining > 2 ? Alphabet[Triple & 63] : '=');
	}
	return Result;
}

FString FBase64::Encode(const FString& Source)
{
	const FTCHARToUTF8 Utf8(*Source, Source.Len());
	return Encode(reinterpret_cast<const uint8*>(Utf8.Get()), static_cast<uint32>(Utf8.Length()));
}

bool FBase64::Decode(const FString& Source, TArray<uint8>& OutDest)
{
	int32 DataLength = Source.Len();
	int32 Padding = 0;
	while (DataLength > 0 && Padding < 2 && Source[DataLength - 1] == '=')
	{
		--DataLength;
		++Padding;
	}
	// One character left over holds only 6 bits, too few for a byte. Padding, when there is some,
	// must complete a group of four: "TQ" and "TQ==" pass, "TQ=" does not.
	if (DataLength % 4 == 1 || (Padding > 0 && (DataLength + Padding) % 4 != 0))
	{
		return false;
	}
	TArray<uint8> Result;
	Result.Reserve(DataLength / 4 * 3 + 2);
	uint32 Bits = 0;
	int32 BitCount = 0;
	for (int32 Index = 0; Index < DataLength; ++Index)
	{
		const int32 Value = DecodeChar(Source[Index]);
		if (Value == INDEX_NONE)
		{
			return false;
		}
		Bits = (Bits << 6) | static_cast<uint32>(Value);
		BitCount += 6;
		// At most 12 bits are pending here, so older bits may fall off the top unharmed. "TQ"
		// gives 1232, and shifting out the 4 spare bits leaves 0x4D.
		if (BitCount >= 8)
		{
			BitCount -= 8;
			Result.Add(static_cast<uint8>((Bits >> BitCount) & 0xff));
		}
	}
	// The output is replaced only after the whole text has decoded.
	OutDest = MoveTemp(Result);
	return true;
}

bool FBase64::Decode(const FString& Source, FString& OutDest)
{
	TArray<uint8> Bytes;
	if (!Decode(Source, Bytes))
	{
		return false;
	}
	OutDest = FString(UE::Core::Utf8ToUtf16(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()), Bytes.Num()));
	return true;
}
