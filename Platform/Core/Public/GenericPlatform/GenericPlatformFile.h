#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"

// What the file system reports about one file or folder; bIsValid is false when it does not exist.
struct FFileStatData
{
	FFileStatData() = default;
	FFileStatData(FDateTime InCreationTime, FDateTime InAccessTime, FDateTime InModificationTime, int64 InFileSize, bool bInIsDirectory, bool bInIsReadOnly)
		: CreationTime(InCreationTime), AccessTime(InAccessTime), ModificationTime(InModificationTime), FileSize(InFileSize)
		, bIsDirectory(bInIsDirectory), bIsReadOnly(bInIsReadOnly), bIsValid(true)
	{
	}

	FDateTime CreationTime = FDateTime::MinValue();
	FDateTime AccessTime = FDateTime::MinValue();
	FDateTime ModificationTime = FDateTime::MinValue();
	// -1 for a folder or a missing file.
	int64 FileSize = -1;
	bool bIsDirectory = false;
	bool bIsReadOnly = false;
	bool bIsValid = false;
};

// An open file. Reads and writes move the position; they return false when not all bytes moved.
class IFileHandle
{
public:
	virtual ~IFileHandle() = default;
	virtual int64 Tell() = 0;
	virtual bool Seek(int64 NewPosition) = 0;
	virtual bool SeekFromEnd(int64 NewPositionRelativeToEnd = 0) = 0;
	virtual bool Read(uint8* Destination, int64 BytesToRead) = 0;
	virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
	virtual bool Flush(const bool bFullFlush = false) = 0;
	virtual bool Truncate(int64 NewSize) = 0;
	// The file's length; by default found by seeking to the end and back.
	CORE_API virtual int64 Size();
};

// The low-level file layer. Paths are UTF-16 and become UTF-8 at the system call.
class IPlatformFile
{
public:
	// Called for each entry of a folder with its full path; returning false stops the walk.
	class FDirectoryVisitor
	{
	public:
		virtual ~FDirectoryVisitor() = default;
		virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
	};
	using FDirectoryVisitorFunc = TFunctionRef<bool(const TCHAR*, bool)>;

	virtual ~IPlatformFile() = default;

	// True for a regular file (false for a folder).
	virtual bool FileExists(const TCHAR* Filename) = 0;
	// -1 for a folder or a missing file.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	virtual bool DeleteFile(const TCHAR* Filename) = 0;
	virtual bool IsReadOnly(const TCHAR* Filename) = 0;
	// Renames a file or folder, copying across file systems.
	virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;
	virtual bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) = 0;
	// Modification time in UTC; FDateTime::MinValue() when missing.
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
	virtual void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) = 0;
	virtual FDateTime GetAccessTimeStamp(const TCHAR* Filename) = 0;
	virtual FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) = 0;
	// Null when the file cannot be opened or is not a regular file. The caller deletes the handle.
	virtual IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) = 0;
	// Creates or truncates the file (appends when bAppend). The caller deletes the handle.
	virtual IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) = 0;
	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	// True when the folder exists afterwards.
	virtual bool CreateDirectory(const TCHAR* Directory) = 0;
	// Removes an empty folder.
	virtual bool DeleteDirectory(const TCHAR* Directory) = 0;
	// Visits the entries of one folder (not "." and ".."); symbolic links are reported, not followed.
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;

	CORE_API bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);
	// Visits every entry below the folder, a folder before its contents.
	CORE_API bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor);
	CORE_API bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);
	// Removes the folder and everything in it; symbolic links are removed, never followed.
	virtual bool DeleteDirectoryRecursively(const TCHAR* Directory) = 0;
	// Creates the folder and its missing parents.
	CORE_API virtual bool CreateDirectoryTree(const TCHAR* Directory);
	CORE_API virtual bool CopyFile(const TCHAR* To, const TCHAR* From);
};
