#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/Scene.h"

/** A point of view. */
class ENGINE_API UCameraComponent : public USceneComponent
{
	DECLARE_CLASS_INTRINSIC(UCameraComponent, USceneComponent, CLASS_Native, TEXT("/Script/Engine"))

public:
	UCameraComponent() = default;

	FPostProcessSettings PostProcessSettings;
};
