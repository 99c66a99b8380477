#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PawnMovementComponent.h"

/** Walking, falling, swimming and flying of a character. */
class UCharacterMovementComponent : public UPawnMovementComponent
{
	DECLARE_CLASS_INTRINSIC(UCharacterMovementComponent, UPawnMovementComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UCharacterMovementComponent() = default;
};
