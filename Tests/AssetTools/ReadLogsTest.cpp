/*
 * Exercises read_logs over a real file: messages sent through GLog are read back with various
 * levels, categories, patterns and line limits, then a handmade 5 MiB log is read of which only
 * the end is scanned. Both tests use the path the platform reports for the session log and compare
 * the lines that ReturnedLines extracts. The first test depends on its order: the missing-file
 * error is checked before the log device is made, and the device leaves GLog before it is
 * destroyed.
 */
#include "AssetToolsTestFrame.h"
#include "HAL/PlatformOutputDevices.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/OutputDeviceRedirector.h"
#include "StringPrinters.h"

// read_logs through the real tool server over the log file the editor writes through GLog.
using namespace AssetToolsTestFrame;

DEFINE_LOG_CATEGORY_STATIC(LogDoorHinge, Log, All);
DEFINE_LOG_CATEGORY_STATIC(LogWindowFrame, Log, All);

namespace
{
	/** The lines of a read_logs reply, joined by "|". */
	FString ReturnedLines(const FJsonObject& Data)
	{
		TArray<FString> Lines;
		for (const TSharedPtr<FJsonValue>& Value : Data.GetArrayField(TEXT("lines")))
		{
			FString Line = Value->AsString();
			// The log file's lines start with a time stamp and a frame counter, "[...][...]", that differ from run to run.
			const int32 Counter = Line.Find(TEXT("]["), ESearchCase::CaseSensitive);
			// For "[time][ 12]LogA: x" the first cut leaves " 12]LogA: x" and the second "LogA:
			// x". A line without "][", such as "[2]LogNew: Error: recent one" in the second test,
			// stays whole.
			if (Counter != INDEX_NONE)
			{
				Line.RightChopInline(Counter + 2);
				Line.RightChopInline(Line.Find(TEXT("]"), ESearchCase::CaseSensitive) + 1);
			}
			Lines.Add(Line);
		}
		return FString::Join(Lines, TEXT("|"));
	}
}

TEST_F(AssetToolsTest, ReadLogsFiltersTheEditorLogByLevelCategoryAndPattern)
{
	const FString LogPath = FPlatformOutputDevices::GetAbsoluteLogFilename();
	EXPECT_EQ(LogPath, FPaths::ConvertRelativePathToFull(Project.GetDir() / TEXT("Saved/Logs/Test.log")));
	ExpectError(Call("read_logs", "{}"), TEXT("LOG_NOT_FOUND"), *(TEXT("Could not open the session log: ") + LogPath), TEXT(""));

	FOutputDeviceFile LogFile(*LogPath);
	// GLog keeps a pointer to this local, so the checks from here on use EXPECT and not ASSERT: an
	// early return would skip RemoveOutputDevice and leave GLog pointing at a destroyed device.
	GLog->AddOutputDevice(&LogFile);
	// Two errors, two warnings, one Display and one Log message: the default level, warning,
	// therefore matches four of them, numbers 1, 2, 4 and 6.
	UE_LOG(LogDoorHinge, Warning, TEXT("hinge creaks 1"));
	UE_LOG(LogDoorHinge, Error, TEXT("hinge broke 2"));
	UE_LOG(LogWindowFrame, Display, TEXT("frame fitted 3 (mentions LogDoorHinge)"));
	UE_LOG(LogWindowFrame, Warning, TEXT("frame warped 4"));
	UE_LOG(LogDoorHinge, Log, TEXT("hinge oiled 5"));
	UE_LOG(LogWindowFrame, Error, TEXT("frame cracked 6"));

	struct FCase
	{
		const char* Body;
		const TCHAR* Lines;
		int32 Matched;
		bool bTruncated;
		const TCHAR* Level;
	};
	// The category is looked for in the text of the line: the "mentions" row finds message 3
	// although it was logged under LogWindowFrame. The "[0-9]$" row drops that same message
	// because it ends in a bracket. Line limits lose their fraction and are raised to at least
	// one, so 2.9 gives 2 and 0 gives 1. A pattern that does not compile matches nothing, and
	// values of the wrong type count as not given.
	const FCase Cases[] = {
		{"", TEXT("LogDoorHinge: Warning: hinge creaks 1|LogDoorHinge: Error: hinge broke 2|LogWindowFrame: Warning: frame warped 4|LogWindowFrame: Error: frame cracked 6"),
			4, false, TEXT("warning")},
		{R"({"level":"ERROR"})", TEXT("LogDoorHinge: Error: hinge broke 2|LogWindowFrame: Error: frame cracked 6"), 2, false, TEXT("error")},
		{R"({"level":"all","category":"logdoorhinge","pattern":"[0-9]$"})",
			TEXT("LogDoorHinge: Warning: hinge creaks 1|LogDoorHinge: Error: hinge broke 2|LogDoorHinge: hinge oiled 5"), 3, false, TEXT("all")},
		{R"({"level":"display","category":"LogDoorHinge","pattern":"\\(mentions"})", TEXT("LogWindowFrame: Display: frame fitted 3 (mentions LogDoorHinge)"), 1, false,
			TEXT("display")},
		{R"({"lines":0})", TEXT("LogWindowFrame: Error: frame cracked 6"), 4, true, TEXT("warning")},
		{R"({"lines":2.9,"tail":false})", TEXT("LogDoorHinge: Warning: hinge creaks 1|LogDoorHinge: Error: hinge broke 2"), 4, true, TEXT("warning")},
		{R"({"lines":1e300,"level":"error"})", TEXT("LogDoorHinge: Error: hinge broke 2|LogWindowFrame: Error: frame cracked 6"), 2, false, TEXT("error")},
		{R"({"pattern":"([unclosed"})", TEXT(""), 0, false, TEXT("warning")},
		{R"({"pattern":7,"category":false,"level":"Error"})", TEXT("LogDoorHinge: Error: hinge broke 2|LogWindowFrame: Error: frame cracked 6"), 2, false, TEXT("error")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Body);
		const TSharedPtr<FJsonObject> Data = this->Data("read_logs", Case.Body);
		EXPECT_EQ(ReturnedLines(*Data), Case.Lines);
		// matched counts before the line limit is applied and returned after it, so {"lines":0}
		// reports 4 matched but 1 returned.
		EXPECT_EQ(Data->GetNumberField(TEXT("matched")), Case.Matched);
		EXPECT_EQ(Data->GetNumberField(TEXT("returned")), Data->GetArrayField(TEXT("lines")).Num());
		EXPECT_EQ(Data->GetBoolField(TEXT("truncated")), Case.bTruncated);
		EXPECT_EQ(Data->GetStringField(TEXT("log_path")), LogPath);
		EXPECT_EQ(Data->GetStringField(TEXT("level")), Case.Level);
		EXPECT_FALSE(Data->HasField(TEXT("note")));
	}
	GLog->RemoveOutputDevice(&LogFile);
	LogFile.TearDown();
}

TEST_F(AssetToolsTest, ReadLogsScansOnlyTheLastFourMebibytesOfALargeLog)
{
	// An "Error:" line, then filler up to a multi-byte character cut by the 4 MiB boundary, then the recent lines.
	std::string Log = "[0]LogOld: Error: too old to be seen\n";
	const std::string Recent = "\n[2]LogNew: Error: recent one\n\n[3]LogNew: Warning: recent two\n";
	const size_t Boundary = 5 * 1024 * 1024 - 4 * 1024 * 1024;
	// Stops one byte short of the boundary, so the two-byte character added next has its first
	// byte before the scanned part and its second byte inside it.
	Log += std::string(Boundary - Log.size() - 1, 'x');
	Log += "\xC3\xA9 [1]LogCut: Error: the line the cut lands in";
	// Stretches the cut line up to the newline that starts Recent. Its "Error:" lies inside the
	// scanned part, yet the line must not be returned because its beginning is missing.
	Log += std::string(5 * 1024 * 1024 - Log.size() - Recent.size(), 'y');
	Log += Recent;
	ASSERT_EQ(Log.size(), 5u * 1024 * 1024);
	const FString LogPath = FPlatformOutputDevices::GetAbsoluteLogFilename();
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArrayView<const uint8>(reinterpret_cast<const uint8*>(Log.data()), static_cast<int32>(Log.size())), *LogPath));

	const TSharedPtr<FJsonObject> Data = this->Data("read_logs", R"({"lines":500})");
	EXPECT_EQ(ReturnedLines(*Data), TEXT("[2]LogNew: Error: recent one|[3]LogNew: Warning: recent two"));
	EXPECT_EQ(Data->GetNumberField(TEXT("matched")), 2);
	// Two matches fit easily into 500 lines, so truncated is set here by the unscanned first
	// mebibyte and not by the line limit.
	EXPECT_TRUE(Data->GetBoolField(TEXT("truncated"))) << "the scan did not cover the whole file";
	EXPECT_EQ(Data->GetStringField(TEXT("note")), TEXT("Scanned the last 4MB of the log (it is larger); pre-that history not included."));
}
