/*
 * Limits a panel to one child, with shortcuts to read or replace it. The constructor turns off
 * multiple children, which makes AddChild refuse a second one.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"

/** A panel of one child. */
class UContentWidget : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UContentWidget, UPanelWidget, CLASS_Abstract | CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UContentWidget();

	UMG_API UWidget* GetContent() const { return GetChildAt(0); }
	UMG_API UPanelSlot* GetContentSlot() const { return Slots.IsEmpty() ? nullptr : Slots[0].Get(); }
	/** Replaces the child. */
	UMG_API UPanelSlot* SetContent(UWidget* Content);
};
