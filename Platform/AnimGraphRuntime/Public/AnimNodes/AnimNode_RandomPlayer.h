#pragma once

#include "CoreMinimal.h"
#include "AlphaBlend.h"
#include "Animation/AnimNode_RelevantAssetPlayerBase.h"
#include "UObject/ObjectPtr.h"

class UAnimSequenceBase;

/** One sequence a random player may pick: how likely, how many loops and at what rate it plays, and how it blends in. */
struct FRandomPlayerSequenceEntry
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FRandomPlayerSequenceEntry()
		: Sequence(nullptr)
		, ChanceToPlay(1.0f)
		, MinLoopCount(0)
		, MaxLoopCount(0)
		, MinPlayRate(1.0f)
		, MaxPlayRate(1.0f)
	{
	}

	TObjectPtr<UAnimSequenceBase> Sequence;
	/** Out of shuffle mode, the weight of this entry against the others'. */
	float ChanceToPlay;
	int32 MinLoopCount;
	int32 MaxLoopCount;
	float MinPlayRate;
	float MaxPlayRate;
	FAlphaBlend BlendIn;

	bool operator==(const FRandomPlayerSequenceEntry&) const = default;
};

/** Plays its entries one after another in a random order (in shuffle mode, each once before any repeats). */
struct FAnimNode_RandomPlayer : public FAnimNode_AssetPlayerRelevancyBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_RandomPlayer();

	TArray<FRandomPlayerSequenceEntry> Entries;

	bool operator==(const FAnimNode_RandomPlayer&) const = default;

private:
	/** "Relevant anim" queries looking for the heaviest animation of a state pass this node by. */
	bool bIgnoreForRelevancyTest = false;

protected:
	/** The blend weight of the last update; never saved. */
	float BlendWeight = 0.0f;

public:
	bool bShuffleMode;
};
