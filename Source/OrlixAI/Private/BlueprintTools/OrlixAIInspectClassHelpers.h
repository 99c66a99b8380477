#pragma once

#include "CoreMinimal.h"

class FProperty;
class UClass;

/** Class inspection shared by the tools that describe reflected members to the model. Game thread. */
namespace InspectClassHelpers
{
	/**
	 * The pin-type string of a reflected property ("bool", "int", "object:Actor", "array<struct:Vector>",
	 * "map<name, int>", ...), the form variable and parameter types are declared in; "unknown" for null and for
	 * kinds a Blueprint pin cannot hold.
	 */
	ORLIXAI_API FString PropertyToPinType(const FProperty* Property);

	/**
	 * The class a model or user wrote: a loaded "/Script/" path, a short name under the common script packages, a
	 * loadable class path, a "/Game/" Blueprint asset path with or without "_C", and last any loaded class of that
	 * name (native classes first). Null when every attempt fails. May load packages.
	 */
	ORLIXAI_API UClass* ResolveClass(const FString& ClassName);
}
