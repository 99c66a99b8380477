#include "MockReleaseFeed.h"
#include "OrlixAIUpdater.h"

#include <cstdio>
#include <fstream>
#include <openssl/sha.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <zip.h>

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
	const std::string Engine = TCHAR_TO_UTF8(*FOrlixAIUpdater::GetCurrentEngineVersion());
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
		Hex += Digits[Byte >> 4];
		Hex += Digits[Byte & 15];
	}
	return Hex;
}

std::string BuildTestZip(const std::vector<FTestZipEntry>& Entries)
{
	char Path[] = "/tmp/orlix-test-zip-XXXXXX";
	const int Descriptor = mkstemp(Path);
	if (Descriptor < 0)
	{
		throw std::runtime_error("mkstemp failed");
	}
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
			zip_source_t* Source = zip_source_buffer(Archive, Entry.Data.data(), Entry.Data.size(), 0);
			Index = Source ? zip_file_add(Archive, Entry.Name.c_str(), Source, ZIP_FL_ENC_UTF_8) : -1;
			if (Index >= 0)
			{
				zip_set_file_compression(Archive, static_cast<zip_uint64_t>(Index), Entry.bDeflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
			}
			else if (Source)
			{
				zip_source_free(Source);
			}
		}
		if (Index < 0)
		{
			const std::string Reason = zip_strerror(Archive);
			zip_discard(Archive);
			throw std::runtime_error("cannot add " + Entry.Name + ": " + Reason);
		}
	}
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
