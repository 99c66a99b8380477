#pragma once

#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

/** A widget made of one child widget. */
class SCompoundWidget : public SWidget
{
public:
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	FChildren* GetChildren() override { return &ChildSlot; }

protected:
	SCompoundWidget() : ChildSlot(this) {}

	/** The one child slot; `ChildSlot[ Content ]` fills it. It is also the widget's children. */
	struct FCompoundWidgetOneChildSlot : ::FSingleWidgetChildrenWithBasicLayoutSlot
	{
		friend SCompoundWidget;
		using ::FSingleWidgetChildrenWithBasicLayoutSlot::FSingleWidgetChildrenWithBasicLayoutSlot;
	};

	FCompoundWidgetOneChildSlot ChildSlot;
};
