#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

/** The one child slot of a compound widget; `ChildSlot[ Content ]` fills it. It is also the widget's children. */
class SLATECORE_API FCompoundWidgetOneChildSlot : public TBasicLayoutWidgetSlot<FCompoundWidgetOneChildSlot>, public FChildren
{
public:
	int32 Num() const override { return 1; }
	TSharedRef<SWidget> GetChildAt(int32 Index) override { return Widget; }
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return Widget; }
};

/** A widget made of one child widget. */
class SCompoundWidget : public SWidget
{
public:
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	FChildren* GetChildren() override { return &ChildSlot; }

protected:
	SCompoundWidget() = default;

	FCompoundWidgetOneChildSlot ChildSlot;
};
