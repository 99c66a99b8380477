#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Types/SlateEnums.h"
#include "Widgets/SPanel.h"

/** A list of slots that scrolls when it is longer than the space it is given. Headless: keeps its slots in order. */
class SScrollBox : public SPanel
{
public:
	class FSlot : public TBasicLayoutWidgetSlot<FSlot>, public TResizingWidgetSlotMixin<FSlot>
	{
	public:
		SLATE_SLOT_BEGIN_ARGS_OneMixin(FSlot, TBasicLayoutWidgetSlot<FSlot>, TResizingWidgetSlotMixin<FSlot>)
			/** The slot is as long as its content along the scrolling direction. */
			FSlotArguments& AutoSize()
			{
				_SizeParam = FAuto();
				return Me();
			}
			/** The slot takes this share of the length its auto-sized siblings leave. */
			FSlotArguments& FillSize(TAttribute<float> InStretchCoefficient)
			{
				_SizeParam = FStretch(MoveTemp(InStretchCoefficient));
				return Me();
			}
		SLATE_SLOT_END_ARGS()

		FSlot() : TBasicLayoutWidgetSlot<FSlot>(HAlign_Fill, VAlign_Fill) {}

		void Construct(const FChildren& SlotOwner, FSlotArguments&& InArgs)
		{
			TBasicLayoutWidgetSlot<FSlot>::Construct(SlotOwner, MoveTemp(InArgs));
			TResizingWidgetSlotMixin<FSlot>::ConstructMixin(SlotOwner, MoveTemp(InArgs));
		}
	};

	SLATE_BEGIN_ARGS(SScrollBox) : _Orientation(Orient_Vertical) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
		SLATE_ARGUMENT(EOrientation, Orientation)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	static SLATE_API FSlot::FSlotArguments Slot();

	using FScopedWidgetSlotArguments = TPanelChildren<FSlot>::FScopedWidgetSlotArguments;
	/** Adds a slot at the end; declare it through the returned arguments. */
	SLATE_API FScopedWidgetSlotArguments AddSlot();

	SLATE_API const FSlot& GetSlot(int32 SlotIndex) const;
	SLATE_API int32 NumSlots() const;
	SLATE_API void ClearChildren();
	SLATE_API EOrientation GetOrientation();
	FChildren* GetChildren() override { return &Children; }

private:
	TPanelChildren<FSlot> Children;
	EOrientation Orientation = Orient_Vertical;
};
