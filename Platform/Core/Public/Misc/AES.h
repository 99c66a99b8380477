#pragma once

#include "CoreTypes.h"

// AES-256 in ECB mode over whole 16-byte blocks, in place, as the engine's FAES (OpenSSL underneath).
struct FAES
{
	static constexpr uint32 AESBlockSize = 16;

	struct FAESKey
	{
		static constexpr int32 KeySize = 32;
		uint8 Key[KeySize] = {};

		// User-provided, as the engine's (so not noexcept).
		FAESKey() {}

		ORLIX_STANDIN_API bool IsValid() const;
		ORLIX_STANDIN_API void Reset();
		bool operator==(const FAESKey& Other) const;
	};

	// NumBytes must be a multiple of AESBlockSize.
	CORE_API static void EncryptData(uint8* Contents, uint64 NumBytes, const FAESKey& Key);
	CORE_API static void EncryptData(uint8* Contents, uint64 NumBytes, const uint8* KeyBytes, uint32 NumKeyBytes);
	CORE_API static void DecryptData(uint8* Contents, uint64 NumBytes, const FAESKey& Key);
	CORE_API static void DecryptData(uint8* Contents, uint64 NumBytes, const uint8* KeyBytes, uint32 NumKeyBytes);
};
