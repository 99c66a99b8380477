/*
 * Calls registered delegates at intervals, on a clock that Tick advances by its DeltaTime. Tick
 * works on a snapshot of the list, so a delegate can add or remove tickers while it runs. Removal
 * sets a flag on the element, and the end of Tick drops flagged elements.
 */
#include "Containers/Ticker.h"
#include "CoreMinimal.h"

FTSTicker& FTSTicker::GetCoreTicker()
{
	static FTSTicker Ticker;
	return Ticker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	TSharedPtr<FElement> Element = MakeShared<FElement>();
	Element->Delegate = InDelegate;
	Element->DelayTime = InDelay;
	std::lock_guard Lock(Mutex);
	Element->FireTime = CurrentTime + InDelay;
	Elements.Add(Element);
	return Element;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
	return AddTicker(FTickerDelegate::CreateLambda(MoveTemp(Function)), InDelay);
}

// Waits for a call under way on another thread, so the delegate is no longer running on return. A
// delegate removing its own ticker skips the wait, since its thread already holds that mutex.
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
		std::lock_guard Lock(Mutex);
		CurrentTime += DeltaTime;
		Now = CurrentTime;
		Snapshot = Elements;
	}
	for (const TSharedPtr<FElement>& Element : Snapshot)
	{
		if (Element->bRemoved || Element->FireTime > Now)
		{
			continue;
		}
		std::lock_guard Call(Element->ExecutionMutex);
		// Checked again because RemoveTicker may have set the flag before this thread got the
		// mutex.
		if (Element->bRemoved)
		{
			continue;
		}
		Element->ExecutingThread = std::this_thread::get_id();
		const bool bKeep = Element->Delegate.IsBound() && Element->Delegate.Execute(DeltaTime);
		Element->ExecutingThread = std::thread::id();
		if (bKeep)
		{
			// Counted from Now, so missed intervals are not made up: with a delay of 1.0, a ticker
			// due at 1.0 but run at 1.3 is next due at 2.3.
			Element->FireTime = Now + Element->DelayTime;
		}
		else
		{
			Element->bRemoved = true;
		}
	}
	std::lock_guard Lock(Mutex);
	Elements.RemoveAll([](const TSharedPtr<FElement>& Element) { return Element->bRemoved.load(); });
}

void FTSTicker::Reset()
{
	std::lock_guard Lock(Mutex);
	for (const TSharedPtr<FElement>& Element : Elements)
	{
		Element->bRemoved = true;
	}
	Elements.Empty();
}
