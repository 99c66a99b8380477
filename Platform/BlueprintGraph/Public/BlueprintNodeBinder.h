#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

/** Something that can tie the nodes it makes to objects (a component, an actor) given at placement. */
class IBlueprintNodeBinder
{
public:
	/** The objects a new node is to be bound to. */
	typedef TSet<TWeakObjectPtr<UObject>> FBindingSet;

	virtual ~IBlueprintNodeBinder() = default;
};
