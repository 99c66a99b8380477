#pragma once

#include "CoreTypes.h"
#include "Containers/ContainersFwd.h"
#include <string>

// A string of UTF-8 code units: Len() counts bytes. Text read as UTF-8 is kept in it without widening, at half the
// memory of an FString for ASCII text. The stand-in gives it the members the plug-in's JSON values use.
class FUtf8String
{
public:
	using ElementType = UTF8CHAR;

	// Throwing, as FString's.
	FUtf8String() noexcept(false) = default;
	FUtf8String(FUtf8String&&) noexcept(false) = default;
	FUtf8String(const FUtf8String&) = default;
	FUtf8String& operator=(FUtf8String&&) noexcept(false) = default;
	FUtf8String& operator=(const FUtf8String&) = default;

	[[nodiscard]] FORCEINLINE const UTF8CHAR* operator*() const { return Data.c_str(); }
	[[nodiscard]] FORCEINLINE int32 Len() const { return static_cast<int32>(Data.size()); }
	[[nodiscard]] FORCEINLINE bool IsEmpty() const { return Data.empty(); }

	// Keeps the buffer; asks for more room only when told to.
	void Reset(int32 NewReservedSize = 0)
	{
		Data.clear();
		if (NewReservedSize > 0)
		{
			Data.reserve(NewReservedSize);
		}
	}
	void Reserve(int32 CharacterCount) { Data.reserve(CharacterCount); }

	FORCEINLINE FUtf8String& Append(const UTF8CHAR* Str, int32 Count)
	{
		Data.append(Str, static_cast<size_t>(Count));
		return *this;
	}
	FORCEINLINE FUtf8String& AppendChar(UTF8CHAR InChar)
	{
		Data.push_back(InChar);
		return *this;
	}

private:
	std::u8string Data;
};
