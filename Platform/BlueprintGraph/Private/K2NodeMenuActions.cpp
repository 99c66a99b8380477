// What the editor's node menus show of the K2 nodes, and where the nodes may be placed.

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintEventNodeSpawner.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_DynamicCast.h"
#include "K2Node_Event.h"
#include "K2Node_ExecutionSequence.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Knot.h"
#include "K2Node_Self.h"

namespace
{
	// The bar separates menu levels, so this path is a "Flow Control" section inside "Utilities".
	// The branch and sequence nodes share it and so stay listed together.
	const TCHAR* const FlowControlCategory = TEXT("Utilities|Flow Control");

	/** Registers one spawner of the node's class, optionally under a menu name of its own. */
	void RegisterClassSpawner(const UK2Node* NodeCDO, FBlueprintActionDatabaseRegistrar& ActionRegistrar, const TCHAR* MenuName = nullptr)
	{
		// The class is read from the object at run time, so a subclass that inherits a
		// GetMenuActions calling this registers under its own class.
		UClass* ActionKey = NodeCDO->GetClass();
		// Checked before the spawner is created, so a refused key returns without making an object
		// that nothing would use.
		if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
		{
			return;
		}
		UBlueprintNodeSpawner* NodeSpawner = UBlueprintNodeSpawner::Create(ActionKey);
		if (MenuName)
		{
			NodeSpawner->DefaultMenuSignature.MenuName = FText::FromString(MenuName);
		}
		ActionRegistrar.AddBlueprintAction(ActionKey, NodeSpawner);
	}
}

// Accepts the K2 schema and any schema class derived from it; a null schema gives false.
bool UK2Node::CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const
{
	return DesiredSchema && DesiredSchema->IsA<UEdGraphSchema_K2>();
}

// An event may stand only directly in one of the Blueprint's event graph pages. The page list is
// searched for the graph itself, so a function graph, or a graph nested inside a page, is refused
// even though its owning Blueprint is found. A graph outside a Blueprint is refused by the null
// test, which has to come before the list is read.
bool UK2Node_Event::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	return Super::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->UbergraphPages.Contains(TargetGraph);
}

void UK2Node_IfThenElse::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterClassSpawner(this, ActionRegistrar);
}

FText UK2Node_IfThenElse::GetMenuCategory() const
{
	return FText::FromString(FlowControlCategory);
}

FText UK2Node_IfThenElse::GetKeywords() const
{
	return FText::FromString(TEXT("if bool branch"));
}

FText UK2Node_IfThenElse::GetTooltipText() const
{
	return FText::FromString(TEXT("Branch Statement\nIf Condition is true, execution goes to True, otherwise it goes to False"));
}

void UK2Node_ExecutionSequence::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterClassSpawner(this, ActionRegistrar);
}

FText UK2Node_ExecutionSequence::GetMenuCategory() const
{
	return FText::FromString(FlowControlCategory);
}

FText UK2Node_ExecutionSequence::GetKeywords() const
{
	return FText::FromString(TEXT("Series"));
}

FText UK2Node_ExecutionSequence::GetTooltipText() const
{
	return FText::FromString(TEXT("Executes a series of pins in order"));
}

void UK2Node_Knot::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterClassSpawner(this, ActionRegistrar, TEXT("Add Reroute Node..."));
}

FText UK2Node_Knot::GetTooltipText() const
{
	return FText::FromString(TEXT("Reroute Node (reroutes wires)"));
}

void UK2Node_Self::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterClassSpawner(this, ActionRegistrar, TEXT("Get a reference to self"));
}

FText UK2Node_Self::GetMenuCategory() const
{
	return FText::FromString(TEXT("Variables"));
}

FText UK2Node_Self::GetTooltipText() const
{
	return FText::FromString(TEXT("Get a reference to this instance"));
}

FText UK2Node_DynamicCast::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Casting"));
}

FText UK2Node_DynamicCast::GetKeywords() const
{
	return FText::FromString(TEXT("cast convert"));
}

FText UK2Node_DynamicCast::GetTooltipText() const
{
	// Null while no target class is set; the tooltip then says "Unknown" instead of reading a name
	// through a null pointer.
	const UClass* Target = TargetType.Get();
	FString TargetName = Target ? Target->GetName() : FString(TEXT("Unknown"));
	// Classes generated from Blueprints carry a "_C" suffix that users don't see in the editor:
	// "BP_Door_C" is shown as "BP_Door", while a native name such as "Actor" stays as it is.
	TargetName.RemoveFromEnd(TEXT("_C"));
	return FText::FromString(FString::Printf(TEXT("Tries to access object as a %s; if it succeeds, the cast version of object is provided"), *TargetName));
}

// Doesn't go through RegisterClassSpawner, because that helper creates a plain node spawner and
// this entry needs the event kind.
void UK2Node_CustomEvent::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		// NAME_None passes no event name, so this single entry isn't tied to a particular event.
		UBlueprintEventNodeSpawner* NodeSpawner = UBlueprintEventNodeSpawner::Create(ActionKey, NAME_None);
		// Set before the spawner is handed over, so the registrar receives it with its menu name
		// in place.
		NodeSpawner->DefaultMenuSignature.MenuName = FText::FromString(TEXT("Add Custom Event..."));
		ActionRegistrar.AddBlueprintAction(ActionKey, NodeSpawner);
	}
}

FText UK2Node_CustomEvent::GetMenuCategory() const
{
	return FText::FromString(TEXT("Add Event"));
}

FText UK2Node_CustomEvent::GetTooltipText() const
{
	return FText::FromString(TEXT("An event with customizable name and parameters."));
}
