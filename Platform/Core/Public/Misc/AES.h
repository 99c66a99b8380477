#pragma once

#include "CoreTypes.h"

// AES-256 in ECB mode over whole 16-byte blocks, in place, as the engine's FAES (OpenSSL underneath).
struct CORE_API FAES
{
	static constexpr uint32 AESBlockSize = 16;

	struct FAESKey
	{
		static constexpr int32 KeySize = 32;
		uint8 Key[KeySize] = {};

		bool IsValid() const;
		void Reset();
		bool operator==(const FAESKey& Other) const;
	};

	// NumBytes must be a multiple of AESBlockSize.
	static void EncryptData(uint8* Contents, uint64 NumBytes, const FAESKey& Key);
	static void EncryptData(uint8* Contents, uint64 NumBytes, const uint8* KeyBytes, uint32 NumKeyBytes);
	static void DecryptData(uint8* Contents, uint64 NumBytes, const FAESKey& Key);
	static void DecryptData(uint8* Contents, uint64 NumBytes, const uint8* KeyBytes, uint32 NumKeyBytes);
};
