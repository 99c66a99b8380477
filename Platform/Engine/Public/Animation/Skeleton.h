#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"

struct FAssetData;

/** The bone hierarchy animations and meshes share. */
class ENGINE_API USkeleton : public UObject
{
	DECLARE_CLASS_INTRINSIC(USkeleton, UObject, CLASS_Native, TEXT("/Script/Engine"))

public:
	USkeleton() = default;

	/** Skeletons whose animations this one can play. */
	TArray<TSoftObjectPtr<USkeleton>> CompatibleSkeletons;

	/** True when this skeleton is the one named by the asset's tag (or one declared compatible with this one). */
	bool IsCompatibleForEditor(const FAssetData& AssetData, const TCHAR* InTag = TEXT("Skeleton")) const;
	bool IsCompatibleForEditor(const FString& SkeletonAssetString) const;
	bool IsCompatibleForEditor(const USkeleton* InSkeleton) const;
};
