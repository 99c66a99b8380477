#pragma once

#include "CoreMinimal.h"

/** State of an object outside its reflected properties, saved with an undo record (graph pins, for example). */
class ITransactionObjectAnnotation
{
public:
	virtual ~ITransactionObjectAnnotation() = default;
};
