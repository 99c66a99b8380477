#include "Kismet2/CompilerResultsLog.h"
#include "StringPrinters.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

TEST(CompilerResultsLog, KeepsMessagesInOrderWithTheirSeveritiesAndCounts)
{
	FCompilerResultsLog Log;
	Log.Note(TEXT("Compiling"));
	Log.Warning(TEXT("Unused variable"));
	Log.Message(EMessageSeverity::PerformanceWarning, TEXT("Slow loop"));
	Log.Error(TEXT("Broken"));
	ASSERT_EQ(Log.Messages.Num(), 4);
	const EMessageSeverity::Type Expected[] = {EMessageSeverity::Info, EMessageSeverity::Warning, EMessageSeverity::PerformanceWarning, EMessageSeverity::Error};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Log.Messages[Index]->GetSeverity(), Expected[Index]);
	}
	EXPECT_EQ(Log.NumErrors, 1);
	EXPECT_EQ(Log.NumWarnings, 1);

	FCompilerResultsLog Combined;
	Combined.Error(TEXT("First"));
	Combined.Append(Log);
	EXPECT_EQ(Combined.Messages.Num(), 5);
	EXPECT_EQ(Combined.NumErrors, 2);
}

TEST(CompilerResultsLog, NamesTheObjectsOfAMessageWhereItsFormatSaysSo)
{
	UPackage* First = CreatePackage(TEXT("/Game/CompilerLogFirst"));
	UPackage* Second = CreatePackage(TEXT("/Game/CompilerLogSecond"));
	FCompilerResultsLog Log;
	const FString Text = Log.Error(TEXT("Pin @@ of @@ has no link"), First, Second)->ToText().ToString();
	EXPECT_EQ(Text, FString(TEXT("Pin /Game/CompilerLogFirst of /Game/CompilerLogSecond has no link")));
	EXPECT_EQ(Log.Error(TEXT("@@ ends here @@"), First)->ToText().ToString(), FString(TEXT("/Game/CompilerLogFirst ends here")))
		<< "a marker without an argument is dropped";
}
