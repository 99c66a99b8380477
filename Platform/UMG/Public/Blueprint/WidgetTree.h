#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Templates/Function.h"
#include "Templates/SubclassOf.h"

/** The widgets of a user widget: the root and, through the panels, all the others (which it holds as their outer). */
class UWidgetTree : public UObject
{
	DECLARE_CLASS_INTRINSIC(UWidgetTree, UObject, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UWidgetTree() = default;

	TObjectPtr<UWidget> RootWidget;
	TMap<FName, TObjectPtr<UWidget>> NamedSlotBindings;

	/** The widget of that name in the tree, or null. */
	UMG_API UWidget* FindWidget(const FName& Name) const;
	UWidget* FindWidget(const FString& Name) const { return FindWidget(FName(*Name)); }
	template <typename WidgetT>
	WidgetT* FindWidget(const FName& Name) const
	{
		UWidget* Widget = FindWidget(Name);
		return Widget && Widget->IsA(WidgetT::StaticClass()) ? static_cast<WidgetT*>(Widget) : nullptr;
	}
	/** Takes a widget out of the tree (out of its panel, or the root); true when it was in the tree. */
	UMG_API bool RemoveWidget(UWidget* Widget);
	/** The panel that holds Widget and its index there, or null. */
	UMG_API static UPanelWidget* FindWidgetParent(UWidget* Widget, int32& OutChildIndex);
	/** Every widget reachable from the root (and named slot contents), parents before children. */
	UMG_API void GetAllWidgets(TArray<UWidget*>& Widgets) const;
	/** The widgets under Parent, depth first. */
	UMG_API static void GetChildWidgets(UWidget* Parent, TArray<UWidget*>& Widgets);
	UMG_API void ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const;
	/** Makes a widget of WidgetClass in the tree (not yet placed in any panel). */
	template <typename WidgetT>
	[[nodiscard]] WidgetT* ConstructWidget(TSubclassOf<WidgetT> WidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None)
	{
		return static_cast<WidgetT*>(ConstructWidgetInternal(WidgetClass.Get(), WidgetName));
	}

private:
	UMG_API UWidget* ConstructWidgetInternal(UClass* WidgetClass, FName WidgetName);
};
