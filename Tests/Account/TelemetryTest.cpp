// The telemetry client: categories, the mirror of every report, the send conditions and the envelope, against the
// mock backend on loopback.

#include "OrlixAIAuth.h"
#include "Async/Async.h"
#include "Dom/JsonObject.h"
#include "FreshProcess.h"
#include "GameThreadPump.h"
#include "LogCapture.h"
#include "MockBackend.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "OrlixAILog.h"
#include "OrlixAITelemetry.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace
{
	const std::string EventsPath = "/api/v1/telemetry/events";

	// Member order matters: Origin's initialiser reads Backend's address, so Backend must be
	// declared first, and the reverse order of destruction lets the environment variables go while
	// the mock still exists.
	class TelemetryTest : public ::testing::Test
	{
	protected:
		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		FMockBackend Backend;
		// The extra slash at the end of the origin is deliberate: the envelope test expects the
		// request path to equal EventsPath, so the client has to join the two without doubling it.
		FScopedEnvironmentVariable Origin{TEXT("ORLIX_BACKEND_URL"), UTF8_TO_TCHAR((Backend.GetOrigin() + "/").c_str())};
		FScopedEnvironmentVariable Bypass{TEXT("ORLIX_VERCEL_BYPASS"), TEXT("bypass-secret")};
		FScopedEnvironmentVariable Disable{TEXT("ORLIX_TELEMETRY_DISABLE"), nullptr};

		void SetUp() override { Backend.SetRoute("POST", EventsPath, {201, "{}"}); }

		void TearDown() override
		{
			// Runs while the mock and the environment variables still exist, since the fixture's
			// members are destroyed only after TearDown.
			OrlixAITelemetry::Shutdown();
			// The switches outlive the fixture, and one test turns one of them off, so all four
			// are put back for the next test.
			OrlixAITelemetry::UpdatePrefs(true, true, true, true);
			// The last report may still be under way: end it before the process's statics go.
			FModuleManager::Get().UnloadModule(TEXT("HTTP"));
		}

		// The first field is the token that comes back as "Bearer tok-1" in the Authorization
		// header. A failed ASSERT here leaves SignIn only, not the test that called it.
		void SignIn() { ASSERT_TRUE(OrlixAIAuth::SaveSession({TEXT("tok-1"), TEXT("m"), TEXT("u"), TEXT(""), TEXT("")})); }

		// The load's result is not checked: when there is no log yet the text stays empty and
		// Occurrences gives 0.
		FString Mirror() const
		{
			FString Text;
			FFileHelper::LoadFileToString(Text, *OrlixAITelemetry::GetLocalLogPath());
			return Text;
		}

		static int32 Occurrences(const FString& Text, const FString& Part)
		{
			int32 Count = 0;
			// The search resumes one character after each hit, not after the whole match, so
			// overlapping matches count too: "aa" occurs twice in "aaa".
			for (int32 At = Text.Find(Part); At != INDEX_NONE; At = Text.Find(Part, ESearchCase::CaseSensitive, ESearchDir::FromStart, At + 1))
			{
				++Count;
			}
			return Count;
		}

		// Lets posted reports reach the game thread and their requests the mock.
		void Settle(size_t ExpectedRequests)
		{
			// Waits for at least the expected number, so that one request too many ends the wait
			// and is caught by the exact comparison below instead of running into the timeout.
			EXPECT_TRUE(PumpGameThreadUntil([&] { return Backend.CountRequests("POST", EventsPath) >= ExpectedRequests; }));
			// A condition that is never true just keeps the game thread running a while longer,
			// which gives a surplus request time to arrive before the count is compared.
			PumpGameThreadUntil([] { return false; }, 50);
			EXPECT_EQ(Backend.CountRequests("POST", EventsPath), ExpectedRequests);
		}
	};
}

TEST(TelemetryCategoryTest, EventTypesMapToTheirSwitch)
{
	using OrlixAITelemetryInternal::ECategory;
	struct FCase
	{
		const TCHAR* Type;
		ECategory Category;
	};
	// TOOL_CALL shows that case does not matter, and the last two rows that an unknown or empty
	// type falls into Always, so a new event type needs no entry to be reported.
	const FCase Cases[] = {
		{TEXT("tool_call"), ECategory::ToolCalls}, {TEXT("TOOL_CALL"), ECategory::ToolCalls}, {TEXT("log_warning"), ECategory::Errors},
		{TEXT("log_error"), ECategory::Errors}, {TEXT("api_error"), ECategory::Errors}, {TEXT("t3d_inject_error"), ECategory::Errors},
		{TEXT("compile_error"), ECategory::Errors}, {TEXT("plugin_loaded"), ECategory::Always}, {TEXT("plugin_unloaded"), ECategory::Always},
		{TEXT("future_event_type_xyz"), ECategory::Always}, {TEXT(""), ECategory::Always},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Type));
		EXPECT_EQ(OrlixAITelemetryInternal::CategoryForEventType(Case.Type), Case.Category);
	}
}

TEST(TelemetryConsentTest, StartsUnknownAndOnceKnownStaysKnown)
{
	// The acknowledgement is process state that never becomes unknown again: the test needs a process of its own.
	if (!RunsInFreshProcess())
	{
		return;
	}
	EXPECT_FALSE(OrlixAITelemetry::IsConsentKnown());
	OrlixAITelemetry::UpdateConsent(true);
	EXPECT_TRUE(OrlixAITelemetry::IsConsentKnown());
	EXPECT_TRUE(OrlixAITelemetry::HasConsented());
	// Withdrawing consent changes the answer but not the fact that there is one: known and
	// consented are two separate states.
	OrlixAITelemetry::UpdateConsent(false);
	EXPECT_TRUE(OrlixAITelemetry::IsConsentKnown());
	EXPECT_FALSE(OrlixAITelemetry::HasConsented());
}

// Initialize and Shutdown each make one report. Five cases therefore mirror 5 + 5 = 10 reports,
// while only the three enabled cases send theirs, 3 x 2 = 6 requests.
TEST_F(TelemetryTest, EveryReportOfAnInitialisedClientIsMirroredWhateverIsSent)
{
	SignIn();
	struct FCase
	{
		const TCHAR* Disable;
		bool bEnabled;
	};
	const FCase Cases[] = {{nullptr, true}, {TEXT("TRUE"), false}, {TEXT("1"), false}, {TEXT("0"), true}, {TEXT("yes"), true}};
	size_t Sent = 0;
	int32 Loaded = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Disable ? TCHAR_TO_UTF8(Case.Disable) : "unset");
		// In the first round the client was not yet initialised in this test; in later rounds it
		// was shut down by the round before. Both must drop the report.
		OrlixAITelemetry::ReportEvent(TEXT("before_initialize"), nullptr);
		FScopedEnvironmentVariable Switch(TEXT("ORLIX_TELEMETRY_DISABLE"), Case.Disable);
		OrlixAITelemetry::Initialize();
		EXPECT_EQ(OrlixAITelemetry::IsEnabled(), Case.bEnabled);
		OrlixAITelemetry::Initialize();
		// The mirror keeps the entries of earlier rounds, so the expected number grows by exactly
		// one per round, even though Initialize was called twice.
		EXPECT_EQ(Occurrences(Mirror(), TEXT("\"type\": \"plugin_loaded\"")), ++Loaded) << "a second Initialize reports nothing";
		Sent += Case.bEnabled ? 1 : 0;
		Settle(Sent);
		OrlixAITelemetry::Shutdown();
		// Shutdown's own plugin_unloaded report is sent as well when the case is enabled, so it
		// adds a second request to the round.
		Sent += Case.bEnabled ? 1 : 0;
		Settle(Sent);
		OrlixAITelemetry::ReportEvent(TEXT("after_shutdown"), nullptr);
	}
	const FString Text = Mirror();
	EXPECT_EQ(Occurrences(Text, TEXT("\"type\": \"plugin_unloaded\"")), 5);
	EXPECT_EQ(Occurrences(Text, TEXT("before_initialize")) + Occurrences(Text, TEXT("after_shutdown")), 0) << "an uninitialised client drops reports";
	EXPECT_EQ(Occurrences(Text, TEXT("\"endpoint\": \"/api/v1/telemetry/events\"")), 10);
	const int32 Ts = Text.Find(TEXT("\"ts\""));
	const int32 Endpoint = Text.Find(TEXT("\"endpoint\""));
	const int32 Machine = Text.Find(TEXT("\"machine_id\": \"") + OrlixAIAuth::GetMachineId() + TEXT("\""));
	const int32 Body = Text.Find(TEXT("\"body\""));
	// The first key stands three characters after the opening brace, with two characters between
	// them. A key that is missing gives INDEX_NONE, which is below each real position, and so
	// breaks the chain of comparisons.
	EXPECT_TRUE(Ts == Text.Find(TEXT("{")) + 3 && Ts < Endpoint && Endpoint < Machine && Machine < Body) << TCHAR_TO_UTF8(*Text.Left(400));
	EXPECT_TRUE(Text.Contains(TEXT("\"hostname\""))) << "plugin_loaded names the host";
}

TEST_F(TelemetryTest, SendingNeedsTheSwitchAndASignInAndCarriesTheEnvelope)
{
	OrlixAITelemetry::Initialize();
	// There is no request to wait for, so the pump simply runs for a while to give the
	// plugin_loaded report of Initialize a chance to be sent by mistake.
	PumpGameThreadUntil([] { return false; }, 20);
	EXPECT_EQ(Backend.CountRequests("POST", EventsPath), 0u) << "no stored sign-in: mirror only";

	SignIn();
	// With the second switch off, the tool_call below is only mirrored and the api_error is sent,
	// hence one request and not two.
	OrlixAITelemetry::UpdatePrefs(true, false, true, true);
	const TSharedRef<FJsonObject> Payload = MakeShared<FJsonObject>();
	Payload->SetStringField(TEXT("tool"), TEXT("read_blueprint"));
	OrlixAITelemetry::ReportEvent(TEXT("tool_call"), Payload);
	OrlixAITelemetry::ReportEvent(TEXT("api_error"), Payload);
	Settle(1);
	OrlixAITelemetry::UpdatePrefs(true, true, true, true);
	std::atomic<bool> bPosted{false};
	AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [&bPosted]() {
		OrlixAITelemetry::ReportEvent(TEXT("tool_call"), nullptr);
		// Set after ReportEvent has returned, so once the game thread sees true the report has
		// been handed over. The flag is atomic because two threads use it.
		bPosted = true;
	});
	ASSERT_TRUE(PumpGameThreadUntil([&bPosted] { return bPosted.load(); }));
	Settle(2);
	EXPECT_EQ(Occurrences(Mirror(), TEXT("\"type\": \"tool_call\"")), 2) << "the switched-off report is still mirrored";

	const std::vector<FMockBackendRequest> Requests = Backend.GetRequests();
	// The api_error report, because the tool_call made before it was switched off.
	const FMockBackendRequest& First = Requests[0];
	EXPECT_EQ(First.Path, EventsPath) << "one slash at the seam of an origin ending in /";
	std::vector<std::string> Names = First.HeaderNames();
	// Leaves out the first header and compares the next four, order included.
	EXPECT_EQ(std::vector<std::string>(Names.begin() + 1, Names.begin() + 5),
		(std::vector<std::string>{"Authorization", "Content-Type", "Accept", "x-vercel-protection-bypass"}));
	EXPECT_EQ(First.Header("Authorization"), "Bearer tok-1");
	const std::string& Envelope = First.Body;
	const size_t Machine = Envelope.find("\"machine_id\"");
	const size_t Version = Envelope.find("\"plugin_version\"");
	const size_t Os = Envelope.find("\"os\": \"mac\"");
	const size_t Engine = Envelope.find("\"ue_version\"");
	const size_t Data = Envelope.find("\"data\"");
	// npos is the largest size_t, so a missing key fails the comparison with the key after it;
	// only the last one needs a check of its own.
	EXPECT_TRUE(Machine < Version && Version < Os && Os < Engine && Engine < Data && Data != std::string::npos) << Envelope;
	EXPECT_NE(Envelope.find("\"type\": \"api_error\""), std::string::npos) << Envelope;
	EXPECT_NE(Envelope.find("\"created_at\""), std::string::npos);
	EXPECT_NE(Requests[1].Body.find("\"type\": \"tool_call\""), std::string::npos) << "a report from a worker is sent from the game thread";
}

TEST_F(TelemetryTest, OnlyStatusesOtherThan2xxAnd404AreLogged)
{
	SignIn();
	OrlixAITelemetry::Initialize();
	// Waits for the plugin_loaded request before the capture starts and the mock's answers change,
	// so that the requests counted below belong to the probes.
	Settle(1);
	FLogCapture Log;
	LogOrlixAITelemetry.SetVerbosity(ELogVerbosity::Verbose);
	const int Statuses[] = {404, 201, 500};
	size_t Sent = 1;
	for (const int Status : Statuses)
	{
		Backend.SetRoute("POST", EventsPath, {Status, "{}"});
		OrlixAITelemetry::ReportEvent(TEXT("probe"), nullptr);
		Settle(++Sent);
	}
	Backend.SetRoute("POST", EventsPath, {200, "{}", "application/json", 0, true});
	OrlixAITelemetry::ReportEvent(TEXT("probe"), nullptr);
	Settle(++Sent);
	// The mock counts a request before the client has noticed that the exchange failed, so the log
	// line needs a wait of its own.
	PumpGameThreadUntil([&Log] { return Log.Count(ELogVerbosity::Verbose, TEXT("network error")) > 0; }, 500);
	// Three answers with a status were given, 404, 201 and 500, and just one line may mention
	// HTTP; the next expectation shows that it is the one for 500.
	EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, TEXT("Telemetry /api/v1/telemetry/events: HTTP")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, TEXT("Telemetry /api/v1/telemetry/events: HTTP 500")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, TEXT("Telemetry /api/v1/telemetry/events: network error")), 1);
}
