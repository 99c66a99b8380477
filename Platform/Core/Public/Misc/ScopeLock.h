#pragma once

#include "CoreTypes.h"
#include "HAL/CriticalSection.h"
#include "Misc/NotNull.h"

// Holds the critical section for the scope.
class FScopeLock
{
public:
	explicit FScopeLock(TNotNull<FCriticalSection*> InSynchObject) : SynchObject(InSynchObject)
	{
		SynchObject->Lock();
	}
	~FScopeLock() { Unlock(); }
	FScopeLock(const FScopeLock&) = delete;
	FScopeLock& operator=(const FScopeLock&) = delete;

	void Unlock()
	{
		if (SynchObject)
		{
			SynchObject->Unlock();
			SynchObject = nullptr;
		}
	}

private:
	FCriticalSection* SynchObject;
};

// Releases a held critical section for the scope and takes it back at the end.
class FScopeUnlock
{
public:
	explicit FScopeUnlock(FCriticalSection* InSynchObject) : SynchObject(InSynchObject)
	{
		if (SynchObject)
		{
			SynchObject->Unlock();
		}
	}
	~FScopeUnlock()
	{
		if (SynchObject)
		{
			SynchObject->Lock();
		}
	}
	FScopeUnlock(const FScopeUnlock&) = delete;
	FScopeUnlock& operator=(const FScopeUnlock&) = delete;

private:
	FCriticalSection* SynchObject;
};
