#pragma once

#include "CoreMinimal.h"
#include "StringPrinters.h"
#include <string>

// UTF-8 copy of a string, so that expectations compare case-sensitively (FString's == ignores case).
inline std::string U8(const FString& Value)
{
	return std::string(TCHAR_TO_UTF8(*Value));
}
