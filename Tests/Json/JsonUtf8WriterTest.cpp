/*
 * Checks the writer that emits UTF-8 into a byte archive against the TCHAR writer, whose finished
 * text is converted in one go. Each case text is written in condensed and pretty form and must
 * give identical bytes from both. A further test pins down where a memory archive starts writing
 * when its array already holds data.
 */
#include "JsonTestText.h"
#include "Serialization/MemoryWriter.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

using namespace JsonTestText;

namespace
{
	template <class PrintPolicy>
	std::string WriteUtf8ToBytes(const TSharedPtr<FJsonValue>& Value, TArray<uint8>& Bytes)
	{
		// The last argument starts the archive at the end of Bytes, so existing content is kept
		// and is part of the returned string.
		FMemoryWriter Archive(Bytes, false, true);
		FJsonSerializer::Serialize(Value, FString(), TJsonWriterFactory<UTF8CHAR, PrintPolicy>::Create(&Archive));
		return std::string(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
	}

	FString RepeatedText(const TCHAR* Piece, int32 Count)
	{
		FString Text;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Text += Piece;
		}
		return Text;
	}

	struct FUtf8WriterCase
	{
		FString Text;
		const char* Why;
	};
}

// The UTF-8 writer encodes as it goes, in steps of a buffer; its bytes must be those of the TCHAR writer's text
// converted whole, whatever the characters and wherever a step ends.
TEST(JsonUtf8WriterTest, WritesTheBytesOfTheTextWriterConvertedToUtf8)
{
	const TCHAR LoneHigh[] = {0xD83D, 'x', 0};
	const TCHAR LoneLow[] = {'x', 0xDE00, 0};
	const TCHAR HighAtEnd[] = {'a', 0xD83D, 0};
	const TCHAR Pair[] = {0xD83D, 0xDE00, 0};
	const TCHAR Controls[] = {0x01, '\t', 0x1F, '"', '\\', '\n', 0x7F, 0};
	// The long texts put characters across step ends: after 4093 letters the pair's four bytes
	// take text offsets 4093 to 4096, and 2000 pieces of six bytes each, counting the added
	// backslash, make 12000.
	const FUtf8WriterCase Cases[] = {
		{TEXT("plain ascii"), "ASCII is copied"},
		{FString(Controls), "control characters, quote and backslash are escaped, DEL is not"},
		{TEXT("\u00e9\u4e2d\u00ff"), "two- and three-byte sequences"},
		{FString(Pair), "a surrogate pair becomes one four-byte sequence"},
		{FString(LoneHigh), "a lone high surrogate becomes U+FFFD"},
		{FString(LoneLow), "a lone low surrogate becomes U+FFFD"},
		{FString(HighAtEnd), "a high surrogate that ends the string is lone"},
		{RepeatedText(TEXT("a"), 4093) + FString(Pair) + TEXT("b"), "a pair where the encoder's buffer fills"},
		{RepeatedText(TEXT("\u4e2d"), 3000), "three-byte sequences across many buffer steps"},
		{RepeatedText(TEXT("ab\"\u00e9"), 2000), "escapes and two-byte sequences across buffer steps"},
	};
	for (const FUtf8WriterCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		// The text is tried as a field name, a field value and an array element. It must not be
		// "n" or "a", or a later call would replace this field.
		Object->SetStringField(Case.Text, Case.Text);
		Object->SetNumberField(TEXT("n"), 0.1);
		Object->SetArrayField(TEXT("a"), {MakeShared<FJsonValueString>(Case.Text), MakeShared<FJsonValueBoolean>(true), MakeShared<FJsonValueNull>()});
		const TSharedPtr<FJsonValue> Value = MakeShared<FJsonValueObject>(Object);
		// Each format needs its own array, since a second write would be appended to the first.
		TArray<uint8> CondensedBytes;
		TArray<uint8> PrettyBytes;
		EXPECT_EQ(WriteUtf8ToBytes<TCondensedJsonPrintPolicy<UTF8CHAR>>(Value, CondensedBytes), Condensed(Value));
		EXPECT_EQ(WriteUtf8ToBytes<TPrettyJsonPrintPolicy<UTF8CHAR>>(Value, PrettyBytes), Pretty(Value));
	}
}

TEST(JsonUtf8WriterTest, AMemoryWriterAppendsAfterTheBytesItWasGivenOrOverwritesFromTheStart)
{
	const TSharedPtr<FJsonValue> Value = Parse(TEXT("[1,\"x\"]"));
	TArray<uint8> Appended = {'>', ' '};
	EXPECT_EQ(WriteUtf8ToBytes<TCondensedJsonPrintPolicy<UTF8CHAR>>(Value, Appended), "> [1,\"x\"]");

	TArray<uint8> Overwritten = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
	// By default the archive starts at offset 0 and does not shorten the array: the seven bytes of
	// [1,"x"] replace 0 to 6, and 789 remains. Tell, not the array's size, gives the end of the
	// written text.
	FMemoryWriter Archive(Overwritten);
	FJsonSerializer::Serialize(Value, FString(), TJsonWriterFactory<UTF8CHAR, TCondensedJsonPrintPolicy<UTF8CHAR>>::Create(&Archive));
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Overwritten.GetData()), Overwritten.Num()), "[1,\"x\"]789");
	EXPECT_EQ(Archive.Tell(), 7);
}
