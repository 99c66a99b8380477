/*
 * Serves the entries of a zip archive from memory through libzip. The constructor reads the whole
 * file into Bytes, opens an archive over that buffer and lists the entry names, then deletes the
 * file handle. TryReadFile looks a name up in that list and uses its position as libzip's entry
 * index. A failed open leaves Impl null, which the public methods test first.
 */
#include "FileUtilities/ZipArchiveReader.h"
#include "GenericPlatform/GenericPlatformFile.h"

#include <zip.h>

DEFINE_LOG_CATEGORY_STATIC(LogZipArchive, Log, All);

namespace
{
	void ReportError(FOutputDevice* ErrorHandler, const FString& Message)
	{
		if (ErrorHandler)
		{
			ErrorHandler->Log(LogZipArchive.GetCategoryName(), ELogVerbosity::Warning, Message);
		}
		else
		{
			UE_LOG(LogZipArchive, Warning, TEXT("%s"), *Message);
		}
	}
}

struct FZipArchiveReader::FImpl
{
	// The archive reads straight from this buffer, which libzip does not copy, so it must stay
	// unchanged until zip_discard has run. The destructor body runs before the members are
	// destroyed, which keeps that order.
	TArray<uint8> Bytes;
	zip_t* Archive = nullptr;
	TArray<FString> Names;

	~FImpl()
	{
		if (Archive)
		{
			zip_discard(Archive);
		}
	}

	bool Open(IFileHandle& Handle, FOutputDevice* ErrorHandler)
	{
		const int64 Size = Handle.Size();
		// An empty file has no central directory: it is no archive. One larger than an array holds is refused unread.
		if (Size <= 0 || Size > MAX_int32)
		{
			return false;
		}
		Bytes.Reserve(static_cast<int32>(Size));
		Bytes.SetNumUninitialized(static_cast<int32>(Size));
		if (!Handle.Seek(0) || !Handle.Read(Bytes.GetData(), Size))
		{
			return false;
		}
		zip_error_t Error;
		zip_error_init(&Error);
		zip_source_t* Source = zip_source_buffer_create(Bytes.GetData(), static_cast<zip_uint64_t>(Size), 0, &Error);
		if (!Source)
		{
			zip_error_fini(&Error);
			return false;
		}
		Archive = zip_open_from_source(Source, ZIP_RDONLY, &Error);
		if (!Archive)
		{
			ReportError(ErrorHandler, FString::Printf(TEXT("Not a readable zip archive: %s"), UTF8_TO_TCHAR(zip_error_strerror(&Error))));
			// A failed open leaves the source with the caller; after a successful one the archive
			// owns it and it must not be freed here.
			zip_source_free(Source);
			zip_error_fini(&Error);
			return false;
		}
		zip_error_fini(&Error);
		const zip_int64_t Count = zip_get_num_entries(Archive, 0);
		for (zip_int64_t Index = 0; Index < Count; ++Index)
		{
			const char* Name = zip_get_name(Archive, static_cast<zip_uint64_t>(Index), ZIP_FL_ENC_GUESS);
			// An entry without a readable name still takes a slot, so that a position in Names
			// stays the entry's index in the archive.
			Names.Add(Name ? FString(UTF8_TO_TCHAR(Name)) : FString());
		}
		return true;
	}

	bool ReadEntry(int32 Index, TArray<uint8>& OutData) const
	{
		zip_stat_t Stat;
		zip_stat_init(&Stat);
		if (zip_stat_index(Archive, static_cast<zip_uint64_t>(Index), 0, &Stat) != 0 || !(Stat.valid & ZIP_STAT_SIZE))
		{
			return false;
		}
		zip_file_t* File = zip_fopen_index(Archive, static_cast<zip_uint64_t>(Index), 0);
		if (!File)
		{
			return false;
		}
		// The stated size only sizes the first chunk: a damaged header must not reserve gigabytes.
		constexpr zip_uint64_t MaxChunk = 1 << 20;
		TArray<uint8> Data;
		Data.Reserve(static_cast<int32>(FMath::Min<zip_uint64_t>(Stat.size, MaxChunk)));
		uint8 Chunk[64 * 1024];
		bool bOk = true;
		// Reading goes on until libzip returns 0, not just until the stated size is reached,
		// because a checksum mismatch shows up as a read error at the end of the data.
		while (true)
		{
			const zip_int64_t Read = zip_fread(File, Chunk, sizeof(Chunk));
			if (Read < 0)
			{
				bOk = false;
				break;
			}
			if (Read == 0)
			{
				break;
			}
			// An entry that unpacks to more than its stated size is dropped at the first chunk
			// that passes it, which bounds the memory used.
			if (static_cast<zip_uint64_t>(Data.Num()) + static_cast<zip_uint64_t>(Read) > Stat.size)
			{
				bOk = false;
				break;
			}
			Data.Append(Chunk, static_cast<int32>(Read));
		}
		zip_fclose(File);
		if (!bOk || static_cast<zip_uint64_t>(Data.Num()) != Stat.size)
		{
			return false;
		}
		// The caller's array is replaced only after a complete read; every failure above leaves it
		// as it was.
		OutData = MoveTemp(Data);
		return true;
	}
};

FZipArchiveReader::FZipArchiveReader(IFileHandle* InFileHandle, FOutputDevice* ErrorHandler)
{
	if (!InFileHandle)
	{
		return;
	}
	FImpl* Opened = new FImpl();
	if (Opened->Open(*InFileHandle, ErrorHandler))
	{
		Impl = Opened;
	}
	else
	{
		delete Opened;
	}
	delete InFileHandle;
}

FZipArchiveReader::~FZipArchiveReader()
{
	delete Impl;
}

bool FZipArchiveReader::IsValid() const
{
	return Impl != nullptr;
}

TArray<FString> FZipArchiveReader::GetFileNames() const
{
	return Impl ? Impl->Names : TArray<FString>();
}

bool FZipArchiveReader::TryReadFile(FStringView FileName, TArray<uint8>& OutData, FOutputDevice* ErrorHandler) const
{
	if (!Impl)
	{
		return false;
	}
	for (int32 Index = 0; Index < Impl->Names.Num(); ++Index)
	{
		// Names must match in case, and the first of several entries with the same name is the one
		// read.
		if (FStringView(Impl->Names[Index]).Equals(FileName, ESearchCase::CaseSensitive))
		{
			const bool bRead = Impl->ReadEntry(Index, OutData);
			if (!bRead && ErrorHandler)
			{
				ErrorHandler->Log(LogZipArchive.GetCategoryName(), ELogVerbosity::Warning, FString::Printf(TEXT("Could not read %s from the zip archive"), *FString(FileName)));
			}
			return bRead;
		}
	}
	return false;
}
