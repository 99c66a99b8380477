/*
 * Saves files through POSIX calls so that the target path holds either its old content or the
 * complete new content. Text is encoded to bytes, written to a temporary file beside the target,
 * flushed, closed and renamed over it. Saving creates no parent directories, so they must exist
 * beforehand.
 */
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "Misc/Paths.h"
#include "Misc/Guid.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OrlixAIFileUtils
{
	namespace
	{
		bool WriteAll(int Fd, const uint8* Data, int64 Size)
		{
			while (Size > 0)
			{
				const ssize_t Written = write(Fd, Data, static_cast<size_t>(Size));
				if (Written < 0)
				{
					if (errno == EINTR)
					{
						continue;
					}
					return false;
				}
				// A write may accept fewer bytes than asked: if 4 of 10 are taken, the loop
				// retries with the remaining 6.
				Data += Written;
				Size -= Written;
			}
			return true;
		}
	}

	bool MakePrivateDirectoryTree(const FString& Dir)
	{
		if (Dir.IsEmpty())
		{
			return false;
		}
		FString Normalized = Dir;
		FPaths::NormalizeDirectoryName(Normalized);
		TArray<FString> Parts;
		Normalized.ParseIntoArray(Parts, TEXT("/"), true);
		FString Current = Normalized.StartsWith(TEXT("/")) ? FString(TEXT("/")) : FString();
		for (const FString& Part : Parts)
		{
			Current = Current.IsEmpty() ? Part : Current / Part;
			// Mode 0700 applies only to directories created here; existing ones keep their
			// permissions.
			if (mkdir(TCHAR_TO_UTF8(*Current), 0700) != 0 && errno != EEXIST)
			{
				return false;
			}
		}
		// mkdir also reports EEXIST for a regular file, so the final path must be confirmed as a
		// directory.
		struct stat Info;
		return stat(TCHAR_TO_UTF8(*Normalized), &Info) == 0 && S_ISDIR(Info.st_mode);
	}

	bool SaveBytesAtomically(const TArray<uint8>& Bytes, const FString& Path, bool bOwnerOnly)
	{
		const FString TempPath = FString::Printf(TEXT("%s.%s.tmp"), *Path, *FGuid::NewGuid().ToString());
		const FTCHARToUTF8 TempPathUtf8(*TempPath);
		const int Fd = open(TempPathUtf8.Get(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bOwnerOnly ? 0600 : 0644);
		if (Fd < 0)
		{
			return false;
		}
		// Flushing before the rename keeps the target name from pointing at data not yet on disk.
		const bool bWritten = WriteAll(Fd, Bytes.GetData(), Bytes.Num()) && fsync(Fd) == 0;
		const bool bClosed = close(Fd) == 0;
		if (!bWritten || !bClosed || rename(TempPathUtf8.Get(), TCHAR_TO_UTF8(*Path)) != 0)
		{
			unlink(TempPathUtf8.Get());
			return false;
		}
		return true;
	}

	TArray<uint8> EncodeText(const FString& Text, ETextEncoding Encoding)
	{
		TArray<uint8> Bytes;
		if (Encoding == ETextEncoding::Utf8WithoutBom)
		{
			const FTCHARToUTF8 Utf8(*Text, Text.Len());
			Bytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
			return Bytes;
		}
		bool bPureAscii = true;
		for (TCHAR C : Text)
		{
			bPureAscii &= C < 0x80;
		}
		if (bPureAscii)
		{
			Bytes.Reserve(Text.Len());
			for (TCHAR C : Text)
			{
				Bytes.Add(static_cast<uint8>(C));
			}
			return Bytes;
		}
		// Non-ASCII text becomes little-endian UTF-16 with a byte order mark: U+00E9 alone gives
		// FF FE E9 00.
		Bytes.Reserve(2 + Text.Len() * 2);
		Bytes.Add(0xFF);
		Bytes.Add(0xFE);
		for (TCHAR C : Text)
		{
			Bytes.Add(static_cast<uint8>(C & 0xFF));
			Bytes.Add(static_cast<uint8>(C >> 8));
		}
		return Bytes;
	}

	bool SaveStringAtomically(const FString& Text, const FString& Path, ETextEncoding Encoding, bool bOwnerOnly)
	{
		return SaveBytesAtomically(EncodeText(Text, Encoding), Path, bOwnerOnly);
	}
}
