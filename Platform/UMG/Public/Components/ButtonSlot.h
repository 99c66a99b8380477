/*
 * Keeps the padding and alignment of a button's content, which is centred by default where a
 * border's content fills.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of the content of a button. */
class UButtonSlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UButtonSlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UButtonSlot() = default;
	FMargin Padding = FMargin(4.f, 2.f);
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Center;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Center;
};
