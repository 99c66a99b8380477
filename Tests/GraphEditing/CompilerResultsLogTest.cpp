/*
 * Checks how the Blueprint compiler's log keeps and counts messages, and how it puts objects, pins
 * and strings in place of the @@ markers of a format.
 */
#include "Kismet2/CompilerResultsLog.h"
#include "GameFramework/Actor.h"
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
	// The performance warning posted through Message does not raise the warning count, so the four
	// messages give one error and one warning.
	EXPECT_EQ(Log.NumErrors, 1);
	EXPECT_EQ(Log.NumWarnings, 1);

	FCompilerResultsLog Combined;
	Combined.Error(TEXT("First"));
	Combined.Append(Log);
	// Append adds its four messages to the one already there, and the error counts add up as 1 +
	// 1.
	EXPECT_EQ(Combined.Messages.Num(), 5);
	EXPECT_EQ(Combined.NumErrors, 2);
}

TEST(CompilerResultsLog, NamesTheObjectsOfAMessageWhereItsFormatSaysSo)
{
	UPackage* First = CreatePackage(TEXT("/Game/CompilerLogFirst"));
	UPackage* Second = CreatePackage(TEXT("/Game/CompilerLogSecond"));
	FCompilerResultsLog Log;
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Log.Error(TEXT("Pin @@ of @@ has no link"), First, Second)->ToText().ToString())),
		"Pin  /Game/CompilerLogFirst  of  /Game/CompilerLogSecond  has no link")
		<< "the text around each name is kept as written and the parts are joined by a space";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Log.Error(TEXT("@@ ends here @@"), First)->ToText().ToString())), "/Game/CompilerLogFirst  ends here @@")
		<< "an empty first part adds nothing and a marker without an argument stays as written";
	// Each null is cast to a type so that the log can tell a missing object from a missing pin.
	// The pin adds no part at all: " and " and " of " are joined by one space, which leaves three
	// spaces between the words.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Log.Error(TEXT("@@ and @@ of @@ in @@"), static_cast<const UObject*>(nullptr), static_cast<const UEdGraphPin*>(nullptr),
											  TEXT("Speed"), static_cast<const UObject*>(AActor::StaticClass()))
											->ToText()
											.ToString())),
		"<None>  and   of  Speed  in  Actor")
		<< "a missing object reads <None>, a missing pin leaves only the text around its marker, a string stands for itself, a class shows its display name";
}
