/*
 * Declares an abstract layer between actor components and concrete movement classes; it adds no
 * state, and cannot be instantiated itself.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"

/** Moves the component it updates. */
class UMovementComponent : public UActorComponent
{
	DECLARE_CLASS_INTRINSIC(UMovementComponent, UActorComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMovementComponent() = default;
};
