#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/CanvasPanelSlot.h"

/** A panel that places each child at a position, anchored to the canvas. */
class UCanvasPanel : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UCanvasPanel, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UCanvasPanel() = default;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
