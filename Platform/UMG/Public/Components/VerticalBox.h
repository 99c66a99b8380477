#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/VerticalBoxSlot.h"

/** A panel that stacks its children top to bottom. */
class UMG_API UVerticalBox : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UVerticalBox, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"))

public:
	UVerticalBox() = default;

protected:
	UClass* GetSlotClass() const override;
};
