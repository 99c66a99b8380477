#pragma once

#include "CoreMinimal.h"
#include "AnimNodes/AnimNode_BlendListBase.h"

/** Picks the first pose while bActiveValue is true, the second while it is false. */
struct FAnimNode_BlendListByBool : public FAnimNode_BlendListBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	bool operator==(const FAnimNode_BlendListByBool&) const = default;

private:
	/** The blend profile of the false pose, used instead of the list's own while bUseSeperateBlendProfileForFalse is set. */
	TObjectPtr<UBlendProfile> BlendProfileForFalse = nullptr;
	bool bUseSeperateBlendProfileForFalse = false;
	bool bActiveValue = false;
};
