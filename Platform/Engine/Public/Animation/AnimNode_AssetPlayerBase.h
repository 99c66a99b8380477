#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNode_RelevantAssetPlayerBase.h"

/** Base of the runtime nodes that play an animation asset; keeps the weight and time the player last ran with. */
struct FAnimNode_AssetPlayerBase : public FAnimNode_AssetPlayerRelevancyBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	friend class UAnimGraphNode_AssetPlayerBase;

	FAnimNode_AssetPlayerBase() = default;

	bool operator==(const FAnimNode_AssetPlayerBase&) const = default;

protected:
	/** The weight and the time the player had on its last update: set while it runs, never saved. */
	float BlendWeight = 0.0f;
	float InternalTimeAccumulator = 0.0f;
};
