/*
 * Guards that tie a read-write lock to a scope: the constructor takes the lock and the destructor
 * gives it back when the scope ends. They keep a reference, so the lock must outlive them, and
 * copying is deleted because a copy would release the lock twice.
 */
#pragma once

#include "CoreTypes.h"
#include "HAL/CriticalSection.h"

class FReadScopeLock
{
public:
	explicit FReadScopeLock(FRWLock& InLock) : Lock(InLock) { Lock.ReadLock(); }
	~FReadScopeLock() { Lock.ReadUnlock(); }
	FReadScopeLock(const FReadScopeLock&) = delete;
	FReadScopeLock& operator=(const FReadScopeLock&) = delete;

private:
	FRWLock& Lock;
};

class FWriteScopeLock
{
public:
	explicit FWriteScopeLock(FRWLock& InLock) : Lock(InLock) { Lock.WriteLock(); }
	~FWriteScopeLock() { Lock.WriteUnlock(); }
	FWriteScopeLock(const FWriteScopeLock&) = delete;
	FWriteScopeLock& operator=(const FWriteScopeLock&) = delete;

private:
	FRWLock& Lock;
};

enum FRWScopeLockType { SLT_ReadOnly = 0, SLT_Write };

// Holds the lock for reading or writing for the scope.
class FRWScopeLock
{
public:
	FRWScopeLock(FRWLock& InLock, FRWScopeLockType InLockType) : Lock(InLock), LockType(InLockType)
	{
		LockType == SLT_ReadOnly ? Lock.ReadLock() : Lock.WriteLock();
	}
	~FRWScopeLock() { LockType == SLT_ReadOnly ? Lock.ReadUnlock() : Lock.WriteUnlock(); }
	FRWScopeLock(const FRWScopeLock&) = delete;
	FRWScopeLock& operator=(const FRWScopeLock&) = delete;

private:
	FRWLock& Lock;
	// Kept so that the destructor calls the unlock that matches the lock taken.
	FRWScopeLockType LockType;
};
