#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	// The record of two engine declarations, an overload pair among them, as the checker reads it.
	const TCHAR* const Record =
		TEXT("name\tkind\theader\tmodule\taccess\tqualifiers\ttype\texported\n")
		TEXT("UEdGraphPin::Modify\tmethod\tEdGraph/EdGraphPin.h\tEngine\tpublic\t-\tbool (bool)\tyes\n")
		TEXT("UK2Node::SetMetaData\tmethod\tK2Node.h\tBlueprintGraph\tpublic\t-\tvoid (FName, FString &&)\tyes\n")
		TEXT("UK2Node::SetMetaData\tmethod\tK2Node.h\tBlueprintGraph\tpublic\t-\tvoid (FName, const FStringView)\tyes\n");

	const TCHAR* const ListHeading =
		TEXT("kind\tname\theader\tmodule\taccess\tqualifiers\ttype\texported\tdeclared-at\tfirst-use\tuses\n");

	// One row of what Source/ uses, as list-engine-uses.py prints it.
	FString UseRow(const TCHAR* Name, const TCHAR* Header, const TCHAR* Module, const TCHAR* Qualifiers, const TCHAR* Type,
		const TCHAR* Exported)
	{
		return FString::Printf(TEXT("method\t%s\t%s\t%s\tpublic\t%s\t%s\t%s\tPlatform/%s/Public/%s:10\tSource/Plug/Private/Plug.cpp:20\t1\n"),
			Name, Header, Module, Qualifiers, Type, Exported, Module, Header);
	}

	const FString ModifyAsRecorded = UseRow(TEXT("UEdGraphPin::Modify"), TEXT("EdGraph/EdGraphPin.h"), TEXT("Engine"), TEXT("-"),
		TEXT("bool (bool)"), TEXT("yes"));
	const FString SetMetaDataAsRecorded = UseRow(TEXT("UK2Node::SetMetaData"), TEXT("K2Node.h"), TEXT("BlueprintGraph"), TEXT("-"),
		TEXT("void (FName, const FStringView)"), TEXT("yes"));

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
	EXPECT_EQ(RunCheck(ModifyAsRecorded + SetMetaDataAsRecorded, Report), 0) << TCHAR_TO_UTF8(*Report);
	EXPECT_TRUE(Report.Contains(TEXT("2 engine declarations used, 0 faults"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
	// The other overload is recorded but not used: a note, not a fault.
	EXPECT_TRUE(Report.Contains(TEXT("note: 1 in the record no longer used by Source/:\n  UK2Node::SetMetaData  void (FName, FString &&)"),
		ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Report);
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
		{"an overload the engine lacks is told against the nearest one", UseRow(TEXT("UK2Node::SetMetaData"), TEXT("K2Node.h"),
			TEXT("BlueprintGraph"), TEXT("-"), TEXT("void (FName, const FString &)"), TEXT("yes")),
			TEXT("type: stand-in \"void (FName, const FString &)\", 5.6.0 \"void (FName, FString &&)\"")},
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
