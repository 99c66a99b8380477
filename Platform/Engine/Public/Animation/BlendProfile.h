#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** Per-bone scales of a blend's time or weight, made on a skeleton; anim nodes name one to shape their blends. */
class UBlendProfile : public UObject
{
	DECLARE_CLASS_INTRINSIC(UBlendProfile, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlendProfile() = default;
};
