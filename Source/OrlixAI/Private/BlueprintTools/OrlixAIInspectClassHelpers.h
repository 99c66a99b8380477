#pragma once

#include "CoreMinimal.h"

class FProperty;

/** Class inspection shared by the tools that describe reflected members to the model. Game thread. */
namespace InspectClassHelpers
{
	/**
	 * The pin-type string of a reflected property ("bool", "int", "object:Actor", "array<struct:Vector>",
	 * "map<name, int>", ...), the form variable and parameter types are declared in; "unknown" for null and for
	 * kinds a Blueprint pin cannot hold.
	 */
	ORLIXAI_API FString PropertyToPinType(const FProperty* Property);
}
