/*
 * Checks which JSON texts are accepted, the values they give and the errors they report. Text can
 * be read into a tree by FJsonSerializer, token by token through ReadNext, or from UTF-8, and the
 * tests hold these ways of reading to each other. MalformedCases goes through both the tree and
 * the token reader, while Nested makes text deep enough to reach the general parser or the nesting
 * limit. BuildFromTokens turns a stream of tokens into a tree, so that both results can be
 * compared as condensed text. A failed read gives no value and leaves a message in the reader.
 */
#include "JsonTestText.h"
#include "StringPrinters.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace JsonTestText;

namespace
{
	struct FMalformedCase
	{
		const char* Input;
		const char* Why;
	};

	// Used by two tests: a row added here must be refused by the tree reader and by the token
	// reader, with the same message. Inputs end at their first NUL, so a text containing one
	// cannot be a row. In the row with the escaped quote, the backslash takes away the closing
	// quote and the string runs to the end of the text.
	const FMalformedCase MalformedCases[] = {
		{"", "empty text"},
		{"  \n\t", "only white space"},
		{"{", "object cut off before its closing brace"},
		{"{\"a\":1", "object cut off after a member"},
		{"{\"a\":}", "member without a value"},
		{"{\"a\" 1}", "member without a colon"},
		{"{\"a\":1,}", "trailing comma in an object"},
		{"[1,]", "trailing comma in an array"},
		{"[1 2]", "missing comma"},
		{"{'a':1}", "single quotes"},
		{"{a:1}", "unquoted name"},
		{"{1:1}", "number as a name"},
		{"tru", "cut-off literal"},
		{"truex", "literal run on into a word"},
		{"[nil]", "no such literal"},
		{"Yes", "no such literal"},
		{"{\"a\":true1}", "literal run on into a number"},
		{"NaN", "not a JSON number"},
		{"01", "leading zero"},
		{"1.", "point without digits"},
		{"-", "sign without digits"},
		{"[1e400]", "number out of double range"},
		{"1.8e308", "number that rounds to infinity"},
		{"\"abc", "unterminated string"},
		{"\"\\x41\"", "unknown escape"},
		{"\"ab\\n", "unterminated string ending in an escape"},
		{"\"ab\\", "string cut off after a backslash"},
		{"{\"a\":\"x\\\"}", "escaped quote taken for the closing one"},
		{"\"\\u12\"", "short unicode escape"},
		{"\"\\ud800\"", "lone surrogate escape"},
		{"[1] x", "garbage after the value"},
		{"{} {}", "two values"},
		{"{\"a\":1}}", "extra closing brace"},
		{"]", "closing bracket first"},
		{"/* note */ {}", "comment"},
	};

	// Depth levels of Open ... Close around Innermost.
	FString Nested(const TCHAR* Open, const TCHAR* Innermost, const TCHAR* Close, int32 Depth)
	{
		FString Text;
		// Six characters are what one level of {"a": and } takes. The innermost text is not
		// counted, so this is only a first size and the string may still grow.
		Text.Reserve(Depth * 6);
		for (int32 Level = 0; Level < Depth; ++Level)
		{
			Text += Open;
		}
		// With "[", an empty middle and "]", a depth of 2 gives "[[]]".
		Text += Innermost;
		for (int32 Level = 0; Level < Depth; ++Level)
		{
			Text += Close;
		}
		return Text;
	}
}

TEST(JsonReaderTest, RefusesMalformedTextWithAnErrorMessage)
{
	for (const FMalformedCase& Case : MalformedCases)
	{
		SCOPED_TRACE(Case.Why);
		// The FString copies the text, since the buffer of the conversion lasts only until the end
		// of the statement.
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Case.Input)));
		TSharedPtr<FJsonValue> Value;
		EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Value)) << Case.Input;
		EXPECT_FALSE(Reader->GetErrorMessage().IsEmpty());
		// Nothing of a partly read tree is handed out, even where the error comes after complete
		// members.
		EXPECT_FALSE(Value.IsValid());
	}
}

TEST(JsonReaderTest, ReadsAnObjectOnlyFromObjectText)
{
	struct FCase
	{
		const char* Input;
		bool bObject;
	};
	// The inputs are all valid JSON. Those that are not objects must still fail, with a message,
	// because the caller asked for an object.
	const FCase Cases[] = {{"{}", true}, {" {\"a\":[1]} \r\n", true}, {"[]", false}, {"[{}]", false}, {"\"{}\"", false}, {"1", false}, {"true", false}, {"null", false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Input);
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Case.Input)));
		TSharedPtr<FJsonObject> Object;
		EXPECT_EQ(FJsonSerializer::Deserialize(Reader, Object), Case.bObject);
		EXPECT_EQ(Object.IsValid(), Case.bObject);
		EXPECT_EQ(Reader->GetErrorMessage().IsEmpty(), Case.bObject);
	}

	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(TEXT("[1,\"a\",{}]"));
	TArray<TSharedPtr<FJsonValue>> Array;
	ASSERT_TRUE(FJsonSerializer::Deserialize(Reader, Array));
	ASSERT_EQ(Array.Num(), 3);
	EXPECT_EQ(Array[2]->Type, EJson::Object);
	// The array overload is just as strict: an object is not taken as an array.
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{}")), Array));
}

TEST(JsonReaderTest, ReadsScalarsAndNumbersAsDoubles)
{
	EXPECT_EQ(Parse(TEXT("null"))->Type, EJson::Null);
	EXPECT_TRUE(Parse(TEXT(" false "))->Type == EJson::Boolean && !Parse(TEXT("false"))->AsBool());
	EXPECT_EQ(Utf8(Parse(TEXT("\"a\\tb\""))->AsString()), "a\tb");
	EXPECT_EQ(Parse(TEXT("-12"))->AsNumber(), -12.0);
	// 2^64 - 1 has no exact double; the text and the literal must round to the same neighbour.
	EXPECT_EQ(Parse(TEXT("18446744073709551615"))->AsNumber(), 18446744073709551615.0);
	EXPECT_EQ(Parse(TEXT("123456789012345678901234567890"))->AsNumber(), 123456789012345678901234567890.0);
	EXPECT_EQ(Parse(TEXT("2.5E-3"))->AsNumber(), 0.0025);
}

TEST(JsonReaderTest, KeepsTheFirstPositionAndTheLastValueOfARepeatedName)
{
	TSharedPtr<FJsonObject> Object;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{\"x\":1,\"y\":2,\"X\":{\"z\":3}}")), Object));
	// The three members share two names, as "x" and "X" are the same. The entry stays first, but
	// takes the value and the spelling of the last occurrence.
	ASSERT_EQ(Object->Values.Num(), 2);
	EXPECT_EQ(Object->GetObjectField(TEXT("x"))->GetNumberField(TEXT("z")), 3.0);
	TArray<FString> Keys;
	Object->Values.GetKeys(Keys);
	EXPECT_EQ(Utf8(Keys[0]), "X");
	EXPECT_EQ(Utf8(Keys[1]), "y");
}

TEST(JsonReaderTest, AcceptsNestingUpToTheLimitAndRefusesDeeperText)
{
	// Arrays and objects count alike: exactly this many levels are accepted in either form.
	const int32 Limit = UE::Json::Private::MaxNestingDepth;
	EXPECT_TRUE(Parse(Nested(TEXT("["), TEXT(""), TEXT("]"), Limit)).IsValid());
	EXPECT_TRUE(Parse(Nested(TEXT("{\"a\":"), TEXT("0"), TEXT("}"), Limit)).IsValid());

	// One level too many tests the exact edge. The very deep text must be refused in the same way,
	// without exhausting the stack.
	for (const int32 Depth : {Limit + 1, 100000})
	{
		SCOPED_TRACE(Depth);
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Nested(TEXT("["), TEXT(""), TEXT("]"), Depth));
		TSharedPtr<FJsonValue> Value;
		EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Value));
		// The number is written out, so a change of the limit has to be made here too.
		EXPECT_EQ(Utf8(Reader->GetErrorMessage()), "Nesting deeper than 512 levels");
	}

	TSharedPtr<FJsonObject> Object;
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Nested(TEXT("{\"a\":"), TEXT("0"), TEXT("}"), 100000)), Object));
}

TEST(JsonReaderTest, ReadsUtf16TextAndViewsOfItAndPlacesErrors)
{
	// An escaped character beyond the basic plane becomes its surrogate pair; other text is kept unit for unit.
	const TSharedPtr<FJsonValue> Value = Parse(TEXT("[\"\\ud83d\\ude00\", \"caf\u00e9 \U0001F600\"]"));
	ASSERT_TRUE(Value.IsValid());
	EXPECT_TRUE(Value->AsArray()[0]->AsString().Equals(TEXT("\U0001F600"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Value->AsArray()[1]->AsString().Equals(TEXT("caf\u00e9 \U0001F600"), ESearchCase::CaseSensitive));

	// A byte-order mark before the value is skipped; a NUL ends the text, so anything after one is refused.
	EXPECT_TRUE(Parse(TEXT("\uFEFF{}")).IsValid());
	// The length is given explicitly, because a string made from the literal alone would end at
	// its NUL. The four units are the two braces, the NUL and the "x".
	EXPECT_FALSE(Parse(FString(4, TEXT("{}\0x"))).IsValid());

	// A view is read up to its end, whatever follows it.
	TArray<TSharedPtr<FJsonValue>> Array;
	// The view covers "[1]" and leaves out the second bracket, which would be an error if it were
	// read.
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(FStringView(TEXT("[1]]"), 3)), Array));
	EXPECT_EQ(Array.Num(), 1);

	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(TEXT("{\n  \"a\" 1}"));
	TSharedPtr<FJsonObject> Object;
	EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object));
	// Columns count from 1: on the second line two blanks and the name with its quotes take
	// columns 1 to 5, a blank is 6, and the 1 found in place of a colon is at 7.
	EXPECT_NE(Utf8(Reader->GetErrorMessage()).find("at line 2, column 7"), std::string::npos) << Utf8(Reader->GetErrorMessage());
}

TEST(JsonReaderTest, ReadsLiteralsInAnyCaseAndRawControlCharactersInStrings)
{
	struct FLenientCase
	{
		const TCHAR* Input;
		// The text after reading and writing back. A raw tab comes out as \t, which shows that the
		// character itself was kept in the value.
		const char* Condensed;
		const char* Why;
	};
	const FLenientCase Cases[] = {
		{TEXT("TRUE"), "true", "upper-case literal"},
		{TEXT("[tRuE,False,NULL,nUlL]"), "[true,false,null,null]", "literals in mixed case"},
		{TEXT("{\"Null\":Null}"), "{\"Null\":null}", "a name is kept as it is"},
		{TEXT("\"a\tb\""), "\"a\\tb\"", "raw tab"},
		{TEXT("[\"line\none\",\"\r\u0001\u001f\"]"), "[\"line\\none\",\"\\r\\u0001\\u001f\"]", "raw line feed, carriage return and other control characters"},
		{TEXT("{\"k\tey\":\"\\\"\t\\\\\",\"b\":FALSE}"), "{\"k\\tey\":\"\\\"\\t\\\\\",\"b\":false}", "escapes next to raw characters, in names too"},
		{TEXT("[\"TRUE\",\"\tnull\"]"), "[\"TRUE\",\"\\tnull\"]", "literal words inside strings stay as they are"},
	};
	for (const FLenientCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonValue> Value = Parse(Case.Input);
		ASSERT_TRUE(Value.IsValid());
		EXPECT_EQ(Condensed(Value), Case.Condensed);
	}

	// Errors after a lenient construct are placed in the text as it was given.
	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(TEXT("[\"a\t\u0002b\", TRUE,\n \"c\" x]"));
	TSharedPtr<FJsonValue> Value;
	EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Value));
	EXPECT_NE(Utf8(Reader->GetErrorMessage()).find("at line 2, column 6"), std::string::npos) << Utf8(Reader->GetErrorMessage());
}

TEST(JsonReaderTest, ReadsNumbersAsTheNearestDoubleAndRefusesThoseTooLargeForOne)
{
	// 400 zeros after the point make this 1e-401, far below the smallest double; the long integer
	// is 1 followed by 300 zeros, or 1e300.
	const FString LongFraction = TEXT("0.") + FString::ChrN(400, TCHAR('0')) + TEXT("1");
	const FString LongInteger = TEXT("1") + FString::ChrN(300, TCHAR('0'));
	struct FNumberCase
	{
		FString Input;
		double Expected;
		const char* Why;
	};
	// The last row is 2^53 + 1, halfway between the doubles 2^53 and 2^53 + 2; the tie goes to the
	// even one, 2^53.
	const FNumberCase Cases[] = {
		{TEXT("1e-324"), 0.0, "below the smallest double: zero"},
		{TEXT("-1e-400"), -0.0, "a negative underflow keeps its sign"},
		{LongFraction, 0.0, "a long fraction that underflows"},
		{TEXT("2.4703282292062328e-324"), std::numeric_limits<double>::denorm_min(), "rounds up to the smallest subnormal"},
		{TEXT("1.7976931348623157e308"), std::numeric_limits<double>::max(), "the largest double"},
		{LongInteger, 1e300, "a long integer"},
		{TEXT("0.1"), 0.1, "the nearest double, exactly"},
		{TEXT("9007199254740993"), 9007199254740992.0, "an integer above 2^53 rounds to even"},
	};
	for (const FNumberCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonValue> Value = Parse(TEXT("[") + Case.Input + TEXT("]"));
		ASSERT_TRUE(Value.IsValid());
		const double Number = Value->AsArray()[0]->AsNumber();
		EXPECT_EQ(Number, Case.Expected);
		// 0.0 and -0.0 compare equal, so the sign needs a check of its own.
		EXPECT_EQ(std::signbit(Number), std::signbit(Case.Expected));
	}

	// Too large by exponent, just above the largest double, and by sheer number of digits without
	// an exponent.
	for (const FString& TooLarge : {FString(TEXT("1e400")), FString(TEXT("-1.7976931348623159e308")), TEXT("1") + FString::ChrN(400, TCHAR('0'))})
	{
		SCOPED_TRACE(Utf8(TooLarge.Left(40)));
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(TEXT("{\"a\": ") + TooLarge + TEXT("}"));
		TSharedPtr<FJsonObject> Object;
		EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object));
		// The six characters before the number put its start at column 7. The error points there,
		// whatever the length of the number.
		EXPECT_EQ(Utf8(Reader->GetErrorMessage()), "Number too big to be stored in double. at line 1, column 7");
	}
}

TEST(JsonReaderTest, ReadsEverydayTextAsWhenItIsNestedDeep)
{
	// Everyday text is read in one pass; text nested deeper than that pass goes is read by the general parser. Each
	// row must give the same tree read as it stands and read at the bottom of 300 arrays.
	constexpr int32 DeepLevels = 300;
	struct FAgreementCase
	{
		const TCHAR* Input;
		const char* Why;
	};
	const FAgreementCase Cases[] = {
		{TEXT("{\"type\":\"content_block_delta\",\"index\":3,\"delta\":{\"type\":\"text_delta\",\"text\":\"Hi \\\"there\\\"\\n\"}}"), "an event of a model stream"},
		{TEXT("\"caf\u00e9 \u4f60\u597d \U0001F6AA\""), "multi-byte characters and a surrogate pair as they stand"},
		{TEXT("\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t\""), "every short escape"},
		{TEXT("\"\\u00e9\\u4F60\\u0041 \\ud83d\\udeaa\""), "unicode escapes in both letter cases and an escaped surrogate pair"},
		{TEXT("\"a\\u0000b\""), "an escaped NUL"},
		{TEXT("[0, -0, 7, -7, 123456789012345678, -123456789012345678, 9007199254740993]"), "integers of up to 18 digits"},
		{TEXT("[1234567890123456789, -9223372036854775808, 18446744073709551616]"), "integers of more digits"},
		{TEXT("[0.1, -0.0, 1e-400, 2.5E+3, 1e2, -1.7976931348623157e308]"), "fractions and exponents"},
		{TEXT(" \r\n\t{ \"a\" : [ true , false , null ] , \"b\" : { } , \"c\" : [ ] } \n"), "white space everywhere"},
		{TEXT("{\"Name\":1,\"name\":2,\"other\":3}"), "a name repeated in another letter case"},
		{TEXT("{\"\":\"\"}"), "an empty name and string"},
		{TEXT("[TRUE, \"tab\there\"]"), "a literal in capitals and a raw control character"},
		{TEXT("{\"a\":{\"b\":{\"c\":1,\"d\":[{\"e\":2},{}]},\"g\":4},\"h\":{\"i\":\"x\"},\"j\":5}"), "objects in objects, with members before and after each"},
		{TEXT("{\"a\":1,\"b\":{\"a\":2,\"A\":3,\"c\":4},\"A\":5}"), "a name repeated in another letter case inside an object and around it"},
		{TEXT("{\"a\":{\"b\":\"x\\ny\",\"c\":{\"d\":TRUE}},\"e\":\"a\\nb\tc\"}"), "a capital literal and a raw control character after members and escapes"},
		{TEXT("[\"\\nan escape first and last\\t\", \"\\n\\n\\n\", \"\\u0041\\\\\\\"\"]"), "strings that start or end with an escape or are only escapes"},
	};
	// Peels off one array per level. A level that does not hold exactly one element gives null,
	// which ends the loop and fails the validity check of the caller.
	const auto Unwrap = [](TSharedPtr<FJsonValue> Value, int32 Levels)
	{
		for (int32 Level = 0; Level < Levels && Value.IsValid(); ++Level)
		{
			Value = Value->AsArray().Num() == 1 ? Value->AsArray()[0] : nullptr;
		}
		return Value;
	};
	for (const FAgreementCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonValue> AsItStands = Parse(Case.Input);
		const TSharedPtr<FJsonValue> Deep = Unwrap(Parse(Nested(TEXT("["), Case.Input, TEXT("]"), DeepLevels)), DeepLevels);
		ASSERT_TRUE(AsItStands.IsValid());
		ASSERT_TRUE(Deep.IsValid());
		// Compared as text, because comparing the values themselves would ignore the case of names
		// and strings and the order of members.
		EXPECT_EQ(Condensed(AsItStands), Condensed(Deep));
	}

	// "-0" is the integer 0 either way; "-0.0" keeps its sign.
	for (const TSharedPtr<FJsonValue>& Zeros : {Parse(TEXT("[-0, -0.0]")), Unwrap(Parse(Nested(TEXT("["), TEXT("[-0, -0.0]"), TEXT("]"), DeepLevels)), DeepLevels)})
	{
		ASSERT_TRUE(Zeros.IsValid());
		// Without a point or an exponent the text is read as an integer, which has no negative
		// zero. This is checked through signbit, as -0.0 == 0.0 holds.
		EXPECT_FALSE(std::signbit(Zeros->AsArray()[0]->AsNumber()));
		EXPECT_TRUE(std::signbit(Zeros->AsArray()[1]->AsNumber()));
	}
}

// Strings are scanned several characters at a time and their escapes decoded in place: wherever an escape or the
// closing quote falls among those characters, the string must decode to the same text. A second string follows, so
// that the first one's end is never in the last few characters of the text.
TEST(JsonReaderTest, DecodesEscapesWhereverTheyFallInAString)
{
	struct FEscapeCase
	{
		const TCHAR* Escaped;
		// What Escaped must become. Plain text is put around both, so with two characters before
		// and one after, ab\n\/a has to give "ab", a line feed, "/" and "a".
		const TCHAR* Decoded;
		const char* Why;
	};
	const FEscapeCase Cases[] = {
		{TEXT(""), TEXT(""), "no escape"},
		{TEXT("\\\\"), TEXT("\\"), "an escaped backslash"},
		{TEXT("\\\\\\\""), TEXT("\\\""), "an escaped backslash and an escaped quote"},
		{TEXT("\\n\\/"), TEXT("\n/"), "two escapes in a row"},
		{TEXT("\\u00e9x\\u4F60"), TEXT("\u00e9x\u4f60"), "unicode escapes with a character between them"},
		{TEXT("\\t\x01"), TEXT("\t\x01"), "a raw control character after an escape"},
	};
	// Seventeen characters, one more than the sixteen bytes scanned at a time, so that the escape
	// falls on every position of a block and just behind it.
	const FString Plain = TEXT("abcdefghijklmnopq");
	for (const FEscapeCase& Case : Cases)
	{
		for (int32 Before = 0; Before <= Plain.Len(); ++Before)
		{
			// Moves the closing quote relative to the escape, independently of where the escape
			// starts.
			for (int32 After = 0; After <= 9; ++After)
			{
				SCOPED_TRACE(std::string(Case.Why) + ", " + std::to_string(Before) + " characters before, " + std::to_string(After) + " after");
				const TSharedPtr<FJsonValue> Value =
					Parse(TEXT("[\"") + Plain.Left(Before) + Case.Escaped + Plain.Left(After) + TEXT("\", \"the second string\"]"));
				ASSERT_TRUE(Value.IsValid());
				// A closing quote that was missed or taken too early would change the number of
				// strings or break the text.
				ASSERT_EQ(Value->AsArray().Num(), 2);
				EXPECT_EQ(Utf8(Value->AsArray()[0]->AsString()), Utf8(Plain.Left(Before) + Case.Decoded + Plain.Left(After)));
				EXPECT_EQ(Utf8(Value->AsArray()[1]->AsString()), "the second string");

				// The UTF-8 reader scans sixteen bytes at a time.
				const TSharedPtr<FJsonValue> FromUtf8 = ParseUtf8(Utf8(TEXT("[\"") + Plain.Left(Before) + Case.Escaped + Plain.Left(After) + TEXT("\", \"the second string\"]")));
				ASSERT_TRUE(FromUtf8.IsValid());
				// The UTF-16 result was checked against the expected text just above, so it can
				// serve as the reference here.
				EXPECT_EQ(Condensed(FromUtf8), Condensed(Value));

				// The token reader decodes into the string it keeps from token to token, then reads the second over it.
				const TSharedRef<TJsonReader<>> Tokens = TJsonReaderFactory<>::Create(TEXT("[\"") + Plain.Left(Before) + Case.Escaped + Plain.Left(After) + TEXT("\", \"the second string\"]"));
				EJsonNotation Notation;
				ASSERT_TRUE(Tokens->ReadNext(Notation) && Notation == EJsonNotation::ArrayStart);
				ASSERT_TRUE(Tokens->ReadNext(Notation) && Notation == EJsonNotation::String);
				// Has to be read before the next token, because the reader reuses the same string
				// for it.
				EXPECT_EQ(Utf8(Tokens->GetValueAsString()), Utf8(Plain.Left(Before) + Case.Decoded + Plain.Left(After)));
				ASSERT_TRUE(Tokens->ReadNext(Notation) && Notation == EJsonNotation::String);
				// Anything left over from the first string, which may be longer, would show up
				// here.
				EXPECT_EQ(Utf8(Tokens->GetValueAsString()), "the second string");
			}
		}
	}
}

namespace
{
	// The tokens a reader hands out, separated by spaces: a member's name and "=" before its value's first token.
	std::string Transcript(const FString& Text)
	{
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
		std::string Out;
		EJsonNotation Notation;
		// An error is handed out as a token of its own, with ReadNext returning true, before
		// further reads return false. A true result alone therefore does not mean that the text is
		// good.
		while (Reader->ReadNext(Notation))
		{
			// Elements of arrays, the root and closing tokens have no name, so they appear without
			// "=".
			if (!Reader->GetIdentifier().IsEmpty())
			{
				Out += Utf8(Reader->GetIdentifier()) + "=";
			}
			switch (Notation)
			{
			case EJsonNotation::ObjectStart: Out += "{"; break;
			case EJsonNotation::ObjectEnd: Out += "}"; break;
			case EJsonNotation::ArrayStart: Out += "["; break;
			case EJsonNotation::ArrayEnd: Out += "]"; break;
			case EJsonNotation::String: Out += "\"" + Utf8(Reader->GetValueAsString()) + "\""; break;
			// With no minimum of fraction digits, 1 is written as "1" and -2.5 as "-2.5".
			case EJsonNotation::Number: Out += Utf8(FString::SanitizeFloat(Reader->GetValueAsNumber(), 0)); break;
			case EJsonNotation::Boolean: Out += Reader->GetValueAsBoolean() ? "true" : "false"; break;
			case EJsonNotation::Null: Out += "null"; break;
			case EJsonNotation::Error: Out += "error"; break;
			}
			Out += " ";
		}
		// Once the text has ended or failed, every further read says so again.
		EXPECT_FALSE(Reader->ReadNext(Notation));
		return Out;
	}

	// Builds the value whose first token, Notation, was just read, as the tree reader would; null on an error.
	TSharedPtr<FJsonValue> BuildFromTokens(TJsonReader<>& Reader, EJsonNotation Notation)
	{
		switch (Notation)
		{
		case EJsonNotation::ObjectStart:
		{
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			while (Reader.ReadNext(Notation) && Notation != EJsonNotation::ObjectEnd)
			{
				// Copied before the member is built, since reading a nested value changes the
				// reader's current name.
				const FString Name = Reader.GetIdentifier();
				TSharedPtr<FJsonValue> Member = BuildFromTokens(Reader, Notation);
				if (!Member.IsValid())
				{
					// An error token arrives here like a member: the nested call returns null for
					// it, and the null is passed up through all levels.
					return nullptr;
				}
				// A name that is already there in another case has its value replaced, which
				// matches how the tree reader treats repeated names.
				Object->Values.Add(Name, Member);
			}
			// The loop also ends when there are no more tokens. Only a real closing token makes
			// the object complete.
			return Notation == EJsonNotation::ObjectEnd ? TSharedPtr<FJsonValue>(MakeShared<FJsonValueObject>(Object)) : nullptr;
		}
		case EJsonNotation::ArrayStart:
		{
			TArray<TSharedPtr<FJsonValue>> Elements;
			while (Reader.ReadNext(Notation) && Notation != EJsonNotation::ArrayEnd)
			{
				TSharedPtr<FJsonValue> Element = BuildFromTokens(Reader, Notation);
				if (!Element.IsValid())
				{
					return nullptr;
				}
				Elements.Add(Element);
			}
			return Notation == EJsonNotation::ArrayEnd ? TSharedPtr<FJsonValue>(MakeShared<FJsonValueArray>(Elements)) : nullptr;
		}
		case EJsonNotation::String: return MakeShared<FJsonValueString>(Reader.GetValueAsString());
		case EJsonNotation::Number: return MakeShared<FJsonValueNumber>(Reader.GetValueAsNumber());
		case EJsonNotation::Boolean: return MakeShared<FJsonValueBoolean>(Reader.GetValueAsBoolean());
		case EJsonNotation::Null: return MakeShared<FJsonValueNull>();
		// Reached by an error token, or by a closing token where a value should start.
		default: return nullptr;
		}
	}
}

// The token reader accepts exactly what the tree reader accepts, with the same values, and fails the rest with the
// same message: everyday text (read by the shared one-pass lexer), text only the general parser reads (from its
// start or after the lexer has handed out tokens) and every malformed text above.
TEST(JsonReaderTest, TokenReaderAcceptsWhatTheTreeReaderAcceptsAndFailsWithItsError)
{
	// Besides everyday text, the rows include constructs that need the general parser at the
	// start, in the middle or near the end, nesting on both sides of the limit, and strings of
	// very different lengths. Some are invalid on purpose: whether a row should pass is not noted
	// here but decided by the tree reader.
	TArray<FString> Texts = {
		TEXT("{\"type\":\"content_block_delta\",\"index\":3,\"delta\":{\"type\":\"text_delta\",\"text\":\"Hi \\\"there\\\"\\n\"}}"),
		TEXT(" [1, -0, 2.5e-3, \"\\u00e9\\/\", true, false, null, {}, [], {\"a\":{\"b\":[{}]}}] \r\n"),
		TEXT("{\"x\":1,\"y\":2,\"X\":{\"z\":3}}"),
		TEXT("\"root string\""),
		TEXT("-12"),
		TEXT("\uFEFF{\"bom\":true}"),
		TEXT("{\"a\":\"x\",\"b\":TRUE,\"c\":[Null]}"),
		TEXT("[\"a\tb\", 1]"),
		TEXT("{\"emoji\":\"\\ud83d\\ude00\",\"after\":1}"),
		TEXT("[1, 123456789012345678901234567890, 18446744073709551615]"),
		Nested(TEXT("["), TEXT("1"), TEXT("]"), 64),
		Nested(TEXT("{\"a\":"), TEXT("0"), TEXT("}"), 65),
		Nested(TEXT("["), TEXT(""), TEXT("]"), UE::Json::Private::MaxNestingDepth),
		Nested(TEXT("["), TEXT(""), TEXT("]"), UE::Json::Private::MaxNestingDepth + 1),
		TEXT("{\"a\":1,\"b\":TRUE x}"),
		TEXT("[\"\\ud800\"]"),
		TEXT("\uFEFF[1,]"),
		// Strings shorter and longer than the room the token reader's string makes for the rest of the text, one with
		// escapes after them, and a name longer than a string's inline room.
		TEXT("{\"a\":\"x\",\"a name longer than the inline room\":\"") + FString::ChrN(300, TCHAR('y')) + TEXT("\",\"b\":\"z\",\"c\":\"")
			+ FString::ChrN(200, TCHAR('w')) + TEXT("\\n\\\"") + FString::ChrN(300, TCHAR('v')) + TEXT("\",\"d\":\"\"}"),
		TEXT("[\"\",\"") + FString::ChrN(20, TCHAR('s')) + TEXT("\",") + FString::ChrN(600, TCHAR(' ')) + TEXT("\"") + FString::ChrN(400, TCHAR('t')) + TEXT("\"]"),
	};
	for (const FMalformedCase& Case : MalformedCases)
	{
		Texts.Add(UTF8_TO_TCHAR(Case.Input));
	}
	for (const FString& Text : Texts)
	{
		SCOPED_TRACE(Utf8(Text.Left(80)));
		const TSharedRef<TJsonReader<>> TreeReader = TJsonReaderFactory<>::Create(Text);
		TSharedPtr<FJsonValue> Tree;
		// The tree reader's verdict, value and message are what the token reader is measured
		// against.
		const bool bTree = FJsonSerializer::Deserialize(TreeReader, Tree);

		const TSharedRef<TJsonReader<>> TokenReader = TJsonReaderFactory<>::Create(Text);
		EJsonNotation Notation;
		TSharedPtr<FJsonValue> Built;
		if (TokenReader->ReadNext(Notation))
		{
			Built = BuildFromTokens(*TokenReader, Notation);
		}
		// A complete value is not enough. For "[1] x" the array is built, but one more read hands
		// out an error token instead of ending, so the text counts as refused.
		const bool bTokens = Built.IsValid() && !TokenReader->ReadNext(Notation) && TokenReader->GetErrorMessage().IsEmpty();

		ASSERT_EQ(bTokens, bTree);
		// Includes the position where the message has one. For accepted text both messages are
		// empty.
		EXPECT_EQ(Utf8(TokenReader->GetErrorMessage()), Utf8(TreeReader->GetErrorMessage()));
		if (bTree)
		{
			EXPECT_EQ(Condensed(Built), Condensed(Tree));
		}
		else
		{
			// After a failure the reader stays failed: it returns false, yet still reports the
			// error notation, so a caller can tell this from a normal end.
			EXPECT_FALSE(TokenReader->ReadNext(Notation));
			EXPECT_EQ(Notation, EJsonNotation::Error);
		}
	}
}

// Only space, tab, line feed and carriage return separate tokens. Every unit below 0x80 and a few other spaces are
// put at every place white space may stand: both readers accept the text exactly for those four, and with the same value.
TEST(JsonReaderTest, BothReadersTakeExactlyTheFourJsonWhiteSpaceCharactersBetweenTokens)
{
	TArray<TCHAR> Units;
	// Starts at 0, so NUL is among the units that must be refused.
	for (int32 Unit = 0; Unit < 0x80; ++Unit)
	{
		Units.Add(static_cast<TCHAR>(Unit));
	}
	// The last two units, 0x0120 and 0x0109, have the low bytes of a space and a tab: a check that
	// looked at only one byte would accept them. 0xFEFF may stand as a mark at the very start, but
	// here it also stands between tokens and must be refused.
	Units.Append({TCHAR(0x85), TCHAR(0xA0), TCHAR(0x1680), TCHAR(0x2028), TCHAR(0x3000), TCHAR(0xFEFF), TCHAR(0x0120), TCHAR(0x0109)});
	for (const TCHAR Unit : Units)
	{
		SCOPED_TRACE(static_cast<int32>(Unit));
		// Made with an explicit length, so that the unit is taken as it is, even a NUL.
		const FString U(1, &Unit);
		// The unit stands at ten places: around the braces and brackets, the name, the colon, the
		// comma and both elements. One place where it is refused is enough to fail the text.
		const FString Text = U + TEXT("{") + U + TEXT("\"a\"") + U + TEXT(":") + U + TEXT("[") + U + TEXT("1") + U + TEXT(",") + U + TEXT("\"b\"") + U + TEXT("]") + U + TEXT("}") + U;
		const bool bWhiteSpace = Unit == TCHAR(' ') || Unit == TCHAR('\t') || Unit == TCHAR('\n') || Unit == TCHAR('\r');

		const TSharedPtr<FJsonValue> Tree = Parse(Text);
		const TSharedRef<TJsonReader<>> TokenReader = TJsonReaderFactory<>::Create(Text);
		EJsonNotation Notation;
		const TSharedPtr<FJsonValue> Built = TokenReader->ReadNext(Notation) ? BuildFromTokens(*TokenReader, Notation) : nullptr;
		// Accepted means a complete value, no token after it and no message; white space behind
		// the root must not count as a token.
		const bool bTokens = Built.IsValid() && !TokenReader->ReadNext(Notation) && TokenReader->GetErrorMessage().IsEmpty();

		ASSERT_EQ(Tree.IsValid(), bWhiteSpace);
		ASSERT_EQ(bTokens, bWhiteSpace);
		if (bWhiteSpace)
		{
			// The white space leaves no trace in the value, whichever of the four characters it
			// was.
			EXPECT_EQ(Condensed(Tree), "{\"a\":[1,\"b\"]}");
			EXPECT_EQ(Condensed(Built), Condensed(Tree));
		}
	}
}

TEST(JsonReaderTest, TokenReaderHandsOutEveryTokenUntilTheEndOrTheFirstError)
{
	struct FTokenCase
	{
		const TCHAR* Input;
		// In the form that Transcript writes, with a space after each token, the last one
		// included.
		const char* Tokens;
		const char* Why;
	};
	// Tokens before an error are still handed out, so a caller may already have acted on part of a
	// text that fails later. Repeated names are both reported too, as the token reader builds no
	// object in which one could replace the other.
	const FTokenCase Cases[] = {
		{TEXT("{\"a\":1,\"b\":[true,null,\"x\"],\"A\":{\"c\":-2.5}}"), "{ a=1 b=[ true null \"x\" ] A={ c=-2.5 } } ", "both members of one name, closers unnamed"},
		{TEXT(" \"s\" "), "\"s\" ", "a string at the root"},
		{TEXT("{\"a\":\"x\",\"b\":FALSE,\"c\":[1]}"), "{ a=\"x\" b=false c=[ 1 ] } ", "a literal the lexer leaves to the general parser, midway"},
		{TEXT("{\"a\":1,\"b\":tru}"), "{ a=1 error ", "the error after the tokens before it"},
		{TEXT("{\"a\":1} x"), "{ a=1 } error ", "text after the root"},
		{TEXT("[1,2"), "[ 1 2 error ", "text cut off"},
		{TEXT(""), "error ", "no text"},
	};
	for (const FTokenCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(Transcript(Case.Input), Case.Tokens);
	}
}

TEST(JsonReaderTest, TokenReaderSkipsNestedValuesToTheirEnd)
{
	const TSharedRef<TJsonReader<>> Reader =
		TJsonReaderFactory<>::Create(TEXT("{\"skip\":{\"x\":[1,{\"y\":2}],\"z\":{}},\"arr\":[[1],{\"z\":[]}],\"after\":true}"));
	EJsonNotation Notation;
	ASSERT_TRUE(Reader->ReadNext(Notation) && Notation == EJsonNotation::ObjectStart);
	// The start of the value of "skip". SkipObject is called once this token has been read and
	// goes on to the matching end, past the array and the objects inside.
	ASSERT_TRUE(Reader->ReadNext(Notation) && Notation == EJsonNotation::ObjectStart);
	EXPECT_TRUE(Reader->SkipObject());
	// The next token belongs to the following member; nothing of the skipped value is handed out,
	// not even its closing brace.
	ASSERT_TRUE(Reader->ReadNext(Notation) && Notation == EJsonNotation::ArrayStart);
	EXPECT_EQ(Utf8(Reader->GetIdentifier()), "arr");
	// The inner arrays and the object inside have ends of their own, which must not be taken for
	// the end of "arr".
	EXPECT_TRUE(Reader->SkipArray());
	ASSERT_TRUE(Reader->ReadNext(Notation) && Notation == EJsonNotation::Boolean);
	EXPECT_EQ(Utf8(Reader->GetIdentifier()), "after");
	EXPECT_TRUE(Reader->GetValueAsBoolean());
	// Skipping has not upset the count of open levels: the end of the root is still reported, and
	// after it the text is over.
	ASSERT_TRUE(Reader->ReadNext(Notation) && Notation == EJsonNotation::ObjectEnd);
	EXPECT_FALSE(Reader->ReadNext(Notation));

	const TSharedRef<TJsonReader<>> CutOff = TJsonReaderFactory<>::Create(TEXT("{\"skip\":{\"x\":[1,"));
	// Two reads enter the root and then the value of "skip", which the text cuts off inside an
	// array.
	ASSERT_TRUE(CutOff->ReadNext(Notation) && CutOff->ReadNext(Notation));
	// Skipping still parses what it passes over, so a missing end makes it return false and leave
	// a message.
	EXPECT_FALSE(CutOff->SkipObject());
	EXPECT_FALSE(CutOff->GetErrorMessage().IsEmpty());
}
