#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/HorizontalBoxSlot.h"

/** A panel that lines its children up left to right. */
class UMG_API UHorizontalBox : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UHorizontalBox, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"))

public:
	UHorizontalBox() = default;

protected:
	UClass* GetSlotClass() const override;
};
