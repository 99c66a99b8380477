#pragma once

#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Types/SlateStructs.h"
#include "Widgets/SPanel.h"

/** A panel that stacks its slots along one direction; each slot sizes to its content or takes a share of the rest. */
class SBoxPanel : public SPanel
{
protected:
	/** A box slot: its child, padding, alignment, and its size rule along the box. */
	template <typename SlotType>
	class TSlot : public TBasicLayoutWidgetSlot<SlotType>, public TResizingWidgetSlotMixin<SlotType>
	{
	public:
		SLATE_SLOT_BEGIN_ARGS_OneMixin(TSlot, TBasicLayoutWidgetSlot<SlotType>, TResizingWidgetSlotMixin<SlotType>)
		SLATE_SLOT_END_ARGS()

	protected:
		TSlot() : TBasicLayoutWidgetSlot<SlotType>(HAlign_Fill, VAlign_Fill) {}

	public:
		void Construct(const FChildren& SlotOwner, FSlotArguments&& InArgs)
		{
			TBasicLayoutWidgetSlot<SlotType>::Construct(SlotOwner, MoveTemp(InArgs));
			TResizingWidgetSlotMixin<SlotType>::ConstructMixin(SlotOwner, MoveTemp(InArgs));
		}
	};

public:
	class FSlot : public TSlot<FSlot>
	{
	};

protected:
	/**
	 * A slot being declared with `Box->AddSlot()`: it joins the box when the statement that declares it ends. Each
	 * box keeps its own kind of slot, so the children are those of that kind.
	 */
	template <typename SlotType>
	struct FScopedWidgetSlotArguments : public SlotType::FSlotArguments
	{
	public:
		FScopedWidgetSlotArguments(TUniquePtr<SlotType> InSlot, TPanelChildren<SlotType>& InChildren, int32 InIndex)
			: SlotType::FSlotArguments(MoveTemp(InSlot)), Children(InChildren), Index(InIndex)
		{
		}
		FScopedWidgetSlotArguments() = delete;
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		FScopedWidgetSlotArguments& operator=(const FScopedWidgetSlotArguments&) = delete;
		FScopedWidgetSlotArguments(FScopedWidgetSlotArguments&&) = default;

		virtual ~FScopedWidgetSlotArguments()
		{
			// A moved-from declaration has no slot left to add.
			if (this->GetSlot())
			{
				Children.InsertSlot(MoveTemp(*this), Index);
			}
		}

	private:
		TPanelChildren<SlotType>& Children;
		int32 Index;
	};

	SBoxPanel() = default;
};

/** A box that stacks its children from left to right. */
class SHorizontalBox : public SBoxPanel
{
public:
	class FSlot : public SBoxPanel::TSlot<FSlot>
	{
	public:
		SLATE_SLOT_BEGIN_ARGS(FSlot, SBoxPanel::TSlot<FSlot>)
			/** The slot is as wide as its content. */
			FSlotArguments& AutoWidth()
			{
				_SizeParam = FAuto();
				return Me();
			}
			/** The slot takes this share of the width its auto-width siblings leave. */
			FSlotArguments& FillWidth(TAttribute<float> InStretchCoefficient)
			{
				_SizeParam = FStretch(MoveTemp(InStretchCoefficient));
				return Me();
			}
			FSlotArguments& MinWidth(TAttribute<float> InMinWidth)
			{
				_MinSize = MoveTemp(InMinWidth);
				return Me();
			}
			FSlotArguments& MaxWidth(TAttribute<float> InMaxWidth)
			{
				_MaxSize = MoveTemp(InMaxWidth);
				return Me();
			}
		SLATE_SLOT_END_ARGS()

		void SetAutoWidth() { SetSizeToAuto(); }
		void SetFillWidth(TAttribute<float> InStretchCoefficient) { SetSizeToStretch(MoveTemp(InStretchCoefficient)); }
		void SetMinWidth(TAttribute<float> InMinWidth) { SetMinSize(MoveTemp(InMinWidth)); }
		void SetMaxWidth(TAttribute<float> InMaxWidth) { SetMaxSize(MoveTemp(InMaxWidth)); }

		void Construct(const FChildren& SlotOwner, FSlotArguments&& InArgs) { SBoxPanel::TSlot<FSlot>::Construct(SlotOwner, MoveTemp(InArgs)); }
	};

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(MakeUnique<FSlot>()); }

	SLATE_BEGIN_ARGS(SHorizontalBox) {}
		SLATE_SLOT_ARGUMENT(SHorizontalBox::FSlot, Slots)
	SLATE_END_ARGS()

	using FScopedWidgetSlotArguments = SBoxPanel::FScopedWidgetSlotArguments<SHorizontalBox::FSlot>;
	/** Adds a slot at the end; declare it through the returned arguments. */
	FScopedWidgetSlotArguments AddSlot() { return InsertSlot(INDEX_NONE); }
	FScopedWidgetSlotArguments InsertSlot(int32 Index = INDEX_NONE) { return FScopedWidgetSlotArguments(MakeUnique<FSlot>(), this->Children, Index); }

	SLATECORE_API FSlot& GetSlot(int32 SlotIndex);
	SLATECORE_API const FSlot& GetSlot(int32 SlotIndex) const;
	int32 NumSlots() const { return Children.Num(); }
	bool IsValidSlotIndex(int32 Index) const { return Children.IsValidIndex(Index); }
	SLATECORE_API void ClearChildren();
	SLATECORE_API FChildren* GetChildren() override;

	SLATECORE_API void Construct(const FArguments& InArgs);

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
		SLATE_SLOT_BEGIN_ARGS(FSlot, SBoxPanel::TSlot<FSlot>)
			/** The slot is as tall as its content. */
			FSlotArguments& AutoHeight()
			{
				_SizeParam = FAuto();
				return Me();
			}
			/** The slot takes this share of the height its auto-height siblings leave. */
			FSlotArguments& FillHeight(TAttribute<float> InStretchCoefficient)
			{
				_SizeParam = FStretch(MoveTemp(InStretchCoefficient));
				return Me();
			}
			FSlotArguments& MinHeight(TAttribute<float> InMinHeight)
			{
				_MinSize = MoveTemp(InMinHeight);
				return Me();
			}
			FSlotArguments& MaxHeight(TAttribute<float> InMaxHeight)
			{
				_MaxSize = MoveTemp(InMaxHeight);
				return Me();
			}
		SLATE_SLOT_END_ARGS()

		void SetAutoHeight() { SetSizeToAuto(); }
		void SetFillHeight(TAttribute<float> InStretchCoefficient) { SetSizeToStretch(MoveTemp(InStretchCoefficient)); }
		void SetMinHeight(TAttribute<float> InMinHeight) { SetMinSize(MoveTemp(InMinHeight)); }
		void SetMaxHeight(TAttribute<float> InMaxHeight) { SetMaxSize(MoveTemp(InMaxHeight)); }

		void Construct(const FChildren& SlotOwner, FSlotArguments&& InArgs) { SBoxPanel::TSlot<FSlot>::Construct(SlotOwner, MoveTemp(InArgs)); }
	};

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(MakeUnique<FSlot>()); }

	SLATE_BEGIN_ARGS(SVerticalBox) {}
		SLATE_SLOT_ARGUMENT(SVerticalBox::FSlot, Slots)
	SLATE_END_ARGS()

	using FScopedWidgetSlotArguments = SBoxPanel::FScopedWidgetSlotArguments<SVerticalBox::FSlot>;
	/** Adds a slot at the end; declare it through the returned arguments. */
	FScopedWidgetSlotArguments AddSlot() { return InsertSlot(INDEX_NONE); }
	FScopedWidgetSlotArguments InsertSlot(int32 Index = INDEX_NONE) { return FScopedWidgetSlotArguments(MakeUnique<FSlot>(), this->Children, Index); }

	SLATECORE_API FSlot& GetSlot(int32 SlotIndex);
	SLATECORE_API const FSlot& GetSlot(int32 SlotIndex) const;
	int32 NumSlots() const { return Children.Num(); }
	bool IsValidSlotIndex(int32 Index) const { return Children.IsValidIndex(Index); }
	SLATECORE_API void ClearChildren();
	SLATECORE_API FChildren* GetChildren() override;

	SLATECORE_API void Construct(const FArguments& InArgs);

private:
	TPanelChildren<FSlot> Children;
};
