#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

namespace ENamedThreads
{
	enum Type : int32
	{
		UnusedAnchor = -1,
		RHIThread = 0,
		GameThread = 1,
		ActualRenderingThread = 2,
		AnyThread = 0xff,

		MainQueue = 0x000,
		LocalQueue = 0x100,
		ThreadIndexMask = 0xff,

		NormalTaskPriority = 0x000,
		HighTaskPriority = 0x200,
		NormalThreadPriority = 0x000,
		HighThreadPriority = 0x400,
		BackgroundThreadPriority = 0x800,

		GameThread_Local = GameThread | LocalQueue,
		AnyHiPriThreadNormalTask = AnyThread | HighThreadPriority | NormalTaskPriority,
		AnyHiPriThreadHiPriTask = AnyThread | HighThreadPriority | HighTaskPriority,
		AnyNormalThreadNormalTask = AnyThread | NormalThreadPriority | NormalTaskPriority,
		AnyNormalThreadHiPriTask = AnyThread | NormalThreadPriority | HighTaskPriority,
		AnyBackgroundThreadNormalTask = AnyThread | BackgroundThreadPriority | NormalTaskPriority,
		AnyBackgroundHiPriTask = AnyThread | BackgroundThreadPriority | HighTaskPriority,
	};

	FORCEINLINE Type GetThreadIndex(Type ThreadAndIndex)
	{
		return static_cast<Type>(ThreadAndIndex & ThreadIndexMask);
	}
}

// The task system. Tasks for the game thread wait in a queue that the game thread runs when it pumps
// (ProcessThreadUntilIdle); tasks for any thread run on a shared pool of worker threads.
class FTaskGraphInterface
{
public:
	virtual ~FTaskGraphInterface()
	{
	}

	static CORE_API FTaskGraphInterface& Get();

	// Runs the named thread's queued tasks, including those they queue, until the queue is empty, and returns
	// how many ran. Only the game thread has a queue; it must be the calling thread.
	virtual uint64 ProcessThreadUntilIdle(ENamedThreads::Type CurrentThread) = 0;
};
