#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"

/** Draws a static mesh asset (its "StaticMesh" property). */
class UStaticMeshComponent : public UMeshComponent
{
	DECLARE_CLASS_INTRINSIC(UStaticMeshComponent, UMeshComponent, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UStaticMeshComponent();
};
