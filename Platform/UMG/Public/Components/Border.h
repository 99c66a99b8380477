#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Components/BorderSlot.h"

/** A box with a background around one child. */
class UMG_API UBorder : public UContentWidget
{
	DECLARE_CLASS_INTRINSIC(UBorder, UContentWidget, CLASS_Native, TEXT("/Script/UMG"))

public:
	UBorder() = default;
	FLinearColor ContentColorAndOpacity = FLinearColor::White;
	FMargin Padding = FMargin(4.f, 2.f);
	FLinearColor BrushColor = FLinearColor::White;
	TEnumAsByte<EHorizontalAlignment> HorizontalAlignment = HAlign_Fill;
	TEnumAsByte<EVerticalAlignment> VerticalAlignment = VAlign_Fill;

protected:
	UClass* GetSlotClass() const override;
};
