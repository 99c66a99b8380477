/*
 * Gives update tests a release feed and archives to download from it. Replies are routes
 * registered on the mock server, so a test can build a zip, serve it to get its URL, and put that
 * URL with the size and digest into the manifest it sets. One archive builder goes through libzip
 * and a temporary file. The other writes the records itself in memory, which lets it put zip64
 * fields on entries of a few bytes.
 */
#include "MockReleaseFeed.h"
#include "OrlixAIUpdater.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <zip.h>

// OpenSSL names a type UI, which the engine's reflection keywords already use as a namespace.
#define UI UI_ST
#include <openssl/sha.h>
#undef UI

void FMockReleaseFeed::SetManifest(const std::string& Json, int Status)
{
	FMockBackendReply Reply;
	Reply.Status = Status;
	Reply.Body = Json;
	Server.SetRoute("GET", "/functions/v1/releases-latest", Reply);
}

std::string FMockReleaseFeed::ServeAsset(const std::string& Name, const std::string& Bytes, int Status)
{
	FMockBackendReply Reply;
	Reply.Status = Status;
	Reply.Body = Bytes;
	Reply.ContentType = "application/zip";
	Server.SetRoute("GET", "/downloads/" + Name, Reply);
	return GetOrigin() + "/downloads/" + Name;
}

std::string FMockReleaseFeed::ManifestFor(const std::string& Version, const std::string& Url, long long Size, const std::string& Sha256)
{
	// Asked of the updater, so the asset names the engine the tests run in, whichever that is.
	const std::string Engine = TCHAR_TO_UTF8(*FOrlixAIUpdater::GetCurrentEngineVersion());
	// The strings go in unescaped: a quote or backslash in Version or Url would break the JSON.
	std::string Asset = "{\"engine\":\"" + Engine + "\",\"platform\":\"Mac\",\"url\":\"" + Url + "\"";
	if (Size >= 0)
	{
		Asset += ",\"size\":" + std::to_string(Size);
	}
	if (!Sha256.empty())
	{
		Asset += ",\"sha256\":\"" + Sha256 + "\"";
	}
	return "{\"latest\":{\"version\":\"" + Version + "\",\"notes\":\"Fixes\",\"assets\":[" + Asset + "}]}}";
}

std::string Sha256Hex(const std::string& Bytes)
{
	unsigned char Digest[SHA256_DIGEST_LENGTH];
	SHA256(reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size(), Digest);
	static const char Digits[] = "0123456789abcdef";
	std::string Hex;
	for (const unsigned char Byte : Digest)
	{
		// High half first: 0xAF gives "a" (10) and then "f" (15).
		Hex += Digits[Byte >> 4];
		Hex += Digits[Byte & 15];
	}
	return Hex;
}

std::string BuildTestZip(const std::vector<FTestZipEntry>& Entries)
{
	// mkstemp writes the chosen name over the X's, so this has to be a writable array.
	char Path[] = "/tmp/orlix-test-zip-XXXXXX";
	const int Descriptor = mkstemp(Path);
	if (Descriptor < 0)
	{
		throw std::runtime_error("mkstemp failed");
	}
	// Only the name is needed from here on, since libzip opens the file by path.
	close(Descriptor);
	int Error = 0;
	zip_t* Archive = zip_open(Path, ZIP_TRUNCATE, &Error);
	if (!Archive)
	{
		throw std::runtime_error("zip_open failed");
	}
	for (const FTestZipEntry& Entry : Entries)
	{
		zip_int64_t Index = -1;
		if (!Entry.Name.empty() && Entry.Name.back() == '/')
		{
			Index = zip_dir_add(Archive, Entry.Name.c_str(), ZIP_FL_ENC_UTF_8);
		}
		else
		{
			// The final 0 leaves the buffer's ownership here. libzip reads it only in zip_close,
			// so the entries must stay unchanged until then.
			zip_source_t* Source = zip_source_buffer(Archive, Entry.Data.data(), Entry.Data.size(), 0);
			Index = Source ? zip_file_add(Archive, Entry.Name.c_str(), Source, ZIP_FL_ENC_UTF_8) : -1;
			if (Index >= 0)
			{
				zip_set_file_compression(Archive, static_cast<zip_uint64_t>(Index), Entry.bDeflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
			}
			else if (Source)
			{
				// zip_file_add takes over the source only when it succeeds; after a failure it is
				// still ours to free.
				zip_source_free(Source);
			}
		}
		if (Index >= 0 && Entry.Attributes
			&& zip_file_set_external_attributes(Archive, static_cast<zip_uint64_t>(Index), 0, Entry.Attributes->OpSys, Entry.Attributes->External) != 0)
		{
			Index = -1;
		}
		if (Index < 0)
		{
			// Copied before zip_discard, which frees the archive that owns the message.
			const std::string Reason = zip_strerror(Archive);
			zip_discard(Archive);
			throw std::runtime_error("cannot add " + Entry.Name + ": " + Reason);
		}
	}
	// The entries are compressed and written to the file here, so it can be read back only
	// afterwards.
	if (zip_close(Archive) != 0)
	{
		throw std::runtime_error("zip_close failed");
	}
	std::ifstream File(Path, std::ios::binary);
	std::stringstream Bytes;
	Bytes << File.rdbuf();
	std::remove(Path);
	return Bytes.str();
}

namespace
{
	uint32_t TestZipCrc32(const std::string& Bytes)
	{
		// CRC-32 starts from all ones and is inverted at the end, so empty data gives 0.
		uint32_t Crc = 0xFFFFFFFFu;
		for (const unsigned char Byte : Bytes)
		{
			Crc ^= Byte;
			for (int Bit = 0; Bit < 8; ++Bit)
			{
				// The subtraction gives all ones when the low bit is set and 0 otherwise, which
				// applies the polynomial without a branch.
				Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
			}
		}
		return ~Crc;
	}

	void TestZipPut(std::string& Out, uint64_t Value, int Bytes)
	{
		for (int Index = 0; Index < Bytes; ++Index)
		{
			// Lowest byte first, as zip stores numbers: 0x04034b50 in 4 bytes becomes 50 4B 03 04.
			Out += static_cast<char>((Value >> (8 * Index)) & 0xFF);
		}
	}
}

std::string BuildZip64TestZip(const std::vector<FTestZipEntry>& Entries)
{
	constexpr uint16_t Zip64Version = 45;
	std::string Archive;
	// Collected apart, because the central directory must follow the data of the last entry.
	std::string Directory;
	for (const FTestZipEntry& Entry : Entries)
	{
		// Taken before anything of this entry is written, so it points at the local header's
		// signature.
		const uint64_t Offset = Archive.size();
		const uint32_t Crc = TestZipCrc32(Entry.Data);
		const bool bFolder = !Entry.Name.empty() && Entry.Name.back() == '/';
		const FTestZipAttributes Attributes = Entry.Attributes.value_or(FTestZipAttributes::Unix(bFolder ? 0040755u : 0100644u));
		// Local header: both sizes in its zip64 extra field.
		TestZipPut(Archive, 0x04034b50, 4);
		TestZipPut(Archive, Zip64Version, 2);
		TestZipPut(Archive, 0x0800, 2);
		// Method 0 is stored: bDeflate has no effect here, and the compressed and uncompressed
		// sizes are equal.
		TestZipPut(Archive, 0, 2);
		TestZipPut(Archive, 0, 4);
		TestZipPut(Archive, Crc, 4);
		// All ones in a 32-bit size sends the reader to the zip64 extra field.
		TestZipPut(Archive, 0xFFFFFFFFu, 4);
		TestZipPut(Archive, 0xFFFFFFFFu, 4);
		TestZipPut(Archive, Entry.Name.size(), 2);
		// The extra field's length: 2 for the tag, 2 for its size and two sizes of 8 make 20.
		TestZipPut(Archive, 20, 2);
		Archive += Entry.Name;
		TestZipPut(Archive, 0x0001, 2);
		TestZipPut(Archive, 16, 2);
		TestZipPut(Archive, Entry.Data.size(), 8);
		TestZipPut(Archive, Entry.Data.size(), 8);
		Archive += Entry.Data;
		// Central header: sizes and the local header's offset in its zip64 extra field.
		TestZipPut(Directory, 0x02014b50, 4);
		// The system goes in the high byte and the version in the low one: 3 and 45 give 0x032D.
		TestZipPut(Directory, (static_cast<uint32_t>(Attributes.OpSys) << 8) | Zip64Version, 2);
		TestZipPut(Directory, Zip64Version, 2);
		TestZipPut(Directory, 0x0800, 2);
		TestZipPut(Directory, 0, 2);
		TestZipPut(Directory, 0, 4);
		TestZipPut(Directory, Crc, 4);
		TestZipPut(Directory, 0xFFFFFFFFu, 4);
		TestZipPut(Directory, 0xFFFFFFFFu, 4);
		TestZipPut(Directory, Entry.Name.size(), 2);
		// As in the local header, plus 8 bytes for the offset: 28.
		TestZipPut(Directory, 28, 2);
		TestZipPut(Directory, 0, 2);
		TestZipPut(Directory, 0, 2);
		TestZipPut(Directory, 0, 2);
		TestZipPut(Directory, Attributes.External, 4);
		TestZipPut(Directory, 0xFFFFFFFFu, 4);
		Directory += Entry.Name;
		TestZipPut(Directory, 0x0001, 2);
		TestZipPut(Directory, 24, 2);
		TestZipPut(Directory, Entry.Data.size(), 8);
		TestZipPut(Directory, Entry.Data.size(), 8);
		TestZipPut(Directory, Offset, 8);
	}
	const uint64_t DirectoryOffset = Archive.size();
	Archive += Directory;
	const uint64_t Zip64EndOffset = Archive.size();
	TestZipPut(Archive, 0x06064b50, 4);
	// The record's size without its signature and this field: 4 fields before the counts take 12
	// bytes, and the four 8-byte ones 32.
	TestZipPut(Archive, 44, 8);
	TestZipPut(Archive, Zip64Version, 2);
	TestZipPut(Archive, Zip64Version, 2);
	TestZipPut(Archive, 0, 4);
	TestZipPut(Archive, 0, 4);
	TestZipPut(Archive, Entries.size(), 8);
	TestZipPut(Archive, Entries.size(), 8);
	TestZipPut(Archive, Directory.size(), 8);
	TestZipPut(Archive, DirectoryOffset, 8);
	// The locator, which leads a reader from the classic end record back to the zip64 one; it has
	// to stand directly before the classic record.
	TestZipPut(Archive, 0x07064b50, 4);
	TestZipPut(Archive, 0, 4);
	TestZipPut(Archive, Zip64EndOffset, 8);
	TestZipPut(Archive, 1, 4);
	TestZipPut(Archive, 0x06054b50, 4);
	TestZipPut(Archive, 0, 2);
	TestZipPut(Archive, 0, 2);
	// Saturated counts, size and offset tell the reader to take the real ones from the zip64 end
	// record.
	TestZipPut(Archive, 0xFFFF, 2);
	TestZipPut(Archive, 0xFFFF, 2);
	TestZipPut(Archive, 0xFFFFFFFFu, 4);
	TestZipPut(Archive, 0xFFFFFFFFu, 4);
	TestZipPut(Archive, 0, 2);
	return Archive;
}
