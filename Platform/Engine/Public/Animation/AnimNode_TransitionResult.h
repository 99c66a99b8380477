#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** The verdict of a transition rule: whether the transition may be taken. */
struct FAnimNode_TransitionResult : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool bCanEnterTransition = false;

	bool operator==(const FAnimNode_TransitionResult&) const = default;
};
