#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class USkeleton;

/** Base of animation assets; each is made for one skeleton. */
class UAnimationAsset : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAnimationAsset, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimationAsset() = default;

	USkeleton* GetSkeleton() const { return Skeleton; }
	void SetSkeleton(USkeleton* NewSkeleton) { Skeleton = NewSkeleton; }
	ENGINE_API void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;

private:
	TObjectPtr<USkeleton> Skeleton;
};
