#include "HttpRequestGate.h"

#include <sys/eventfd.h>
#include <unistd.h>

FHttpRequestGate::FHttpRequestGate()
	: WakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

FHttpRequestGate::~FHttpRequestGate()
{
	close(WakeFd);
}

void FHttpRequestGate::Stop()
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bStopping = true;
		Completed.clear();
	}
	Wake();
}

void FHttpRequestGate::Complete(uint64 ConnectionId, TUniquePtr<FHttpServerResponse> Response)
{
	bool bWake = false;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (bStopping)
		{
			return;
		}
		bWake = Completed.empty() && HoldCount == 0;
		Completed.emplace_back(ConnectionId, MoveTemp(Response));
	}
	if (bWake)
	{
		Wake();
	}
}

void FHttpRequestGate::HoldWakes()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	++HoldCount;
}

void FHttpRequestGate::ReleaseWakes()
{
	bool bWake = false;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		--HoldCount;
		bWake = HoldCount == 0 && !Completed.empty();
	}
	if (bWake)
	{
		Wake();
	}
}

std::vector<FHttpRequestGate::FCompletedResponse> FHttpRequestGate::TakeCompleted()
{
	uint64_t Count = 0;
	[[maybe_unused]] const ssize_t Read = read(WakeFd, &Count, sizeof(Count));
	std::lock_guard<std::mutex> Lock(Mutex);
	return std::exchange(Completed, {});
}

void FHttpRequestGate::Wake()
{
	const uint64_t One = 1;
	[[maybe_unused]] const ssize_t Written = write(WakeFd, &One, sizeof(One));
}
