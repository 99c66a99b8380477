#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/AssetData.h"
#include "BlueprintNodeSpawner.h"

/** Makes nodes that refer to one asset (such as a player of an animation sequence), known by its registry record. */
class BLUEPRINTGRAPH_API UBlueprintAssetNodeSpawner : public UBlueprintNodeSpawner
{
	DECLARE_CLASS_INTRINSIC(UBlueprintAssetNodeSpawner, UBlueprintNodeSpawner, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UBlueprintAssetNodeSpawner() = default;

	/** A spawner of NodeClass nodes for the asset; PostSpawnDelegate points each node at the asset. */
	static UBlueprintAssetNodeSpawner* Create(TSubclassOf<UEdGraphNode> NodeClass, const FAssetData& AssetData, UObject* Outer = nullptr,
		FCustomizeNodeDelegate PostSpawnDelegate = FCustomizeNodeDelegate());

	/** The registry record of the asset; the asset itself is loaded only when a node is made. */
	const FAssetData& GetAssetData() const { return AssetData; }

private:
	FAssetData AssetData;
};
