/*
 * Registers UFXSystemAsset with reflection as a UObject class without properties of its own.
 */
#include "Particles/ParticleSystem.h"

#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UFXSystemAsset, UObject, {})
