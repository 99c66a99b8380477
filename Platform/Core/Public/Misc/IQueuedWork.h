#pragma once

#include "CoreTypes.h"

/** One unit of work for a queued thread pool. The pool calls exactly one of the two, once. */
class IQueuedWork
{
public:
	virtual ~IQueuedWork() = default;
	/** Runs the work on a worker of the pool. */
	virtual void DoThreadedWork() = 0;
	/** Called instead when the pool is destroyed before the work ran. */
	virtual void Abandon() = 0;
};
