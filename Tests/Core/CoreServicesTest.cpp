/*
 * Checks the core services around the containers: engine versions, the modular feature registry,
 * tokenized messages, string views, output devices and log macros, text comparison, and names. The
 * feature registry and the name table outlive a single test, so the registry test takes out what
 * it put in, and the name tests use spellings of their own and depend on the order of their rows.
 * Log tests create an FLogCapture before they log and then read the captured lines from it.
 */
#include "CoreMinimal.h"
#include "Containers/StringView.h"
#include "Containers/UnrealString.h"
#include "Features/IModularFeatures.h"
#include "LogCapture.h"
#include "Logging/TokenizedMessage.h"
#include "Misc/EngineVersion.h"
#include "Misc/FeedbackContext.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

TEST(FEngineVersionTest, PrintsAndParsesEachComponent)
{
	const FEngineVersion Version(5, 6, 1, 44394996, TEXT("++UE5+Release-5.6"));
	EXPECT_EQ(Version.ToString(EVersionComponent::Minor), FString(TEXT("5.6")));
	EXPECT_EQ(Version.ToString(EVersionComponent::Patch), FString(TEXT("5.6.1")));
	EXPECT_EQ(Version.ToString(EVersionComponent::Changelist), FString(TEXT("5.6.1-44394996")));
	// A hyphen leads the changelist and a plus the branch; the branch begins with two pluses
	// itself, hence three in a row.
	EXPECT_TRUE(Version.ToString().Equals(TEXT("5.6.1-44394996+++UE5+Release-5.6"), ESearchCase::CaseSensitive));

	FEngineVersion Parsed;
	ASSERT_TRUE(FEngineVersion::Parse(TEXT("5.5.4-123+++UE5+Release-5.5"), Parsed));
	EXPECT_EQ(Parsed.GetMinor(), 5);
	EXPECT_EQ(Parsed.GetChangelist(), 123u);
	EXPECT_EQ(Parsed.GetBranch(), FString(TEXT("++UE5+Release-5.5")));
	// Parsed still holds the version read before, so this also checks that changelist 123 and its
	// branch are cleared. A missing changelist reads as 0, and an empty branch adds no plus.
	ASSERT_TRUE(FEngineVersion::Parse(TEXT("5.6.0"), Parsed));
	EXPECT_EQ(Parsed.ToString(), FString(TEXT("5.6.0-0")));
	// All three numbers are required, a space is not accepted before the changelist, and 70000 is
	// more than the 65535 a 16-bit component can hold.
	for (const TCHAR* Bad : {TEXT(""), TEXT("5.6"), TEXT("5.6.x"), TEXT("5.6.1 -1"), TEXT("70000.1.1")})
	{
		EXPECT_FALSE(FEngineVersion::Parse(Bad, Parsed)) << TCHAR_TO_UTF8(Bad);
	}
	EXPECT_EQ(FEngineVersion::Current().GetMajor(), 5);
}

TEST(IModularFeaturesTest, KeepsImplementationsInRegistrationOrder)
{
	struct FAccessor : IModularFeature
	{
		explicit FAccessor(int32 InId) : Id(InId) {}
		int32 Id;
	};
	// The registry is given the addresses of these local objects, so both have to be unregistered
	// before the test returns.
	FAccessor First(1), Second(2);
	const FName Type(TEXT("SourceCodeAccessor"));
	IModularFeatures& Features = IModularFeatures::Get();
	int32 Registered = 0;
	// The lambda refers to the locals Type and Registered, so it is removed by its handle at the
	// end, before they go out of scope. It counts registrations under this type alone.
	const FDelegateHandle Handle = Features.OnModularFeatureRegistered().AddLambda([&](const FName& Name, IModularFeature*) { Registered += Name == Type; });
	EXPECT_FALSE(Features.IsModularFeatureAvailable(Type));
	Features.RegisterModularFeature(Type, &First);
	Features.RegisterModularFeature(Type, &Second);
	TArray<FAccessor*> Found = Features.GetModularFeatureImplementations<FAccessor>(Type);
	ASSERT_EQ(Found.Num(), 2);
	EXPECT_EQ(Found[0]->Id, 1);
	// With several implementations the one registered first is returned; once it is unregistered,
	// the second takes its place.
	EXPECT_EQ(Features.GetModularFeature<FAccessor>(Type).Id, 1);
	Features.UnregisterModularFeature(Type, &First);
	EXPECT_EQ(Features.GetModularFeature<FAccessor>(Type).Id, 2);
	Features.UnregisterModularFeature(Type, &Second);
	EXPECT_EQ(Features.GetModularFeatureImplementationCount(Type), 0);
	// Unregistering must not raise the registration event, so the count stays at two.
	EXPECT_EQ(Registered, 2);
	Features.OnModularFeatureRegistered().Remove(Handle);
}

TEST(FTokenizedMessageTest, JoinsTokenTextsWithSpaces)
{
	const TSharedRef<FTokenizedMessage> Message = FTokenizedMessage::Create(EMessageSeverity::Warning, INVTEXT("Node"));
	Message->AddText(INVTEXT("is unused"));
	EXPECT_EQ(Message->ToText().ToString(), FString(TEXT("Node is unused")));
	// The numeric values of the severities are pinned here and at the end of the test, so
	// reordering the enumerators fails.
	EXPECT_EQ(static_cast<int32>(Message->GetSeverity()), 3);
	// The message's first token is its severity's, left out of its text while it stands for the message's own.
	ASSERT_EQ(Message->GetMessageTokens().Num(), 3);
	EXPECT_EQ(Message->GetMessageTokens()[0]->GetType(), EMessageToken::Severity);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Message->GetMessageTokens()[0]->ToText().ToString())), "Warning");
	// Changing the severity must not make its token appear in the text.
	Message->SetSeverity(EMessageSeverity::Error);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Message->ToText().ToString())), "Node is unused");
	EXPECT_TRUE(FTokenizedMessage::Create(EMessageSeverity::Error)->ToText().IsEmpty());
	EXPECT_EQ(static_cast<int32>(EMessageSeverity::CriticalError), 0);
	EXPECT_EQ(static_cast<int32>(EMessageSeverity::Info), 4);
}

TEST(FStringViewTest, ViewsStringsWithoutCopying)
{
	const FString Source = TEXT("Content/Привет.json");
	const FStringView View = Source;
	EXPECT_EQ(View.Len(), Source.Len());
	// The view points at the string's own characters, so it is valid while Source lives and is not
	// changed.
	EXPECT_EQ(View.GetData(), *Source);
	// Content/ is eight characters long and the Cyrillic word six; both are counted in TCHAR
	// units, not in UTF-8 bytes.
	EXPECT_EQ(FString(View.RightChop(8)), FString(TEXT("Привет.json")));
	EXPECT_EQ(FString(View.Mid(8, 6)), FString(TEXT("Привет")));
	EXPECT_TRUE(View.StartsWith(TEXT("content/")));
	EXPECT_FALSE(View.StartsWith(TEXT("content/"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(View.EndsWith(TEXT(".JSON")));
	EXPECT_TRUE(FStringView(TEXT("ABC")) == FStringView(TEXT("abc")));
	// Equals keeps case by default, while operator==, StartsWith and EndsWith ignore it.
	EXPECT_FALSE(FStringView(TEXT("ABC")).Equals(TEXT("abc")));
	EXPECT_TRUE(FStringView().IsEmpty());
	// A count beyond the end is cut to the length of the view.
	EXPECT_EQ(FString(View.Left(100)), Source);
}

TEST(OutputDevicesTest, StringDeviceCollectsAndWarningsReachTheLog)
{
	FStringOutputDevice Output;
	Output.Log(TEXT("one"));
	// Line ends are off at first, so the first text runs straight into the second, and a newline
	// follows only what is logged from here on.
	Output.SetAutoEmitLineTerminator(true);
	Output.Log(TEXT("two"));
	EXPECT_EQ(static_cast<const FString&>(Output), FString(TEXT("onetwo\n")));

	// The capture has to exist before the line is logged, or there would be nothing to count.
	FLogCapture Log;
	GWarn->Log(FName(TEXT("LogImport")), ELogVerbosity::Warning, TEXT("bad value"));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("bad value")), 1);
}

// The first level is the default at run time and makes a Log line quiet; All keeps such lines
// compiled in, so it is the run-time check that holds them back.
DEFINE_LOG_CATEGORY_STATIC(LogFormatTest, Warning, All);

TEST(LogMacrosTest, ALineIsFormattedFromEachKindOfArgumentAndAQuietLineNotAtAll)
{
	enum class ESmall : uint8
	{
		Seven = 7
	};
	const FString Name(TEXT("Name"));
	const int8 Negative = -5;
	const uint16 Wide = 65535;
	const float Half = 0.5f;
	const int32 Value = 42;
	int32 Evaluated = 0;
	FLogCapture Log;
	// A star takes its number from the arguments: 6 is the width for the second 42, giving four
	// spaces and 42, and 2 is the precision that cuts 3.14159 to 3.14. Small integers, the Boolean
	// and the scoped enumerator are passed as they are and must print as numbers, so -5, 65535, 1
	// and 7 come out.
	UE_LOG(LogFormatTest, Warning, TEXT("%s|%d|%u|%d|%lld|%llu|%x|%08X|%f|%.3g|%e|%c|%hs|%%|%-4d|%*d|%.*f|%d"), *Name, Negative, Wide, true,
		static_cast<int64>(-1), ~0ull, 255u, 0xABCu, Half, 1234.5678, 1e10, TEXT('Z'), "narrow", Value, 6, Value, 2, 3.14159, ESmall::Seven);
	// The increment in the condition is a probe: it would leave Evaluated at 1 if the macro looked
	// at the condition before the verbosity.
	UE_CLOG(++Evaluated > 0, LogFormatTest, Log, TEXT("quiet"));

	const TArray<FLogCapture::FLine> Lines = Log.GetLines();
	// One line shows both that the warning arrived and that the quiet line did not. The check is
	// fatal because Lines[0] is read next.
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Warning);
	EXPECT_TRUE(Lines[0].Category.ToString().Equals(TEXT("LogFormatTest"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Lines[0].Message.Equals(TEXT("Name|-5|65535|1|-1|18446744073709551615|ff|00000ABC|0.500000|1.23e+03|1.000000e+10|Z|narrow|%|42  |    42|3.14|7"),
		ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Lines[0].Message);
	EXPECT_EQ(Evaluated, 0) << "a condition is not evaluated for a category that is not logging at the verbosity";
}

TEST(FTextTest, EqualToIgnoresCaseOnlyAtTheLevelsBelowCase)
{
	const FText Text = FText::FromString(TEXT("Orlix"));
	// Case counts as a third-level difference, so Primary and Secondary overlook it, and Default
	// behaves like Tertiary.
	const struct
	{
		ETextComparisonLevel::Type Level;
		bool bEqualInOtherCase;
	} Cases[] = {
		{ETextComparisonLevel::Default, false},
		{ETextComparisonLevel::Primary, true},
		{ETextComparisonLevel::Secondary, true},
		{ETextComparisonLevel::Tertiary, false},
		{ETextComparisonLevel::Quinary, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int>(Case.Level));
		EXPECT_TRUE(Text.EqualTo(FText::FromString(TEXT("Orlix")), Case.Level));
		EXPECT_EQ(Text.EqualTo(FText::FromString(TEXT("ORLIX")), Case.Level), Case.bEqualInOtherCase);
		// The trailing space is a difference at each level listed, also at those that overlook
		// case.
		EXPECT_FALSE(Text.EqualTo(FText::FromString(TEXT("Orlix ")), Case.Level));
	}
}

TEST(FNameTest, ANameShowsAsItWasSpelledEachTimeAndNoneAlwaysAsNone)
{
	// In order: the table learns each spelling as it goes, so every row sees the ones before it.
	const struct
	{
		const TCHAR* Spelling;
		EFindName FindType;
		const TCHAR* Shown;
		const char* Why;
	} Cases[] = {
		{TEXT("OrlixSpellTest_Alpha"), FNAME_Add, TEXT("OrlixSpellTest_Alpha"), "a new name shows as it was made"},
		{TEXT("OrlixSpellTest_Alpha"), FNAME_Add, TEXT("OrlixSpellTest_Alpha"), "the same spelling again"},
		{TEXT("orlixspelltest_alpha"), FNAME_Add, TEXT("orlixspelltest_alpha"), "another spelling of the same name shows as itself"},
		{TEXT("OrlixSpellTest_Alpha"), FNAME_Add, TEXT("OrlixSpellTest_Alpha"), "the first spelling after another one"},
		{TEXT("orlixspelltest_alpha"), FNAME_Add, TEXT("orlixspelltest_alpha"), "the other spelling once it is known"},
		{TEXT("ORLIXSPELLTEST_ALPHA"), FNAME_Find, TEXT("ORLIXSPELLTEST_ALPHA"), "found without regard to case, shown as asked for"},
		{TEXT("OrlixSpellTest_Beta"), FNAME_Find, TEXT("None"), "a name never made is not found"},
		{TEXT("nOnE"), FNAME_Add, TEXT("None"), "None however it is spelled"},
		{TEXT("OrlixSpellTest_Beta"), FNAME_Find, TEXT("None"), "a name asked for and not found is still not made"},
		{TEXT("NONE"), FNAME_Find, TEXT("None"), "None found in another spelling"},
		{TEXT("nOnE"), FNAME_Add, TEXT("None"), "a spelling of None seen before"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FName Name(Case.Spelling, Case.FindType);
		EXPECT_TRUE(Name.ToString().Equals(Case.Shown, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Name.ToString());
		// Equality follows the name without regard to case, so all spellings of Alpha equal it,
		// while the rows that show None do not.
		EXPECT_EQ(Name == FName(TEXT("OrlixSpellTest_Alpha")), FString(Case.Shown).Equals(TEXT("OrlixSpellTest_Alpha"), ESearchCase::IgnoreCase));
		EXPECT_EQ(Name.IsNone(), FString(Case.Shown).Equals(TEXT("None"), ESearchCase::CaseSensitive));
	}
	// Names longer than the folding buffer on the stack, in two spellings, and one unit longer.
	const FString Long = FString::ChrN(200, 'q') + TEXT("OrlixSpellTest_Long");
	// The text is 200 + 19 = 219 units long.
	const FName First(*Long);
	const FName Upper(*Long.ToUpper());
	EXPECT_TRUE(First == Upper);
	EXPECT_TRUE(Upper.ToString().Equals(Long.ToUpper(), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FName(*Long).ToString().Equals(Long, ESearchCase::CaseSensitive));
	// Differs from a known name by its last unit alone, so a lookup that cut long names off at a
	// fixed length would wrongly find one.
	EXPECT_TRUE(FName(*(Long + TEXT("q")), FNAME_Find).IsNone());
}

TEST(FNameTest, ATrailingNumberIsKeptApartFromThePlainNameAndShownAsItWasWritten)
{
	// The stored number is the written one plus one, so that 0 can mean no number: _12 gives 13
	// and _0 gives 1. Hence 2147483646 is the largest that can be split off, as one more would
	// overflow int32. A leading zero stays in the name, since 01 could not be written back from
	// the number 1.
	const struct
	{
		const TCHAR* Made;
		const TCHAR* Plain;
		int32 Number;
		const char* Why;
	} Cases[] = {
		{TEXT("OrlixNumberTest_12"), TEXT("OrlixNumberTest"), 13, "the number is kept plus one"},
		{TEXT("OrlixNumberTest_0"), TEXT("OrlixNumberTest"), 1, "a lone zero is a number"},
		{TEXT("OrlixNumberTest_01"), TEXT("OrlixNumberTest_01"), NAME_NO_NUMBER_INTERNAL, "a leading zero keeps the name whole"},
		{TEXT("OrlixNumberTest_2147483646"), TEXT("OrlixNumberTest"), 2147483647, "the largest number kept"},
		{TEXT("OrlixNumberTest_2147483647"), TEXT("OrlixNumberTest_2147483647"), NAME_NO_NUMBER_INTERNAL, "the int32 limit is kept in the name"},
		{TEXT("OrlixNumberTest_12345678901"), TEXT("OrlixNumberTest_12345678901"), NAME_NO_NUMBER_INTERNAL, "eleven digits are kept in the name"},
		{TEXT("OrlixNumberTest12"), TEXT("OrlixNumberTest12"), NAME_NO_NUMBER_INTERNAL, "digits without an underscore"},
		{TEXT("OrlixNumberTest_1_0"), TEXT("OrlixNumberTest_1"), 1, "only the last number is split off"},
		{TEXT("42"), TEXT("42"), NAME_NO_NUMBER_INTERNAL, "digits that are the whole name"},
		{TEXT("None_3"), TEXT("None"), 4, "None with a number is not None"},
		{TEXT("_7"), TEXT("None"), NAME_NO_NUMBER_INTERNAL, "an empty plain part makes None, its number dropped"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FName Name(Case.Made);
		EXPECT_EQ(TCHAR_TO_UTF8(*Name.GetPlainNameString()), std::string(TCHAR_TO_UTF8(Case.Plain)));
		EXPECT_EQ(Name.GetNumber(), Case.Number);
		// A name shows as it was written, except where nothing but None is left: _7 has no plain
		// part and shows None, while None_3 keeps its number and shows in full.
		const FString Shown = Case.Number == NAME_NO_NUMBER_INTERNAL && FString(Case.Plain).Equals(TEXT("None")) ? FString(TEXT("None")) : FString(Case.Made);
		EXPECT_EQ(TCHAR_TO_UTF8(*Name.ToString()), std::string(TCHAR_TO_UTF8(*Shown)));
		EXPECT_EQ(Name.IsNone(), Case.Number == NAME_NO_NUMBER_INTERNAL && FString(Case.Plain).Equals(TEXT("None")));
		// The plain text and the stored number together have to identify the name completely.
		EXPECT_TRUE(FName(*Name.GetPlainNameString(), Name.GetNumber()) == Name) << "made again from its parts";
	}

	// Numbered names share their plain part's entry and differ by number in equality, hash and order.
	const FName Two(TEXT("OrlixNumberTest_2"));
	const FName Ten(TEXT("OrlixNumberTest_10"));
	EXPECT_EQ(Two.GetComparisonIndex(), Ten.GetComparisonIndex());
	EXPECT_EQ(Two.GetDisplayIndex(), Ten.GetDisplayIndex());
	EXPECT_FALSE(Two == Ten);
	EXPECT_NE(GetTypeHash(Two), GetTypeHash(Ten));
	EXPECT_LT(Two.Compare(Ten), 0) << "numbers compare as numbers, not as text";
	// Checks that exactly one of the two comes before the other, not which one it is.
	EXPECT_TRUE(Two.FastLess(Ten) != Ten.FastLess(Two));
	EXPECT_TRUE(FName(TEXT("orlixnumbertest_2")) == Two);
	EXPECT_EQ(GetTypeHash(FName(TEXT("orlixnumbertest_2"))), GetTypeHash(Two));
	EXPECT_EQ(TCHAR_TO_UTF8(*FName(TEXT("orlixnumbertest_2")).ToString()), std::string("orlixnumbertest_2"));
	EXPECT_TRUE(FName(TEXT("OrlixNumberTest"), NAME_EXTERNAL_TO_INTERNAL(2)) == Two);

	// A view makes the name of its characters only, its number split off as from a whole string.
	const FName FromView(FStringView(TEXT("OrlixNumberTest_10 and more"), 18));
	EXPECT_TRUE(FromView == Ten);
	EXPECT_EQ(FromView.GetNumber(), NAME_EXTERNAL_TO_INTERNAL(10));
	// Fifteen characters end before the underscore, so the lookup finds the plain name made
	// earlier. The whole text was never made, and the next lookup gives None.
	EXPECT_TRUE(FName(FStringView(TEXT("OrlixNumberTest_Never"), 15), FNAME_Find) == FName(TEXT("OrlixNumberTest")));
	EXPECT_TRUE(FName(FStringView(TEXT("OrlixNumberTest_Never")), FNAME_Find).IsNone());

	// A name made with a number is taken as it stands; splitting it is asked for.
	EXPECT_FALSE(FName(TEXT("OrlixNumberTest_2"), NAME_NO_NUMBER_INTERNAL) == Two);
	EXPECT_EQ(FName(TEXT("OrlixNumberTest_2"), NAME_NO_NUMBER_INTERNAL).GetNumber(), NAME_NO_NUMBER_INTERNAL);
	// The third argument asks for the split, so the written 2 is taken out of the text and stored
	// as a number.
	EXPECT_TRUE(FName(TEXT("OrlixNumberTest_2"), NAME_NO_NUMBER_INTERNAL, true) == Two);
	EXPECT_FALSE(FName(TEXT("OrlixNumberTest_2"), NAME_NO_NUMBER_INTERNAL, false) == Two);
	EXPECT_TRUE(FName(TEXT(""), 5).IsNone());

	FName Renumbered(Two);
	Renumbered.SetNumber(NAME_EXTERNAL_TO_INTERNAL(10));
	EXPECT_TRUE(Renumbered == Ten);
	// Made from another name, the result takes its plain part and the number given, here none, so
	// the 10 disappears.
	EXPECT_EQ(TCHAR_TO_UTF8(*FName(Ten, NAME_NO_NUMBER_INTERNAL).ToString()), std::string("OrlixNumberTest"));

	// A lookup finds the plain part, whatever the number.
	EXPECT_TRUE(FName(TEXT("OrlixNumberTest_99"), FNAME_Find) == FName(TEXT("OrlixNumberTest"), NAME_EXTERNAL_TO_INTERNAL(99)));
	EXPECT_TRUE(FName(TEXT("OrlixNumberUnseen_3"), FNAME_Find).IsNone());
}

TEST(FNameTest, ANameShowsInTheEditorSplitIntoWordsWithItsJoiningWordsInLowerCase)
{
	struct FDisplayCase
	{
		const TCHAR* Name;
		bool bIsBool;
		const char* Shown;
		const char* Why;
	};
	// For bIsInAir as a bool the b goes, the capitals split Is, In and Air, and In becomes lower
	// case because a capital follows. In GetInstanceCount the letters In are followed by a
	// lower-case s, so they are no joining word. In AIMoveTo the run A, I, M has no split until
	// the o, which gives AIMove, and To ends the name and keeps its capital.
	const FDisplayCase Cases[] = {
		{TEXT("bIsInAir"), true, "Is in Air", "a bool loses its prefix; a joining word before a capital is lower case"},
		{TEXT("bIsInAir"), false, "B Is in Air", "only a bool loses its prefix"},
		{TEXT("boolean"), true, "Boolean", "a b that begins a word is no prefix"},
		{TEXT("SetActorLocationAndRotation"), false, "Set Actor Location and Rotation", "joining words inside the name"},
		{TEXT("GetInstanceCount"), false, "Get Instance Count", "a joining word's letters at the start of a longer word"},
		{TEXT("AIMoveTo"), false, "AIMove To", "capitals run on until a lower-case letter; a joining word that ends the name keeps its capital"},
		{TEXT("HUDClass"), false, "HUDClass", "a run of capitals is one word"},
		{TEXT("DrawScale3D"), false, "Draw Scale 3D", "a digit begins a run that capitals continue"},
		{TEXT("Value2"), false, "Value 2", "a digit after a letter begins a word"},
		{TEXT("Offset-1.5"), false, "Offset-1.5", "a number keeps its sign and point"},
		{TEXT("my_var__name"), false, "My Var  Name", "each underscore is a space; words are capitalised"},
		{TEXT("Target (self)"), false, "Target (Self)", "a word after an opening parenthesis is capitalised"},
		{TEXT(""), false, "", "nothing"},
	};
	for (const FDisplayCase& Case : Cases)
	{
		// Compared as std::string, since a difference in case is just what many of these rows are
		// about.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FName::NameToDisplayString(Case.Name, Case.bIsBool))), Case.Shown) << Case.Why;
	}
}
