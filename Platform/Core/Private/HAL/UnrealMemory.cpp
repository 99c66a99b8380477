#include "HAL/UnrealMemory.h"

#include <algorithm>
#include <new>

#if ORLIX_WITH_MIMALLOC
#include <mimalloc.h>
#else
#include <cstdlib>
#include <malloc.h>
#endif

namespace UE::Memory::Private
{
	// The alignment every block has without asking: what the binned allocator gives its smallest bins.
	constexpr uint32 NaturalAlignment = 16;

	static uint32 EffectiveAlignment(uint32 Alignment)
	{
		check((Alignment & (Alignment - 1)) == 0);
		return std::max(Alignment, NaturalAlignment);
	}
}

#if ORLIX_WITH_MIMALLOC

// mimalloc: thread-local pages of size-classed blocks, the same kind of allocator as the engine's binned one. Its
// classes from 16 bytes up are multiples of 16 and below that it has an 8-byte class, so a request of the natural
// alignment is raised to 16 bytes and needs no aligned call.
namespace UE::Memory::Private
{
	static SIZE_T NaturallyAlignedSize(SIZE_T Count)
	{
		return std::max<SIZE_T>(Count, NaturalAlignment);
	}

	// What the process keeps of freed memory, as the engine's binned allocator keeps the pages it took from the system
	// cached for the next blocks, within a bound:
	// - decommit off: mimalloc's default gives pages back to the system 25 ms after they empty, and faulting them in
	//   again costs more than the work that fills them (a 1,000-node text export ran four times as long). A segment
	//   keeps the setting it was made with, and the process's first segment is made before Core's static objects run:
	//   its freed pages wait a day instead;
	// - an arena reserved at start: a block above mimalloc's largest class (16 MiB: a long reply, a stream, a file read
	//   whole) takes a segment of its own, which mimalloc unmaps as soon as the block is freed, so every such block and
	//   every step of its growth faulted its pages in afresh (a 50 MB stream parse spent most of its time so). Taken
	//   from the arena, segments go back to it with their pages. What the arena keeps resident is bounded by its size;
	//   beyond it, memory comes from and goes back to the system as before. 256 MiB held every block of the 50 MB
	//   streams: a larger arena parsed them no faster and raised the peak resident memory (316 MiB to 442).
	constexpr SIZE_T ReservedArenaSize = SIZE_T(256) << 20;
	constexpr long KeptFreedPagesDelayMs = 24L * 60 * 60 * 1000;

	static const bool bKeepsFreedPages = [] {
		mi_option_disable(mi_option_allow_decommit);
		mi_option_set(mi_option_decommit_delay, KeptFreedPagesDelayMs);
		return mi_reserve_os_memory(ReservedArenaSize, /*commit*/ true, /*allow_large*/ false) == 0;
	}();
}

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	const uint32 Align = UE::Memory::Private::EffectiveAlignment(Alignment);
	if (Align == UE::Memory::Private::NaturalAlignment)
	{
		return mi_malloc(UE::Memory::Private::NaturallyAlignedSize(Count));
	}
	return mi_malloc_aligned(Count, Align);
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	const uint32 Align = UE::Memory::Private::EffectiveAlignment(Alignment);
	if (Count == 0)
	{
		mi_free(Original);
		return nullptr;
	}
	if (Align == UE::Memory::Private::NaturalAlignment)
	{
		return mi_realloc(Original, UE::Memory::Private::NaturallyAlignedSize(Count));
	}
	return mi_realloc_aligned(Original, Count, Align);
}

void FMemory::Free(void* Original)
{
	mi_free(Original);
}

// As the engine's modules do, every new and delete goes to FMemory's allocator (shared objects, the standard library's
// strings and vectors inside the stand-in's containers), exported so that every module and library binds to them.
// The plain new and every delete call mimalloc directly: new's default alignment is the natural one, so FMemory's
// choice of call would always come out the same.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ == UE::Memory::Private::NaturalAlignment);
DLLEXPORT void* operator new(std::size_t Size)
{
	if (void* Result = mi_malloc(UE::Memory::Private::NaturallyAlignedSize(Size)))
	{
		return Result;
	}
	throw std::bad_alloc();
}
DLLEXPORT void* operator new[](std::size_t Size)
{
	return operator new(Size);
}
DLLEXPORT void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
	return FMemory::Malloc(Size ? Size : 1, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
DLLEXPORT void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept
{
	return FMemory::Malloc(Size ? Size : 1, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
DLLEXPORT void* operator new(std::size_t Size, std::align_val_t Alignment)
{
	if (void* Result = FMemory::Malloc(Size ? Size : 1, static_cast<uint32>(Alignment)))
	{
		return Result;
	}
	throw std::bad_alloc();
}
DLLEXPORT void* operator new[](std::size_t Size, std::align_val_t Alignment)
{
	return operator new(Size, Alignment);
}
DLLEXPORT void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
	return FMemory::Malloc(Size ? Size : 1, static_cast<uint32>(Alignment));
}
DLLEXPORT void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
	return FMemory::Malloc(Size ? Size : 1, static_cast<uint32>(Alignment));
}
DLLEXPORT void operator delete(void* Ptr) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete[](void* Ptr) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete(void* Ptr, const std::nothrow_t&) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete[](void* Ptr, const std::nothrow_t&) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete(void* Ptr, std::size_t) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete[](void* Ptr, std::size_t) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete(void* Ptr, std::align_val_t) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete[](void* Ptr, std::align_val_t) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete(void* Ptr, std::align_val_t, const std::nothrow_t&) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete[](void* Ptr, std::align_val_t, const std::nothrow_t&) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete(void* Ptr, std::size_t, std::align_val_t) noexcept { mi_free(Ptr); }
DLLEXPORT void operator delete[](void* Ptr, std::size_t, std::align_val_t) noexcept { mi_free(Ptr); }

#else

// The sanitizer builds keep the sanitizers' own allocator (and its checks of every block): the C library's calls,
// which they intercept, with the alignment kept by hand above 16.
void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	const uint32 Align = UE::Memory::Private::EffectiveAlignment(Alignment);
	if (Align == UE::Memory::Private::NaturalAlignment)
	{
		return std::malloc(Count ? Count : 1);
	}
	void* Result = nullptr;
	return posix_memalign(&Result, Align, Count ? Count : 1) == 0 ? Result : nullptr;
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	const uint32 Align = UE::Memory::Private::EffectiveAlignment(Alignment);
	if (Count == 0)
	{
		std::free(Original);
		return nullptr;
	}
	if (Align == UE::Memory::Private::NaturalAlignment)
	{
		return std::realloc(Original, Count);
	}
	// realloc keeps only the natural alignment: an aligned block moves by hand.
	void* Result = Malloc(Count, Align);
	if (Result && Original)
	{
		std::memcpy(Result, Original, std::min<SIZE_T>(malloc_usable_size(Original), Count));
		std::free(Original);
	}
	return Result;
}

void FMemory::Free(void* Original)
{
	std::free(Original);
}

#endif
