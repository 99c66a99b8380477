#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/OverlaySlot.h"

/** A panel that draws its children on top of each other. */
class UOverlay : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UOverlay, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UOverlay() = default;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
