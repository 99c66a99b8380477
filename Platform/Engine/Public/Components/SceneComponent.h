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
class ENGINE_API USceneComponent : public UActorComponent
{
	DECLARE_CLASS_INTRINSIC(USceneComponent, UActorComponent, CLASS_Native, TEXT("/Script/Engine"))

public:
	USceneComponent() = default;

	FVector RelativeLocation = FVector::ZeroVector;
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FVector RelativeScale3D = FVector::OneVector;
	bool bVisible = true;
	bool bHiddenInGame = false;
	TEnumAsByte<EComponentMobility::Type> Mobility = EComponentMobility::Movable;

	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	void SetRelativeLocation(const FVector& NewLocation) { RelativeLocation = NewLocation; }
	void SetRelativeRotation(const FRotator& NewRotation) { RelativeRotation = NewRotation; }
	void SetRelativeScale3D(const FVector& NewScale) { RelativeScale3D = NewScale; }
	bool IsVisible() const { return bVisible; }
};
