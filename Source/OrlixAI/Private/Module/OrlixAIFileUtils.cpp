#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "HAL/CriticalSection.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Char.h"
#include "Misc/Paths.h"
#include "Misc/Guid.h"
#include "Misc/ScopeLock.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
				Data += Written;
				Size -= Written;
			}
			return true;
		}

		/** "<FileName>.<GUID as 32 upper-case hex digits>.tmp": the temporary name SaveBytesAtomically gives FileName. */
		bool IsAtomicSaveTempName(const FString& Name, const FString& FileName)
		{
			constexpr int32 GuidDigits = 32;
			const FString Suffix = TEXT(".tmp");
			if (Name.Len() != FileName.Len() + 1 + GuidDigits + Suffix.Len() || !Name.StartsWith(FileName + TEXT("."), ESearchCase::CaseSensitive)
				|| !Name.EndsWith(Suffix, ESearchCase::CaseSensitive))
			{
				return false;
			}
			for (int32 Index = FileName.Len() + 1; Index < FileName.Len() + 1 + GuidDigits; ++Index)
			{
				const TCHAR Digit = Name[Index];
				if (!FChar::IsDigit(Digit) && !(Digit >= TEXT('A') && Digit <= TEXT('F')))
				{
					return false;
				}
			}
			return true;
		}

		/**
		 * Removes the temporary files that earlier saves of Path left when they were killed before their rename.
		 * A save in progress (in this or another process) holds a lock on its temporary file, and is left alone.
		 */
		void RemoveAbandonedTempFiles(const FString& Path)
		{
			const FString Dir = FPaths::GetPath(Path);
			const FString FileName = FPaths::GetCleanFilename(Path);
			DIR* Stream = opendir(TCHAR_TO_UTF8(Dir.IsEmpty() ? TEXT(".") : *Dir));
			if (!Stream)
			{
				return;
			}
			TArray<FString> Abandoned;
			while (const dirent* Entry = readdir(Stream))
			{
				const FString Name = UTF8_TO_TCHAR(Entry->d_name);
				if (IsAtomicSaveTempName(Name, FileName))
				{
					Abandoned.Add(Dir / Name);
				}
			}
			closedir(Stream);
			for (const FString& TempPath : Abandoned)
			{
				const FTCHARToUTF8 TempPathUtf8(*TempPath);
				const int Fd = open(TempPathUtf8.Get(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
				if (Fd < 0)
				{
					continue;
				}
				struct stat Info;
				if (fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && flock(Fd, LOCK_EX | LOCK_NB) == 0)
				{
					unlink(TempPathUtf8.Get());
				}
				close(Fd);
			}
		}

		/**
		 * Reads the whole of an open file, which it closes, when it is a regular file within the cap. The array is
		 * sized once from the file's length, so it never grows and no size the cap lets through can overflow it.
		 */
		ELoadResult ReadOpenedRegularFile(int Fd, int64 MaxBytes, TArray<uint8>& OutBytes)
		{
			OutBytes.Reset();
			struct stat Info;
			ELoadResult Result = fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) ? ELoadResult::Loaded : ELoadResult::NotLoaded;
			if (Result == ELoadResult::Loaded && Info.st_size > FMath::Min(MaxBytes, MaxLoadableBytes))
			{
				Result = ELoadResult::TooLarge;
			}
			if (Result == ELoadResult::Loaded)
			{
				const int32 Size = static_cast<int32>(Info.st_size);
				OutBytes.Reserve(Size);
				OutBytes.SetNumUninitialized(Size);
				int64 Total = 0;
				while (Total < Size)
				{
					const ssize_t Read = read(Fd, OutBytes.GetData() + Total, static_cast<size_t>(Size - Total));
					if (Read < 0 && errno == EINTR)
					{
						continue;
					}
					if (Read <= 0)
					{
						Result = Read == 0 ? ELoadResult::Loaded : ELoadResult::NotLoaded;
						break;
					}
					Total += Read;
				}
				OutBytes.SetNum(static_cast<int32>(Total));
			}
			close(Fd);
			if (Result != ELoadResult::Loaded)
			{
				OutBytes.Reset();
			}
			return Result;
		}

		/** A step of a path below a root: a name that neither stays where it is nor climbs out. */
		bool IsPlainPathStep(const FString& Step)
		{
			return Step != TEXT(".") && Step != TEXT("..");
		}
	}

	FString GetRealPath(const FString& Path)
	{
		char* Resolved = realpath(TCHAR_TO_UTF8(*Path), nullptr);
		if (!Resolved)
		{
			return FString();
		}
		FString Result = UTF8_TO_TCHAR(Resolved);
		free(Resolved);
		return Result;
	}

	bool CopyFileWhole(const FString& From, const FString& To)
	{
		const FString PartialPath = To + TEXT(".partial");
		const FTCHARToUTF8 PartialPathUtf8(*PartialPath);
		const int Source = open(TCHAR_TO_UTF8(*From), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		struct stat Info;
		if (Source < 0 || fstat(Source, &Info) != 0 || !S_ISREG(Info.st_mode))
		{
			if (Source >= 0)
			{
				close(Source);
			}
			return false;
		}
		unlink(PartialPathUtf8.Get());
		const int Dest = open(PartialPathUtf8.Get(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
		bool bCopied = Dest >= 0;
		// On the heap: the copy runs on pool workers, whose stacks are small.
		TArray<uint8> Buffer;
		Buffer.SetNumUninitialized(64 * 1024);
		while (bCopied)
		{
			const ssize_t Read = read(Source, Buffer.GetData(), static_cast<size_t>(Buffer.Num()));
			if (Read < 0 && errno == EINTR)
			{
				continue;
			}
			if (Read <= 0)
			{
				bCopied = Read == 0;
				break;
			}
			bCopied = WriteAll(Dest, Buffer.GetData(), Read);
		}
		bCopied = bCopied && fchmod(Dest, Info.st_mode & 07777) == 0 && fsync(Dest) == 0;
		close(Source);
		if (Dest >= 0)
		{
			bCopied = close(Dest) == 0 && bCopied;
		}
		if (!bCopied || rename(PartialPathUtf8.Get(), TCHAR_TO_UTF8(*To)) != 0)
		{
			unlink(PartialPathUtf8.Get());
			return false;
		}
		return true;
	}

	bool RenameOver(const FString& From, const FString& To)
	{
		return rename(TCHAR_TO_UTF8(*From), TCHAR_TO_UTF8(*To)) == 0;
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
			if (mkdir(TCHAR_TO_UTF8(*Current), 0700) != 0 && errno != EEXIST)
			{
				return false;
			}
		}
		struct stat Info;
		return stat(TCHAR_TO_UTF8(*Normalized), &Info) == 0 && S_ISDIR(Info.st_mode);
	}

	bool SaveBytesAtomically(const TArray<uint8>& Bytes, const FString& Path, bool bOwnerOnly)
	{
		RemoveAbandonedTempFiles(Path);
		const FString TempPath = FString::Printf(TEXT("%s.%s.tmp"), *Path, *FGuid::NewGuid().ToString(EGuidFormats::Digits));
		const FTCHARToUTF8 TempPathUtf8(*TempPath);
		const int Fd = open(TempPathUtf8.Get(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bOwnerOnly ? 0600 : 0644);
		if (Fd < 0)
		{
			return false;
		}
		// Held until the file is renamed or removed: it marks the save as in progress, not abandoned.
		flock(Fd, LOCK_EX);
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
	bool AppendToPrivateFile(const uint8* Bytes, int64 NumBytes, const FString& Path)
	{
		// Appends of this process run one at a time, so that no append reads the last byte of another's half-done write.
		static FCriticalSection AppendMutex;
		FScopeLock Lock(&AppendMutex);
		const int Fd = open(TCHAR_TO_UTF8(*Path), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
		if (Fd < 0)
		{
			return false;
		}
		// A file that does not end in a line feed holds a line cut short (a crash during an earlier append):
		// end it first, so that it stays one bad line and these bytes begin a line of their own.
		struct stat Info;
		uint8 LastByte = '\n';
		const bool bTornLine = fstat(Fd, &Info) == 0 && Info.st_size > 0 && pread(Fd, &LastByte, 1, Info.st_size - 1) == 1 && LastByte != '\n';
		TArray<uint8> Buffer;
		if (bTornLine)
		{
			Buffer.Reserve(static_cast<int32>(NumBytes) + 1);
			Buffer.Add('\n');
			Buffer.Append(Bytes, static_cast<int32>(NumBytes));
		}
		const bool bWritten = bTornLine ? WriteAll(Fd, Buffer.GetData(), Buffer.Num()) : WriteAll(Fd, Bytes, NumBytes);
		return close(Fd) == 0 && bWritten;
	}

	bool WriteNewPrivateFile(const TArray<uint8>& Bytes, const FString& Path)
	{
		const FTCHARToUTF8 PathUtf8(*Path);
		const int Fd = open(PathUtf8.Get(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
		if (Fd < 0)
		{
			return false;
		}
		const bool bWritten = WriteAll(Fd, Bytes.GetData(), Bytes.Num());
		if (close(Fd) != 0 || !bWritten)
		{
			unlink(PathUtf8.Get());
			return false;
		}
		return true;
	}

	FString ResolveFileInside(const FString& Root, const FString& RelativePath)
	{
		const FString RealRoot = GetRealPath(Root);
		const FString RealFile = GetRealPath(Root / RelativePath);
		if (RealRoot.IsEmpty() || RealFile.IsEmpty())
		{
			return FString();
		}
		const FString RootPrefix = RealRoot.EndsWith(TEXT("/")) ? RealRoot : RealRoot + TEXT("/");
		struct stat Info;
		if (!RealFile.StartsWith(RootPrefix, ESearchCase::CaseSensitive) || stat(TCHAR_TO_UTF8(*RealFile), &Info) != 0 || !S_ISREG(Info.st_mode))
		{
			return FString();
		}
		return RealFile;
	}

	bool LoadRegularFile(const FString& Path, int64 MaxBytes, TArray<uint8>& OutBytes)
	{
		OutBytes.Reset();
		// Non-blocking, so that opening a named pipe cannot hang the editor; a regular file ignores it.
		const int Fd = open(TCHAR_TO_UTF8(*Path), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
		return Fd >= 0 && ReadOpenedRegularFile(Fd, MaxBytes, OutBytes) == ELoadResult::Loaded;
	}

	ELoadResult LoadRegularFileBelow(const FString& Root, const FString& RelativePath, int64 MaxBytes, TArray<uint8>& OutBytes)
	{
		OutBytes.Reset();
		TArray<FString> Steps;
		RelativePath.ParseIntoArray(Steps, TEXT("/"), true);
		if (Steps.IsEmpty() || Steps.ContainsByPredicate([](const FString& Step) { return !IsPlainPathStep(Step); }))
		{
			return ELoadResult::NotLoaded;
		}
		// The root itself may be reached through links; below it every step is opened without following one.
		int DirFd = open(TCHAR_TO_UTF8(*Root), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
		for (int32 Index = 0; DirFd >= 0 && Index < Steps.Num() - 1; ++Index)
		{
			const int Next = openat(DirFd, TCHAR_TO_UTF8(*Steps[Index]), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
			close(DirFd);
			DirFd = Next;
		}
		if (DirFd < 0)
		{
			return ELoadResult::NotLoaded;
		}
		const int Fd = openat(DirFd, TCHAR_TO_UTF8(*Steps.Last()), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
		close(DirFd);
		// A hard link is a link too: a file with another name elsewhere may be any file of the user's (the server
		// token included), put here under a plain name.
		struct stat Info;
		if (Fd >= 0 && (fstat(Fd, &Info) != 0 || Info.st_nlink != 1))
		{
			close(Fd);
			return ELoadResult::NotLoaded;
		}
		return Fd >= 0 ? ReadOpenedRegularFile(Fd, MaxBytes, OutBytes) : ELoadResult::NotLoaded;
	}

	ELoadResult LoadClipboardFile(const FString& Name, int64 MaxBytes, TArray<uint8>& OutBytes)
	{
		return LoadRegularFileBelow(FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()), TEXT("OrlixAI/clipboard/") + Name, MaxBytes, OutBytes);
	}

	bool CheckLoadSize(const FString& Path, int64 MaxBytes, FString& OutError)
	{
		const int64 Cap = FMath::Min(MaxBytes, MaxLoadableBytes);
		const int64 Size = IFileManager::Get().FileSize(*Path);
		if (Size <= Cap)
		{
			return true;
		}
		OutError = FString::Printf(TEXT("the file is %lld bytes, more than the %s that can be loaded"), Size, *DescribeByteCount(Cap));
		return false;
	}

	bool LoadFileToStringWithin(FString& OutText, const FString& Path, int64 MaxBytes)
	{
		FString TooLarge;
		if (!CheckLoadSize(Path, MaxBytes, TooLarge))
		{
			UE_LOG(LogOrlixAI, Warning, TEXT("Not loading %s: %s"), *Path, *TooLarge);
			return false;
		}
		return FFileHelper::LoadFileToString(OutText, *Path);
	}

	FString DescribeByteCount(int64 Bytes)
	{
		static const TCHAR* const Units[] = {TEXT("KiB"), TEXT("MiB"), TEXT("GiB"), TEXT("TiB")};
		if (Bytes < 1024)
		{
			return FString::Printf(TEXT("%lld bytes"), Bytes);
		}
		int32 Unit = 0;
		int64 UnitBytes = 1024;
		while (Unit + 1 < static_cast<int32>(UE_ARRAY_COUNT(Units)) && Bytes >= UnitBytes * 1024)
		{
			++Unit;
			UnitBytes *= 1024;
		}
		if (Bytes % UnitBytes == 0)
		{
			return FString::Printf(TEXT("%lld %s"), Bytes / UnitBytes, Units[Unit]);
		}
		return FString::Printf(TEXT("%.1f %s"), static_cast<double>(Bytes) / static_cast<double>(UnitBytes), Units[Unit]);
	}
}
