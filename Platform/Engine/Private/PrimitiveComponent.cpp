/*
 * Holds the collision setters, material slots and constructor defaults of the component classes.
 * Collision calls on a primitive are passed straight to its BodyInstance, which keeps the state.
 * Materials do nothing at the primitive level, while mesh components keep them in
 * OverrideMaterials, which grows on demand. The constructors of the static mesh, shape and
 * skeletal mesh components pick a starting collision profile through the same setter that callers
 * use.
 */
#include "Components/PrimitiveComponent.h"

#include "Components/MeshComponent.h"
#include "Components/ShapeComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "Materials/MaterialInterface.h"

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
	// A template has no world, so there are no overlaps to refresh whatever bUpdateOverlaps asks.
	BodyInstance.SetCollisionProfileName(InCollisionProfileName);
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	BodyInstance.SetCollisionEnabled(NewType);
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	BodyInstance.SetObjectType(Channel);
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	BodyInstance.SetResponseToChannel(Channel, NewResponse);
}

// A primitive without material slots has nothing to set or give.
void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const
{
	return nullptr;
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	// Negative indices are ignored, and setting the material a slot already has changes nothing.
	if (ElementIndex < 0 || (OverrideMaterials.IsValidIndex(ElementIndex) && OverrideMaterials[ElementIndex] == Material))
	{
		return;
	}
	if (OverrideMaterials.Num() <= ElementIndex)
	{
		// Slots up to the index are filled with null. With 1 slot and index 3, 3 + 1 - 1 = 3 slots
		// are added, which makes 4, and slots 1 and 2 stay null.
		OverrideMaterials.AddZeroed(ElementIndex + 1 - OverrideMaterials.Num());
	}
	OverrideMaterials[ElementIndex] = Material;
}

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	// Null means that the slot has no override or does not exist; the mesh asset's own material is
	// not consulted.
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex].Get() : nullptr;
}

UStaticMeshComponent::UStaticMeshComponent()
{
	SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
}

UShapeComponent::UShapeComponent()
{
	SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
}

USkinnedAsset* USkinnedMeshComponent::GetSkinnedAsset() const
{
	return SkinnedAsset;
}

USkeletalMeshComponent::USkeletalMeshComponent()
{
	SetCollisionProfileName(UCollisionProfile::PhysicsActor_ProfileName);
}

EAnimationMode::Type USkeletalMeshComponent::GetAnimationMode() const
{
	return AnimationMode;
}
