#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/VerticalBoxSlot.h"

/** A panel that stacks its children top to bottom. */
class UVerticalBox : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UVerticalBox, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UVerticalBox() = default;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
