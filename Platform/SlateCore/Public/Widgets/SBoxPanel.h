#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Types/SlateStructs.h"
#include "Widgets/SPanel.h"

/** A panel that stacks its slots along one direction; each slot sizes to its content or takes a share of the rest. */
class SBoxPanel : public SPanel
{
public:
	/** A box slot: its child, padding, alignment, and its size rule along the box. */
	template <typename SlotType>
	class TSlot : public TBasicLayoutWidgetSlot<SlotType>
	{
	public:
		const FSizeParam& GetSizeParam() const { return SizeParam; }
		float GetMaxSize() const { return MaxSize; }

	protected:
		FSizeParam SizeParam;
		float MaxSize = 0.0f;
	};

protected:
	SBoxPanel() = default;
};

/** A box that stacks its children from left to right. */
class SHorizontalBox : public SBoxPanel
{
public:
	class FSlot : public SBoxPanel::TSlot<FSlot>
	{
	public:
		/** The slot is as wide as its content. */
		FSlot& AutoWidth()
		{
			SizeParam = FSizeParam(FSizeParam::SizeRule_Auto, 0.0f);
			return *this;
		}
		/** The slot takes this share of the width its auto-width siblings leave. */
		FSlot& FillWidth(float StretchCoefficient)
		{
			SizeParam = FSizeParam(FSizeParam::SizeRule_Stretch, StretchCoefficient);
			return *this;
		}
		FSlot& MaxWidth(float InMaxWidth)
		{
			MaxSize = InMaxWidth;
			return *this;
		}
	};

	static FSlot Slot() { return FSlot(); }

	SLATE_BEGIN_ARGS(SHorizontalBox) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SLATECORE_API void Construct(const FArguments& InArgs);

	/** Adds a slot at the end; fill it through the returned slot. */
	FSlot& AddSlot() { return Children.AddSlot(FSlot()); }
	int32 NumSlots() const { return Children.Num(); }
	const FSlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }
	void ClearChildren() { Children.Empty(); }
	FChildren* GetChildren() override { return &Children; }

private:
	TPanelChildren<FSlot> Children;
};

/** A box that stacks its children from top to bottom. */
class SVerticalBox : public SBoxPanel
{
public:
	class FSlot : public SBoxPanel::TSlot<FSlot>
	{
	public:
		/** The slot is as tall as its content. */
		FSlot& AutoHeight()
		{
			SizeParam = FSizeParam(FSizeParam::SizeRule_Auto, 0.0f);
			return *this;
		}
		/** The slot takes this share of the height its auto-height siblings leave. */
		FSlot& FillHeight(float StretchCoefficient)
		{
			SizeParam = FSizeParam(FSizeParam::SizeRule_Stretch, StretchCoefficient);
			return *this;
		}
		FSlot& MaxHeight(float InMaxHeight)
		{
			MaxSize = InMaxHeight;
			return *this;
		}
	};

	static FSlot Slot() { return FSlot(); }

	SLATE_BEGIN_ARGS(SVerticalBox) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SLATECORE_API void Construct(const FArguments& InArgs);

	/** Adds a slot at the end; fill it through the returned slot. */
	FSlot& AddSlot() { return Children.AddSlot(FSlot()); }
	int32 NumSlots() const { return Children.Num(); }
	const FSlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }
	void ClearChildren() { Children.Empty(); }
	FChildren* GetChildren() override { return &Children; }

private:
	TPanelChildren<FSlot> Children;
};
