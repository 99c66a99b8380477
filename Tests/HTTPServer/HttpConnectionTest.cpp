// How the listener frames requests on a connection and keeps slow or idle clients from holding up others,
// probed with raw bytes over loopback sockets.

#include "GameThreadPump.h"
#include "HttpServerModule.h"
#include "HttpServerResponse.h"
#include "IHttpRouter.h"
#include "LoopbackHttp.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	using FClock = std::chrono::steady_clock;

	/** A blocking client socket on 127.0.0.1 for bytes and timings no HTTP library would produce. */
	class FRawConnection
	{
	public:
		// A failed connect is only recorded, for IsConnected to report. TCP_NODELAY keeps the
		// kernel from gathering small writes, so bytes sent one at a time also leave one at a
		// time.
		explicit FRawConnection(uint32 Port) : Socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
		{
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(static_cast<uint16_t>(Port));
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			bConnected = connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0;
			const int Yes = 1;
			setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &Yes, sizeof(Yes));
		}
		~FRawConnection() { close(Socket); }

		bool IsConnected() const { return bConnected; }

		// True only if a single send took all the bytes. MSG_NOSIGNAL turns writing to a closed
		// connection into an error; without it SIGPIPE would end the whole test process.
		bool Send(const std::string& Bytes) const
		{
			return send(Socket, Bytes.data(), Bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Bytes.size());
		}

		/** One whole response framed by its Content-Length; empty when the server closed or TimeoutMs passed. */
		std::string ReadResponse(int32 TimeoutMs = 10000)
		{
			size_t HeadEnd;
			// Looks in Carry before reading, since an earlier read may already have brought in the
			// next response. TimeoutMs counts for each read and not for the whole response.
			while ((HeadEnd = Carry.find("\r\n\r\n")) == std::string::npos)
			{
				if (!ReadMore(TimeoutMs))
				{
					return std::string();
				}
			}
			const size_t LengthAt = Carry.find("Content-Length: ");
			// The 16 is the length of "Content-Length: ". A match behind the head belongs to a
			// body or a later response and is ignored; npos is larger than HeadEnd and so also
			// gives 0.
			const size_t Length = LengthAt < HeadEnd ? std::strtoul(Carry.c_str() + LengthAt + 16, nullptr, 10) : 0;
			while (Carry.size() < HeadEnd + 4 + Length)
			{
				if (!ReadMore(TimeoutMs))
				{
					return std::string();
				}
			}
			// The 4 covers the blank line. With HeadEnd at 60 and a length of 5, 69 bytes are
			// returned and whatever follows stays in Carry for the next call.
			std::string Response = Carry.substr(0, HeadEnd + 4 + Length);
			Carry.erase(0, Response.size());
			return Response;
		}

		/** True when the server ends the connection (or resets it) within TimeoutMs; what it sent is dropped. */
		bool WaitForClose(int32 TimeoutMs)
		{
			const FClock::time_point End = FClock::now() + std::chrono::milliseconds(TimeoutMs);
			while (FClock::now() < End)
			{
				// Worked out anew in each round, so a server that keeps sending cannot push the
				// deadline back.
				const int32 LeftMs = static_cast<int32>(std::chrono::duration_cast<std::chrono::milliseconds>(End - FClock::now()).count());
				pollfd Wait{Socket, POLLIN, 0};
				if (poll(&Wait, 1, LeftMs) <= 0)
				{
					return false;
				}
				char Buffer[4096];
				// 0 is an orderly end and a negative result a reset; both count as closed.
				// Received data only leads to another round.
				if (recv(Socket, Buffer, sizeof(Buffer), 0) <= 0)
				{
					return true;
				}
			}
			return false;
		}

	private:
		// Adds what one read brings to Carry. A time-out, a closed connection and an error all
		// give false and leave Carry as it was.
		bool ReadMore(int32 TimeoutMs)
		{
			pollfd Wait{Socket, POLLIN, 0};
			char Buffer[4096];
			const ssize_t Count = poll(&Wait, 1, TimeoutMs) > 0 ? recv(Socket, Buffer, sizeof(Buffer), 0) : -1;
			if (Count <= 0)
			{
				return false;
			}
			Carry.append(Buffer, static_cast<size_t>(Count));
			return true;
		}

		int Socket;
		bool bConnected = false;
		// Bytes received but not yet returned. It lets pipelined responses that arrive in one read
		// be handed out one by one.
		std::string Carry;
	};

	// Counts matches that do not overlap. Part must not be empty, or the search would find the
	// same place for ever.
	size_t CountOf(const std::string& Text, const std::string& Part)
	{
		size_t Count = 0;
		for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size()))
		{
			++Count;
		}
		return Count;
	}

	/** Raises the soft limit of open descriptors so that one process can hold both ends of many connections. */
	bool RaiseDescriptorLimit(rlim_t Wanted)
	{
		rlimit Limit{};
		if (getrlimit(RLIMIT_NOFILE, &Limit) != 0)
		{
			return false;
		}
		if (Limit.rlim_cur >= Wanted)
		{
			return true;
		}
		// Without privileges the soft limit cannot pass the hard one. If 6256 are wanted and the
		// hard limit is 4096, the soft limit becomes 4096 and the result is false, which the tests
		// assert on.
		Limit.rlim_cur = std::min(Wanted, Limit.rlim_max);
		return setrlimit(RLIMIT_NOFILE, &Limit) == 0 && Limit.rlim_cur >= Wanted;
	}

	/** A started listener on a free port with two routes: /status answers "up", /hidden counts its calls and answers "hidden". */
	class HttpConnectionTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			const TSharedPtr<IHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(Port, true);
			ASSERT_TRUE(Router.IsValid());
			Router->BindRoute(FHttpPath(TEXT("/status")), EHttpServerRequestVerbs::VERB_GET,
				FHttpRequestHandler::CreateLambda([](const FHttpServerRequest&, const FHttpResultCallback& OnComplete) {
					OnComplete(FHttpServerResponse::Create(FString(TEXT("up")), FString(TEXT("text/plain"))));
					return true;
				}));
			Router->BindRoute(FHttpPath(TEXT("/hidden")), EHttpServerRequestVerbs::VERB_GET | EHttpServerRequestVerbs::VERB_POST,
				FHttpRequestHandler::CreateLambda([this](const FHttpServerRequest&, const FHttpResultCallback& OnComplete) {
					// Shows whether a request reached its handler at all, which the bytes of an
					// answer cannot prove.
					++HiddenCalls;
					OnComplete(FHttpServerResponse::Create(FString(TEXT("hidden")), FString(TEXT("text/plain"))));
					return true;
				}));
			FHttpServerModule::Get().StartAllListeners();
		}

		void TearDown() override
		{
			// One test stops the listeners itself before this runs, so stopping twice has to be
			// harmless.
			FHttpServerModule::Get().StopAllListeners();
		}

		uint32 Port = FindFreeLoopbackPort();
		// Has to be declared after Port: members are initialised in the order of their
		// declaration, and this one reads Port.
		FLoopbackHttpClient Client{Port};
		int32 HiddenCalls = 0;
	};
}

TEST_F(HttpConnectionTest, AMalformedRequestIsAnsweredBadRequestAndNothingAfterItRuns)
{
	// Each head is followed by a well-formed request on the same connection: a lenient parser would run it.
	const std::string Smuggled = "GET /hidden HTTP/1.1\r\nHost: x\r\n\r\n";
	struct FCase
	{
		const char* Why;
		std::string Head;
	};
	// Most of these leave room for two readings of where a header or the whole request ends. Two
	// lengths that disagree, for instance, put the start of the next request in two different
	// places.
	const FCase Cases[] = {
		{"two Content-Length headers that disagree", "POST /status HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 34\r\n\r\n"},
		{"two equal Content-Length headers", "GET /status HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n"},
		{"a Content-Length list", "GET /status HTTP/1.1\r\nHost: x\r\nContent-Length: 0, 0\r\n\r\n"},
		{"white space before a header's colon", "GET /status HTTP/1.1\r\nHost: x\r\nTransfer-Encoding : chunked\r\n\r\n"},
		{"white space inside a header name", "GET /status HTTP/1.1\r\nHost: x\r\nX Forwarded: 1\r\n\r\n"},
		{"white space before the first header", "GET /status HTTP/1.1\r\n Host: x\r\n\r\n"},
		{"a folded header line", "GET /status HTTP/1.1\r\nHost: x\r\nX-Long: a\r\n b\r\n\r\n"},
		{"a header line without a colon", "GET /status HTTP/1.1\r\nHost x\r\n\r\n"},
		{"an empty header name", "GET /status HTTP/1.1\r\n: x\r\n\r\n"},
		{"a control character in a value", "GET /status HTTP/1.1\r\nHost: x\x01y\r\n\r\n"},
		{"a delete character in a value", "GET /status HTTP/1.1\r\nHost: x\x7Fy\r\n\r\n"},
		{"a bare carriage return in a value", "GET /status HTTP/1.1\r\nHost: x\ry\r\n\r\n"},
		{"lines ended by a bare line feed", "GET /status HTTP/1.1\nHost: x\n\n"},
		{"two spaces in the request line", "GET  /status HTTP/1.1\r\nHost: x\r\n\r\n"},
		{"a request line without a version", "GET /status\r\nHost: x\r\n\r\n"},
		{"an unknown protocol version", "GET /status HTTP/2.0\r\nHost: x\r\n\r\n"},
		{"a lower-case protocol name", "GET /status http/1.1\r\nHost: x\r\n\r\n"},
		{"a target that is no path", "GET status HTTP/1.1\r\nHost: x\r\n\r\n"},
		{"a tab in the target", "GET /sta\ttus HTTP/1.1\r\nHost: x\r\n\r\n"},
		{"a control character in the target", "GET /sta\x01tus HTTP/1.1\r\nHost: x\r\n\r\n"},
		{"a delete character in the target", "GET /sta\x7Ftus HTTP/1.1\r\nHost: x\r\n\r\n"},
		{"a byte beyond ASCII in the target", "GET /caf\xc3\xa9 HTTP/1.1\r\nHost: x\r\n\r\n"},
		{"a method that is no token", "G(T /status HTTP/1.1\r\nHost: x\r\n\r\n"},
		{"an empty line before the request line", "\r\nGET /status HTTP/1.1\r\nHost: x\r\n\r\n"},
		{"a line of garbage", "\x16\x03\x01 hello\r\n\r\n"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Both requests go out together, so the second is already on its way when the first is
		// found malformed.
		const std::string Answer = Client.SendRaw(Case.Head + Smuggled);
		EXPECT_EQ(Answer.substr(0, 12), "HTTP/1.1 400");
		// A second status line would mean that the request behind the malformed one was answered
		// as well.
		EXPECT_EQ(CountOf(Answer, "HTTP/1.1 "), 1u) << Answer;
		// After a malformed head the start of the next request is not known, so the connection
		// cannot be used further.
		EXPECT_NE(Answer.find("Connection: close\r\n"), std::string::npos);
	}
	EXPECT_EQ(HiddenCalls, 0);

	// Cutting the last two characters removes the blank line and reopens the head, so that
	// Connection: close can be added and the server ends the connection after the second answer.
	const std::string Pipelined = Client.SendRaw("GET /status HTTP/1.1\r\nHost: x\r\n\r\n" + Smuggled.substr(0, Smuggled.size() - 2) + "Connection: close\r\n\r\n");
	EXPECT_EQ(CountOf(Pipelined, "HTTP/1.1 200 OK\r\n"), 2u) << "well-formed requests in one write are each answered";
	// The body "up" runs straight into the next status line: the answers come in order with no
	// stray bytes between them.
	EXPECT_NE(Pipelined.find("\r\n\r\nupHTTP/1.1 200 OK\r\n"), std::string::npos) << Pipelined;
	EXPECT_EQ(Pipelined.substr(Pipelined.size() - 6), "hidden");
	// The same request does run behind a well-formed one, so the 0 above comes from the malformed
	// heads and not from a broken route.
	EXPECT_EQ(HiddenCalls, 1);
}

TEST_F(HttpConnectionTest, EachStatusLineCarriesItsCodeAndReasonPhrase)
{
	struct FCase
	{
		EHttpServerResponseCodes Code;
		const char* StatusLine;
	};
	const FCase Cases[] = {
		{EHttpServerResponseCodes::Ok, "HTTP/1.1 200 OK\r\n"},
		{EHttpServerResponseCodes::BadRequest, "HTTP/1.1 400 Bad Request\r\n"},
		{EHttpServerResponseCodes::Denied, "HTTP/1.1 401 Unauthorized\r\n"},
		{EHttpServerResponseCodes::TooManyRequests, "HTTP/1.1 429 Too Many Requests\r\n"},
		{EHttpServerResponseCodes::ServiceUnavail, "HTTP/1.1 503 Service Unavailable\r\n"},
		// A code without a phrase of its own still states its number.
		{EHttpServerResponseCodes::Gone, "HTTP/1.1 410 Unknown\r\n"},
	};
	// Asks for the fixture's port again to add routes while its listener is already running.
	const TSharedPtr<IHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(Port, true);
	for (const FCase& Case : Cases)
	{
		// A copy that the handler captures by value, so the handler does not depend on the case
		// table. TooManyRequests, for example, is bound at /coded/429.
		const EHttpServerResponseCodes Code = Case.Code;
		Router->BindRoute(FHttpPath(FString::Printf(TEXT("/coded/%d"), static_cast<int32>(Code))), EHttpServerRequestVerbs::VERB_GET,
			FHttpRequestHandler::CreateLambda([Code](const FHttpServerRequest&, const FHttpResultCallback& OnComplete) {
				OnComplete(FHttpServerResponse::Error(Code, TEXT("code")));
				return true;
			}));
	}
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.StatusLine);
		const std::string Answer = Client.SendRaw("GET /coded/" + std::to_string(static_cast<int32>(Case.Code)) + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
		// The expected text includes the line's CRLF, so anything added after the phrase would
		// fail too.
		EXPECT_EQ(Answer.substr(0, std::string(Case.StatusLine).size()), Case.StatusLine);
		EXPECT_EQ(CountOf(Answer, "HTTP/1.1 "), 1u) << Answer;
	}
}

TEST_F(HttpConnectionTest, AKeepAliveConnectionServesAFewRequestsThenCloses)
{
	std::string Many;
	// More requests than one connection is allowed, all sent together, so the limit has to end the
	// exchange before they run out.
	for (int32 Index = 0; Index < 150; ++Index)
	{
		Many += "GET /status HTTP/1.1\r\nHost: x\r\n\r\n";
	}
	const std::string Answer = Client.SendRaw(Many);
	const size_t Answered = CountOf(Answer, "HTTP/1.1 200 OK\r\n");
	// Only a range is checked: at least two answers prove that the connection is reused, and fewer
	// than 150 that it is limited.
	EXPECT_GE(Answered, 2u);
	EXPECT_LT(Answered, 150u) << "the connection closes after its last allowed request";
	EXPECT_EQ(CountOf(Answer, "Connection: close\r\n"), 1u);
	// Both searches give the same position only if the last Connection header is the closing one.
	EXPECT_EQ(Answer.rfind("Connection: close\r\n"), Answer.rfind("Connection: ")) << "only the last response announces it";
}

TEST_F(HttpConnectionTest, ResponsesOfEverySizeOnOneConnectionCarryExactlyTheirOwnHeadersAndBytes)
{
	// A body of the asked length in a repeating pattern, with a header whose value is not ASCII.
	const TSharedPtr<IHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(Port, true);
	Router->BindRoute(FHttpPath(TEXT("/sized")), EHttpServerRequestVerbs::VERB_GET,
		FHttpRequestHandler::CreateLambda([](const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) {
			const int32 Length = FCString::Atoi(*Request.QueryParams.FindRef(TEXT("bytes")));
			TArray<uint8> Body;
			for (int32 Index = 0; Index < Length; ++Index)
			{
				// The letters start over after z: index 25 gives z and index 26 gives a again. A
				// lost or shifted byte therefore shows in the comparison.
				Body.Add(static_cast<uint8>('a' + Index % 26));
			}
			// Made from bytes, the response keeps its content type as given; one made from a
			// string gets a charset added, as the next test expects.
			TUniquePtr<FHttpServerResponse> Response = FHttpServerResponse::Create(MoveTemp(Body), FString(TEXT("text/plain")));
			// Two values under one name, which are sent as two X-Size lines and not joined into
			// one.
			Response->Headers.Add(TEXT("X-Size"), TArray<FString>{FString::Printf(TEXT("%d bytes"), Length), FString(TEXT("gr\u00F6\u00DFe \u2713"))});
			OnComplete(MoveTemp(Response));
			return true;
		}));
	// Large and small sizes alternate, so bytes left over from a long response would show up in
	// the short one after it. The 0 covers a response without a body.
	const size_t Lengths[] = {70000, 3, 20000, 0, 1, 100000, 12};
	// The socket calls block, so they run on another thread while this one pumps the game thread,
	// where the requests are handled.
	std::future<std::vector<std::string>> Exchange = std::async(std::launch::async, [this, &Lengths] {
		FRawConnection Connection(Port);
		std::vector<std::string> Responses;
		for (const size_t Length : Lengths)
		{
			Connection.Send("GET /sized?bytes=" + std::to_string(Length) + " HTTP/1.1\r\nHost: x\r\n\r\n");
			Responses.push_back(Connection.ReadResponse());
		}
		return Responses;
	});
	// A wait of zero seconds only asks whether the exchange is done, so the pump is not held up.
	PumpGameThreadUntil([&Exchange] { return Exchange.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000);
	const std::vector<std::string> Responses = Exchange.get();
	ASSERT_EQ(Responses.size(), std::size(Lengths));
	for (size_t Index = 0; Index < Responses.size(); ++Index)
	{
		const size_t Length = Lengths[Index];
		SCOPED_TRACE("response " + std::to_string(Index) + " of " + std::to_string(Length) + " bytes");
		std::string Body;
		for (size_t At = 0; At < Length; ++At)
		{
			Body += static_cast<char>('a' + At % 26);
		}
		// The server allows 100 requests per connection.
		const size_t RequestsLeft = 99 - Index;
		// The first response states max=99 and the seventh max=93. An empty body has no content
		// type but still a Content-Length of 0. The literal is split before the "e" because that
		// letter would otherwise be read as part of the hex escape.
		const std::string Expected = "HTTP/1.1 200 OK\r\n"
			+ std::string(Length > 0 ? "content-type: text/plain\r\n" : "")
			+ "X-Size: " + std::to_string(Length) + " bytes\r\nX-Size: gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93\r\n"
			+ "Content-Length: " + std::to_string(Length) + "\r\nConnection: keep-alive\r\nKeep-Alive: timeout=2, max="
			+ std::to_string(RequestsLeft) + "\r\n\r\n" + Body;
		EXPECT_EQ(Responses[Index], Expected);
	}
}

TEST_F(HttpConnectionTest, ManyConnectionsPipeliningAtOnceEachGetTheirOwnResponsesInOrder)
{
	// Bodies small and large, tagged with the connection and the request: answered in batches across connections, a
	// response handed to the wrong connection, written twice or freed before it is written shows in the bytes.
	const TSharedPtr<IHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(Port, true);
	Router->BindRoute(FHttpPath(TEXT("/tagged")), EHttpServerRequestVerbs::VERB_GET,
		FHttpRequestHandler::CreateLambda([](const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) {
			const FString Tag = Request.QueryParams.FindRef(TEXT("tag"));
			const int32 Length = FCString::Atoi(*Request.QueryParams.FindRef(TEXT("bytes")));
			FString Text = Tag + TEXT(":");
			for (int32 Index = 0; Index < Length; ++Index)
			{
				Text.AppendChar(static_cast<TCHAR>('a' + Index % 26));
			}
			OnComplete(FHttpServerResponse::Create(Text, FString(TEXT("text/plain"))));
			return true;
		}));
	constexpr int32 ConnectionCount = 16;
	// Neighbours differ widely in size, so small and large responses wait behind each other. A
	// length of 0 still gives a body, made of the tag and the colon.
	const size_t Lengths[] = {10, 9000, 0, 4096, 4097, 300, 65000, 5};
	// Builds the body apart from the handler: connection 3, request 2 and length 0 give "3-2:".
	auto ExpectedBody = [](int32 ConnectionIndex, size_t RequestIndex, size_t Length) {
		std::string Body = std::to_string(ConnectionIndex) + "-" + std::to_string(RequestIndex) + ":";
		for (size_t At = 0; At < Length; ++At)
		{
			Body += static_cast<char>('a' + At % 26);
		}
		return Body;
	};
	// Futures from std::async wait for their task when destroyed. As this is declared after
	// Lengths, the threads are done before the array they refer to goes away.
	std::vector<std::future<std::vector<std::string>>> Exchanges;
	for (int32 ConnectionIndex = 0; ConnectionIndex < ConnectionCount; ++ConnectionIndex)
	{
		Exchanges.push_back(std::async(std::launch::async, [this, ConnectionIndex, &Lengths] {
			FRawConnection Connection(Port);
			std::string Pipelined;
			for (size_t Index = 0; Index < std::size(Lengths); ++Index)
			{
				Pipelined += "GET /tagged?tag=" + std::to_string(ConnectionIndex) + "-" + std::to_string(Index) + "&bytes="
					+ std::to_string(Lengths[Index]) + " HTTP/1.1\r\nHost: x\r\n\r\n";
			}
			std::vector<std::string> Responses;
			// All eight requests are written before the first answer is read. If the write fails,
			// the list stays empty and the size check below reports it.
			if (Connection.Send(Pipelined))
			{
				for (size_t Index = 0; Index < std::size(Lengths); ++Index)
				{
					Responses.push_back(Connection.ReadResponse());
				}
			}
			return Responses;
		}));
	}
	auto AllDone = [&Exchanges] {
		return std::all_of(Exchanges.begin(), Exchanges.end(), [](const auto& Exchange) { return Exchange.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
	};
	ASSERT_TRUE(PumpGameThreadUntil(AllDone, 30000));
	for (int32 ConnectionIndex = 0; ConnectionIndex < ConnectionCount; ++ConnectionIndex)
	{
		const std::vector<std::string> Responses = Exchanges[ConnectionIndex].get();
		ASSERT_EQ(Responses.size(), std::size(Lengths));
		for (size_t Index = 0; Index < Responses.size(); ++Index)
		{
			SCOPED_TRACE("connection " + std::to_string(ConnectionIndex) + ", request " + std::to_string(Index));
			const std::string Body = ExpectedBody(ConnectionIndex, Index, Lengths[Index]);
			// The length is that of the whole body with its tag. The requests left count down per
			// connection, from 99 to 92, whatever the other connections do.
			const std::string Expected = "HTTP/1.1 200 OK\r\ncontent-type: text/plain;charset=utf-8\r\nContent-Length: " + std::to_string(Body.size())
				+ "\r\nConnection: keep-alive\r\nKeep-Alive: timeout=2, max=" + std::to_string(99 - Index) + "\r\n\r\n" + Body;
			EXPECT_EQ(Responses[Index], Expected);
		}
	}
}

TEST_F(HttpConnectionTest, AClientWaitingForContinueIsToldToSendItsBody)
{
	std::future<std::string> Exchange = std::async(std::launch::async, [this] {
		FRawConnection Connection(Port);
		Connection.Send("POST /hidden HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n");
		// The interim reply has no Content-Length, so ReadResponse takes it as a bare head of 25
		// bytes and leaves the final answer for the second call.
		std::string Seen = Connection.ReadResponse();
		// Sent only after the interim reply was read. A server that waited silently for the body
		// would leave Seen empty after the time-out and fail the first check.
		Connection.Send("hello");
		return Seen + Connection.ReadResponse();
	});
	PumpGameThreadUntil([&Exchange] { return Exchange.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000);
	const std::string Seen = Exchange.get();
	EXPECT_EQ(Seen.substr(0, 25), "HTTP/1.1 100 Continue\r\n\r\n");
	EXPECT_EQ(Seen.substr(25, 17), "HTTP/1.1 200 OK\r\n");
	EXPECT_EQ(HiddenCalls, 1);
}

TEST_F(HttpConnectionTest, AnAnswerToHeadCarriesNoBodySoTheNextResponseStaysFramed)
{
	// The route is bound for GET only, so HEAD gets a 404. A body sent along with it would be
	// taken by a client for the start of the next response.
	const std::string Answer = Client.SendRaw("HEAD /status HTTP/1.1\r\nHost: x\r\n\r\nGET /status HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
	const size_t Second = Answer.find("HTTP/1.1 200 OK\r\n");
	// Has to come before the checks below, which count back from Second.
	ASSERT_NE(Second, std::string::npos) << Answer;
	EXPECT_EQ(Answer.substr(0, 12), "HTTP/1.1 404");
	EXPECT_EQ(Answer.substr(Second - 4, 4), "\r\n\r\n") << "the first response ends with its headers";
	EXPECT_EQ(Answer.substr(Answer.size() - 2), "up");
}

TEST_F(HttpConnectionTest, SlowClientsAreCutOffByDeadlinesTheyCannotExtend)
{
	// Two clients at once: one that never sends, and one that trickles a head a byte at a time, each gap well
	// under the idle time-out. Neither is answered; both are closed, the trickler long before its head ends.
	std::atomic<int32> Closed{0};
	std::atomic<int32> Answered{0};
	// Returns nothing, as ASSERT_TRUE requires of the function it stands in. With an empty string
	// the loop is skipped and the client just waits in silence.
	const auto Trickle = [this, &Closed, &Answered](std::string Slowly) {
		FRawConnection Connection(Port);
		ASSERT_TRUE(Connection.IsConnected());
		const FClock::time_point Start = FClock::now();
		for (const char Byte : Slowly)
		{
			// The wait for a close is also the gap between two bytes. At 250 ms each, the 246
			// bytes of the long head would take about a minute.
			if (!Connection.Send(std::string(1, Byte)) || Connection.WaitForClose(250))
			{
				++Closed;
				return;
			}
			// Gives up without counting a close, so a server that lets the trickle go on leaves
			// Closed below 2 and the test fails.
			if (FClock::now() - Start > std::chrono::seconds(40))
			{
				return;
			}
		}
		Answered += Connection.ReadResponse(1000).empty() ? 0 : 1;
		Closed += Connection.WaitForClose(40000) ? 1 : 0;
	};
	std::vector<std::thread> Clients;
	Clients.emplace_back(Trickle, std::string());
	Clients.emplace_back(Trickle, "GET /status HTTP/1.1\r\nHost: x\r\nX-Padding: " + std::string(200, 'a') + "\r\n\r\n");
	PumpGameThreadUntil([&Closed] { return Closed == 2; }, 60000);
	for (std::thread& Each : Clients)
	{
		// The threads use the counters by reference, so they have to end before the counters are
		// checked and go out of scope.
		Each.join();
	}
	EXPECT_EQ(Closed, 2);
	EXPECT_EQ(Answered, 0);
	EXPECT_EQ(HiddenCalls, 0);
	// The listener still serves others after it has cut off both clients.
	EXPECT_EQ(Client.Get("/status").Body, "up");
}

TEST_F(HttpConnectionTest, ANewClientIsAnsweredWhileManyConnectionsAreHalfOpenAndManyClientsBusy)
{
	constexpr int32 HalfOpenCount = 500;
	constexpr int32 BusyCount = 256;
	// Both ends of every connection live in this process.
	ASSERT_TRUE(RaiseDescriptorLimit(4 * (HalfOpenCount + BusyCount) + 256));

	// Held by unique_ptr because the destructor closes the socket, so each one needs a single
	// owner.
	std::vector<std::unique_ptr<FRawConnection>> HalfOpen;
	for (int32 Index = 0; Index < HalfOpenCount; ++Index)
	{
		HalfOpen.push_back(std::make_unique<FRawConnection>(Port));
		ASSERT_TRUE(HalfOpen.back()->IsConnected());
		// The blank line is missing, so the server has to go on waiting for the rest of the head.
		HalfOpen.back()->Send("GET /status HTTP/1.1\r\nHost: x\r\n");
	}

	std::atomic<bool> bStopping{false};
	std::atomic<int64> BusyAnswers{0};
	std::vector<std::thread> Busy;
	for (int32 Index = 0; Index < BusyCount; ++Index)
	{
		Busy.emplace_back([this, &bStopping, &BusyAnswers] {
			auto Connection = std::make_unique<FRawConnection>(Port);
			while (!bStopping)
			{
				const std::string Response = Connection->Send("GET /status HTTP/1.1\r\nHost: x\r\n\r\n") ? Connection->ReadResponse() : std::string();
				BusyAnswers += Response.empty() ? 0 : 1;
				// The server closes a connection after its last allowed request, so a busy client
				// opens a new one and keeps up the load. An empty response also means a fresh
				// start.
				if (Response.empty() || Response.find("Connection: close\r\n") != std::string::npos)
				{
					Connection = std::make_unique<FRawConnection>(Port);
				}
			}
		});
	}
	// Waits for more than 1024 answers in all, over four per client on average, so that the load
	// is really there before the new client asks.
	ASSERT_TRUE(PumpGameThreadUntil([&BusyAnswers] { return BusyAnswers > 4 * BusyCount; }, 20000));

	// Answered while every busy client goes on asking (how soon is measured in Bench/Server).
	const FLoopbackReply Reply = Client.Get("/status");
	// The order matters. The flag ends the loops, the pump lets requests already sent be answered,
	// and stopping the listeners frees clients still waiting for a response, so that the joins do
	// not hang on the read time-out.
	bStopping = true;
	PumpGameThreadUntil([] { return false; }, 50);
	FHttpServerModule::Get().StopAllListeners();
	for (std::thread& Each : Busy)
	{
		Each.join();
	}

	EXPECT_EQ(Reply.Body, "up");
}

TEST_F(HttpConnectionTest, PastItsConnectionBoundTheServerDropsTheLongestWaitingConnectionForANewOne)
{
	constexpr int32 MostConnections = 3000;
	// Each connection takes two descriptors, one per end, and 256 are left for everything else:
	// 6256 in all.
	ASSERT_TRUE(RaiseDescriptorLimit(2 * MostConnections + 256));
	std::vector<std::unique_ptr<FRawConnection>> Waiting;
	bool bOldestDropped = false;
	// Ends when the oldest connection is dropped or, if the server has no such bound, at 3000
	// connections.
	while (!bOldestDropped && static_cast<int32>(Waiting.size()) < MostConnections)
	{
		Waiting.push_back(std::make_unique<FRawConnection>(Port));
		ASSERT_TRUE(Waiting.back()->IsConnected());
		// Only the request line is sent, so every connection stays open in the middle of its head.
		Waiting.back()->Send("GET /status HTTP/1.1\r\n");
		// Looks only after every 64th connection, since each look may take 100 ms. Up to 3000
		// connections that is 46 looks, or less than 5 seconds.
		if (Waiting.size() % 64 == 0)
		{
			bOldestDropped = Waiting.front()->WaitForClose(100);
		}
	}
	ASSERT_TRUE(bOldestDropped) << "no bound below " << MostConnections << " connections";
	EXPECT_FALSE(Waiting.back()->WaitForClose(0)) << "the newest connections stay";
	// A newcomer still gets in and is answered while the server is full of waiting connections.
	EXPECT_EQ(Client.Get("/status").Body, "up");
}
