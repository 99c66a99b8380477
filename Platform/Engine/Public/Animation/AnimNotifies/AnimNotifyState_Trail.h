#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"

/** Draws a particle trail between two sockets while the state is active. */
class ENGINE_API UAnimNotifyState_Trail : public UAnimNotifyState
{
	DECLARE_CLASS_INTRINSIC(UAnimNotifyState_Trail, UAnimNotifyState, CLASS_Native, TEXT("/Script/Engine"))

public:
	UAnimNotifyState_Trail() = default;

	FName FirstSocketName;
	FName SecondSocketName;
	float WidthScale = 1.f;
};
