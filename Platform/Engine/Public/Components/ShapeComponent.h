#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

/** A primitive of a simple collision shape. */
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
	DECLARE_CLASS_INTRINSIC(UShapeComponent, UPrimitiveComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UShapeComponent();
};
