/*
 * Drives the HTTP server module through real loopback connections. Each test binds handlers on the
 * router of a free port, starts the module's listeners and checks what a client on that port gets
 * back. Handlers run on the game thread while the client call is still waiting, so the locals they
 * fill can be checked as soon as that call returns. The tests cover route matching, what a handler
 * sees of a request, the form of answers, refused requests, and starting, stopping and late
 * completion. The module is shared by the whole process, so the listeners are stopped after each
 * test.
 */
#include "Containers/Ticker.h"
#include "HttpServerModule.h"
#include "HttpServerResponse.h"
#include "IHttpRouter.h"
#include "LoopbackHttp.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	/** A listener on a free port with routes bound by each test; stopped when the test ends. */
	class HttpServerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// With true, a port that cannot be bound gives a null router, but only once listeners
			// are enabled. Before that the router is valid even on a taken port, so the assertion
			// below does not prove that the port is free.
			Router = FHttpServerModule::Get().GetHttpRouter(Port, true);
			ASSERT_TRUE(Router.IsValid());
		}

		void TearDown() override
		{
			// gtest runs this even when a fatal assertion ended the test body early. A listener
			// left running would outlive the fixture and the locals that its handlers refer to.
			FHttpServerModule::Get().StopAllListeners();
		}

		// Adapts a function that returns its response to the completion style of the router. The
		// handle it returns is invalid when the route is refused, for example when a verb is
		// already taken on the path.
		FHttpRouteHandle Bind(const TCHAR* Path, EHttpServerRequestVerbs Verbs, TFunction<TUniquePtr<FHttpServerResponse>(const FHttpServerRequest&)> Answer)
		{
			// Answer is captured by value, because the route stays bound long after this call has
			// returned.
			return Router->BindRoute(FHttpPath(Path), Verbs, FHttpRequestHandler::CreateLambda([Answer](const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) {
				OnComplete(Answer(Request));
				// True claims the request. Here the completion has already been called; a handler
				// may also return true first and complete later.
				return true;
			}));
		}

		static TUniquePtr<FHttpServerResponse> Text(const FString& Body) { return FHttpServerResponse::Create(Body, TEXT("text/plain")); }

		// Must stay declared before Client, which is constructed from it: members are initialised
		// in the order of their declaration.
		uint32 Port = FindFreeLoopbackPort();
		TSharedPtr<IHttpRouter> Router;
		FLoopbackHttpClient Client{Port};
	};
}

TEST_F(HttpServerTest, RoutesMatchExactPathAndVerb)
{
	ASSERT_TRUE(Bind(TEXT("/api/a"), EHttpServerRequestVerbs::VERB_GET, [](const FHttpServerRequest&) { return Text(TEXT("get a")); }).IsValid());
	ASSERT_TRUE(Bind(TEXT("/api/a"), EHttpServerRequestVerbs::VERB_POST, [](const FHttpServerRequest&) { return Text(TEXT("post a")); }).IsValid());
	// GET is already taken and PUT is free, yet the whole binding is refused: the handle is
	// invalid as soon as one of the combined verbs clashes.
	EXPECT_FALSE(Bind(TEXT("/api/a"), EHttpServerRequestVerbs::VERB_GET | EHttpServerRequestVerbs::VERB_PUT,
		[](const FHttpServerRequest&) { return Text(TEXT("again")); }).IsValid()) << "a verb already taken on the path";
	FHttpServerModule::Get().StartAllListeners();

	EXPECT_EQ(Client.Get("/api/a").Body, "get a");
	EXPECT_EQ(Client.Post("/api/a", "{}").Body, "post a");
	// A bound path does not answer for paths below it, nor, as checked further down, for its
	// parent.
	const FLoopbackReply Deeper = Client.Get("/api/a/b");
	EXPECT_EQ(Deeper.Status, 404);
	EXPECT_NE(Deeper.Body.find("route_handler_not_found"), std::string::npos);
	EXPECT_EQ(Client.Get("/api").Status, 404);
}

TEST_F(HttpServerTest, UnboundRoutesAnswerNotFound)
{
	const FHttpRouteHandle Handle = Bind(TEXT("/gone"), EHttpServerRequestVerbs::VERB_GET, [](const FHttpServerRequest&) { return Text(TEXT("here")); });
	FHttpServerModule::Get().StartAllListeners();
	EXPECT_EQ(Client.Get("/gone").Status, 200);
	// Unbinding takes effect while the listeners run: the next request to the path gets 404
	// without a restart.
	Router->UnbindRoute(Handle);
	EXPECT_EQ(Client.Get("/gone").Status, 404);
}

TEST_F(HttpServerTest, HandsTheRequestToTheGameThreadWithHeadersQueryBodyAndPeer)
{
	bool bOnGameThread = false;
	FHttpServerRequest Seen;
	Bind(TEXT("/echo"), EHttpServerRequestVerbs::VERB_POST, [&](const FHttpServerRequest& Request) {
		bOnGameThread = IsInGameThread();
		// Copied, so that the request can be checked after the reply has arrived.
		Seen = Request;
		return FHttpServerResponse::Error(EHttpServerResponseCodes::Conflict, TEXT("some_code"), TEXT("A message"));
	});
	FHttpServerModule::Get().StartAllListeners();

	// The query has an escaped space, and the two header lines differ only in the case of their
	// names. They end up under one name with three values in order of arrival: "one, two" is split
	// into two items and "three" follows.
	const FLoopbackReply Reply = Client.Post("/echo?name=a%20b&Flag=1", "body \xc3\xa9", {{"x-custom", "one, two"}, {"X-Custom", "three"}});
	EXPECT_EQ(Reply.Status, 409);
	EXPECT_EQ(Reply.ContentType, "application/json;charset=utf-8");
	EXPECT_EQ(Reply.Body, R"({"errorCode": "some_code", "errorMessage": "A message"})");

	EXPECT_TRUE(bOnGameThread);
	EXPECT_EQ(Seen.Verb, EHttpServerRequestVerbs::VERB_POST);
	EXPECT_EQ(Seen.RelativePath.GetPath(), FString(TEXT("/echo")));
	EXPECT_EQ(Seen.QueryParams.FindRef(TEXT("NAME")), FString(TEXT("a b")));
	EXPECT_EQ(Seen.QueryParams.FindRef(TEXT("flag")), FString(TEXT("1")));
	const TArray<FString> Custom = Seen.Headers.FindRef(TEXT("X-CUSTOM"));
	ASSERT_EQ(Custom.Num(), 3);
	EXPECT_EQ(Custom[0], FString(TEXT("one")));
	EXPECT_EQ(Custom[1], FString(TEXT("two")));
	EXPECT_EQ(Custom[2], FString(TEXT("three")));
	EXPECT_EQ(Seen.Headers.Find(TEXT("REMOTE_ADDR")), nullptr) << "connection details are no request headers";
	// The body arrives as raw bytes: five for "body " and two for the UTF-8 form of the accented
	// letter, with no terminator added.
	EXPECT_EQ(Seen.Body, TArray<uint8>({'b', 'o', 'd', 'y', ' ', 0xC3, 0xA9}));
	ASSERT_TRUE(Seen.PeerAddress.IsValid());
	EXPECT_EQ(Seen.PeerAddress->ToString(false), FString(TEXT("127.0.0.1")));
	// The client's port differs from run to run, so it is checked for being set and for agreeing
	// with the text form.
	const int32 PeerPort = Seen.PeerAddress->GetPort();
	EXPECT_GT(PeerPort, 0) << "the client's own port";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Seen.PeerAddress->ToString(true))), "127.0.0.1:" + std::to_string(PeerPort));
}


TEST_F(HttpServerTest, HeaderValuesAreSplitAtCommasAndTrimmedWhateverTheirCharacters)
{
	FHttpServerRequest Seen;
	Bind(TEXT("/echo"), EHttpServerRequestVerbs::VERB_POST, [&](const FHttpServerRequest& Request) {
		Seen = Request;
		return FHttpServerResponse::Ok();
	});
	FHttpServerModule::Get().StartAllListeners();
	// Items are cut at commas, trimmed, and dropped when nothing is left: "a, ,b," gives "a", a
	// blank, "b" and an empty end, of which "a" and "b" stay.
	const struct
	{
		std::string Value;
		TArray<FString> Expected;
		const char* Why;
	} Cases[] = {
		{"plain", {TEXT("plain")}, "one ASCII item"},
		{"  padded\t", {TEXT("padded")}, "blanks around it"},
		{"", {}, "nothing"},
		{"a, ,b,", {TEXT("a"), TEXT("b")}, "empty items between commas"},
		{"caf\xc3\xa9", {TEXT("caf\u00e9")}, "UTF-8 text"},
		{"\xc2\xa0wide\xc2\xa0, x", {TEXT("wide"), TEXT("x")}, "white space beyond ASCII around an item"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Cleared for each row, so that values left by the previous row cannot satisfy the checks.
		Seen = FHttpServerRequest();
		ASSERT_EQ(Client.Post("/echo", "", {{"X-Value", Case.Value}}).Status, 204);
		const TArray<FString>* Values = Seen.Headers.Find(TEXT("X-Value"));
		// A header with an empty value is still present, with an empty list; it is not missing
		// from the map.
		ASSERT_NE(Values, nullptr);
		EXPECT_EQ(*Values, Case.Expected);
	}
}
TEST_F(HttpServerTest, ErrorAndOkAnswersHaveTheEngineBodiesAndStatuses)
{
	struct FCase
	{
		const char* Path;
		EHttpServerResponseCodes Code;
		const TCHAR* ErrorCode;
		const TCHAR* ErrorMessage;
		int Status;
		// The exact bytes expected. Both members are written even when their texts are empty, and
		// characters beyond ASCII go out as plain UTF-8, not as escapes.
		const char* Body;
	};
	const FCase Cases[] = {
		{"/full", EHttpServerResponseCodes::Forbidden, TEXT("origin_forbidden"), TEXT("Browser-originated requests are not allowed"), 403,
			R"({"errorCode": "origin_forbidden", "errorMessage": "Browser-originated requests are not allowed"})"},
		{"/code", EHttpServerResponseCodes::NotFound, TEXT("gone"), TEXT(""), 404, R"({"errorCode": "gone", "errorMessage": ""})"},
		{"/empty", EHttpServerResponseCodes::ServerError, TEXT(""), TEXT(""), 500, R"({"errorCode": "", "errorMessage": ""})"},
		{"/utf8", EHttpServerResponseCodes::BadRequest, TEXT("bad"), TEXT("caf\u00e9 \u2192 \U0001F600"), 400,
			"{\"errorCode\": \"bad\", \"errorMessage\": \"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80\"}"},
	};
	for (const FCase& Case : Cases)
	{
		// The handler keeps a reference to the row, which holds because Cases lives until the end
		// of the test, after the last request.
		Bind(UTF8_TO_TCHAR(Case.Path), EHttpServerRequestVerbs::VERB_GET,
			[&Case](const FHttpServerRequest&) { return FHttpServerResponse::Error(Case.Code, Case.ErrorCode, Case.ErrorMessage); });
	}
	Bind(TEXT("/ok"), EHttpServerRequestVerbs::VERB_GET, [](const FHttpServerRequest&) { return FHttpServerResponse::Ok(); });
	FHttpServerModule::Get().StartAllListeners();

	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		const FLoopbackReply Reply = Client.Get(Case.Path);
		EXPECT_EQ(Reply.Status, Case.Status);
		EXPECT_EQ(Reply.ContentType, "application/json;charset=utf-8");
		EXPECT_EQ(Reply.Body, Case.Body);
	}
	// A success without content is sent as 204 with no body, while the server's own 404 below has
	// the same JSON form as a handler's error.
	const FLoopbackReply Ok = Client.Get("/ok");
	EXPECT_EQ(Ok.Status, 204);
	EXPECT_TRUE(Ok.Body.empty());
	EXPECT_EQ(Client.Get("/unbound").Body, R"({"errorCode": "errors.com.epicgames.httpserver.route_handler_not_found", "errorMessage": ""})");
}

TEST_F(HttpServerTest, ATakenPortFailsOnlyOnceListenersAreEnabled)
{
	const uint32 TakenPort = FindFreeLoopbackPort();
	// A plain socket occupies the port, so that the server's listener cannot bind it.
	const int Socket = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_port = htons(static_cast<uint16_t>(TakenPort));
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	ASSERT_EQ(bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
	ASSERT_EQ(listen(Socket, 1), 0);
	const TSharedPtr<IHttpRouter> Unbound = FHttpServerModule::Get().GetHttpRouter(TakenPort, true);
	EXPECT_TRUE(Unbound.IsValid()) << "as in the engine, no port is bound before the listeners start";
	FHttpServerModule::Get().StartAllListeners();
	EXPECT_FALSE(FHttpServerModule::Get().GetHttpRouter(TakenPort, true).IsValid()) << "asked again, the listener that could not bind";
	// Frees the port. The next request for a router then makes a new listener, which can bind.
	close(Socket);
	const TSharedPtr<IHttpRouter> Bound = FHttpServerModule::Get().GetHttpRouter(TakenPort, true);
	EXPECT_TRUE(Bound.IsValid());
	EXPECT_NE(Bound, Unbound) << "a listener that could not bind is made anew";
	EXPECT_EQ(FLoopbackHttpClient(TakenPort).Get("/nothing").Status, 404) << "bound while listeners are enabled, it listens at once";

	EXPECT_EQ(FHttpServerModule::Get().GetHttpRouter(Port, true), Router) << "the same port keeps its router";
}

TEST_F(HttpServerTest, RefusesUnboundedBodiesBeforeReadingThem)
{
	// Shared by all rows: it has to stay false until the well-formed request at the end.
	bool bHandled = false;
	Bind(TEXT("/upload"), EHttpServerRequestVerbs::VERB_POST, [&](const FHttpServerRequest&) { bHandled = true; return FHttpServerResponse::Ok(); });
	FHttpServerModule::Get().StartAllListeners();

	struct FCase
	{
		const char* Why;
		// Sent as raw text, since the rows need missing, malformed or unfulfilled lengths.
		std::string Request;
		const char* StatusLine;
	};
	// 104857600 bytes are 100 MiB. As none of them are sent, a server that waited for the body
	// before judging its length could not answer. The large header has 70 * 1024 = 71680 bytes,
	// above the 65536 of 64 KiB.
	const FCase Cases[] = {
		{"a declared body far above the cap, none of it sent", "POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: 104857600\r\n\r\n", "HTTP/1.1 413"},
		{"a length that is no number", "POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: 12abc\r\n\r\n", "HTTP/1.1 400"},
		{"a chunked body", "POST /upload HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", "HTTP/1.1 411"},
		{"a body without a length", "POST /upload HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 411"},
		{"a compressed body", "POST /upload HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd", "HTTP/1.1 415"},
		{"headers above 64 KiB", "GET /upload HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(70 * 1024, 'a') + "\r\n\r\n", "HTTP/1.1 400"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const std::string Answer = Client.SendRaw(Case.Request);
		// Twelve characters cover the protocol version and the status code, as in "HTTP/1.1 413".
		// An empty answer gives an empty string and a failed comparison.
		EXPECT_EQ(Answer.substr(0, 12), Case.StatusLine);
	}
	EXPECT_FALSE(bHandled);
	// The counter-check: the same route takes a body of two bytes, so the refusals above came from
	// the requests and not from the binding.
	EXPECT_EQ(Client.SendRaw("POST /upload HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 2\r\n\r\n{}").substr(0, 12), "HTTP/1.1 204");
	EXPECT_TRUE(bHandled);
}

TEST_F(HttpServerTest, StoppingAnswersRequestsStillWaitingForTheGameThread)
{
	// The handler stops the server while its own request waits for it: the request is answered 503 and
	// stopping returns without the game thread finishing the request.
	Bind(TEXT("/stop"), EHttpServerRequestVerbs::VERB_GET, [](const FHttpServerRequest&) {
		FHttpServerModule::Get().StopAllListeners();
		// By now the request has been answered with 503, so this text does not reach the client.
		return Text(TEXT("too late"));
	});
	FHttpServerModule::Get().StartAllListeners();
	EXPECT_EQ(Client.Get("/stop").Status, 503);
	EXPECT_EQ(Client.Get("/stop").Status, 0) << "nothing listens any more";

	FHttpServerModule::Get().StartAllListeners();
	EXPECT_EQ(Client.Get("/missing").Status, 404) << "listeners start again on the same port";
}

// A handler may keep its completion and answer later on the game thread (a long poll does); only the first answer
// counts, and the connection serves the next request afterwards.
TEST_F(HttpServerTest, AHandlerMayAnswerLaterAndOnlyItsFirstAnswerCounts)
{
	TArray<FHttpResultCallback> Waiting;
	// Bound directly, because Bind completes each request before its handler returns.
	Router->BindRoute(FHttpPath(TEXT("/later")), EHttpServerRequestVerbs::VERB_GET,
		FHttpRequestHandler::CreateLambda([&Waiting](const FHttpServerRequest&, const FHttpResultCallback& OnComplete) {
			Waiting.Add(OnComplete);
			return true;
		}));
	Bind(TEXT("/now"), EHttpServerRequestVerbs::VERB_GET, [](const FHttpServerRequest&) { return Text(TEXT("now")); });
	FHttpServerModule::Get().StartAllListeners();
	// Runs on each tick until it returns false, which removes it. It refers to the local Waiting,
	// so it must be gone before the test ends.
	FTSTicker::GetCoreTicker().AddTicker(TEXT("HttpServerTestLateAnswer"), 0.0f, [&Waiting](float) {
		if (Waiting.IsEmpty())
		{
			return true;
		}
		Waiting[0](Text(TEXT("late")));
		Waiting[0](Text(TEXT("ignored")));
		Waiting.Reset();
		return false;
	});

	const FLoopbackReply Late = Client.Get("/later");
	EXPECT_EQ(Late.Status, 200);
	EXPECT_EQ(Late.Body, "late");
	// Had the second answer been written to a connection that is kept open, its "ignored" would be
	// read here instead of "now".
	EXPECT_EQ(Client.Get("/now").Body, "now");
}
