#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** The verdict of a transition rule: whether the transition may be taken. */
struct ENGINE_API FAnimNode_TransitionResult : public FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	bool bCanEnterTransition = false;

	bool operator==(const FAnimNode_TransitionResult&) const = default;
};
