#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimCompositeBase.h"

/** Animations joined end to end on one track, played as one. */
class UAnimComposite : public UAnimCompositeBase
{
	DECLARE_CLASS_INTRINSIC(UAnimComposite, UAnimCompositeBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimComposite() = default;

	FAnimTrack AnimationTrack;
};
