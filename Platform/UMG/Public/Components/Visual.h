#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** Base of widgets and the slots that hold them. */
class UVisual : public UObject
{
	DECLARE_CLASS_INTRINSIC(UVisual, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UVisual() = default;
};
