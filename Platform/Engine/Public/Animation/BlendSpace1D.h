#pragma once

#include "CoreMinimal.h"
#include "Animation/BlendSpace.h"

/** A blend space along one parameter (only the first axis is used). */
class UBlendSpace1D : public UBlendSpace
{
	DECLARE_CLASS_INTRINSIC(UBlendSpace1D, UBlendSpace, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlendSpace1D() = default;

	/** Scale the animation's speed by the parameter instead of blending. */
	bool bScaleAnimation = false;
};
