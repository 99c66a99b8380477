#pragma once

#include "AssetRegistry/AssetData.h"
#include "CoreMinimal.h"

class UAnimBlueprint;
class UBlueprintNodeSpawner;
class UEdGraph;
class UEdGraphNode;
class UEdGraphPin;

/**
 * What may be placed in which graph: animation graphs take animation nodes and pure data nodes only, other graphs
 * no animation nodes; asset players must be built for the Animation Blueprint's skeleton. Stateless, game thread.
 */
namespace AnimSpawnerHelpers
{
	/** The graph's schema is the animation graph schema or derives from it. */
	ORLIXAI_API bool IsAnimNodeGraph(const UEdGraph* Graph);
	/** The spawner places an animation graph node. */
	ORLIXAI_API bool IsAnimNodeSpawner(const UBlueprintNodeSpawner* Spawner);
	/** The spawner calls a pure function or places a variable getter; nothing else counts as pure. */
	ORLIXAI_API bool IsPureK2Spawner(const UBlueprintNodeSpawner* Spawner);
	/** The asset an asset spawner's node refers to; bOutIsAnimAsset tells whether it is an animation asset (else empty data). */
	ORLIXAI_API FAssetData GetAnimAssetDataFromSpawner(const UBlueprintNodeSpawner* Spawner, bool& bOutIsAnimAsset);
	/** False, with the refusal in OutError, when the asset was built for a skeleton the Animation Blueprint's target does not accept. */
	ORLIXAI_API bool CheckSkeletonCompatible(const UAnimBlueprint* AnimBlueprint, const FAssetData& AssetData, FString& OutError);
	/** The node's first output pose pin, or null. */
	ORLIXAI_API UEdGraphPin* GetFirstPoseOutputPin(const UEdGraphNode* Node);
	/** The node's first input pose pin; null for a null node or none. */
	ORLIXAI_API UEdGraphPin* GetFirstPoseInputPin(const UEdGraphNode* Node);
}
