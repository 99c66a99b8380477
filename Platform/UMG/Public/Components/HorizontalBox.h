#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/HorizontalBoxSlot.h"

/** A panel that lines its children up left to right. */
class UHorizontalBox : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UHorizontalBox, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UHorizontalBox() = default;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
