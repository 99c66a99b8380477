#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/CanvasPanelSlot.h"

/** A panel that places each child at a position, anchored to the canvas. */
class UMG_API UCanvasPanel : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UCanvasPanel, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"))

public:
	UCanvasPanel() = default;

protected:
	UClass* GetSlotClass() const override;
};
