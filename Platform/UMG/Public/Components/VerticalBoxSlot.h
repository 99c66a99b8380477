#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of a widget in a vertical box. */
class UVerticalBoxSlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UVerticalBoxSlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UVerticalBoxSlot() = default;
	FMargin Padding;
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;

	FMargin GetPadding() const { return Padding; }
	void SetPadding(FMargin InPadding) { Padding = InPadding; }
	FSlateChildSize GetSize() const { return Size; }
	void SetSize(FSlateChildSize InSize) { Size = InSize; }
	EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment) { HorizontalAlignment = InHorizontalAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment) { VerticalAlignment = InVerticalAlignment; }
};
