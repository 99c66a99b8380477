/*
 * Applies the arguments that widgets have in common.
 */
#include "Widgets/SWidget.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	// An argument that was not given leaves the widget's existing value in place; the same holds
	// for the two below.
	if (Args._Visibility.IsSet())
	{
		Visibility = Args._Visibility;
	}
	if (Args._IsEnabled.IsSet())
	{
		EnabledState = Args._IsEnabled;
	}
	if (Args._ToolTipText.IsSet())
	{
		ToolTipText = Args._ToolTipText;
	}
	// Copied without a test, so an omitted tag overwrites the earlier one.
	Tag = Args._Tag;
}

void SWidget::SetVisibility(TAttribute<EVisibility> InVisibility)
{
	Visibility = MoveTemp(InVisibility);
}
