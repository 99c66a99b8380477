// Device login, session validation and the telemetry acknowledgement against the mock backend on loopback,
// with completions delivered on the game thread and on the HTTP thread.

#include "OrlixAIAuth.h"
#include "GameThreadPump.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "HttpModule.h"
#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "Misc/FileHelper.h"
#include "MockBackend.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "OrlixAITelemetry.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
	// The two threads on which the HTTP module can complete a request. The tests run their tables
	// under both, because the auth calls must hand their result to the game thread either way; the
	// callbacks below check that.
	const EHttpRequestDelegateThreadPolicy DeliveryPolicies[] = {EHttpRequestDelegateThreadPolicy::CompleteOnGameThread, EHttpRequestDelegateThreadPolicy::CompleteOnHttpThread};

	const char* PolicyName(EHttpRequestDelegateThreadPolicy Policy)
	{
		return Policy == EHttpRequestDelegateThreadPolicy::CompleteOnGameThread ? "completed on the game thread" : "completed on the HTTP thread";
	}

	// Builds an object whose one value is 5000 arrays inside each other. The brackets balance and
	// the text is valid JSON, so a rejection can come only from the reader's depth limit and not
	// from a syntax error.
	std::string DeeplyNested(const std::string& Key)
	{
		return "{\"" + Key + "\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
	}

	// Runs the auth calls against a mock server that lives as long as one test. The helpers turn
	// each callback operation into a plain call: start it, pump the game thread until the callback
	// has filled a slot, return the slot's value.
	class DeviceLoginTest : public ::testing::Test
	{
	protected:
		FScopedHomeDirectory Home;
		FMockBackend Backend;
		// Must stay below Backend: members are initialised in declaration order, and this one asks
		// the mock server for its origin.
		FScopedEnvironmentVariable Origin{TEXT("ORLIX_BACKEND_URL"), UTF8_TO_TCHAR(Backend.GetOrigin().c_str())};
		// Its value is expected in a request header of its own, which the header checks below look
		// for after the other headers.
		FScopedEnvironmentVariable Bypass{TEXT("ORLIX_VERCEL_BYPASS"), TEXT("bypass-secret")};

		// Both settings are process-wide and are not undone by the members' destructors. A clock
		// offset left at 200 seconds would shift the time of every later test in the process.
		// GoogleTest calls this after a failed assertion too.
		void TearDown() override
		{
			FHttpModule::Get().SetDefaultDelegateThreadPolicyForTesting(EHttpRequestDelegateThreadPolicy::CompleteOnGameThread);
			FPlatformTime::SecondsOffsetForTesting = 0.0;
		}

		// Waits for the one callback of an operation and checks that it came on the game thread.
		template <typename ResultType>
		ResultType Await(std::optional<ResultType>& Slot)
		{
			// If the callback does not come in time, the expectation fails and a default value is
			// returned, so the test goes on with ordinary mismatches instead of an exception from
			// an empty optional.
			EXPECT_TRUE(PumpGameThreadUntil([&Slot] { return Slot.has_value(); }));
			return Slot.value_or(ResultType());
		}

		OrlixAIAuth::FStartResult Start()
		{
			std::optional<OrlixAIAuth::FStartResult> Result;
			// The callback writes into a local of this function, so the function must not return
			// before the callback has run; Await provides that wait.
			OrlixAIAuth::BeginDeviceLogin([&Result](const OrlixAIAuth::FStartResult& InResult) {
				EXPECT_TRUE(IsInGameThread());
				Result = InResult;
			});
			return Await(Result);
		}

		OrlixAIAuth::FPollResult Poll(const FString& Code)
		{
			std::optional<OrlixAIAuth::FPollResult> Result;
			OrlixAIAuth::PollOnce(Code, [&Result](const OrlixAIAuth::FPollResult& InResult) {
				EXPECT_TRUE(IsInGameThread());
				Result = InResult;
			});
			return Await(Result);
		}

		using FValidation = std::pair<OrlixAIAuth::EValidateResult, FOrlixAIAuthSession>;

		// Without MaxAge the backend is asked through ValidateSession. With it,
		// EnsureFreshValidSession may answer from an earlier outcome that is at most that many
		// seconds old. Both deliver through the same callback, so tests can compare the results
		// directly.
		FValidation Validate(TOptional<double> MaxAge = {})
		{
			std::optional<FValidation> Result;
			auto OnResult = [&Result](OrlixAIAuth::EValidateResult InResult, const FOrlixAIAuthSession& Session) {
				EXPECT_TRUE(IsInGameThread());
				Result = FValidation{InResult, Session};
			};
			if (MaxAge.IsSet())
			{
				OrlixAIAuth::EnsureFreshValidSession(MaxAge.GetValue(), OnResult);
			}
			else
			{
				OrlixAIAuth::ValidateSession(OnResult);
			}
			return Await(Result);
		}

		// A false result can mean a refusal or a callback that did not come; the second case also
		// records a failure inside Await, so the two can be told apart in the test output.
		bool Consent()
		{
			std::optional<bool> Result;
			OrlixAIAuth::AcceptTelemetryConsent([&Result](bool bOk) {
				EXPECT_TRUE(IsInGameThread());
				Result = bOk;
			});
			return Await(Result);
		}

		// Saves under the origin that is set at the time of the call. The stored user id differs
		// from the u-1 of the mock replies, so a test can tell whether a result came from the file
		// or from the backend.
		void StoreSession(const TCHAR* Token)
		{
			ASSERT_TRUE(OrlixAIAuth::SaveSession({Token, TEXT("machine-1"), TEXT("stored-user"), TEXT("stored@example.com"), TEXT("Stored")}));
		}
	};
}

TEST_F(DeviceLoginTest, StartingALoginReadsTheCodeOrNamesWhatWentWrong)
{
	// Kept without its braces so that cases can append further keys, or leave the closing brace
	// off for a body that is cut short.
	const std::string Full = "\"code\":\"dev-code\",\"confirm_number\":\"42\",\"verification_url\":\"https://orlix.ai/device\"";
	struct FCase
	{
		FMockBackendReply Reply;
		bool bOk;
		const TCHAR* Error;
		int32 PollInterval;
		int32 ExpiresIn;
		const char* Why;
	};
	// The defaults are an interval of 2 and an expiry of 0, and failed starts report them too. A
	// given interval has a floor of 1: 0 becomes 1, while 1 and 5 stay. In a reply, the fifth
	// value set to true means no answer at all, the sixth a body that ends early.
	const FCase Cases[] = {
		{{200, "{" + Full + "}"}, true, TEXT(""), 2, 0, "no interval: 2, no expiry: 0"},
		{{200, "{" + Full + ",\"poll_interval_seconds\":0,\"expires_in_seconds\":600}"}, true, TEXT(""), 1, 600, "interval 0 is raised to 1"},
		{{200, "{" + Full + ",\"poll_interval_seconds\":1}"}, true, TEXT(""), 1, 0, "interval 1 stays 1"},
		{{201, "{" + Full + ",\"poll_interval_seconds\":5,\"extra\":[1]}"}, true, TEXT(""), 5, 0, "any 2xx, other keys ignored"},
		{{200, "{\"code\":\"dev-code\",\"verification_url\":\"https://orlix.ai/device\"}"}, false,
			TEXT("Backend response missing code, confirm_number, or verification_url."), 2, 0, "confirm_number missing"},
		{{200, "{\"code\":\"dev-code\",\"confirm_number\":\"42\",\"verification_url\":\"\"}"}, false,
			TEXT("Backend response missing code, confirm_number, or verification_url."), 2, 0, "an empty verification_url"},
		{{200, DeeplyNested("code")}, false, TEXT("Malformed response from backend."), 2, 0, "nested deeper than the reader takes"},
		{{500, "{" + Full + "}"}, false, TEXT("Backend HTTP 500."), 2, 0, "an error status"},
		{{200, "not json"}, false, TEXT("Malformed response from backend."), 2, 0, "not JSON"},
		{{200, "[\"code\"]"}, false, TEXT("Malformed response from backend."), 2, 0, "not an object"},
		{{204, ""}, false, TEXT("Malformed response from backend."), 2, 0, "no content"},
		{{200, "{" + Full, "application/json", 0, false, true}, false, TEXT("Network error contacting Orlix backend."), 2, 0, "the body is cut short"},
		{{200, "{}", "application/json", 0, true}, false, TEXT("Network error contacting Orlix backend."), 2, 0, "no answer"},
	};
	for (EHttpRequestDelegateThreadPolicy Policy : DeliveryPolicies)
	{
		SCOPED_TRACE(PolicyName(Policy));
		FHttpModule::Get().SetDefaultDelegateThreadPolicyForTesting(Policy);
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			// Replaces the reply of the previous case for the same method and path, so one mock
			// server serves the whole table.
			Backend.SetRoute("POST", "/auth/plugin/start", Case.Reply);
			const OrlixAIAuth::FStartResult Result = Start();
			EXPECT_EQ(Result.bOk, Case.bOk);
			EXPECT_EQ(Result.Error, Case.Error);
			EXPECT_EQ(Result.PollIntervalSeconds, Case.PollInterval);
			EXPECT_EQ(Result.ExpiresInSeconds, Case.ExpiresIn);
			if (Case.bOk)
			{
				EXPECT_EQ(Result.Code, TEXT("dev-code"));
				EXPECT_EQ(Result.ConfirmNumber, TEXT("42"));
				EXPECT_EQ(Result.VerificationUrl, TEXT("https://orlix.ai/device"));
			}
		}
	}

	// Each case sends the same kind of start request, so the first one stands for all of them.
	const FMockBackendRequest Sent = Backend.GetRequests().front();
	EXPECT_EQ(Sent.Method, "POST");
	EXPECT_EQ(Sent.Path, "/auth/plugin/start");
	std::vector<std::string> Names = Sent.HeaderNames();
	// The slice takes entries 1 to 3: it skips Host and stops after the bypass header, so headers
	// that follow it are not checked.
	EXPECT_EQ(std::vector<std::string>(Names.begin() + 1, Names.begin() + 4), (std::vector<std::string>{"Content-Type", "Accept", "x-vercel-protection-bypass"}))
		<< "after Host, in the order set, the bypass last";
	EXPECT_EQ(Sent.Header("x-vercel-protection-bypass"), "bypass-secret");
	const std::string MachineId = TCHAR_TO_UTF8(*OrlixAIAuth::GetMachineId());
	const size_t MachineAt = Sent.Body.find("\"machine_id\": \"" + MachineId + "\"");
	const size_t OsAt = Sent.Body.find("\"os\": \"mac\"");
	const size_t HostAt = Sent.Body.find("\"hostname\"");
	const size_t VersionAt = Sent.Body.find("\"plugin_version\"");
	// The hint is checked for presence alone; the other four keys must also appear in a fixed
	// order.
	EXPECT_NE(Sent.Body.find("\"machine_hint\""), std::string::npos) << Sent.Body;
	// A missing key has the position npos, the largest size_t. A missing os or hostname breaks the
	// chain of comparisons by itself, but a missing plugin_version would satisfy HostAt <
	// VersionAt, hence the separate test at the end.
	EXPECT_TRUE(MachineAt != std::string::npos && MachineAt < OsAt && OsAt < HostAt && HostAt < VersionAt && VersionAt != std::string::npos) << Sent.Body;
}

TEST_F(DeviceLoginTest, APollGivesTheCodesStateOrItsErrorText)
{
	using OrlixAIAuth::EPollStatus;
	struct FCase
	{
		FMockBackendReply Reply;
		EPollStatus Status;
		const TCHAR* Error;
		const char* Why;
	};
	// Expired and NotFound come from the HTTP status, not from the body: the word expired in a 200
	// reply is an unexpected status. The HTTP status also goes first, as the 500 with a pending
	// body shows. Status words are compared without regard to case.
	const FCase Cases[] = {
		{{200, "{\"status\":\"PENDING\"}"}, EPollStatus::Pending, TEXT(""), "pending in capitals"},
		{{410, "{}"}, EPollStatus::Expired, TEXT(""), "410"},
		{{404, "{}"}, EPollStatus::NotFound, TEXT(""), "404"},
		{{500, "{\"status\":\"pending\"}"}, EPollStatus::Error, TEXT("Backend HTTP 500."), "another status"},
		{{200, "{\"status\":\"expired\"}"}, EPollStatus::Error, TEXT("Unexpected status: expired"), "a status word of the body"},
		{{200, "{}"}, EPollStatus::Error, TEXT("Unexpected status: "), "no status"},
		{{200, "{\"status\":\"claimed\",\"token\":\"\"}"}, EPollStatus::Error, TEXT("Claimed response missing token."), "claimed, empty token"},
		{{200, "{\"status\":\"claimed\"}"}, EPollStatus::Error, TEXT("Claimed response missing token."), "claimed, no token"},
		{{200, "pending"}, EPollStatus::Error, TEXT("Malformed response."), "not JSON"},
		{{204, ""}, EPollStatus::Error, TEXT("Malformed response."), "no content"},
		{{200, DeeplyNested("status")}, EPollStatus::Error, TEXT("Malformed response."), "nested deeper than the reader takes"},
		{{200, "{\"status\":\"pending\"", "application/json", 0, false, true}, EPollStatus::Error, TEXT("Network error."), "cut short"},
	};
	for (EHttpRequestDelegateThreadPolicy Policy : DeliveryPolicies)
	{
		SCOPED_TRACE(PolicyName(Policy));
		FHttpModule::Get().SetDefaultDelegateThreadPolicyForTesting(Policy);
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			Backend.SetRoute("POST", "/auth/plugin/poll", Case.Reply);
			const OrlixAIAuth::FPollResult Result = Poll(TEXT("dev-code"));
			EXPECT_EQ(Result.Status, Case.Status);
			EXPECT_EQ(Result.Error, Case.Error);
			EXPECT_TRUE(Result.Session.Token.IsEmpty());
		}

		// The reply carries no machine id, so the one in the session must be this machine's own.
		// The user object has no display name, which leaves that field empty without spoiling the
		// claim.
		Backend.SetRoute("POST", "/auth/plugin/poll", {200, "{\"status\":\"Claimed\",\"token\":\"tok-9\",\"user\":{\"id\":\"u-1\",\"email\":\"a@b.c\"}}"});
		const OrlixAIAuth::FPollResult Claimed = Poll(TEXT("dev-code"));
		EXPECT_EQ(Claimed.Status, EPollStatus::Claimed);
		EXPECT_EQ(Claimed.Session.Token, TEXT("tok-9"));
		EXPECT_EQ(Claimed.Session.MachineId, OrlixAIAuth::GetMachineId());
		EXPECT_EQ(Claimed.Session.UserId, TEXT("u-1"));
		EXPECT_EQ(Claimed.Session.Email, TEXT("a@b.c"));
		EXPECT_EQ(Claimed.Session.DisplayName, TEXT(""));
		// PollOnce just returns the session. Whoever polls has to call SaveSession, or the sign-in
		// is lost.
		EXPECT_FALSE(OrlixAIAuth::HasSession()) << "a claimed session is not stored by the poll";

		// The user object is optional: a token alone is enough for a claimed result, and the user
		// fields stay empty.
		Backend.SetRoute("POST", "/auth/plugin/poll", {200, "{\"status\":\"claimed\",\"token\":\"tok-10\"}"});
		const OrlixAIAuth::FPollResult WithoutUser = Poll(TEXT(""));
		EXPECT_EQ(WithoutUser.Status, EPollStatus::Claimed);
		EXPECT_EQ(WithoutUser.Session.MachineId, OrlixAIAuth::GetMachineId());
		EXPECT_TRUE(WithoutUser.Session.UserId.IsEmpty());
	}
	// The last request is the poll with the empty code, since that call ends the loop for both
	// delivery policies.
	const FMockBackendRequest Last = Backend.GetRequests().back();
	EXPECT_EQ(Last.Body, "{\n\t\"code\": \"\"\n}") << "the empty code is sent as it is";
}

TEST_F(DeviceLoginTest, ValidationConfirmsClearsOnlyOn401AndOtherwiseFailsTransiently)
{
	using OrlixAIAuth::EValidateResult;
	FLogCapture Log;
	// The lines about telemetry preferences and consent are logged at Verbose, so the category is
	// opened that far for the capture to see them.
	LogOrlixAITelemetry.SetVerbosity(ELogVerbosity::Verbose);
	struct FCase
	{
		FMockBackendReply Reply;
		EValidateResult Result;
		const TCHAR* Logged;
		const char* Why;
	};
	// Each telemetry switch starts as on and is replaced by a boolean alone. In the second case
	// runs and crashes are false and become 0, errors is a string and stays 1, and tool_calls is
	// absent and stays 1. The failures below all leave the user signed in.
	const FCase Cases[] = {
		{{200, "{\"user\":{\"id\":\"u-1\",\"email\":\"new@example.com\",\"display_name\":\"New\"}}"}, EValidateResult::Valid,
			TEXT("Telemetry prefs updated: runs=1 tool_calls=1 errors=1 crashes=1"), "no telemetry object: every switch on"},
		{{200, "{\"user\":{\"id\":\"u-1\"},\"telemetry\":{\"runs\":false,\"errors\":\"no\",\"crashes\":false,\"consented_at\":null}}"}, EValidateResult::Valid,
			TEXT("Telemetry prefs updated: runs=0 tool_calls=1 errors=1 crashes=0"), "booleans only replace a switch"},
		{{503, "{}"}, EValidateResult::TransientFailure, TEXT("ValidateSession: HTTP 503 — transient failure."), "unavailable"},
		{{200, "<html>"}, EValidateResult::TransientFailure, TEXT("ValidateSession: malformed JSON response — transient failure."), "not JSON"},
		{{204, ""}, EValidateResult::TransientFailure, TEXT("ValidateSession: malformed JSON response — transient failure."), "no content"},
		{{200, "{\"id\":\"u-1\"}"}, EValidateResult::TransientFailure, TEXT("ValidateSession: response missing 'user' object — transient failure."), "no user"},
		{{200, "{\"user\":\"u-1\"}"}, EValidateResult::TransientFailure, TEXT("ValidateSession: response missing 'user' object — transient failure."), "user of the wrong type"},
		{{200, "{\"user\":{\"id\":\"\"}}"}, EValidateResult::TransientFailure, TEXT("ValidateSession: response missing user.id — transient failure."), "empty id"},
		{{200, DeeplyNested("user")}, EValidateResult::TransientFailure, TEXT("ValidateSession: malformed JSON response — transient failure."), "nested deeper than the reader takes"},
		{{200, "{\"user\":{\"id\":\"u-1\"}", "application/json", 0, false, true}, EValidateResult::TransientFailure, TEXT("ValidateSession: network error."), "cut short"},
		{{200, "{}", "application/json", 0, true}, EValidateResult::TransientFailure, TEXT("ValidateSession: network error."), "no answer"},
	};
	StoreSession(TEXT("tok-1"));
	const FString Path = OrlixAIAuth::CredentialsPath();
	FString StoredText;
	// The text before any validation, compared after each case to show that neither a success nor
	// a failure writes to the file.
	ASSERT_TRUE(FFileHelper::LoadFileToString(StoredText, *Path));
	for (EHttpRequestDelegateThreadPolicy Policy : DeliveryPolicies)
	{
		SCOPED_TRACE(PolicyName(Policy));
		FHttpModule::Get().SetDefaultDelegateThreadPolicyForTesting(Policy);
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			Backend.SetRoute("GET", "/auth/plugin/me", Case.Reply);
			// Several cases share one message, and the table runs twice into the same capture. The
			// count is therefore taken before the call and expected to rise by one, instead of
			// being compared with a fixed total.
			const int32 LoggedBefore = Log.Count(Case.Result == EValidateResult::Valid ? ELogVerbosity::Verbose : ELogVerbosity::Warning, Case.Logged);
			const FValidation Result = Validate();
			EXPECT_EQ(Result.first, Case.Result);
			EXPECT_EQ(Result.second.Token, TEXT("tok-1"));
			// A valid reply puts its user id into the session handed to the callback, while a
			// failure hands back the stored one. The update stays in memory: the file still says
			// stored-user.
			EXPECT_EQ(Result.second.UserId, Case.Result == EValidateResult::Valid ? TEXT("u-1") : TEXT("stored-user"));
			EXPECT_EQ(Log.Count(Case.Result == EValidateResult::Valid ? ELogVerbosity::Verbose : ELogVerbosity::Warning, Case.Logged), LoggedBefore + 1);
			FString Text;
			ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
			EXPECT_EQ(Text, StoredText) << "a validation never rewrites the session file";
		}
	}
	// One case of the table has consented_at, and it runs once for each of the two delivery
	// policies, which makes 2.
	EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, TEXT("Telemetry consent updated: known=1 consented=0")), 2) << "consented_at null: known, not given";

	const FMockBackendRequest Sent = Backend.GetRequests().back();
	EXPECT_EQ(Sent.Method, "GET");
	std::vector<std::string> Names = Sent.HeaderNames();
	// Compares up to the end of the list, so this GET may carry no header beyond these three after
	// Host.
	EXPECT_EQ(std::vector<std::string>(Names.begin() + 1, Names.end()), (std::vector<std::string>{"Authorization", "Accept", "x-vercel-protection-bypass"}));
	EXPECT_EQ(Sent.Header("Authorization"), "Bearer tok-1");

	{
		// Reaches the same port under the name localhost. The host is part of the credentials file
		// name, so this session gets a file of its own next to the first.
		FScopedEnvironmentVariable OtherBackend(TEXT("ORLIX_BACKEND_URL"), *FString::Printf(TEXT("http://localhost:%u"), Backend.GetPort()));
		StoreSession(TEXT("other-backend"));
	}
	// A 401 is the one reply here that ends the session. The failures in the table above kept the
	// token, since a backend that is down or answers nonsense says nothing about the sign-in.
	Backend.SetRoute("GET", "/auth/plugin/me", {401, "{}"});
	const FValidation Rejected = Validate();
	EXPECT_EQ(Rejected.first, EValidateResult::Invalid);
	EXPECT_TRUE(Rejected.second.Token.IsEmpty());
	EXPECT_FALSE(OrlixAIAuth::HasSession());
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("ValidateSession: 401 — clearing session.")), 1);
	// Stays in force to the end of the test, so the last check looks at the second origin's file
	// after the first one was cleared.
	FScopedEnvironmentVariable OtherBackend(TEXT("ORLIX_BACKEND_URL"), *FString::Printf(TEXT("http://localhost:%u"), Backend.GetPort()));
	EXPECT_TRUE(OrlixAIAuth::HasSession()) << "the other backend's session stays";
}

TEST_F(DeviceLoginTest, WithoutASessionValidationAndConsentAnswerAtOnceAndSendNothing)
{
	struct FCase
	{
		const TCHAR* FileText;
		const char* Why;
	};
	// The order matters: the case without a file has to run first, because the second case writes
	// one that stays.
	const FCase Cases[] = {{nullptr, "no session file"}, {TEXT("{\"token\":\"\",\"email\":\"a@b.c\"}"), "a file with an empty token"}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		if (Case.FileText)
		{
			IFileManager::Get().MakeDirectory(*FOrlixAIModule::GetConfigDir(), true);
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.FileText, *OrlixAIAuth::CredentialsPath()));
		}
		bool bValidated = false;
		// Nothing pumps the game thread between this call and the check of bValidated, so the
		// callback must run inside the call itself.
		OrlixAIAuth::ValidateSession([&bValidated](OrlixAIAuth::EValidateResult Result, const FOrlixAIAuthSession& Session) {
			EXPECT_EQ(Result, OrlixAIAuth::EValidateResult::Invalid);
			EXPECT_TRUE(Session.Token.IsEmpty());
			bValidated = true;
		});
		EXPECT_TRUE(bValidated) << "answered before the call returns";
		// Starts as the opposite of the expected answer, so a callback that does not run cannot
		// pass for a refusal.
		bool bConsented = true;
		bool bAnswered = false;
		OrlixAIAuth::AcceptTelemetryConsent([&](bool bOk) {
			bConsented = bOk;
			bAnswered = true;
		});
		EXPECT_TRUE(bAnswered);
		EXPECT_FALSE(bConsented);
	}
	// The condition never holds, so this pumps for its full limit. That gives a request queued by
	// mistake the chance to arrive before the list is checked.
	PumpGameThreadUntil([] { return false; }, 20);
	EXPECT_TRUE(Backend.GetRequests().empty());
}

TEST_F(DeviceLoginTest, AValidOutcomeIsReusedForItsWindowAndNothingElseIs)
{
	using OrlixAIAuth::EValidateResult;
	const std::string Me = "/auth/plugin/me";
	Backend.SetRoute("GET", Me, {200, "{\"user\":{\"id\":\"u-1\"}}"});
	StoreSession(TEXT("tok-1"));

	// Saving a session counts as a valid outcome and opens the window, so a fresh sign-in is not
	// followed by a request.
	EXPECT_EQ(Validate(60.0).first, EValidateResult::Valid);
	EXPECT_EQ(Backend.CountRequests("GET", Me), 0u) << "a session just stored is fresh";
	// Moves the clock instead of sleeping. The session is now about 59 seconds old, which is
	// inside the window of 60.
	FPlatformTime::SecondsOffsetForTesting = 59.0;
	const FValidation Reused = Validate(60.0);
	EXPECT_EQ(Reused.first, EValidateResult::Valid);
	// A real request would have brought u-1, so the stored id confirms that no reply was used.
	EXPECT_EQ(Reused.second.UserId, TEXT("stored-user")) << "the reused outcome carries the stored session";
	EXPECT_EQ(Backend.CountRequests("GET", Me), 0u);

	// At about 61 seconds the outcome has passed the limit. The first call sends one request, and
	// its success at this time serves the second call, so the count stays 1.
	FPlatformTime::SecondsOffsetForTesting = 61.0;
	EXPECT_EQ(Validate(60.0).first, EValidateResult::Valid);
	EXPECT_EQ(Backend.CountRequests("GET", Me), 1u) << "older than the window: asked again";
	EXPECT_EQ(Validate(60.0).first, EValidateResult::Valid);
	EXPECT_EQ(Backend.CountRequests("GET", Me), 1u) << "the new outcome starts a new window";

	Backend.SetRoute("GET", Me, {503, "{}"});
	// Well past the window that opened at 61, so the first call has to ask. The second asks again
	// although no time has passed, because a failure opens no window: 1 + 2 = 3 requests.
	FPlatformTime::SecondsOffsetForTesting = 200.0;
	EXPECT_EQ(Validate(60.0).first, EValidateResult::TransientFailure);
	EXPECT_EQ(Validate(60.0).first, EValidateResult::TransientFailure);
	EXPECT_EQ(Backend.CountRequests("GET", Me), 3u) << "a transient failure is never reused";

	Backend.SetRoute("GET", Me, {200, "{\"user\":{\"id\":\"u-1\"}}"});
	// A valid outcome is needed first, so that there is an open window for the sign-outs below to
	// close.
	EXPECT_EQ(Validate(60.0).first, EValidateResult::Valid);
	ASSERT_TRUE(OrlixAIAuth::Logout());
	// Opens a window again by saving, so the second Logout has to close one that comes from a save
	// and not from a reply.
	StoreSession(TEXT("tok-2"));
	ASSERT_TRUE(OrlixAIAuth::Logout());
	IFileManager::Get().MakeDirectory(*FOrlixAIModule::GetConfigDir(), true);
	// The file is written directly because StoreSession would itself open a window and hide
	// whether Logout had closed the old one.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"token\":\"tok-3\"}"), *OrlixAIAuth::CredentialsPath()));
	const size_t Before = Backend.CountRequests("GET", Me);
	EXPECT_EQ(Validate(60.0).first, EValidateResult::Valid);
	EXPECT_EQ(Backend.CountRequests("GET", Me), Before + 1) << "after Logout the backend is asked";
}

TEST_F(DeviceLoginTest, TheAcknowledgementCountsOnlyA2xxAnswer)
{
	FLogCapture Log;
	StoreSession(TEXT("tok-1"));
	struct FCase
	{
		FMockBackendReply Reply;
		bool bOk;
		const TCHAR* Logged;
		const char* Why;
	};
	// The HTTP status alone decides, so a body that is not JSON still counts as success. The log
	// line separates the two failures: net_ok=1 with the status when an answer came, net_ok=0 and
	// http=0 when none did. Successes have no line to look for.
	const FCase Cases[] = {
		{{200, "{}"}, true, nullptr, "ok"},
		{{204, ""}, true, nullptr, "no content counts as success"},
		{{200, "not json"}, true, nullptr, "the body is not read"},
		{{401, "{}"}, false, TEXT("AcceptTelemetryConsent: failed (net_ok=1 http=401)"), "rejected"},
		{{200, "{}", "application/json", 0, true}, false, TEXT("AcceptTelemetryConsent: failed (net_ok=0 http=0)"), "no answer"},
	};
	for (EHttpRequestDelegateThreadPolicy Policy : DeliveryPolicies)
	{
		SCOPED_TRACE(PolicyName(Policy));
		FHttpModule::Get().SetDefaultDelegateThreadPolicyForTesting(Policy);
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			Backend.SetRoute("POST", "/auth/plugin/telemetry/consent", Case.Reply);
			// The same warning comes back under the second delivery policy, so the rise is checked
			// and not the total.
			const int32 Before = Case.Logged ? Log.Count(ELogVerbosity::Warning, Case.Logged) : 0;
			EXPECT_EQ(Consent(), Case.bOk);
			if (Case.Logged)
			{
				EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Case.Logged), Before + 1);
			}
		}
	}
	// In both rounds the failing cases come after the successful ones, so this also shows that a
	// failed acknowledgement does not take back one already given.
	EXPECT_TRUE(OrlixAITelemetry::IsConsentKnown());
	EXPECT_TRUE(OrlixAITelemetry::HasConsented());
	const FMockBackendRequest Sent = Backend.GetRequests().back();
	std::vector<std::string> Names = Sent.HeaderNames();
	// Here Content-Type follows Accept, while the start request sends it first. The slice covers
	// entries 1 to 4 and leaves later headers unchecked.
	EXPECT_EQ(std::vector<std::string>(Names.begin() + 1, Names.begin() + 5),
		(std::vector<std::string>{"Authorization", "Accept", "Content-Type", "x-vercel-protection-bypass"}));
	EXPECT_EQ(Sent.Body, "");

	// Points at a loopback port picked as free, so the connection itself fails, unlike the mock
	// case that accepts the request and does not answer.
	FScopedEnvironmentVariable Closed(TEXT("ORLIX_BACKEND_URL"), *FString::Printf(TEXT("http://127.0.0.1:%u"), FindFreeLoopbackPort()));
	// The new origin has its own credentials file. Without a session there, Consent would be
	// refused at once, nothing would be sent and the warning below would not be logged.
	StoreSession(TEXT("tok-closed"));
	EXPECT_FALSE(Consent()) << "a closed port is no connection";
	// The case without an answer ran once for each of the two policies, and the closed port adds
	// one: 2 + 1 = 3.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("AcceptTelemetryConsent: failed (net_ok=0 http=0)")), 3);
}
