/*
 * Carries finished work between the game thread and the I/O thread under one mutex. Responses go
 * to the I/O thread through Completed and come back through Spent once written, while routed
 * requests return through Retired. An eventfd wakes the I/O thread, with as few writes as the hold
 * count and the wake flag allow.
 */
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
		// Set under the lock that Complete, RetireRequests and ReturnSpent check it under, so none
		// of them can refill a list after it is cleared.
		bStopping = true;
		Completed.clear();
		Retired.clear();
		Spent.clear();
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
		Completed.emplace_back(ConnectionId, MoveTemp(Response));
		// Of three responses added with no hold, only the first writes to the descriptor.
		bWake = HoldCount == 0 && !bWakeGiven;
		bWakeGiven = bWakeGiven || bWake;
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
		bWake = HoldCount == 0 && !Completed.empty() && !bWakeGiven;
		bWakeGiven = bWakeGiven || bWake;
	}
	if (bWake)
	{
		Wake();
	}
}

void FHttpRequestGate::RetireRequests(std::vector<FRoutedRequest>& Requests)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	if (bStopping)
	{
		Requests.clear();
		return;
	}
	MoveAppend(Retired, Requests);
}

void FHttpRequestGate::TakeCompleted(std::vector<FCompletedResponse>& OutCompleted, std::vector<FRoutedRequest>& OutRetired)
{
	uint64_t Count = 0;
	// Drained before the flag is cleared: the other way round, this read could swallow the wake of
	// a response added just after the swap, leaving it undelivered.
	[[maybe_unused]] const ssize_t Read = read(WakeFd, &Count, sizeof(Count));
	std::lock_guard<std::mutex> Lock(Mutex);
	check(OutCompleted.empty() && OutRetired.empty());
	Completed.swap(OutCompleted);
	Retired.swap(OutRetired);
	bWakeGiven = false;
}

void FHttpRequestGate::ReturnSpent(std::vector<FCompletedResponse>& InSpent)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	if (bStopping)
	{
		InSpent.clear();
		return;
	}
	MoveAppend(Spent, InSpent);
}

void FHttpRequestGate::TakeSpent(std::vector<FCompletedResponse>& OutSpent)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	check(OutSpent.empty());
	Spent.swap(OutSpent);
}

template <typename ListType>
void FHttpRequestGate::MoveAppend(ListType& To, ListType& From)
{
	if (To.empty())
	{
		// The swap also hands To's old storage to the caller for reuse.
		To.swap(From);
		return;
	}
	for (auto& Entry : From)
	{
		To.push_back(MoveTemp(Entry));
	}
	From.clear();
}

void FHttpRequestGate::Wake()
{
	const uint64_t One = 1;
	[[maybe_unused]] const ssize_t Written = write(WakeFd, &One, sizeof(One));
}
