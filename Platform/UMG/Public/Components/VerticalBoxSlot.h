/*
 * Keeps the padding, size rule and alignment of one child in a vertical box.
 */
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
	/* Automatic gives the child the height it needs. With Fill, children share the free height by
	   Value: values 1 and 3 take a quarter and three quarters. */
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;

	UMG_API FMargin GetPadding() const;
	UMG_API void SetPadding(FMargin InPadding);
	UMG_API FSlateChildSize GetSize() const;
	UMG_API void SetSize(FSlateChildSize InSize);
	UMG_API EHorizontalAlignment GetHorizontalAlignment() const;
	UMG_API void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	UMG_API EVerticalAlignment GetVerticalAlignment() const;
	UMG_API void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
};
