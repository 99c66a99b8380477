#pragma once

#include "CoreMinimal.h"

class FReferenceCollector;

/** State of an object outside its reflected properties, saved with an undo record (graph pins, for example). */
class ITransactionObjectAnnotation
{
public:
	virtual ~ITransactionObjectAnnotation() = default;
	/** Reports the objects the saved state refers to, so that they stay alive while the record does. */
	virtual void AddReferencedObjects(FReferenceCollector& Collector) {}
};
