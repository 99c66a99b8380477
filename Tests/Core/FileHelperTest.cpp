/*
 * Checks how text and bytes pass between memory and disk: the encoding chosen on saving, the
 * decoding chosen on loading, line splitting, and failures. Saved files are read back as raw
 * bytes, because loading them as text would hide the byte order mark and the encoding. Decoding is
 * also tested straight from memory buffers, which allows inputs that the save function would not
 * write. Tests that touch the disk each work inside a temporary folder of their own.
 */
#include "CoreMinimal.h"
#include "Misc/FileHelper.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	TArray<uint8> Bytes(std::initializer_list<uint8> Values) { return TArray<uint8>(Values); }

	TArray<uint8> ReadBytes(const FString& Path)
	{
		TArray<uint8> Result;
		// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
		// cannot be used in a function that returns an array.
		EXPECT_TRUE(FFileHelper::LoadFileToArray(Result, *Path));
		return Result;
	}
}

TEST(FFileHelperTest, SavesWithTheRequestedEncoding)
{
	FScopedTempDirectory Temp;
	using EEncodingOptions = FFileHelper::EEncodingOptions;
	struct FCase
	{
		const TCHAR* Text;
		EEncodingOptions Encoding;
		TArray<uint8> Expected;
		const char* Why;
	};
	// Я is U+042F: 2F 04 in little-endian UTF-16, D0 AF in UTF-8. The emoji lies above U+FFFF and
	// takes two UTF-16 units, which must become one 4-byte UTF-8 sequence, not two 3-byte ones.
	const FCase Cases[] = {
		{TEXT("Hi\n"), EEncodingOptions::AutoDetect, Bytes({'H', 'i', '\n'}), "7-bit text: one byte per character, no BOM"},
		{TEXT("Я"), EEncodingOptions::AutoDetect, Bytes({0xFF, 0xFE, 0x2F, 0x04}), "any other character: UTF-16LE with BOM"},
		{TEXT("é"), EEncodingOptions::AutoDetect, Bytes({0xFF, 0xFE, 0xE9, 0x00}), "Latin-1 is not 7-bit"},
		{TEXT("aЯ"), EEncodingOptions::ForceAnsi, Bytes({'a', '?'}), "ANSI replaces what it cannot hold"},
		{TEXT("a"), EEncodingOptions::ForceUnicode, Bytes({0xFF, 0xFE, 'a', 0}), "forced UTF-16LE"},
		{TEXT("Я"), EEncodingOptions::ForceUTF8, Bytes({0xEF, 0xBB, 0xBF, 0xD0, 0xAF}), "UTF-8 with BOM"},
		{TEXT("Я😀"), EEncodingOptions::ForceUTF8WithoutBOM, Bytes({0xD0, 0xAF, 0xF0, 0x9F, 0x98, 0x80}), "UTF-8 joins surrogate pairs"},
		{TEXT(""), EEncodingOptions::AutoDetect, Bytes({}), "empty text makes an empty file"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Every case writes to the same path, so a save must also replace the previous content
		// completely. The last case has to cut a 6-byte file down to nothing.
		const FString Path = Temp / TEXT("out.txt");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Path, Case.Encoding));
		EXPECT_EQ(ReadBytes(Path), Case.Expected);
		FString RoundTrip;
		ASSERT_TRUE(FFileHelper::LoadFileToString(RoundTrip, *Path));
		// The ANSI case has already lost its Я to '?', so it cannot come back as the original
		// text.
		if (Case.Encoding != EEncodingOptions::ForceAnsi)
		{
			EXPECT_EQ(RoundTrip, FString(Case.Text));
		}
	}
}

TEST(FFileHelperTest, DecodesByByteOrderMark)
{
	struct FCase
	{
		TArray<uint8> Data;
		FString Expected;
		const char* Why;
	};
	// In the odd-sized case a single byte follows FF FE, which is no whole UTF-16 unit. The buffer
	// is then read as UTF-8, where FF and FE are each invalid and become one U+FFFD apiece.
	const FCase Cases[] = {
		{Bytes({0xFF, 0xFE, 0x2F, 0x04, 'a', 0}), FString(TEXT("Яa")), "UTF-16LE BOM"},
		{Bytes({0xFE, 0xFF, 0x04, 0x2F, 0, 'a'}), FString(TEXT("Яa")), "UTF-16BE BOM"},
		{Bytes({0xEF, 0xBB, 0xBF, 0xD0, 0xAF}), FString(TEXT("Я")), "UTF-8 BOM is dropped"},
		{Bytes({0xD0, 0xAF, 'x'}), FString(TEXT("Яx")), "UTF-8 without BOM"},
		{Bytes({0xFF, 0xFE, 'a'}), FString(TEXT("\uFFFD\uFFFDa")), "odd size: not UTF-16, malformed UTF-8 is replaced"},
		{Bytes({0xFF, 0xFE}), FString(), "only a BOM"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Old content shows whether the result is replaced or merely appended to, and whether a
		// buffer holding only a BOM really empties it.
		FString Result = TEXT("stale");
		FFileHelper::BufferToString(Result, Case.Data.GetData(), Case.Data.Num());
		EXPECT_EQ(Result, Case.Expected);
		// The == above ignores case, so this also catches a letter decoded in the wrong case.
		EXPECT_TRUE(Result.Equals(Case.Expected, ESearchCase::CaseSensitive));
	}
}

TEST(FFileHelperTest, AppendsCreatesFoldersAndSplitsLines)
{
	FScopedTempDirectory Temp;
	// Neither folder exists yet, so the first save has to create both.
	const FString Path = Temp / TEXT("журнал/вложено/log.jsonl");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("one\r\n"), *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
	// The file now holds "one\r\n\ntwo\rthree\n". "\r\n" counts as one break, the next "\n" leaves
	// an empty line, a lone "\r" also breaks, and the final "\n" adds no fifth line.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("\ntwo\rthree\n"), *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, &IFileManager::Get(), FILEWRITE_Append));
	TArray<FString> Lines;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Path));
	EXPECT_EQ(Lines, TArray<FString>({TEXT("one"), TEXT(""), TEXT("two"), TEXT("three")}));

	// Zero and 255 would not survive if the array were handled as text.
	TArray<uint8> Binary = Bytes({0, 1, 2, 255});
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Binary, *(Temp / TEXT("b.bin"))));
	EXPECT_EQ(ReadBytes(Temp / TEXT("b.bin")), Binary);
}

TEST(FFileHelperTest, FailsOnMissingFilesAndFolders)
{
	FScopedTempDirectory Temp;
	FString Text;
	TArray<uint8> Data;
	TArray<FString> Lines;
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *(Temp / TEXT("missing.txt"))));
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Data, *(Temp / TEXT("missing.txt"))));
	EXPECT_FALSE(FFileHelper::LoadFileToStringArray(Lines, *(Temp / TEXT("missing.txt"))));
	// The path exists but is a folder, so both loading and saving must fail.
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Temp.GetPath()));
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), *Temp.GetPath()));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(Temp / TEXT("keep.txt"))));
	// With this flag an existing file makes the save fail, and the "x" read back below shows that
	// its content was left alone.
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("y"), *(Temp / TEXT("keep.txt")), FFileHelper::EEncodingOptions::AutoDetect, &IFileManager::Get(), FILEWRITE_NoReplaceExisting));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(Temp / TEXT("keep.txt"))));
	EXPECT_EQ(Text, FString(TEXT("x")));
}
