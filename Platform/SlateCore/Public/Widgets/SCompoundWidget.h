#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"

/** The one child slot of a compound widget; `ChildSlot[ Content ]` fills it. */
class SLATECORE_API FCompoundWidgetOneChildSlot
{
public:
	FCompoundWidgetOneChildSlot& operator[](const TSharedRef<SWidget>& InChild)
	{
		Widget = InChild;
		return *this;
	}
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }

private:
	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

/** A widget made of one child widget. */
class SLATECORE_API SCompoundWidget : public SWidget
{
public:
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }

protected:
	SCompoundWidget() = default;

	FCompoundWidgetOneChildSlot ChildSlot;
};
