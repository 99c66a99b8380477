/*
 * Gives a scene component its own post-process settings, held by value, so two cameras never share
 * one block.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/Scene.h"

/** A point of view. */
class UCameraComponent : public USceneComponent
{
	DECLARE_CLASS_INTRINSIC(UCameraComponent, USceneComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UCameraComponent() = default;

	FPostProcessSettings PostProcessSettings;
};
