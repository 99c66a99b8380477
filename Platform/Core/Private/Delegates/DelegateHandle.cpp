/*
 * Numbers delegate handles from 1 with an atomic counter, so concurrent callers get distinct ids.
 */
#include "Delegates/IDelegateInstance.h"
#include <atomic>

uint64 FDelegateHandle::GenerateNewID()
{
	static std::atomic<uint64> NextID{1};
	return NextID++;
}
