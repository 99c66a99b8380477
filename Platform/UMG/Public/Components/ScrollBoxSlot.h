/*
 * Keeps the padding, alignment and size rule of one scroll box child.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of a widget in a scroll box. */
class UScrollBoxSlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UScrollBoxSlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UScrollBoxSlot() = default;
	FMargin Padding;
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;

	UMG_API FSlateChildSize GetSize() const;
	UMG_API void SetSize(FSlateChildSize InSize);

private:
	/* Automatic is given explicitly because a default FSlateChildSize uses Fill. Value stays 1. */
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
};
