/*
 * Keeps the padding and alignment of a border's content. The fields are protected, so outside code
 * goes through the getters and setters.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"

/** The place of the content of a border. */
class UBorderSlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UBorderSlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UBorderSlot() = default;

	UMG_API FMargin GetPadding() const;
	UMG_API void SetPadding(FMargin InPadding);
	UMG_API EHorizontalAlignment GetHorizontalAlignment() const;
	UMG_API void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	UMG_API EVerticalAlignment GetVerticalAlignment() const;
	UMG_API void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

protected:
	/* These defaults equal those of UBorder's own fields, but the two sets are separate members. */
	FMargin Padding = FMargin(4.f, 2.f);
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;
};
