#pragma once

#include "CoreMinimal.h"
#include "Engine/SkinnedAsset.h"

/** A skeletal mesh asset; animations play on it when they target its skeleton. */
class USkeletalMesh : public USkinnedAsset
{
	DECLARE_CLASS_INTRINSIC(USkeletalMesh, USkinnedAsset, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API USkeletalMesh() = default;

	USkeleton* GetSkeleton() override { return Skeleton; }
	const USkeleton* GetSkeleton() const override { return Skeleton; }
	void SetSkeleton(USkeleton* InSkeleton) { Skeleton = InSkeleton; }

	TObjectPtr<USkeleton> Skeleton;
};
