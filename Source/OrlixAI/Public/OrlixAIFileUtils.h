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

	/**
	 * Replaces Path with Bytes atomically; the file is 0600 when bOwnerOnly, else 0644, from its creation on.
	 * The temporary file is "<Path>.<GUID>.tmp"; those that killed saves of Path left behind are removed first.
	 */
	ORLIXAI_API bool SaveBytesAtomically(const TArray<uint8>& Bytes, const FString& Path, bool bOwnerOnly);

	ORLIXAI_API bool SaveStringAtomically(const FString& Text, const FString& Path, ETextEncoding Encoding, bool bOwnerOnly);

	ORLIXAI_API TArray<uint8> EncodeText(const FString& Text, ETextEncoding Encoding);

	/**
	 * Appends Bytes to Path with one write, creating the file owner-only (0600) when it is missing. When the
	 * file does not end in a line feed (an append cut short), a line feed is written before the bytes.
	 */
	ORLIXAI_API bool AppendToPrivateFile(const uint8* Bytes, int64 NumBytes, const FString& Path);

	/**
	 * The real path of RelativePath under Root when it names a regular file inside Root (symbolic links are
	 * followed only while they stay inside); empty otherwise.
	 */
	ORLIXAI_API FString ResolveFileInside(const FString& Root, const FString& RelativePath);

	/**
	 * Reads a regular file of at most MaxBytes, not following a symbolic link at its last path component.
	 * Pipes, devices and larger files are refused unread.
	 */
	ORLIXAI_API bool LoadRegularFile(const FString& Path, int64 MaxBytes, TArray<uint8>& OutBytes);
}
