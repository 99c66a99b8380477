#pragma once

#include "CoreMinimal.h"
#include "Components/SceneCaptureComponent.h"
#include "Engine/Scene.h"

/** Captures the scene into a 2D render target, with post-process settings of its own. */
class USceneCaptureComponent2D : public USceneCaptureComponent
{
	DECLARE_CLASS_INTRINSIC(USceneCaptureComponent2D, USceneCaptureComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	USceneCaptureComponent2D() = default;

	FPostProcessSettings PostProcessSettings;
};
