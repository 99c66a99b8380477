#pragma once

#include "CoreTypes.h"
#include "Misc/Timespan.h"

// A synchronisation event. An auto-reset event releases one waiter per Trigger and resets itself;
// a manual-reset event stays triggered, releasing every waiter, until Reset.
class FEvent
{
public:
	virtual ~FEvent() = default;
	virtual bool Create(bool bIsManualReset = false) = 0;
	virtual bool IsManualReset() = 0;
	virtual void Trigger() = 0;
	virtual void Reset() = 0;
	// Waits at most WaitTime milliseconds (MAX_uint32: without limit); true when the event was triggered.
	virtual bool Wait(uint32 WaitTime, const bool bIgnoreThreadIdleStats = false) = 0;
	bool Wait() { return Wait(MAX_uint32); }
	bool Wait(const FTimespan& WaitTime, const bool bIgnoreThreadIdleStats = false)
	{
		return Wait(static_cast<uint32>(FMath::Clamp<int64>(WaitTime.GetTicks() / ETimespan::TicksPerMillisecond, 0, MAX_uint32)), bIgnoreThreadIdleStats);
	}
};

enum class EEventMode : uint8 { AutoReset, ManualReset };

// Owns a pooled event for its lifetime.
class FEventRef
{
public:
	CORE_API explicit FEventRef(EEventMode Mode = EEventMode::AutoReset);
	CORE_API ~FEventRef();
	FEventRef(const FEventRef&) = delete;
	FEventRef& operator=(const FEventRef&) = delete;

	FEvent* operator->() const { return Event; }
	FEvent* Get() const { return Event; }

private:
	FEvent* Event;
};
