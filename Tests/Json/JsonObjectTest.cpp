/*
 * Pins down how JSON objects and values behave once they are in memory: looking up members,
 * converting between kinds, editing, copying and comparing. Objects are either parsed from text or
 * built with setters, then checked through getters or by writing them back as condensed text.
 * Names match without regard to case throughout. A read that does not fit gives false or a default
 * value, so callers can go on without a null check. Member order matters when writing but not when
 * comparing.
 */
#include "JsonTestText.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

using namespace JsonTestText;

namespace
{
	// The result of the parse is not returned: on failure the object stays null, which is why
	// callers assert that it is valid before using it.
	TSharedPtr<FJsonObject> ParseObject(const TCHAR* Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
		return Object;
	}
}

TEST(JsonObjectTest, FindsFieldNamesWithoutRegardToCase)
{
	const TSharedPtr<FJsonObject> Args = ParseObject(TEXT("{\"Blueprint\":\"/Game/BP\",\"Operations\":[{}],\"Compile\":true}"));
	ASSERT_TRUE(Args.IsValid());
	EXPECT_TRUE(Args->HasField(TEXT("BLUEPRINT")));
	EXPECT_EQ(Utf8(Args->GetStringField(TEXT("blueprint"))), "/Game/BP");
	// Both the name and the kind have to match: the same member is refused when asked for as a
	// string.
	EXPECT_TRUE(Args->HasTypedField<EJson::Array>(TEXT("operations")));
	EXPECT_FALSE(Args->HasTypedField<EJson::String>(TEXT("operations")));
	EXPECT_TRUE(Args->GetBoolField(TEXT("compile")));
	const TArray<TSharedPtr<FJsonValue>>* Operations = nullptr;
	ASSERT_TRUE(Args->TryGetArrayField(TEXT("OPERATIONS"), Operations));
	EXPECT_EQ(Operations->Num(), 1);
}

TEST(JsonObjectTest, FindsFieldNamesWithoutRegardToCaseInObjectsOfEverySize)
{
	// A few members are compared one by one, more are found through a hash of the name: both ignore case alike,
	// also after a removal.
	for (const int32 NumMembers : {1, 8, 9, 20})
	{
		SCOPED_TRACE(NumMembers);
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		for (int32 Index = 0; Index < NumMembers; ++Index)
		{
			Object->SetNumberField(FString::Printf(TEXT("Member%d"), Index), Index);
		}
		for (int32 Index = 0; Index < NumMembers; ++Index)
		{
			EXPECT_EQ(Object->GetNumberField(FString::Printf(TEXT("MEMBER%d"), Index)), Index);
			EXPECT_EQ(Object->GetNumberField(FString::Printf(TEXT("member%d"), Index)), Index);
		}
		// The common beginning of all the names is not a match, and neither is the first index
		// that was not added.
		EXPECT_FALSE(Object->HasField(TEXT("Member")));
		EXPECT_FALSE(Object->HasField(FString::Printf(TEXT("Member%d"), NumMembers)));
		Object->RemoveField(TEXT("MEMBER0"));
		EXPECT_FALSE(Object->HasField(TEXT("member0")));
		EXPECT_EQ(Object->Values.Num(), NumMembers - 1);
		// The last member must still be found after the removal: with 20 members, Member19 reads
		// 19. With one member it was the removed one, so the getter gives its default of 0.
		EXPECT_EQ(Object->GetNumberField(FString::Printf(TEXT("mEmBeR%d"), NumMembers - 1)), NumMembers == 1 ? 0 : NumMembers - 1);
	}
}

TEST(JsonObjectTest, TryGetNumberFieldAlsoReadsATextHoldingANumber)
{
	struct FCase
	{
		const char* Json;
		bool bReads;
		// Checked only in rows where bReads is true.
		double Number;
		const char* Why;
	};
	// A text counts as numeric with an optional sign, digits and at most one point. Exponents and
	// surrounding blanks are refused here, although "1e3" without quotes would be a valid JSON
	// number.
	const FCase Cases[] = {
		{"20", true, 20, "a JSON number"},
		{"\"20\"", true, 20, "a text holding a whole number"},
		{"\"-2.5\"", true, -2.5, "a text holding a signed fraction"},
		{"\"+7\"", true, 7, "a leading plus"},
		{"\"\"", false, 0, "an empty text"},
		{"\"abc\"", false, 0, "a text that is no number"},
		{"\"1e3\"", false, 0, "an exponent is not numeric text"},
		{"\" 20\"", false, 0, "white space is not numeric text"},
		{"\"1.2.3\"", false, 0, "two points"},
		{"true", true, 1, "a boolean reads as 1 or 0"},
		{"null", false, 0, "null"},
		{"[20]", false, 0, "an array"},
		{"{}", false, 0, "an object"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetField(TEXT("limit"), Parse(FString(UTF8_TO_TCHAR(Case.Json))));
		double Number = -1;
		EXPECT_EQ(Object->TryGetNumberField(TEXT("LIMIT"), Number), Case.bReads);
		if (Case.bReads)
		{
			EXPECT_EQ(Number, Case.Number);
			int32 Integer = 0;
			EXPECT_TRUE(Object->TryGetNumberField(TEXT("limit"), Integer));
			// The integer read rounds halves away from zero just as std::round does: "-2.5" gives
			// -3.
			EXPECT_EQ(Integer, static_cast<int32>(std::round(Case.Number)));
		}
	}
	double Missing = -1;
	EXPECT_FALSE(MakeShared<FJsonObject>()->TryGetNumberField(TEXT("limit"), Missing));
	// A missing field leaves the output as the caller set it.
	EXPECT_EQ(Missing, -1);
}

TEST(JsonObjectTest, IntegerReadsRoundHalfAwayFromZeroAndRefuseOutOfRangeValues)
{
	struct FCase
	{
		double Number;
		bool bInt32;
		int32 Int32;
		// For uint32 and int64 only acceptance is checked, not the value read.
		bool bUInt32;
		bool bInt64;
		const char* Why;
	};
	// The range is judged after rounding: 2147483647.6 becomes 2147483648, too large for int32 but
	// not for uint32. The sign is judged before it: -0.4 reads as 0 for int32, yet is refused for
	// uint32. The int32 minimum is written as -2147483647 - 1 because 2147483648 does not fit an
	// int literal.
	const FCase Cases[] = {
		{2.5, true, 3, true, true, "half rounds up"},
		{-2.5, true, -3, false, true, "negative half rounds down; unsigned refuses negatives"},
		{2.4, true, 2, true, true, "below half rounds down"},
		{2147483647.0, true, 2147483647, true, true, "int32 maximum"},
		{2147483647.6, false, 0, true, true, "above the int32 maximum"},
		{-2147483648.0, true, -2147483647 - 1, false, true, "int32 minimum"},
		{4294967296.0, false, 0, false, true, "above the uint32 maximum"},
		{9223372036854775808.0, false, 0, false, false, "2^63 is beyond int64"},
		{-0.4, true, 0, false, true, "a small negative fraction is still negative for unsigned reads"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FJsonValueNumber Value(Case.Number);
		int32 Int32 = 0;
		uint32 UInt32 = 0;
		int64 Int64 = 0;
		EXPECT_EQ(Value.TryGetNumber(Int32), Case.bInt32);
		if (Case.bInt32)
		{
			EXPECT_EQ(Int32, Case.Int32);
		}
		EXPECT_EQ(Value.TryGetNumber(UInt32), Case.bUInt32);
		EXPECT_EQ(Value.TryGetNumber(Int64), Case.bInt64);
	}
	uint64 UInt64 = 0;
	// 2^64 is one above the uint64 maximum and must be refused. 2^53 below it is exactly
	// representable as a double, so it has to come back unchanged.
	EXPECT_FALSE(FJsonValueNumber(18446744073709551616.0).TryGetNumber(UInt64));
	EXPECT_TRUE(FJsonValueNumber(9007199254740992.0).TryGetNumber(UInt64));
	EXPECT_EQ(UInt64, 9007199254740992ull);
}

TEST(JsonObjectTest, ValuesConvertBetweenKindsAsTheEngineDoes)
{
	FString String;
	EXPECT_TRUE(FJsonValueNumber(1234).TryGetString(String));
	EXPECT_EQ(Utf8(String), "1234");
	EXPECT_EQ(Utf8(FJsonValueNumber(2.5).AsString()), "2.5");
	EXPECT_EQ(Utf8(FJsonValueBoolean(true).AsString()), "true");
	EXPECT_EQ(FJsonValueBoolean(true).AsNumber(), 1.0);
	EXPECT_TRUE(FJsonValueNumber(-3).AsBool());
	EXPECT_FALSE(FJsonValueNumber(0).AsBool());
	EXPECT_TRUE(FJsonValueString(TEXT("True")).AsBool());
	EXPECT_TRUE(FJsonValueString(TEXT("yes")).AsBool());
	EXPECT_FALSE(FJsonValueString(TEXT("off")).AsBool());
	// This kind holds its number as text, and unlike TryGetNumberField on a string it accepts an
	// exponent.
	EXPECT_TRUE(FJsonValueNumberString(TEXT("1e3")).AsNumber() == 1000.0);

	const FJsonValueArray Array(TArray<TSharedPtr<FJsonValue>>{MakeShared<FJsonValueNumber>(1)});
	// Arrays and objects have no text form: the Try variant reports that, while AsString gives an
	// empty string.
	EXPECT_FALSE(Array.TryGetString(String));
	EXPECT_TRUE(Array.AsString().IsEmpty());
	EXPECT_FALSE(FJsonValueObject(MakeShared<FJsonObject>()).TryGetString(String));
	EXPECT_TRUE(FJsonValueNull().AsString().IsEmpty());
	EXPECT_TRUE(FJsonValueNull().IsNull());
	// The reference outlives the temporary value it was read from. That works because it refers to
	// the shared empty object, which does not belong to the temporary.
	const TSharedPtr<FJsonObject>& NotAnObject = FJsonValueString(TEXT("x")).AsObject();
	ASSERT_TRUE(NotAnObject.IsValid()) << "a value of another kind reads as the shared empty object";
	EXPECT_EQ(NotAnObject->Values.Num(), 0);
	// Shared pointers compare by address, so this shows one common object and not merely two empty
	// ones.
	EXPECT_EQ(NotAnObject, FJsonValueNull().AsObject());
	EXPECT_TRUE(FJsonValueString(TEXT("x")).AsArray().IsEmpty());
}

TEST(JsonObjectTest, GettersReturnDefaultsForMissingOrMistypedFields)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"text\":\"a\",\"list\":[1],\"child\":{\"k\":1},\"none\":null}"));
	ASSERT_TRUE(Object.IsValid());
	EXPECT_TRUE(Object->GetStringField(TEXT("missing")).IsEmpty());
	EXPECT_TRUE(Object->GetStringField(TEXT("list")).IsEmpty());
	EXPECT_EQ(Object->GetNumberField(TEXT("missing")), 0.0);
	EXPECT_EQ(Object->GetNumberField(TEXT("text")), 0.0);
	EXPECT_FALSE(Object->GetBoolField(TEXT("missing")));
	EXPECT_TRUE(Object->GetArrayField(TEXT("missing")).IsEmpty());
	EXPECT_TRUE(Object->GetArrayField(TEXT("text")).IsEmpty());
	EXPECT_EQ(Object->GetArrayField(TEXT("list")).Num(), 1);
	EXPECT_EQ(Object->GetObjectField(TEXT("list"))->Values.Num(), 0) << "the shared empty object";
	EXPECT_EQ(Object->GetObjectField(TEXT("missing"))->Values.Num(), 0);
	EXPECT_EQ(Object->GetObjectField(TEXT("child"))->GetNumberField(TEXT("K")), 1.0);
	// GetField gives a null-kind value for a missing name, so its Type can be read directly;
	// TryGetField gives an invalid pointer instead.
	EXPECT_EQ(Object->GetField<EJson::None>(TEXT("missing"))->Type, EJson::Null);
	EXPECT_FALSE(Object->TryGetField(TEXT("missing")).IsValid());
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("none")));

	const TSharedPtr<FJsonObject>* Child = nullptr;
	// The Try getters also refuse a member that exists but is of another kind, including null read
	// as a boolean.
	EXPECT_FALSE(Object->TryGetObjectField(TEXT("list"), Child));
	FString Text;
	EXPECT_FALSE(Object->TryGetStringField(TEXT("child"), Text));
	bool bFlag = true;
	EXPECT_FALSE(Object->TryGetBoolField(TEXT("none"), bFlag));
}

TEST(JsonObjectTest, SettingAnExistingFieldReplacesItInPlace)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("a"), TEXT("1"));
	Object->SetNumberField(TEXT("b"), 2);
	Object->SetBoolField(TEXT("c"), true);
	// Changes the kind from string to number as well, while the member keeps its place in front of
	// "b".
	Object->SetNumberField(TEXT("a"), 9);
	EXPECT_EQ(Condensed(Object), "{\"a\":9,\"b\":2,\"c\":true}");

	Object->RemoveField(TEXT("B"));
	EXPECT_EQ(Condensed(Object), "{\"a\":9,\"c\":true}");
	// Members added after a removal go to the end: the text keeps the order of insertion.
	Object->SetArrayField(TEXT("e"), {});
	// A null object pointer is stored as a JSON null, not left out.
	Object->SetObjectField(TEXT("d"), nullptr);
	EXPECT_EQ(Condensed(Object), "{\"a\":9,\"c\":true,\"e\":[],\"d\":null}");
}

TEST(JsonObjectTest, DuplicateCopiesDeeplyAndCompareEqualIgnoresMemberOrder)
{
	const TSharedPtr<FJsonObject> Source = ParseObject(TEXT("{\"a\":[1,{\"b\":\"x\"}],\"c\":{\"d\":true},\"e\":null}"));
	ASSERT_TRUE(Source.IsValid());
	const TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
	// Fills an object that the caller has already made. The comparison after it is by content, as
	// the two are separate objects.
	FJsonObject::Duplicate(Source, Copy);
	EXPECT_TRUE(FJsonValueObject(Source) == FJsonValueObject(Copy));

	// Edits one value below an array and one below an object. If either branch were shared between
	// the two, the text of Source would change too.
	Copy->GetArrayField(TEXT("a"))[1]->AsObject()->SetStringField(TEXT("b"), TEXT("changed"));
	Copy->GetObjectField(TEXT("c"))->SetBoolField(TEXT("d"), false);
	EXPECT_EQ(Condensed(Source.ToSharedRef()), "{\"a\":[1,{\"b\":\"x\"}],\"c\":{\"d\":true},\"e\":null}");
	EXPECT_FALSE(FJsonValueObject(Source) == FJsonValueObject(Copy));

	// Members are in another order, and both a name and a string value differ in case; equality
	// ignores all three.
	const TSharedPtr<FJsonValue> Reordered = Parse(TEXT("{\"E\":null,\"c\":{\"d\":true},\"a\":[1,{\"b\":\"X\"}]}"));
	EXPECT_TRUE(*Reordered == FJsonValueObject(Source));
	// The order of array elements does count, and so does the kind: the number 1 differs from the
	// text "1".
	EXPECT_FALSE(*Parse(TEXT("[1,2]")) == *Parse(TEXT("[2,1]")));
	EXPECT_FALSE(*Parse(TEXT("1")) == *Parse(TEXT("\"1\"")));
}
