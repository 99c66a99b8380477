#pragma once

#include "CoreMinimal.h"
#include "Animation/BlendSpace.h"

/** A two-axis blend space of additive aim poses (yaw and pitch). */
class ENGINE_API UAimOffsetBlendSpace : public UBlendSpace
{
	DECLARE_CLASS_INTRINSIC(UAimOffsetBlendSpace, UBlendSpace, CLASS_Native, TEXT("/Script/Engine"))

public:
	UAimOffsetBlendSpace() = default;
};
