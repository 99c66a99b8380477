#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"

struct FAssetData;

/** A group of montage slots; a montage plays one slot of a group at a time. */
struct FAnimSlotGroup
{
	ENGINE_API static UScriptStruct* StaticStruct();
	ENGINE_API static const FName DefaultGroupName;
	ENGINE_API static const FName DefaultSlotName;

	FName GroupName;
	TArray<FName> SlotNames;

	bool operator==(const FAnimSlotGroup&) const = default;
};

/** The bone hierarchy animations and meshes share. */
class USkeleton : public UObject
{
	DECLARE_CLASS_INTRINSIC(USkeleton, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	USkeleton() = default;

protected:
	/** Skeletons whose animations this one can play. */
	TArray<TSoftObjectPtr<USkeleton>> CompatibleSkeletons;

public:
	/** True when this skeleton is the one named by the asset's tag (or one declared compatible with this one). */
	ENGINE_API bool IsCompatibleForEditor(const FAssetData& AssetData, const TCHAR* InTag = TEXT("Skeleton")) const;
	ENGINE_API bool IsCompatibleForEditor(const FString& SkeletonAssetString) const;
	ENGINE_API bool IsCompatibleForEditor(const USkeleton* InSkeleton) const;

	/** Names of the skeleton's named notifies. */
	TArray<FName> AnimationNotifies;

	/** Adds a named notify (once). */
	ENGINE_API void AddNewAnimationNotify(FName NewAnimNotifyName);
	/** Adds the slot to the default group unless some group already has it; true when it was added. */
	ENGINE_API bool RegisterSlotNode(const FName& InSlotName);
	ENGINE_API bool ContainsSlotName(const FName& InSlotName) const;
	/** The group of the slot: the one listing it, else the default group. */
	ENGINE_API FName GetSlotGroupName(const FName& InSlotName) const;
	ENGINE_API const TArray<FAnimSlotGroup>& GetSlotGroups() const { return SlotGroups; }

private:
	TArray<FAnimSlotGroup> SlotGroups;
};
