#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNode_Root.h"

/** The pose a state of a state machine gives. */
struct FAnimNode_StateResult : public FAnimNode_Root
{
	ENGINE_API static UScriptStruct* StaticStruct();

protected:
	int32 StateIndex = INDEX_NONE;

public:
	bool operator==(const FAnimNode_StateResult&) const = default;
};
