#pragma once

#include "CoreMinimal.h"

class FChildren;
class SWidget;

/** A place for one widget in a panel or a compound widget; the children that hold it are its owner. */
class FSlotBase
{
public:
	SLATECORE_API FSlotBase();
	SLATECORE_API FSlotBase(const FChildren& InParent);
	FSlotBase& operator=(const FSlotBase&) = delete;
	FSlotBase(const FSlotBase&) = delete;
	SLATECORE_API virtual ~FSlotBase();

	/** What declarative syntax gathers for a slot before the slot is built. */
	struct FSlotArguments
	{
	};

	/** The children that hold the slot; null until the slot is added to them. */
	const FChildren* GetOwner() const { return Owner; }
	/** A slot belongs to one owner for its life. */
	SLATECORE_API void SetOwner(const FChildren& Children);

	void AttachWidget(TSharedRef<SWidget>&& InWidget) { Widget = MoveTemp(InWidget); }
	void AttachWidget(const TSharedRef<SWidget>& InWidget) { Widget = InWidget; }
	/** Always a widget: SNullWidget while the slot has no content. */
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }

private:
	const FChildren* Owner;
	TSharedRef<SWidget> Widget;
};

/** A slot of type SlotType, filled with `Slot[ Content ]`, and the arguments `+ Panel::Slot()` gathers for one. */
template <typename SlotType>
class TSlotBase : public FSlotBase
{
public:
	using FSlotBase::FSlotBase;

	SlotType& operator[](TSharedRef<SWidget>&& InChildWidget)
	{
		this->AttachWidget(MoveTemp(InChildWidget));
		return static_cast<SlotType&>(*this);
	}
	SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		this->AttachWidget(InChildWidget);
		return static_cast<SlotType&>(*this);
	}

	/** Says that the slot is built within its owner (a compound widget's one slot) rather than given to it. */
	enum EConstructSlotIsFChildren { ConstructSlotIsFChildren };

	/**
	 * The slot being declared, with the content and settings given so far; the panel takes the slot from here when
	 * its own arguments are applied. Moved, never copied: it owns the slot until then.
	 */
	struct FSlotArguments : public FSlotBase::FSlotArguments
	{
	public:
		FSlotArguments(EConstructSlotIsFChildren) {}
		FSlotArguments(TUniquePtr<SlotType> InSlot) : Slot(MoveTemp(InSlot)) { check(Slot.Get()); }
		FSlotArguments(const FSlotArguments&) = delete;
		FSlotArguments& operator=(const FSlotArguments&) = delete;
		FSlotArguments(FSlotArguments&&) = default;
		FSlotArguments& operator=(FSlotArguments&&) = default;

		typename SlotType::FSlotArguments& operator[](TSharedRef<SWidget>&& InChildWidget)
		{
			ChildWidget = MoveTemp(InChildWidget);
			return Me();
		}
		typename SlotType::FSlotArguments& operator[](const TSharedRef<SWidget>& InChildWidget)
		{
			ChildWidget = InChildWidget;
			return Me();
		}

		void AttachWidget(const TSharedRef<SWidget>& InChildWidget) { ChildWidget = InChildWidget; }
		const TSharedPtr<SWidget>& GetAttachedWidget() const { return ChildWidget; }
		SlotType* GetSlot() const { return Slot.Get(); }
		TUniquePtr<SlotType> StealSlot() { return MoveTemp(Slot); }

		typename SlotType::FSlotArguments& Me() { return static_cast<typename SlotType::FSlotArguments&>(*this); }

	private:
		TUniquePtr<SlotType> Slot;
		TSharedPtr<SWidget> ChildWidget;
	};

	void Construct(const FChildren& SlotOwner, FSlotArguments&& InArgs)
	{
		if (InArgs.GetAttachedWidget())
		{
			AttachWidget(InArgs.GetAttachedWidget().ToSharedRef());
		}
		SetOwner(SlotOwner);
	}
};
