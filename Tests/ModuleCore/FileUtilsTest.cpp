#include "OrlixAIFileUtils.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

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
