#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"

/** Moves the component it updates. */
class ENGINE_API UMovementComponent : public UActorComponent
{
	DECLARE_CLASS_INTRINSIC(UMovementComponent, UActorComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UMovementComponent() = default;
};
