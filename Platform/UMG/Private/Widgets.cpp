/*
 * Puts widgets into panels, moves and removes them, and finds them again. Panel and child are
 * linked through a slot object: the panel's Slots array holds the slot, the slot points to its
 * Parent and Content, and the widget's Slot points back. AddChild makes these links and
 * RemoveChildAt clears them; inserting, clearing and setting content go through those two.
 * UWidgetTree walks the panels down from its root, and through the named slot bindings, to list or
 * find widgets.
 */
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/ContentWidget.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Templates/Casts.h"

// Widgets.

UPanelWidget* UWidget::GetParent() const
{
	// A widget stores no parent of its own, so clearing its Slot is enough to make it parentless.
	return Slot ? Slot->Parent.Get() : nullptr;
}

void UWidget::RemoveFromParent()
{
	if (UPanelWidget* Parent = GetParent())
	{
		Parent->RemoveChild(this);
	}
}

void UWidget::SetDisplayLabel(const FString& InDisplayLabel)
{
	DisplayLabel = InDisplayLabel;
}

float UWidget::GetRenderOpacity() const
{
	return RenderOpacity;
}

void UWidget::SetRenderOpacity(float InOpacity)
{
	RenderOpacity = InOpacity;
}

// Without a Slate widget behind it there is nothing to push the properties to.
void UWidget::SynchronizeProperties()
{
}

UWorld* UUserWidget::GetWorld() const
{
	// A class default object is shown nowhere; a widget shown is in the world of what holds it.
	return HasAllFlags(RF_ClassDefaultObject) || !GetOuter() ? nullptr : GetOuter()->GetWorld();
}

FText UTextBlock::GetText() const
{
	return Text;
}

// Panels.

UClass* UPanelWidget::GetSlotClass() const
{
	return UPanelSlot::StaticClass();
}

int32 UPanelWidget::GetChildrenCount() const
{
	return Slots.Num();
}

const TArray<UPanelSlot*>& UPanelWidget::GetSlots() const
{
	// The array viewed as raw pointers, as the engine's ObjectPtrDecay gives it: an object pointer holds only the
	// raw pointer.
	static_assert(sizeof(TObjectPtr<UPanelSlot>) == sizeof(UPanelSlot*) && alignof(TObjectPtr<UPanelSlot>) == alignof(UPanelSlot*));
	return reinterpret_cast<const TArray<UPanelSlot*>&>(Slots);
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
	// A bad index and an empty slot both give null, so GetContent can ask for child 0 of an empty
	// panel.
	return Slots.IsValidIndex(Index) && Slots[Index] ? Slots[Index]->Content.Get() : nullptr;
}

TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
	TArray<UWidget*> Children;
	for (const UPanelSlot* PanelSlot : Slots)
	{
		// A null slot still adds an entry, so positions here match slot indexes; callers must
		// check for null.
		Children.Add(PanelSlot ? PanelSlot->Content.Get() : nullptr);
	}
	return Children;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
	// ReplaceChildAt can leave a slot with null Content; without the check on Content, a search
	// for null would match it.
	return Content ? Slots.IndexOfByPredicate([Content](const UPanelSlot* PanelSlot) { return PanelSlot && PanelSlot->Content == Content; }) : INDEX_NONE;
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
	// Tested before the detach below, so content that is refused stays in its old panel.
	if (!Content || !CanAddMoreChildren())
	{
		return nullptr;
	}
	// Must come before the new links are set, because removal resets Content->Slot. Content
	// already in this panel moves to the end.
	Content->RemoveFromParent();
	EObjectFlags Flags = RF_Transactional;
	if (HasAnyFlags(RF_Transient))
	{
		Flags |= RF_Transient;
	}
	UPanelSlot* PanelSlot = NewObject<UPanelSlot>(this, GetSlotClass(), NAME_None, Flags);
	PanelSlot->Content = Content;
	PanelSlot->Parent = this;
	Content->Modify();
	Content->Slot = PanelSlot;
	Slots.Add(PanelSlot);
	return PanelSlot;
}

UPanelSlot* UPanelWidget::InsertChildAt(int32 Index, UWidget* Content)
{
	UPanelSlot* PanelSlot = AddChild(Content);
	if (PanelSlot)
	{
		// AddChild put the slot last, so it is taken out and inserted again. Index counts places
		// without it: with two other children, 5 is clamped to 2 (the end) and -1 to 0.
		Slots.RemoveAt(Slots.Num() - 1);
		Slots.Insert(PanelSlot, FMath::Clamp(Index, 0, Slots.Num()));
	}
	return PanelSlot;
}

bool UPanelWidget::ReplaceChildAt(int32 Index, UWidget* Content)
{
	if (!Slots.IsValidIndex(Index) || !Slots[Index])
	{
		return false;
	}
	// As in the engine: the widget that leaves keeps its link to the slot; only the slot and the new content change.
	UPanelSlot* PanelSlot = Slots[Index];
	PanelSlot->Content = Content;
	if (Content)
	{
		Content->Slot = PanelSlot;
	}
	return true;
}

bool UPanelWidget::ReplaceChild(UWidget* CurrentChild, UWidget* NewChild)
{
	const int32 Index = GetChildIndex(CurrentChild);
	return Index != INDEX_NONE && ReplaceChildAt(Index, NewChild);
}

bool UPanelWidget::RemoveChildAt(int32 Index)
{
	if (!Slots.IsValidIndex(Index))
	{
		return false;
	}
	UPanelSlot* PanelSlot = Slots[Index];
	Slots.RemoveAt(Index);
	// A null entry has no links to clear, but its removal still counts as success.
	if (PanelSlot)
	{
		PanelSlot->Modify();
		if (UWidget* Content = PanelSlot->Content)
		{
			Content->Modify();
			Content->Slot = nullptr;
		}
		PanelSlot->Parent = nullptr;
		PanelSlot->Content = nullptr;
	}
	return true;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
	const int32 Index = GetChildIndex(Content);
	return Index != INDEX_NONE && RemoveChildAt(Index);
}

void UPanelWidget::ClearChildren()
{
	// Ends because RemoveChildAt(0) drops an entry on each pass, even a null one.
	while (!Slots.IsEmpty())
	{
		RemoveChildAt(0);
	}
}

UContentWidget::UContentWidget()
{
	bCanHaveMultipleChildren = false;
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
	// Needed first, since AddChild refuses a panel that already has its one child. Null Content
	// just leaves the panel empty and returns null.
	ClearChildren();
	return AddChild(Content);
}

// The tree.

void UWidgetTree::GetChildWidgets(UWidget* Parent, TArray<UWidget*>& Widgets)
{
	if (const UPanelWidget* Panel = Cast<UPanelWidget>(Parent))
	{
		for (UWidget* Child : Panel->GetAllChildren())
		{
			if (Child)
			{
				// Added before its own children: a panel holding B (with child C) and D gives B,
				// C, D.
				Widgets.Add(Child);
				GetChildWidgets(Child, Widgets);
			}
		}
	}
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& Widgets) const
{
	if (RootWidget)
	{
		Widgets.Add(RootWidget);
		GetChildWidgets(RootWidget, Widgets);
	}
	for (const TPair<FName, TObjectPtr<UWidget>>& Binding : NamedSlotBindings)
	{
		// A bound widget already reached from the root is not listed twice.
		if (Binding.Value && !Widgets.Contains(Binding.Value.Get()))
		{
			Widgets.Add(Binding.Value);
			GetChildWidgets(Binding.Value, Widgets);
		}
	}
}

void UWidgetTree::ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const
{
	// The list is gathered first, so a callback that rearranges panels does not change the array
	// being looped over.
	TArray<UWidget*> Widgets;
	GetAllWidgets(Widgets);
	for (UWidget* Widget : Widgets)
	{
		Predicate(Widget);
	}
}

UWidget* UWidgetTree::FindWidget(const FName& Name) const
{
	TArray<UWidget*> Widgets;
	GetAllWidgets(Widgets);
	for (UWidget* Widget : Widgets)
	{
		if (Widget->GetFName() == Name)
		{
			return Widget;
		}
	}
	return nullptr;
}

UPanelWidget* UWidgetTree::FindWidgetParent(UWidget* Widget, int32& OutChildIndex)
{
	UPanelWidget* Parent = Widget ? Widget->GetParent() : nullptr;
	OutChildIndex = Parent ? Parent->GetChildIndex(Widget) : INDEX_NONE;
	return Parent;
}

bool UWidgetTree::RemoveWidget(UWidget* Widget)
{
	if (!Widget)
	{
		return false;
	}
	// The root is in no panel, so it is handled separately below.
	if (UPanelWidget* Parent = Widget->GetParent())
	{
		Parent->Modify();
		return Parent->RemoveChild(Widget);
	}
	if (Widget == RootWidget)
	{
		Modify();
		RootWidget = nullptr;
		return true;
	}
	return false;
}

UWidget* UWidgetTree::ConstructWidgetInternal(UClass* WidgetClass, FName WidgetName)
{
	// NewObject can't make an abstract class, so panel bases such as UContentWidget give null
	// here.
	if (!WidgetClass || !WidgetClass->IsChildOf(UWidget::StaticClass()) || WidgetClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	return NewObject<UWidget>(this, WidgetClass, WidgetName, RF_Transactional);
}
