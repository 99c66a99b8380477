#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of the content of a border. */
class UMG_API UBorderSlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UBorderSlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"))

public:
	UBorderSlot() = default;
	FMargin Padding = FMargin(4.f, 2.f);
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;
};
