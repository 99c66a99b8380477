/*
 * Implements the platform file layer on POSIX calls. FPlatformFileManager hands out one shared
 * FPosixPlatformFile, whose open functions return an FPosixFileHandle that owns a descriptor. The
 * IPlatformFile methods further down, for recursive iteration, folder trees and copying, are
 * written only in terms of the interface's other methods. Paths pass through ToSystemPath before
 * they reach the system, and failures come back as return values, with errno left for the caller
 * to read.
 */
#include "HAL/PlatformFileManager.h"
#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include <cerrno>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// UTF-8 form of a path for the system call; a trailing "/" is dropped so "dir/" names the folder.
	std::string ToSystemPath(const TCHAR* Path)
	{
		std::string Result = TCHAR_TO_UTF8(Path);
		// Stops at one character so that the root "/" survives; "dir//" becomes "dir".
		while (Result.size() > 1 && Result.back() == '/')
		{
			Result.pop_back();
		}
		return Result;
	}

	FDateTime ToDateTime(const timespec& Time)
	{
		// Ticks are 100 ns long, so 123456789 ns adds 1234567 ticks and the remaining 89 ns are
		// dropped.
		return FDateTime::FromUnixTimestamp(Time.tv_sec) + FTimespan(static_cast<int64>(Time.tv_nsec) / ETimespan::NanosecondsPerTick);
	}

	bool StatPath(const TCHAR* Path, struct stat& OutStat)
	{
		// stat follows symbolic links, so callers see the type and size of the target, and a link
		// whose target is missing counts as not found.
		return Path != nullptr && stat(ToSystemPath(Path).c_str(), &OutStat) == 0;
	}

	// Owns the descriptor and closes it on destruction. Nothing is buffered here: each Read and
	// Write goes directly to the system call.
	class FPosixFileHandle final : public IFileHandle
	{
	public:
		explicit FPosixFileHandle(int32 InDescriptor) : Descriptor(InDescriptor) {}
		~FPosixFileHandle() override { close(Descriptor); }

		int64 Tell() override { return lseek(Descriptor, 0, SEEK_CUR); }
		bool Seek(int64 NewPosition) override { return NewPosition >= 0 && lseek(Descriptor, NewPosition, SEEK_SET) != -1; }
		bool SeekFromEnd(int64 NewPositionRelativeToEnd) override
		{
			// Only offsets at or before the end are accepted: -10 moves to ten bytes before the
			// end, and a positive offset is refused.
			return NewPositionRelativeToEnd <= 0 && lseek(Descriptor, NewPositionRelativeToEnd, SEEK_END) != -1;
		}
		// Succeeds only if all the requested bytes arrive. read may deliver fewer at a time, so
		// the loop continues with the rest; reaching the end of the file first gives false, with
		// the bytes read so far already in Destination and the position moved on.
		bool Read(uint8* Destination, int64 BytesToRead) override
		{
			while (BytesToRead > 0)
			{
				const ssize_t Count = read(Descriptor, Destination, static_cast<size_t>(BytesToRead));
				// The call was interrupted by a signal before anything was transferred, so the
				// same request is simply repeated.
				if (Count < 0 && errno == EINTR)
				{
					continue;
				}
				if (Count <= 0)
				{
					return false;
				}
				Destination += Count;
				BytesToRead -= Count;
			}
			return true;
		}
		bool Write(const uint8* Source, int64 BytesToWrite) override
		{
			while (BytesToWrite > 0)
			{
				// write may accept only part of the data; Source and BytesToWrite then move on and
				// the rest is sent in the next round.
				const ssize_t Count = write(Descriptor, Source, static_cast<size_t>(BytesToWrite));
				if (Count < 0 && errno == EINTR)
				{
					continue;
				}
				if (Count <= 0)
				{
					return false;
				}
				Source += Count;
				BytesToWrite -= Count;
			}
			return true;
		}
		// Written data is already with the kernel, so a plain flush has nothing to do; only a full
		// flush waits until it has reached the storage device.
		bool Flush(const bool bFullFlush) override { return !bFullFlush || fsync(Descriptor) == 0; }
		bool Truncate(int64 NewSize) override { return ftruncate(Descriptor, NewSize) == 0; }
		int64 Size() override
		{
			struct stat Info;
			return fstat(Descriptor, &Info) == 0 ? Info.st_size : -1;
		}

	private:
		int32 Descriptor;
	};

	IFileHandle* OpenRegularFile(const TCHAR* Filename, int32 Flags)
	{
		// O_CLOEXEC keeps the descriptor from leaking into programs that are started later. 0666
		// matters only when the file is created, and the process's umask reduces it.
		const int32 Descriptor = open(ToSystemPath(Filename).c_str(), Flags | O_CLOEXEC, 0666);
		if (Descriptor < 0)
		{
			return nullptr;
		}
		struct stat Info;
		// Opening a folder for reading succeeds on POSIX, so the type is checked here and
		// everything but regular files is refused. Asking through the descriptor examines the very
		// file that was opened, even if the path has been changed meanwhile.
		if (fstat(Descriptor, &Info) != 0 || !S_ISREG(Info.st_mode))
		{
			close(Descriptor);
			return nullptr;
		}
		return new FPosixFileHandle(Descriptor);
	}

	class FPosixPlatformFile final : public IPlatformFile
	{
	public:
		using IPlatformFile::IterateDirectory;

		bool FileExists(const TCHAR* Filename) override
		{
			struct stat Info;
			return StatPath(Filename, Info) && S_ISREG(Info.st_mode);
		}
		int64 FileSize(const TCHAR* Filename) override
		{
			struct stat Info;
			return StatPath(Filename, Info) && S_ISREG(Info.st_mode) ? Info.st_size : -1;
		}
		bool DeleteFile(const TCHAR* Filename) override { return unlink(ToSystemPath(Filename).c_str()) == 0; }
		bool IsReadOnly(const TCHAR* Filename) override
		{
			struct stat Info;
			return StatPath(Filename, Info) && (Info.st_mode & S_IWUSR) == 0;
		}
		// rename replaces an existing destination in one step, but it cannot cross file systems.
		// In that case, reported as EXDEV, the contents are copied and the source is deleted
		// afterwards; if that deletion fails the result is false and both files exist.
		bool MoveFile(const TCHAR* To, const TCHAR* From) override
		{
			if (rename(ToSystemPath(From).c_str(), ToSystemPath(To).c_str()) == 0)
			{
				return true;
			}
			return errno == EXDEV && FileExists(From) && CopyFile(To, From) && DeleteFile(From);
		}
		bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) override
		{
			struct stat Info;
			if (!StatPath(Filename, Info))
			{
				return false;
			}
			// Read-only removes all three write bits, while the way back restores only the
			// owner's: 0664 becomes 0444 and then 0644.
			const mode_t Mode = bNewReadOnlyValue ? (Info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (Info.st_mode | S_IWUSR);
			// The mask drops the file type bits that st_mode also carries, leaving only the
			// permission bits for chmod.
			return chmod(ToSystemPath(Filename).c_str(), Mode & 07777) == 0;
		}
		FDateTime GetTimeStamp(const TCHAR* Filename) override
		{
			struct stat Info;
			return StatPath(Filename, Info) ? ToDateTime(Info.st_mtim) : FDateTime::MinValue();
		}
		void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) override
		{
			const FTimespan SinceEpoch = DateTime - FDateTime::FromUnixTimestamp(0);
			timespec Times[2];
			// The first entry is the access time, and UTIME_OMIT leaves it as it is; only the
			// modification time is set.
			Times[0].tv_nsec = UTIME_OMIT;
			Times[0].tv_sec = 0;
			// Splits the ticks into whole seconds and a rest in nanoseconds: 15,000,000 ticks give
			// 1 s and 500,000,000 ns.
			Times[1].tv_sec = SinceEpoch.GetTicks() / ETimespan::TicksPerSecond;
			Times[1].tv_nsec = (SinceEpoch.GetTicks() % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick;
			utimensat(AT_FDCWD, ToSystemPath(Filename).c_str(), Times, 0);
		}
		FDateTime GetAccessTimeStamp(const TCHAR* Filename) override
		{
			struct stat Info;
			return StatPath(Filename, Info) ? ToDateTime(Info.st_atim) : FDateTime::MinValue();
		}
		FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) override
		{
			struct stat Info;
			if (!StatPath(FilenameOrDirectory, Info))
			{
				return FFileStatData();
			}
			const bool bIsDirectory = S_ISDIR(Info.st_mode);
			// POSIX keeps no creation time; the status-change time stands in for it, as on the engine's Unix platforms.
			return FFileStatData(ToDateTime(Info.st_ctim), ToDateTime(Info.st_atim), ToDateTime(Info.st_mtim), bIsDirectory ? -1 : Info.st_size,
				bIsDirectory, (Info.st_mode & S_IWUSR) == 0);
		}
		IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite) override
		{
			return OpenRegularFile(Filename, bAllowWrite ? O_RDWR : O_RDONLY);
		}
		IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override
		{
			// Creates the file if needed. Without bAppend an existing file is emptied as soon as
			// it is opened; with it each write goes to the current end.
			return OpenRegularFile(Filename, (bAllowRead ? O_RDWR : O_WRONLY) | O_CREAT | (bAppend ? O_APPEND : O_TRUNC));
		}
		bool DirectoryExists(const TCHAR* Directory) override
		{
			struct stat Info;
			return StatPath(Directory, Info) && S_ISDIR(Info.st_mode);
		}
		bool CreateDirectory(const TCHAR* Directory) override
		{
			// An existing folder counts as success, which also covers another process creating it
			// at the same moment. A file of that name does not.
			return mkdir(ToSystemPath(Directory).c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(Directory));
		}
		bool DeleteDirectory(const TCHAR* Directory) override { return rmdir(ToSystemPath(Directory).c_str()) == 0; }
		// Visits the direct entries of one folder, passing each path as Directory plus the entry's
		// name. The result is false if the folder cannot be opened or if the visitor asked to
		// stop, so callers cannot tell these two apart.
		bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override
		{
			const std::string SystemPath = ToSystemPath(Directory);
			DIR* Handle = opendir(SystemPath.c_str());
			if (Handle == nullptr)
			{
				return false;
			}
			FString Base(Directory);
			while (Base.Len() > 1 && Base.EndsWith(TEXT("/"), ESearchCase::CaseSensitive))
			{
				Base.LeftChopInline(1);
			}
			bool bResult = true;
			while (const dirent* Entry = readdir(Handle))
			{
				if (std::strcmp(Entry->d_name, ".") == 0 || std::strcmp(Entry->d_name, "..") == 0)
				{
					continue;
				}
				// A symbolic link has a type of its own and is not reported as a folder, even if
				// it points to one. Recursive walks built on this therefore do not follow links
				// and cannot run in circles.
				bool bIsDirectory = Entry->d_type == DT_DIR;
				if (Entry->d_type == DT_UNKNOWN)
				{
					struct stat Info;
					// Some file systems do not fill in the type. lstat looks at the link itself,
					// which keeps the rule for links the same in this case.
					bIsDirectory = lstat((SystemPath + "/" + Entry->d_name).c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
				}
				const FString EntryPath = Base / FString(UTF8_TO_TCHAR(Entry->d_name));
				if (!Visitor.Visit(*EntryPath, bIsDirectory))
				{
					bResult = false;
					break;
				}
			}
			closedir(Handle);
			return bResult;
		}
		bool DeleteDirectoryRecursively(const TCHAR* Directory) override
		{
			if (!DirectoryExists(Directory))
			{
				return false;
			}
			// Depth first without following links: a link inside the tree is removed, not its target.
			nftw(ToSystemPath(Directory).c_str(), [](const char* Path, const struct stat*, int Type, FTW*) {
				// FTW_DP marks a folder whose contents have been visited already, so rmdir finds
				// it empty if the earlier removals worked. Returning 0 continues after a failed
				// removal, and success is judged at the end by whether the folder is gone.
				Type == FTW_DP ? rmdir(Path) : unlink(Path);
				return 0;
			}, 32, FTW_DEPTH | FTW_PHYS);
			return !DirectoryExists(Directory);
		}
	};
}

bool IPlatformFile::IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	// Wraps the function in a visitor object so that the virtual overload does the work. The
	// wrapper lives on the stack, so it must not be kept beyond this call.
	struct FFunctionVisitor final : FDirectoryVisitor
	{
		explicit FFunctionVisitor(FDirectoryVisitorFunc InFunc) : Func(InFunc) {}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override { return Func(FilenameOrDirectory, bIsDirectory); }
		FDirectoryVisitorFunc Func;
	} FunctionVisitor(Visitor);
	return IterateDirectory(Directory, FunctionVisitor);
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	// Acts as visitor for each level: it shows an entry to the caller's visitor first and then
	// enters it if it is a folder. A false result passes up through all levels and ends the whole
	// walk, whether it came from the visitor or from a subfolder that could not be opened.
	struct FRecurse final : FDirectoryVisitor
	{
		FRecurse(IPlatformFile& InPlatformFile, FDirectoryVisitor& InVisitor) : PlatformFile(InPlatformFile), Inner(InVisitor) {}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
		{
			bool bResult = Inner.Visit(FilenameOrDirectory, bIsDirectory);
			if (bResult && bIsDirectory)
			{
				bResult = PlatformFile.IterateDirectory(FilenameOrDirectory, *this);
			}
			return bResult;
		}
		IPlatformFile& PlatformFile;
		FDirectoryVisitor& Inner;
	} Recurse(*this, Visitor);
	return IterateDirectory(Directory, Recurse);
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	struct FFunctionVisitor final : FDirectoryVisitor
	{
		explicit FFunctionVisitor(FDirectoryVisitorFunc InFunc) : Func(InFunc) {}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override { return Func(FilenameOrDirectory, bIsDirectory); }
		FDirectoryVisitorFunc Func;
	} FunctionVisitor(Visitor);
	return IterateDirectoryRecursively(Directory, FunctionVisitor);
}

// Creates missing parents first by calling itself. For "/a/b/c" where only "/a" exists, the inner
// call creates "/a/b" and the outer one then creates "c" in it. An existing folder is a success,
// an empty path a failure.
bool IPlatformFile::CreateDirectoryTree(const TCHAR* Directory)
{
	FString Path(Directory);
	FPaths::NormalizeDirectoryName(Path);
	if (Path.IsEmpty() || DirectoryExists(*Path))
	{
		return !Path.IsEmpty();
	}
	const FString Parent = FPaths::GetPath(Path);
	if (!Parent.IsEmpty() && !DirectoryExists(*Parent) && !CreateDirectoryTree(*Parent))
	{
		return false;
	}
	return CreateDirectory(*Path);
}

bool IPlatformFile::CopyFile(const TCHAR* To, const TCHAR* From)
{
	// The source is opened before the destination, so a missing source does not create or empty
	// the destination.
	TUniquePtr<IFileHandle> Source(OpenRead(From));
	if (!Source)
	{
		return false;
	}
	TUniquePtr<IFileHandle> Dest(OpenWrite(To));
	if (!Dest)
	{
		return false;
	}
	constexpr int64 ChunkSize = 64 * 1024;
	TArray<uint8> Buffer;
	Buffer.SetNumUninitialized(ChunkSize);
	// The size is read once at the start. A file of 150,000 bytes is copied in pieces of 65,536,
	// 65,536 and 18,928 bytes; bytes appended meanwhile are not copied, and a source that shrinks
	// makes Read fail. On failure, whatever was already written stays in the destination.
	for (int64 Remaining = Source->Size(); Remaining > 0;)
	{
		const int64 Count = FMath::Min(Remaining, ChunkSize);
		if (!Source->Read(Buffer.GetData(), Count) || !Dest->Write(Buffer.GetData(), Count))
		{
			return false;
		}
		Remaining -= Count;
	}
	return true;
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager Instance;
	return Instance;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	// Created on first use, which the language guarantees to happen once even with several
	// threads.
	static FPosixPlatformFile PlatformFile;
	return PlatformFile;
}
