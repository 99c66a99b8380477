/*
 * Encrypts and decrypts buffers in place with AES-256 in ECB mode through OpenSSL. The public
 * overloads differ only in how the key arrives, and all of them end in Transform, whose flag picks
 * the direction. The buffer must be a whole number of blocks, since no padding is added or
 * removed.
 */
#include "Misc/AES.h"
#include "CoreMinimal.h"
#include <openssl/evp.h>

namespace
{
	void Transform(uint8* Contents, uint64 NumBytes, const uint8* KeyBytes, bool bEncrypt)
	{
		checkf(NumBytes % FAES::AESBlockSize == 0, TEXT("AES data must be whole 16-byte blocks"));
		if (NumBytes == 0)
		{
			return;
		}
		EVP_CIPHER_CTX* Context = EVP_CIPHER_CTX_new();
		check(Context);
		int OutLength = 0;
		verify(EVP_CipherInit_ex(Context, EVP_aes_256_ecb(), nullptr, KeyBytes, nullptr, bEncrypt ? 1 : 0) == 1);
		// With padding on, OpenSSL would add a block when encrypting and hold one back when
		// decrypting, and the length checks below would fail.
		EVP_CIPHER_CTX_set_padding(Context, 0);
		// Blocks are independent in ECB, so a large buffer goes through in int-sized pieces.
		constexpr uint64 MaxChunk = 1u << 30;
		for (uint64 Offset = 0; Offset < NumBytes; Offset += MaxChunk)
		{
			// A chunk of 2^30 bytes is a multiple of 16, so each update writes out exactly what it
			// was given.
			const int Chunk = static_cast<int>(FMath::Min(MaxChunk, NumBytes - Offset));
			verify(EVP_CipherUpdate(Context, Contents + Offset, &OutLength, Contents + Offset, Chunk) == 1 && OutLength == Chunk);
		}
		verify(EVP_CipherFinal_ex(Context, Contents + NumBytes, &OutLength) == 1 && OutLength == 0);
		EVP_CIPHER_CTX_free(Context);
	}
}

bool FAES::FAESKey::IsValid() const
{
	// A key counts as set once one byte is non-zero, so Reset makes it invalid again.
	for (const uint8 Byte : Key)
	{
		if (Byte != 0)
		{
			return true;
		}
	}
	return false;
}

void FAES::FAESKey::Reset()
{
	FMemory::Memzero(Key, KeySize);
}

bool FAES::FAESKey::operator==(const FAESKey& Other) const
{
	return FMemory::Memcmp(Key, Other.Key, KeySize) == 0;
}

void FAES::EncryptData(uint8* Contents, uint64 NumBytes, const FAESKey& Key)
{
	Transform(Contents, NumBytes, Key.Key, true);
}

void FAES::EncryptData(uint8* Contents, uint64 NumBytes, const uint8* KeyBytes, uint32 NumKeyBytes)
{
	check(NumKeyBytes == FAESKey::KeySize);
	Transform(Contents, NumBytes, KeyBytes, true);
}

void FAES::DecryptData(uint8* Contents, uint64 NumBytes, const FAESKey& Key)
{
	Transform(Contents, NumBytes, Key.Key, false);
}

void FAES::DecryptData(uint8* Contents, uint64 NumBytes, const uint8* KeyBytes, uint32 NumKeyBytes)
{
	check(NumKeyBytes == FAESKey::KeySize);
	Transform(Contents, NumBytes, KeyBytes, false);
}
