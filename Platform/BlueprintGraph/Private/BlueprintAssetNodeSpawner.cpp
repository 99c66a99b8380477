/*
 * Makes spawners that carry an asset's registry data, not a pointer to the asset itself. A null
 * outer puts the spawner in the transient package.
 */
#include "BlueprintAssetNodeSpawner.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintAssetNodeSpawner, UBlueprintNodeSpawner, {})

UBlueprintAssetNodeSpawner* UBlueprintAssetNodeSpawner::Create(TSubclassOf<UEdGraphNode> NodeClass, const FAssetData& AssetData, UObject* Outer,
	FCustomizeNodeDelegate PostSpawnDelegate)
{
	UBlueprintAssetNodeSpawner* Spawner = NewObject<UBlueprintAssetNodeSpawner>(Outer ? Outer : GetTransientPackageAsObject());
	Spawner->NodeClass = NodeClass;
	Spawner->AssetData = AssetData;
	Spawner->CustomizeNodeDelegate = MoveTemp(PostSpawnDelegate);
	return Spawner;
}
