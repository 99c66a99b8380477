#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

/** A primitive that draws a mesh with material slots. */
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
	DECLARE_CLASS_INTRINSIC(UMeshComponent, UPrimitiveComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UMeshComponent() = default;
};
