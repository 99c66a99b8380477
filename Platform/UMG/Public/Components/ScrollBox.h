/*
 * Declares a scrolling panel with a scrollbar setting, and overrides the slot class used for each
 * added child.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/ScrollBoxSlot.h"

/** A panel that scrolls its children. */
class UScrollBox : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UScrollBox, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UScrollBox() = default;
	bool AlwaysShowScrollbar = false;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
