#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"

/** A picture: a texture or material drawn in a colour. */
class UImage : public UWidget
{
	DECLARE_CLASS_INTRINSIC(UImage, UWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UImage() = default;
	FLinearColor ColorAndOpacity = FLinearColor::White;
};
