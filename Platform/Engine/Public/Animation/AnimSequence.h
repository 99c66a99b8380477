#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimSequenceBase.h"

/** A recorded animation of a skeleton's bones. */
class UAnimSequence : public UAnimSequenceBase
{
	DECLARE_CLASS_INTRINSIC(UAnimSequence, UAnimSequenceBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimSequence() = default;

	bool bLoop = false;
};
