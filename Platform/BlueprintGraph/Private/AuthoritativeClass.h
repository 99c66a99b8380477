#pragma once

#include "Engine/Blueprint.h"
#include "UObject/Class.h"

namespace UE::BlueprintGraph
{
	/** The class that nodes refer to a member of a Blueprint class by: the Blueprint's generated class, not its skeleton. */
	inline UClass* GetAuthoritativeClass(UClass* Class)
	{
		const UBlueprint* Blueprint = Class ? Cast<UBlueprint>(Class->ClassGeneratedBy) : nullptr;
		return Blueprint && Blueprint->GeneratedClass ? Blueprint->GeneratedClass.Get() : Class;
	}
}
