/*
 * Declares a one-child panel with its own colours, padding and alignment. It overrides
 * GetSlotClass, which AddChild asks for the class of slot to make.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Components/BorderSlot.h"

/** A box with a background around one child. */
class UBorder : public UContentWidget
{
	DECLARE_CLASS_INTRINSIC(UBorder, UContentWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UBorder() = default;
	FLinearColor ContentColorAndOpacity = FLinearColor::White;
	/* 4 at left and right, 2 at top and bottom. */
	FMargin Padding = FMargin(4.f, 2.f);
	FLinearColor BrushColor = FLinearColor::White;
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
