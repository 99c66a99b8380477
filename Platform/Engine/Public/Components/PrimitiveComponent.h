#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"

/** A scene component that renders or collides; collision and materials live here. */
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	DECLARE_CLASS_INTRINSIC(UPrimitiveComponent, USceneComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UPrimitiveComponent() = default;
};
