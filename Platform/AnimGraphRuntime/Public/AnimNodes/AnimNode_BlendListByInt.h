/*
 * Adds an integer selector to the blend list base, which holds the poses and blend times.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimNodes/AnimNode_BlendListBase.h"

/** Plays the pose whose index is ActiveChildIndex. */
struct FAnimNode_BlendListByInt : public FAnimNode_BlendListBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FAnimNode_BlendListByInt() = default;

	bool operator==(const FAnimNode_BlendListByInt&) const = default;

private:
	/* Zero-based, so the default is the first pose. */
	int32 ActiveChildIndex = 0;
};
