#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Base of the runtime nodes that play an asset and take part in relevancy tests (the "time remaining" getters). */
struct FAnimNode_AssetPlayerRelevancyBase : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool operator==(const FAnimNode_AssetPlayerRelevancyBase&) const = default;
};
