#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Serialization/Archive.h"
#include "UObject/NameTypes.h"
#include <algorithm>
#include <cstring>

// An archive that writes into a byte array: from the start of the array, or from its end when bSetOffset is set.
// Bytes written past the end grow the array; bytes written inside it overwrite what is there.
template <typename ArrayAllocatorType>
class TMemoryWriterBase : public FArchive
{
public:
	TMemoryWriterBase(TArray<uint8, ArrayAllocatorType>& InBytes, bool bIsPersistent = false, bool bSetOffset = false, const FName InArchiveName = NAME_None)
		: Bytes(InBytes)
		, Offset(bSetOffset ? InBytes.Num() : 0)
	{
		SetIsSaving(true);
	}

	virtual void Serialize(void* Data, int64 Num) override
	{
		if (Num <= 0)
		{
			return;
		}
		const uint8* Source = static_cast<const uint8*>(Data);
		if (Offset == Bytes.Num())
		{
			// Appending copies straight into the array's slack: no zero-fill first.
			Bytes.Append(Source, static_cast<int32>(Num));
			Offset += Num;
			return;
		}
		if (Offset > Bytes.Num())
		{
			Bytes.AddZeroed(static_cast<int32>(Offset - Bytes.Num()));
		}
		const int64 Inside = std::min<int64>(Num, Bytes.Num() - Offset);
		if (Inside > 0)
		{
			std::memcpy(Bytes.GetData() + Offset, Source, static_cast<size_t>(Inside));
		}
		Bytes.Append(Source + Inside, static_cast<int32>(Num - Inside));
		Offset += Num;
	}

	virtual int64 Tell() override { return Offset; }
	virtual int64 TotalSize() override { return Bytes.Num(); }
	virtual void Seek(int64 InPos) override { Offset = InPos; }
	virtual FString GetArchiveName() const override { return TEXT("FMemoryWriter"); }

private:
	TArray<uint8, ArrayAllocatorType>& Bytes;
	int64 Offset;
};

template <int IndexSize>
using TMemoryWriter = TMemoryWriterBase<TSizedDefaultAllocator<IndexSize>>;

class FMemoryWriter : public TMemoryWriter<32>
{
public:
	using Super = TMemoryWriter<32>;
	using Super::Super;
};
