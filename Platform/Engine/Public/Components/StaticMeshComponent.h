#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"

/** Draws a static mesh asset (its "StaticMesh" property). */
class ENGINE_API UStaticMeshComponent : public UMeshComponent
{
	DECLARE_CLASS_INTRINSIC(UStaticMeshComponent, UMeshComponent, CLASS_Native, TEXT("/Script/Engine"))

public:
	UStaticMeshComponent();
};
