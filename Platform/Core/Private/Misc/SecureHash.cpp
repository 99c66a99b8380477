/*
 * Computes SHA-1 digests and SHA-1 HMACs through OpenSSL. Data can be fed in pieces with Update,
 * closed with Final and copied out with GetHash, or hashed in one call by the static functions,
 * which need no object.
 */
#include "Misc/SecureHash.h"
#include "CoreMinimal.h"
#include <openssl/evp.h>
#include <openssl/hmac.h>

struct FSHA1::FImpl
{
	EVP_MD_CTX* Context = EVP_MD_CTX_new();
	uint8 Digest[DigestSize] = {};

	~FImpl() { EVP_MD_CTX_free(Context); }
};

FSHA1::FSHA1() : Impl(MakeUnique<FImpl>())
{
	check(Impl->Context);
	Reset();
}

// Defined here, where FImpl is complete, as the smart pointer needs the full type to delete it.
FSHA1::~FSHA1() = default;

void FSHA1::Reset()
{
	verify(EVP_DigestInit_ex(Impl->Context, EVP_sha1(), nullptr) == 1);
	FMemory::Memzero(Impl->Digest, DigestSize);
}

void FSHA1::Update(const uint8* Data, uint64 Len)
{
	if (Len > 0)
	{
		verify(EVP_DigestUpdate(Impl->Context, Data, Len) == 1);
	}
}

void FSHA1::UpdateWithString(const TCHAR* Data, uint32 Len)
{
	for (uint32 Index = 0; Index < Len; ++Index)
	{
		// Each unit is fed low byte first, so 'A' goes in as 41 00 whatever the byte order of the
		// machine.
		const uint8 Bytes[2] = {static_cast<uint8>(Data[Index] & 0xff), static_cast<uint8>(Data[Index] >> 8)};
		Update(Bytes, 2);
	}
}

void FSHA1::Final()
{
	unsigned int Size = 0;
	// The context takes no more data after this until Reset starts a new digest.
	verify(EVP_DigestFinal_ex(Impl->Context, Impl->Digest, &Size) == 1 && Size == DigestSize);
}

void FSHA1::GetHash(uint8* PDest)
{
	FMemory::Memcpy(PDest, Impl->Digest, DigestSize);
}

FSHAHash FSHA1::Finalize()
{
	Final();
	FSHAHash Result;
	GetHash(Result.Hash);
	return Result;
}

void FSHA1::HashBuffer(const void* Data, uint64 DataSize, uint8* OutHash)
{
	unsigned int Size = 0;
	verify(EVP_Digest(Data, DataSize, OutHash, &Size, EVP_sha1(), nullptr) == 1 && Size == DigestSize);
}

FSHAHash FSHA1::HashBuffer(const void* Data, uint64 DataSize)
{
	FSHAHash Result;
	HashBuffer(Data, DataSize, Result.Hash);
	return Result;
}

void FSHA1::HMACBuffer(const void* Key, uint32 KeySize, const void* Data, uint64 DataSize, uint8* OutHash)
{
	unsigned int Size = 0;
	verify(HMAC(EVP_sha1(), Key, static_cast<int>(KeySize), static_cast<const unsigned char*>(Data), DataSize, OutHash, &Size) != nullptr && Size == DigestSize);
}
