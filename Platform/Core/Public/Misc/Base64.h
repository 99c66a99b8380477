#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// Standard Base64 (RFC 4648 alphabet, "=" padding).
struct FBase64
{
	static CORE_API FString Encode(const uint8* Source, uint32 Length);
	static CORE_API FString Encode(const TArray<uint8>& Source) { return Encode(Source.GetData(), static_cast<uint32>(Source.Num())); }
	// Encodes the string's UTF-8 bytes.
	static CORE_API FString Encode(const FString& Source);

	// False for characters outside the alphabet, misplaced padding, or a length that cannot be Base64;
	// the final padding may be left out.
	static CORE_API bool Decode(const FString& Source, TArray<uint8>& OutDest);
	// Decodes to bytes and reads them as UTF-8.
	static CORE_API bool Decode(const FString& Source, FString& OutDest);
};
