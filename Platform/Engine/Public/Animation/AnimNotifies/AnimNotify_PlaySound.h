#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNotifies/AnimNotify.h"

/** Plays a sound when the animation passes the notify. */
class UAnimNotify_PlaySound : public UAnimNotify
{
	DECLARE_CLASS_INTRINSIC(UAnimNotify_PlaySound, UAnimNotify, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UAnimNotify_PlaySound() = default;

	float VolumeMultiplier = 1.f;
	float PitchMultiplier = 1.f;
	bool bFollow = false;
	FName AttachName;
};
