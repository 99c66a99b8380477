#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"

// Called with the tick's delta time; returning false removes the ticker.
DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

// Thread-safe ticker: tickers may be added and removed from any thread; Tick runs on the thread that
// drives it (the game thread for the core ticker). A ticker fires when its delay has passed since it was
// added or last fired. Once RemoveTicker returns, the ticker does not run again and is not running.
class CORE_API FTSTicker
{
public:
	struct FElement;
	using FDelegateHandle = TWeakPtr<FElement>;

	static FTSTicker& GetCoreTicker();

	FTSTicker();
	~FTSTicker();
	FTSTicker(const FTSTicker&) = delete;
	FTSTicker& operator=(const FTSTicker&) = delete;

	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);
	static void RemoveTicker(FDelegateHandle Handle);
	void Tick(float DeltaTime);
	void Reset();

private:
	struct FImpl;
	TUniquePtr<FImpl> Impl;
};
