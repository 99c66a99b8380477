/*
 * Supplies the shared empty child list, where asking for a child fails a check whatever the index;
 * the null widget only satisfies the return type when checks are compiled out.
 */
#include "Layout/ChildrenBase.h"
#include "Widgets/SNullWidget.h"

FNoChildren FNoChildren::NoChildrenInstance;

TSharedRef<SWidget> FNoChildren::GetChildAt(int32 Index)
{
	check(false);
	return SNullWidget::NullWidget;
}

TSharedRef<const SWidget> FNoChildren::GetChildAt(int32 Index) const
{
	check(false);
	return SNullWidget::NullWidget;
}
