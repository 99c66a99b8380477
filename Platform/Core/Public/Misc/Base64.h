#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// Standard Base64 (RFC 4648 alphabet, "=" padding).
struct CORE_API FBase64
{
	static FString Encode(const uint8* Source, uint32 Length);
	static FString Encode(const TArray<uint8>& Source) { return Encode(Source.GetData(), static_cast<uint32>(Source.Num())); }
	// Encodes the string's UTF-8 bytes.
	static FString Encode(const FString& Source);

	// False for characters outside the alphabet, misplaced padding, or a length that cannot be Base64;
	// the final padding may be left out.
	static bool Decode(const FString& Source, TArray<uint8>& OutDest);
	// Decodes to bytes and reads them as UTF-8.
	static bool Decode(const FString& Source, FString& OutDest);
};
