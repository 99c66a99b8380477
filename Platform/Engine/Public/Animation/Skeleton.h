#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"

struct FAssetData;

/** A group of montage slots; a montage plays one slot of a group at a time. */
struct ENGINE_API FAnimSlotGroup
{
	static UScriptStruct* StaticStruct();
	static const FName DefaultGroupName;
	static const FName DefaultSlotName;

	FName GroupName;
	TArray<FName> SlotNames;

	bool operator==(const FAnimSlotGroup&) const = default;
};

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

	/** Names of the skeleton's named notifies. */
	TArray<FName> AnimationNotifies;

	/** Adds a named notify (once). */
	void AddNewAnimationNotify(FName NewAnimNotifyName);
	/** Adds the slot to the default group unless some group already has it; true when it was added. */
	bool RegisterSlotNode(const FName& InSlotName);
	bool ContainsSlotName(const FName& InSlotName) const;
	const TArray<FAnimSlotGroup>& GetSlotGroups() const { return SlotGroups; }

private:
	TArray<FAnimSlotGroup> SlotGroups;
};
