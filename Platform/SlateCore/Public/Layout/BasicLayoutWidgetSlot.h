#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "Types/SlateEnums.h"
#include "Widgets/SNullWidget.h"

/**
 * A slot of a panel: one child widget with its padding and its alignment in the slot. SlotType is the slot class
 * itself, so that the setters chain as `+ SVerticalBox::Slot().Padding(4).HAlign(HAlign_Right)[ Content ]`.
 */
template <typename SlotType>
class TBasicLayoutWidgetSlot
{
public:
	SlotType& operator[](const TSharedRef<SWidget>& InWidget)
	{
		Widget = InWidget;
		return Me();
	}
	SlotType& Padding(const TAttribute<FMargin>& InPadding)
	{
		SlotPadding = InPadding;
		return Me();
	}
	SlotType& Padding(float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
	SlotType& Padding(float Horizontal, float Vertical) { return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical))); }
	SlotType& Padding(float Left, float Top, float Right, float Bottom) { return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom))); }
	SlotType& HAlign(EHorizontalAlignment InHAlignment)
	{
		HAlignment = InHAlignment;
		return Me();
	}
	SlotType& VAlign(EVerticalAlignment InVAlignment)
	{
		VAlignment = InVAlignment;
		return Me();
	}

	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	FMargin GetPadding() const { return SlotPadding.Get(FMargin()); }
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }

protected:
	SlotType& Me() { return static_cast<SlotType&>(*this); }

	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
	TAttribute<FMargin> SlotPadding;
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
};
