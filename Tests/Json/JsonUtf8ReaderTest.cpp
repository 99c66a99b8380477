/*
 * Checks the reader of UTF-8 bytes against a reference: the same bytes converted to TCHARs first
 * and then read by the TCHAR reader. The first test runs both over a table of valid and broken
 * texts, comparing values on success and messages on failure. The second looks at how the UTF-8
 * reader stores strings and at what those strings convert to.
 */
#include "JsonTestText.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

using namespace JsonTestText;

namespace
{
	// Reads the bytes turned into TCHARs with the engine's UTF-8 conversion.
	TSharedPtr<FJsonValue> ParseDecoded(const std::string& Bytes, FString& OutError)
	{
		const FUTF8ToTCHAR Text(Bytes.data(), static_cast<int32>(Bytes.size()));
		// The explicit length keeps the whole converted text, even if it holds a NUL.
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(FString(Text.Length(), Text.Get()));
		TSharedPtr<FJsonValue> Value;
		if (!FJsonSerializer::Deserialize(Reader, Value))
		{
			OutError = Reader->GetErrorMessage();
			return nullptr;
		}
		return Value;
	}

	std::string Repeated(const std::string& Piece, int32 Count)
	{
		std::string Text;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Text += Piece;
		}
		return Text;
	}
}

// Reading UTF-8 bytes gives what reading their engine conversion to TCHARs gives: the same values (strings read back
// as the same TCHARs, whatever bytes they hold) and, for text that does not parse, the same error.
TEST(JsonUtf8ReaderTest, ReadsTheBytesAsTheirConversionToTCharsReads)
{
	struct FCase
	{
		std::string Bytes;
		const char* Why;
	};
	const FCase Cases[] = {
		{R"({"a":[1,-2.5e3,true,false,null,{}],"b":{"c":"d"},"e":[]})", "every kind of value, nested"},
		{"{\"caf\xc3\xa9\":\"\xc3\x9c" "ber \xe4\xbd\xa0 \xf0\x9f\x9a\x80\"}", "two, three and four byte sequences in a name and a string"},
		{R"(["esc \"q\" \\ \/ \b\f\n\r\t", "\u00e9\u4F60\u0000 end", "\u007f\u0080\u07ff\u0800\uffff"])", "escapes, and unicode escapes at each UTF-8 length"},
		{R"({"k\u00e9y\n":1})", "escapes in a name"},
		{"\xef\xbb\xbf{\"a\":1}", "a byte-order mark before the value"},
		{"[\"bad \xff\xfe byte\", \"cut \xe2\x82\", \"overlong \xc0\xaf\", \"lone \x80\"]", "bytes that are not UTF-8 inside strings"},
		{"{\"bad \xff\":1}", "a byte that is not UTF-8 in a name"},
		{"[\"a\tb\", TRUE, nUlL]", "a raw control character and literals in any case"},
		{R"(["\ud83d\ude80"])", "an escaped surrogate pair"},
		{R"(["\ud800"])", "a lone escaped surrogate"},
		{Repeated("[", 100) + Repeated("]", 100), "nesting deeper than everyday text"},
		{R"([12345678901234567890, 0.1, 1e-400])", "a long integer, a fraction and a number too small for a double"},
		{"{\"a\":1", "text cut off"},
		{"[1] \xc3\xa9", "a character after the value"},
		{"\xc3\xa9", "a character instead of a value"},
		{"{\n  \"\xc3\xa9\" 1}", "an error after a non-ASCII character"},
		{"[\"\\x41\"]", "an unknown escape"},
		{"", "no text"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Utf8Error;
		FString DecodedError;
		const TSharedPtr<FJsonValue> FromUtf8 = ParseUtf8(Case.Bytes, &Utf8Error);
		const TSharedPtr<FJsonValue> FromDecoded = ParseDecoded(Case.Bytes, DecodedError);
		// Must come before the comparisons: once both sides agree, the check of FromDecoded alone
		// allows dereferencing both pointers. A mismatch ends the whole test, so later cases do
		// not run.
		ASSERT_EQ(FromUtf8.IsValid(), FromDecoded.IsValid());
		if (FromDecoded.IsValid())
		{
			// The printed texts show differences in letter case and field order; CompareEqual
			// compares the two trees without going through the writer.
			EXPECT_EQ(Condensed(FromUtf8), Condensed(FromDecoded));
			EXPECT_TRUE(FJsonValue::CompareEqual(*FromUtf8, *FromDecoded));
		}
		else
		{
			EXPECT_EQ(Utf8(Utf8Error), Utf8(DecodedError));
			// Without this, two empty messages would count as agreement.
			EXPECT_FALSE(Utf8Error.IsEmpty());
		}
	}
}

// What the reader keeps of a string is its UTF-8 bytes, decoded only when the value is read; a value so kept reads
// as a string value of TCHARs with the same text reads.
TEST(JsonUtf8ReaderTest, KeepsStringsAsUtf8ThatReadAsTheirText)
{
	FString Error;
	// Two of the strings spell a number and a boolean, so the conversions below are tried on text
	// that converts as well as on text that is no number.
	const TSharedPtr<FJsonValue> Value = ParseUtf8("{\"text\":\"caf\xc3\xa9\",\"number\":\"-12.5\",\"flag\":\"True\",\"list\":[\"x\"]}", &Error);
	ASSERT_TRUE(Value.IsValid()) << Utf8(Error);
	const TSharedPtr<FJsonObject>& Object = Value->AsObject();
	for (const TCHAR* Name : {TEXT("text"), TEXT("number"), TEXT("flag")})
	{
		// The cast gives null both for a missing field and for a value of another class, so either
		// one fails the check rather than crashing.
		EXPECT_NE(dynamic_cast<const TJsonValueString<UTF8CHAR>*>(Object->TryGetField(Name).Get()), nullptr) << Utf8(Name);
	}
	EXPECT_NE(dynamic_cast<const TJsonValueString<UTF8CHAR>*>(Object->GetArrayField(TEXT("list"))[0].Get()), nullptr);

	for (const TCHAR* Name : {TEXT("text"), TEXT("number"), TEXT("flag")})
	{
		SCOPED_TRACE(Utf8(Name));
		const TSharedPtr<FJsonValue> Kept = Object->TryGetField(Name);
		// Plain is built from Kept's own text, so this loop proves only that both convert alike.
		// Wrongly decoded text would pass here; the literal checks after the loop catch it.
		const TSharedPtr<FJsonValue> Plain = MakeShared<FJsonValueString>(Kept->AsString());
		// Both start at 0.0, so the comparison below stays defined when TryGetNumber fails and
		// writes nothing.
		double KeptNumber = 0.0;
		double PlainNumber = 0.0;
		EXPECT_EQ(Kept->TryGetNumber(KeptNumber), Plain->TryGetNumber(PlainNumber));
		EXPECT_EQ(KeptNumber, PlainNumber);
		EXPECT_EQ(Kept->AsBool(), Plain->AsBool());
		EXPECT_EQ(Kept->Type, EJson::String);
	}
	EXPECT_EQ(Utf8(Object->GetStringField(TEXT("text"))), "caf\xc3\xa9");
	// Exact comparison is fine here, as -12.5 has an exact binary form.
	EXPECT_EQ(Object->GetNumberField(TEXT("number")), -12.5);
	EXPECT_TRUE(Object->GetBoolField(TEXT("flag")));
}
