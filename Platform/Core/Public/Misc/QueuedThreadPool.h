#pragma once

#include "CoreTypes.h"
#include "Misc/IQueuedWork.h"

enum class EQueuedWorkPriority : uint8
{
	Blocking,
	Highest,
	High,
	Normal,
	Low,
	Lowest,
};

enum EThreadPriority
{
	TPri_Normal,
	TPri_AboveNormal,
	TPri_BelowNormal,
	TPri_Highest,
	TPri_Lowest,
	TPri_SlightlyBelowNormal,
	TPri_TimeCritical,
};

/**
 * A set of worker threads that run queued work in the order it was added (within one priority). The
 * engine's global pool GThreadPool exists from start-up on; its workers live until the process ends.
 */
class FQueuedThreadPool
{
public:
	virtual ~FQueuedThreadPool() = default;

	/** Starts InNumQueuedThreads workers; false when the pool was already created. */
	virtual bool Create(uint32 InNumQueuedThreads, uint32 StackSize = 32 * 1024, EThreadPriority ThreadPriority = TPri_Normal, const TCHAR* Name = nullptr) = 0;
	/** Abandons the work still queued and lets the workers end once they are idle. */
	virtual void Destroy() = 0;
	virtual void AddQueuedWork(IQueuedWork* InQueuedWork, EQueuedWorkPriority InQueuedWorkPriority = EQueuedWorkPriority::Normal) = 0;
	/** Takes back work that no worker has started; false when it already started or is unknown. */
	virtual bool RetractQueuedWork(IQueuedWork* InQueuedWork) = 0;
	virtual int32 GetNumThreads() const = 0;

	/** A new, not yet created pool. */
	static CORE_API FQueuedThreadPool* Allocate();
};

/** The engine's global thread pool. */
extern CORE_API FQueuedThreadPool* GThreadPool;
