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
}
