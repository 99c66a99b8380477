#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of a widget in an overlay. */
class UMG_API UOverlaySlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UOverlaySlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"))

public:
	UOverlaySlot() = default;
	FMargin Padding;
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;
};
