/*
 * Tests two Python scripts through their exit codes and output: one compares the engine
 * declarations that the plug-in's source uses with a record of what the engine declares, the other
 * lists such uses from the source. For the first, small functions build the rows of a list of
 * uses, and the fixture writes them beside a fixed record in a temporary folder, runs the script
 * and hands back its report. Tables of cases pair such rows with a piece of the report that they
 * must bring. The lister runs on a little source tree of its own with a compile command.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	// A record as the checker reads it: an overload pair, declarations spelt as the engine spells them and the
	// stand-in does not (WIDECHAR for TCHAR, FMath's member under its base, "class" before a class, a template's
	// parameters by other names or by position, a member type for the type it stands for, an unnamed enumeration
	// by the engine's file), fields of two instances of a template, a member of an instance of one and a member of a
	// partial specialisation, its template template parameter spelt without a name.
	const TCHAR* const Record =
		TEXT("name\tkind\theader\tmodule\taccess\tqualifiers\ttype\texported\ttemplate-parameters\n")
		TEXT("FGenericPlatformMath::Max\tstatic-method\tGenericPlatform/GenericPlatformMath.h\tCore\tpublic\tstatic\tT (T, T)\tno\tT\n")
		TEXT("FString::AppendChars\tmethod\tContainers/UnrealString.h\tCore\tpublic\t-\tvoid (const WIDECHAR *, int32)\tyes\t-\n")
		TEXT("FString::FindChar\tmethod\tContainers/UnrealString.h\tCore\tpublic\tconst\tbool (FString::ElementType, int32 &) const\tno\t-\n")
		TEXT("INDEX_NONE\tenumerator\tMisc/CoreMiscDefines.h\tCore\tnone\t-\t(unnamed enum at /ue/Misc/CoreMiscDefines.h:150:1)\t-\t-\n")
		TEXT("TArray::FindByPredicate\tmethod\tContainers/Array.h\tCore\tpublic\t-\tTArray::ElementType *(Predicate)\tno\tInElementType/T,InAllocator/Allocator;Predicate\n")
		TEXT("TArray::Insert\tmethod\tContainers/Array.h\tCore\tpublic\t-\tTArray::SizeType (TArray::ElementType &&, TArray::SizeType)\tno\tInElementType/T,InAllocator/Allocator\n")
		TEXT("TArray::operator=\tmethod\tContainers/Array.h\tCore\tpublic\t-\tTArray<T, Allocator> &(TArray<T, Allocator> &&)\tno\tInElementType/T,InAllocator/Allocator\n")
		TEXT("TIsArrayOrRefOfTypeByPredicate::Value\tenumerator\tTemplates/IsArrayOrRefOfTypeByPredicate.h\tCore\tpublic\t-\t")
		TEXT("TIsArrayOrRefOfTypeByPredicate<const char16_t (&)[6], TIsCharEncodingCompatibleWithTCHAR>::(unnamed enum at /ue/Templates/IsArrayOrRefOfTypeByPredicate.h:28:163)\t-\t-\n")
		TEXT("TIsArrayOrRefOfTypeByPredicate::Value\tenumerator\tTemplates/IsArrayOrRefOfTypeByPredicate.h\tCore\tpublic\t-\t")
		TEXT("TIsArrayOrRefOfTypeByPredicate<const volatile type-parameter-0-0[N], >::(unnamed enum at /ue/Templates/IsArrayOrRefOfTypeByPredicate.h:20:163)\t-\tArrType,N,Predicate\n")
		TEXT("TFunction::operator=\tmethod\tTemplates/Function.h\tCore\tpublic\t-\tTFunction<type-parameter-0-0 (type-parameter-0-1...)> &(TFunction<type-parameter-0-0 (type-parameter-0-1...)> &&)\tno\tRet,ParamTypes\n")
		TEXT("UE::Core::Private::Tuple::TTupleBaseElement::Key\tfield\tTemplates/Tuple.h\tCore\tpublic\t-\tFString\t-\t-\n")
		TEXT("UE::Core::Private::Tuple::TTupleBaseElement::Key\tfield\tTemplates/Tuple.h\tCore\tpublic\t-\tint\t-\t-\n")
		TEXT("UEdGraphPin::Modify\tmethod\tEdGraph/EdGraphPin.h\tEngine\tpublic\t-\tbool (bool)\tyes\t-\n")
		TEXT("UK2Node::SetMetaData\tmethod\tK2Node.h\tBlueprintGraph\tpublic\t-\tvoid (FName, FString &&)\tyes\t-\n")
		TEXT("UK2Node::SetMetaData\tmethod\tK2Node.h\tBlueprintGraph\tpublic\t-\tvoid (FName, const FStringView)\tyes\t-\n")
		TEXT("UK2Node_Tunnel::InputSinkNode\tfield\tK2Node_Tunnel.h\tBlueprintGraph\tpublic\t-\tTObjectPtr<class UK2Node_Tunnel>\t-\t-\n");

	// The order is not the record's: kind comes before name here, and three more columns follow,
	// for the place of the declaration, the first use and the number of uses. UseRow has to fill
	// them in this order.
	const TCHAR* const ListHeading =
		TEXT("kind\tname\theader\tmodule\taccess\tqualifiers\ttype\texported\ttemplate-parameters\tdeclared-at\tfirst-use\tuses\n");

	// One row of what Source/ uses, as list-engine-uses.py prints it.
	FString UseRow(const TCHAR* Name, const TCHAR* Header, const TCHAR* Module, const TCHAR* Qualifiers, const TCHAR* Type,
		const TCHAR* Exported, const TCHAR* Kind = TEXT("method"), const TCHAR* TemplateParameters = TEXT("-"), const TCHAR* Access = TEXT("public"))
	{
		return FString::Printf(TEXT("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\tPlatform/%s/Public/%s:10\tSource/Plug/Private/Plug.cpp:20\t1\n"),
			Kind, Name, Header, Module, Access, Qualifiers, Type, Exported, TemplateParameters, Module, Header);
	}

	// The record has Max under FGenericPlatformMath and in another header, so a row made here can
	// match only if the checker also looks up a member of FMath under that base.
	FString MaxRow(const TCHAR* Type)
	{
		return UseRow(TEXT("FMath::Max"), TEXT("Math/UnrealMathUtility.h"), TEXT("Core"), TEXT("static"), Type, TEXT("no"),
			TEXT("static-method"), TEXT("T"));
	}

	// FString is no template, so the column of template parameters keeps its default dash.
	FString StringRow(const TCHAR* Name, const TCHAR* Qualifiers, const TCHAR* Type, const TCHAR* Exported)
	{
		return UseRow(Name, TEXT("Containers/UnrealString.h"), TEXT("Core"), Qualifiers, Type, Exported);
	}

	// A member of the stand-in's TArray, whose template parameters have other names than the record gives them.
	FString ArrayRow(const TCHAR* Name, const TCHAR* Type, const TCHAR* TemplateParameters = TEXT("ElementType,AllocatorType"))
	{
		// The record writes the parameters of this class as InElementType/T,InAllocator/Allocator,
		// with two names for each position. A semicolon parts the class's parameters from those of
		// the member function itself, as in ElementType,AllocatorType;PredicateType.
		return UseRow(Name, TEXT("Containers/Array.h"), TEXT("Core"), TEXT("-"), Type, TEXT("no"), TEXT("method"), TemplateParameters);
	}

	// The record holds two overloads of this name that differ only in their second parameter, so
	// Type alone decides which of them the row stands for, if any.
	FString SetMetaDataRow(const TCHAR* Type)
	{
		return UseRow(TEXT("UK2Node::SetMetaData"), TEXT("K2Node.h"), TEXT("BlueprintGraph"), TEXT("-"), Type, TEXT("yes"));
	}

	// The value of the stand-in's TIsArrayOrRefOfTypeByPredicate of a reference to an array, spelt as given.
	FString ArrayTraitRow(const TCHAR* Specialization, const TCHAR* TemplateParameters)
	{
		// The place of the enumeration, 24:2 in a file under /work/, is not one the record has, so
		// a row can match only if the checker leaves the place out of the comparison and goes by
		// the specialisation before it.
		return UseRow(TEXT("TIsArrayOrRefOfTypeByPredicate::Value"), TEXT("Templates/IsArrayOrRefOfTypeByPredicate.h"), TEXT("Core"), TEXT("-"),
			*FString::Printf(TEXT("TIsArrayOrRefOfTypeByPredicate<%s>::(unnamed enum at /work/Platform/Core/Public/Templates/IsArrayOrRefOfTypeByPredicate.h:24:2)"),
				Specialization),
			TEXT("-"), TEXT("enumerator"), TemplateParameters);
	}

	// Serves fields and enumerators alike; qualifiers, export and template parameters are a dash
	// for both. An enumerator outside a class, such as INDEX_NONE, needs the access "none" to
	// agree with the record.
	FString FieldRow(const TCHAR* Name, const TCHAR* Header, const TCHAR* Module, const TCHAR* Type, const TCHAR* Kind = TEXT("field"),
		const TCHAR* Access = TEXT("public"))
	{
		return UseRow(Name, Header, Module, TEXT("-"), Type, TEXT("-"), Kind, TEXT("-"), Access);
	}

	// The key of a pair as the stand-in lays a pair out: the field of its first element's base, of that base's parameter.
	FString TupleKeyRow(const TCHAR* Module)
	{
		// The type is the name of the template's own parameter, while the record has one row with
		// FString and one with int under this name. Both of those are in module Core, so another
		// Module has to show up as a difference.
		return UseRow(TEXT("UE::Core::Private::Tuple::TTupleBaseElement::Key"), TEXT("Templates/Tuple.h"), Module, TEXT("-"), TEXT("ElementType"),
			TEXT("-"), TEXT("field"), TEXT("ElementType"));
	}

	// Agrees with the record in each column the two share, so it adds to the count of uses but not
	// to the differences. Cases put other rows beside it to show that only those are reported.
	const FString ModifyAsRecorded = UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"), TEXT("Engine"), TEXT("-"),
		TEXT("bool (bool)"), TEXT("yes"));
	const FString SetMetaDataAsRecorded = SetMetaDataRow(TEXT("void (FName, const FStringView)"));
	// The record has no member of this name at all, so there are no overloads to tell and the line
	// in the report ends after the place of use.
	const FString NewEngineCall = UseRow(TEXT("UEdGraphPin::GetLinkInfoString"), TEXT("EdGraph/EdGraphPin.h"), TEXT("Engine"),
		TEXT("const"), TEXT("FString () const"), TEXT("no"));
	// The name and parameters are those of the recorded member, but the record has no const one.
	// The checker must therefore call it missing, and not a recorded member with other qualifiers.
	const FString ConstModify = UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"), TEXT("Engine"), TEXT("const"),
		TEXT("bool (bool) const"), TEXT("yes"));

	// Uses may hold several rows one after another, since each ends in a line break. Expected is a
	// piece of the report and not all of it.
	struct FCase
	{
		const char* Why;
		FString Uses;
		const TCHAR* Expected;
	};

	class FEngineApiCheckTest : public ::testing::Test
	{
	protected:
		// Runs the checker on a list of uses against the record and the known differences at KnownPath; its
		// standard output is the report.
		int32 RunCheck(const FString& Uses, FString& OutReport, const TCHAR* Options = TEXT(""))
		{
			const FString UsesPath = Temp / TEXT("uses.tsv");
			const FString RecordPath = Temp / TEXT("record.tsv");
			// Both files are written again before each run, so a run sees only its own uses. The
			// file at KnownPath is left alone, which lets one run write it and later runs in the
			// same test read it.
			EXPECT_TRUE(FFileHelper::SaveStringToFile(ListHeading + Uses, *UsesPath));
			EXPECT_TRUE(FFileHelper::SaveStringToFile(Record, *RecordPath));
			const FString Script = FString(TEXT(ORLIX_SOURCE_DIR)) / TEXT("scripts/check-engine-api.py");
			// Options comes last and without quotes, so an empty one adds no argument, where a
			// quoted one would add an empty argument.
			const FString Arguments = FString::Printf(TEXT("'%s' --uses '%s' --record '%s' --known '%s' %s"), *Script, *UsesPath,
				*RecordPath, *KnownPath, Options);
			// Neither 0 nor 1, so a run that set no exit code fails the comparison whichever of
			// the two a test expects.
			int32 ReturnCode = -1;
			FString StdErr;
			EXPECT_TRUE(FPlatformProcess::ExecProcess(TEXT(ORLIX_PYTHON), *Arguments, &ReturnCode, &OutReport, &StdErr)) << TCHAR_TO_UTF8(*StdErr);
			return ReturnCode;
		}

		// Runs the checker once for each case and asks two things of it: the exit code common to
		// the table and the case's own piece of the report. These checks do not end the loop when
		// they fail, so one run of a test shows each case that is wrong.
		void ExpectEach(const TArray<FCase>& Cases, int32 ExpectedCode)
		{
			for (const FCase& Case : Cases)
			{
				// The checks below have the same line for each case, so a failure can be told
				// apart only by this text.
				SCOPED_TRACE(Case.Why);
				FString Report;
				EXPECT_EQ(RunCheck(Case.Uses, Report), ExpectedCode) << TCHAR_TO_UTF8(*Report);
				// Contains ignores case by default, but a C++ name in another case is another
				// name.
				EXPECT_TRUE(Report.Contains(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
			}
		}

		FScopedTempDirectory Temp;
		// Has to stay below Temp, which must be initialised first. GoogleTest makes a new fixture
		// for each test, so a test starts with no file here, and the checker must take that as no
		// known differences.
		const FString KnownPath = Temp / TEXT("known.tsv");
	};
}

TEST_F(FEngineApiCheckTest, AcceptsUsesThatMatchTheRecordAndPicksTheOverloadOfTheSameType)
{
	FString Report;
	// Each of the three rows has an exact counterpart in the record. For SetMetaData the checker
	// must pick the second of two overloads; comparing with the first would give a difference.
	EXPECT_EQ(RunCheck(ModifyAsRecorded + SetMetaDataAsRecorded + StringRow(TEXT("FString::AppendChars"), TEXT("-"),
		TEXT("void (const WIDECHAR *, int32)"), TEXT("yes")), Report), 0) << TCHAR_TO_UTF8(*Report);
	EXPECT_TRUE(Report.Contains(TEXT("3 engine declarations used, 0 differences, 0 of them known, 0 faults"), ESearchCase::CaseSensitive))
		<< TCHAR_TO_UTF8(*Report);
	// The other overload and the rest are recorded but not used: a note, not a fault. The fields of the template's
	// instances are not declarations of their own, so they are not in it.
	EXPECT_TRUE(Report.Contains(TEXT("note: 9 in the record no longer used by Source/:\n  FGenericPlatformMath::Max  T (T, T)\n"),
		ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
	// One of the nine in the note. The record has 16 rows and three of them are used; of the 13
	// left, the two of TTupleBaseElement::Key and the two of TIsArrayOrRefOfTypeByPredicate::Value
	// are not counted, which leaves 9.
	EXPECT_TRUE(Report.Contains(TEXT("  UK2Node::SetMetaData  void (FName, FString &&)\n"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
	EXPECT_FALSE(Report.Contains(TEXT("TTupleBaseElement"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
}

TEST_F(FEngineApiCheckTest, AcceptsAnotherSpellingOfTheSameDeclaration)
{
	// Each row differs from the record in text but not in meaning, and has to give code 0. By
	// position, for example, TArray::ElementType *(PredicateType) matches the recorded
	// TArray::ElementType *(Predicate), as both name the function's first template parameter, and
	// R and P in TFunction match type-parameter-0-0 and type-parameter-0-1. The row of
	// TArray::operator= also carries a noexcept(false) that the record does not have.
	ExpectEach({
		{"TCHAR and WIDECHAR are one type on the engine's Mac and Linux builds and in the stand-in",
			StringRow(TEXT("FString::AppendChars"), TEXT("-"), TEXT("void (const TCHAR *, int32)"), TEXT("yes")), TEXT("0 faults")},
		{"a parameter's own const is no part of the function's type", SetMetaDataRow(TEXT("void (FName, FStringView)")), TEXT("0 faults")},
		{"FMath declares what the engine's FMath inherits from its platform's base", MaxRow(TEXT("T (const T, const T)")), TEXT("0 faults")},
		{"\"class\" before a class's name names the same class",
			FieldRow(TEXT("UK2Node_Tunnel::InputSinkNode"), TEXT("K2Node_Tunnel.h"), TEXT("BlueprintGraph"), TEXT("TObjectPtr<UK2Node_Tunnel>")),
			TEXT("0 faults")},
		{"the class's and the function's template parameters are compared by position, not by name",
			ArrayRow(TEXT("TArray::FindByPredicate"), TEXT("TArray::ElementType *(PredicateType)"), TEXT("ElementType,AllocatorType;PredicateType")),
			TEXT("0 faults")},
		{"a template's injected name spelt with another declaration's parameter names",
			ArrayRow(TEXT("TArray::operator="), TEXT("TArray<ElementType, AllocatorType> &(TArray<ElementType, AllocatorType> &&) noexcept(false)")),
			TEXT("0 faults")},
		{"a parameter clang spells by its position",
			UseRow(TEXT("TFunction::operator="), TEXT("Templates/Function.h"), TEXT("Core"), TEXT("-"),
				TEXT("TFunction<R (P...)> &(TFunction<R (P...)> &&)"), TEXT("no"), TEXT("method"), TEXT("R,P")),
			TEXT("0 faults")},
		{"a member type that 5.6.0 declares as TCHAR",
			StringRow(TEXT("FString::FindChar"), TEXT("const"), TEXT("bool (TCHAR, int32 &) const"), TEXT("no")), TEXT("0 faults")},
		{"a pair's key is the field of its element base's template, which the record lists for each pair",
			TupleKeyRow(TEXT("Core")), TEXT("0 faults")},
		{"an unnamed enumeration declared in another file",
			FieldRow(TEXT("INDEX_NONE"), TEXT("Misc/CoreMiscDefines.h"), TEXT("Core"), TEXT("(unnamed enum at /work/Platform/Core/Public/Misc/CoreMiscDefines.h:9:1)"),
				TEXT("enumerator"), TEXT("none")),
			TEXT("0 faults")},
		{"a template's member where the record lists the members of its instances",
			ArrayTraitRow(TEXT("const type-parameter-0-0 (&)[N], Predicate"), TEXT("ArrType,N,Predicate")), TEXT("0 faults")},
		{"a partial specialisation's member, whose template template parameter clang spells without its name in the record",
			ArrayTraitRow(TEXT("const volatile type-parameter-0-0[N], Predicate"), TEXT("ArrType,N,Predicate")), TEXT("0 faults")},
	}, 0);
}

TEST_F(FEngineApiCheckTest, RefusesEachUseThatTheRecordLacksOrDeclaresOtherwise)
{
	ExpectEach({
		{"a new engine call", ModifyAsRecorded + NewEngineCall,
			TEXT("1 used by Source/ and missing from the record:\n  UEdGraphPin::GetLinkInfoString  method  FString () const  "
				 "(Platform/Engine/Public/EdGraph/EdGraphPin.h:10, used at Source/Plug/Private/Plug.cpp:20)\n")},
		{"an overload the record lacks is missing, told with the record's overloads of its name",
			SetMetaDataRow(TEXT("void (FName, const FString &)")),
			TEXT("1 used by Source/ and missing from the record:\n  UK2Node::SetMetaData  method  void (FName, const FString &)  "
				 "(Platform/BlueprintGraph/Public/K2Node.h:10, used at Source/Plug/Private/Plug.cpp:20): "
				 "5.6.0 declares: void (FName, FString &&); void (FName, const FStringView)")},
		{"a copy where 5.6.0 takes an rvalue is another overload, though the names of the parameters agree",
			ArrayRow(TEXT("TArray::Insert"), TEXT("TArray::SizeType (const TArray::ElementType &, TArray::SizeType)")),
			TEXT("1 used by Source/ and missing from the record")},
		{"the same overload with another return type", ArrayRow(TEXT("TArray::Insert"), TEXT("void (TArray::ElementType &&, TArray::SizeType)")),
			TEXT("type: stand-in \"void (TArray::ElementType &&, TArray::SizeType)\", 5.6.0 \"TArray::SizeType (TArray::ElementType &&, TArray::SizeType)\"")},
		{"a constness makes another overload", ConstModify,
			TEXT("UEdGraphPin::Modify  method  bool (bool) const  (Platform/Engine/Public/EdGraph/EdGraphPin.h:10, used at Source/Plug/Private/Plug.cpp:20): "
				 "5.6.0 declares: bool (bool)")},
		{"a header in another module", UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"), TEXT("UnrealEd"), TEXT("-"),
			TEXT("bool (bool)"), TEXT("yes")),
			TEXT("module: stand-in \"UnrealEd\", 5.6.0 \"Engine\"")},
		{"the const of what a parameter points to is part of the type",
			StringRow(TEXT("FString::AppendChars"), TEXT("-"), TEXT("void (TCHAR *, int32)"), TEXT("yes")),
			TEXT("5.6.0 declares: void (const WIDECHAR *, int32)")},
		{"FMath's member is compared with the base's", MaxRow(TEXT("T (T, T, T)")), TEXT("5.6.0 declares: T (T, T)")},
		{"a name that is no template parameter where 5.6.0 has one",
			ArrayRow(TEXT("TArray::FindByPredicate"), TEXT("TArray::ElementType *(FPredicate)"), TEXT("ElementType,AllocatorType")),
			TEXT("5.6.0 declares: TArray::ElementType *(Predicate)")},
		{"a template parameter at another position",
			ArrayRow(TEXT("TArray::operator="), TEXT("TArray<AllocatorType, ElementType> &(TArray<AllocatorType, ElementType> &&)")),
			TEXT("5.6.0 declares: TArray<T, Allocator> &(TArray<T, Allocator> &&)")},
		{"a member type is the type 5.6.0 declares, not another",
			StringRow(TEXT("FString::FindChar"), TEXT("const"), TEXT("bool (ANSICHAR, int32 &) const"), TEXT("no")),
			TEXT("5.6.0 declares: bool (FString::ElementType, int32 &) const")},
		{"another class than the record's",
			FieldRow(TEXT("UK2Node_Tunnel::InputSinkNode"), TEXT("K2Node_Tunnel.h"), TEXT("BlueprintGraph"), TEXT("TObjectPtr<UK2Node>")),
			TEXT("type: stand-in \"TObjectPtr<UK2Node>\", 5.6.0 \"TObjectPtr<class UK2Node_Tunnel>\"")},
		{"a member of the template where 5.6.0 has only its instances' members",
			FieldRow(TEXT("TPair::Key"), TEXT("Templates/Tuple.h"), TEXT("Core"), TEXT("KeyType")),
			TEXT("1 used by Source/ and missing from the record:\n  TPair::Key  field  KeyType")},
		{"the element base's field in another module than each instance's",
			TupleKeyRow(TEXT("CoreUObject")), TEXT("module: stand-in \"CoreUObject\", 5.6.0 \"Core\"")},
		{"the element base's field of a type that is no template parameter's",
			FieldRow(TEXT("UE::Core::Private::Tuple::TTupleBaseElement::Key"), TEXT("Templates/Tuple.h"), TEXT("Core"), TEXT("FName")),
			TEXT("1 used by Source/ and missing from the record:\n  UE::Core::Private::Tuple::TTupleBaseElement::Key  field  FName")},
		{"a template's member that the record's instances are not instances of",
			ArrayTraitRow(TEXT("const type-parameter-0-0 *, Predicate"), TEXT("ArrType,Predicate")),
			TEXT("1 used by Source/ and missing from the record:\n  TIsArrayOrRefOfTypeByPredicate::Value  enumerator")},
		{"a member the engine exports that the stand-in does not", UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"),
			TEXT("Engine"), TEXT("-"), TEXT("bool (bool)"), TEXT("no")),
			TEXT("1 exported differently (stand-in against the record):\n  UEdGraphPin::Modify  method  bool (bool)  "
				 "(Platform/Engine/Public/EdGraph/EdGraphPin.h:10, used at Source/Plug/Private/Plug.cpp:20): exported stand-in no, 5.6.0 yes")},
	}, 1);
}

TEST_F(FEngineApiCheckTest, KnownDifferencesPassUntilMendedAndNewOnesFail)
{
	// The list written from two differences holds each once, and with it the same uses pass.
	const FString TwoDifferences = ModifyAsRecorded + NewEngineCall + SetMetaDataRow(TEXT("void (FName, const FString &)"));
	FString Report;
	// Writing the list gives code 0 although there are two differences. It is an ASSERT because
	// the rest of the test reads the file written here.
	ASSERT_EQ(RunCheck(TwoDifferences, Report, TEXT("--write-known")), 0) << TCHAR_TO_UTF8(*Report);
	FString Known;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Known, *KnownPath));
	// Compared whole, so a row too many, a repeated row or another order fails. The matching
	// Modify leaves no row, and the detail of GetLinkInfoString is empty but its tab is still
	// there.
	EXPECT_TRUE(Known.Equals(TEXT("fault\tname\tkind\ttype\tdetail\n"
		"missing\tUEdGraphPin::GetLinkInfoString\tmethod\tFString () const\t\n"
		"missing\tUK2Node::SetMetaData\tmethod\tvoid (FName, const FString &)\t5.6.0 declares: void (FName, FString &&); void (FName, const FStringView)\n"),
		ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Known);
	// The same uses without the option now read the list: three declarations are used, two of them
	// differ, both are known, and so no fault is left.
	EXPECT_EQ(RunCheck(TwoDifferences, Report), 0) << TCHAR_TO_UTF8(*Report);
	EXPECT_TRUE(Report.Contains(TEXT("3 engine declarations used, 2 differences, 2 of them known, 0 faults"), ESearchCase::CaseSensitive))
		<< TCHAR_TO_UTF8(*Report);

	// The list still holds the two rows written above. The first case leaves out the SetMetaData
	// use, so that row has no difference to stand for, which is a fault in itself. The second adds
	// a third difference, and the count of 1 shows that the two known ones are not reported again.
	ExpectEach({
		{"a listed difference that no longer occurs must leave the list", ModifyAsRecorded + NewEngineCall,
			TEXT("1 known differences no longer occur (take their rows out of ")},
		{"a difference not in the list", TwoDifferences + ConstModify,
			TEXT("1 used by Source/ and missing from the record:\n  UEdGraphPin::Modify  method  bool (bool) const")},
	}, 1);
}

TEST(EngineApiListingTest, ListsTheCallWhoseResultAConversionTheCompilerAddsConverts)
{
	// A tree of its own: the lister finds Source/ and Platform/ beside the folder that holds it. The engine's member
	// returns a type that converts to what the plug-in keeps, as FGeometry::GetLocalSize's result converts to
	// FVector2D; the member the compiler calls to convert has no place in the source, and the call inside it is
	// the plug-in's use all the same.
	FScopedTempDirectory Tree;
	FString Lister;
	// The script is copied into the tree, since run from its own folder it would list the real
	// source instead of the files written below.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Lister, *(FString(TEXT(ORLIX_SOURCE_DIR)) / TEXT("scripts/list-engine-uses.py"))));
	// Only the compile command names this file; the test writes nothing at the path.
	const FString Unity = Tree / TEXT("build/CMakeFiles/Plug.dir/Unity/unity_0.cpp");
	// The paths go into the JSON text and the command as they are, so the temporary folder's path
	// must hold no space, quote or backslash.
	const FString Command = FString::Printf(TEXT("[{\"directory\": \"%s\", \"command\": \"clang++ -std=c++20 -I%s -c %s -o unity_0.o\", \"file\": \"%s\"}]"),
		*(Tree / TEXT("build")), *(Tree / TEXT("Platform/Slate/Public")), *Unity, *Unity);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Lister, *(Tree / TEXT("scripts/list-engine-uses.py"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Command, *(Tree / TEXT("build/compile_commands.json"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("#pragma once\n"
		"struct FDouble2 { double X = 0.0; double Y = 0.0; };\n"
		"struct FFloat2 { float X = 0.0f; float Y = 0.0f; operator FDouble2() const { return FDouble2{X, Y}; } };\n"
		"struct FShape { FFloat2 Size; FFloat2 GetLocalSize() const { return Size; } };\n"), *(Tree / TEXT("Platform/Slate/Public/Shape.h"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("#include \"Shape.h\"\n"
		"double Width(const FShape& Shape) { const FDouble2 Size = Shape.GetLocalSize(); return Size.X; }\n"), *(Tree / TEXT("Source/Plug/Private/Plug.cpp"))));

	int32 ReturnCode = -1;
	FString Listed;
	FString StdErr;
	ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/usr/bin/env"), *FString::Printf(TEXT("python3 '%s' --build '%s'"),
		*(Tree / TEXT("scripts/list-engine-uses.py")), *(Tree / TEXT("build"))), &ReturnCode, &Listed, &StdErr));
	EXPECT_EQ(ReturnCode, 0) << TCHAR_TO_UTF8(*StdErr);
	// The line break in front ties the match to the start of a row, so the kind has to be its
	// first column. The text ends with the tab before the number of uses, which is left open.
	EXPECT_TRUE(Listed.Contains(TEXT("\nmethod\tFShape::GetLocalSize\tShape.h\tSlate\tpublic\tconst\tFFloat2 () const\tno\t-\t"
		"Platform/Slate/Public/Shape.h:4\tSource/Plug/Private/Plug.cpp:2\t"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Listed);
	// The conversion is listed too, as a kind of its own. Its places are not part of the expected
	// text, which ends after the template parameters.
	EXPECT_TRUE(Listed.Contains(TEXT("\nconversion\tFFloat2::operator FDouble2\tShape.h\tSlate\tpublic\tconst\tFDouble2 () const\tno\t-\t"),
		ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Listed);
}
