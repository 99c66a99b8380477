/*
 * Checks the file that a log device writes: its encoding, line layout, opening and closing lines,
 * and the backup made on reopening. Log calls travel through GLog to the registered device and
 * into the file, which is read both while the device is open and after it is destroyed.
 */
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/OutputDeviceRedirector.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

DEFINE_LOG_CATEGORY_STATIC(LogFileDeviceTest, Log, All);

TEST(FOutputDeviceFileTest, WritesEngineFormattedLinesFromTheLog)
{
	FScopedTempDirectory Temp;
	const FString LogFile = Temp / TEXT("Saved/Logs/Demo.log");
	{
		FOutputDeviceFile Device(*LogFile);
		GLog->AddOutputDevice(&Device);
		UE_LOG(LogFileDeviceTest, Log, TEXT("plain %d"), 1);
		UE_LOG(LogFileDeviceTest, Warning, TEXT("тревога"));
		FString SoFar;
		ASSERT_TRUE(FFileHelper::LoadFileToString(SoFar, *LogFile)) << "lines reach the file as they are logged";
		EXPECT_TRUE(SoFar.Contains(TEXT("тревога")));
		// The device is a local object registered by address, so it is unregistered before the
		// scope destroys it.
		GLog->RemoveOutputDevice(&Device);
	}

	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *LogFile));
	ASSERT_GE(Bytes.Num(), 3);
	EXPECT_EQ(Bytes[0], 0xEF) << "UTF-8 with a BOM";
	TArray<FString> Lines;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *LogFile));
	// An opening line, the two logged messages and the closing line written when the device goes
	// away.
	ASSERT_EQ(Lines.Num(), 4);
	EXPECT_TRUE(Lines[0].StartsWith(TEXT("Log file open, ")));
	// "[2025.01.31-09.05.07:042][  0]"
	const FString Prefix = Lines[1].Left(30);
	// The time stamp with its brackets takes 25 characters, indexes 0 to 24, and the frame field
	// takes the next 5, so the message starts at 30.
	EXPECT_EQ(Prefix[0], '[');
	EXPECT_EQ(Prefix[24], ']');
	EXPECT_EQ(Prefix.Mid(25), FString(TEXT("[  0]")));
	EXPECT_TRUE(Lines[1].Mid(30).Equals(TEXT("LogFileDeviceTest: plain 1"), ESearchCase::CaseSensitive));
	// The verbosity is named for a warning but left out for plain Log lines.
	EXPECT_TRUE(Lines[2].Mid(30).Equals(TEXT("LogFileDeviceTest: Warning: тревога"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Lines[3].StartsWith(TEXT("Log file closed, ")));

	// A second log of the same name keeps the first as a backup.
	{
		FOutputDeviceFile Device(*LogFile);
		Device.Log(TEXT("second run"));
	}
	TArray<FString> Files;
	IFileManager::Get().FindFiles(Files, *(Temp / TEXT("Saved/Logs/*.log")), true, false);
	EXPECT_EQ(Files.Num(), 2);
	EXPECT_TRUE(Files.ContainsByPredicate([](const FString& Name) { return Name.StartsWith(TEXT("Demo-backup-")); }));
}
