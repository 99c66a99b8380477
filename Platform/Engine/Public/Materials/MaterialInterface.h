#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "Engine/BlendableInterface.h"
#include "UObject/Object.h"

class UMaterial;

/** A material or a material instance: what a mesh's material slot holds. */
class UMaterialInterface : public UObject, public IBlendableInterface
{
	DECLARE_CLASS_INTRINSIC(UMaterialInterface, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialInterface() = default;

	/** The base material at the end of the parent chain (itself for a material). */
	ENGINE_API UMaterial* GetBaseMaterial();
	virtual UMaterialInterface* GetParent() const { return nullptr; }
};
