#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Types/SlateEnums.h"
#include "Widgets/SPanel.h"

/** A list of slots that scrolls when it is longer than the space it is given. Headless: keeps its slots in order. */
class SScrollBox : public SPanel
{
public:
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>
	{
	};

	SLATE_API static FSlot Slot() { return FSlot(); }

	SLATE_BEGIN_ARGS(SScrollBox) : _Orientation(Orient_Vertical) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_ARGUMENT(EOrientation, Orientation)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	/** Adds a slot at the end; fill it through the returned slot. */
	FSlot& AddSlot() { return Children.AddSlot(FSlot()); }
	int32 NumSlots() const { return Children.Num(); }
	const FSlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }
	void ClearChildren() { Children.Empty(); }
	EOrientation GetOrientation() const { return Orientation; }
	FChildren* GetChildren() override { return &Children; }

private:
	TPanelChildren<FSlot> Children;
	EOrientation Orientation = Orient_Vertical;
};
