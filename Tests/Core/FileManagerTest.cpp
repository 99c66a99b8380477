/*
 * Exercises the file manager and the platform file layer below it on a real disk: deleting,
 * moving, copying, folders, wildcard search, time stamps, and reading through handles and
 * archives. Each disk test builds a small tree in its own temporary folder, performs an operation,
 * then checks both the returned value and what is left on disk. One test needs no disk and uses a
 * fake handle to reach the default Size of IFileHandle. POSIX calls set up what the tests do not
 * create through the manager, namely a read-only mode and a symbolic link.
 */
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// Missing parent folders are created by the save, so callers can write "sub/d.jsonl" directly.
	// A failed ASSERT leaves only this helper, and the calling test carries on.
	void WriteFile(const FString& Path, const TCHAR* Text = TEXT("x"))
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path));
	}

	// Directory listings come in no fixed order, so results are sorted before comparison. The list
	// is taken by value, which leaves the caller's array as it was.
	TArray<FString> Sorted(TArray<FString> Names)
	{
		Names.Sort();
		return Names;
	}

	// A handle over bytes in memory that leaves Size to IFileHandle.
	class FMemoryFileHandle final : public IFileHandle
	{
	public:
		// Only a length is kept and Read always fails, so a handle of 2^40 bytes costs no memory.
		explicit FMemoryFileHandle(int64 InLength) : Length(InLength) {}

		int64 Tell() override { return Position; }
		bool Seek(int64 NewPosition) override
		{
			Position = NewPosition;
			return true;
		}
		bool SeekFromEnd(int64 NewPositionRelativeToEnd) override
		{
			// The offset counts from the end: 0 lands on Length, and -2 with a length of 5 lands
			// on 3.
			Position = Length + NewPositionRelativeToEnd;
			return true;
		}
		bool Read(uint8* Destination, int64 BytesToRead) override { return false; }
		bool Write(const uint8* Source, int64 BytesToWrite) override { return false; }
		bool Flush(const bool bFullFlush) override { return true; }
		bool Truncate(int64 NewSize) override { return false; }

	private:
		const int64 Length;
		int64 Position = 0;
	};
}

TEST(IFileHandleTest, SizeByDefaultIsTheEndAndLeavesThePositionAlone)
{
	const struct
	{
		int64 Length;
		// The start positions cover the beginning, the middle and the end, and the last length
		// does not fit in 32 bits.
		int64 Position;
	} Cases[] = {{0, 0}, {5, 0}, {5, 3}, {5, 5}, {int64(1) << 40, 12345}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "length " << Case.Length << ", at " << Case.Position);
		FMemoryFileHandle Handle(Case.Length);
		ASSERT_TRUE(Handle.Seek(Case.Position));
		// Size is not overridden, so the base class must find the length by moving the position
		// and then put it back. With length 5 and position 3 it has to return 5 and leave Tell at
		// 3.
		EXPECT_EQ(Handle.Size(), Case.Length);
		EXPECT_EQ(Handle.Tell(), Case.Position);
	}
}

TEST(IFileManagerTest, DeletesFilesAsTheEngine)
{
	FScopedTempDirectory Temp;
	IFileManager& FileManager = IFileManager::Get();
	FLogCapture Log;
	// Deleting a missing file succeeds silently by default; it becomes an error only when the
	// second argument requires the file to exist.
	EXPECT_TRUE(FileManager.Delete(*(Temp / TEXT("missing"))));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	EXPECT_FALSE(FileManager.Delete(*(Temp / TEXT("missing")), true));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("doesn't exist")), 1);
	EXPECT_FALSE(FileManager.Delete(*(Temp / TEXT("missing")), true, false, true));
	// The capture accumulates over the test, so a count still at 1 means that the quiet call added
	// no warning.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1) << "quiet";

	const FString ReadOnly = Temp / TEXT("ro.txt");
	WriteFile(ReadOnly);
	// Mode 0444 removes write permission for everybody, which is what IsReadOnly must notice. The
	// third argument of Delete then allows removal all the same.
	chmod(TCHAR_TO_UTF8(*ReadOnly), 0444);
	EXPECT_TRUE(FileManager.IsReadOnly(*ReadOnly));
	EXPECT_TRUE(FileManager.Delete(*ReadOnly, true, true));
	EXPECT_FALSE(FileManager.FileExists(*ReadOnly));
}

TEST(IFileManagerTest, MovesAndCopiesRespectingReplace)
{
	FScopedTempDirectory Temp;
	IFileManager& FileManager = IFileManager::Get();
	const FString Source = Temp / TEXT("src.txt");
	const FString Dest = Temp / TEXT("новая/папка/dest.txt");
	WriteFile(Source, TEXT("one"));
	// The destination comes first, here and in Copy. Its two parent folders do not exist yet and
	// must be created by the move.
	ASSERT_TRUE(FileManager.Move(*Dest, *Source));
	EXPECT_FALSE(FileManager.FileExists(*Source));

	WriteFile(Source, TEXT("two"));
	// The third argument forbids replacing. The refused move must leave the source in place, since
	// the copy and the second move below still need it.
	EXPECT_FALSE(FileManager.Move(*Dest, *Source, false, false, false, true));
	EXPECT_TRUE(FileManager.FileExists(*Source));
	// Copy returns a status code rather than a bool, so it has to be compared with the COPY_
	// constants.
	EXPECT_EQ(FileManager.Copy(*Dest, *Source, false), static_cast<uint32>(COPY_Fail));
	EXPECT_EQ(FileManager.Copy(*(Temp / TEXT("copy/c.txt")), *Source), static_cast<uint32>(COPY_OK));
	// Replacing is now allowed, so "two" must take the place of the "one" moved there first.
	ASSERT_TRUE(FileManager.Move(*Dest, *Source, true, true));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Dest));
	EXPECT_EQ(Text, FString(TEXT("two")));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(Temp / TEXT("copy/c.txt"))));
	EXPECT_EQ(Text, FString(TEXT("two")));

	// Folders move as a whole.
	ASSERT_TRUE(FileManager.Move(*(Temp / TEXT("moved")), *(Temp / TEXT("новая"))));
	// The nested folder and its file must be found under the new name.
	EXPECT_TRUE(FileManager.FileExists(*(Temp / TEXT("moved/папка/dest.txt"))));
}

TEST(IFileManagerTest, MakesAndDeletesFolders)
{
	FScopedTempDirectory Temp;
	IFileManager& FileManager = IFileManager::Get();
	const FString Deep = Temp / TEXT("a/b/c");
	// Without the second argument only the last folder may be created, and here its parents are
	// missing.
	EXPECT_FALSE(FileManager.MakeDirectory(*Deep));
	ASSERT_TRUE(FileManager.MakeDirectory(*Deep, true));
	// A folder that already exists counts as success, so repeated calls do no harm.
	EXPECT_TRUE(FileManager.MakeDirectory(*Deep, true));
	EXPECT_TRUE(FileManager.DirectoryExists(*(Deep + TEXT("/"))));
	// -1 means that there is no file size to give, which keeps a folder distinct from an empty
	// file of size 0.
	EXPECT_EQ(FileManager.FileSize(*Deep), -1);

	EXPECT_FALSE(FileManager.DeleteDirectory(*(Temp / TEXT("a")))) << "not empty";
	// As with files, a missing folder is an error only if it is required to exist.
	EXPECT_TRUE(FileManager.DeleteDirectory(*(Temp / TEXT("missing"))));
	EXPECT_FALSE(FileManager.DeleteDirectory(*(Temp / TEXT("missing")), true));

	// A link inside a deleted tree is removed; what it points to is kept.
	const FString Outside = Temp / TEXT("outside");
	WriteFile(Outside / TEXT("keep.txt"));
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*(Deep / TEXT("link")))), 0);
	WriteFile(Deep / TEXT("f.txt"));
	// Deletion must remove the link itself. Descending through it would empty the outside folder,
	// and the last check would fail.
	EXPECT_TRUE(FileManager.DeleteDirectory(*(Temp / TEXT("a")), true, true));
	EXPECT_FALSE(FileManager.DirectoryExists(*(Temp / TEXT("a"))));
	EXPECT_TRUE(FileManager.FileExists(*(Outside / TEXT("keep.txt"))));
}

TEST(IFileManagerTest, FindsFilesByWildcard)
{
	FScopedTempDirectory Temp;
	IFileManager& FileManager = IFileManager::Get();
	WriteFile(Temp / TEXT("a.jsonl"));
	// The upper-case extension checks that wildcards ignore case, and the Cyrillic name that paths
	// are not limited to ASCII.
	WriteFile(Temp / TEXT("Б.JSONL"));
	WriteFile(Temp / TEXT("c.txt"));
	WriteFile(Temp / TEXT("noext"));
	WriteFile(Temp / TEXT("sub/d.jsonl"));

	TArray<FString> Found;
	FileManager.FindFiles(Found, *(Temp / TEXT("*.jsonl")), true, false);
	// FindFiles returns bare names and does not enter subfolders, so d.jsonl is absent.
	EXPECT_EQ(Sorted(Found), TArray<FString>({TEXT("a.jsonl"), TEXT("Б.JSONL")}));

	Found.Reset();
	FileManager.FindFiles(Found, *(Temp / TEXT("*")), false, true);
	EXPECT_EQ(Found, TArray<FString>({TEXT("sub")}));

	Found.Reset();
	FileManager.FindFiles(Found, *(Temp / TEXT("*.*")), true, false);
	// The four are a.jsonl, Б.JSONL, c.txt and noext; the folder sub is left out because only
	// files were asked for.
	EXPECT_EQ(Found.Num(), 4) << "*.* matches names without a dot too";

	Found.Reset();
	// This overload takes a folder and an extension instead of a path that ends in a wildcard.
	FileManager.FindFiles(Found, *Temp.GetPath(), TEXT(".txt"));
	EXPECT_EQ(Found, TArray<FString>({TEXT("c.txt")}));

	// Found still holds c.txt, which the expected list lacks, so the search must clear the array
	// first. Unlike FindFiles, it returns paths that include the folder.
	FileManager.FindFilesRecursive(Found, *Temp.GetPath(), TEXT("*.jsonl"), true, false);
	EXPECT_EQ(Sorted(Found), Sorted({Temp / TEXT("a.jsonl"), Temp / TEXT("Б.JSONL"), Temp / TEXT("sub/d.jsonl")}));

	TArray<FString> Visited;
	// Returning true keeps the walk going. The added slash tells folders from files in the list,
	// which should hold four files at the top, sub, and the file within it: six entries.
	FPlatformFileManager::Get().GetPlatformFile().IterateDirectoryRecursively(*Temp.GetPath(), [&Visited](const TCHAR* Path, bool bIsDirectory) {
		Visited.Add(FString(Path) + (bIsDirectory ? TEXT("/") : TEXT("")));
		return true;
	});
	EXPECT_EQ(Visited.Num(), 6);
	EXPECT_TRUE(Visited.Contains(Temp / TEXT("sub/")));
	EXPECT_TRUE(Visited.Contains(Temp / TEXT("sub/d.jsonl")));
}

TEST(IFileManagerTest, ReportsAndSetsTimesAndStatus)
{
	FScopedTempDirectory Temp;
	IFileManager& FileManager = IFileManager::Get();
	const FString File = Temp / TEXT("t.txt");
	WriteFile(File, TEXT("12345"));

	// The 250 ms check that setting and reading a time stamp keeps fractions of a second.
	const FDateTime Then(2020, 2, 29, 12, 30, 15, 250);
	ASSERT_TRUE(FileManager.SetTimeStamp(*File, Then));
	EXPECT_EQ(FileManager.GetTimeStamp(*File), Then);
	// There is no separate error result, so a missing file is reported as the minimum date.
	EXPECT_EQ(FileManager.GetTimeStamp(*(Temp / TEXT("missing"))), FDateTime::MinValue());
	EXPECT_FALSE(FileManager.SetTimeStamp(*(Temp / TEXT("missing")), Then));

	const FFileStatData Stat = FileManager.GetStatData(*File);
	EXPECT_TRUE(Stat.bIsValid);
	EXPECT_FALSE(Stat.bIsDirectory);
	EXPECT_EQ(Stat.FileSize, 5);
	EXPECT_EQ(Stat.ModificationTime, Then);
	EXPECT_TRUE(FileManager.GetStatData(*Temp.GetPath()).bIsDirectory);
	EXPECT_FALSE(FileManager.GetStatData(*(Temp / TEXT("missing"))).bIsValid);

	// POSIX lets a folder be opened for reading, so OpenRead has to turn it down itself.
	EXPECT_EQ(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*Temp.GetPath()), nullptr);
	TUniquePtr<IFileHandle> Handle(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*File));
	ASSERT_TRUE(Handle.IsValid());
	uint8 Tail[2];
	ASSERT_TRUE(Handle->Seek(3));
	ASSERT_TRUE(Handle->Read(Tail, 2));
	EXPECT_EQ(Tail[0], '4');
	// Seeking to 3 and reading 2 bytes reached the end of the 5-byte file, so even one more byte
	// must fail.
	EXPECT_FALSE(Handle->Read(Tail, 1));

	TUniquePtr<FArchive> Reader(FileManager.CreateFileReader(*File));
	ASSERT_TRUE(Reader.IsValid());
	EXPECT_EQ(Reader->TotalSize(), 5);
	uint8 Buffer[8];
	// Serialize returns nothing, so asking for 8 bytes of 5 can only show up in the archive's
	// error flag, which Close then reports by returning false.
	Reader->Serialize(Buffer, 8);
	EXPECT_TRUE(Reader->IsError());
	EXPECT_FALSE(Reader->Close());
}
