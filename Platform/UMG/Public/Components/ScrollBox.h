#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/ScrollBoxSlot.h"

/** A panel that scrolls its children. */
class UMG_API UScrollBox : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UScrollBox, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"))

public:
	UScrollBox() = default;
	bool AlwaysShowScrollbar = false;

protected:
	UClass* GetSlotClass() const override;
};
