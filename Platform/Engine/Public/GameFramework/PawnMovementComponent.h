/*
 * Declares the abstract step between navigation-driven movement and concrete pawn movement, adding
 * no members, so subclasses supply the behaviour.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/NavMovementComponent.h"

/** Moves a pawn. */
class UPawnMovementComponent : public UNavMovementComponent
{
	DECLARE_CLASS_INTRINSIC(UPawnMovementComponent, UNavMovementComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UPawnMovementComponent() = default;
};
