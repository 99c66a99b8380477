#include "OrlixAIFileUtils.h"
#include "ScopedTempDirectory.h"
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
	uint32 ModeOf(const FString& Path)
	{
		struct stat Info;
		return stat(TCHAR_TO_UTF8(*Path), &Info) == 0 ? (Info.st_mode & 0777) : 0;
	}
}

TEST(FileUtilsTest, CreatesOwnerOnlyFoldersAndFiles)
{
	FScopedTempDirectory Dir;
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
	IFileManager::Get().MakeDirectory(*(Dir / TEXT("blocker/child")), true);
	EXPECT_FALSE(OrlixAIFileUtils::SaveStringAtomically(TEXT("new"), Dir / TEXT("blocker"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, false));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
	EXPECT_EQ(Text, FString(TEXT("old")));
	TArray<FString> Files;
	IFileManager::Get().FindFiles(Files, *(Dir / TEXT("*.tmp")), true, false);
	EXPECT_EQ(Files.Num(), 0);
}

TEST(FileUtilsTest, EncodesAsciiAsBytesAndOtherTextAsUtf16WithMark)
{
	EXPECT_EQ(OrlixAIFileUtils::EncodeText(TEXT("{}"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16), TArray<uint8>({'{', '}'}));
	EXPECT_EQ(OrlixAIFileUtils::EncodeText(TEXT("é"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16), TArray<uint8>({0xFF, 0xFE, 0xE9, 0x00}));
	EXPECT_EQ(OrlixAIFileUtils::EncodeText(TEXT("é"), OrlixAIFileUtils::ETextEncoding::Utf8WithoutBom), TArray<uint8>({0xC3, 0xA9}));
}

TEST(FileUtilsTest, ASaveRemovesTheTemporaryFilesThatKilledSavesOfTheSameFileLeft)
{
	FScopedTempDirectory Dir;
	const FString Guid = TEXT("0123456789ABCDEF0123456789ABCDEF");
	struct FCase
	{
		const TCHAR* Name;
		bool bRemoved;
		const char* Why;
	};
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
	ASSERT_EQ(flock(InProgressFd, LOCK_EX), 0);

	ASSERT_TRUE(OrlixAIFileUtils::SaveStringAtomically(TEXT("{}"), Dir / TEXT("settings.json"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, true));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(IFileManager::Get().FileExists(*(Dir / Case.Name)), !Case.bRemoved) << TCHAR_TO_UTF8(Case.Name);
	}
	EXPECT_TRUE(IFileManager::Get().FileExists(*InProgress)) << "a locked temporary file belongs to a save in progress";
	close(InProgressFd);

	ASSERT_TRUE(OrlixAIFileUtils::SaveStringAtomically(TEXT("{}"), Dir / TEXT("settings.json"), OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, true));
	EXPECT_FALSE(IFileManager::Get().FileExists(*InProgress)) << "once its writer is gone it is abandoned";
}

TEST(FileUtilsTest, AnAppendAfterALineCutShortStartsOnALineOfItsOwn)
{
	FScopedTempDirectory Dir;
	const FString Path = Dir / TEXT("log.jsonl");
	const auto Append = [&Path](const char* Text) { return OrlixAIFileUtils::AppendToPrivateFile(reinterpret_cast<const uint8*>(Text), strlen(Text), Path); };
	const auto Read = [&Path]
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *Path);
		return std::string(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
	};

	ASSERT_TRUE(Append("{\"a\":1}\n"));
	EXPECT_EQ(Read(), "{\"a\":1}\n") << "a new file gets no line feed first";
	EXPECT_EQ(ModeOf(Path), 0600u);
	ASSERT_TRUE(Append("{\"b\":"));
	ASSERT_TRUE(Append("{\"c\":3}\n"));
	EXPECT_EQ(Read(), "{\"a\":1}\n{\"b\":\n{\"c\":3}\n");
	ASSERT_TRUE(Append("{\"d\":4}\n"));
	EXPECT_EQ(Read(), "{\"a\":1}\n{\"b\":\n{\"c\":3}\n{\"d\":4}\n") << "a whole last line needs nothing first";
}
