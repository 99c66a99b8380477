#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include <atomic>
#include <mutex>
#include <thread>

// Called with the tick's delta time; returning false removes the ticker.
DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

// Thread-safe ticker: tickers may be added and removed from any thread; Tick runs on the thread that
// drives it (the game thread for the core ticker). A ticker fires when its delay has passed since it was
// added or last fired. Once RemoveTicker returns, the ticker does not run again and is not running.
class FTSTicker
{
private:
	struct FElement;

public:
	using FDelegateHandle = TWeakPtr<FElement>;

	static CORE_API FTSTicker& GetCoreTicker();

	CORE_API FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	CORE_API FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);
	static CORE_API void RemoveTicker(FDelegateHandle Handle);
	CORE_API void Tick(float DeltaTime);
	CORE_API void Reset();

private:
	struct FElement
	{
		FTickerDelegate Delegate;
		float DelayTime = 0.0f;
		double FireTime = 0.0;
		std::atomic<bool> bRemoved{false};
		// Held while the delegate runs, so that removal from another thread waits for the call to end.
		std::mutex ExecutionMutex;
		std::atomic<std::thread::id> ExecutingThread{};
	};

	std::mutex Mutex;
	TArray<TSharedPtr<FElement>> Elements;
	double CurrentTime = 0.0;
};
