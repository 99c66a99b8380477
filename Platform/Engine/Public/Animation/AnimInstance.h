#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** The runtime object of an animation Blueprint; animation Blueprints' classes derive from it. */
class UAnimInstance : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAnimInstance, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimInstance() = default;

	/** The world of the mesh component that runs the instance; none for a class default object. */
	ENGINE_API virtual UWorld* GetWorld() const override;
};
