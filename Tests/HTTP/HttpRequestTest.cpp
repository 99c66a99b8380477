// The HTTP client against the mock backend on loopback: delivery on either thread, headers as set, failures.

#include "GameThreadPump.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "MockBackend.h"
#include "Modules/ModuleManager.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <atomic>

namespace
{
	// What the completion delegate of one request saw. The delegate may run on the HTTP thread, so
	// the plain fields are written first and bDone last; a test that has seen bDone set can read
	// the rest without a race.
	struct FOutcome
	{
		std::atomic<bool> bDone{false};
		// A count rather than a flag, so that a second completion of the same request shows as 2.
		std::atomic<int32> Calls{0};
		bool bConnected = false;
		bool bOnGameThread = false;
		FHttpResponsePtr Response;
	};

	const EHttpRequestDelegateThreadPolicy BothPolicies[] = {EHttpRequestDelegateThreadPolicy::CompleteOnGameThread, EHttpRequestDelegateThreadPolicy::CompleteOnHttpThread};

	// Builds a request but does not start it. The delegate keeps a reference to Outcome, so
	// Outcome has to live until no completion can run any more.
	FHttpRequestRef MakeRequest(const FString& Verb, const FString& Url, FOutcome& Outcome,
		EHttpRequestDelegateThreadPolicy Policy = EHttpRequestDelegateThreadPolicy::CompleteOnGameThread)
	{
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(Verb);
		Request->SetURL(Url);
		Request->SetDelegateThreadPolicy(Policy);
		Request->OnProcessRequestComplete().BindLambda([&Outcome](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
			Outcome.Response = Response;
			Outcome.bConnected = bConnected;
			Outcome.bOnGameThread = IsInGameThread();
			++Outcome.Calls;
			// Has to stay the last write: WaitFor returns as soon as it sees it, and the test then
			// reads the other fields.
			Outcome.bDone = true;
		});
		return Request;
	}

	// Pumps instead of just sleeping, since a completion meant for the game thread is delivered
	// only when that thread's queue is run. The result is asserted by callers, because the outcome
	// means nothing before bDone.
	bool WaitFor(FOutcome& Outcome)
	{
		return PumpGameThreadUntil([&Outcome] { return Outcome.bDone.load(); });
	}

	// Adds no separator, so Path has to begin with a slash.
	FString Url(const FMockBackend& Backend, const char* Path)
	{
		return UTF8_TO_TCHAR((Backend.GetOrigin() + Path).c_str());
	}
}

TEST(HttpRequestTest, RepliesArriveWithStatusBodyAndHeadersOnTheChosenThread)
{
	FMockBackend Backend;
	// The bytes C3 BC are the UTF-8 form of U+00FC, which is what the decoded body is compared
	// with below.
	Backend.SetRoute("POST", "/echo", {201, "{\"ok\":\"\xC3\xBC\"}"});
	Backend.SetRoute("GET", "/empty", {204, ""});
	Backend.SetRoute("GET", "/fail", {500, "oops", "text/plain"});
	struct FCase
	{
		const TCHAR* Verb;
		const char* Path;
		int32 Status;
		const TCHAR* Body;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("POST"), "/echo", 201, TEXT("{\"ok\":\"\u00FC\"}"), "a created reply, UTF-8 body decoded"},
		{TEXT("GET"), "/empty", 204, TEXT(""), "no content"},
		{TEXT("GET"), "/fail", 500, TEXT("oops"), "an error status is still a response"},
		{TEXT("GET"), "/unrouted", 404, TEXT("{}"), "an unknown route"},
	};
	for (EHttpRequestDelegateThreadPolicy Policy : BothPolicies)
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			SCOPED_TRACE(Policy == EHttpRequestDelegateThreadPolicy::CompleteOnGameThread ? "game thread" : "HTTP thread");
			FOutcome Outcome;
			FHttpRequestRef Request = MakeRequest(Case.Verb, Url(Backend, Case.Path), Outcome, Policy);
			ASSERT_TRUE(Request->ProcessRequest());
			// Only the departure from NotStarted is certain here: the exchange runs on its own and
			// may be at any later stage by now.
			EXPECT_NE(Request->GetStatus(), EHttpRequestStatus::NotStarted);
			ASSERT_TRUE(WaitFor(Outcome));
			EXPECT_TRUE(Outcome.bConnected);
			EXPECT_EQ(Outcome.bOnGameThread, Policy == EHttpRequestDelegateThreadPolicy::CompleteOnGameThread);
			ASSERT_TRUE(Outcome.Response.IsValid());
			EXPECT_EQ(Outcome.Response->GetResponseCode(), Case.Status);
			EXPECT_EQ(Outcome.Response->GetContentAsString(), Case.Body);
			EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
			EXPECT_EQ(Outcome.Calls.load(), 1);
		}
	}
	// Two policies times four cases make 8, so each request went out once, the unrouted one
	// included.
	EXPECT_EQ(Backend.GetRequests().size(), 8u);
}

TEST(HttpRequestTest, HeadersGoInTheOrderSetAndUnsafeValuesAreNeverSent)
{
	FMockBackend Backend;
	Backend.SetRoute("POST", "/h", {200, "{}"});
	FLogCapture Log;
	FOutcome Outcome;
	FHttpRequestRef Request = MakeRequest(TEXT("POST"), Url(Backend, "/h"), Outcome);
	Request->SetHeader(TEXT("Zeta"), TEXT("1"));
	Request->SetHeader(TEXT("Authorization"), TEXT("Bearer tok"));
	Request->SetHeader(TEXT("Alpha"), TEXT("2"));
	// Setting a name again replaces its value but keeps its place: Zeta is still sent first, now
	// with 3.
	Request->SetHeader(TEXT("Zeta"), TEXT("3"));
	// Built piece by piece because a string taken from a literal would end at the NUL. The value
	// is a, NUL, b.
	FString WithNul = TEXT("a");
	WithNul.AppendChar(TCHAR(0));
	WithNul += TEXT("b");
	struct FUnsafe
	{
		const TCHAR* Name;
		FString Value;
	};
	// Three entries are bad in the value and the last one in the name. A line break let through
	// would start a header line of its own, such as Injected.
	const FUnsafe Unsafe[] = {
		{TEXT("X-CR"), TEXT("a\rInjected: yes")},
		{TEXT("X-LF"), TEXT("a\nInjected: yes")},
		{TEXT("X-Nul"), WithNul},
		{TEXT("X-Bad\r\nName"), TEXT("v")},
	};
	for (const FUnsafe& Header : Unsafe)
	{
		Request->SetHeader(Header.Name, Header.Value);
	}
	Request->SetContentAsString(TEXT("{\"a\":1}"));
	ASSERT_TRUE(Request->ProcessRequest());
	ASSERT_TRUE(WaitFor(Outcome));

	const std::vector<FMockBackendRequest> Received = Backend.GetRequests();
	ASSERT_EQ(Received.size(), 1u);
	std::vector<std::string> Names;
	for (const std::string& Name : Received[0].HeaderNames())
	{
		// The client adds these two itself, so they are left out before the order is compared.
		if (Name != "Host" && Name != "Content-Length")
		{
			Names.push_back(Name);
		}
	}
	EXPECT_EQ(Names, (std::vector<std::string>{"Zeta", "Authorization", "Alpha"})) << "only the headers set, in the order first set";
	EXPECT_EQ(Received[0].Header("Zeta"), "3");
	EXPECT_EQ(Received[0].Header("Injected"), "");
	EXPECT_EQ(Received[0].Body, "{\"a\":1}");
	// One warning for each entry of Unsafe, so nothing is dropped silently.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("refused")), 4);
}

TEST(HttpRequestTest, RequestsThatCannotStartReturnFalseAndNeverComplete)
{
	// No text at all, text without a scheme, and a well-formed URL whose scheme is not HTTP.
	const TCHAR* const BadUrls[] = {TEXT(""), TEXT("not a url"), TEXT("ftp://127.0.0.1/file")};
	for (const TCHAR* BadUrl : BadUrls)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(BadUrl));
		FOutcome Outcome;
		FHttpRequestRef Request = MakeRequest(TEXT("GET"), BadUrl, Outcome);
		EXPECT_FALSE(Request->ProcessRequest());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::NotStarted);
		// The condition is never true, so the pump runs for its whole allowance and a stray
		// completion gets its chance to be counted.
		PumpGameThreadUntil([] { return false; }, 20);
		EXPECT_EQ(Outcome.Calls.load(), 0);
	}

	FMockBackend Backend;
	// The delayed answer keeps the first run going while ProcessRequest is called a second time.
	Backend.SetRoute("GET", "/slow", {200, "{}", "application/json", 200});
	FOutcome Outcome;
	FHttpRequestRef Request = MakeRequest(TEXT("GET"), Url(Backend, "/slow"), Outcome);
	ASSERT_TRUE(Request->ProcessRequest());
	EXPECT_FALSE(Request->ProcessRequest()) << "a request runs once at a time";
	ASSERT_TRUE(WaitFor(Outcome));
	// The refused second start neither disturbs the first run nor adds a completion of its own.
	EXPECT_EQ(Outcome.Calls.load(), 1);
}

TEST(HttpRequestTest, BrokenExchangesCompleteUnconnectedWithoutResponse)
{
	FMockBackend Backend;
	Backend.SetRoute("GET", "/drop", {200, "{}", "application/json", 0, true});
	Backend.SetRoute("GET", "/cut", {200, "{\"user\":{\"id\":", "application/json", 0, false, true});
	// The port was free when asked for and no listener is started on it, so connecting is refused.
	const FString ClosedPort = FString::Printf(TEXT("http://127.0.0.1:%u/x"), FindFreeLoopbackPort());
	struct FCase
	{
		FString Url;
		const char* Why;
	};
	const FCase Cases[] = {
		{ClosedPort, "nothing listens on the port"},
		{Url(Backend, "/drop"), "the connection closes without an answer"},
		{Url(Backend, "/cut"), "the body is cut short"},
	};
	for (EHttpRequestDelegateThreadPolicy Policy : BothPolicies)
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			FOutcome Outcome;
			FHttpRequestRef Request = MakeRequest(TEXT("GET"), Case.Url, Outcome, Policy);
			ASSERT_TRUE(Request->ProcessRequest());
			ASSERT_TRUE(WaitFor(Outcome));
			EXPECT_FALSE(Outcome.bConnected);
			// Holds for the cut body too: its status line said 200, yet a partial reply is not
			// handed out as a response.
			EXPECT_FALSE(Outcome.Response.IsValid());
			EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
			EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::ConnectionError);
		}
	}
}

TEST(HttpRequestTest, ACancelledRequestCompletesOnceAsCancelled)
{
	FMockBackend Backend;
	Backend.SetRoute("GET", "/slow", {200, "{}", "application/json", 30000});
	FOutcome Outcome;
	FHttpRequestRef Request = MakeRequest(TEXT("GET"), Url(Backend, "/slow"), Outcome);
	ASSERT_TRUE(Request->ProcessRequest());
	// Waits until the backend has the request, so that the cancel meets an exchange in progress
	// and not one still to be sent.
	ASSERT_TRUE(PumpGameThreadUntil([&Backend] { return Backend.GetRequests().size() == 1; }));
	Request->CancelRequest();
	ASSERT_TRUE(WaitFor(Outcome));
	EXPECT_FALSE(Outcome.bConnected);
	EXPECT_FALSE(Outcome.Response.IsValid());
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);
	// Cancelling a request that has already completed must change nothing; the count below stays
	// at 1.
	Request->CancelRequest();
	PumpGameThreadUntil([] { return false; }, 20);
	EXPECT_EQ(Outcome.Calls.load(), 1);
}

TEST(HttpRequestTest, UnderTestsOnlyLoopbackHostsCanBeReached)
{
	// Stops the test before the loop, which would otherwise contact real remote hosts.
	ASSERT_FALSE(FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_HTTP_LOOPBACK_ONLY")).IsEmpty()) << "the test properties set the switch";
	FLogCapture Log;
	// The last one is a host name that merely begins like a loopback address, so comparing the
	// prefix 127. would not be enough to refuse it.
	for (const TCHAR* Remote : {TEXT("https://orlix.ai/auth/plugin/me"), TEXT("http://10.0.0.1/"), TEXT("http://127.example/")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Remote));
		FOutcome Outcome;
		FHttpRequestRef Request = MakeRequest(TEXT("GET"), Remote, Outcome);
		// A refused host is reported through the completion, unlike a malformed URL, for which
		// ProcessRequest itself returns false.
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(WaitFor(Outcome));
		EXPECT_FALSE(Outcome.bConnected);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::ConnectionError);
	}
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("only loopback hosts")), 3);
}

TEST(HttpRequestTest, ShuttingDownCancelsWhatIsOutstandingWithoutCompletions)
{
	FMockBackend Backend;
	Backend.SetRoute("GET", "/slow", {200, "{}", "application/json", 30000});
	Backend.SetRoute("GET", "/fast", {200, "{}"});
	FOutcome Slow;
	FOutcome Posted;
	// Completes on the HTTP thread while the other request uses the game thread, so the shut-down
	// has to silence both ways of delivery.
	FHttpRequestRef SlowRequest = MakeRequest(TEXT("GET"), Url(Backend, "/slow"), Slow, EHttpRequestDelegateThreadPolicy::CompleteOnHttpThread);
	FHttpRequestRef PostedRequest = MakeRequest(TEXT("GET"), Url(Backend, "/fast"), Posted);
	ASSERT_TRUE(SlowRequest->ProcessRequest());
	ASSERT_TRUE(PostedRequest->ProcessRequest());
	// Without a pump, the fast one's completion waits in the game thread's queue.
	for (int32 Round = 0; Round < 10000 && (PostedRequest->GetStatus() != EHttpRequestStatus::Succeeded || Backend.GetRequests().size() < 2); ++Round)
	{
		// Sleeps on purpose where other tests pump. 10000 rounds of a millisecond give up after
		// some 10 seconds.
		FPlatformProcess::Sleep(0.001f);
	}
	ASSERT_EQ(PostedRequest->GetStatus(), EHttpRequestStatus::Succeeded);
	ASSERT_EQ(Backend.GetRequests().size(), 2u);

	ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("HTTP")));
	// The request object still learns how it ended, although its delegate is not called.
	EXPECT_EQ(SlowRequest->GetStatus(), EHttpRequestStatus::Failed);
	EXPECT_EQ(SlowRequest->GetFailureReason(), EHttpFailureReason::Cancelled);
	// Runs the queue that holds the posted completion; without this, a count of 0 would only show
	// that nobody had delivered it yet.
	PumpGameThreadUntil([] { return false; }, 20);
	EXPECT_EQ(Slow.Calls.load(), 0);
	EXPECT_EQ(Posted.Calls.load(), 0) << "a completion posted before the shut-down does nothing after it";

	FOutcome After;
	FHttpRequestRef Fresh = MakeRequest(TEXT("GET"), Url(Backend, "/fast"), After);
	ASSERT_TRUE(Fresh->ProcessRequest()) << "the module loads again on use";
	ASSERT_TRUE(WaitFor(After));
	EXPECT_TRUE(After.bConnected);
}
