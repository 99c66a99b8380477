/*
 * Lists the entries of a zip archive from its central directory, without unpacking any content.
 * ReadEntries searches the file's tail for the end record, follows it (or its zip64 counterpart)
 * to the directory, loads that whole and walks its headers one after another. Each header yields a
 * name, an unpacked size and a kind. Offsets and sizes come from the archive itself, so they are
 * checked against the file's layout or the loaded bytes before they are used.
 */
#include "Account/OrlixAIUpdateArchive.h"

#include "HAL/PlatformFileManager.h"
#include "Templates/UniquePtr.h"

namespace
{
	// Signatures are written as U32 reads them: the bytes 50 4B 05 06 in the file give 0x06054b50.
	constexpr uint32 ZipEndSignature = 0x06054b50;
	constexpr uint32 Zip64EndLocatorSignature = 0x07064b50;
	constexpr uint32 Zip64EndSignature = 0x06064b50;
	constexpr uint32 ZipDirectoryEntrySignature = 0x02014b50;
	// The record sizes here cover the fixed parts only; names, extra fields and comments come on
	// top.
	constexpr int64 ZipEndSize = 22;
	constexpr int64 ZipMaxCommentSize = 0xFFFF;
	constexpr int64 Zip64EndLocatorSize = 20;
	constexpr int64 Zip64EndSize = 56;
	constexpr int64 ZipDirectoryEntrySize = 46;
	constexpr uint16 Zip64ExtraFieldId = 0x0001;
	/** A directory larger than this would describe millions of entries: no update archive. */
	constexpr int64 ZipMaxDirectorySize = 64 * 1024 * 1024;

	/** The "version made by" hosts whose external attributes carry a Unix file mode in their upper half. */
	constexpr uint8 ZipHostUnix = 3;
	constexpr uint8 ZipHostMacOs = 19;
	// These are octal literals, as Unix file modes are usually written; the leading zero matters.
	constexpr uint32 ZipModeTypeMask = 0170000;
	constexpr uint32 ZipModeRegular = 0100000;
	constexpr uint32 ZipModeDirectory = 0040000;
	/** The low half's MS-DOS attributes. */
	constexpr uint32 ZipDosDirectory = 0x10;
	constexpr uint32 ZipDosReparsePoint = 0x400;

	/** Little-endian fields of a byte range, refusing to read past its end. */
	class FZipFieldReader
	{
	public:
		FZipFieldReader(const uint8* InData, int64 InSize) : Data(InData), Size(InSize) {}

		bool Has(int64 Offset, int64 Count) const { return Offset >= 0 && Count >= 0 && Offset + Count <= Size; }

		// Makes no range check, so callers must first prove the range with Has or by the buffer's
		// size; Bytes may be at most 8. It goes from the last byte to the first: 16 00 gives 0x00,
		// then 0x0016, which is 22.
		uint64 Read(int64 Offset, int32 Bytes) const
		{
			uint64 Value = 0;
			for (int32 Index = Bytes - 1; Index >= 0; --Index)
			{
				Value = (Value << 8) | Data[Offset + Index];
			}
			return Value;
		}
		uint16 U16(int64 Offset) const { return static_cast<uint16>(Read(Offset, 2)); }
		uint32 U32(int64 Offset) const { return static_cast<uint32>(Read(Offset, 4)); }
		uint64 U64(int64 Offset) const { return Read(Offset, 8); }

	private:
		const uint8* Data;
		int64 Size;
	};

	// Count must fit an int32. Callers ask for at most the 65557-byte tail or a directory already
	// limited to ZipMaxDirectorySize. On failure the contents of OutBytes are undefined.
	bool ZipReadAt(IFileHandle& Handle, int64 Offset, int64 Count, TArray<uint8>& OutBytes)
	{
		OutBytes.SetNumUninitialized(static_cast<int32>(Count));
		return Handle.Seek(Offset) && Handle.Read(OutBytes.GetData(), Count);
	}

	/** Where the central directory lies and how many entries it holds, from the end records. */
	struct FZipDirectoryLocation
	{
		int64 Offset = 0;
		int64 Size = 0;
		// The count the end record claims; ReadEntries checks it against Size before looping.
		uint64 Entries = 0;
	};

	/** The zip64 end record that the locator just before the end record at EndOffset points to. */
	bool ZipReadZip64End(IFileHandle& Handle, int64 EndOffset, FZipDirectoryLocation& OutLocation)
	{
		TArray<uint8> Locator;
		if (EndOffset < Zip64EndLocatorSize || !ZipReadAt(Handle, EndOffset - Zip64EndLocatorSize, Zip64EndLocatorSize, Locator))
		{
			return false;
		}
		const FZipFieldReader LocatorFields(Locator.GetData(), Locator.Num());
		const uint64 RecordOffset = LocatorFields.U64(8);
		TArray<uint8> Record;
		if (LocatorFields.U32(0) != Zip64EndLocatorSignature || RecordOffset > static_cast<uint64>(EndOffset - Zip64EndLocatorSize - Zip64EndSize)
			|| !ZipReadAt(Handle, static_cast<int64>(RecordOffset), Zip64EndSize, Record))
		{
			return false;
		}
		const FZipFieldReader Fields(Record.GetData(), Record.Num());
		// Size and start are each bounded before they are added, so a huge value cannot wrap the
		// sum. The directory must end at or before this record.
		if (Fields.U32(0) != Zip64EndSignature || Fields.U64(40) > static_cast<uint64>(ZipMaxDirectorySize) || Fields.U64(48) > RecordOffset
			|| Fields.U64(48) + Fields.U64(40) > RecordOffset)
		{
			return false;
		}
		OutLocation = {static_cast<int64>(Fields.U64(48)), static_cast<int64>(Fields.U64(40)), Fields.U64(32)};
		return true;
	}

	/** The end record nearest the file's end (a comment may follow it), and through it the directory. */
	bool ZipFindDirectory(IFileHandle& Handle, FZipDirectoryLocation& OutLocation)
	{
		const int64 FileSize = Handle.Size();
		if (FileSize < ZipEndSize)
		{
			return false;
		}
		// The end record can start no earlier than this, as its comment length is a 16-bit field.
		// A file of 1000000 bytes is read from 934443, one of 100 bytes from 0.
		const int64 TailStart = FMath::Max<int64>(FileSize - ZipEndSize - ZipMaxCommentSize, 0);
		TArray<uint8> Tail;
		if (!ZipReadAt(Handle, TailStart, FileSize - TailStart, Tail))
		{
			return false;
		}
		const FZipFieldReader Fields(Tail.GetData(), Tail.Num());
		for (int64 Pos = Tail.Num() - ZipEndSize; Pos >= 0; --Pos)
		{
			// The signature can also occur by chance in a comment or in packed data, so the
			// declared comment must fit in the bytes that remain. With a tail of 122 bytes and Pos
			// 100, a comment length of 5 would need 127, and the search goes on.
			if (Fields.U32(Pos) != ZipEndSignature || Pos + ZipEndSize + Fields.U16(Pos + 20) > Tail.Num())
			{
				continue;
			}
			const int64 EndOffset = TailStart + Pos;
			const uint16 Entries = Fields.U16(Pos + 10);
			const uint32 DirectorySize = Fields.U32(Pos + 12);
			const uint32 DirectoryOffset = Fields.U32(Pos + 16);
			// An all-ones field means the real value did not fit and stands in the zip64 record.
			// Without a valid one the archive is refused.
			if (Entries == 0xFFFF || DirectorySize == 0xFFFFFFFF || DirectoryOffset == 0xFFFFFFFF)
			{
				return ZipReadZip64End(Handle, EndOffset, OutLocation);
			}
			// Added as int64, because in 32 bits 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass.
			if (static_cast<int64>(DirectoryOffset) + DirectorySize > EndOffset || DirectorySize > ZipMaxDirectorySize)
			{
				return false;
			}
			OutLocation = {DirectoryOffset, DirectorySize, Entries};
			return true;
		}
		return false;
	}

	/** The unpacked size from the zip64 extra field, which holds only the header fields that overflowed. */
	bool ZipReadZip64Size(const FZipFieldReader& Fields, int64 ExtraStart, int64 ExtraSize, uint64& InOutSize)
	{
		// Each block is a 2-byte id, a 2-byte length and the data. The caller must already have
		// checked that the whole extra field lies inside the directory.
		for (int64 Pos = ExtraStart; Pos + 4 <= ExtraStart + ExtraSize;)
		{
			const uint16 Id = Fields.U16(Pos);
			const uint16 Length = Fields.U16(Pos + 2);
			if (Pos + 4 + Length > ExtraStart + ExtraSize)
			{
				return false;
			}
			if (Id == Zip64ExtraFieldId)
			{
				// The unpacked size comes first when it overflowed.
				if (Length < 8)
				{
					return false;
				}
				InOutSize = Fields.U64(Pos + 4);
				return true;
			}
			Pos += 4 + Length;
		}
		return false;
	}

	OrlixAIUpdateArchive::EEntryKind ZipEntryKind(uint16 VersionMadeBy, uint32 ExternalAttributes, const FString& Name)
	{
		using OrlixAIUpdateArchive::EEntryKind;
		const uint8 Host = static_cast<uint8>(VersionMadeBy >> 8);
		const uint32 Mode = ExternalAttributes >> 16;
		// A Unix mode, when present, decides alone: neither the MS-DOS bits nor a trailing slash
		// is looked at. A zero mode falls through to them.
		if ((Host == ZipHostUnix || Host == ZipHostMacOs) && Mode != 0)
		{
			// A symbolic link's mode 0120777 masks to 0120000, neither regular nor directory, so
			// it becomes Other.
			const uint32 Type = Mode & ZipModeTypeMask;
			return Type == ZipModeRegular ? EEntryKind::File : (Type == ZipModeDirectory ? EEntryKind::Folder : EEntryKind::Other);
		}
		if ((ExternalAttributes & ZipDosReparsePoint) != 0)
		{
			return EEntryKind::Other;
		}
		return (ExternalAttributes & ZipDosDirectory) != 0 || Name.EndsWith(TEXT("/")) ? EEntryKind::Folder : EEntryKind::File;
	}
}

bool OrlixAIUpdateArchive::ReadEntries(const FString& ZipPath, TArray<FEntry>& OutEntries)
{
	OutEntries.Reset();
	const TUniquePtr<IFileHandle> Handle(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*ZipPath));
	FZipDirectoryLocation Location;
	TArray<uint8> Directory;
	// The order matters: each step needs the one before it. An entry takes at least 46 bytes, so a
	// 460-byte directory claiming more than 10 is refused before the loop.
	if (!Handle || !ZipFindDirectory(*Handle, Location) || !ZipReadAt(*Handle, Location.Offset, Location.Size, Directory)
		|| Location.Entries > static_cast<uint64>(Location.Size / ZipDirectoryEntrySize))
	{
		return false;
	}
	const FZipFieldReader Fields(Directory.GetData(), Directory.Num());
	int64 Pos = 0;
	for (uint64 Index = 0; Index < Location.Entries; ++Index)
	{
		if (!Fields.Has(Pos, ZipDirectoryEntrySize) || Fields.U32(Pos) != ZipDirectoryEntrySignature)
		{
			return false;
		}
		const int64 NameSize = Fields.U16(Pos + 28);
		const int64 ExtraSize = Fields.U16(Pos + 30);
		const int64 CommentSize = Fields.U16(Pos + 32);
		const int64 NameStart = Pos + ZipDirectoryEntrySize;
		// Covers all three variable parts at once; the name conversion and ZipReadZip64Size rely
		// on it.
		if (!Fields.Has(NameStart, NameSize + ExtraSize + CommentSize))
		{
			return false;
		}
		FEntry Entry;
		// The stored name has no terminator, so its length is passed along.
		const FUTF8ToTCHAR Name(reinterpret_cast<const ANSICHAR*>(Directory.GetData() + NameStart), static_cast<int32>(NameSize));
		Entry.Name = FString(Name.Length(), Name.Get());
		Entry.Size = Fields.U32(Pos + 24);
		if (Entry.Size == 0xFFFFFFFF && !ZipReadZip64Size(Fields, NameStart + NameSize, ExtraSize, Entry.Size))
		{
			return false;
		}
		Entry.Kind = ZipEntryKind(Fields.U16(Pos + 4), Fields.U32(Pos + 38), Entry.Name);
		// Entries read before a damaged one stay in OutEntries, so callers must use the list only
		// when the result is true.
		OutEntries.Add(MoveTemp(Entry));
		Pos = NameStart + NameSize + ExtraSize + CommentSize;
	}
	return true;
}
