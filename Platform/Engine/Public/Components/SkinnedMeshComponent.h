#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"

class USkinnedAsset;

/** Draws a skinned mesh asset. */
class ENGINE_API USkinnedMeshComponent : public UMeshComponent
{
	DECLARE_CLASS_INTRINSIC(USkinnedMeshComponent, UMeshComponent, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	USkinnedMeshComponent() = default;

	USkinnedAsset* GetSkinnedAsset() const { return SkinnedAsset; }
	void SetSkinnedAsset(USkinnedAsset* InSkinnedAsset) { SkinnedAsset = InSkinnedAsset; }

	TObjectPtr<USkinnedAsset> SkinnedAsset;
};
