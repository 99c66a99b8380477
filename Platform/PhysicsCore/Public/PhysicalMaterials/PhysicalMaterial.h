#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

/**
 * The surface response of a physical body: friction, restitution, density and the surface type that hit results
 * report. Its Blueprint-visible properties come from the engine catalogue's "/Script/PhysicsCore" section.
 */
class UPhysicalMaterial : public UObject
{
	DECLARE_CLASS_INTRINSIC(UPhysicalMaterial, UObject, CLASS_Native, TEXT("/Script/PhysicsCore"), PHYSICSCORE_API)

public:
	PHYSICSCORE_API UPhysicalMaterial() = default;
};
