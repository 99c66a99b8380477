#pragma once

#include "CoreMinimal.h"

class UObject;

enum class EReferencerFinderFlags : uint8
{
	None = 0,
	/** An object inside a referencee (its outer chain reaches it) is no referencer of it. */
	SkipInnerReferences = 1 << 0,
	/** Weak references do not count; this object system's reference walk sees strong references only. */
	SkipWeakReferences = 1 << 1,
};
ENUM_CLASS_FLAGS(EReferencerFinderFlags)

/** Finds the objects in memory that refer to given objects, as the garbage collector sees references. */
class FReferencerFinder
{
public:
	/**
	 * The live objects that refer directly to any of Referencees: through a property, the objects they report to
	 * the collector, their outer or their class. Referencees, ObjectsToIgnore and objects marked as garbage are
	 * left out; each referencer is listed once, in the object table's order.
	 */
	static COREUOBJECT_API TArray<UObject*> GetAllReferencers(const TArray<UObject*>& Referencees, const TSet<UObject*>* ObjectsToIgnore,
		EReferencerFinderFlags Flags = EReferencerFinderFlags::None);
};
