/*
 * Stores which skinned asset a mesh component draws; setting it replaces the pointer and leaves
 * the inherited OverrideMaterials as they were, even if the new asset's slots differ.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"

class USkinnedAsset;

/** Draws a skinned mesh asset. */
class USkinnedMeshComponent : public UMeshComponent
{
	DECLARE_CLASS_INTRINSIC(USkinnedMeshComponent, UMeshComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API USkinnedMeshComponent() = default;

	ENGINE_API USkinnedAsset* GetSkinnedAsset() const;
	ENGINE_API void SetSkinnedAsset(USkinnedAsset* InSkinnedAsset) { SkinnedAsset = InSkinnedAsset; }

private:
	TObjectPtr<USkinnedAsset> SkinnedAsset;
};
