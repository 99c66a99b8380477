#pragma once

#include "CoreMinimal.h"
#include "GameFramework/MovementComponent.h"

/** Movement that navigation can drive: the base of pawn movement, answering whether it walks, falls, swims or flies. */
class UNavMovementComponent : public UMovementComponent
{
	DECLARE_CLASS_INTRINSIC(UNavMovementComponent, UMovementComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UNavMovementComponent() = default;
};
