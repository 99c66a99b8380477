#pragma once

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

/** A non-object that keeps objects alive: garbage collection asks every live FGCObject for its references. */
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	virtual ~FGCObject();
	FGCObject(const FGCObject&);
	FGCObject& operator=(const FGCObject&) = default;

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const = 0;
};
