/*
 * Defines the Blueprint node that loops over a map, with execution pins for entering, breaking,
 * the loop body and completion, and outputs for the current key and value. The pins are made as
 * wildcards and found again by fixed internal names. Whenever the node is reconstructed or the map
 * pin's links change, the key and value types are worked out from the linked map. The labels of
 * those two outputs come from editable properties and have no part in finding the pins.
 */
#include "K2Node_MapForEach.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"
#include "WildcardPinTypes.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MapForEach, UK2Node, {
	AddNativeProperty(Class, TEXT("KeyName"), &UK2Node_MapForEach::KeyName, CPF_Edit | CPF_DisableEditOnInstance);
	AddNativeProperty(Class, TEXT("ValueName"), &UK2Node_MapForEach::ValueName, CPF_Edit | CPF_DisableEditOnInstance);
})

const FName UK2Node_MapForEach::MapPinName(TEXT("MapPin"));
// These names identify the pins in code and stay fixed, while the text a user sees is each pin's
// PinFriendlyName.
const FName UK2Node_MapForEach::BreakPinName(TEXT("BreakPin"));
const FName UK2Node_MapForEach::KeyPinName(TEXT("KeyPin"));
const FName UK2Node_MapForEach::ValuePinName(TEXT("ValuePin"));
const FName UK2Node_MapForEach::CompletedPinName(TEXT("CompletedPin"));

UK2Node_MapForEach::UK2Node_MapForEach() : KeyName(TEXT("Map Key")), ValueName(TEXT("Map Value"))
{
}

// Like the other pin getters, this uses the checked lookup, which treats a missing pin as a fatal
// error, so it may be called only once AllocateDefaultPins has run.
UEdGraphPin* UK2Node_MapForEach::GetMapPin() const
{
	return FindPinChecked(MapPinName);
}

UEdGraphPin* UK2Node_MapForEach::GetBreakPin() const
{
	return FindPinChecked(BreakPinName);
}

UEdGraphPin* UK2Node_MapForEach::GetForEachPin() const
{
	// The loop body uses the schema's standard "then" pin; the end of the loop has its own,
	// CompletedPinName.
	return FindPinChecked(UEdGraphSchema_K2::PN_Then);
}

UEdGraphPin* UK2Node_MapForEach::GetKeyPin() const
{
	return FindPinChecked(KeyPinName);
}

UEdGraphPin* UK2Node_MapForEach::GetValuePin() const
{
	return FindPinChecked(ValuePinName);
}

UEdGraphPin* UK2Node_MapForEach::GetCompletedPin() const
{
	return FindPinChecked(CompletedPinName);
}

void UK2Node_MapForEach::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

FText UK2Node_MapForEach::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Map"));
}

void UK2Node_MapForEach::PostReconstructNode()
{
	Super::PostReconstructNode();
	RefreshWildcardPins();
}

void UK2Node_MapForEach::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);

	FCreatePinParams MapParams;
	MapParams.ContainerType = EPinContainerType::Map;
	MapParams.ValueTerminalType.TerminalCategory = UEdGraphSchema_K2::PC_Wildcard;
	UEdGraphPin* MapPin = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, MapPinName, MapParams);
	MapPin->PinType.bIsConst = true;
	MapPin->PinType.bIsReference = true;
	MapPin->PinFriendlyName = FText::FromString(TEXT("Map"));

	UEdGraphPin* BreakPin = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, BreakPinName);
	BreakPin->PinFriendlyName = FText::FromString(TEXT("Break"));
	BreakPin->bAdvancedView = true;

	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then)->PinFriendlyName = FText::FromString(TEXT("Loop Body"));
	// The label is read from the property each time, so a name the user chose survives a rebuild
	// of the pins.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, KeyPinName)->PinFriendlyName = FText::FromString(KeyName);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, ValuePinName)->PinFriendlyName = FText::FromString(ValueName);

	UEdGraphPin* CompletedPin = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, CompletedPinName);
	CompletedPin->PinFriendlyName = FText::FromString(TEXT("Completed"));
	CompletedPin->PinToolTip = TEXT("Execution once all map elements have been visited");

	// The break pin is an advanced one, so the node needs the expander. Only the NoPins state is
	// replaced, which keeps a user's choice to show the advanced pins when the node is rebuilt.
	if (AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
	{
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
	}
}

FText UK2Node_MapForEach::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("For Each Loop (Map)"));
}

FText UK2Node_MapForEach::GetTooltipText() const
{
	return FText::FromString(TEXT("Loop over each element of a map"));
}

void UK2Node_MapForEach::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	// Links on the key, value or execution pins have no say in the types, so only the map pin
	// triggers a refresh.
	if (Pin->PinName == MapPinName)
	{
		RefreshWildcardPins();
	}
}

// Relabels the existing pin in place, with no reconstruction, since its internal name and its
// links are unaffected. The names compared must match those the properties are registered under.
void UK2Node_MapForEach::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == FName(TEXT("KeyName")))
	{
		GetKeyPin()->PinFriendlyName = FText::FromString(KeyName);
	}
	else if (PropertyChangedEvent.GetPropertyName() == FName(TEXT("ValueName")))
	{
		GetValuePin()->PinFriendlyName = FText::FromString(ValueName);
	}
}

// An unlinked map pin resets all three pins to wildcard. A linked wildcard map pin takes its type
// from the link: joined to a map of names to integers, it becomes that map type, the key a name
// and the value an integer.
void UK2Node_MapForEach::RefreshWildcardPins()
{
	using namespace UE::BlueprintGraph;
	UEdGraphPin* MapPin = GetMapPin();
	UEdGraphPin* KeyPin = GetKeyPin();
	UEdGraphPin* ValuePin = GetValuePin();
	if (MapPin->LinkedTo.IsEmpty())
	{
		ResetToWildcard(MapPin);
		ResetToWildcard(KeyPin);
		ResetToWildcard(ValuePin);
		return;
	}
	// Null when the map pin already has a type, or when no linked pin offers one; either way the
	// three pins stay as they are.
	const UEdGraphPin* Inferrable = MapPin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard ? FindInferrableLinkedPin(MapPin) : nullptr;
	if (!Inferrable)
	{
		return;
	}
	InferWildcardType(MapPin->PinType, Inferrable->PinType);
	// A pasted node's key and value may be typed already (or split): they keep their types, which the compile then judges.
	if (KeyPin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
	{
		// In a map's pin type the main fields describe the key, so the whole type is passed here,
		// while the value below is inferred from PinValueType.
		InferWildcardType(KeyPin->PinType, Inferrable->PinType);
	}
	if (ValuePin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
	{
		InferWildcardType(ValuePin->PinType, Inferrable->PinType.PinValueType);
	}
}
