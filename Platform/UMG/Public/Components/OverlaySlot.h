/*
 * Keeps the padding and alignment of one overlay child. By default the child fills the overlay in
 * both directions.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of a widget in an overlay. */
class UOverlaySlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UOverlaySlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UOverlaySlot() = default;
	FMargin Padding;
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;

	FMargin GetPadding() const { return Padding; }
	/* The setters only store the value; the fields are public too, so writing them directly has
	   the same effect. */
	void SetPadding(FMargin InPadding) { Padding = InPadding; }
	EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment) { HorizontalAlignment = InHorizontalAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment) { VerticalAlignment = InVerticalAlignment; }
};
