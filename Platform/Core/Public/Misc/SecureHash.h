#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UniquePtr.h"

// A SHA-1 digest.
struct FSHAHash
{
	uint8 Hash[20] = {};

	// Forty upper-case hex digits.
	FString ToString() const
	{
		return BytesToHex(Hash, sizeof(Hash));
	}

	bool FromString(const FString& Src)
	{
		if (Src.Len() != 2 * static_cast<int32>(sizeof(Hash)))
		{
			return false;
		}
		for (const TCHAR C : Src)
		{
			if (!CheckTCharIsHex(C))
			{
				return false;
			}
		}
		return HexToBytes(Src, Hash) == static_cast<int32>(sizeof(Hash));
	}

	friend bool operator==(const FSHAHash& X, const FSHAHash& Y)
	{
		return FMemory::Memcmp(X.Hash, Y.Hash, sizeof(X.Hash)) == 0;
	}

	friend bool operator!=(const FSHAHash& X, const FSHAHash& Y) { return !(X == Y); }

	friend uint32 GetTypeHash(const FSHAHash& InHash)
	{
		uint32 Result;
		FMemory::Memcpy(&Result, InHash.Hash, sizeof(Result));
		return Result;
	}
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
