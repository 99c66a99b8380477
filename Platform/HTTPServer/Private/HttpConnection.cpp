/*
 * Drives one client socket through reading a head, reading a body, waiting for the response,
 * writing it, and then either the next request or a lingering close. The caller passes epoll
 * events to MarkReady and calls Service; when that returns true it takes the request with
 * TakeRequest and later answers with Respond, whose bytes go out in a following Service call.
 * Input may hold more than one request, so bytes behind the current one stay buffered for the
 * next. Deadline is reset as the states change and is what HasExpired compares with.
 */
#include "HttpConnection.h"

#include "HttpResponseSerializer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	constexpr size_t HttpConnectionReadChunk = 16 * 1024;
	// A response buffer up to this size is kept for the connection's next response.
	constexpr size_t HttpConnectionKeptOutputBytes = 16 * 1024;

	std::chrono::milliseconds HttpConnectionMs(int32 Milliseconds)
	{
		return std::chrono::milliseconds(Milliseconds);
	}

	/** The address of a connection's peer, as its socket gave it. */
	class FHttpPeerAddress final : public FInternetAddr
	{
	public:
		FHttpPeerAddress(FString InIp, int32 InPort) : Ip(MoveTemp(InIp)), Port(InPort) {}

		int32 GetPort() const override { return Port; }
		// The address is empty when the peer could not be read from the socket.
		bool IsValid() const override { return !Ip.IsEmpty(); }
		FString ToString(bool bAppendPort) const override
		{
			if (!bAppendPort)
			{
				return Ip;
			}
			const bool bIpv6 = Ip.Contains(TEXT(":"), ESearchCase::CaseSensitive);
			return bIpv6 ? FString::Printf(TEXT("[%s]:%d"), *Ip, Port) : FString::Printf(TEXT("%s:%d"), *Ip, Port);
		}

	private:
		FString Ip;
		int32 Port = 0;
	};
}

// PeerAddressFromSocket reads Socket, which is declared, and so initialised, before PeerAddress. A
// new connection starts on the idle deadline.
FHttpConnection::FHttpConnection(int InSocket, uint64 InId, FClock::time_point Now)
	: Socket(InSocket)
	, Id(InId)
	, Deadline(Now + HttpConnectionMs(IdleTimeoutMs))
	, LastActivity(Now)
	, RequestStart(Now)
	, PeerAddress(PeerAddressFromSocket())
{
}

FHttpConnection::~FHttpConnection()
{
	Close();
}

uint32 FHttpConnection::GetWatchedEvents()
{
	return EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
}

void FHttpConnection::MarkReady(uint32 Events)
{
	// Flags are only added here. An edge is reported once, so one that arrives while the state
	// cannot use it must be remembered.
	bReadReady = bReadReady || (Events & (EPOLLIN | EPOLLRDHUP)) != 0;
	bWriteReady = bWriteReady || (Events & EPOLLOUT) != 0;
	bPeerShutWrite = bPeerShutWrite || (Events & EPOLLRDHUP) != 0;
}

bool FHttpConnection::IsReading() const
{
	return State == EHttpConnectionState::ReadingHead || State == EHttpConnectionState::ReadingBody || State == EHttpConnectionState::Lingering;
}

bool FHttpConnection::Service(FClock::time_point Now)
{
	for (;;)
	{
		// After a change of state the loop goes round again, since readiness noted earlier raises
		// no new edge: once a response is out, bytes that arrived meanwhile can be read at once.
		const EHttpConnectionState Before = State;
		bool bRequestReady = false;
		if (State == EHttpConnectionState::Writing && bWriteReady)
		{
			bRequestReady = WritePending(Now);
		}
		else if (IsReading() && bReadReady)
		{
			bRequestReady = ReadAvailable(Now);
		}
		else
		{
			// While a response is awaited neither branch applies, so further input stays in the
			// socket and bReadReady keeps its value.
			return false;
		}
		// A state that did not change waits for the socket's next edge.
		if (bRequestReady || State == Before)
		{
			return bRequestReady;
		}
	}
}

bool FHttpConnection::ReadAvailable(FClock::time_point Now)
{
	char Buffer[HttpConnectionReadChunk];
	while (bReadReady && IsReading())
	{
		ssize_t Received;
		do
		{
			Received = recv(Socket, Buffer, sizeof(Buffer), 0);
		} while (Received < 0 && errno == EINTR);
		if (Received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
		{
			bReadReady = false;
			return false;
		}
		// Zero means the peer has ended its side; with no whole request framed, there is nothing
		// left to answer.
		if (Received <= 0)
		{
			Close();
			return false;
		}
		// A short read empties the socket: bytes that arrive later raise a new edge.
		bReadReady = Received == static_cast<ssize_t>(sizeof(Buffer)) || bPeerShutWrite;
		// Drained bytes are dropped and do not move the deadline, so lingering lasts LingerMs at
		// most.
		if (State == EHttpConnectionState::Lingering)
		{
			continue;
		}
		// Only a request's first bytes start its clock. Later ones find Input filled, so a head
		// sent one byte at a time still has 5 seconds in total.
		if (State == EHttpConnectionState::ReadingHead && Input.empty())
		{
			RequestStart = Now;
			Deadline = Now + HttpConnectionMs(HeadDeadlineMs);
		}
		Input.append(Buffer, static_cast<size_t>(Received));
		if (Advance(Now))
		{
			return true;
		}
	}
	return false;
}

bool FHttpConnection::Advance(FClock::time_point Now)
{
	if (State == EHttpConnectionState::ReadingHead)
	{
		if (Input.empty())
		{
			return false;
		}
		const int32 HeadEnd = FHttpRequestParser::FindHeadEnd(Input, HeadScanned);
		// Zero means the head is not complete yet, a negative value that it is malformed, and a
		// positive one is its length in bytes.
		if (HeadEnd == 0)
		{
			return false;
		}
		Head = FHttpRequestHead();
		const EHttpServerResponseCodes Refusal = HeadEnd < 0 ? EHttpServerResponseCodes::BadRequest
			: FHttpRequestParser::Parse(std::string_view(Input.data(), static_cast<size_t>(HeadEnd)), Head);
		// Unknown stands for "no refusal" here; any other code is sent as the answer and ends the
		// connection.
		if (Refusal != EHttpServerResponseCodes::Unknown)
		{
			Refuse(Refusal, Now);
			return false;
		}
		HeadLength = HeadEnd;
		State = EHttpConnectionState::ReadingBody;
		// Counted from the first byte, not from now: a head that took 4 seconds leaves 26 for the
		// body.
		Deadline = RequestStart + HttpConnectionMs(RequestDeadlineMs);
	}
	if (State != EHttpConnectionState::ReadingBody)
	{
		return false;
	}
	// With a 200-byte head and a 50-byte body the request is ready at 250 bytes; anything beyond
	// belongs to the next one. A body that is already here skips the interim reply below.
	if (static_cast<int64>(Input.size()) - HeadLength >= Head.ContentLength)
	{
		return true;
	}
	// Sent once per request. A failed or partial send closes the connection, because these bytes
	// are not kept in Output to be resumed.
	if (Head.bExpectContinue && !bContinueSent && !SendExpectedContinue())
	{
		Close();
	}
	return false;
}

bool FHttpConnection::SendExpectedContinue()
{
	static constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";
	bContinueSent = true;
	// The first bytes on a connection whose earlier responses are all written: they fit the socket's buffer.
	return send(Socket, Continue.data(), Continue.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Continue.size());
}

// Call only after Service has returned true, when the whole body is in Input. Head keeps its other
// fields, which Respond still reads.
void FHttpConnection::TakeRequest(FHttpServerRequest& OutRequest)
{
	OutRequest = MoveTemp(Head.Request);
	const int32 BodyLength = static_cast<int32>(Head.ContentLength);
	OutRequest.Body.Append(reinterpret_cast<const uint8*>(Input.data() + HeadLength), BodyLength);
	OutRequest.PeerAddress = PeerAddress;
	// Removes just this request's bytes, keeping what the client sent behind it.
	Input.erase(0, static_cast<size_t>(HeadLength) + static_cast<size_t>(BodyLength));
	State = EHttpConnectionState::AwaitingResponse;
}

void FHttpConnection::Respond(const FHttpServerResponse& Response, FClock::time_point Now)
{
	++RequestsServed;
	// The count already includes this response: the first leaves 99 more, and the hundredth fails
	// 100 < 100 and closes.
	const bool bKeepAlive = Head.bKeepAlive && !bCloseAfterResponse && RequestsServed < MaxRequestsPerConnection;
	bCloseAfterResponse = !bKeepAlive;
	FHttpResponseSerializer::Serialize(Response, bKeepAlive, IdleTimeoutMs / 1000, MaxRequestsPerConnection - RequestsServed, Head.bHeadersOnly, Output);
	StartWriting(Now);
}

void FHttpConnection::Refuse(EHttpServerResponseCodes Code, FClock::time_point Now)
{
	bCloseAfterResponse = true;
	// Cleared so that the error goes out with its body, whatever the last parsed head asked for.
	Head.bHeadersOnly = false;
	Respond(*FHttpServerResponse::Error(Code), Now);
}

void FHttpConnection::StartWriting(FClock::time_point Now)
{
	OutputSent = 0;
	State = EHttpConnectionState::Writing;
	Deadline = Now + HttpConnectionMs(WriteStallTimeoutMs);
}

bool FHttpConnection::WritePending(FClock::time_point Now)
{
	while (OutputSent < Output.size())
	{
		const ssize_t Sent = send(Socket, Output.data() + OutputSent, Output.size() - OutputSent, MSG_NOSIGNAL);
		if (Sent < 0 && errno == EINTR)
		{
			continue;
		}
		if (Sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
		{
			// The rest waits for the next EPOLLOUT edge; OutputSent marks where to resume.
			bWriteReady = false;
			return false;
		}
		if (Sent <= 0)
		{
			Close();
			return false;
		}
		OutputSent += static_cast<size_t>(Sent);
		// Only bytes the socket accepted extend the deadline, so a client that stops reading runs
		// out of time.
		Deadline = Now + HttpConnectionMs(WriteStallTimeoutMs);
	}
	// clear() would keep the capacity, so one large response would hold its memory for the
	// connection's life.
	if (Output.capacity() > HttpConnectionKeptOutputBytes)
	{
		Output = std::string();
	}
	Output.clear();
	if (bCloseAfterResponse)
	{
		shutdown(Socket, SHUT_WR);
		State = EHttpConnectionState::Lingering;
		Deadline = Now + HttpConnectionMs(LingerMs);
		return false;
	}
	StartNextRequest(Now);
	// A request already buffered in full raises no read edge, so it has to be framed here.
	return Advance(Now);
}

void FHttpConnection::StartNextRequest(FClock::time_point Now)
{
	// The head itself is made afresh when the next one is complete: what the last one left is not read before.
	State = EHttpConnectionState::ReadingHead;
	HeadScanned = 0;
	HeadLength = 0;
	bContinueSent = false;
	LastActivity = Now;
	RequestStart = Now;
	// Leftover bytes mean the next head has begun and gets 5 seconds; an empty buffer gets the
	// 2-second idle limit.
	Deadline = Now + HttpConnectionMs(Input.empty() ? IdleTimeoutMs : HeadDeadlineMs);
}

void FHttpConnection::Close()
{
	if (Socket >= 0)
	{
		close(Socket);
		// Makes a second Close harmless: the system may have given the same descriptor number to
		// another socket by then.
		Socket = -1;
	}
	State = EHttpConnectionState::Closed;
}

TSharedRef<FInternetAddr> FHttpConnection::PeerAddressFromSocket() const
{
	sockaddr_storage Address{};
	socklen_t Length = sizeof(Address);
	// Zeroed so that a family other than the two below yields an empty, invalid address with port
	// 0.
	char Text[INET6_ADDRSTRLEN] = {};
	int32 Port = 0;
	if (getpeername(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
	{
		return MakeShared<FHttpPeerAddress>(FString(), Port);
	}
	if (Address.ss_family == AF_INET)
	{
		const sockaddr_in* V4 = reinterpret_cast<const sockaddr_in*>(&Address);
		inet_ntop(AF_INET, &V4->sin_addr, Text, sizeof(Text));
		Port = ntohs(V4->sin_port);
	}
	else if (Address.ss_family == AF_INET6)
	{
		const sockaddr_in6* V6 = reinterpret_cast<const sockaddr_in6*>(&Address);
		inet_ntop(AF_INET6, &V6->sin6_addr, Text, sizeof(Text));
		Port = ntohs(V6->sin6_port);
	}
	return MakeShared<FHttpPeerAddress>(FString(UTF8_TO_TCHAR(Text)), Port);
}
