#pragma once

#include "CoreTypes.h"
#include <mutex>

namespace UE
{
	// A mutex the thread holding it may lock again; each Lock needs its Unlock.
	class FPThreadsRecursiveMutex final
	{
	public:
		FPThreadsRecursiveMutex(const FPThreadsRecursiveMutex&) = delete;
		FPThreadsRecursiveMutex& operator=(const FPThreadsRecursiveMutex&) = delete;

		FORCEINLINE FPThreadsRecursiveMutex() {}

		FORCEINLINE bool TryLock() { return Mutex.try_lock(); }
		FORCEINLINE void Lock() { Mutex.lock(); }
		FORCEINLINE void Unlock() { Mutex.unlock(); }

	private:
		std::recursive_mutex Mutex;
	};
}
