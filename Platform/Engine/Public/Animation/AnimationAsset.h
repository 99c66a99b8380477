#pragma once

#include "CoreMinimal.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Object.h"

class USkeleton;

/** How an asset player takes part in its sync group. */
namespace EAnimGroupRole
{
	enum Type : int
	{
		CanBeLeader,
		AlwaysFollower,
		AlwaysLeader,
		TransitionLeader,
		TransitionFollower,
		ExclusiveAlwaysLeader,
	};
}
DECLARE_INTRINSIC_ENUM(EAnimGroupRole::Type, ENGINE_API)

/** How an asset player synchronizes with others: not at all, by a named group, or by the graph's structure. */
enum class EAnimSyncMethod : uint8
{
	DoNotSync,
	SyncGroup,
	Graph
};
DECLARE_INTRINSIC_ENUM(EAnimSyncMethod, ENGINE_API)

/** Base of animation assets; each is made for one skeleton. */
class UAnimationAsset : public UObject
{
	DECLARE_CLASS_INTRINSIC(UAnimationAsset, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimationAsset() = default;

	USkeleton* GetSkeleton() const { return Skeleton; }
	ENGINE_API void SetSkeleton(USkeleton* NewSkeleton) { Skeleton = NewSkeleton; }
	ENGINE_API void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;

private:
	TObjectPtr<USkeleton> Skeleton;
};
