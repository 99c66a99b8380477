// Feeds arbitrary bytes, read as UTF-8, to the node-text reader and to the pin-record and link-list
// readers on every custom property it finds. The reader must never crash, hang or read out of bounds.
#include "CoreMinimal.h"
#include "T3D/T3DText.h"
#include <cstddef>
#include <cstdint>

namespace
{
	void ReadRecords(const TArray<UE::T3D::FObjectBlock>& Blocks)
	{
		for (const UE::T3D::FObjectBlock& Block : Blocks)
		{
			for (const FString& Custom : Block.CustomProperties)
			{
				for (const UE::T3D::FField& Field : UE::T3D::ReadFields(Custom))
				{
					UE::T3D::ReadList(Field.Value);
					UE::T3D::Unquote(Field.Value);
				}
			}
			ReadRecords(Block.SubObjects);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text(static_cast<int32>(Size), reinterpret_cast<const ANSICHAR*>(Data));
	const TArray<UE::T3D::FObjectBlock> Blocks = UE::T3D::ReadBlocks(Text);
	ReadRecords(Blocks);
	UE::T3D::ReadBlocks(UE::T3D::WriteBlocks(Blocks));
	return 0;
}
