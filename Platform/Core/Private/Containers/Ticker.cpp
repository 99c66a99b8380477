#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include <atomic>
#include <mutex>
#include <thread>

struct FTSTicker::FElement
{
	FTickerDelegate Delegate;
	float DelayTime = 0.0f;
	double FireTime = 0.0;
	std::atomic<bool> bRemoved{false};
	// Held while the delegate runs, so that removal from another thread waits for the call to end.
	std::mutex ExecutionMutex;
	std::atomic<std::thread::id> ExecutingThread{};
};

struct FTSTicker::FImpl
{
	std::mutex Mutex;
	TArray<TSharedPtr<FElement>> Elements;
	double CurrentTime = 0.0;
};

FTSTicker& FTSTicker::GetCoreTicker()
{
	static FTSTicker Ticker;
	return Ticker;
}

FTSTicker::FTSTicker() : Impl(MakeUnique<FImpl>()) {}

FTSTicker::~FTSTicker() = default;

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	TSharedPtr<FElement> Element = MakeShared<FElement>();
	Element->Delegate = InDelegate;
	Element->DelayTime = InDelay;
	std::lock_guard Lock(Impl->Mutex);
	Element->FireTime = Impl->CurrentTime + InDelay;
	Impl->Elements.Add(Element);
	return Element;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
	return AddTicker(FTickerDelegate::CreateLambda(MoveTemp(Function)), InDelay);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	const TSharedPtr<FElement> Element = Handle.Pin();
	if (!Element)
	{
		return;
	}
	Element->bRemoved = true;
	if (Element->ExecutingThread.load() != std::this_thread::get_id())
	{
		std::lock_guard WaitForCall(Element->ExecutionMutex);
	}
}

void FTSTicker::Tick(float DeltaTime)
{
	TArray<TSharedPtr<FElement>> Snapshot;
	double Now;
	{
		std::lock_guard Lock(Impl->Mutex);
		Impl->CurrentTime += DeltaTime;
		Now = Impl->CurrentTime;
		Snapshot = Impl->Elements;
	}
	for (const TSharedPtr<FElement>& Element : Snapshot)
	{
		if (Element->bRemoved || Element->FireTime > Now)
		{
			continue;
		}
		std::lock_guard Call(Element->ExecutionMutex);
		if (Element->bRemoved)
		{
			continue;
		}
		Element->ExecutingThread = std::this_thread::get_id();
		const bool bKeep = Element->Delegate.IsBound() && Element->Delegate.Execute(DeltaTime);
		Element->ExecutingThread = std::thread::id();
		if (bKeep)
		{
			Element->FireTime = Now + Element->DelayTime;
		}
		else
		{
			Element->bRemoved = true;
		}
	}
	std::lock_guard Lock(Impl->Mutex);
	Impl->Elements.RemoveAll([](const TSharedPtr<FElement>& Element) { return Element->bRemoved.load(); });
}

void FTSTicker::Reset()
{
	std::lock_guard Lock(Impl->Mutex);
	for (const TSharedPtr<FElement>& Element : Impl->Elements)
	{
		Element->bRemoved = true;
	}
	Impl->Elements.Empty();
}
