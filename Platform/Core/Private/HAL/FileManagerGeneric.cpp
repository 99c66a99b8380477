/*
 * Offers the program's file operations: opening files as archives, copying, moving, deleting,
 * searching and reading attributes. IFileManager::Get returns one shared FFileManagerGeneric,
 * which handles flags, logging, parent folders and wildcards, and leaves the disk work to the
 * platform file behind LowLevel. Readers and writers come back as a new FArchiveFileGeneric that
 * the caller has to delete; it owns the opened handle and turns failures of that handle into its
 * own error state.
 */
#include "HAL/FileManager.h"
#include "CoreMinimal.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogFileManager, Log, All);

namespace
{
	// Reads and writes go straight to the file handle; the handle's errors become the archive's.
	class FArchiveFileGeneric final : public FArchive
	{
	public:
		// Takes ownership of InHandle. The direction is fixed here: an archive either loads or
		// saves, and Serialize picks Read or Write by it.
		FArchiveFileGeneric(IFileHandle* InHandle, const TCHAR* InFilename, bool bInIsLoading)
			: Handle(InHandle), Filename(InFilename)
		{
			SetIsLoading(bInIsLoading);
			SetIsSaving(!bInIsLoading);
		}

		void Serialize(void* V, int64 Length) override
		{
			// After an error further calls do nothing, so a failed load leaves V untouched from
			// then on; callers have to check IsError or the result of Close.
			if (Length <= 0 || IsError())
			{
				return;
			}
			const bool bOk = IsLoading() ? Handle->Read(static_cast<uint8*>(V), Length) : Handle->Write(static_cast<const uint8*>(V), Length);
			if (!bOk)
			{
				UE_LOG(LogFileManager, Error, TEXT("%s failed on %s"), IsLoading() ? TEXT("Read") : TEXT("Write"), *Filename);
				SetError();
			}
		}
		// Once Close has released the handle, position and size are reported as INDEX_NONE.
		int64 Tell() override { return Handle ? Handle->Tell() : static_cast<int64>(INDEX_NONE); }
		int64 TotalSize() override { return Handle ? Handle->Size() : static_cast<int64>(INDEX_NONE); }
		void Seek(int64 InPos) override
		{
			if (!Handle || !Handle->Seek(InPos))
			{
				SetError();
			}
		}
		void Flush() override
		{
			if (Handle && !Handle->Flush())
			{
				SetError();
			}
		}
		bool Close() override
		{
			// Destroying the handle closes the file. The result covers errors from earlier calls
			// as well, so a writer can check once at the end.
			Handle.Reset();
			return !IsError();
		}
		FString GetArchiveName() const override { return Filename; }

	private:
		TUniquePtr<IFileHandle> Handle;
		FString Filename;
	};

	class FFileManagerGeneric final : public IFileManager
	{
	public:
		FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags) override
		{
			IFileHandle* Handle = LowLevel().OpenRead(Filename, (ReadFlags & FILEREAD_AllowWrite) != 0);
			if (Handle == nullptr)
			{
				// With FILEREAD_NoFail a failed open is logged as Fatal, which ends the program;
				// without it the caller gets null and has to test for it.
				UE_CLOG((ReadFlags & FILEREAD_NoFail) != 0, LogFileManager, Fatal, TEXT("Failed to read file: %s"), Filename);
				return nullptr;
			}
			return new FArchiveFileGeneric(Handle, Filename, true);
		}

		FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags) override
		{
			// Tested before anything on disk is changed, so a refused call creates no folder and
			// leaves the read-only flag alone.
			if ((WriteFlags & FILEWRITE_NoReplaceExisting) != 0 && LowLevel().FileExists(Filename))
			{
				return nullptr;
			}
			// The result is ignored: a bare file name has an empty folder part, for which
			// CreateDirectoryTree returns false although the file can still be opened. A folder
			// that really could not be made shows up as a failed OpenWrite.
			MakeDirectory(*FPaths::GetPath(Filename), true);
			if ((WriteFlags & FILEWRITE_EvenIfReadOnly) != 0)
			{
				// Has to come before OpenWrite, which can be refused for a file without write
				// permission. If the file does not exist yet, this changes nothing.
				LowLevel().SetReadOnly(Filename, false);
			}
			IFileHandle* Handle = LowLevel().OpenWrite(Filename, (WriteFlags & FILEWRITE_Append) != 0, (WriteFlags & FILEWRITE_AllowRead) != 0);
			if (Handle == nullptr)
			{
				UE_CLOG((WriteFlags & FILEWRITE_NoFail) != 0, LogFileManager, Fatal, TEXT("Failed to create file: %s"), Filename);
				return nullptr;
			}
			return new FArchiveFileGeneric(Handle, Filename, false);
		}

		bool Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet) override
		{
			if (!LowLevel().FileExists(Filename))
			{
				UE_CLOG(RequireExists && !Quiet, LogFileManager, Warning, TEXT("Could not delete %s because it doesn't exist."), Filename);
				// A file that is already gone counts as deleted unless the caller required it to
				// exist.
				return !RequireExists;
			}
			if (EvenReadOnly)
			{
				LowLevel().SetReadOnly(Filename, false);
			}
			if (!LowLevel().DeleteFile(Filename))
			{
				UE_CLOG(!Quiet, LogFileManager, Warning, TEXT("Error deleting file: %s (Error Code %i)"), Filename, FPlatformMisc::GetLastError());
				return false;
			}
			return true;
		}

		// Checks the destination, clears its read-only flag if asked, makes its folder and then
		// copies. Without Replace an existing destination is a failure, and nothing is touched.
		uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes) override
		{
			if (!Replace && LowLevel().FileExists(Dest))
			{
				return COPY_Fail;
			}
			if (EvenIfReadOnly)
			{
				LowLevel().SetReadOnly(Dest, false);
			}
			MakeDirectory(*FPaths::GetPath(Dest), true);
			return LowLevel().CopyFile(Dest, Src) ? COPY_OK : COPY_Fail;
		}

		bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes, bool bDoNotRetryOrError) override
		{
			// LowLevel().MoveFile may replace an existing file, so the Replace rule has to be
			// enforced before it is called.
			if (LowLevel().FileExists(Dest))
			{
				if (!Replace)
				{
					UE_CLOG(!bDoNotRetryOrError, LogFileManager, Warning, TEXT("Could not move %s to %s: the destination exists."), Src, Dest);
					return false;
				}
				if (EvenIfReadOnly)
				{
					LowLevel().SetReadOnly(Dest, false);
				}
			}
			MakeDirectory(*FPaths::GetPath(Dest), true);
			if (!LowLevel().MoveFile(Dest, Src))
			{
				UE_CLOG(!bDoNotRetryOrError, LogFileManager, Warning, TEXT("Error moving file '%s' to '%s' (Error Code %i)."), Src, Dest, FPlatformMisc::GetLastError());
				return false;
			}
			return true;
		}

		bool FileExists(const TCHAR* Filename) override { return LowLevel().FileExists(Filename); }
		bool DirectoryExists(const TCHAR* InDirectory) override { return LowLevel().DirectoryExists(InDirectory); }

		bool MakeDirectory(const TCHAR* Path, bool Tree) override
		{
			return Tree ? LowLevel().CreateDirectoryTree(Path) : LowLevel().CreateDirectory(Path);
		}

		bool DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree) override
		{
			const bool bDeleted = Tree ? LowLevel().DeleteDirectoryRecursively(Path) : LowLevel().DeleteDirectory(Path);
			// When the deletion failed, the call still succeeds if the caller did not require the
			// folder and there is none at that path. A folder that is still there, for example
			// because it is not empty and Tree is false, gives false.
			return bDeleted || (!RequireExists && !LowLevel().DirectoryExists(Path));
		}

		FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) override { return LowLevel().GetStatData(FilenameOrDirectory); }

		void FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories) override
		{
			FString Pattern(Filename);
			FPaths::NormalizeFilename(Pattern);
			const FString CleanPattern = FPaths::GetCleanFilename(Pattern);
			// "*.*" is widened to "*", because as a plain wildcard it would demand a dot and miss
			// names such as "Makefile".
			const FString Wildcard = (CleanPattern == TEXT("*") || CleanPattern == TEXT("*.*")) ? FString(TEXT("*")) : CleanPattern;
			LowLevel().IterateDirectory(*FPaths::GetPath(Pattern), [&](const TCHAR* Entry, bool bIsDirectory) {
				const FString Name = FPaths::GetCleanFilename(FString(Entry));
				// Files and Directories each admit their own kind of entry; with both false
				// nothing is found.
				if ((bIsDirectory ? Directories : Files) && Name.MatchesWildcard(Wildcard))
				{
					FileNames.Add(Name);
				}
				// Returning true keeps the iteration going; false would end it at this entry.
				return true;
			});
		}

		void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension) override
		{
			if (Directory == nullptr || *Directory == 0)
			{
				return;
			}
			FString RootDir(Directory);
			FPaths::NormalizeDirectoryName(RootDir);
			FString Extension = FileExtension ? FString(FileExtension) : FString();
			if (!Extension.Contains(TEXT("*"), ESearchCase::CaseSensitive))
			{
				// Brings the extension into wildcard form: "txt" and ".txt" both become "*.txt",
				// and an empty one becomes "*.*", which matches every file. Text that already
				// holds a "*" is used as it is.
				Extension = Extension.IsEmpty() ? FString(TEXT("*.*")) : (Extension.StartsWith(TEXT(".")) ? TEXT("*") + Extension : TEXT("*.") + Extension);
			}
			FindFiles(FoundFiles, *(RootDir + TEXT("/") + Extension), true, false);
		}

		// Adds the matches in StartDirectory first, then those of each subfolder in turn. Unlike
		// FindFiles, the results carry their path: a match "a.txt" below "Data/Sub" is added as
		// "Data/Sub/a.txt" when the search starts at "Data".
		void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool Files, bool Directories, bool bClearFileNames) override
		{
			if (bClearFileNames)
			{
				FileNames.Empty();
			}
			const FString Start(StartDirectory);
			TArray<FString> Found;
			FindFiles(Found, *(Start / Filename), Files, Directories);
			for (const FString& Name : Found)
			{
				FileNames.Add(Start / Name);
			}
			TArray<FString> SubDirectories;
			// Subfolders are listed with "*" rather than with Filename, so a search for "*.txt"
			// also enters folders whose own names do not match.
			FindFiles(SubDirectories, *(Start / TEXT("*")), false, true);
			for (const FString& SubDirectory : SubDirectories)
			{
				// Passes false for bClearFileNames, since clearing at a deeper level would throw
				// away what has been found so far.
				FindFilesRecursive(FileNames, *(Start / SubDirectory), Filename, Files, Directories, false);
			}
		}

		bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) override
		{
			return LowLevel().IterateDirectory(Directory, Visitor);
		}

		bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) override
		{
			return LowLevel().IterateDirectoryRecursively(Directory, Visitor);
		}

		FDateTime GetTimeStamp(const TCHAR* Path) override { return LowLevel().GetTimeStamp(Path); }

		bool SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp) override
		{
			// The low-level SetTimeStamp returns nothing, so the path is checked first; true means
			// that the path existed, not that the new time was confirmed.
			if (!LowLevel().GetStatData(Path).bIsValid)
			{
				return false;
			}
			LowLevel().SetTimeStamp(Path, TimeStamp);
			return true;
		}

		FDateTime GetAccessTimeStamp(const TCHAR* Filename) override { return LowLevel().GetAccessTimeStamp(Filename); }
		int64 FileSize(const TCHAR* Filename) override { return LowLevel().FileSize(Filename); }
		bool IsReadOnly(const TCHAR* Filename) override { return LowLevel().IsReadOnly(Filename); }

	private:
		// The platform file is looked up on each use instead of being stored in the manager.
		static IPlatformFile& LowLevel() { return FPlatformFileManager::Get().GetPlatformFile(); }
	};
}

IFileManager& IFileManager::Get()
{
	static FFileManagerGeneric Instance;
	return Instance;
}
