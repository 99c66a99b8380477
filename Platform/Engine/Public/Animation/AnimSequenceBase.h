#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimationAsset.h"

/** Base of animations that play over time. */
class ENGINE_API UAnimSequenceBase : public UAnimationAsset
{
	DECLARE_CLASS_INTRINSIC(UAnimSequenceBase, UAnimationAsset, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UAnimSequenceBase() = default;

	float SequenceLength = 0.f;
	float RateScale = 1.f;

	float GetPlayLength() const { return SequenceLength; }
};
