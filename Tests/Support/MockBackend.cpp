/*
 * Serves scripted HTTP answers over raw sockets. An accept thread gives each connection its own
 * thread, which reads one request, looks up its route, records it and then answers or just closes.
 * One mutex guards the routes, the recorded requests and the list of connection threads, so a test
 * may change routes or read requests while connections are being served. Stop sets a flag, cuts
 * delayed replies short and joins the threads, accept thread first.
 */
#include "MockBackend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	void MockBackendSendAll(int Connection, const std::string& Data)
	{
		size_t Sent = 0;
		while (Sent < Data.size())
		{
			// send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a client
			// that has hung up show as an error here instead of a SIGPIPE that would end the test
			// process.
			const ssize_t Count = send(Connection, Data.data() + Sent, Data.size() - Sent, MSG_NOSIGNAL);
			if (Count <= 0)
			{
				return;
			}
			Sent += static_cast<size_t>(Count);
		}
	}

	const char* MockBackendReason(int Status)
	{
		switch (Status)
		{
		case 200: return "OK";
		case 201: return "Created";
		case 204: return "No Content";
		case 401: return "Unauthorized";
		case 404: return "Not Found";
		case 410: return "Gone";
		case 500: return "Internal Server Error";
		default: return "Status";
		}
	}

	bool MockBackendParseRequest(const std::string& Head, FMockBackendRequest& Out, size_t& OutContentLength)
	{
		size_t LineEnd = Head.find("\r\n");
		const std::string RequestLine = Head.substr(0, LineEnd);
		const size_t FirstSpace = RequestLine.find(' ');
		const size_t SecondSpace = RequestLine.find(' ', FirstSpace + 1);
		// Without any space, FirstSpace + 1 wraps round to 0 and the second search fails too, so
		// one check covers both cases.
		if (FirstSpace == std::string::npos || SecondSpace == std::string::npos)
		{
			return false;
		}
		Out.Method = RequestLine.substr(0, FirstSpace);
		// For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 6 - 3 - 1 = 2
		// characters "/a". A query string stays part of the path.
		Out.Path = RequestLine.substr(FirstSpace + 1, SecondSpace - FirstSpace - 1);
		OutContentLength = 0;
		while (LineEnd != std::string::npos && LineEnd + 2 < Head.size())
		{
			const size_t Start = LineEnd + 2;
			LineEnd = Head.find("\r\n", Start);
			// The caller cuts Head before the blank line, so the last header has no line break
			// after it and runs to the end of the string.
			const std::string Line = Head.substr(Start, LineEnd == std::string::npos ? std::string::npos : LineEnd - Start);
			const size_t Colon = Line.find(':');
			if (Colon == std::string::npos)
			{
				continue;
			}
			std::string Value = Line.substr(Colon + 1);
			Value.erase(0, Value.find_first_not_of(' '));
			Out.Headers.emplace_back(Line.substr(0, Colon), Value);
			if (strcasecmp(Out.Headers.back().first.c_str(), "Content-Length") == 0)
			{
				OutContentLength = static_cast<size_t>(std::stoul(Value));
			}
		}
		return true;
	}
}

std::string FMockBackendRequest::Header(const std::string& Name) const
{
	for (const auto& [HeaderName, Value] : Headers)
	{
		if (strcasecmp(HeaderName.c_str(), Name.c_str()) == 0)
		{
			return Value;
		}
	}
	return std::string();
}

std::vector<std::string> FMockBackendRequest::HeaderNames() const
{
	std::vector<std::string> Names;
	for (const auto& Header : Headers)
	{
		Names.push_back(Header.first);
	}
	return Names;
}

FMockBackend::FMockBackend()
{
	ListenSocket = socket(AF_INET, SOCK_STREAM, 0);
	const int Reuse = 1;
	setsockopt(ListenSocket, SOL_SOCKET, SO_REUSEADDR, &Reuse, sizeof(Reuse));
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Length = sizeof(Address);
	// The port in Address is still 0, which lets the kernel choose one; getsockname then reads
	// back the choice.
	bind(ListenSocket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
	getsockname(ListenSocket, reinterpret_cast<sockaddr*>(&Address), &Length);
	Port = ntohs(Address.sin_port);
	listen(ListenSocket, 64);
	AcceptThread = std::thread([this]() { AcceptLoop(); });
}

FMockBackend::~FMockBackend()
{
	Stop();
}

std::string FMockBackend::GetOrigin() const
{
	return "http://127.0.0.1:" + std::to_string(Port);
}

void FMockBackend::SetRoute(const std::string& Method, const std::string& Path, const FMockBackendReply& Reply)
{
	std::lock_guard<std::mutex> Guard(Lock);
	Routes[{Method, Path}] = Reply;
}

std::vector<FMockBackendRequest> FMockBackend::GetRequests() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Requests;
}

size_t FMockBackend::CountRequests(const std::string& Method, const std::string& Path) const
{
	std::lock_guard<std::mutex> Guard(Lock);
	size_t Count = 0;
	for (const FMockBackendRequest& Request : Requests)
	{
		Count += Request.Method == Method && Request.Path == Path ? 1 : 0;
	}
	return Count;
}

void FMockBackend::ClearRequests()
{
	std::lock_guard<std::mutex> Guard(Lock);
	Requests.clear();
}

void FMockBackend::Stop()
{
	{
		// Set under the lock that the delayed replies wait with, so that none of them misses the signal.
		std::lock_guard<std::mutex> Guard(Lock);
		// Only the first call goes on, so the destructor does nothing more after an explicit Stop.
		if (bStopping.exchange(true))
		{
			return;
		}
	}
	StopSignal.notify_all();
	// Once the accept thread has ended, nothing adds to Connections any more, and the socket it
	// polled can be closed.
	AcceptThread.join();
	close(ListenSocket);
	std::vector<std::thread> Serving;
	{
		std::lock_guard<std::mutex> Guard(Lock);
		// The threads are moved out and joined without the lock, because Serve takes the same lock
		// and could otherwise never finish.
		Serving.swap(Connections);
	}
	for (std::thread& Connection : Serving)
	{
		Connection.join();
	}
}

void FMockBackend::AcceptLoop()
{
	while (!bStopping)
	{
		pollfd Listen{ListenSocket, POLLIN, 0};
		// The 50 ms limit lets the loop look at bStopping regularly; a bare accept would block
		// until the next client came.
		if (poll(&Listen, 1, 50) <= 0)
		{
			continue;
		}
		const int Connection = accept(ListenSocket, nullptr, nullptr);
		if (Connection >= 0)
		{
			std::lock_guard<std::mutex> Guard(Lock);
			Connections.emplace_back([this, Connection]() { Serve(Connection); });
		}
	}
}

void FMockBackend::Serve(int Connection)
{
	std::string Received;
	size_t HeadEnd = std::string::npos;
	char Buffer[4096];
	while ((HeadEnd = Received.find("\r\n\r\n")) == std::string::npos)
	{
		const ssize_t Count = recv(Connection, Buffer, sizeof(Buffer), 0);
		if (Count <= 0)
		{
			close(Connection);
			return;
		}
		Received.append(Buffer, static_cast<size_t>(Count));
	}
	FMockBackendRequest Request;
	size_t ContentLength = 0;
	if (!MockBackendParseRequest(Received.substr(0, HeadEnd), Request, ContentLength))
	{
		close(Connection);
		return;
	}
	// The reads that found the end of the head may already have fetched part of the body, so the
	// loop below asks only for the rest.
	Request.Body = Received.substr(HeadEnd + 4);
	while (Request.Body.size() < ContentLength)
	{
		const ssize_t Count = recv(Connection, Buffer, sizeof(Buffer), 0);
		if (Count <= 0)
		{
			break;
		}
		Request.Body.append(Buffer, static_cast<size_t>(Count));
	}
	FMockBackendReply Reply{404, "{}"};
	{
		std::lock_guard<std::mutex> Guard(Lock);
		const auto Route = Routes.find({Request.Method, Request.Path});
		if (Route != Routes.end())
		{
			Reply = Route->second;
		}
		// Recorded before the delay and the answer, so a client that has its reply can count on
		// the request being listed, and dropped requests are listed too.
		Requests.push_back(Request);
	}
	if (Reply.DelayMs > 0)
	{
		std::unique_lock<std::mutex> Guard(Lock);
		// The wait releases the lock, so other connections and the test's own calls go on during
		// the delay.
		StopSignal.wait_for(Guard, std::chrono::milliseconds(Reply.DelayMs), [this]() { return bStopping.load(); });
	}
	if (!Reply.bDropConnection && !bStopping)
	{
		Answer(Connection, Reply);
	}
	close(Connection);
}

void FMockBackend::Answer(int Connection, const FMockBackendReply& Reply)
{
	// With bCutBody, a 2-byte body is announced as 102 bytes; the close after 2 bytes then reaches
	// the client as a cut transfer.
	const size_t AnnouncedLength = Reply.Body.size() + (Reply.bCutBody ? 100 : 0);
	std::string Head = "HTTP/1.1 " + std::to_string(Reply.Status) + " " + MockBackendReason(Reply.Status) + "\r\n";
	// A 204 reply carries no body, so its type and length are left out and any programmed Body is
	// ignored.
	if (Reply.Status != 204)
	{
		Head += "Content-Type: " + Reply.ContentType + "\r\nContent-Length: " + std::to_string(AnnouncedLength) + "\r\n";
	}
	Head += "Connection: close\r\n\r\n";
	MockBackendSendAll(Connection, Head + (Reply.Status == 204 ? std::string() : Reply.Body));
}
