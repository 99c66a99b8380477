/*
 * Starts a slot with the null widget as content, so Widget refers to a real widget even before one
 * is attached.
 */
#include "SlotBase.h"
#include "Widgets/SNullWidget.h"

FSlotBase::FSlotBase() : Owner(nullptr), Widget(SNullWidget::NullWidget)
{
}

FSlotBase::FSlotBase(const FChildren& InParent) : Owner(&InParent), Widget(SNullWidget::NullWidget)
{
}

FSlotBase::~FSlotBase() = default;

void FSlotBase::SetOwner(const FChildren& Children)
{
	// Setting the same owner twice is allowed; handing an owned slot to another owner fails here.
	check(Owner == nullptr || Owner == &Children);
	Owner = &Children;
}
