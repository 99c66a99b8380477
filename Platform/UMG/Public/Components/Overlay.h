#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/OverlaySlot.h"

/** A panel that draws its children on top of each other. */
class UMG_API UOverlay : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UOverlay, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"))

public:
	UOverlay() = default;

protected:
	UClass* GetSlotClass() const override;
};
