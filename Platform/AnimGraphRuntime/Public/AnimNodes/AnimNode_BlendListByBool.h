#pragma once

#include "CoreMinimal.h"
#include "AnimNodes/AnimNode_BlendListBase.h"

/** Picks the first pose while bActiveValue is true, the second while it is false. */
struct ANIMGRAPHRUNTIME_API FAnimNode_BlendListByBool : public FAnimNode_BlendListBase
{
	static UScriptStruct* StaticStruct();

	bool bActiveValue = false;

	bool operator==(const FAnimNode_BlendListByBool&) const = default;
};
