#pragma once

#include "CoreMinimal.h"

/**
 * File writes that never leave a half-written or over-exposed file behind: folders created owner-only,
 * files written to a temporary file in the same folder and renamed over the target.
 */
namespace OrlixAIFileUtils
{
	enum class ETextEncoding : uint8
	{
		/** One byte per character when the text is 7-bit ASCII, else UTF-16 little-endian with a byte-order mark. */
		AsciiOrUtf16,
		Utf8WithoutBom,
	};

	/** Creates Dir and its missing parents; the folders it creates are owner-only (0700). */
	ORLIXAI_API bool MakePrivateDirectoryTree(const FString& Dir);

	/** Replaces Path with Bytes atomically; the file is 0600 when bOwnerOnly, else 0644, from its creation on. */
	ORLIXAI_API bool SaveBytesAtomically(const TArray<uint8>& Bytes, const FString& Path, bool bOwnerOnly);

	ORLIXAI_API bool SaveStringAtomically(const FString& Text, const FString& Path, ETextEncoding Encoding, bool bOwnerOnly);

	ORLIXAI_API TArray<uint8> EncodeText(const FString& Text, ETextEncoding Encoding);
}
