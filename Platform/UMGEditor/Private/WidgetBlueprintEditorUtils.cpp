/*
 * Edits a Widget Blueprint's design from code: deleting widgets together with what refers to them,
 * and setting properties from text. Deletion touches the tree, the variable GUIDs, the property
 * bindings and the named slots, which all have to agree on which widgets exist.
 */
#include "WidgetBlueprintEditorUtils.h"

#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"

namespace
{
	/** Frees the widget's name in its tree: it moves into the transient package, where undo can still find it. */
	void MoveWidgetToTransientPackage(UWidget* Widget)
	{
		UPackage* Transient = GetTransientPackage();
		const FName FreeName = MakeUniqueObjectName(Transient, Widget->GetClass(), Widget->GetFName());
		Widget->Rename(*FreeName.ToString(), Transient);
	}
}

void FWidgetBlueprintEditorUtils::DeleteWidgets(UWidgetBlueprint* Blueprint, TSet<UWidget*> Widgets, EDeleteWidgetWarningType WarningType)
{
	(void)WarningType;
	if (!Blueprint || !Blueprint->WidgetTree)
	{
		return;
	}
	UWidgetTree* Tree = Blueprint->WidgetTree;
	// Modify comes before the first change, so that undo records the state to return to.
	Blueprint->Modify();
	Tree->Modify();
	for (UWidget* Widget : Widgets)
	{
		if (!Widget)
		{
			continue;
		}
		TArray<UWidget*> Removed = {Widget};
		UWidgetTree::GetChildWidgets(Widget, Removed);
		Tree->RemoveWidget(Widget);
		for (UWidget* Each : Removed)
		{
			// The name is read before the move below renames the widget; the GUID map and the
			// bindings know it by this one.
			const FName Name = Each->GetFName();
			Blueprint->OnVariableRemoved(Name);
			Blueprint->Bindings.RemoveAll([&Name](const FDelegateEditorBinding& Binding) { return FName(*Binding.ObjectName) == Name; });
			for (TPair<FName, TObjectPtr<UWidget>>& NamedSlot : Tree->NamedSlotBindings)
			{
				if (NamedSlot.Value == Each)
				{
					// Only the slot's content is cleared; its key stays in the map.
					NamedSlot.Value = nullptr;
				}
			}
			Each->Modify();
			MoveWidgetToTransientPackage(Each);
		}
	}
}

void FWidgetBlueprintEditorUtils::ImportPropertiesFromText(UObject* Object, const TMap<FName, FString>& ImportedProperties)
{
	if (!Object)
	{
		return;
	}
	for (const TPair<FName, FString>& Entry : ImportedProperties)
	{
		if (const FProperty* Property = Object->GetClass()->FindPropertyByName(Entry.Key))
		{
			Property->ImportText_InContainer(*Entry.Value, Object, Object, PPF_None);
		}
	}
}
