#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

class UMaterialInterface;

/** A primitive that draws a mesh with material slots. */
class UMeshComponent : public UPrimitiveComponent
{
	DECLARE_CLASS_INTRINSIC(UMeshComponent, UPrimitiveComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMeshComponent() = default;

	/** Per-slot materials that replace the mesh's own; null entries keep the mesh's material. */
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

	/** Overrides one slot, growing the override list with empty entries up to it; a negative index does nothing. */
	ENGINE_API void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
	ENGINE_API UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
};
