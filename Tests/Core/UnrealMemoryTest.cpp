#include "CoreMinimal.h"
#include "HAL/UnrealMemory.h"
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace
{
	bool IsAligned(const void* Ptr, uint32 Alignment)
	{
		return reinterpret_cast<UPTRINT>(Ptr) % Alignment == 0;
	}

	void FillPattern(void* Ptr, SIZE_T Count, uint8 Seed)
	{
		uint8* Bytes = static_cast<uint8*>(Ptr);
		for (SIZE_T Index = 0; Index < Count; ++Index)
		{
			Bytes[Index] = static_cast<uint8>(Seed + Index * 7);
		}
	}

	// The pages this thread has touched for the first time so far (minor page faults).
	long ThreadPageFaults()
	{
		rusage Usage{};
		getrusage(RUSAGE_THREAD, &Usage);
		return Usage.ru_minflt;
	}

	// The index of the first byte that differs from the pattern, or -1.
	int64 FirstPatternMismatch(const void* Ptr, SIZE_T Count, uint8 Seed)
	{
		const uint8* Bytes = static_cast<const uint8*>(Ptr);
		for (SIZE_T Index = 0; Index < Count; ++Index)
		{
			if (Bytes[Index] != static_cast<uint8>(Seed + Index * 7))
			{
				return static_cast<int64>(Index);
			}
		}
		return -1;
	}
}

TEST(FMemoryTest, MallocAndReallocHonourEveryAlignmentAndReallocKeepsTheData)
{
	// Sizes below and above the small-block range, grown and shrunk; each alignment also stands for the blocks of
	// that alignment the allocator hands out after a realloc moved them.
	const uint32 Alignments[] = {DEFAULT_ALIGNMENT, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
	const SIZE_T Sizes[] = {1, 24, 1000, 70000};
	for (const uint32 Alignment : Alignments)
	{
		const uint32 Expected = Alignment == DEFAULT_ALIGNMENT ? 16 : Alignment;
		for (const SIZE_T Size : Sizes)
		{
			SCOPED_TRACE("alignment " + std::to_string(Alignment) + ", size " + std::to_string(Size));
			void* Block = FMemory::Malloc(Size, Alignment);
			ASSERT_NE(Block, nullptr);
			EXPECT_TRUE(IsAligned(Block, Expected));
			FillPattern(Block, Size, static_cast<uint8>(Size));

			const SIZE_T Grown = Size * 5 + 4099;
			Block = FMemory::Realloc(Block, Grown, Alignment);
			ASSERT_NE(Block, nullptr);
			EXPECT_TRUE(IsAligned(Block, Expected)) << "grown";
			EXPECT_EQ(FirstPatternMismatch(Block, Size, static_cast<uint8>(Size)), -1) << "grown";
			FillPattern(Block, Grown, 3);

			const SIZE_T Shrunk = Size / 2 + 1;
			Block = FMemory::Realloc(Block, Shrunk, Alignment);
			ASSERT_NE(Block, nullptr);
			EXPECT_TRUE(IsAligned(Block, Expected)) << "shrunk";
			EXPECT_EQ(FirstPatternMismatch(Block, Shrunk, 3), -1) << "shrunk";
			FMemory::Free(Block);
		}
	}
}

TEST(FMemoryTest, EveryBlockOfTheNaturalAlignmentIsSixteenByteAligned)
{
	// Every size class up to a few pages, the smallest ones included, fresh and resized from another class.
	for (SIZE_T Size = 0; Size <= 5000; ++Size)
	{
		void* Block = FMemory::Malloc(Size);
		ASSERT_TRUE(IsAligned(Block, 16)) << "malloc of " << Size;
		Block = FMemory::Realloc(Block, Size / 3 + 1);
		ASSERT_TRUE(IsAligned(Block, 16)) << "realloc to " << Size / 3 + 1;
		FMemory::Free(Block);
	}
	// So is every block of the plain new, which asks for that alignment; zero bytes give a block of their own. Each
	// is filled whole while the one before it is still live, then freed.
	void* Previous = nullptr;
	for (SIZE_T Size = 0; Size <= 5000; ++Size)
	{
		void* Block = ::operator new(Size);
		ASSERT_NE(Block, nullptr);
		ASSERT_NE(Block, Previous) << "new of " << Size;
		ASSERT_TRUE(IsAligned(Block, 16)) << "new of " << Size;
		FillPattern(Block, Size, static_cast<uint8>(Size));
		ASSERT_EQ(FirstPatternMismatch(Block, Size, static_cast<uint8>(Size)), -1);
		::operator delete(Previous);
		Previous = Block;
	}
	::operator delete(Previous);
}

TEST(FMemoryTest, ReallocOfNothingAllocatesAndReallocToZeroFrees)
{
	void* Block = FMemory::Realloc(nullptr, 40, 256);
	ASSERT_NE(Block, nullptr);
	EXPECT_TRUE(IsAligned(Block, 256));
	EXPECT_EQ(FMemory::Realloc(Block, 0, 256), nullptr);

	// A block of no bytes is still a block of its own.
	void* First = FMemory::Malloc(0);
	void* Second = FMemory::Malloc(0);
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	EXPECT_NE(First, Second);
	FMemory::Free(First);
	FMemory::Free(Second);
	FMemory::Free(nullptr);
}

TEST(FMemoryTest, ArraysOfOverAlignedElementsStayAlignedAsTheyGrow)
{
	struct alignas(256) FAlignedBlock
	{
		int32 Value = 0;
	};
	struct alignas(64) FAlignedText
	{
		FString Text;
	};
	TArray<FAlignedBlock> Blocks;
	TArray<FAlignedText> Texts;
	for (int32 Index = 0; Index < 300; ++Index)
	{
		Blocks.Add(FAlignedBlock{Index});
		Texts.Add(FAlignedText{FString::Printf(TEXT("text number %d, long enough for a block of its own"), Index)});
		ASSERT_TRUE(IsAligned(Blocks.GetData(), 256)) << Index;
		ASSERT_TRUE(IsAligned(Texts.GetData(), 64)) << Index;
	}
	for (int32 Index = 0; Index < 300; ++Index)
	{
		EXPECT_EQ(Blocks[Index].Value, Index);
		EXPECT_EQ(Texts[Index].Text.GetStdString(), FString::Printf(TEXT("text number %d, long enough for a block of its own"), Index).GetStdString());
	}
}

TEST(FMemoryTest, LargeBlocksGrownAndFreedAgainAndAgainReuseThePagesTheProcessAlreadyHas)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
	GTEST_SKIP() << "the sanitizers' own allocator decides what it gives back to the system";
#endif
#endif
	// A stream's text or a file read whole: a block grown by Realloc well past the allocator's largest class, filled,
	// then freed. The first rounds may meet fresh memory; once the process has held blocks of that size, the next
	// rounds must find their pages already there instead of having given them back and faulting them in again.
	constexpr SIZE_T PageSize = 4096;
	constexpr SIZE_T LargestSize = SIZE_T(64) << 20;
	auto GrowFillAndFree = []()
	{
		void* Block = nullptr;
		for (SIZE_T Size = SIZE_T(1) << 20; Size <= LargestSize; Size *= 2)
		{
			Block = FMemory::Realloc(Block, Size);
			for (SIZE_T Offset = Size / 2; Offset < Size; Offset += PageSize)
			{
				static_cast<volatile uint8*>(Block)[Offset] = 1;
			}
		}
		FMemory::Free(Block);
	};
	for (int32 Round = 0; Round < 8; ++Round)
	{
		GrowFillAndFree();
	}
	const long FaultsBefore = ThreadPageFaults();
	constexpr int32 MeasuredRounds = 4;
	for (int32 Round = 0; Round < MeasuredRounds; ++Round)
	{
		GrowFillAndFree();
	}
	// Giving the pages back would fault the blocks in again every round: 16,384 faults of 4 KiB pages for the 64 MiB
	// block alone, still 32 where the system maps it in 2 MiB pages.
	EXPECT_LT(ThreadPageFaults() - FaultsBefore, 16) << "page faults in " << MeasuredRounds << " rounds";
}
