#pragma once

#include "CoreMinimal.h"

class UObject;

/** Finds the objects in memory that refer to given objects, as the garbage collector sees references. */
class FReferencerFinder
{
public:
	/**
	 * The live objects that refer directly to any of Referencees: through a property, the objects they report to
	 * the collector, their outer or their class. Referencees, ObjectsToIgnore and objects marked as garbage are
	 * left out; each referencer is listed once, in the object table's order.
	 */
	COREUOBJECT_API static TArray<UObject*> GetAllReferencers(const TArray<UObject*>& Referencees, const TSet<UObject*>* ObjectsToIgnore);
};
