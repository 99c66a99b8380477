#pragma once

#include "CoreTypes.h"
#include "Containers/ContainersFwd.h"
#include <bit>

// A string of UTF-8 code units: Len() counts bytes. Text read as UTF-8 is kept in it without widening, at half the
// memory of an FString for ASCII text. The stand-in gives it the members the plug-in's JSON values use.
class FUtf8String
{
public:
	using ElementType = UTF8CHAR;

	// Throwing, as FString's.
	FUtf8String() noexcept(false) = default;
	CORE_API FUtf8String(FUtf8String&& Other) noexcept(false);
	CORE_API FUtf8String(const FUtf8String& Other);
	CORE_API FUtf8String& operator=(FUtf8String&& Other) noexcept(false);
	CORE_API FUtf8String& operator=(const FUtf8String& Other);
	CORE_API ~FUtf8String();

	[[nodiscard]] FORCEINLINE const UTF8CHAR* operator*() const { return IsInline() ? reinterpret_cast<const UTF8CHAR*>(Rep) : GetHeapData(); }
	[[nodiscard]] FORCEINLINE int32 Len() const { return IsInline() ? Rep[InlineTagByte] & ~InlineTag : GetHeap().Len; }
	[[nodiscard]] FORCEINLINE bool IsEmpty() const { return Len() == 0; }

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
	// Sixteen bytes, as the engine's string (an array of units): a JSON value that holds one is a small block. Text of
	// up to MaxInlineLen units lies in them with its terminator, its length in the last byte beside InlineTag; longer
	// text lies in a block of the allocator, whose address, length and room (below 2^31, so that the last byte never
	// carries the tag) fill the sixteen bytes.
	static constexpr int32 RepBytes = 16;
	static constexpr int32 InlineTagByte = RepBytes - 1;
	static constexpr uint8 InlineTag = 0x80;
	static constexpr int32 MaxInlineLen = RepBytes - 2;
	static_assert(std::endian::native == std::endian::little, "the room's top byte is the tag byte");

	// The fields of text on the heap, as the sixteen bytes hold them.
	struct FHeap
	{
		UTF8CHAR* Data;
		int32 Len;
		int32 Max;
	};
	static_assert(sizeof(FHeap) == RepBytes);

	FORCEINLINE bool IsInline() const { return (Rep[InlineTagByte] & InlineTag) != 0; }
	FORCEINLINE FHeap GetHeap() const
	{
		FHeap Heap;
		__builtin_memcpy(&Heap, Rep, sizeof(Heap));
		return Heap;
	}
	FORCEINLINE UTF8CHAR* GetHeapData() const { return GetHeap().Data; }
	int32 GetRoom() const { return IsInline() ? MaxInlineLen : GetHeap().Max; }
	void SetHeap(const FHeap& Heap) { __builtin_memcpy(Rep, &Heap, sizeof(Heap)); }
	void SetEmptyInline();
	void AppendGrowing(const UTF8CHAR* Str, int32 Count);
	void Reallocate(int32 NewRoom);

	alignas(8) uint8 Rep[RepBytes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, InlineTag};
};
