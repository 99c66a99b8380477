#pragma once

#include "CoreMinimal.h"

// The text of UTF-8 bytes, such as an HTTP body or a file read as bytes (FString's ANSI constructors
// would widen each byte instead of decoding).
inline FString Utf8BytesToString(const TArray<uint8>& Bytes)
{
	const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()), Bytes.Num());
	return FString(Text.Length(), Text.Get());
}
