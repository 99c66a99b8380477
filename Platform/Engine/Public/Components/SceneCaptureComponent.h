#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"

/** Renders the scene from its own point of view into a target. */
class USceneCaptureComponent : public USceneComponent
{
	DECLARE_CLASS_INTRINSIC(USceneCaptureComponent, USceneComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	USceneCaptureComponent() = default;
};
