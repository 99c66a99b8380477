/*
 * Keeps UTF-8 text inside Rep while it is short and in a heap block once it outgrows that. One tag
 * byte in Rep tells the two forms apart and, for inline text, also holds the length. Appends write
 * in place when the text fits and otherwise go through AppendGrowing and Reallocate. Both forms
 * keep a zero after the last unit.
 */
#include "Containers/Utf8String.h"

#include "HAL/UnrealMemory.h"
#include "Math/UnrealMathUtility.h"

#include <cstddef>
#include <cstring>

FUtf8String::FUtf8String(FUtf8String&& Other) noexcept(false)
{
	// Copying the raw bytes hands over a heap block without copying its text. Other must be
	// emptied afterwards, or both strings would free the same block.
	FMemory::Memcpy(Rep, Other.Rep, RepBytes);
	Other.SetEmptyInline();
}

FUtf8String::FUtf8String(const FUtf8String& Other)
{
	AppendChars(*Other, Other.Len());
}

FUtf8String& FUtf8String::operator=(FUtf8String&& Other) noexcept(false)
{
	if (this != &Other)
	{
		if (!IsInline())
		{
			FMemory::Free(GetHeapData());
		}
		FMemory::Memcpy(Rep, Other.Rep, RepBytes);
		Other.SetEmptyInline();
	}
	return *this;
}

FUtf8String& FUtf8String::operator=(const FUtf8String& Other)
{
	if (this != &Other)
	{
		// Makes room for the whole text first, so the append below does not have to grow.
		Reset(Other.Len());
		AppendChars(*Other, Other.Len());
	}
	return *this;
}

FUtf8String::~FUtf8String()
{
	if (!IsInline())
	{
		FMemory::Free(GetHeapData());
	}
}

// Empties the text but keeps a heap block for reuse, so a string that has gone to the heap does
// not return to the inline form here.
void FUtf8String::Reset(int32 NewReservedSize)
{
	if (IsInline())
	{
		SetEmptyInline();
	}
	else
	{
		constexpr int32 NewLen = 0;
		GetHeapData()[NewLen] = UTF8CHAR(0);
		std::memcpy(Rep + offsetof(FHeap, Len), &NewLen, sizeof(NewLen));
	}
	if (NewReservedSize > GetRoom())
	{
		Reallocate(NewReservedSize);
	}
}

void FUtf8String::Reserve(int32 CharacterCount)
{
	if (CharacterCount > GetRoom())
	{
		Reallocate(CharacterCount);
	}
}

// Strings read from JSON are appended to run by run and unit by unit: text that fits its room is copied without
// another call.
void FUtf8String::AppendChars(const UTF8CHAR* Str, int32 Count)
{
	if (Count <= 0)
	{
		return;
	}
	if (IsInline())
	{
		// Masking off the flag leaves the inline length.
		const int32 OldLen = Rep[InlineTagByte] & ~InlineTag;
		const int32 NewLen = OldLen + Count;
		if (NewLen <= MaxInlineLen)
		{
			std::memcpy(Rep + OldLen, Str, Count);
			Rep[NewLen] = 0;
			Rep[InlineTagByte] = static_cast<uint8>(InlineTag | NewLen);
			return;
		}
	}
	else if (const FHeap Heap = GetHeap(); Heap.Len + Count <= Heap.Max)
	{
		std::memcpy(Heap.Data + Heap.Len, Str, Count);
		const int32 NewLen = Heap.Len + Count;
		Heap.Data[NewLen] = UTF8CHAR(0);
		// Overwrites just the length inside Rep; the block's pointer and capacity stay as they
		// are.
		std::memcpy(Rep + offsetof(FHeap, Len), &NewLen, sizeof(NewLen));
		return;
	}
	AppendGrowing(Str, Count);
}

FUtf8String& FUtf8String::AppendChar(UTF8CHAR InChar)
{
	if (IsInline())
	{
		const int32 OldLen = Rep[InlineTagByte] & ~InlineTag;
		if (OldLen < MaxInlineLen)
		{
			Rep[OldLen] = static_cast<uint8>(InChar);
			Rep[OldLen + 1] = 0;
			Rep[InlineTagByte] = static_cast<uint8>(InlineTag | (OldLen + 1));
			return *this;
		}
	}
	else if (const FHeap Heap = GetHeap(); Heap.Len < Heap.Max)
	{
		Heap.Data[Heap.Len] = InChar;
		const int32 NewLen = Heap.Len + 1;
		Heap.Data[NewLen] = UTF8CHAR(0);
		std::memcpy(Rep + offsetof(FHeap, Len), &NewLen, sizeof(NewLen));
		return *this;
	}
	AppendGrowing(&InChar, 1);
	return *this;
}

// Text set whole gets its length's room; text that grows doubles it, so that appending stays linear.
void FUtf8String::AppendGrowing(const UTF8CHAR* Str, int32 Count)
{
	const int32 OldLen = Len();
	const int32 NewLen = OldLen + Count;
	// With room for 40 units and 40 in use, adding 1 asks for max(41, 80) = 80, while adding 100
	// asks for max(140, 80) = 140.
	Reallocate(OldLen == 0 ? NewLen : FMath::Max(NewLen, 2 * GetRoom()));
	const FHeap Heap = GetHeap();
	std::memcpy(Heap.Data + OldLen, Str, Count);
	Heap.Data[NewLen] = UTF8CHAR(0);
	std::memcpy(Rep + offsetof(FHeap, Len), &NewLen, sizeof(NewLen));
}

// Moves the text to a block of NewRoom units and a terminator; NewRoom is more than the string has room for now.
void FUtf8String::Reallocate(int32 NewRoom)
{
	const int32 OldLen = Len();
	FHeap Heap{static_cast<UTF8CHAR*>(FMemory::Malloc(static_cast<SIZE_T>(NewRoom) + 1, 1)), OldLen, NewRoom};
	// The extra unit carries the terminator along. The old text is read here, so its block can be
	// freed only afterwards.
	FMemory::Memcpy(Heap.Data, **this, static_cast<SIZE_T>(OldLen) + 1);
	if (!IsInline())
	{
		FMemory::Free(GetHeapData());
	}
	// Done last, because IsInline and GetHeapData above must still see the old form.
	SetHeap(Heap);
}

void FUtf8String::SetEmptyInline()
{
	Rep[0] = 0;
	Rep[InlineTagByte] = InlineTag;
}
