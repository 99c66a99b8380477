#pragma once

#include "CoreMinimal.h"
#include "GameFramework/MovementComponent.h"

/** Moves a pawn. */
class ENGINE_API UPawnMovementComponent : public UMovementComponent
{
	DECLARE_CLASS_INTRINSIC(UPawnMovementComponent, UMovementComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UPawnMovementComponent() = default;
};
