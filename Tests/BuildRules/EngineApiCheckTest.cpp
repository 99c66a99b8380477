#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	// The record of four engine declarations, an overload pair among them, as the checker reads it; two are spelt
	// as the engine spells them and the stand-in does not (WIDECHAR for TCHAR, FMath's member under its base).
	const TCHAR* const Record =
		TEXT("name\tkind\theader\tmodule\taccess\tqualifiers\ttype\texported\n")
		TEXT("FGenericPlatformMath::Max\tstatic-method\tGenericPlatform/GenericPlatformMath.h\tCore\tpublic\tstatic\tT (T, T)\tno\n")
		TEXT("FString::AppendChars\tmethod\tContainers/UnrealString.h\tCore\tpublic\t-\tvoid (const WIDECHAR *, int32)\tyes\n")
		TEXT("UEdGraphPin::Modify\tmethod\tEdGraph/EdGraphPin.h\tEngine\tpublic\t-\tbool (bool)\tyes\n")
		TEXT("UK2Node::SetMetaData\tmethod\tK2Node.h\tBlueprintGraph\tpublic\t-\tvoid (FName, FString &&)\tyes\n")
		TEXT("UK2Node::SetMetaData\tmethod\tK2Node.h\tBlueprintGraph\tpublic\t-\tvoid (FName, const FStringView)\tyes\n");

	const TCHAR* const ListHeading =
		TEXT("kind\tname\theader\tmodule\taccess\tqualifiers\ttype\texported\tdeclared-at\tfirst-use\tuses\n");

	// One row of what Source/ uses, as list-engine-uses.py prints it.
	FString UseRow(const TCHAR* Name, const TCHAR* Header, const TCHAR* Module, const TCHAR* Qualifiers, const TCHAR* Type,
		const TCHAR* Exported, const TCHAR* Kind = TEXT("method"))
	{
		return FString::Printf(TEXT("%s\t%s\t%s\t%s\tpublic\t%s\t%s\t%s\tPlatform/%s/Public/%s:10\tSource/Plug/Private/Plug.cpp:20\t1\n"),
			Kind, Name, Header, Module, Qualifiers, Type, Exported, Module, Header);
	}

	FString MaxRow(const TCHAR* Type)
	{
		return UseRow(TEXT("FMath::Max"), TEXT("Math/UnrealMathUtility.h"), TEXT("Core"), TEXT("static"), Type, TEXT("no"),
			TEXT("static-method"));
	}

	FString AppendCharsRow(const TCHAR* Type)
	{
		return UseRow(TEXT("FString::AppendChars"), TEXT("Containers/UnrealString.h"), TEXT("Core"), TEXT("-"), Type, TEXT("yes"));
	}

	FString SetMetaDataRow(const TCHAR* Type)
	{
		return UseRow(TEXT("UK2Node::SetMetaData"), TEXT("K2Node.h"), TEXT("BlueprintGraph"), TEXT("-"), Type, TEXT("yes"));
	}

	const FString ModifyAsRecorded = UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"), TEXT("Engine"), TEXT("-"),
		TEXT("bool (bool)"), TEXT("yes"));
	const FString SetMetaDataAsRecorded = SetMetaDataRow(TEXT("void (FName, const FStringView)"));

	class FEngineApiCheckTest : public ::testing::Test
	{
	protected:
		// Runs the checker on a list of uses against the record; its standard output is the report.
		int32 RunCheck(const FString& Uses, FString& OutReport)
		{
			const FString UsesPath = Temp.GetPath() / TEXT("uses.tsv");
			const FString RecordPath = Temp.GetPath() / TEXT("record.tsv");
			EXPECT_TRUE(FFileHelper::SaveStringToFile(ListHeading + Uses, *UsesPath));
			EXPECT_TRUE(FFileHelper::SaveStringToFile(Record, *RecordPath));
			const FString Script = FString(TEXT(ORLIX_SOURCE_DIR)) / TEXT("scripts/check-engine-api.py");
			const FString Arguments = FString::Printf(TEXT("--uses '%s' --record '%s'"), *UsesPath, *RecordPath);
			int32 ReturnCode = -1;
			FString StdErr;
			EXPECT_TRUE(FPlatformProcess::ExecProcess(*Script, *Arguments, &ReturnCode, &OutReport, &StdErr)) << TCHAR_TO_UTF8(*StdErr);
			return ReturnCode;
		}

		FScopedTempDirectory Temp;
	};
}

TEST_F(FEngineApiCheckTest, AcceptsUsesThatMatchTheRecordAndPicksTheOverloadOfTheSameType)
{
	FString Report;
	EXPECT_EQ(RunCheck(ModifyAsRecorded + SetMetaDataAsRecorded + AppendCharsRow(TEXT("void (const WIDECHAR *, int32)")), Report), 0)
		<< TCHAR_TO_UTF8(*Report);
	EXPECT_TRUE(Report.Contains(TEXT("3 engine declarations used, 0 faults"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
	// The other overload and FMath::Max are recorded but not used: a note, not a fault.
	EXPECT_TRUE(Report.Contains(TEXT("note: 2 in the record no longer used by Source/:\n  FGenericPlatformMath::Max  T (T, T)\n"
		"  UK2Node::SetMetaData  void (FName, FString &&)"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
}

TEST_F(FEngineApiCheckTest, AcceptsAnotherSpellingOfTheSameDeclaration)
{
	struct FCase
	{
		const char* Why;
		FString Uses;
	};
	const FCase Cases[] = {
		{"TCHAR and WIDECHAR are one type on the engine's Mac and Linux builds and in the stand-in",
			AppendCharsRow(TEXT("void (const TCHAR *, int32)"))},
		{"a parameter's own const is no part of the function's type", SetMetaDataRow(TEXT("void (FName, FStringView)"))},
		{"FMath declares what the engine's FMath inherits from its platform's base", MaxRow(TEXT("T (const T, const T)"))},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Report;
		EXPECT_EQ(RunCheck(Case.Uses, Report), 0) << TCHAR_TO_UTF8(*Report);
		EXPECT_TRUE(Report.Contains(TEXT("1 engine declarations used, 0 faults"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
	}
}

TEST_F(FEngineApiCheckTest, RefusesEachUseThatTheRecordLacksOrDeclaresOtherwise)
{
	struct FCase
	{
		const char* Why;
		FString Uses;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{"a new engine call", ModifyAsRecorded + UseRow(TEXT("UEdGraphPin::GetLinkInfoString"), TEXT("EdGraph/EdGraphPin.h"), TEXT("Engine"),
			TEXT("const"), TEXT("FString () const"), TEXT("no")),
			TEXT("1 used by Source/ and missing from the record:\n  UEdGraphPin::GetLinkInfoString  method  FString () const  "
				 "(Platform/Engine/Public/EdGraph/EdGraphPin.h:10, used at Source/Plug/Private/Plug.cpp:20)")},
		{"a return type and a constness", UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"), TEXT("Engine"), TEXT("const"),
			TEXT("void (bool) const"), TEXT("yes")),
			TEXT("1 declared differently (stand-in against the record):\n  UEdGraphPin::Modify (Platform/Engine/Public/EdGraph/EdGraphPin.h:10, "
				 "used at Source/Plug/Private/Plug.cpp:20): qualifiers: stand-in \"const\", 5.6.0 \"-\"; "
				 "type: stand-in \"void (bool) const\", 5.6.0 \"bool (bool)\"")},
		{"a header in another module", UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"), TEXT("UnrealEd"), TEXT("-"),
			TEXT("bool (bool)"), TEXT("yes")),
			TEXT("module: stand-in \"UnrealEd\", 5.6.0 \"Engine\"")},
		{"an overload the engine lacks is told against the nearest one", SetMetaDataRow(TEXT("void (FName, const FString &)")),
			TEXT("type: stand-in \"void (FName, const FString &)\", 5.6.0 \"void (FName, FString &&)\"")},
		{"the const of what a parameter points to is part of the type", AppendCharsRow(TEXT("void (TCHAR *, int32)")),
			TEXT("type: stand-in \"void (TCHAR *, int32)\", 5.6.0 \"void (const WIDECHAR *, int32)\"")},
		{"FMath's member is compared with the base's", MaxRow(TEXT("T (T, T, T)")),
			TEXT("type: stand-in \"T (T, T, T)\", 5.6.0 \"T (T, T)\"")},
		{"a member the engine exports that the stand-in does not", UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"), TEXT("Engine"), TEXT("-"),
			TEXT("bool (bool)"), TEXT("no")),
			TEXT("1 exported differently (stand-in against the record):\n  UEdGraphPin::Modify  bool (bool) "
				 "(Platform/Engine/Public/EdGraph/EdGraphPin.h:10, used at Source/Plug/Private/Plug.cpp:20): exported stand-in no, 5.6.0 yes")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Report;
		EXPECT_EQ(RunCheck(Case.Uses, Report), 1);
		EXPECT_TRUE(Report.Contains(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
	}
}
