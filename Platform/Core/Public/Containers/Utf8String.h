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

	[[nodiscard]] FORCEINLINE const UTF8CHAR* operator*() const { return reinterpret_cast<const UTF8CHAR*>(Data.c_str()); }
	[[nodiscard]] FORCEINLINE int32 Len() const { return static_cast<int32>(Data.size()); }
	[[nodiscard]] FORCEINLINE bool IsEmpty() const { return Data.empty(); }

	// Keeps the buffer; asks for more room only when told to.
	CORE_API void Reset(int32 NewReservedSize = 0);
	CORE_API void Reserve(int32 CharacterCount);

	CORE_API void AppendChars(const UTF8CHAR* Str, int32 Count);
	template <class CharType>
	FORCEINLINE FUtf8String& Append(const CharType* Str, int32 Count)
	{
		AppendChars(Str, Count);
		return *this;
	}
	CORE_API FUtf8String& AppendChar(UTF8CHAR InChar);

private:
	// The units as bytes: UTF8CHAR is an enumeration, which the standard strings do not hold.
	std::string Data;
};
