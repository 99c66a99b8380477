#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/ChildrenBase.h"
#include "SlotBase.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

/** The one child of a widget, held in the widget's one slot: the slot and the children are the same object. */
template <typename SlotType>
class TSingleWidgetChildrenWithSlot : public FChildren, protected TSlotBase<SlotType>
{
public:
	// Headless: nothing is laid out, so the owner is not kept.
	TSingleWidgetChildrenWithSlot(SWidget* InOwner) : TSlotBase<SlotType>(static_cast<const FChildren&>(*this)) {}
	TSingleWidgetChildrenWithSlot(std::nullptr_t) = delete;

	int32 Num() const override { return 1; }
	TSharedRef<SWidget> GetChildAt(int32 ChildIndex) override
	{
		check(ChildIndex == 0);
		return this->GetWidget();
	}
	TSharedRef<const SWidget> GetChildAt(int32 ChildIndex) const override
	{
		check(ChildIndex == 0);
		return this->GetWidget();
	}

	using TSlotBase<SlotType>::AttachWidget;
	using TSlotBase<SlotType>::GetWidget;

	SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		this->AttachWidget(InChildWidget);
		return static_cast<SlotType&>(*this);
	}
};

/** A widget's one slot with padding and alignment, set on the slot: `ChildSlot.Padding(4).HAlign(HAlign_Center)[ Content ]`. */
class FSingleWidgetChildrenWithBasicLayoutSlot : public TSingleWidgetChildrenWithSlot<FSingleWidgetChildrenWithBasicLayoutSlot>,
	public TPaddingSingleWidgetSlotMixin<FSingleWidgetChildrenWithBasicLayoutSlot>,
	public TAlignmentSingleWidgetSlotMixin<FSingleWidgetChildrenWithBasicLayoutSlot>
{
public:
	template <typename WidgetType, typename = std::enable_if_t<std::is_base_of_v<SWidget, WidgetType>>>
	FSingleWidgetChildrenWithBasicLayoutSlot(WidgetType* InOwner)
		: TSingleWidgetChildrenWithSlot<FSingleWidgetChildrenWithBasicLayoutSlot>(InOwner)
		, TPaddingSingleWidgetSlotMixin<FSingleWidgetChildrenWithBasicLayoutSlot>(*InOwner)
		, TAlignmentSingleWidgetSlotMixin<FSingleWidgetChildrenWithBasicLayoutSlot>(*InOwner)
	{
	}
};

/** The slots of a panel, in order; each slot holds one child widget (slots keep their address while the panel lives). */
template <typename SlotType>
class TPanelChildren final : public FChildren
{
public:
	int32 Num() const override { return Children.Num(); }
	TSharedRef<SWidget> GetChildAt(int32 Index) override { return Children[Index]->GetWidget(); }
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return Children[Index]->GetWidget(); }

	/** Builds the declared slot into this panel; returns its index. */
	int32 AddSlot(typename SlotType::FSlotArguments&& SlotArgument)
	{
		return InsertSlot(MoveTemp(SlotArgument), INDEX_NONE);
	}
	void AddSlots(TArray<typename SlotType::FSlotArguments> SlotArguments)
	{
		for (typename SlotType::FSlotArguments& Argument : SlotArguments)
		{
			AddSlot(MoveTemp(Argument));
		}
	}
	/** Builds the declared slot in at Index (INDEX_NONE: at the end); returns its index. */
	int32 InsertSlot(typename SlotType::FSlotArguments&& SlotArgument, int32 Index)
	{
		TUniquePtr<SlotType> NewSlot = SlotArgument.StealSlot();
		check(NewSlot.Get());
		NewSlot->Construct(*this, MoveTemp(SlotArgument));
		if (Index == INDEX_NONE)
		{
			return Children.Add(MoveTemp(NewSlot));
		}
		Children.Insert(MoveTemp(NewSlot), Index);
		return Index;
	}
	void RemoveAt(int32 Index) { Children.RemoveAt(Index); }
	void Empty() { Children.Empty(); }
	bool IsValidIndex(int32 Index) const { return Children.IsValidIndex(Index); }
	const SlotType& operator[](int32 Index) const { return *Children[Index]; }
	SlotType& operator[](int32 Index) { return *Children[Index]; }

	/** A slot being declared with `Panel->AddSlot()`: it joins the panel when the statement that declares it ends. */
	struct FScopedWidgetSlotArguments final : public SlotType::FSlotArguments
	{
	public:
		FScopedWidgetSlotArguments(TUniquePtr<SlotType> InSlot, TPanelChildren<SlotType>& InChildren, int32 InIndex)
			: SlotType::FSlotArguments(MoveTemp(InSlot)), Children(InChildren), Index(InIndex)
		{
		}
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		FScopedWidgetSlotArguments& operator=(const FScopedWidgetSlotArguments&) = delete;
		FScopedWidgetSlotArguments(FScopedWidgetSlotArguments&&) = default;

		~FScopedWidgetSlotArguments()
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

private:
	TArray<TUniquePtr<SlotType>> Children;
};
