#include "Containers/Utf8String.h"

void FUtf8String::Reset(int32 NewReservedSize)
{
	Data.clear();
	if (NewReservedSize > 0)
	{
		Data.reserve(NewReservedSize);
	}
}

void FUtf8String::Reserve(int32 CharacterCount)
{
	Data.reserve(CharacterCount);
}

void FUtf8String::AppendChars(const UTF8CHAR* Str, int32 Count)
{
	Data.append(reinterpret_cast<const ANSICHAR*>(Str), static_cast<size_t>(Count));
}

FUtf8String& FUtf8String::AppendChar(UTF8CHAR InChar)
{
	Data.push_back(static_cast<ANSICHAR>(InChar));
	return *this;
}
