#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"

/** Keeps its children at a distance from its parent, pulling in on collision (a camera boom). */
class USpringArmComponent : public USceneComponent
{
	DECLARE_CLASS_INTRINSIC(USpringArmComponent, USceneComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	USpringArmComponent() = default;
};
