#pragma once

#include "CoreMinimal.h"
#include "AnimNodes/AnimNode_BlendSpacePlayer.h"

/** Shows a blend space at NormalizedTime (in [0, 1] of its length) rather than advancing time itself. */
struct FAnimNode_BlendSpaceEvaluator : public FAnimNode_BlendSpacePlayer
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_BlendSpaceEvaluator();

	float NormalizedTime;
	/** Jump to the time (no notifies, no root motion) rather than play up to it. */
	bool bTeleportToNormalizedTime = true;

	bool operator==(const FAnimNode_BlendSpaceEvaluator&) const = default;
};
