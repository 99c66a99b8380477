/*
 * Pins the exact text the JSON writer produces, in the condensed form and in the tab-indented
 * pretty form. Values reach the writer in three ways: parsed from text and printed again, built as
 * an object tree and handed to FJsonSerializer, or streamed through single writer calls. The
 * Parse, Condensed, Pretty and Utf8 helpers turn each result into a byte string, so one changed
 * space or tab fails a test. Escaping and number output are covered separately, because there the
 * written text must also keep the value it stands for.
 */
#include "JsonTestText.h"
#include "StringPrinters.h"
#include <cstdio>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

using namespace JsonTestText;

namespace
{
	// One input with both of its expected outputs. Input is parsed first, so its own spacing and
	// escapes need not match Condensed, and Why is the trace text that identifies a failing row.
	struct FLayoutCase
	{
		const char* Input;
		const char* Condensed;
		const char* Pretty;
		const char* Why;
	};

	// The rows fix the pretty layout rules. In an array, numbers, booleans and null share a line,
	// while a string takes its own line and pushes the next value onto a new one:
	// [1,"a",true,null] becomes "[ 1,", then "a", then "true, null ]". Member names match without
	// regard to case, so in {"a":1,"b":2,"A":3} the third member overwrites the first, which keeps
	// its position but takes the new spelling A.
	const FLayoutCase LayoutCases[] = {
		{"{}", "{}", "{\n}", "an empty object closes on its own line"},
		{"[]", "[]", "[]", "an empty array stays on one line"},
		{"{\"a\":1,\"b\":[1,2]}", "{\"a\":1,\"b\":[1,2]}", "{\n\t\"a\": 1,\n\t\"b\": [ 1, 2 ]\n}", "numbers in an array share a line"},
		{"{\"success\":true,\"data\":{\"x\":1}}", "{\"success\":true,\"data\":{\"x\":1}}",
			"{\n\t\"success\": true,\n\t\"data\":\n\t{\n\t\t\"x\": 1\n\t}\n}", "an object value opens on the next line"},
		{"{\"data\":{}}", "{\"data\":{}}", "{\n\t\"data\":\n\t{\n\t}\n}", "an empty object value"},
		{"{\"s\":[\"a\",\"b\"]}", "{\"s\":[\"a\",\"b\"]}", "{\n\t\"s\": [\n\t\t\"a\",\n\t\t\"b\"\n\t]\n}", "strings in an array get a line each"},
		{"{\"s\":[]}", "{\"s\":[]}", "{\n\t\"s\": []\n}", "an empty array value"},
		{"[{\"a\":1},{}]", "[{\"a\":1},{}]", "[\n\t{\n\t\t\"a\": 1\n\t},\n\t{\n\t}\n]", "objects in an array"},
		{"[[1,2],[],[\"x\"]]", "[[1,2],[],[\"x\"]]", "[\n\t[ 1, 2 ],\n\t[],\n\t[\n\t\t\"x\"\n\t]\n]", "arrays in an array"},
		{"[1,\"a\",true,null]", "[1,\"a\",true,null]", "[ 1,\n\t\"a\",\n\ttrue, null ]", "a short value after a string starts a new line"},
		{"{\"n\":null,\"f\":false}", "{\"n\":null,\"f\":false}", "{\n\t\"n\": null,\n\t\"f\": false\n}", "null and false members"},
		{" { \"k\" : [ { \"d\" : { } } ] } ", "{\"k\":[{\"d\":{}}]}", "{\n\t\"k\": [\n\t\t{\n\t\t\t\"d\":\n\t\t\t{\n\t\t\t}\n\t\t}\n\t]\n}", "white space of the input is not kept"},
		{"[0.1,5,-0.5,1e21,123456789012345678901,-3.0,2.5e-8]", "[0.10000000000000001,5,-0.5,1e+21,1.2345678901234568e+20,-3,2.4999999999999999e-08]",
			"[ 0.10000000000000001, 5, -0.5, 1e+21, 1.2345678901234568e+20, -3, 2.4999999999999999e-08 ]", "doubles with 17 significant digits, integral ones without a point"},
		{"{\"a\":1,\"b\":2,\"A\":3}", "{\"A\":3,\"b\":2}", "{\n\t\"A\": 3,\n\t\"b\": 2\n}", "a repeated name replaces the value at the first position"},
		{"\"a/b \\/ \\u00e9\"", "\"a/b / \xc3\xa9\"", "\"a/b / \xc3\xa9\"", "a slash and non-ASCII are written as they are"},
		{"\"\xe4\xb8\xad \xf0\x9f\x98\x80\"", "\"\xe4\xb8\xad \xf0\x9f\x98\x80\"", "\"\xe4\xb8\xad \xf0\x9f\x98\x80\"", "non-ASCII, also beyond the BMP, round-trips"},
	};

	// Builds a reply with success set to false and a nested error object. Fields are printed in
	// the order they are set, so reordering the setters changes the text the envelope test
	// compares.
	TSharedRef<FJsonObject> MakeFailureEnvelope(const TArray<FString>& Suggestions)
	{
		const TSharedRef<FJsonObject> Error = MakeShared<FJsonObject>();
		Error->SetStringField(TEXT("error_code"), TEXT("VALIDATION_ERROR"));
		Error->SetStringField(TEXT("message"), TEXT("field is required"));
		TArray<TSharedPtr<FJsonValue>> SuggestionValues;
		for (const FString& Suggestion : Suggestions)
		{
			SuggestionValues.Add(MakeShared<FJsonValueString>(Suggestion));
		}
		// Set even when there are no suggestions, which is why an empty list still prints as
		// "suggestions": [] instead of leaving the member out.
		Error->SetArrayField(TEXT("suggestions"), SuggestionValues);
		const TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
		Root->SetBoolField(TEXT("success"), false);
		Root->SetObjectField(TEXT("error"), Error);
		return Root;
	}

	// Gives the text one character should have inside a JSON string, worked out independently of
	// the writer. It is meant for values below 0x80, since the last line narrows the value to a
	// single char. 0x7f is not escaped and comes back as it is.
	std::string ExpectedEscape(int Char)
	{
		switch (Char)
		{
		case '"': return "\\\"";
		case '\\': return "\\\\";
		case '\b': return "\\b";
		case '\f': return "\\f";
		case '\n': return "\\n";
		case '\r': return "\\r";
		case '\t': return "\\t";
		default: break;
		}
		if (Char < 0x20)
		{
			// The longest result is six characters plus the terminator, which fits in eight.
			char Buffer[8];
			std::snprintf(Buffer, sizeof(Buffer), "\\u%04x", Char);
			return Buffer;
		}
		return std::string(1, static_cast<char>(Char));
	}
}

TEST(JsonWriterTest, WritesParsedTextInTheEngineCondensedAndPrettyForms)
{
	for (const FLayoutCase& Case : LayoutCases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonValue> Value = Parse(FString(UTF8_TO_TCHAR(Case.Input)));
		// A fatal check, because the two comparisons below need a parsed value. It ends the whole
		// test, so the rows after a failing one are not run.
		ASSERT_TRUE(Value.IsValid()) << Case.Input;
		EXPECT_EQ(Condensed(Value), Case.Condensed);
		EXPECT_EQ(Pretty(Value), Case.Pretty);
	}
}

TEST(JsonWriterTest, WritesTheReplyEnvelopesByteForByte)
{
	EXPECT_EQ(Pretty(MakeFailureEnvelope({TEXT("Field 'blueprint': field is required")})),
		"{\n"
		"\t\"success\": false,\n"
		"\t\"error\":\n"
		"\t{\n"
		"\t\t\"error_code\": \"VALIDATION_ERROR\",\n"
		"\t\t\"message\": \"field is required\",\n"
		"\t\t\"suggestions\": [\n"
		"\t\t\t\"Field 'blueprint': field is required\"\n"
		"\t\t]\n"
		"\t}\n"
		"}");
	// With no suggestions the brackets stay on the member's line, whereas one string above spreads
	// the array over three lines.
	EXPECT_EQ(Pretty(MakeFailureEnvelope({})),
		"{\n\t\"success\": false,\n\t\"error\":\n\t{\n\t\t\"error_code\": \"VALIDATION_ERROR\",\n"
		"\t\t\"message\": \"field is required\",\n\t\t\"suggestions\": []\n\t}\n}");
	EXPECT_EQ(Condensed(MakeFailureEnvelope({TEXT("a")})),
		"{\"success\":false,\"error\":{\"error_code\":\"VALIDATION_ERROR\",\"message\":\"field is required\",\"suggestions\":[\"a\"]}}");

	const TSharedRef<FJsonObject> Success = MakeShared<FJsonObject>();
	Success->SetBoolField(TEXT("success"), true);
	FString Text;
	// Creates the writer through the string writer class and holds it as TJsonWriter<>. That
	// conversion works because the default print policy of TJsonWriter is the pretty one.
	const TSharedRef<TJsonWriter<>> StringWriter = TJsonStringWriter<TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text);
	EXPECT_TRUE(FJsonSerializer::Serialize(Success, StringWriter));
	EXPECT_EQ(Utf8(Text), "{\n\t\"success\": true\n}");
	// The same object is extended after it has been serialized once, so the second text also shows
	// that writing left the object usable.
	Success->SetObjectField(TEXT("data"), MakeShared<FJsonObject>());
	EXPECT_EQ(Pretty(Success), "{\n\t\"success\": true,\n\t\"data\":\n\t{\n\t}\n}");
}

TEST(JsonWriterTest, EscapesEveryAsciiControlCharacterAndReadsItBack)
{
	for (int Char = 0; Char < 0x80; ++Char)
	{
		SCOPED_TRACE(Char);
		// The trailing x shows that writing goes on after the character. For value 0 this proves
		// that the string's length decides where it ends, not the first null.
		const FString Text = FString::ChrN(1, static_cast<TCHAR>(Char)) + TEXT("x");
		const std::string Written = Condensed(MakeShared<FJsonValueString>(Text));
		EXPECT_EQ(Written, "\"" + ExpectedEscape(Char) + "x\"");

		const TSharedPtr<FJsonValue> ReadBack = Parse(FString(UTF8_TO_TCHAR(Written.c_str())));
		ASSERT_TRUE(ReadBack.IsValid());
		EXPECT_EQ(Utf8(ReadBack->AsString()), Utf8(Text));
	}
}

TEST(JsonWriterTest, EscapesACharacterWhereverItFallsAmongTheUnitsTestedTogether)
{
	// Plain units are passed over several at a time: every ASCII character at every place of two such groups and of
	// the tail after them, and units that share a byte with an escaped one but are copied as they are.
	TArray<int> Chars;
	for (int Char = 0; Char < 0x80; ++Char)
	{
		Chars.Add(Char);
	}
	// 0x2200 and 0x0122, for instance, hold the quote's 0x22 in their high or low byte, so a test
	// that looked at bytes instead of whole units would escape them wrongly. None of these is a
	// surrogate, so each converts to UTF-8 on its own.
	Chars.Append({0x2200, 0x0122, 0x5C00, 0x015C, 0x1F00, 0x0120, 0x801F, 0xFF22});
	// With 136 units and 11 offsets the loops check 1496 strings.
	constexpr int32 Length = 11;
	for (const int Char : Chars)
	{
		for (int32 Offset = 0; Offset < Length; ++Offset)
		{
			SCOPED_TRACE(testing::Message() << "unit " << Char << " at " << Offset);
			FString Text = FString::ChrN(Length, 'a');
			Text[Offset] = static_cast<TCHAR>(Char);
			// ExpectedEscape would cut a unit of 0x80 or more down to one byte, so those are
			// expected as their plain UTF-8 form.
			const std::string Unit = Char < 0x80 ? ExpectedEscape(Char) : Utf8(FString::ChrN(1, static_cast<TCHAR>(Char)));
			EXPECT_EQ(Condensed(MakeShared<FJsonValueString>(Text)), "\"" + std::string(Offset, 'a') + Unit + std::string(Length - Offset - 1, 'a') + "\"");
		}
	}
}

// Drives the writer call by call. Inside an object each value is written with its name, inside an
// array without one, and every start call needs its matching end before Close succeeds.
TEST(JsonWriterTest, StreamingCallsWriteTheSameTextAsTheSerializer)
{
	FString Out;
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Out);
	Writer->WriteObjectStart();
	Writer->WriteValue(TEXT("name"), TEXT("Orlix"));
	Writer->WriteValue(TEXT("count"), 3);
	// This is 2^53 + 1, which a double can't hold. If the integer overload went through double,
	// the last digit would come out as 2.
	Writer->WriteValue(TEXT("big"), int64(9007199254740993));
	// Widened to double and printed with 17 digits, 0.7f would show its rounding error as
	// 0.69999998..., so the float overload has to use fewer digits.
	Writer->WriteValue(TEXT("ratio"), 0.7f);
	Writer->WriteNull(TEXT("none"));
	Writer->WriteObjectStart(TEXT("inner"));
	// Raw text is copied unchanged. It stays [1,2] in the output, where an array written by the
	// pretty writer would read [ 1, 2 ].
	Writer->WriteRawJSONValue(TEXT("raw"), TEXT("[1,2]"));
	Writer->WriteObjectEnd();
	Writer->WriteArrayStart(TEXT("list"));
	Writer->WriteValue(true);
	Writer->WriteNull();
	Writer->WriteArrayEnd();
	// The failed Close must not spoil the writer, since the object is ended and Close is called
	// again right after it.
	EXPECT_FALSE(Writer->Close()) << "the outer object is still open";
	Writer->WriteObjectEnd();
	EXPECT_TRUE(Writer->Close());

	EXPECT_EQ(Utf8(Out),
		"{\n"
		"\t\"name\": \"Orlix\",\n"
		"\t\"count\": 3,\n"
		"\t\"big\": 9007199254740993,\n"
		"\t\"ratio\": 0.7,\n"
		"\t\"none\": null,\n"
		"\t\"inner\":\n"
		"\t{\n"
		"\t\t\"raw\": [1,2]\n"
		"\t},\n"
		"\t\"list\": [ true, null ]\n"
		"}");
}

// Here the name and the value are written by separate calls. The prefix leaves a space after the
// colon, and the value that follows then starts a new line, so the pretty text has a space before
// the line break.
TEST(JsonWriterTest, AMemberNamedByItsPrefixKeepsTheSpaceAndPutsItsValueOnTheNextLine)
{
	struct FPrefixCase
	{
		// Writes exactly one complete value without a name. The object around it and the prefix
		// come from the loop, so a start call made here must be ended here too.
		std::function<void(TJsonWriter<>&)> WriteValue;
		const char* Pretty;
		const char* Why;
	};
	const FPrefixCase Cases[] = {
		{[](TJsonWriter<>& Writer) { Writer.WriteValue(FString(TEXT("v"))); }, "{\n\t\"k\": \n\t\"v\"\n}", "a string"},
		{[](TJsonWriter<>& Writer) { Writer.WriteValue(3); }, "{\n\t\"k\": \n\t3\n}", "a number, short as it is"},
		{[](TJsonWriter<>& Writer) { Writer.WriteNull(); }, "{\n\t\"k\": \n\tnull\n}", "null"},
		{[](TJsonWriter<>& Writer) { Writer.WriteRawJSONValue(TEXT("[1]")); }, "{\n\t\"k\": \n\t[1]\n}", "raw text"},
		{[](TJsonWriter<>& Writer) { Writer.WriteObjectStart(); Writer.WriteObjectEnd(); }, "{\n\t\"k\": \n\t{\n\t}\n}", "an object"},
		{[](TJsonWriter<>& Writer) { Writer.WriteArrayStart(); Writer.WriteValue(true); Writer.WriteArrayEnd(); }, "{\n\t\"k\": \n\t[ true ]\n}",
			"an array, opened on the next line unlike a named one"},
	};
	for (const FPrefixCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Out;
		const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Out);
		Writer->WriteObjectStart();
		Writer->WriteIdentifierPrefix(TEXT("k"));
		Case.WriteValue(*Writer);
		Writer->WriteObjectEnd();
		EXPECT_TRUE(Writer->Close());
		EXPECT_EQ(Utf8(Out), Case.Pretty);
	}
	// This local hides the Condensed helper for the rest of the test, which is why the text is
	// compared through Utf8.
	FString Condensed;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Condensed);
	Writer->WriteObjectStart();
	Writer->WriteIdentifierPrefix(TEXT("k"));
	Writer->WriteValue(FString(TEXT("v")));
	Writer->WriteObjectEnd();
	EXPECT_EQ(Utf8(Condensed), "{\"k\":\"v\"}") << "the condensed form has no white space to add";
}

// Existing content of the target stays in front. An initial indent of 1 adds one tab to members
// and to the closing brace, giving two tabs and one, but not to the opening brace, which continues
// the current line.
TEST(JsonWriterTest, AppendsToTheTargetStringAndHonoursTheInitialIndent)
{
	FString Out = TEXT("prefix ");
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Out, 1);
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetNumberField(TEXT("a"), 1);
	EXPECT_TRUE(FJsonSerializer::Serialize(Object, Writer));
	EXPECT_EQ(Utf8(Out), "prefix {\n\t\t\"a\": 1\n\t}");
}

// In the array the string gets its own line, and the 2 after it starts another. The closing
// bracket then stays on the line of the 2, because only a string or a nested value pushes it down.
TEST(JsonWriterTest, SerializesATopLevelArrayAndALoneValue)
{
	FString Out;
	const TArray<TSharedPtr<FJsonValue>> Array = {MakeShared<FJsonValueString>(TEXT("a")), MakeShared<FJsonValueNumber>(2)};
	EXPECT_TRUE(FJsonSerializer::Serialize(Array, TJsonWriterFactory<>::Create(&Out)));
	EXPECT_EQ(Utf8(Out), "[\n\t\"a\",\n\t2 ]");

	FString Lone;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Lone);
	EXPECT_TRUE(FJsonSerializer::Serialize(MakeShared<FJsonValueString>(TEXT("x")), FString(), Writer));
	EXPECT_EQ(Utf8(Lone), "\"x\"");
}

// A null pointer is handled differently by container. An object drops the member altogether, but
// an array writes null, as leaving the element out would shift the index of those after it.
TEST(JsonWriterTest, SkipsUnsetMembersAndWritesUnsetElementsAsNull)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetField(TEXT("gone"), nullptr);
	Object->SetArrayField(TEXT("list"), {nullptr, MakeShared<FJsonValueNumber>(1)});
	EXPECT_EQ(Condensed(Object), "{\"list\":[null,1]}");
}

TEST(JsonWriterTest, WritesANumberStringDigitForDigit)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	// The 23 digits are more than a double can keep, so they survive only if the stored string
	// itself is written, and without quotes.
	Object->SetField(TEXT("id"), MakeShared<FJsonValueNumberString>(TEXT("12345678901234567890123")));
	EXPECT_EQ(Condensed(Object), "{\"id\":12345678901234567890123}");
}

// JSON has no notation for NaN or infinity. Writing null keeps the document readable and leaves
// array positions intact.
TEST(JsonWriterTest, WritesNumbersThatAreNotFiniteAsNull)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetNumberField(TEXT("nan"), std::numeric_limits<double>::quiet_NaN());
	Object->SetNumberField(TEXT("inf"), std::numeric_limits<double>::infinity());
	Object->SetArrayField(TEXT("list"), {MakeShared<FJsonValueNumber>(-std::numeric_limits<double>::infinity()), MakeShared<FJsonValueNumber>(1)});
	EXPECT_EQ(Condensed(Object), "{\"nan\":null,\"inf\":null,\"list\":[null,1]}");
	EXPECT_EQ(Pretty(Object), "{\n\t\"nan\": null,\n\t\"inf\": null,\n\t\"list\": [ null, 1 ]\n}");

	FString Out;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out);
	Writer->WriteArrayStart();
	// The streaming calls are checked for float and for double, since each type has its own way to
	// text.
	Writer->WriteValue(std::numeric_limits<float>::quiet_NaN());
	Writer->WriteValue(-std::numeric_limits<double>::infinity());
	Writer->WriteArrayEnd();
	ASSERT_TRUE(Writer->Close());
	EXPECT_EQ(Utf8(Out), "[null,null]");
	EXPECT_TRUE(Parse(Out).IsValid()) << "the text reads back";
}
