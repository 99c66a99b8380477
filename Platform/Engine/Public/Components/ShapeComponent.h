#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

/** A primitive of a simple collision shape. */
class UShapeComponent : public UPrimitiveComponent
{
	DECLARE_CLASS_INTRINSIC(UShapeComponent, UPrimitiveComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UShapeComponent();
};
