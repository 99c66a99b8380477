#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"

/** Empty space of a set size. */
class USpacer : public UWidget
{
	DECLARE_CLASS_INTRINSIC(USpacer, UWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	USpacer() = default;
	FVector2D Size = FVector2D(1.0, 1.0);
};
