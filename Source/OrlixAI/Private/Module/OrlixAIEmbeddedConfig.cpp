/*
 * Serves configuration text from a table built into the binary, with a capped read from disk as
 * the fallback. A file name is looked up by its hash, and the same hash sets where the XOR pad
 * starts when the entry is decoded.
 */
#include "OrlixAIEmbeddedConfig.h"
#include "OrlixAIFileUtils.h"
#include "Misc/FileHelper.h"

#include "OrlixAIEmbeddedConfig_Generated.inl"

namespace OrlixAIEmbeddedConfig
{
	namespace
	{
		uint32 HashFileName(const FString& FileName)
		{
			const FTCHARToUTF8 Utf8(*FileName, FileName.Len());
			uint32 Hash = 2166136261u;
			for (int32 Index = 0; Index < Utf8.Length(); ++Index)
			{
				Hash = (Hash ^ static_cast<uint8>(Utf8.Get()[Index])) * 16777619u;
			}
			return Hash;
		}
	}

	bool IsEmbedded()
	{
		return UE_ARRAY_COUNT(OrlixAIEmbeddedConfig_Generated::Entries) > 0;
	}

	bool TryLoadEmbedded(const FString& FileName, FString& OutContent)
	{
		using namespace OrlixAIEmbeddedConfig_Generated;
		const uint32 Hash = HashFileName(FileName);
		for (const FEntry& Entry : Entries)
		{
			if (Entry.NameHash != Hash)
			{
				continue;
			}
			TArray<uint8> Plain;
			Plain.SetNumUninitialized(Entry.Size);
			for (int32 Index = 0; Index < Entry.Size; ++Index)
			{
				// With Hash % 64 at 60, byte 4 uses pad index 0. Wrap-around of the uint32 sum
				// keeps the sequence intact, because 64 divides 2^32.
				Plain[Index] = Entry.Data[Index] ^ ObfPad[(Hash + static_cast<uint32>(Index)) % 64];
			}
			FFileHelper::BufferToString(OutContent, Plain.GetData(), Plain.Num());
			return true;
		}
		return false;
	}

	bool LoadConfigFile(const FString& FileName, const FString& DiskPath, FString& OutContent)
	{
		return TryLoadEmbedded(FileName, OutContent) || OrlixAIFileUtils::LoadFileToStringWithin(OutContent, DiskPath, OrlixAIFileUtils::MaxTextFileBytes);
	}
}
