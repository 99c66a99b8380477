#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"

/** A picture: a texture or material drawn in a colour. */
class UMG_API UImage : public UWidget
{
	DECLARE_CLASS_INTRINSIC(UImage, UWidget, CLASS_Native, TEXT("/Script/UMG"))

public:
	UImage() = default;
	TObjectPtr<UObject> BrushResource;
	FVector2D DesiredSize = FVector2D(32.0, 32.0);
	FLinearColor ColorAndOpacity = FLinearColor::White;
};
