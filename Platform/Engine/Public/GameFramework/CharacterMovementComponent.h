#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PawnMovementComponent.h"

/** Walking, falling, swimming and flying of a character. */
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
	DECLARE_CLASS_INTRINSIC(UCharacterMovementComponent, UPawnMovementComponent, CLASS_Native, TEXT("/Script/Engine"))

public:
	UCharacterMovementComponent() = default;
};
