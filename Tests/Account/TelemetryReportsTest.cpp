// The typed reports of the telemetry client: run records, tool calls, the log forwarder, the path sanitiser and
// the crash scan over real crash folders, read back from the mirror file and the mock backend.

#include "OrlixAIAuth.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "GameThreadPump.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/SecureHash.h"
#include "MockBackend.h"
#include "Modules/ModuleManager.h"
#include "OrlixAILog.h"
#include "OrlixAITelemetry.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "TelemetryMirror.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utime.h>
#include <vector>

// These categories probe the forwarder's name filter. The first lacks the plug-in's prefix and
// must be ignored; the second has it in lower case and must be forwarded, so the prefix has to
// match regardless of case.
DEFINE_LOG_CATEGORY_STATIC(LogHttpStandIn, Log, All);
DEFINE_LOG_CATEGORY_STATIC(logorlixaiLowerCase, Log, All);

namespace
{
	// Fixture that points the telemetry client at a mock backend inside a scoped home and project.
	// Tests make reports through the client, then compare what the mirror file recorded with what
	// the backend received; the two differ when a switch is off.
	class TelemetryReportsTest : public ::testing::Test
	{
	protected:
		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		FMockBackend Backend;
		// The initialiser reads Backend, so Backend has to be declared above it. Reverse
		// destruction then drops this override before the mock server goes away.
		FScopedEnvironmentVariable Origin{TEXT("ORLIX_BACKEND_URL"), UTF8_TO_TCHAR(Backend.GetOrigin().c_str())};
		FScopedEnvironmentVariable Disable{TEXT("ORLIX_TELEMETRY_DISABLE"), nullptr};

		void TearDown() override
		{
			// The client is stopped before the HTTP module it sends through is unloaded. The
			// preferences outlive the fixture, so all four are switched on again for a test that
			// follows one which turned some off.
			OrlixAITelemetry::Shutdown();
			OrlixAITelemetry::UpdatePrefs(true, true, true, true);
			FModuleManager::Get().UnloadModule(TEXT("HTTP"));
		}

		void SignIn() { ASSERT_TRUE(OrlixAIAuth::SaveSession({TEXT("tok-1"), TEXT("m"), TEXT("u"), TEXT(""), TEXT("")})); }
	};

	// Adds real crash folders on disk and repeated client starts. The marker file survives from
	// one start to the next within a test, which lets the tests check which folders a later start
	// still counts as new.
	class CrashScanTest : public TelemetryReportsTest
	{
	protected:
		// Made absolute because utime resolves a relative path against the process's working
		// folder, while engine paths are relative to the engine's base folder.
		FString CrashRoot() const { return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("Crashes")); }

		// A crash folder with the given files, its modification time set to the given Unix time.
		FString MakeCrashFolder(const FString& Name, int64 UnixTime, const TMap<FString, FString>& Files)
		{
			const FString Folder = CrashRoot() / Name;
			// EXPECT is used because the function returns a value, and a fatal ASSERT compiles
			// only in a void function.
			EXPECT_TRUE(IFileManager::Get().MakeDirectory(*Folder, true));
			for (const TPair<FString, FString>& File : Files)
			{
				EXPECT_TRUE(FFileHelper::SaveStringToFile(File.Value, *(Folder / File.Key), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
			}
			// The time is set last: creating files inside a folder updates the folder's own
			// modification time, which would overwrite an earlier stamp.
			const utimbuf Times{static_cast<time_t>(UnixTime), static_cast<time_t>(UnixTime)};
			EXPECT_EQ(utime(TCHAR_TO_UTF8(*Folder), &Times), 0);
			return Folder;
		}

		// One start of the client: Initialize queues the scan, Shutdown waits for it.
		std::vector<TSharedPtr<FJsonObject>> StartOnce()
		{
			// The mirror keeps growing across starts, so the records already there are counted
			// first and skipped. With three crashes mirrored by a first start, a second start
			// returns records from index 3 on, or nothing if none were added.
			const size_t Before = TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/crashes")).size();
			OrlixAITelemetry::Initialize();
			OrlixAITelemetry::Shutdown();
			std::vector<TSharedPtr<FJsonObject>> Reported;
			const std::vector<FTelemetryMirrorRecord> Records = TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/crashes"));
			for (size_t Index = Before; Index < Records.size(); ++Index)
			{
				Reported.push_back(Records[Index].Body);
			}
			return Reported;
		}

		FString Marker() const
		{
			FString Text;
			// The load result is ignored on purpose: a missing file leaves Text empty, and the
			// tests read that as no marker written.
			FFileHelper::LoadFileToString(Text, *(FPaths::ProjectSavedDir() / TEXT("Logs") / TEXT(".orlix_telemetry_crashes_seen")));
			return Text;
		}
	};
}

TEST(TelemetrySanitizerTest, HomeAndProjectFoldersLeaveTheText)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* ProjectRoot;
		const TCHAR* HomeRoot;
		const TCHAR* Expected;
		const char* Why;
	};
	// The project root ends in a slash and the home root does not, which explains the expected
	// texts. Replacing "/Users/someone/projects/MyProject/" with "<ProjectDir>/" leaves one slash
	// before Saved, while replacing "/Users/someone" with "<Home>/" leaves the path's own slash as
	// a second one. The project lies inside the home folder, so it has to be replaced first;
	// otherwise its root would no longer be found in the text.
	const TCHAR* const MacProject = TEXT("/Users/someone/projects/MyProject/");
	const TCHAR* const MacHome = TEXT("/Users/someone");
	const FCase Cases[] = {
		{TEXT(""), MacProject, MacHome, TEXT(""), "empty stays empty"},
		{TEXT("compile failed: pin 'execute' not found on node K2Node_0"), MacProject, MacHome, TEXT("compile failed: pin 'execute' not found on node K2Node_0"),
			"text without paths is unchanged"},
		{TEXT("cannot open /Users/someone/projects/MyProject/Saved/Logs/foo.log"), MacProject, MacHome, TEXT("cannot open <ProjectDir>/Saved/Logs/foo.log"),
			"the project root goes first and keeps the tail"},
		{TEXT("read /Users/someone/Downloads/sample.uasset"), MacProject, MacHome, TEXT("read <Home>//Downloads/sample.uasset"),
			"the home root keeps the path's own slash"},
		{TEXT("/USERS/SOMEONE/projects/myproject/x"), MacProject, MacHome, TEXT("<ProjectDir>/x"), "roots match ignoring case"},
		{TEXT("../../../../../../someuser/projects/Foo/Saved/OrlixAI/sessions/abc.jsonl"), MacProject, MacHome,
			TEXT("<Home>/projects/Foo/Saved/OrlixAI/sessions/abc.jsonl"), "a traversal loses the segment after it"},
		{TEXT("../one/level"), MacProject, MacHome, TEXT("../one/level"), "a single ../ is no traversal"},
		{TEXT("/Users/otheruser/secret/file.txt"), MacProject, MacHome, TEXT("<Home>/secret/file.txt"), "another macOS user"},
		{TEXT("/home/dev/code/MyProject/Saved/foo"), MacProject, MacHome, TEXT("<Home>/code/MyProject/Saved/foo"), "a Linux home"},
		{TEXT("C:\\Users\\winuser\\Projects\\Foo\\Saved\\log.txt"), MacProject, MacHome, TEXT("<Home>\\Projects\\Foo\\Saved\\log.txt"),
			"a Windows home with backslashes"},
		{TEXT("C:/Users/winuser/AppData/Local/foo"), MacProject, MacHome, TEXT("C:<Home>/AppData/Local/foo"),
			"the macOS expression catches /Users/ first and leaves the drive"},
		{TEXT("/Users/twice/a and /Users/twice/b"), MacProject, MacHome, TEXT("<Home>/a and <Home>/b"), "every occurrence is replaced"},
		{TEXT("/Users/anyone/foo"), TEXT(""), TEXT(""), TEXT("<Home>/foo"), "no roots: the expressions still apply"},
		{TEXT("{\"path\":\"/Users/jsonuser/foo.txt\"}"), MacProject, MacHome, TEXT("{\"path\":\"<Home>/foo.txt\"}"),
			"a double quote ends the user name, so JSON stays whole"},
		{TEXT("see /Users/name\tnext"), MacProject, MacHome, TEXT("see <Home>\tnext"), "white space ends the user name"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Both roots are passed in, so the results do not depend on the machine or account that
		// runs the test.
		const FString Result = OrlixAITelemetryInternal::SanitizeForTelemetryWithRoots(Case.Text, Case.ProjectRoot, Case.HomeRoot);
		EXPECT_EQ(Result, FString(Case.Expected));
	}
	const FString Cleaned = OrlixAITelemetryInternal::SanitizeForTelemetryWithRoots(TEXT("/Users/someone/projects/MyProject/Saved/x"), MacProject, MacHome);
	// Contains ignores case by default, so the name may not remain in another spelling either.
	EXPECT_FALSE(Cleaned.Contains(TEXT("someone"))) << "the user name no longer occurs";
}

TEST(TelemetrySanitizerTest, TextsThatHoldAFolderOnlyInSomeFormAreCleanedAsBefore)
{
	// Rows where a quick look for a pattern's fixed text could wrongly skip or wrongly keep a scan.
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Expected;
		const char* Why;
	};
	// Finding a folder and replacing it follow different case rules. In "/home/Dev/a and
	// /HOME/DEV/b" the lower-case /home/ is found, and the folder "/home/Dev" is then replaced
	// wherever it occurs in any case, so both paths are cleaned. In "/HOME/dev/a and /Home/dev/b"
	// nothing is found to begin with, so both stay.
	const FCase Cases[] = {
		{TEXT("/home/first at the start"), TEXT("<Home> at the start"), "the fixed text at the very start"},
		{TEXT("ends in /home/last"), TEXT("ends in <Home>"), "the match ends at the very end"},
		{TEXT("ends in /home/"), TEXT("ends in /home/"), "the fixed text at the very end, with no user after it"},
		{TEXT("up ../../"), TEXT("up ../../"), "a traversal at the end with nothing after it"},
		{TEXT("x/../../y/z"), TEXT("x/<Home>/z"), "a traversal inside a path"},
		{TEXT("../.. /a ../../b"), TEXT("../.. /a <Home>"), "a broken traversal, then a whole one"},
		{TEXT("/HOME/dev/a and /Home/dev/b"), TEXT("/HOME/dev/a and /Home/dev/b"), "other letter cases of the fixed text do not match"},
		{TEXT("/home/Dev/a and /HOME/DEV/b"), TEXT("<Home>/a and <Home>/b"), "a found folder is replaced in every letter case"},
		{TEXT("/users/low/a"), TEXT("/users/low/a"), "lower-case users is no macOS home"},
		{TEXT("d:\\Users\\w\\x and D:\\USERS\\W\\y"), TEXT("<Home>\\x and <Home>\\y"), "a lower-case drive, and the found folder in another case"},
		{TEXT("E:Users\\w"), TEXT("E:Users\\w"), "a drive without a separator before Users"},
		{TEXT("/home/jürgen/a ✓ /home/ünal"), TEXT("<Home>/a ✓ <Home>"), "non-ASCII user names"},
		{TEXT("😀/home/emoji😀/a"), TEXT("😀<Home>/a"), "characters outside the basic plane before and in the name"},
		{TEXT("/home/a\u00A0b"), TEXT("<Home>\u00A0b"), "a non-ASCII space ends the user name"},
		{TEXT("／home／x"), TEXT("／home／x"), "full-width slashes are no separators"},
		{TEXT("C:\\Users\\w /Users/m ../../t /home/l"), TEXT("<Home> <Home> <Home> <Home>"), "all four kinds in one text"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Empty roots switch off the root replacement, leaving the result to the general patterns
		// alone.
		const FString Result = OrlixAITelemetryInternal::SanitizeForTelemetryWithRoots(Case.Text, TEXT(""), TEXT(""));
		// FString's == ignores case, which would hide a change in rows whose point is letter case,
		// so the comparison is made case-sensitive.
		EXPECT_TRUE(Result.Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Result);
	}
}

TEST_F(TelemetryReportsTest, RunRecordsKeepTheirKeyOrderCutsAndHashedProjectName)
{
	OrlixAITelemetry::FRunStartPayload Start;
	OrlixAITelemetry::ReportRunStarted(Start);
	EXPECT_TRUE(ReadTelemetryMirror().empty()) << "an uninitialised client drops typed reports";

	OrlixAITelemetry::Initialize();
	Start.ClientRunId = TEXT("run-1");
	Start.StartedAt = FDateTime(2026, 1, 2, 3, 4, 5, 678);
	Start.Model = TEXT("claude-sonnet-4-6");
	Start.SessionId = TEXT("sess");
	Start.InitialPrompt = FString::ChrN(5000, TEXT('p'));
	Start.ProjectName = TEXT("MyGame");
	Start.BlueprintPath = TEXT("/Game/BP_Door");
	OrlixAITelemetry::ReportRunStarted(Start);
	// The same payload is sent again with one field cleared, here and for the messages and run
	// ends below. Each pair shows how a full and an empty optional field are written, and also
	// that a repeated run id is not merged.
	Start.ProjectName.Empty();
	OrlixAITelemetry::ReportRunStarted(Start);

	OrlixAITelemetry::FRunMessagePayload Message;
	Message.ClientRunId = TEXT("run-1");
	Message.Idx = 1;
	Message.Role = TEXT("assistant");
	Message.Content = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{MakeShared<FJsonValueString>(TEXT("x"))});
	Message.Model = TEXT("claude-sonnet-4-6");
	Message.InputTokens = 10;
	Message.OutputTokens = 20;
	OrlixAITelemetry::ReportRunMessage(Message);
	// A null content and an empty model drop their keys from the record, whereas the token counts
	// and the duration stay even when they were not set.
	Message.Content.Reset();
	Message.Model.Empty();
	OrlixAITelemetry::ReportRunMessage(Message);

	OrlixAITelemetry::FRunEndPayload End;
	End.ClientRunId = TEXT("run-1");
	End.Status = TEXT("failed");
	End.StopReason = TEXT("error");
	End.CostUsd = 0.25;
	End.ErrorMessage = TEXT("/home/dev/a ") + FString::ChrN(3000, TEXT('e'));
	OrlixAITelemetry::ReportRunEnded(End);
	End.ErrorMessage.Empty();
	OrlixAITelemetry::ReportRunEnded(End);

	const std::vector<FTelemetryMirrorRecord> Starts = TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/runs/start"));
	ASSERT_EQ(Starts.size(), 2u);
	EXPECT_EQ(JsonKeyOrder(Starts[0].Body), "client_run_id,started_at,model,session_id,initial_prompt,project_name,blueprint_path");
	EXPECT_EQ(Starts[0].Body->GetStringField(TEXT("started_at")), TEXT("2026-01-02T03:04:05.678Z"));
	EXPECT_EQ(Starts[0].Body->GetStringField(TEXT("initial_prompt")).Len(), 4000);
	// The expected name is "proj_" followed by 40 lower-case hex digits, from the 20-byte SHA-1 of
	// the six bytes of "MyGame" without its terminator. The plain project name must not reach the
	// record.
	uint8 Digest[FSHA1::DigestSize];
	FSHA1::HashBuffer("MyGame", 6, Digest);
	EXPECT_EQ(Starts[0].Body->GetStringField(TEXT("project_name")), TEXT("proj_") + BytesToHexLower(Digest, FSHA1::DigestSize));
	EXPECT_EQ(Starts[1].Body->GetStringField(TEXT("project_name")), TEXT("")) << "an empty name is sent empty";

	const std::vector<FTelemetryMirrorRecord> Messages = TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/runs/message"));
	ASSERT_EQ(Messages.size(), 2u);
	EXPECT_EQ(JsonKeyOrder(Messages[0].Body), "client_run_id,idx,role,content,model,input_tokens,output_tokens,cache_read_tokens,cache_creation_tokens,duration_ms");
	EXPECT_EQ(Messages[0].Body->GetArrayField(TEXT("content")).Num(), 1) << "content is sent as the JSON value it is";
	EXPECT_EQ(JsonKeyOrder(Messages[1].Body), "client_run_id,idx,role,input_tokens,output_tokens,cache_read_tokens,cache_creation_tokens,duration_ms");

	const std::vector<FTelemetryMirrorRecord> Ends = TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/runs/end"));
	ASSERT_EQ(Ends.size(), 2u);
	EXPECT_EQ(JsonKeyOrder(Ends[0].Body),
		"client_run_id,ended_at,status,stop_reason,num_steps,num_tool_calls,input_tokens,output_tokens,cache_read_tokens,cache_creation_tokens,cost_usd,error_message");
	const FString Error = Ends[0].Body->GetStringField(TEXT("error_message"));
	// The length shows the order of the steps. The message has 12 + 3000 characters, and
	// sanitising turns "/home/dev" into "<Home>", three fewer, leaving 3009 to be cut to 2000.
	// Cutting first and sanitising afterwards would give 1997.
	EXPECT_EQ(Error.Len(), 2000);
	EXPECT_TRUE(Error.StartsWith(TEXT("<Home>/a eee"))) << "sanitised before the cut";
	EXPECT_FALSE(Ends[1].Body->HasField(TEXT("error_message")));
	EXPECT_EQ(Ends[0].Body->GetNumberField(TEXT("cost_usd")), 0.25);
}

TEST_F(TelemetryReportsTest, ToolCallsAndCrashesTravelUnderTheirOwnSwitches)
{
	SignIn();
	OrlixAITelemetry::Initialize();
	const std::string Events = "/api/v1/telemetry/events";
	Backend.SetRoute("POST", Events, {201, "{}"});
	Backend.SetRoute("POST", "/api/v1/telemetry/crashes", {201, "{}"});
	Backend.SetRoute("POST", "/api/v1/telemetry/runs/start", {201, "{}"});
	// Initialising sends one event of its own. Waiting for it here gives the later totals a known
	// start: one plugin_loaded plus two tool calls make three.
	ASSERT_TRUE(PumpGameThreadUntil([&] { return Backend.CountRequests("POST", Events) == 1; })) << "plugin_loaded";

	OrlixAITelemetry::ReportToolCall(TEXT("run-1"), TEXT("read_blueprint"), true, 1234, 56, FString());
	OrlixAITelemetry::ReportToolCall(TEXT("run-1"), TEXT("edit_blueprint"), false, 10, 7, TEXT("see C:\\Users\\winuser\\x ") + FString::ChrN(3000, TEXT('e')));
	OrlixAITelemetry::ReportCrash(nullptr);
	// The three reports above were made with every switch on and must still arrive, although the
	// game thread is not pumped again until after this change. The three below are made with their
	// switches off and must not be sent.
	OrlixAITelemetry::UpdatePrefs(false, false, true, false);
	OrlixAITelemetry::ReportRunStarted({});
	OrlixAITelemetry::ReportToolCall(TEXT("run-1"), TEXT("off"), true, 0, 0, FString());
	OrlixAITelemetry::ReportCrash(MakeShared<FJsonObject>());
	ASSERT_TRUE(PumpGameThreadUntil([&] { return Backend.CountRequests("POST", Events) == 3 && Backend.CountRequests("POST", "/api/v1/telemetry/crashes") == 1; }));
	// An absent request cannot be waited for, so the game thread is pumped for a fixed time with a
	// condition that is never met. A report sent in spite of its switch would then show up in the
	// counts below.
	PumpGameThreadUntil([] { return false; }, 50);
	EXPECT_EQ(Backend.CountRequests("POST", Events), 3u) << "the tool call under a switched-off switch is not sent";
	EXPECT_EQ(Backend.CountRequests("POST", "/api/v1/telemetry/crashes"), 1u);
	EXPECT_EQ(Backend.CountRequests("POST", "/api/v1/telemetry/runs/start"), 0u);

	const std::vector<TSharedPtr<FJsonObject>> Calls = TelemetryMirrorEventPayloads(TEXT("tool_call"));
	// The mirror is written whatever the switches say, so it holds one more record of each kind
	// than the backend received: three tool calls against two, two crashes against one, and one
	// run start against none.
	ASSERT_EQ(Calls.size(), 3u) << "every report is mirrored";
	EXPECT_EQ(JsonKeyOrder(Calls[0]), "client_run_id,tool,success,result_bytes,duration_ms") << "no error key for an empty error";
	EXPECT_EQ(JsonKeyOrder(Calls[1]), "client_run_id,tool,success,result_bytes,duration_ms,error");
	EXPECT_TRUE(Calls[0]->GetBoolField(TEXT("success")));
	EXPECT_EQ(Calls[0]->GetNumberField(TEXT("result_bytes")), 1234);
	const FString Error = Calls[1]->GetStringField(TEXT("error"));
	EXPECT_EQ(Error.Len(), 2000);
	EXPECT_TRUE(Error.StartsWith(TEXT("see <Home>\\x eee")));
	const std::vector<FTelemetryMirrorRecord> Crashes = TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/crashes"));
	ASSERT_EQ(Crashes.size(), 2u);
	// A null document becomes an empty object, so the record still has a valid body.
	EXPECT_TRUE(Crashes[0].Body.IsValid() && Crashes[0].Body->Values.IsEmpty()) << "a null crash document is sent as {}";
	EXPECT_EQ(TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/runs/start")).size(), 1u);
}

TEST_F(TelemetryReportsTest, ThePluginsWarningsAndErrorsBecomeEvents)
{
	OrlixAITelemetry::Initialize();
	const FString Long = FString::ChrN(5000, TEXT('w'));
	UE_LOG(LogOrlixAIAgent, Warning, TEXT("agent warning at /home/dev/x"));
	UE_LOG(LogOrlixAIAuth, Error, TEXT("auth error"));
	UE_LOG(logorlixaiLowerCase, Warning, TEXT("lower-case category"));
	UE_LOG(LogOrlixAI, Warning, TEXT("%s"), *Long);
	UE_LOG(LogOrlixAI, Display, TEXT("display line"));
	UE_LOG(LogOrlixAI, Log, TEXT("log line"));
	// Both bug-report lines carry the plug-in's prefix and a severity that would otherwise be
	// forwarded, so their absence below shows that this category is left out by name.
	UE_LOG(LogOrlixAIBugReport, Warning, TEXT("Bug report: HTTP 500"));
	UE_LOG(LogOrlixAIBugReport, Error, TEXT("bug-report error"));
	UE_LOG(LogHttpStandIn, Warning, TEXT("engine warning"));
	UE_LOG(LogHttpStandIn, Error, TEXT("engine error"));
	// Calling the log device directly passes the verbosity with its flag bit still set. The value
	// then differs from plain Warning, and the line is expected not to become an event.
	GLog->Serialize(TEXT("flagged warning"), static_cast<ELogVerbosity::Type>(ELogVerbosity::Warning | ELogVerbosity::BreakOnLog), FName(TEXT("LogOrlixAI")));

	struct FExpected
	{
		const TCHAR* Type;
		const TCHAR* Level;
		const TCHAR* Category;
		FString Message;
	};
	// Entries stand in the order the lines were logged, since the loop below compares by index.
	const FExpected Expected[] = {
		{TEXT("log_warning"), TEXT("warning"), TEXT("LogOrlixAIAgent"), TEXT("agent warning at <Home>/x")},
		{TEXT("log_error"), TEXT("error"), TEXT("LogOrlixAIAuth"), TEXT("auth error")},
		{TEXT("log_warning"), TEXT("warning"), TEXT("logorlixaiLowerCase"), TEXT("lower-case category")},
		{TEXT("log_warning"), TEXT("warning"), TEXT("LogOrlixAI"), Long.Left(2000)},
	};
	std::vector<FTelemetryMirrorRecord> Forwarded;
	for (const FTelemetryMirrorRecord& Record : TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/events")))
	{
		// The mirror also holds the event from initialising, so records are picked by the log_
		// prefix of their type.
		if (Record.Body->GetStringField(TEXT("type")).StartsWith(TEXT("log_")))
		{
			Forwarded.push_back(Record);
		}
	}
	// This has to be fatal because the loop runs to Forwarded.size() and indexes Expected with it;
	// a surplus record would read past the array.
	ASSERT_EQ(Forwarded.size(), std::size(Expected)) << "display, log, bug-report, engine-category and flagged lines are not forwarded";
	for (size_t Index = 0; Index < Forwarded.size(); ++Index)
	{
		SCOPED_TRACE(Index);
		const TSharedPtr<FJsonObject> Payload = Forwarded[Index].Body->GetObjectField(TEXT("payload"));
		EXPECT_EQ(Forwarded[Index].Body->GetStringField(TEXT("type")), Expected[Index].Type);
		EXPECT_EQ(JsonKeyOrder(Payload), "level,category,message");
		EXPECT_EQ(Payload->GetStringField(TEXT("level")), Expected[Index].Level);
		EXPECT_EQ(Payload->GetStringField(TEXT("category")), Expected[Index].Category);
		EXPECT_EQ(Payload->GetStringField(TEXT("message")), Expected[Index].Message);
	}

	// TearDown calls Shutdown again, so a second call has to be harmless. The count of three
	// afterwards is the number of warnings in the table above, without the line logged after the
	// stop.
	OrlixAITelemetry::Shutdown();
	UE_LOG(LogOrlixAI, Warning, TEXT("after shutdown"));
	EXPECT_TRUE(TelemetryMirrorEventPayloads(TEXT("log_warning")).size() == 3u) << "Shutdown removes the forwarder";
}

TEST_F(TelemetryReportsTest, AWarningLoggedWhileForwardingIsNotForwardedAgain)
{
	// A plain-http remote origin makes every send warn in LogOrlixAIAuth, from inside the forwarder's own report.
	FScopedEnvironmentVariable RemoteOrigin(TEXT("ORLIX_BACKEND_URL"), TEXT("http://backend.example.com"));
	FScopedEnvironmentVariable LoopbackOnly(TEXT("ORLIX_HTTP_LOOPBACK_ONLY"), TEXT("1"));
	SignIn();
	OrlixAITelemetry::Initialize();
	// Starting up may already have logged warnings under this origin, so the test measures growth
	// instead of a fixed total.
	const size_t Before = TelemetryMirrorEventPayloads(TEXT("log_warning")).size();
	UE_LOG(LogOrlixAI, Warning, TEXT("first warning"));
	const std::vector<TSharedPtr<FJsonObject>> Warnings = TelemetryMirrorEventPayloads(TEXT("log_warning"));
	// Exactly one more is the point. The send triggered by the first warning logs another warning;
	// if that one were forwarded too, it would cause a further send and a further warning, without
	// end.
	ASSERT_EQ(Warnings.size(), Before + 1);
	EXPECT_EQ(Warnings.back()->GetStringField(TEXT("message")), TEXT("first warning"));
}

TEST_F(CrashScanTest, FoldersNewerThanTheMarkerAreReportedOnce)
{
	EXPECT_TRUE(StartOnce().empty()) << "no crash root: nothing, and no marker";
	EXPECT_TRUE(Marker().IsEmpty());

	const int64 Older = 1767000000;
	const int64 Newer = Older + 3600;
	// 7232 + 32768 makes 40000 characters, with the letter changing exactly where the tail begins.
	// A window one character too long would include an h, and one too short would fail the
	// comparison.
	const FString LongLog = FString::ChrN(7232, TEXT('h')) + FString::ChrN(32768, TEXT('t'));
	// This folder holds both logs, which shows that OrlixAI.log is preferred when it has text.
	MakeCrashFolder(TEXT("UECC-Mac-A"), Older, {{TEXT("CrashContext.runtime-xml"), TEXT("<FGenericCrashContext/>")}, {TEXT("OrlixAI.log"), LongLog},
		{TEXT("UnrealEditor.log"), TEXT("not used")}});
	MakeCrashFolder(TEXT("UECC-Mac-B"), Newer, {{TEXT("UnrealEditor.log"), TEXT("editor log at /Users/someone/x")}, {TEXT("OrlixAI.log"), TEXT("")}});
	// Older than the other two folders, yet still expected. The marker must therefore not move
	// forward while the scan is running, or this folder could be skipped depending on the order of
	// the listing.
	MakeCrashFolder(TEXT("UECC-Mac-C"), Older - 10, {});
	// A plain file in the crash root is not a crash folder and must not be reported.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("a file"), *(CrashRoot() / TEXT("stray.txt"))));

	std::vector<TSharedPtr<FJsonObject>> Reported = StartOnce();
	ASSERT_EQ(Reported.size(), 3u);
	// The order in which a scan lists folders is not promised, so sorting by name ties indices 0,
	// 1 and 2 to folders A, B and C.
	std::sort(Reported.begin(), Reported.end(), [](const auto& A, const auto& B) { return A->GetStringField(TEXT("folder")) < B->GetStringField(TEXT("folder")); });
	EXPECT_EQ(JsonKeyOrder(Reported[0]), "occurred_at,folder,crash_context,log_tail");
	EXPECT_EQ(Reported[0]->GetStringField(TEXT("occurred_at")), FDateTime::FromUnixTimestamp(Older).ToIso8601());
	EXPECT_EQ(Reported[0]->GetStringField(TEXT("crash_context")), TEXT("<FGenericCrashContext/>"));
	EXPECT_EQ(Reported[0]->GetStringField(TEXT("log_tail")), FString::ChrN(32768, TEXT('t'))) << "the last 32768 characters";
	EXPECT_EQ(JsonKeyOrder(Reported[1]), "occurred_at,folder,log_tail") << "no crash context file: no key";
	EXPECT_EQ(Reported[1]->GetStringField(TEXT("log_tail")), TEXT("editor log at /Users/someone/x")) << "an empty OrlixAI.log falls back; crash texts are not sanitised";
	EXPECT_EQ(JsonKeyOrder(Reported[2]), "occurred_at,folder") << "no files: neither key";
	// The marker takes the newest folder time of the scan, not the time of the scan itself and not
	// that of the folder visited last.
	EXPECT_EQ(Marker(), FDateTime::FromUnixTimestamp(Newer).ToIso8601());

	EXPECT_TRUE(StartOnce().empty()) << "a second start reports nothing more";
	// The comparison with the marker is strict. Folder D has exactly the marker's time and is
	// skipped, while E, one second later, is reported and moves the marker on.
	MakeCrashFolder(TEXT("UECC-Mac-D"), Newer, {});
	EXPECT_TRUE(StartOnce().empty()) << "a folder as old as the marker is not new";
	MakeCrashFolder(TEXT("UECC-Mac-E"), Newer + 1, {});
	EXPECT_EQ(StartOnce().size(), 1u);
	EXPECT_EQ(Marker(), FDateTime::FromUnixTimestamp(Newer + 1).ToIso8601());

	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not a time"), *(FPaths::ProjectSavedDir() / TEXT("Logs") / TEXT(".orlix_telemetry_crashes_seen"))));
	// Five are the folders A to E, including D, which was passed over before because its time
	// equalled the marker.
	EXPECT_EQ(StartOnce().size(), 5u) << "an unparsable marker makes every folder new";
}

TEST_F(CrashScanTest, HugeLogsAreReadOnlyAtTheEndsThatAreSent)
{
	// Multi-byte characters and a surrogate pair at every position relative to the window edges.
	FString Mixed;
	const TCHAR* const Pieces[] = {TEXT("a"), TEXT("\u00e9"), TEXT("\u20ac"), TEXT("\U0001F600"), TEXT("\n")};
	// Each run of five indices uses every piece once, and Index / 5 shifts the order from run to
	// run: pieces 0, 2, 4, 1, 3, then 1, 3, 0, 2, 4. With 16-bit characters a run is 6 characters
	// long but 11 bytes in UTF-8, so a window measured in characters cannot be found by taking the
	// same number of bytes.
	for (int32 Index = 0; Mixed.Len() < 300000; ++Index)
	{
		Mixed += Pieces[(Index * 7 + Index / 5) % 5];
	}
	struct FCase
	{
		FFileHelper::EEncodingOptions Encoding;
		const char* Why;
	};
	const FCase Cases[] = {
		{FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, "UTF-8 without a byte-order mark"},
		{FFileHelper::EEncodingOptions::ForceUTF8, "UTF-8 with a byte-order mark"},
		{FFileHelper::EEncodingOptions::ForceUnicode, "UTF-16 with a byte-order mark"},
	};
	// The stamp goes up by one for each case, which gives the folder a new name and makes it newer
	// than the marker left by the previous case. Each start therefore reports exactly one crash.
	int64 Stamp = 1767000000;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Created without files because the helper writes one fixed encoding; the two files are
		// written below in the encoding under test.
		const FString Folder = MakeCrashFolder(FString::Printf(TEXT("Crash%lld"), Stamp), Stamp, {});
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Mixed, *(Folder / TEXT("CrashContext.runtime-xml")), Case.Encoding));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Mixed, *(Folder / TEXT("OrlixAI.log")), Case.Encoding));
		// Writing the two files has changed the folder's modification time to the present, so the
		// stamp is set again. Otherwise the marker would follow the clock and could hide the
		// folders of later cases.
		const utimbuf Times{static_cast<time_t>(Stamp), static_cast<time_t>(Stamp)};
		ASSERT_EQ(utime(TCHAR_TO_UTF8(*Folder), &Times), 0);
		FString Whole;
		// The whole file decoded by the engine is the reference, so the windowed read must give
		// the same text as a full load in each encoding.
		ASSERT_TRUE(FFileHelper::LoadFileToString(Whole, *(Folder / TEXT("OrlixAI.log"))));
		const std::vector<TSharedPtr<FJsonObject>> Reported = StartOnce();
		ASSERT_EQ(Reported.size(), 1u);
		const FString Context = Reported[0]->GetStringField(TEXT("crash_context"));
		EXPECT_EQ(Context.Len(), 65536);
		// 65536 is 10922 runs of 6 plus 4. The next run starts with a three-byte sign, a line
		// break and an accented letter, so the fourth character is the first half of the surrogate
		// pair. That is why the length is checked in full but the text only up to 65535.
		EXPECT_TRUE(Context.Left(65535) == Whole.Left(65535)) << "the first 65536 characters (the mirror's UTF-8 cannot hold the half of a pair cut at the end)";
		EXPECT_TRUE(Reported[0]->GetStringField(TEXT("log_tail")) == Whole.Right(32768)) << "the last 32768 characters";
		++Stamp;
	}
}
