/*
 * Holds a bar's fill fraction and colour; Percent runs from 0 to 1, so half full is 0.5.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"

/** A bar filled to a fraction. */
class UProgressBar : public UWidget
{
	DECLARE_CLASS_INTRINSIC(UProgressBar, UWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UProgressBar() = default;
	float Percent = 0.f;
	FLinearColor FillColorAndOpacity = FLinearColor::White;
};
