#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"

/** A panel of one child. */
class UMG_API UContentWidget : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UContentWidget, UPanelWidget, CLASS_Abstract | CLASS_Native, TEXT("/Script/UMG"))

public:
	UContentWidget();

	UWidget* GetContent() const { return GetChildAt(0); }
	UPanelSlot* GetContentSlot() const { return Slots.IsEmpty() ? nullptr : Slots[0].Get(); }
	/** Replaces the child. */
	UPanelSlot* SetContent(UWidget* Content);
};
