/*
 * Runs one loopback HTTP server port from bind to shutdown. Starting binds the socket, creates a
 * gate and a connection loop around it, then gives the loop its own thread. Stopping goes the
 * other way: the gate tells the loop to end, the thread is joined, and only then are the loop, the
 * gate and the socket released. The router is made once and outlives each start and stop, so
 * routes survive a restart.
 */
#include "HttpListener.h"

#include "HttpConnectionLoop.h"
#include "HttpRequestGate.h"

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogHttpListener, Log, All);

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
	// Port is 32 bits wide but is narrowed to 16 below: 65616 would silently become 80. Port 0
	// would let the kernel choose one.
	if (Port == 0 || Port > 65535)
	{
		UE_LOG(LogHttpListener, Error, TEXT("HttpListener detected invalid port %u"), Port);
		return false;
	}
	const int Socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	if (Socket < 0)
	{
		return false;
	}
	// Only SO_REUSEADDR (for ports in TIME_WAIT): SO_REUSEPORT would let a second server take a port in use.
	const int Yes = 1;
	setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &Yes, sizeof(Yes));
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_port = htons(static_cast<uint16_t>(Port));
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0)
	{
		UE_LOG(LogHttpListener, Error, TEXT("HttpListener unable to bind to 127.0.0.1:%u"), Port);
		close(Socket);
		return false;
	}
	if (listen(Socket, GetListenBacklog()) != 0)
	{
		UE_LOG(LogHttpListener, Error, TEXT("HttpListener unable to listen on socket"));
		close(Socket);
		return false;
	}
	// Stored only once listen has succeeded; the failure paths close their own socket and leave
	// this at -1.
	ListenSocket = Socket;
	return true;
}

bool FHttpListener::StartListening()
{
	if (IsListening())
	{
		return true;
	}
	if (!Bind())
	{
		return false;
	}
	// A fresh gate for each start, as a stopped one never reopens; a late answer from an earlier
	// run still goes to its old gate and is dropped there.
	const TSharedRef<FHttpRequestGate> NewGate = MakeShared<FHttpRequestGate>();
	Gate = NewGate;
	Loop = MakeUnique<FHttpConnectionLoop>(ListenSocket, Router, NewGate);
	IoThread = std::thread([RunningLoop = Loop.Get()] { RunningLoop->Run(); });
	UE_LOG(LogHttpListener, Log, TEXT("Created new HttpListener on 127.0.0.1:%u"), Port);
	return true;
}

void FHttpListener::StopListening()
{
	if (Gate.IsValid())
	{
		// Must come before the join: it wakes the loop out of epoll_wait, which then drains for
		// about a second at most.
		Gate->Stop();
	}
	if (IoThread.joinable())
	{
		IoThread.join();
	}
	// The thread held a bare pointer to the loop, so this has to follow the join.
	Loop.Reset();
	Gate.Reset();
	if (ListenSocket >= 0)
	{
		close(ListenSocket);
		ListenSocket = -1;
	}
}

int32 FHttpListener::GetListenBacklog()
{
	// The system's maximum: a burst of clients queues in the kernel instead of being refused.
	int32 Backlog = SOMAXCONN;
	if (FILE* File = fopen("/proc/sys/net/core/somaxconn", "r"))
	{
		int Value = 0;
		// The file can only raise the value: with a constant of 4096, 8192 is taken and 128 is
		// ignored.
		if (fscanf(File, "%d", &Value) == 1 && Value > Backlog)
		{
			Backlog = Value;
		}
		fclose(File);
	}
	return Backlog;
}
