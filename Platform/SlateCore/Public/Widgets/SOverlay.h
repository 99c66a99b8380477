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
	public:
		FOverlaySlot(int32 InZOrder) : TBasicLayoutWidgetSlot<FOverlaySlot>(HAlign_Fill, VAlign_Fill), ZOrder(InZOrder) {}

		SLATE_SLOT_BEGIN_ARGS(FOverlaySlot, TBasicLayoutWidgetSlot<FOverlaySlot>)
		SLATE_SLOT_END_ARGS()

		int32 GetZOrder() const { return ZOrder; }

	private:
		int32 ZOrder;
	};

	SLATE_BEGIN_ARGS(SOverlay) {}
		SLATE_SLOT_ARGUMENT(SOverlay::FOverlaySlot, Slots)
	SLATE_END_ARGS()

	SLATECORE_API void Construct(const FArguments& InArgs);

	SLATECORE_API int32 GetNumWidgets() const;

	/** Declares a layer; layers lie in the order they are declared. */
	static SLATECORE_API FOverlaySlot::FSlotArguments Slot(int32 ZOrder = 0);

	const FOverlaySlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }
	SLATECORE_API FChildren* GetChildren() override;

protected:
	TPanelChildren<FOverlaySlot> Children;
};
