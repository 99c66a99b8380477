/*
 * Keeps a component's placement relative to its parent as separate location, rotation and scale.
 * The fields are private, and the inline setters only store the new value: they neither check
 * Mobility nor notify anything.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"

namespace EComponentMobility
{
	enum Type
	{
		Static,
		Stationary,
		Movable,
	};
}

/** A component with a transform relative to the component it is attached to. */
class USceneComponent : public UActorComponent
{
	DECLARE_CLASS_INTRINSIC(USceneComponent, UActorComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API USceneComponent() = default;

private:
	FVector RelativeLocation = FVector::ZeroVector;
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FVector RelativeScale3D = FVector::OneVector;
	/* IsVisible returns this flag alone, so setting bHiddenInGame leaves its answer unchanged. */
	bool bVisible = true;

public:
	bool bHiddenInGame = false;
	/* Movable is the default, not the enum's zero value, which is Static. */
	TEnumAsByte<EComponentMobility::Type> Mobility = EComponentMobility::Movable;

	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	void SetRelativeLocation(const FVector& NewLocation) { RelativeLocation = NewLocation; }
	ENGINE_API void SetRelativeRotation(const FRotator& NewRotation) { RelativeRotation = NewRotation; }
	ENGINE_API void SetRelativeScale3D(const FVector& NewScale) { RelativeScale3D = NewScale; }
	ENGINE_API bool IsVisible() const { return bVisible; }
};
