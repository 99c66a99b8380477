#pragma once

#include "CoreTypes.h"
#include "HAL/PlatformMutex.h"
#include <mutex>
#include <shared_mutex>

// A lock the thread holding it may take again.
using FCriticalSection = UE::FPlatformRecursiveMutex;

// A lock with shared readers and one writer; not recursive.
class FRWLock
{
public:
	FRWLock() = default;
	FRWLock(const FRWLock&) = delete;
	FRWLock& operator=(const FRWLock&) = delete;

	void ReadLock() { Mutex.lock_shared(); }
	void ReadUnlock() { Mutex.unlock_shared(); }
	void WriteLock() { Mutex.lock(); }
	void WriteUnlock() { Mutex.unlock(); }
	bool TryReadLock() { return Mutex.try_lock_shared(); }
	bool TryWriteLock() { return Mutex.try_lock(); }

private:
	std::shared_mutex Mutex;
};
