/*
 * Splits an input into calls, changes the list of calls and writes it back with the length bytes
 * made anew. Mutate and CrossOver share this path: Split reads the framing, a random choice seeded
 * by the caller edits the array, and Join writes whole calls until the space or the call limit
 * runs out. Neither function keeps state between calls.
 */
#include "EditSessionMutator.h"

#include "EditSessionDecoder.h"
#include <random>

extern "C" size_t LLVMFuzzerMutate(uint8_t* Data, size_t Size, size_t MaxSize);

namespace
{
	using FCalls = TArray<TArray<uint8>>;

	/** The input's calls, each without its length byte. */
	FCalls Split(const uint8* Data, size_t Size)
	{
		FCalls Calls;
		for (size_t Offset = 0; Offset < Size;)
		{
			// The first byte of a call is its length. A length that runs past the input is cut to
			// what is left: with bytes 5, 1, 2 the one call holds 1, 2. A length of 0 gives an
			// empty call, and Offset still moves on by one.
			const size_t Begin = Offset + 1;
			const size_t End = FMath::Min(Begin + Data[Offset], Size);
			Calls.Emplace(Data + Begin, static_cast<int32>(End - Begin));
			Offset = End;
		}
		return Calls;
	}

	/** Writes the calls that fit (at most FEditSessionInput::MaxCalls); the size written. */
	size_t Join(const FCalls& Calls, uint8* Out, size_t MaxSize)
	{
		size_t Size = 0;
		for (int32 Index = 0; Index < FMath::Min(Calls.Num(), FEditSessionInput::MaxCalls); ++Index)
		{
			const TArray<uint8>& Call = Calls[Index];
			// A call that does not fit ends the output, so no call is written in part. The length
			// takes one byte, so calls must stay at 255 bytes or fewer.
			if (Size + 1 + Call.Num() > MaxSize)
			{
				break;
			}
			Out[Size++] = static_cast<uint8>(Call.Num());
			FMemory::Memcpy(Out + Size, Call.GetData(), Call.Num());
			Size += Call.Num();
		}
		return Size;
	}

	/** A call of random bytes: a tool and its arguments as the decoder will read them. */
	TArray<uint8> NewCall(std::minstd_rand& Random)
	{
		TArray<uint8> Call;
		// From 4 to 63 bytes.
		Call.SetNum(4 + static_cast<int32>(Random() % 60));
		for (uint8& Byte : Call)
		{
			Byte = static_cast<uint8>(Random());
		}
		return Call;
	}

	// A number from 0 to Count - 1, and 0 for an empty range, which avoids a modulo by zero.
	int32 Below(std::minstd_rand& Random, int32 Count)
	{
		return Count > 0 ? static_cast<int32>(Random() % static_cast<uint32>(Count)) : 0;
	}
}

size_t EditSessionMutator::Mutate(uint8* Data, size_t Size, size_t MaxSize, uint32 Seed)
{
	std::minstd_rand Random(Seed | 1u);
	FCalls Calls = Split(Data, Size);
	const int32 Count = Calls.Num();
	// An input without calls can only gain one, because the other cases index into Calls.
	switch (Count == 0 ? 0 : Below(Random, 6))
	{
	case 0:
		Calls.Insert(NewCall(Random), Below(Random, Count + 1));
		break;
	case 1:
		// The last call is not removed; its bytes are mutated instead.
		if (Count > 1)
		{
			Calls.RemoveAt(Below(Random, Count));
			break;
		}
		[[fallthrough]];
	case 2:
	{
		// The bytes of one call, mutated by libFuzzer's own byte mutations.
		TArray<uint8>& Call = Calls[Below(Random, Count)];
		const int32 Used = Call.Num();
		// The array grows to its limit first, so that the mutator has room to lengthen the bytes
		// in place.
		Call.SetNumZeroed(FEditSessionInput::MaxCallBytes);
		Call.SetNum(static_cast<int32>(LLVMFuzzerMutate(Call.GetData(), Used, FEditSessionInput::MaxCallBytes)));
		break;
	}
	case 3:
	{
		// Copied out first, since Insert may move the array's memory while it reads the element.
		const TArray<uint8> Copy = Calls[Below(Random, Count)];
		Calls.Insert(Copy, Below(Random, Count + 1));
		break;
	}
	case 4:
		Calls.Swap(Below(Random, Count), Below(Random, Count));
		break;
	default:
	{
		// Another tool for the same argument bytes.
		TArray<uint8>& Call = Calls[Below(Random, Count)];
		if (Call.IsEmpty())
		{
			Call.Add(0);
		}
		Call[0] = static_cast<uint8>(Random());
		break;
	}
	}
	return Join(Calls, Data, MaxSize);
}

size_t EditSessionMutator::CrossOver(const uint8* First, size_t FirstSize, const uint8* Second, size_t SecondSize, uint8* Out, size_t MaxOutSize, uint32 Seed)
{
	std::minstd_rand Random(Seed | 1u);
	FCalls Calls = Split(First, FirstSize);
	const FCalls Others = Split(Second, SecondSize);
	if (Others.IsEmpty())
	{
		return Join(Calls, Out, MaxOutSize);
	}
	if (Random() % 2 == 0)
	{
		Calls.Insert(Others[Below(Random, Others.Num())], Below(Random, Calls.Num() + 1));
	}
	else
	{
		// Keeps a random number of leading calls, from none to all, and then appends the second
		// input's calls from a random one to its end.
		Calls.SetNum(Below(Random, Calls.Num() + 1));
		const int32 From = Below(Random, Others.Num());
		for (int32 Index = From; Index < Others.Num(); ++Index)
		{
			Calls.Add(Others[Index]);
		}
	}
	return Join(Calls, Out, MaxOutSize);
}
