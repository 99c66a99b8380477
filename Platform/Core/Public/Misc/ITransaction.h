#pragma once

#include "CoreMinimal.h"

class UObject;

/** The undo step being recorded. UObject::Modify reports objects to it before they change. */
class ITransaction
{
public:
	virtual ~ITransaction() = default;
	/** Records the object's state (once per step). Returns true when it was recorded. */
	virtual bool SaveObject(UObject* Object) = 0;
	/** Records an object made during the step, so that undoing the step takes it out again. */
	virtual void ObjectCreated(UObject* Object) = 0;
	/** Objects this step keeps alive (for garbage collection). */
	virtual void AddReferencedObjects(class FReferenceCollector& Collector) = 0;
};

/** The undo step being recorded, or null outside a transaction. */
extern CORE_API ITransaction* GUndo;
