#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"

/** A capsule collision shape; the root of a character. */
class UCapsuleComponent : public UShapeComponent
{
	DECLARE_CLASS_INTRINSIC(UCapsuleComponent, UShapeComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UCapsuleComponent() = default;
};
