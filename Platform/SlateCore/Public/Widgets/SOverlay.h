#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Widgets/SPanel.h"

/** A panel whose children lie on top of one another, the first at the bottom. */
class SOverlay : public SPanel
{
public:
	class FOverlaySlot : public TBasicLayoutWidgetSlot<FOverlaySlot>
	{
	};

	SLATECORE_API static FOverlaySlot Slot() { return FOverlaySlot(); }

	SLATE_BEGIN_ARGS(SOverlay) {}
		SLATE_SLOT_ARGUMENT(FOverlaySlot, Slots)
	SLATE_END_ARGS()

	SLATECORE_API void Construct(const FArguments& InArgs);

	/** Adds a layer on top; fill it through the returned slot. */
	FOverlaySlot& AddSlot() { return Children.AddSlot(FOverlaySlot()); }
	int32 GetNumWidgets() const { return Children.Num(); }
	const FOverlaySlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }
	FChildren* GetChildren() override { return &Children; }

private:
	TPanelChildren<FOverlaySlot> Children;
};
