/*
 * Checks how property values are written to text and read back from it. Several tests go through
 * two helpers that find a property by name on a UTestObject, one exporting its value and one
 * importing text into it; the others call property or structure functions directly. Import answers
 * with a pointer: the place where reading stopped, or null when the text is refused. The tables
 * pair a text with an expected result and a reason that labels a failure. Objects are made anew
 * inside the table loops, so rows do not affect each other, but the named packages must exist
 * before the rows that refer to them.
 */
#include "LogCapture.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include <cfloat>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
	// One round trip: Text is imported into Property, then the property is exported and compared
	// with Exported. The two texts differ where the written form is fuller than the one read, as
	// "0.25" comes back as "0.250000".
	struct FTextCase
	{
		const TCHAR* Property;
		const TCHAR* Text;
		const TCHAR* Exported;
		const char* Why;
	};

	// Passes no default value, so the export does not depend on what the class default holds. Name
	// must be a property of the object's class, because the lookup result is used at once.
	FString ExportProperty(UObject* Object, const TCHAR* Name, int32 PortFlags = PPF_None)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		FString Text;
		Property->ExportTextItem_InContainer(Text, Object, nullptr, Object, PortFlags);
		return Text;
	}

	// Returns a pointer into Text just past what was read, or null when the text is refused. The
	// pointer is only good while Text lives; callers that pass a temporary string may compare it
	// with null but not keep it.
	const TCHAR* ImportProperty(UObject* Object, const TCHAR* Name, const TCHAR* Text)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		return Property->ImportText_InContainer(Text, Object, Object, PPF_None, GLog);
	}
}

TEST(PropertyText, ValuesReadBackInTheEngineTextForms)
{
	// The package and object names are fixed because the Target row reaches the object by its
	// path, /Temp/PropertyTextForms.Referenced. Nothing else ties that row to the object, so
	// renaming either one breaks it.
	UPackage* Package = CreatePackage(TEXT("/Temp/PropertyTextForms"));
	NewObject<UTestObject>(Package, TEXT("Referenced"));
	// The Location rows depend on the (1,2,3) set in the loop below: "( Z = 5 )" replaces only Z,
	// so X and Y are expected as 1 and 2. Changing that starting value means changing these rows
	// too.
	const FTextCase Cases[] = {
		{TEXT("Count"), TEXT("42"), TEXT("42"), "integers are written in decimal"},
		{TEXT("Count"), TEXT("-3"), TEXT("-3"), "negative integers keep their sign"},
		{TEXT("Ratio"), TEXT("0.25"), TEXT("0.250000"), "floats are written with six decimals"},
		{TEXT("bEnabled"), TEXT("true"), TEXT("True"), "booleans are written True or False"},
		{TEXT("bEnabled"), TEXT("No"), TEXT("False"), "Yes/No are accepted as booleans"},
		{TEXT("bEnabled"), TEXT("ON"), TEXT("True"), "boolean words are read in any case"},
		{TEXT("bEnabled"), TEXT("0"), TEXT("False"), "0 and 1 are booleans"},
		{TEXT("Tag"), TEXT("Jump"), TEXT("Jump"), "a top-level name is written bare"},
		{TEXT("Label"), TEXT("Hello, \"World\""), TEXT("Hello, \"World\""), "a top-level string is the whole text"},
		{TEXT("Title"), TEXT("NSLOCTEXT(\"Ns\", \"Key\", \"Shown\")"), TEXT("Shown"), "localised texts keep their source string"},
		{TEXT("Location"), TEXT("(X=1,Y=2,Z=3)"), TEXT("(X=1.000000,Y=2.000000,Z=3.000000)"), "structures list their members"},
		{TEXT("Location"), TEXT("( Z = 5 )"), TEXT("(X=1.000000,Y=2.000000,Z=5.000000)"), "members not named keep their value"},
		{TEXT("Location"), TEXT("( )"), TEXT("(X=1.000000,Y=2.000000,Z=3.000000)"), "a structure that names no member keeps its value"},
		{TEXT("Tint"), TEXT("(R=0,G=1,B=0,A=1)"), TEXT("(R=0.000000,G=1.000000,B=0.000000,A=1.000000)"), "colours are structures"},
		{TEXT("Mode"), TEXT("Running"), TEXT("Running"), "enum class values are written by short name"},
		{TEXT("Mode"), TEXT("ETestMode::Walking"), TEXT("Walking"), "full enumerator names are accepted"},
		{TEXT("Legacy"), TEXT("TL_Second"), TEXT("TL_Second"), "byte enums read short names"},
		{TEXT("Target"), TEXT("/Temp/PropertyTextForms.Referenced"), TEXT("/Script/OrlixTests.TestObject'/Temp/PropertyTextForms.Referenced'"),
			"object references are written ClassPath'ObjectPath'"},
		{TEXT("Target"), TEXT("None"), TEXT("None"), "a null reference is None"},
		{TEXT("Target"), TEXT("nONE"), TEXT("None"), "None is read in any case"},
		{TEXT("Target"), TEXT("\"None\""), TEXT("None"), "a quoted None is a null reference too"},
		{TEXT("ClassRef"), TEXT("/Script/CoreUObject.Class'/Script/OrlixTests.TestObject'"), TEXT("/Script/CoreUObject.Class'/Script/OrlixTests.TestObject'"),
			"class references name the class's class"},
		{TEXT("Words"), TEXT("(\"a,b\", plain)"), TEXT("(\"a,b\",\"plain\")"), "array strings are quoted"},
		{TEXT("Words"), TEXT("(one,)"), TEXT("(\"one\")"), "a list may end with a comma"},
		{TEXT("Words"), TEXT("()"), TEXT(""), "an empty array is written as nothing, as the engine writes it"},
		{TEXT("Names"), TEXT("(A,B,A)"), TEXT("(\"A\",\"B\")"), "sets drop repeats"},
		{TEXT("Scores"), TEXT("((Jump, 3),(Run,4))"), TEXT("((\"Jump\", 3),(\"Run\", 4))"), "maps are lists of (key, value) pairs"},
		{TEXT("Inner"), TEXT("(Label=\"x\",Numbers=(1,2))"), TEXT("(Label=\"x\",Numbers=(1,2))"), "structures nest containers"},
	};
	for (const FTextCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A new object for each row keeps a value set by one row out of the next; the three
		// Location rows would otherwise see each other's results.
		UTestObject* Object = NewObject<UTestObject>(Package);
		Object->Location = FVector(1, 2, 3);
		// A refused text ends the whole test here, because the export after it would only show the
		// old value. A wrong export is merely recorded and the next row still runs.
		ASSERT_NE(ImportProperty(Object, Case.Property, Case.Text), nullptr);
		EXPECT_EQ(ExportProperty(Object, Case.Property), Case.Exported);
	}
}

TEST(PropertyText, TextsInEveryFormTheEngineWritesReadAsWhatTheyDisplay)
{
	// Each form the editor writes a text in, as a node's title or a pin's label holds it; what follows the text (", X")
	// stays unread.
	struct FTextForm
	{
		// Only the text itself; the loop adds the tail that has to stay unread.
		const TCHAR* Text;
		// Kept as narrow characters and compared as std::string, so that a mismatch is printed as
		// readable text.
		const char* Display;
		const char* Why;
	};
	// In the row of four numbers the suffixes of 2.5f and 7u are read but not shown, 1234567 gains
	// its commas and 0.1235 becomes 0.124. In the backtick row the first {0} survives as text
	// while the second is replaced by "zero", and {1} stays because only one argument is given.
	const FTextForm Cases[] = {
		{TEXT("INVTEXT(\"Left \\\"Hand\\\"\")"), "Left \"Hand\"", "a culture-invariant text, escapes read"},
		{TEXT("NSLOCTEXT(\"MaterialGraphNode\", \"Space\", \" \")"), " ", "a localised text shows its source string"},
		{TEXT("LOCTEXT(\"Key\", \"Source\")"), "Source", "a text of the file's namespace"},
		{TEXT("LOCGEN_FORMAT_NAMED(NSLOCTEXT(\"KismetNode\", \"PinFriendlyNameWithIndex\", \"{PinFriendlyName} {Index}\"), \"PinFriendlyName\", ")
			TEXT("NSLOCTEXT(\"UObjectDisplayNames\", \"AnimNode_BlendListBase:BlendPose\", \"Blend Pose\"), \"Index\", 0)"),
			"Blend Pose 0", "named arguments: a text and a number"},
		{TEXT("LOCGEN_FORMAT_NAMED(NSLOCTEXT(\"Ns\", \"K\", \"{Name} Pose\"), \"name\", \"Walk\")"), "Walk Pose", "argument names match in any case"},
		{TEXT("LOCGEN_FORMAT_ORDERED(NSLOCTEXT(\"K2Node_AnimGetter\", \"NodeTitle\", \"{0} ({1})\"), INVTEXT(\"Time Remaining (ratio)\"), ")
			TEXT("LOCGEN_FORMAT_ORDERED(INVTEXT(\"{0}\"), \"Run\"))"),
			"Time Remaining (ratio) (Run)", "ordered arguments, one of them formatted itself"},
		{TEXT("LOCGEN_FORMAT_ORDERED(INVTEXT(\"{0} / {1} / {2} / {3}\"), 1234567, 2.5f, 0.1235, 7u)"), "1,234,567 / 2.5 / 0.124 / 7",
			"numbers display grouped, with at most three decimals"},
		{TEXT("LOCGEN_FORMAT_ORDERED(INVTEXT(\"`{0} is {0}, {1} is missing\"), \"zero\")"), "{0} is zero, {1} is missing",
			"a backtick keeps a brace; a missing argument stays as written"},
		{TEXT("LOCGEN_FORMAT_NAMED(INVTEXT(\"{Who} waved\"), \"Who\", ETextGender::Feminine)"), " waved", "a gender argument displays as nothing"},
		{TEXT("LOCGEN_NUMBER(12000, \"\")"), "12,000", "a number in the default formatting"},
		{TEXT("LOCGEN_NUMBER_UNGROUPED(12000, \"en\")"), "12000", "a number without grouping"},
		{TEXT("LOCGEN_TOUPPER(NSLOCTEXT(\"Ns\", \"K\", \"loud\"))"), "LOUD", "a case change"},
		{TEXT("LOCGEN_TOLOWER(INVTEXT(\"QUIET\"))"), "quiet", "a case change down"},
	};
	// Looked up once, since the loop imports into a local FText and needs the property only for
	// its reading rules, not an object that holds it.
	FProperty* Title = UTestObject::StaticClass()->FindPropertyByName(TEXT("Title"));
	for (const FTextForm& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The tail plays the part of a following list entry. A reader that swallowed the comma, or
		// stopped before the form's closing parenthesis, would leave something other than ", X" at
		// End.
		const FString Text = FString(Case.Text) + TEXT(", X");
		FText Value;
		// Declared inside the loop and before the import, so each row has a capture of its own and
		// a warning is reported under the row that caused it.
		FLogCapture Log;
		// Returns a pointer into Text, which is why Text is a named variable that outlives the
		// checks on End.
		const TCHAR* End = Title->ImportText_Direct(*Text, &Value, nullptr, PPF_Delimited, GLog);
		ASSERT_NE(End, nullptr);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(End)), ", X");
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Value.ToString())), Case.Display);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	}
}

TEST(PropertyText, StringsAndNamesAreQuotedWithEscapesWhenDelimited)
{
	UTestObject* Object = NewObject<UTestObject>();
	// Holds the characters that need escaping: a line feed, double quotes and a backslash.
	Object->Label = TEXT("Line\n\"quoted\"\\");
	Object->Tag = FName(TEXT("Jump"));
	// Traced through: the line feed becomes a backslash and an n, each inner quote gains a
	// backslash, the single backslash is doubled, and one pair of quotes encloses the result.
	EXPECT_EQ(ExportProperty(Object, TEXT("Label"), PPF_Delimited), TEXT("\"Line\\n\\\"quoted\\\"\\\\\""));
	EXPECT_EQ(ExportProperty(Object, TEXT("Tag"), PPF_Delimited), TEXT("\"Jump\""));

	FProperty* Label = UTestObject::StaticClass()->FindPropertyByName(TEXT("Label"));
	FString Copy;
	// Reading needs PPF_Delimited just as writing did. Without it a string takes the whole text as
	// it stands, so the quotes and escapes would end up in Copy. The exported temporary lives
	// until the comparison with null is done.
	ASSERT_NE(Label->ImportText_Direct(*ExportProperty(Object, TEXT("Label"), PPF_Delimited), &Copy, Object, PPF_Delimited, GLog), nullptr);
	EXPECT_EQ(Copy, Object->Label);
}

TEST(PropertyText, ABadValueIsRefusedAndLeavesTheValueAsItWas)
{
	struct FBadCase
	{
		const TCHAR* Property;
		const TCHAR* Text;
		const char* Why;
	};
	// Some rows fail only after part of the text was read. In "(X=1,Y=oops)" X is valid and comes
	// first, yet the vector must still be (4,5,6) afterwards, so a reader may not leave members
	// changed when a later one fails. 99999999999 is refused because an int32 ends at 2147483647.
	const FBadCase Cases[] = {
		{TEXT("Count"), TEXT("abc"), "not a number"},
		{TEXT("Count"), TEXT("99999999999"), "out of the int32 range"},
		{TEXT("bEnabled"), TEXT("maybe"), "not a boolean word"},
		{TEXT("bEnabled"), TEXT("Truer"), "a boolean word with more letters after it"},
		{TEXT("bEnabled"), TEXT("Tru"), "the start of a boolean word"},
		{TEXT("Location"), TEXT("not-a-vector"), "a structure needs parentheses"},
		{TEXT("Location"), TEXT("(X=1,Y=oops)"), "a member that fails fails the whole structure"},
		{TEXT("Mode"), TEXT("Flying"), "not an enumerator"},
		{TEXT("Target"), TEXT("/Temp/NoSuchPackage.Nothing"), "an object that does not exist"},
		{TEXT("ClassRef"), TEXT("/Script/CoreUObject.Package'/Temp/PropertyTextRefusals'"), "a class property needs a class"},
		{TEXT("Words"), TEXT("(\"unterminated)"), "an unterminated string"},
		{TEXT("Scores"), TEXT("((Jump))"), "a map entry without a value"},
		{TEXT("Title"), TEXT("LOCGEN_FORMAT_NAMED(INVTEXT(\"{A}\"), \"A\")"), "a named argument without its value"},
		{TEXT("Title"), TEXT("NSLOCTEXT(\"Ns\", \"Key\")"), "a localised text without its source string"},
		{TEXT("Title"), TEXT("LOCGEN_TOUPPER(INVTEXT(\"unclosed\")"), "a form left open"},
	};
	// Must exist before the ClassRef row runs. That row is meant to be refused because the path
	// leads to a package and not to a class; without the package it would be refused as a missing
	// object.
	CreatePackage(TEXT("/Temp/PropertyTextRefusals"));
	for (const FBadCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UTestObject* Object = NewObject<UTestObject>();
		// Location and Words get recognisable contents, so that a refused import which cleared or
		// partly wrote them shows up in the comparison.
		Object->Location = FVector(4, 5, 6);
		Object->Words = {TEXT("kept")};
		// Taken from the object itself, so properties without a value set above are compared with
		// whatever they started with.
		const FString Before = ExportProperty(Object, Case.Property);
		FLogCapture Log;
		EXPECT_EQ(ImportProperty(Object, Case.Property, Case.Text), nullptr);
		EXPECT_EQ(ExportProperty(Object, Case.Property), Before);
	}
}

TEST(PropertyText, NestingBeyondTheLimitIsRefused)
{
	// An array inside a structure inside an array ...: the text alone can nest without end.
	FString Deep;
	// Builds 200 opening parentheses and nothing else.
	for (int32 Level = 0; Level < 200; ++Level)
	{
		Deep += TEXT("(");
	}
	UTestObject* Object = NewObject<UTestObject>();
	FLogCapture Log;
	// The same text is given to an array, to a map and to an array inside a structure, so the
	// refusal has to hold whichever kind of container the reading starts from. Each call must
	// return null and not run out of stack.
	EXPECT_EQ(ImportProperty(Object, TEXT("Words"), *Deep), nullptr);
	EXPECT_EQ(ImportProperty(Object, TEXT("Scores"), *Deep), nullptr);
	EXPECT_EQ(ImportProperty(Object, TEXT("Inner"), *(TEXT("(Numbers=") + Deep)), nullptr);
}

TEST(PropertyText, StaticArraysAndDefaultsExportPerElement)
{
	UTestObject* Object = NewObject<UTestObject>();
	UTestObject* Defaults = UTestObject::StaticClass()->GetDefaultObject<UTestObject>();
	// Changes the middle element alone. The checks below then expect element 0 to equal the
	// default, element 1 to differ and element 2 to hold its initial 3, which shows that the index
	// argument selects one element.
	Object->Fixed[1] = 20;
	FProperty* Fixed = UTestObject::StaticClass()->FindPropertyByName(TEXT("Fixed"));
	ASSERT_EQ(Fixed->ArrayDim, 3);
	EXPECT_TRUE(Fixed->Identical_InContainer(Object, Defaults, 0));
	EXPECT_FALSE(Fixed->Identical_InContainer(Object, Defaults, 1));
	EXPECT_EQ(*Fixed->ContainerPtrToValuePtr<int32>(Object, 2), 3);

	FString Text;
	Object->Inner.Numbers = {1, 2};
	// The second pointer is the value and the third the defaults it is compared with, member by
	// member. Numbers was changed and Label was not, so only Numbers is written.
	FTestInner::StaticStruct()->ExportText(Text, &Object->Inner, &Defaults->Inner, Object, PPF_None, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Text)), "(Numbers=(1,2))") << "members equal to the defaults are left out";
	Text.Reset();
	// Equal to the defaults in content but at another address. The result is "()", while the next
	// export passes the defaults' own address for both and gets every member, so the address
	// decides between the two.
	const FTestInner Copy = Defaults->Inner;
	FTestInner::StaticStruct()->ExportText(Text, &Copy, &Defaults->Inner, Object, PPF_None, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Text)), "()");
	Text.Reset();
	FTestInner::StaticStruct()->ExportText(Text, &Defaults->Inner, &Defaults->Inner, Object, PPF_None, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Text)), "(Label=\"\",Numbers=)") << "a value exported against itself is written whole, each member its own default";
	Text.Reset();
	// Y is given a value of its own, yet X, Y and Z are all expected in the text. FTestInner
	// above, in contrast, drops the members that match its defaults.
	Object->Location = FVector(0.0, 2.0, 0.0);
	TBaseStructure<FVector>::Get()->ExportText(Text, &Object->Location, &Defaults->Location, Object, PPF_None, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Text)), "(X=0.000000,Y=2.000000,Z=0.000000)") << "an atomic structure is written whole";
}

TEST(PropertyText, NumbersAreWrittenAsPrintfWritesThem)
{
	// Saved packages hold numbers in the text of "%f", "%lld" and "%llu", to the last digit and the rounding of halves.
	const FDoubleProperty DoubleProperty(FFieldVariant(), TEXT("Double"), RF_NoFlags, 0, CPF_None);
	const FFloatProperty FloatProperty(FFieldVariant(), TEXT("Float"), RF_NoFlags, 0, CPF_None);
	const FInt64Property Int64Property(FFieldVariant(), TEXT("Int64"), RF_NoFlags, 0, CPF_None);
	const FUInt64Property UInt64Property(FFieldVariant(), TEXT("UInt64"), RF_NoFlags, 0, CPF_None);
	const auto Exported = [](const FProperty& Property, const void* Value) {
		FString Text;
		Property.ExportTextItem_Direct(Text, Value, nullptr, nullptr, PPF_None);
		return std::string(TCHAR_TO_UTF8(*Text));
	};
	// The values around 0.000001 sit near halves of the sixth decimal, where rounding depends on
	// the exact binary value. DBL_MAX needs 309 digits before the point, 4.9e-324 shows as zero,
	// and -0.0 has a sign to keep.
	const double Doubles[] = {0.0, -0.0, 0.5, 0.0000005, 0.0000015, 0.0000025, -123.4567895, 1.0 / 3.0, 1e300, DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324,
		std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
	for (const double Value : Doubles)
	{
		SCOPED_TRACE(Value);
		// Comparing texts and not numbers is what lets the NaN entry pass, as NaN is not equal to
		// itself.
		EXPECT_EQ(Exported(DoubleProperty, &Value), std::string(TCHAR_TO_UTF8(*FString::Printf(TEXT("%f"), Value))));
	}
	// 16777217 is one more than 2^24 and has no exact float, so the stored value is 16777216 and
	// that is what must be written.
	const float Floats[] = {0.1f, 100.0f, -0.8f, 16777217.0f, FLT_MAX, -FLT_MAX, 1e-8f};
	for (const float Value : Floats)
	{
		SCOPED_TRACE(Value);
		// A float passed to a variadic function is widened to double. The widening is exact, so
		// both sides write the same number.
		EXPECT_EQ(Exported(FloatProperty, &Value), std::string(TCHAR_TO_UTF8(*FString::Printf(TEXT("%f"), static_cast<double>(Value)))));
	}
	// MIN_int64 has no positive counterpart in int64, so a writer that simply drops the sign and
	// negates would fail on it.
	const int64 Signed[] = {0, -1, 42, MIN_int64, MAX_int64};
	for (const int64 Value : Signed)
	{
		EXPECT_EQ(Exported(Int64Property, &Value), std::to_string(Value));
	}
	// The largest value has its top bit set and would come out as -1 if it were written as a
	// signed number.
	const uint64 Unsigned[] = {0, 7, std::numeric_limits<uint64>::max()};
	for (const uint64 Value : Unsigned)
	{
		EXPECT_EQ(Exported(UInt64Property, &Value), std::to_string(Value));
	}
}
