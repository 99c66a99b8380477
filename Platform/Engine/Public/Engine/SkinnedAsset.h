#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class USkeleton;

/** An asset a skinned mesh component draws: bones bound to a skeleton. */
class USkinnedAsset : public UObject
{
	DECLARE_CLASS_INTRINSIC(USkinnedAsset, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API USkinnedAsset() = default;

	ENGINE_API virtual USkeleton* GetSkeleton() { return nullptr; }
	ENGINE_API virtual const USkeleton* GetSkeleton() const { return nullptr; }
};
