#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Plays the montages of a slot over its source pose. */
struct FAnimNode_Slot : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FPoseLink Source;
	FName SlotName = FName(TEXT("DefaultSlot"));
	bool bAlwaysUpdateSourcePose = false;

	bool operator==(const FAnimNode_Slot&) const = default;
};
