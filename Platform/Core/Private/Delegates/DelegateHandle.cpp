#include "Delegates/Delegate.h"

uint64 FDelegateHandle::GenerateNewID()
{
	static std::atomic<uint64> NextID{1};
	return NextID++;
}
