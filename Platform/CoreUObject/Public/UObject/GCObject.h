#pragma once

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

/** A non-object that keeps objects alive: garbage collection asks every live FGCObject for its references. */
class FGCObject
{
public:
	FGCObject()
	{
		RegisterGCObject();
	}

	// A copy is a referencer of its own.
	FGCObject(const FGCObject&)
	{
		RegisterGCObject();
	}

	virtual ~FGCObject()
	{
		UnregisterGCObject();
	}

	FGCObject& operator=(const FGCObject&) = default;

	COREUOBJECT_API void RegisterGCObject();
	COREUOBJECT_API void UnregisterGCObject();

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const = 0;
};
