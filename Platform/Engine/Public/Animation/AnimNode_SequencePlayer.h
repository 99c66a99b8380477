#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "UObject/ObjectPtr.h"

class UAnimSequenceBase;

/** Plays one animation sequence. */
struct ENGINE_API FAnimNode_SequencePlayer : public FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	TObjectPtr<UAnimSequenceBase> Sequence;
	float PlayRate = 1.f;
	bool bLoopAnimation = true;

	bool operator==(const FAnimNode_SequencePlayer&) const = default;
};
