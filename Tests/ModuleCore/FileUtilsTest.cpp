/*
 * Exercises the file helpers on real files in a temporary folder made anew for each test that
 * touches the disk. Saves, appends and copies are judged by what is left behind: content,
 * permission bits and stray temporary files. Loads are judged by what they refuse, such as links,
 * pipes, folders and files over a cap. Several tests set up the remains of an interrupted write
 * first, because the next call has to cope with them. Most rules sit in tables whose last column
 * says why a row expects its result.
 */
#include "OrlixAIFileUtils.h"
#include "LogCapture.h"
#include "ScopedTempDirectory.h"
#include "SparseFile.h"
#include "StringPrinters.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace
{
	// The nine permission bits of a path. A path that cannot be examined gives 0, so a missing
	// file fails the comparison with 0700 or 0600 instead of passing unnoticed.
	uint32 ModeOf(const FString& Path)
	{
		struct stat Info;
		return stat(TCHAR_TO_UTF8(*Path), &Info) == 0 ? (Info.st_mode & 0777) : 0;
	}
}

TEST(FileUtilsTest, CreatesOwnerOnlyFoldersAndFiles)
{
	FScopedTempDirectory Dir;
	// None of the three levels exists yet, and two have names outside ASCII, so the call must
	// create parents and convert the path to UTF-8 as ModeOf does.
	const FString Nested = Dir / TEXT("a/Пользователь/設定");
	ASSERT_TRUE(OrlixAIFileUtils::MakePrivateDirectoryTree(Nested));
	EXPECT_EQ(ModeOf(Dir / TEXT("a")), 0700u);
	EXPECT_EQ(ModeOf(Nested), 0700u);

	const FString Secret = Nested / TEXT("token");
	ASSERT_TRUE(OrlixAIFileUtils::SaveStringAtomically(TEXT("abc"), Secret, OrlixAIFileUtils::ETextEncoding::Utf8WithoutBom, true));
	EXPECT_EQ(ModeOf(Secret), 0600u);
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Secret));
	EXPECT_EQ(Text, FString(TEXT("abc")));

	TArray<FString> Left;
	// Lists files only, whatever their name, so the one entry expected is the token itself.
	IFileManager::Get().FindFiles(Left, *(Nested / TEXT("*")), true, false);
	EXPECT_EQ(Left.Num(), 1) << "no temporary file stays behind";
}

TEST(FileUtilsTest, AFailedWriteLeavesTheEarlierFile)
{
	FScopedTempDirectory Dir;
	const FString Path = Dir / TEXT("settings.json");
	ASSERT_TRUE(OrlixAIFileUtils::SaveStringAtomically(TEXT("old"), Path, OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, false));
	// A folder in the way of the rename makes the replacement fail after the temporary file was written.
	EXPECT_FALSE(OrlixAIFileUtils::SaveStringAtomically(TEXT("new"), Dir / TEXT("missing/settings.json"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, false));
	IFileManager::Get().MakeDirectory(*(Dir / TEXT("blocker")), true);
	// The child keeps the folder from being empty, so even a replacement that cleared an empty
	// folder out of the way could not succeed.
	IFileManager::Get().MakeDirectory(*(Dir / TEXT("blocker/child")), true);
	EXPECT_FALSE(OrlixAIFileUtils::SaveStringAtomically(TEXT("new"), Dir / TEXT("blocker"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, false));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
	EXPECT_EQ(Text, FString(TEXT("old")));
	TArray<FString> Files;
	// A temporary file is named after its target and lies beside it, so one left by the save onto
	// "blocker" would show up in this folder.
	IFileManager::Get().FindFiles(Files, *(Dir / TEXT("*.tmp")), true, false);
	EXPECT_EQ(Files.Num(), 0);
}

TEST(FileUtilsTest, EncodesAsciiAsBytesAndOtherTextAsUtf16WithMark)
{
	EXPECT_EQ(OrlixAIFileUtils::EncodeText(TEXT("{}"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16), TArray<uint8>({'{', '}'}));
	// The text is U+00E9: the mark FF FE comes first, then the code unit with its low byte first,
	// E9 00.
	EXPECT_EQ(OrlixAIFileUtils::EncodeText(TEXT("é"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16), TArray<uint8>({0xFF, 0xFE, 0xE9, 0x00}));
	// In UTF-8 the same character splits into its upper bits and its low six bits, giving C3 A9,
	// with no mark in front.
	EXPECT_EQ(OrlixAIFileUtils::EncodeText(TEXT("é"), OrlixAIFileUtils::ETextEncoding::Utf8WithoutBom), TArray<uint8>({0xC3, 0xA9}));
}

TEST(FileUtilsTest, ASaveRemovesTheTemporaryFilesThatKilledSavesOfTheSameFileLeft)
{
	FScopedTempDirectory Dir;
	const FString Guid = TEXT("0123456789ABCDEF0123456789ABCDEF");
	// A file planted before the save, and whether the save of settings.json must remove it.
	struct FCase
	{
		const TCHAR* Name;
		bool bRemoved;
		const char* Why;
	};
	// A name qualifies when it is the target's full name, a dot, 32 upper-case hexadecimal digits
	// and ".tmp", with nothing before or after. The rows that must survive each break one part of
	// that pattern, so a looser match would delete a file that belongs to something else.
	const FCase Cases[] = {
		{TEXT("settings.json.0123456789ABCDEF0123456789ABCDEF.tmp"), true, "left by a killed save of settings.json"},
		{TEXT("settings.json.FEDCBA9876543210FEDCBA9876543210.tmp"), true, "another one"},
		{TEXT("settings.json.0123456789abcdef0123456789abcdef.tmp"), false, "lower-case digits: no name a save gives"},
		{TEXT("settings.json.0123456789ABCDEF0123456789ABCDE.tmp"), false, "31 digits"},
		{TEXT("settings.json.tmp"), false, "no GUID"},
		{TEXT("settings.json.0123456789ABCDEF0123456789ABCDEF.tmp.bak"), false, "another suffix"},
		{TEXT("xsettings.json.0123456789ABCDEF0123456789ABCDEF.tmp"), false, "another file's temporary file"},
		{TEXT("server_token.0123456789ABCDEF0123456789ABCDEF.tmp"), false, "another file's temporary file"},
		{TEXT("settings.0123456789ABCDEF0123456789ABCDEF.tmp"), false, "another file's temporary file"},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("partial"), *(Dir / Case.Name)));
	}
	// A save in progress in another process holds a lock on its temporary file.
	const FString InProgress = Dir / TEXT("settings.json.00000000111111112222222233333333.tmp");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("writing"), *InProgress));
	const int InProgressFd = open(TCHAR_TO_UTF8(*InProgress), O_RDONLY | O_CLOEXEC);
	ASSERT_GE(InProgressFd, 0);
	// A flock lock belongs to the open file, not to the process. A second open of the same file
	// conflicts with it even from here, which lets this test stand in for another process.
	ASSERT_EQ(flock(InProgressFd, LOCK_EX), 0);

	ASSERT_TRUE(OrlixAIFileUtils::SaveStringAtomically(TEXT("{}"), Dir / TEXT("settings.json"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, true));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(IFileManager::Get().FileExists(*(Dir / Case.Name)), !Case.bRemoved) << TCHAR_TO_UTF8(Case.Name);
	}
	EXPECT_TRUE(IFileManager::Get().FileExists(*InProgress)) << "a locked temporary file belongs to a save in progress";
	// Closing the only descriptor releases the lock. The file itself is unchanged, so the lock
	// alone decides what the next save does with it.
	close(InProgressFd);

	ASSERT_TRUE(OrlixAIFileUtils::SaveStringAtomically(TEXT("{}"), Dir / TEXT("settings.json"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, true));
	EXPECT_FALSE(IFileManager::Get().FileExists(*InProgress)) << "once its writer is gone it is abandoned";
}

TEST(FileUtilsTest, AnAppendAfterALineCutShortStartsOnALineOfItsOwn)
{
	FScopedTempDirectory Dir;
	const FString Path = Dir / TEXT("log.jsonl");
	// Passes the length without the terminating zero, so exactly the visible characters reach the
	// file.
	const auto Append = [&Path](const char* Text) { return OrlixAIFileUtils::AppendToPrivateFile(reinterpret_cast<const uint8*>(Text), strlen(Text), Path); };
	const auto Read = [&Path]
	{
		// Reads raw bytes rather than text, so the line feeds are compared exactly as they were
		// written.
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *Path);
		return std::string(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
	};

	ASSERT_TRUE(Append("{\"a\":1}\n"));
	EXPECT_EQ(Read(), "{\"a\":1}\n") << "a new file gets no line feed first";
	EXPECT_EQ(ModeOf(Path), 0600u);
	// This piece has no line feed at its end, like a write that was interrupted. The next append
	// must notice that and write one first; otherwise the two records would join into {"b":{"c":3}
	// and the good one would be lost with the broken one.
	ASSERT_TRUE(Append("{\"b\":"));
	ASSERT_TRUE(Append("{\"c\":3}\n"));
	EXPECT_EQ(Read(), "{\"a\":1}\n{\"b\":\n{\"c\":3}\n");
	ASSERT_TRUE(Append("{\"d\":4}\n"));
	EXPECT_EQ(Read(), "{\"a\":1}\n{\"b\":\n{\"c\":3}\n{\"d\":4}\n") << "a whole last line needs nothing first";
}

TEST(FileUtilsTest, AFileBelowARootIsReadOnlyWhenItIsARegularFileWithinTheCapReachedWithoutALink)
{
	FScopedTempDirectory Dir;
	const FString Root = Dir / TEXT("Saved");
	const FString Outside = Dir / TEXT("Outside");
	// The saves come before the links and pipes because they create the folders, which symlink,
	// link and mkfifo do not.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("image"), *(Root / TEXT("OrlixAI/clipboard/a.png"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("0123456789"), *(Root / TEXT("OrlixAI/clipboard/ten.png"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("secret"), *(Outside / TEXT("clipboard/b.png"))));
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Outside / TEXT("clipboard/b.png"))), TCHAR_TO_UTF8(*(Root / TEXT("OrlixAI/clipboard/link.png")))), 0);
	// A hard link looks like a regular file when examined. What sets it apart is its link count,
	// here 2 for b.png and hard.png together.
	ASSERT_EQ(link(TCHAR_TO_UTF8(*(Outside / TEXT("clipboard/b.png"))), TCHAR_TO_UTF8(*(Root / TEXT("OrlixAI/clipboard/hard.png")))), 0);
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*(Root / TEXT("Linked")))), 0);
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Root), TCHAR_TO_UTF8(*(Dir / TEXT("LinkedRoot")))), 0);
	// Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
	// here, so a load that waited would hang the test instead of failing it.
	ASSERT_EQ(mkfifo(TCHAR_TO_UTF8(*(Root / TEXT("OrlixAI/clipboard/pipe.png"))), 0600), 0);
	ASSERT_EQ(mkfifo(TCHAR_TO_UTF8(*(Root / TEXT("Pipe"))), 0600), 0);
	// 5 * 2^29 is 2684354560, above the 2147483647 elements a TArray with 32-bit indices can
	// count. The cast comes before the shift because the result does not fit an int.
	const int64 TwoAndAHalfGiB = static_cast<int64>(5) << 29;
	ASSERT_TRUE(MakeSparseFile(Root / TEXT("OrlixAI/clipboard/huge.png"), TwoAndAHalfGiB));

	using OrlixAIFileUtils::ELoadResult;
	// One load: a root named relative to the temporary folder, a path below it, the cap in bytes
	// and the expected result. TooLarge is kept apart from NotLoaded, so a caller can tell a file
	// over the limit from one that is absent or not acceptable.
	struct FCase
	{
		const TCHAR* Root;
		const TCHAR* RelativePath;
		int64 MaxBytes;
		ELoadResult Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("Saved"), TEXT("OrlixAI/clipboard/a.png"), 100, ELoadResult::Loaded, "a regular file"},
		{TEXT("LinkedRoot"), TEXT("OrlixAI/clipboard/a.png"), 100, ELoadResult::Loaded, "the root itself may be reached through a link"},
		{TEXT("Saved"), TEXT("OrlixAI/clipboard/ten.png"), 10, ELoadResult::Loaded, "exactly the cap"},
		{TEXT("Saved"), TEXT("OrlixAI/clipboard/ten.png"), 9, ELoadResult::TooLarge, "one byte over the cap"},
		{TEXT("Saved"), TEXT("OrlixAI/clipboard/huge.png"), MAX_int64, ELoadResult::TooLarge, "more than an array holds, whatever the cap"},
		{TEXT("Saved"), TEXT("OrlixAI/clipboard/link.png"), 100, ELoadResult::NotLoaded, "the file is a link"},
		{TEXT("Saved"), TEXT("OrlixAI/clipboard/hard.png"), 100, ELoadResult::NotLoaded, "the file is a hard link, whose other name lies outside"},
		{TEXT("Saved"), TEXT("Linked/clipboard/b.png"), 100, ELoadResult::NotLoaded, "a folder on the way is a link"},
		{TEXT("Saved"), TEXT("OrlixAI/clipboard/pipe.png"), 100, ELoadResult::NotLoaded, "a pipe, opened without waiting for a writer"},
		{TEXT("Saved"), TEXT("Pipe/x.png"), 100, ELoadResult::NotLoaded, "a pipe where a folder should be"},
		{TEXT("Saved"), TEXT("OrlixAI/../OrlixAI/clipboard/a.png"), 100, ELoadResult::NotLoaded, "a parent step"},
		{TEXT("Saved"), TEXT("OrlixAI/clipboard"), 100, ELoadResult::NotLoaded, "a folder"},
		{TEXT("Saved"), TEXT("OrlixAI/clipboard/missing.png"), 100, ELoadResult::NotLoaded, "a missing file"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Starts with stale content, so a refused load passes only if it empties the array.
		TArray<uint8> Bytes = {1, 2, 3};
		EXPECT_EQ(OrlixAIFileUtils::LoadRegularFileBelow(Dir / Case.Root, Case.RelativePath, Case.MaxBytes, Bytes), Case.Expected);
		// The size is looked up below "Saved" for every row. That also holds for "LinkedRoot",
		// which is a link to the same folder.
		EXPECT_EQ(Bytes.Num(), Case.Expected == ELoadResult::Loaded ? IFileManager::Get().FileSize(*(Root / Case.RelativePath)) : 0);
	}
	TArray<uint8> Bytes;
	// The variant that takes a whole path has the same upper limit, even when the caller's cap is
	// the largest number there is.
	EXPECT_FALSE(OrlixAIFileUtils::LoadRegularFile(Root / TEXT("OrlixAI/clipboard/huge.png"), MAX_int64, Bytes)) << "refused unread, never sized";
}

TEST(FileUtilsTest, ASizeCheckRefusesWhatALoadCannotHoldAndSaysWhy)
{
	FScopedTempDirectory Dir;
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("0123456789"), *(Dir / TEXT("ten.txt"))));
	ASSERT_TRUE(MakeSparseFile(Dir / TEXT("big.json"), OneAndAHalfGiB));
	ASSERT_TRUE(MakeSparseFile(Dir / TEXT("huge.json"), static_cast<int64>(5) << 29));
	struct FCase
	{
		const TCHAR* Name;
		int64 MaxBytes;
		// Empty means the check must pass; otherwise this is the full message. The expected return
		// value is derived from it, so a refusal without a reason fails too.
		const TCHAR* ExpectedError;
		const char* Why;
	};
	// The message names the limit that applied, not always the one passed in: with MAX_int64 as
	// the cap, huge.json is measured against the 2.0 GiB that can be loaded at all.
	const FCase Cases[] = {
		{TEXT("ten.txt"), 10, TEXT(""), "exactly the cap"},
		{TEXT("missing.txt"), 10, TEXT(""), "a missing file is the load's to report"},
		{TEXT("ten.txt"), 9, TEXT("the file is 10 bytes, more than the 9 bytes that can be loaded"), "one byte over"},
		{TEXT("big.json"), OrlixAIFileUtils::MaxTextFileBytes, TEXT("the file is 1610612736 bytes, more than the 16 MiB that can be loaded"), "a file of gigabytes"},
		{TEXT("huge.json"), MAX_int64, TEXT("the file is 2684354560 bytes, more than the 2.0 GiB that can be loaded"), "more than an array holds"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Error;
		EXPECT_EQ(OrlixAIFileUtils::CheckLoadSize(Dir / Case.Name, Case.MaxBytes, Error), FString(Case.ExpectedError).IsEmpty());
		EXPECT_EQ(Error, Case.ExpectedError);
	}

	FString Text = TEXT("kept");
	FLogCapture Log;
	EXPECT_FALSE(OrlixAIFileUtils::LoadFileToStringWithin(Text, Dir / TEXT("big.json"), OrlixAIFileUtils::MaxTextFileBytes));
	// The refusal is logged once, with the path and the same reason that CheckLoadSize gives,
	// since the return value alone does not tell the caller why.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Not loading ") + Dir / TEXT("big.json") + TEXT(": the file is 1610612736 bytes")), 1);
	EXPECT_TRUE(OrlixAIFileUtils::LoadFileToStringWithin(Text, Dir / TEXT("ten.txt"), OrlixAIFileUtils::MaxTextFileBytes));
	EXPECT_EQ(Text, TEXT("0123456789"));
}

TEST(FileUtilsTest, ByteCountsReadAsPeopleWriteThem)
{
	// The unit changes at 1024, so 1023 is still written in bytes. Whole multiples have no
	// decimal, while 1536 / 1024 gives 1.5 KiB. The loadable limit reads 2.0 because it only
	// rounds to a whole number.
	const TPair<int64, const TCHAR*> Cases[] = {
		{0, TEXT("0 bytes")},
		{1023, TEXT("1023 bytes")},
		{1024, TEXT("1 KiB")},
		{1536, TEXT("1.5 KiB")},
		{OrlixAIFileUtils::MaxClipboardImageBytes, TEXT("32 MiB")},
		{OneAndAHalfGiB, TEXT("1.5 GiB")},
		{OrlixAIFileUtils::MaxLoadableBytes, TEXT("2.0 GiB")},
	};
	for (const TPair<int64, const TCHAR*>& Case : Cases)
	{
		EXPECT_EQ(OrlixAIFileUtils::DescribeByteCount(Case.Key), Case.Value);
	}
}

TEST(FileUtilsTest, AWholeCopyKeepsTheModeAndReplacesItsTargetInOneStep)
{
	FScopedTempDirectory Dir;
	const FString From = Dir / TEXT("tool");
	const FString To = Dir / TEXT("tool.old");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("binary"), *From));
	// The execute bits are not something a newly written file gets by itself, so finding 0755 on
	// the target shows that the mode was copied along with the content.
	ASSERT_EQ(chmod(TCHAR_TO_UTF8(*From), 0755), 0);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("older"), *To));
	// Stands for an earlier copy that was interrupted. The new copy has to succeed although this
	// name is already taken, and its text must not end up in the target.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("cut short"), *(To + TEXT(".partial"))));

	ASSERT_TRUE(OrlixAIFileUtils::CopyFileWhole(From, To));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *To));
	EXPECT_EQ(Text, TEXT("binary"));
	EXPECT_EQ(ModeOf(To), 0755u);
	EXPECT_FALSE(IFileManager::Get().FileExists(*(To + TEXT(".partial")))) << "a copy cut short is replaced, not left";
	// The source is missing, so the copy must fail before it touches the target, which still holds
	// the text of the successful copy.
	EXPECT_FALSE(OrlixAIFileUtils::CopyFileWhole(Dir / TEXT("missing"), To));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *To));
	EXPECT_EQ(Text, TEXT("binary")) << "a failed copy leaves the target";

	// A read-only target is replaced all the same, by a rename that never leaves the name empty.
	ASSERT_EQ(chmod(TCHAR_TO_UTF8(*To), 0444), 0);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("new"), *(Dir / TEXT("staged"))));
	// On POSIX systems a rename needs write permission on the folder, not on the file being
	// replaced, so mode 0444 on the target does not stop it.
	ASSERT_TRUE(OrlixAIFileUtils::RenameOver(Dir / TEXT("staged"), To));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *To));
	EXPECT_EQ(Text, TEXT("new"));
	// The staged file is moved rather than copied, so its old name is gone afterwards.
	EXPECT_FALSE(IFileManager::Get().FileExists(*(Dir / TEXT("staged"))));
}
