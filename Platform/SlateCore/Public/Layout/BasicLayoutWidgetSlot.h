/*
 * Provides the alignment, padding and sizing settings that slot classes combine through
 * inheritance. For panel slots, chained calls first collect values in an argument object; when the
 * slot is built, ConstructMixin() moves the values that were given into the slot and leaves its
 * defaults for the rest. The single-slot variants skip that stage and write straight to the slot.
 * Each mixin takes the final slot class as its template parameter, so that a chained call returns
 * the full type and the next setting can follow.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "Misc/Optional.h"
#include "SlotBase.h"
#include "Types/SlateEnums.h"
#include "Types/SlateStructs.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

/**
 * The mixins give a slot one kind of setting each: the setting itself, read and changed on the built slot, and the
 * argument that gives it while the slot is declared (`+ SVerticalBox::Slot().HAlign(HAlign_Right)`). MixedIntoType
 * is the slot class the mixin is part of.
 */

/** How a panel slot's content lies in the slot's space when it is smaller than that space. */
template <typename MixedIntoType>
class TAlignmentWidgetSlotMixin
{
public:
	/* Content fills the slot in both directions unless told otherwise. */
	TAlignmentWidgetSlotMixin() : HAlignment(HAlign_Fill), VAlignment(VAlign_Fill) {}
	TAlignmentWidgetSlotMixin(const EHorizontalAlignment InHAlign, const EVerticalAlignment InVAlign)
		: HAlignment(InHAlign), VAlignment(InVAlign)
	{
	}

	/* Becomes a base of the slot's FSlotArguments, next to the argument parts of other mixins. */
	struct FSlotArgumentsMixin
	{
	private:
		friend TAlignmentWidgetSlotMixin;

	public:
		typename MixedIntoType::FSlotArguments& HAlign(EHorizontalAlignment InHAlignment)
		{
			_HAlignment = InHAlignment;
			/* Valid only because MixedIntoType::FSlotArguments derives from this struct; returning
			   the full type lets a call from another mixin follow in the chain. */
			return static_cast<typename MixedIntoType::FSlotArguments&>(*this);
		}
		typename MixedIntoType::FSlotArguments& VAlign(EVerticalAlignment InVAlignment)
		{
			_VAlignment = InVAlignment;
			return static_cast<typename MixedIntoType::FSlotArguments&>(*this);
		}

	private:
		/* Optional, so that a setting never declared can be told apart from one declared as fill. */
		TOptional<EHorizontalAlignment> _HAlignment;
		TOptional<EVerticalAlignment> _VAlignment;
	};

protected:
	void ConstructMixin(const FChildren& SlotOwner, FSlotArgumentsMixin&& InArgs)
	{
		/* Get() falls back on the current value: a slot constructed with HAlign_Right and declared
		   with only VAlign(VAlign_Top) stays right-aligned and becomes top-aligned. */
		HAlignment = InArgs._HAlignment.Get(HAlignment);
		VAlignment = InArgs._VAlignment.Get(VAlignment);
	}

public:
	void SetHorizontalAlignment(EHorizontalAlignment Alignment) { HAlignment = Alignment; }
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	void SetVerticalAlignment(EVerticalAlignment Alignment) { VAlignment = Alignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }

private:
	EHorizontalAlignment HAlignment;
	EVerticalAlignment VAlignment;
};

/** The alignment of a widget's one built-in slot, set on the slot itself (`ChildSlot.HAlign(HAlign_Center)`). */
template <typename MixedIntoType>
class TAlignmentSingleWidgetSlotMixin
{
public:
	/* Accepts only widgets. Without the constraint, copying a non-const mixin would pick this
	   template over the copy constructor. The parent itself is not used or kept. */
	template <typename WidgetType, typename = std::enable_if_t<std::is_base_of_v<SWidget, WidgetType>>>
	TAlignmentSingleWidgetSlotMixin(WidgetType& InParent) : HAlignment(HAlign_Fill), VAlignment(VAlign_Fill)
	{
	}

	MixedIntoType& HAlign(EHorizontalAlignment InHAlignment)
	{
		HAlignment = InHAlignment;
		/* The slot class must derive from this mixin for the cast to hold; the result is the slot
		   itself, so the change has already taken effect. */
		return *static_cast<MixedIntoType*>(this);
	}
	MixedIntoType& VAlign(EVerticalAlignment InVAlignment)
	{
		VAlignment = InVAlignment;
		return *static_cast<MixedIntoType*>(this);
	}

	void SetHorizontalAlignment(EHorizontalAlignment Alignment) { HAlignment = Alignment; }
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	void SetVerticalAlignment(EVerticalAlignment Alignment) { VAlignment = Alignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }

private:
	EHorizontalAlignment HAlignment;
	EVerticalAlignment VAlignment;
};

/** The space a panel slot leaves around its content. */
template <typename MixedIntoType>
class TPaddingWidgetSlotMixin
{
public:
	TPaddingWidgetSlotMixin() = default;
	TPaddingWidgetSlotMixin(const FMargin& Margin) : SlotPadding(Margin) {}

	/* Collects the padding while the slot is declared; the shorter overloads all end in the one
	   that takes an attribute. */
	struct FSlotArgumentsMixin
	{
	private:
		friend TPaddingWidgetSlotMixin;
		TAttribute<FMargin> _Padding;

	public:
		/* Takes an attribute, so padding can be a fixed margin or bound to a function. A later
		   call in the same chain replaces an earlier one. */
		typename MixedIntoType::FSlotArguments& Padding(TAttribute<FMargin> InPadding)
		{
			_Padding = MoveTemp(InPadding);
			return static_cast<typename MixedIntoType::FSlotArguments&>(*this);
		}
		typename MixedIntoType::FSlotArguments& Padding(float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
		typename MixedIntoType::FSlotArguments& Padding(float Horizontal, float Vertical)
		{
			/* Padding(4, 2) means 4 on the left and right and 2 at the top and bottom. */
			return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical)));
		}
		typename MixedIntoType::FSlotArguments& Padding(float Left, float Top, float Right, float Bottom)
		{
			return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom)));
		}
	};

protected:
	void ConstructMixin(const FChildren& SlotOwner, FSlotArgumentsMixin&& InArgs)
	{
		/* An undeclared padding must not overwrite the margin that the slot's constructor may have
		   set. */
		if (InArgs._Padding.IsSet())
		{
			SlotPadding = MoveTemp(InArgs._Padding);
		}
	}

public:
	void SetPadding(TAttribute<FMargin> InPadding) { SlotPadding = MoveTemp(InPadding); }
	/* Reads a bound attribute anew on each call, and gives an empty margin when no padding was
	   set. */
	FMargin GetPadding() const { return SlotPadding.Get(FMargin()); }

private:
	TAttribute<FMargin> SlotPadding;
};

/** The padding of a widget's one built-in slot, set on the slot itself (`ChildSlot.Padding(4)`). */
template <typename MixedIntoType>
class TPaddingSingleWidgetSlotMixin
{
public:
	/* Restricted to widgets for the same reason as the alignment variant, and likewise keeps no
	   link to the parent. */
	template <typename WidgetType, typename = std::enable_if_t<std::is_base_of_v<SWidget, WidgetType>>>
	TPaddingSingleWidgetSlotMixin(WidgetType& InParent)
	{
	}

	/* Stores the padding at once, since a built-in slot already exists and has no declaration
	   stage. */
	MixedIntoType& Padding(TAttribute<FMargin> InPadding)
	{
		SetPadding(MoveTemp(InPadding));
		return *static_cast<MixedIntoType*>(this);
	}
	MixedIntoType& Padding(float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
	MixedIntoType& Padding(float Horizontal, float Vertical) { return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical))); }
	MixedIntoType& Padding(float Left, float Top, float Right, float Bottom)
	{
		return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom)));
	}

	void SetPadding(TAttribute<FMargin> InPadding) { SlotPadding = MoveTemp(InPadding); }
	FMargin GetPadding() const { return SlotPadding.Get(FMargin()); }

protected:
	/* Protected, so a slot class built on this mixin can reach the attribute itself and not just
	   its current value. */
	TAttribute<FMargin> SlotPadding;
};

/** How much of a box's length a box slot takes: its content's size, or a share of what the other slots leave. */
template <typename MixedIntoType>
class TResizingWidgetSlotMixin
{
public:
	/* A slot stretches with a coefficient of 1 unless declared otherwise. In Slate's box panels a
	   maximum size of 0 means no limit. */
	TResizingWidgetSlotMixin() : SizeRule(FSizeParam::SizeRule_Stretch), SizeValue(1.0f), MinSize(0.0f), MaxSize(0.0f) {}

	struct FSlotArgumentsMixin
	{
	private:
		friend TResizingWidgetSlotMixin;

	public:
		typename MixedIntoType::FSlotArguments& SizeParam(TOptional<FSizeParam> InSizeParam)
		{
			/* Passing an unset value is the same as not calling this: the slot keeps its own rule. */
			_SizeParam = MoveTemp(InSizeParam);
			return static_cast<typename MixedIntoType::FSlotArguments&>(*this);
		}
		typename MixedIntoType::FSlotArguments& MinSize(TAttribute<float> InMinSize)
		{
			_MinSize = MoveTemp(InMinSize);
			return static_cast<typename MixedIntoType::FSlotArguments&>(*this);
		}
		typename MixedIntoType::FSlotArguments& MaxSize(TAttribute<float> InMaxSize)
		{
			_MaxSize = MoveTemp(InMaxSize);
			return static_cast<typename MixedIntoType::FSlotArguments&>(*this);
		}

	protected:
		/* Protected, not private, so that a box's own slot arguments can offer shorthands that set
		   these directly. */
		TOptional<FSizeParam> _SizeParam;
		TAttribute<float> _MinSize;
		TAttribute<float> _MaxSize;
	};

protected:
	void ConstructMixin(const FChildren& SlotOwner, FSlotArgumentsMixin&& InArgs)
	{
		/* Each setting is applied only if it was declared, so a slot that gives just a minimum
		   keeps its stretch rule and its maximum. */
		if (InArgs._MinSize.IsSet())
		{
			SetMinSize(MoveTemp(InArgs._MinSize));
		}
		if (InArgs._MaxSize.IsSet())
		{
			SetMaxSize(MoveTemp(InArgs._MaxSize));
		}
		if (InArgs._SizeParam.IsSet())
		{
			SetSizeParam(MoveTemp(InArgs._SizeParam.GetValue()));
		}
	}

public:
	FSizeParam::ESizeRule GetSizeRule() const { return SizeRule; }
	float GetSizeValue() const { return SizeValue.Get(); }
	void SetSizeParam(FSizeParam InSizeParam)
	{
		/* Rule and value are replaced together, because the value has its meaning only under its
		   rule. */
		SizeRule = InSizeParam.SizeRule;
		SizeValue = MoveTemp(InSizeParam.Value);
	}
	void SetSizeToAuto() { SetSizeParam(FAuto()); }
	/* Coefficients are relative shares of the space left over: with 200 units left, slots of 1 and
	   3 get 50 and 150 if no limit applies. */
	void SetSizeToStretch(TAttribute<float> InStretchCoefficient) { SetSizeParam(FStretch(MoveTemp(InStretchCoefficient))); }
	/* Minimum and maximum are stored independently, and nothing here compares the two. */
	float GetMinSize() const { return MinSize.Get(); }
	void SetMinSize(TAttribute<float> InMinSize) { MinSize = MoveTemp(InMinSize); }
	float GetMaxSize() const { return MaxSize.Get(); }
	void SetMaxSize(TAttribute<float> InMaxSize) { MaxSize = MoveTemp(InMaxSize); }

protected:
	FSizeParam::ESizeRule SizeRule;
	TAttribute<float> SizeValue;
	TAttribute<float> MinSize;
	TAttribute<float> MaxSize;
};

/** A panel slot with padding and alignment: the slot of most panels. */
template <typename SlotType>
class TBasicLayoutWidgetSlot : public TSlotBase<SlotType>, public TPaddingWidgetSlotMixin<SlotType>, public TAlignmentWidgetSlotMixin<SlotType>
{
public:
	TBasicLayoutWidgetSlot() = default;
	/* Alignments given here act as the slot type's defaults, which a declaration can still
	   override in Construct(). */
	TBasicLayoutWidgetSlot(const EHorizontalAlignment InHAlign, const EVerticalAlignment InVAlign)
		: TAlignmentWidgetSlotMixin<SlotType>(InHAlign, InVAlign)
	{
	}

	/* Declares the FSlotArguments type that joins the base slot's arguments with those of both
	   mixins, which is what the casts in the mixins rely on. */
	SLATE_SLOT_BEGIN_ARGS_TwoMixins(TBasicLayoutWidgetSlot, TSlotBase<SlotType>, TPaddingWidgetSlotMixin<SlotType>, TAlignmentWidgetSlotMixin<SlotType>)
	SLATE_SLOT_END_ARGS()

	void Construct(const FChildren& SlotOwner, FSlotArguments&& InArgs)
	{
		/* Passing InArgs on three times works because MoveTemp() is only a cast and each callee
		   receives its own base part of the arguments. A mixin added to this slot needs its own
		   call here, or its declared values would be lost. */
		TSlotBase<SlotType>::Construct(SlotOwner, MoveTemp(InArgs));
		TPaddingWidgetSlotMixin<SlotType>::ConstructMixin(SlotOwner, MoveTemp(InArgs));
		TAlignmentWidgetSlotMixin<SlotType>::ConstructMixin(SlotOwner, MoveTemp(InArgs));
	}
};
