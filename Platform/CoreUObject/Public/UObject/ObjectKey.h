#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

/**
 * A key that names an object without keeping it alive: equal for the same object, and it resolves to null
 * once the object is destroyed or removed, so a map keyed by it can tell which entries went stale.
 */
class FObjectKey
{
public:
	FObjectKey() = default;
	FObjectKey(const UObject* Object) : WeakPtr(Object) {}

	/** The object, or null once it is gone. */
	UObject* ResolveObjectPtr() const { return WeakPtr.Get(); }

	bool operator==(const FObjectKey& Other) const { return WeakPtr == Other.WeakPtr; }
	bool operator!=(const FObjectKey& Other) const { return WeakPtr != Other.WeakPtr; }
	friend uint32 GetTypeHash(const FObjectKey& Key) { return GetTypeHash(Key.WeakPtr); }

private:
	FWeakObjectPtr WeakPtr;
};
