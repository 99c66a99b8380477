#pragma once

#include "MockBackend.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The release feed's stand-in on a free 127.0.0.1 port: the manifest at "/functions/v1/releases-latest" and
// update archives under "/downloads/". Point the updater at it with ORLIX_RELEASE_FEED_URL=GetOrigin().
class FMockReleaseFeed
{
public:
	std::string GetOrigin() const { return Server.GetOrigin(); }
	FMockBackend& GetServer() { return Server; }

	void SetManifest(const std::string& Json, int Status = 200);
	// Serves Bytes at "/downloads/<Name>" and returns its full URL.
	std::string ServeAsset(const std::string& Name, const std::string& Bytes, int Status = 200);
	// A manifest announcing Version with one asset for this engine and "Mac" at Url; Size < 0 leaves "size" out, an
	// empty Sha256 leaves "sha256" out.
	static std::string ManifestFor(const std::string& Version, const std::string& Url, long long Size = -1, const std::string& Sha256 = "");

private:
	FMockBackend Server;
};

// The "version made by" system and external attributes a zip tool records for an entry.
struct FTestZipAttributes
{
	uint8_t OpSys = 3;
	uint32_t External = 0;

	// As a Unix tool records a file of this mode: 0120777 is a symbolic link, 0010644 a pipe.
	static FTestZipAttributes Unix(uint32_t Mode) { return {3, Mode << 16}; }
};

// One entry of a test archive; a name ending in "/" is a folder entry.
struct FTestZipEntry
{
	std::string Name;
	std::string Data;
	bool bDeflate = true;
	// Unset: libzip's own, a Unix regular file or folder.
	std::optional<FTestZipAttributes> Attributes;
};

// The SHA-256 of Bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::string& Bytes);

// A zip archive of the entries, in order, built with libzip.
std::string BuildTestZip(const std::vector<FTestZipEntry>& Entries);

// A zip64 archive of the entries, stored uncompressed, as tools write it for archives past the classic format's
// limits: every size and offset in zip64 extra fields, and a zip64 end record before the classic one.
std::string BuildZip64TestZip(const std::vector<FTestZipEntry>& Entries);
