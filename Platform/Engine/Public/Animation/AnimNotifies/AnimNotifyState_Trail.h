#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"

/** Draws a particle trail between two sockets while the state is active. */
class UAnimNotifyState_Trail : public UAnimNotifyState
{
	DECLARE_CLASS_INTRINSIC(UAnimNotifyState_Trail, UAnimNotifyState, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimNotifyState_Trail() = default;

	FName FirstSocketName;
	FName SecondSocketName;
	float WidthScale = 1.f;
};
