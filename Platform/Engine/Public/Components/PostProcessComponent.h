#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/Scene.h"

/** Post-process settings applied where the component's volume (or, unbound, the whole world) is. */
class UPostProcessComponent : public USceneComponent
{
	DECLARE_CLASS_INTRINSIC(UPostProcessComponent, USceneComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UPostProcessComponent() = default;

	FPostProcessSettings Settings;
};
