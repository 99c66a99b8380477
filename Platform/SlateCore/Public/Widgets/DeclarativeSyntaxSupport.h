#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

#include <tuple>
#include <type_traits>

/** A slot argument that always holds a widget: SNullWidget until content is given. */
struct TAlwaysValidWidget
{
	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

/** The arguments every widget takes, whatever its type. */
struct FSlateBaseNamedArgs
{
	TAttribute<EVisibility> _Visibility;
	TAttribute<bool> _IsEnabled;
	TAttribute<FText> _ToolTipText;
	FName _Tag;
};

/** Base of every widget's FArguments: the common arguments, returning the widget's own argument type for chaining. */
template <typename WidgetType>
struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	using WidgetArgsType = typename WidgetType::FArguments;

	WidgetArgsType& Visibility(TAttribute<EVisibility> InVisibility)
	{
		_Visibility = MoveTemp(InVisibility);
		return Me();
	}
	WidgetArgsType& IsEnabled(TAttribute<bool> InIsEnabled)
	{
		_IsEnabled = MoveTemp(InIsEnabled);
		return Me();
	}
	WidgetArgsType& ToolTipText(TAttribute<FText> InToolTipText)
	{
		_ToolTipText = MoveTemp(InToolTipText);
		return Me();
	}
	WidgetArgsType& Tag(FName InTag)
	{
		_Tag = InTag;
		return Me();
	}

	WidgetArgsType& Me() { return *static_cast<WidgetArgsType*>(this); }
};

/**
 * What SNew returns before its arguments are applied: the new widget and the arguments SNew passed after the
 * widget type, which operator<<= hands to Construct after the named arguments.
 */
template <typename WidgetType, typename... RequiredArgTypes>
struct TSlateDecl
{
	TSlateDecl(const ANSICHAR* InType, RequiredArgTypes... InRequiredArgs) : Widget(new WidgetType()), RequiredArgs(InRequiredArgs...)
	{
		Widget->SetTypeOfWidget(FName(InType));
	}

	template <typename ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}
	template <typename ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedRef<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}

	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) &&
	{
		Widget->SWidgetConstruct(InArgs);
		std::apply([this, &InArgs](auto&... Args) { Widget->Construct(InArgs, Args...); }, RequiredArgs);
		return Widget;
	}

	TSharedRef<WidgetType> Widget;
	std::tuple<RequiredArgTypes...> RequiredArgs;
};

template <typename WidgetType, typename... RequiredArgTypes>
TSlateDecl<WidgetType, std::decay_t<RequiredArgTypes>...> MakeTDecl(const ANSICHAR* InType, RequiredArgTypes&&... InRequiredArgs)
{
	return TSlateDecl<WidgetType, std::decay_t<RequiredArgTypes>...>(InType, Forward<RequiredArgTypes>(InRequiredArgs)...);
}

#define SNew(WidgetType, ...) MakeTDecl<WidgetType>(#WidgetType __VA_OPT__(,) __VA_ARGS__) <<= WidgetType::FArguments()
#define SAssignNew(ExposeAs, WidgetType, ...) MakeTDecl<WidgetType>(#WidgetType __VA_OPT__(,) __VA_ARGS__).Expose(ExposeAs) <<= WidgetType::FArguments()

#define SLATE_BEGIN_ARGS(WidgetType) \
public: \
	struct FArguments : public TSlateBaseNamedArgs<WidgetType> \
	{ \
		typedef FArguments WidgetArgsType; \
		FArguments()

#define SLATE_END_ARGS() \
	};

#define SLATE_ARGUMENT(ArgType, ArgName) \
	ArgType _##ArgName; \
	WidgetArgsType& ArgName(ArgType InArg) \
	{ \
		_##ArgName = InArg; \
		return *this; \
	}

#define SLATE_ATTRIBUTE(AttrType, AttrName) \
	TAttribute<AttrType> _##AttrName; \
	WidgetArgsType& AttrName(TAttribute<AttrType> InAttribute) \
	{ \
		_##AttrName = MoveTemp(InAttribute); \
		return *this; \
	}

#define SLATE_EVENT(DelegateName, EventName) \
	DelegateName _##EventName; \
	WidgetArgsType& EventName(const DelegateName& InDelegate) \
	{ \
		_##EventName = InDelegate; \
		return *this; \
	} \
	WidgetArgsType& EventName(DelegateName&& InDelegate) \
	{ \
		_##EventName = MoveTemp(InDelegate); \
		return *this; \
	}

#define SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	TAlwaysValidWidget _##SlotName; \
	DeclarationType& SlotName(const TSharedRef<SWidget>& InChild) \
	{ \
		_##SlotName.Widget = InChild; \
		return *this; \
	}

/** Slots added with `+ SomePanel::Slot()`, in order. */
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName) \
	TArray<SlotType> _##SlotName; \
	WidgetArgsType& operator+(const SlotType& InSlot) \
	{ \
		_##SlotName.Add(InSlot); \
		return *this; \
	}

#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName) \
	SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild) \
	{ \
		_##SlotName.Widget = InChild; \
		return *this; \
	}
