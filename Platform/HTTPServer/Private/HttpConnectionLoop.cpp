#include "HttpConnectionLoop.h"

#include "Async/Async.h"

#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

FHttpConnectionLoop::FHttpConnectionLoop(int InListenSocket, const TSharedRef<FHttpRouter>& InRouter, const TSharedRef<FHttpRequestGate>& InGate)
	: ListenSocket(InListenSocket)
	, EpollFd(epoll_create1(EPOLL_CLOEXEC))
	, Router(InRouter)
	, Gate(InGate)
{
	Watch(ListenSocket, ListenerId, EPOLLIN, EPOLL_CTL_ADD);
	Watch(Gate->GetWakeFd(), WakeId, EPOLLIN, EPOLL_CTL_ADD);
}

FHttpConnectionLoop::~FHttpConnectionLoop()
{
	Connections.clear();
	close(EpollFd);
}

void FHttpConnectionLoop::Run()
{
	constexpr int32 MaxEvents = 256;
	epoll_event Events[MaxEvents];
	LastSweep = FClock::now();
	while (!Gate->IsStopping())
	{
		const int32 Count = epoll_wait(EpollFd, Events, MaxEvents, SweepIntervalMs);
		const FClock::time_point Now = FClock::now();
		for (int32 Index = 0; Index < Count && !Gate->IsStopping(); ++Index)
		{
			const uint64 Id = Events[Index].data.u64;
			if (Id == ListenerId)
			{
				AcceptConnections(Now);
			}
			else if (Id == WakeId)
			{
				DeliverCompleted(Now);
			}
			else if (const auto Found = Connections.find(Id); Found != Connections.end())
			{
				OnConnectionEvent(*Found->second, Events[Index].events, Now);
			}
		}
		PostReady();
		if (Now - LastSweep >= std::chrono::milliseconds(SweepIntervalMs))
		{
			LastSweep = Now;
			CloseExpired(Now);
			if (!bAccepting && Now >= AcceptResumeTime)
			{
				SetAccepting(true, Now);
			}
		}
	}
	FinishOnStop();
}

void FHttpConnectionLoop::AcceptConnections(FClock::time_point Now)
{
	while (true)
	{
		const int Socket = accept4(ListenSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
		if (Socket < 0)
		{
			if (errno == EINTR || errno == ECONNABORTED)
			{
				continue;
			}
			const bool bOutOfDescriptors = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
			if (bOutOfDescriptors && CloseOldestWaitingForHead())
			{
				continue;
			}
			if (bOutOfDescriptors)
			{
				// Every connection is busy: leave the rest in the backlog for a moment instead of spinning on it.
				SetAccepting(false, Now);
			}
			return;
		}
		if (Connections.size() >= static_cast<size_t>(MaxConnections) && !CloseOldestWaitingForHead())
		{
			close(Socket);
			continue;
		}
		const int Yes = 1;
		setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &Yes, sizeof(Yes));
		const uint64 Id = NextConnectionId++;
		std::unique_ptr<FHttpConnection> Connection = std::make_unique<FHttpConnection>(Socket, Id, Now);
		Watch(Socket, Id, FHttpConnection::GetWatchedEvents(), EPOLL_CTL_ADD);
		Connections.emplace(Id, std::move(Connection));
	}
}

void FHttpConnectionLoop::OnConnectionEvent(FHttpConnection& Connection, uint32 Events, FClock::time_point Now)
{
	if ((Events & (EPOLLERR | EPOLLHUP)) != 0)
	{
		// Reset or gone both ways: nothing more can be read or written.
		Connection.Close();
	}
	else
	{
		Connection.MarkReady(Events);
	}
	Settle(Connection, Now);
}

void FHttpConnectionLoop::Settle(FHttpConnection& Connection, FClock::time_point Now)
{
	if (Connection.Service(Now))
	{
		Dispatch(Connection);
	}
	if (Connection.GetState() == EHttpConnectionState::Closed)
	{
		Connections.erase(Connection.GetId());
	}
}

void FHttpConnectionLoop::Dispatch(FHttpConnection& Connection)
{
	// Moved straight into the list: a request is a few containers, each move of it costs.
	FReadyRequest& Entry = Ready.emplace_back();
	Entry.ConnectionId = Connection.GetId();
	Connection.TakeRequest(Entry.Request);
}

void FHttpConnectionLoop::PostReady()
{
	if (Ready.empty())
	{
		return;
	}
	// One game-thread task for every request framed in this pass, and one wake of this thread for the answers
	// they give while it runs. The next pass likely frames as many: the list handed back last serves it.
	std::vector<FReadyRequest> Requests;
	Requests.swap(Ready);
	Ready.swap(Retired);
	if (Ready.capacity() < Requests.size())
	{
		Ready.reserve(Requests.size());
	}
	AsyncTask(ENamedThreads::GameThread, [WeakRouter = TWeakPtr<FHttpRouter>(Router), Gate = Gate, Requests = std::move(Requests)]() mutable {
		const TSharedPtr<FHttpRouter> PinnedRouter = WeakRouter.Pin();
		if (Gate->IsStopping() || !PinnedRouter.IsValid())
		{
			return;
		}
		// The responses this thread made that the I/O thread has written: freed here, at the end of the task.
		std::vector<FHttpRequestGate::FCompletedResponse> Spent;
		Gate->TakeSpent(Spent);
		Gate->HoldWakes();
		for (const FReadyRequest& Each : Requests)
		{
			RouteRequest(*PinnedRouter, Gate, Each.ConnectionId, Each.Request);
		}
		Gate->RetireRequests(Requests);
		Gate->ReleaseWakes();
	});
}

void FHttpConnectionLoop::RouteRequest(const FHttpRouter& TargetRouter, const TSharedRef<FHttpRequestGate>& RequestGate, uint64 Id, const FHttpServerRequest& Request)
{
	// The first answer counts, whenever it comes; a handler may keep the completion and answer later.
	const TSharedRef<bool> bAnswered = MakeShared<bool>(false);
	const FHttpResultCallback OnComplete = [RequestGate, Id, bAnswered](TUniquePtr<FHttpServerResponse>&& Completed) {
		if (!*bAnswered)
		{
			*bAnswered = true;
			RequestGate->Complete(Id, Completed.IsValid() ? MoveTemp(Completed) : FHttpServerResponse::Error(EHttpServerResponseCodes::ServerError));
		}
	};
	if (!TargetRouter.Dispatch(Request, OnComplete) && !*bAnswered)
	{
		OnComplete(FHttpServerResponse::Error(EHttpServerResponseCodes::NotFound, TEXT("errors.com.epicgames.httpserver.route_handler_not_found")));
	}
}

void FHttpConnectionLoop::DeliverCompleted(FClock::time_point Now)
{
	Gate->TakeCompleted(Delivering, Retired);
	// Freed here, where they were made; the emptied list serves the next pass's requests.
	Retired.clear();
	for (FHttpRequestGate::FCompletedResponse& Completed : Delivering)
	{
		const auto Found = Connections.find(Completed.first);
		if (Found != Connections.end() && Found->second->GetState() == EHttpConnectionState::AwaitingResponse)
		{
			Found->second->Respond(*Completed.second, Now);
			Settle(*Found->second, Now);
		}
		// A large response is freed at once rather than held until the game thread's next batch.
		if (Completed.second->Body.Num() > MaxReturnedBodyBytes)
		{
			Completed.second.Reset();
		}
	}
	Gate->ReturnSpent(Delivering);
}

void FHttpConnectionLoop::CloseExpired(FClock::time_point Now)
{
	for (auto It = Connections.begin(); It != Connections.end();)
	{
		It = It->second->HasExpired(Now) ? Connections.erase(It) : std::next(It);
	}
}

bool FHttpConnectionLoop::CloseOldestWaitingForHead()
{
	auto Oldest = Connections.end();
	for (auto It = Connections.begin(); It != Connections.end(); ++It)
	{
		if (It->second->IsWaitingForHead() && (Oldest == Connections.end() || It->second->GetLastActivity() < Oldest->second->GetLastActivity()))
		{
			Oldest = It;
		}
	}
	if (Oldest == Connections.end())
	{
		return false;
	}
	Connections.erase(Oldest);
	return true;
}

void FHttpConnectionLoop::SetAccepting(bool bAccept, FClock::time_point Now)
{
	bAccepting = bAccept;
	AcceptResumeTime = Now + std::chrono::milliseconds(SweepIntervalMs);
	Watch(ListenSocket, ListenerId, bAccept ? static_cast<uint32>(EPOLLIN) : 0u, EPOLL_CTL_MOD);
}

void FHttpConnectionLoop::Watch(int Socket, uint64 Id, uint32 Events, int Operation)
{
	epoll_event Event{};
	Event.events = Events;
	Event.data.u64 = Id;
	epoll_ctl(EpollFd, Operation, Socket, &Event);
}

void FHttpConnectionLoop::FinishOnStop()
{
	epoll_ctl(EpollFd, EPOLL_CTL_DEL, ListenSocket, nullptr);
	epoll_ctl(EpollFd, EPOLL_CTL_DEL, Gate->GetWakeFd(), nullptr);
	FClock::time_point Now = FClock::now();
	std::vector<uint64> Ids;
	for (const auto& [Id, Connection] : Connections)
	{
		Ids.push_back(Id);
	}
	for (const uint64 Id : Ids)
	{
		FHttpConnection& Connection = *Connections[Id];
		if (Connection.GetState() == EHttpConnectionState::AwaitingResponse)
		{
			Connection.Refuse(EHttpServerResponseCodes::ServiceUnavail, Now);
		}
		else if (Connection.GetState() == EHttpConnectionState::Writing)
		{
			Connection.CloseAfterResponse();
		}
		else
		{
			Connection.Close();
		}
		Settle(Connection, Now);
	}

	// Responses under way, the 503s among them, get a short while to go out; then every connection closes.
	const FClock::time_point DrainEnd = Now + std::chrono::milliseconds(StopDrainMs);
	constexpr int32 MaxEvents = 64;
	epoll_event Events[MaxEvents];
	auto IsWriting = [](const auto& Entry) { return Entry.second->GetState() == EHttpConnectionState::Writing; };
	while (Now < DrainEnd && std::any_of(Connections.begin(), Connections.end(), IsWriting))
	{
		const int32 WaitMs = static_cast<int32>(std::chrono::duration_cast<std::chrono::milliseconds>(DrainEnd - Now).count()) + 1;
		const int32 Count = epoll_wait(EpollFd, Events, MaxEvents, WaitMs);
		Now = FClock::now();
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Only responses being written and lingering connections are left: no new request starts here.
			if (const auto Found = Connections.find(Events[Index].data.u64); Found != Connections.end())
			{
				OnConnectionEvent(*Found->second, Events[Index].events, Now);
			}
		}
	}
	Connections.clear();
}
