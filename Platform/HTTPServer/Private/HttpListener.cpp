#include "HttpListener.h"

#include "Async/Async.h"
#include "HttpServerResponse.h"

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// Enough threads for one per keep-alive connection of a busy local client.
	constexpr int32 WorkerThreadCount = 64;
	// A request line with its headers; longer ones are refused unread.
	constexpr int64 MaxHeaderBytes = 64 * 1024;
	// Declared bodies above this are refused before they are read (routes apply their own, smaller caps).
	constexpr int64 MaxRequestBodyBytes = 4 * 1024 * 1024;
	constexpr int32 ReadTimeoutMs = 5000;
	constexpr int32 WriteTimeoutMs = 5000;
	constexpr int32 KeepAliveTimeoutMs = 5000;
	// From its first byte, a whole request must arrive within this, however slowly it trickles in.
	constexpr int32 RequestDeadlineMs = 30000;
	constexpr int32 KeepAliveMaxRequests = 10000;

	using FClock = std::chrono::steady_clock;
}

/** A request on its way to the game thread, and the response coming back. */
struct FPendingRequest
{
	explicit FPendingRequest(FHttpServerRequest&& InRequest) : Request(MoveTemp(InRequest)) {}

	const FHttpServerRequest Request;

	void Finish(TUniquePtr<FHttpServerResponse> InResponse)
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Response = MoveTemp(InResponse);
			bFinished = true;
		}
		Changed.notify_all();
	}

	void Cancel()
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bCancelled = true;
		}
		Changed.notify_all();
	}

	/** The response once the game thread has run the request; null when cancelled first. */
	TUniquePtr<FHttpServerResponse> Wait()
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		Changed.wait(Lock, [this] { return bFinished || bCancelled; });
		return bFinished ? MoveTemp(Response) : nullptr;
	}

private:
	std::mutex Mutex;
	std::condition_variable Changed;
	bool bFinished = false;
	bool bCancelled = false;
	TUniquePtr<FHttpServerResponse> Response;
};

/**
 * What a listener's threads and its game-thread tasks share: the stopping flag, an event descriptor that
 * wakes every socket wait when stopping, and the requests waiting for the game thread.
 */
class FHttpRequestGate
{
public:
	FHttpRequestGate() : StopFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
	~FHttpRequestGate() { close(StopFd); }

	int GetStopFd() const { return StopFd; }
	bool IsStopping() const { return bStopping.load(); }

	void Stop()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bStopping = true;
		const uint64_t One = 1;
		[[maybe_unused]] const ssize_t Written = write(StopFd, &One, sizeof(One));
		for (FPendingRequest* Request : Waiting)
		{
			Request->Cancel();
		}
	}

	/** Registers a request that will wait; false once stopping. */
	bool Admit(FPendingRequest* Request)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (bStopping)
		{
			return false;
		}
		Waiting.insert(Request);
		return true;
	}

	void Leave(FPendingRequest* Request)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Waiting.erase(Request);
	}

private:
	const int StopFd;
	std::atomic<bool> bStopping{false};
	std::mutex Mutex;
	std::set<FPendingRequest*> Waiting;
};

namespace
{
	/**
	 * The socket of one connection with the limits the library itself lacks: every read waits at most
	 * ReadTimeoutMs and ends at the request's deadline or when the listener stops, and a request may consume
	 * at most MaxHeaderBytes before its headers end and MaxRequestBodyBytes after.
	 */
	class FBoundedSocketStream final : public httplib::Stream
	{
	public:
		FBoundedSocketStream(int InSocket, int InStopFd) : Socket(InSocket), StopFd(InStopFd) {}

		/** Waits for the next request; true when its first bytes are there. */
		bool WaitForRequest()
		{
			Deadline = FClock::time_point();
			return HasBuffered() || WaitFor(POLLIN, KeepAliveTimeoutMs);
		}

		void BeginRequest()
		{
			Consumed = 0;
			Budget = MaxHeaderBytes;
			Deadline = FClock::now() + std::chrono::milliseconds(RequestDeadlineMs);
		}

		void BeginBody() { Budget = Consumed + MaxRequestBodyBytes; }

		/** Ends the connection after the current response: nothing more is read from it. */
		void CloseAfterResponse() { bClosing = true; }
		bool IsClosing() const { return bClosing; }

		virtual bool is_readable() const override { return HasBuffered() || WaitFor(POLLIN, ReadTimeoutMs); }
		virtual bool is_writable() const override { return WaitFor(POLLOUT, WriteTimeoutMs); }

		virtual ssize_t read(char* Ptr, size_t Size) override
		{
			// A request over its budget, a time-out or a broken connection ends the connection.
			if (bClosing || Consumed >= Budget || (!HasBuffered() && !Fill()))
			{
				bClosing = true;
				return bEndOfStream ? 0 : -1;
			}
			const size_t Count = std::min({Size, static_cast<size_t>(BufferEnd - BufferStart), static_cast<size_t>(Budget - Consumed)});
			std::memcpy(Ptr, Buffer + BufferStart, Count);
			BufferStart += static_cast<int32>(Count);
			Consumed += static_cast<int64>(Count);
			return static_cast<ssize_t>(Count);
		}

		virtual ssize_t write(const char* Ptr, size_t Size) override
		{
			if (!WaitFor(POLLOUT, WriteTimeoutMs))
			{
				return -1;
			}
			ssize_t Sent;
			do
			{
				Sent = send(Socket, Ptr, Size, MSG_NOSIGNAL);
			} while (Sent < 0 && errno == EINTR);
			return Sent;
		}

		virtual void get_remote_ip_and_port(std::string& Ip, int& Port) const override { AddressOf(getpeername, Ip, Port); }
		virtual void get_local_ip_and_port(std::string& Ip, int& Port) const override { AddressOf(getsockname, Ip, Port); }
		virtual socket_t socket() const override { return Socket; }

	private:
		bool HasBuffered() const { return BufferStart < BufferEnd; }

		/**
		 * Waits for Events on the socket; false on time-out, error or the request's deadline, and when waiting to
		 * read, also once the listener stops (a response already under way is still written out).
		 */
		bool WaitFor(short Events, int32 TimeoutMs) const
		{
			if (Deadline != FClock::time_point())
			{
				const int64 LeftMs = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - FClock::now()).count();
				TimeoutMs = static_cast<int32>(std::clamp<int64>(LeftMs, 0, TimeoutMs));
			}
			const bool bStopEndsWait = (Events & POLLIN) != 0;
			pollfd Fds[2] = {{Socket, Events, 0}, {StopFd, POLLIN, 0}};
			int Ready;
			do
			{
				Ready = poll(Fds, bStopEndsWait ? 2 : 1, TimeoutMs);
			} while (Ready < 0 && errno == EINTR);
			return Ready > 0 && Fds[1].revents == 0 && (Fds[0].revents & (Events | POLLHUP | POLLERR)) != 0;
		}

		bool Fill()
		{
			BufferStart = BufferEnd = 0;
			if (!WaitFor(POLLIN, ReadTimeoutMs))
			{
				return false;
			}
			ssize_t Received;
			do
			{
				Received = recv(Socket, Buffer, sizeof(Buffer), 0);
			} while (Received < 0 && errno == EINTR);
			bEndOfStream = Received == 0;
			if (Received <= 0)
			{
				return false;
			}
			BufferEnd = static_cast<int32>(Received);
			return true;
		}

		void AddressOf(int (*GetName)(int, sockaddr*, socklen_t*), std::string& OutIp, int& OutPort) const
		{
			sockaddr_storage Address{};
			socklen_t Length = sizeof(Address);
			if (GetName(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
			{
				return;
			}
			char Text[INET6_ADDRSTRLEN] = {};
			if (Address.ss_family == AF_INET)
			{
				const sockaddr_in* V4 = reinterpret_cast<const sockaddr_in*>(&Address);
				inet_ntop(AF_INET, &V4->sin_addr, Text, sizeof(Text));
				OutPort = ntohs(V4->sin_port);
			}
			else if (Address.ss_family == AF_INET6)
			{
				const sockaddr_in6* V6 = reinterpret_cast<const sockaddr_in6*>(&Address);
				inet_ntop(AF_INET6, &V6->sin6_addr, Text, sizeof(Text));
				OutPort = ntohs(V6->sin6_port);
			}
			OutIp = Text;
		}

		const int Socket;
		const int StopFd;
		char Buffer[4096];
		int32 BufferStart = 0;
		int32 BufferEnd = 0;
		bool bEndOfStream = false;
		bool bClosing = false;
		int64 Consumed = 0;
		int64 Budget = MaxHeaderBytes;
		FClock::time_point Deadline;
	};

	// The connection this worker thread serves; the request limits below end it through here.
	thread_local FBoundedSocketStream* CurrentConnection = nullptr;

	/** Refuses, before its body is read, a request whose body the server will not take, and ends its connection. */
	httplib::Server::HandlerResponse RefuseUnboundedBody(const httplib::Request& Request, httplib::Response& Response)
	{
		int Status = 0;
		const bool bHasBody = Request.method == "POST" || Request.method == "PUT" || Request.method == "PATCH";
		if (Request.has_header("Transfer-Encoding"))
		{
			Status = 411;
		}
		else if (Request.has_header("Content-Encoding") && Request.get_header_value("Content-Encoding") != "identity")
		{
			Status = 415;
		}
		else if (Request.has_header("Content-Length"))
		{
			const std::string Length = Request.get_header_value("Content-Length");
			const bool bDigits = !Length.empty() && Length.size() <= 18 && Length.find_first_not_of("0123456789") == std::string::npos;
			Status = !bDigits ? 400 : (std::stoll(Length) > MaxRequestBodyBytes ? 413 : 0);
		}
		else if (bHasBody)
		{
			Status = 411;
		}
		if (Status == 0)
		{
			return httplib::Server::HandlerResponse::Unhandled;
		}
		Response.status = Status;
		Response.set_header("Connection", "close");
		if (CurrentConnection)
		{
			CurrentConnection->CloseAfterResponse();
		}
		return httplib::Server::HandlerResponse::Handled;
	}

	EHttpServerRequestVerbs ToVerb(const std::string& Method)
	{
		static const std::pair<const char*, EHttpServerRequestVerbs> Verbs[] = {
			{"GET", EHttpServerRequestVerbs::VERB_GET},
			{"POST", EHttpServerRequestVerbs::VERB_POST},
			{"PUT", EHttpServerRequestVerbs::VERB_PUT},
			{"PATCH", EHttpServerRequestVerbs::VERB_PATCH},
			{"DELETE", EHttpServerRequestVerbs::VERB_DELETE},
			{"OPTIONS", EHttpServerRequestVerbs::VERB_OPTIONS},
		};
		for (const auto& [Name, Verb] : Verbs)
		{
			if (Method == Name)
			{
				return Verb;
			}
		}
		return EHttpServerRequestVerbs::VERB_NONE;
	}

	FString FromUtf8(const std::string& Text)
	{
		const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
		return FString(Converted.Length(), Converted.Get());
	}

	FHttpServerRequest ToServerRequest(const httplib::Request& In)
	{
		FHttpServerRequest Request;
		Request.Verb = ToVerb(In.method);
		Request.RelativePath = FHttpPath(FromUtf8(In.path));
		for (const auto& [Name, Value] : In.headers)
		{
			// The library records the connection's addresses among the headers.
			if (Name == "REMOTE_ADDR" || Name == "REMOTE_PORT" || Name == "LOCAL_ADDR" || Name == "LOCAL_PORT")
			{
				continue;
			}
			TArray<FString> Values;
			FromUtf8(Value).ParseIntoArray(Values, TEXT(","), true);
			TArray<FString>& Entry = Request.Headers.FindOrAdd(FromUtf8(Name));
			for (FString& Each : Values)
			{
				Each.TrimStartAndEndInline();
				if (!Each.IsEmpty())
				{
					Entry.Add(MoveTemp(Each));
				}
			}
		}
		for (const auto& [Name, Value] : In.params)
		{
			Request.QueryParams.Add(FromUtf8(Name), FromUtf8(Value));
		}
		Request.Body.Append(reinterpret_cast<const uint8*>(In.body.data()), static_cast<int32>(In.body.size()));
		Request.PeerAddress = MakeShared<FInternetAddr>(FromUtf8(In.remote_addr), In.remote_port);
		return Request;
	}

	void ToLibraryResponse(const FHttpServerResponse& In, httplib::Response& Out)
	{
		Out.status = static_cast<int>(In.Code);
		std::string ContentType = "application/octet-stream";
		for (const auto& Header : In.Headers)
		{
			const std::string Name = TCHAR_TO_UTF8(*Header.Key);
			for (const FString& Value : Header.Value)
			{
				if (Header.Key == FHttpServerHeaderKeys::CONTENT_TYPE)
				{
					ContentType = TCHAR_TO_UTF8(*Value);
				}
				else if (Header.Key != FHttpServerHeaderKeys::CONTENT_LENGTH)
				{
					Out.set_header(Name, TCHAR_TO_UTF8(*Value));
				}
			}
		}
		if (In.Body.Num() > 0)
		{
			Out.set_content(reinterpret_cast<const char*>(In.Body.GetData()), In.Body.Num(), ContentType);
		}
	}
}

/** The library's server with connections served by FBoundedSocketStream and requests handed to the game thread. */
class FHttpConnectionServer final : public httplib::Server
{
public:
	FHttpConnectionServer(const TSharedRef<FHttpRouter>& InRouter, const TSharedRef<FHttpRequestGate>& InGate)
		: Router(InRouter), Gate(InGate)
	{
		new_task_queue = [] { return new httplib::ThreadPool(WorkerThreadCount); };
		// The library's default also sets SO_REUSEPORT, which would let a second server take a port in use.
		set_socket_options([](socket_t Socket) {
			const int Yes = 1;
			setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &Yes, sizeof(Yes));
		});
		set_tcp_nodelay(true);
		// Only announced in the Keep-Alive header; the connection loop below enforces them.
		set_keep_alive_max_count(KeepAliveMaxRequests);
		set_keep_alive_timeout(KeepAliveTimeoutMs / 1000);
		set_pre_routing_handler(&RefuseUnboundedBody);
		const Handler Forward = [this](const httplib::Request& Request, httplib::Response& Response) { Serve(Request, Response); };
		Get(".*", Forward);
		Post(".*", Forward);
		Put(".*", Forward);
		Patch(".*", Forward);
		Delete(".*", Forward);
		Options(".*", Forward);
	}

	/** Closes a socket that was bound but never listened on; the library only closes listening ones. */
	void CloseUnstartedSocket()
	{
		if (!is_running())
		{
			const socket_t Socket = svr_sock_.exchange(INVALID_SOCKET);
			if (Socket != INVALID_SOCKET)
			{
				close(Socket);
			}
		}
	}

private:
	virtual bool process_and_close_socket(socket_t Socket) override
	{
		{
			FBoundedSocketStream Stream(Socket, Gate->GetStopFd());
			CurrentConnection = &Stream;
			for (int32 Remaining = KeepAliveMaxRequests; Remaining > 0 && Stream.WaitForRequest(); --Remaining)
			{
				Stream.BeginRequest();
				bool bConnectionClosed = false;
				const bool bAnswered = process_request(Stream, Remaining == 1, bConnectionClosed, [&Stream](httplib::Request&) { Stream.BeginBody(); });
				if (!bAnswered || bConnectionClosed || Stream.IsClosing())
				{
					break;
				}
			}
			CurrentConnection = nullptr;
		}
		shutdown(Socket, SHUT_RDWR);
		close(Socket);
		return true;
	}

	/** Runs on a worker thread: hands the request to the game thread and waits for its response. */
	void Serve(const httplib::Request& In, httplib::Response& Out)
	{
		const TSharedRef<FPendingRequest> Pending = MakeShared<FPendingRequest>(ToServerRequest(In));
		TUniquePtr<FHttpServerResponse> Response;
		if (Gate->Admit(&Pending.Get()))
		{
			AsyncTask(ENamedThreads::GameThread, [WeakRouter = TWeakPtr<FHttpRouter>(Router), Gate = Gate, Pending]() {
				const TSharedPtr<FHttpRouter> PinnedRouter = WeakRouter.Pin();
				if (Gate->IsStopping() || !PinnedRouter.IsValid())
				{
					return;
				}
				TUniquePtr<FHttpServerResponse> Answer;
				const bool bRouted = PinnedRouter->Dispatch(Pending->Request, [&Answer](TUniquePtr<FHttpServerResponse>&& Completed) {
					Answer = MoveTemp(Completed);
				});
				if (!bRouted)
				{
					Answer = FHttpServerResponse::Error(EHttpServerResponseCodes::NotFound, TEXT("errors.com.epicgames.httpserver.route_handler_not_found"));
				}
				else if (!Answer.IsValid())
				{
					Answer = FHttpServerResponse::Error(EHttpServerResponseCodes::ServerError);
				}
				Pending->Finish(MoveTemp(Answer));
			});
			Response = Pending->Wait();
			Gate->Leave(&Pending.Get());
		}
		if (!Response.IsValid())
		{
			Response = FHttpServerResponse::Error(EHttpServerResponseCodes::ServiceUnavail);
		}
		ToLibraryResponse(*Response, Out);
	}

	TSharedRef<FHttpRouter> Router;
	TSharedRef<FHttpRequestGate> Gate;
};

FHttpListener::FHttpListener(uint32 InPort)
	: Port(InPort)
	, Router(MakeShared<FHttpRouter>())
{
}

FHttpListener::~FHttpListener()
{
	StopListening();
}

bool FHttpListener::Bind()
{
	if (IsBound())
	{
		return true;
	}
	if (Port == 0 || Port > 65535)
	{
		return false;
	}
	const TSharedRef<FHttpRequestGate> NewGate = MakeShared<FHttpRequestGate>();
	TUniquePtr<FHttpConnectionServer> NewServer = MakeUnique<FHttpConnectionServer>(Router, NewGate);
	if (!NewServer->bind_to_port("127.0.0.1", static_cast<int>(Port)))
	{
		return false;
	}
	Gate = NewGate;
	Server = MoveTemp(NewServer);
	return true;
}

bool FHttpListener::IsBound() const
{
	return Server.IsValid();
}

void FHttpListener::StartListening()
{
	if (!IsBound() || IsListening())
	{
		return;
	}
	// The library's stop only closes a server that is already running, so return only once it runs.
	const TSharedRef<std::atomic<bool>> bEnded = MakeShared<std::atomic<bool>>(false);
	FHttpConnectionServer* RunningServer = Server.Get();
	ListenThread = std::thread([RunningServer, bEnded] {
		RunningServer->listen_after_bind();
		*bEnded = true;
	});
	while (!RunningServer->is_running() && !*bEnded)
	{
		std::this_thread::yield();
	}
}

void FHttpListener::StopListening()
{
	if (Gate.IsValid())
	{
		Gate->Stop();
	}
	if (Server.IsValid())
	{
		Server->stop();
		Server->CloseUnstartedSocket();
	}
	if (ListenThread.joinable())
	{
		ListenThread.join();
	}
	Server.Reset();
	Gate.Reset();
}
