#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/UniquePtr.h"

// A SHA-1 digest.
struct CORE_API FSHAHash
{
	uint8 Hash[20] = {};

	// Forty upper-case hex digits.
	FString ToString() const;
	bool FromString(const FString& Src);
	friend CORE_API bool operator==(const FSHAHash& X, const FSHAHash& Y);
	friend bool operator!=(const FSHAHash& X, const FSHAHash& Y) { return !(X == Y); }
	friend CORE_API uint32 GetTypeHash(const FSHAHash& InHash);
};

// SHA-1 (and HMAC-SHA1) over OpenSSL. Feed bytes with Update, then Final, then read the digest.
class FSHA1
{
public:
	enum { DigestSize = 20 };

	CORE_API FSHA1();
	CORE_API ~FSHA1();
	FSHA1(const FSHA1&) = delete;
	FSHA1& operator=(const FSHA1&) = delete;

	CORE_API void Reset();
	CORE_API void Update(const uint8* Data, uint64 Len);
	// Hashes the characters as stored: two bytes each, low byte first.
	CORE_API void UpdateWithString(const TCHAR* Data, uint32 Len);
	CORE_API void Final();
	CORE_API void GetHash(uint8* PDest);
	// Final, then the digest.
	CORE_API FSHAHash Finalize();

	CORE_API static void HashBuffer(const void* Data, uint64 DataSize, uint8* OutHash);
	CORE_API static FSHAHash HashBuffer(const void* Data, uint64 DataSize);
	CORE_API static void HMACBuffer(const void* Key, uint32 KeySize, const void* Data, uint64 DataSize, uint8* OutHash);

private:
	struct FImpl;
	TUniquePtr<FImpl> Impl;
};
