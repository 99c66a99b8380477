#pragma once

#include "Engine/Blueprint.h"
#include "UObject/Class.h"

namespace UE::BlueprintGraph
{
	/** The class that nodes refer to a member of a Blueprint class by: the Blueprint's generated class, not its skeleton. */
	inline UClass* GetAuthoritativeClass(UClass* Class)
	{
		return Class ? Class->GetAuthoritativeClass() : nullptr;
	}

	/** The class that is up to date before a compile: a Blueprint class's skeleton, else the class itself. */
	inline const UClass* GetMostUpToDateClass(const UClass* Class)
	{
		const UBlueprint* Blueprint = Class && !Class->IsNative() ? UBlueprint::GetBlueprintFromClass(Class) : nullptr;
		return Blueprint && Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Class;
	}
}
