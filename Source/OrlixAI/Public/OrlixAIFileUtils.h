#pragma once

#include "CoreMinimal.h"

/**
 * File writes that never leave a half-written or over-exposed file behind: folders created owner-only,
 * files written to a temporary file in the same folder and renamed over the target. And whole-file loads that
 * look at a file before reading it: its kind, the links on the way to it, and its size against a cap.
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
	 * Creates Path owner-only (0600) and writes Bytes to it; fails, leaving nothing, when Path exists or the write
	 * fails. For files under a name new to the caller that nothing reads before the write returns, which need
	 * neither a temporary file and a rename nor a sync.
	 */
	ORLIXAI_API bool WriteNewPrivateFile(const TArray<uint8>& Bytes, const FString& Path);

	/**
	 * The real path of RelativePath under Root when it names a regular file inside Root (symbolic links are
	 * followed only while they stay inside); empty otherwise.
	 */
	ORLIXAI_API FString ResolveFileInside(const FString& Root, const FString& RelativePath);

	/** The most bytes one whole-file load reads: what an array of bytes can hold. */
	inline constexpr int64 MaxLoadableBytes = MAX_int32;

	/** How a whole-file load ended. */
	enum class ELoadResult : uint8
	{
		Loaded,
		/** Missing, unreadable, a symbolic link where none may be, a pipe or a device: nothing was read. */
		NotLoaded,
		/** A regular file larger than the load's cap: refused unread. */
		TooLarge,
	};

	/**
	 * Reads a regular file of at most MaxBytes (and never more than MaxLoadableBytes), not following a symbolic link
	 * at its last path component. Pipes, devices and larger files are refused unread.
	 */
	ORLIXAI_API bool LoadRegularFile(const FString& Path, int64 MaxBytes, TArray<uint8>& OutBytes);

	/**
	 * Reads the file at RelativePath below Root as LoadRegularFile does, with no symbolic link at any step below Root:
	 * a linked folder on the way is refused as a linked file is, and so is a file with more than one hard link (its
	 * other name may be anywhere). Each step is opened from the one before it, so a link put in place meanwhile is
	 * refused too; opening never blocks on a pipe.
	 */
	ORLIXAI_API ELoadResult LoadRegularFileBelow(const FString& Root, const FString& RelativePath, int64 MaxBytes, TArray<uint8>& OutBytes);

	/**
	 * The most a file of the clipboard-image folder may hold to be served. The pasteboard script writes PNGs of at most
	 * 1568 pixels a side, under 10 MiB even when stored uncompressed; the rest is room for an image put there by hand.
	 */
	inline constexpr int64 MaxClipboardImageBytes = 32 * 1024 * 1024;
	/** The Base64 text of the largest image served: four characters for every three bytes. */
	inline constexpr int64 MaxClipboardBase64Bytes = (MaxClipboardImageBytes + 2) / 3 * 4;

	/**
	 * Reads the file Name of the clipboard-image folder ("clipboard" in the "OrlixAI" folder of the project's saved
	 * data) with LoadRegularFileBelow from the saved folder: neither the file nor either folder may be a link.
	 */
	ORLIXAI_API ELoadResult LoadClipboardFile(const FString& Name, int64 MaxBytes, TArray<uint8>& OutBytes);

	/**
	 * Whether the file at Path may be loaded whole: false when it is larger than MaxBytes (or MaxLoadableBytes), with
	 * OutError saying so ("the file is 1610612736 bytes, more than the 64 MiB that can be loaded"). A file that cannot
	 * be looked at passes: the load that follows reports it.
	 */
	ORLIXAI_API bool CheckLoadSize(const FString& Path, int64 MaxBytes, FString& OutError);

	/**
	 * The most the plug-in's small text files (sign-in, machine id, settings, tab state, plans, the update journal) may
	 * hold to be loaded: they hold kilobytes, so a larger one is no file the plug-in wrote.
	 */
	inline constexpr int64 MaxTextFileBytes = 16 * 1024 * 1024;

	/**
	 * The engine's FFileHelper::LoadFileToString after CheckLoadSize: a file larger than MaxBytes is refused unread,
	 * with a warning naming it and its size.
	 */
	ORLIXAI_API bool LoadFileToStringWithin(FString& OutText, const FString& Path, int64 MaxBytes);

	/** A byte count as people read it: "512 bytes", "32 MiB", "1.5 GiB". */
	ORLIXAI_API FString DescribeByteCount(int64 Bytes);

	/** The path with every symbolic link in it resolved; empty when it does not exist. */
	ORLIXAI_API FString GetRealPath(const FString& Path);

	/**
	 * Makes To a copy of the file From, with From's permissions, that is whole or absent: the bytes go to "<To>.partial",
	 * which is then renamed over To. A copy cut short leaves only that partial file, which the next copy replaces.
	 */
	ORLIXAI_API bool CopyFileWhole(const FString& From, const FString& To);

	/**
	 * Moves From to To with one rename: a file at To is replaced in the same step, so To never goes missing in
	 * between, whatever its permissions. Both must be on one file system.
	 */
	ORLIXAI_API bool RenameOver(const FString& From, const FString& To);
}
