// Make Set and Make Map: literal containers built from their inputs (Make Array has its own file).

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_MakeMap.h"
#include "K2Node_MakeSet.h"
#include "UObject/IntrinsicReflection.h"
#include "WildcardPinTypes.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MakeSet, UK2Node, {
	AddNativeProperty(Class, TEXT("NumInputs"), &UK2Node_MakeSet::NumInputs);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MakeMap, UK2Node, {
	AddNativeProperty(Class, TEXT("NumInputs"), &UK2Node_MakeMap::NumInputs);
})

namespace
{
	// Index 2 gives "[2]". AllocateDefaultPins and AddInputPin both name pins through here, so a
	// rebuilt node gets the same names as the pins added one by one.
	FName MakeSetElementPinName(int32 Index)
	{
		return FName(*FString::Printf(TEXT("[%d]"), Index));
	}

	// PropagatePinTypes recognises key pins by the prefix "Key " with its space, so a change to
	// this format must be made there too, or keys would be sorted among the values.
	FName MakeMapKeyPinName(int32 Index)
	{
		return FName(*FString::Printf(TEXT("Key %d"), Index));
	}

	FName MakeMapValuePinName(int32 Index)
	{
		return FName(*FString::Printf(TEXT("Value %d"), Index));
	}

	/** Registers the one plain spawner of a container node class. */
	void RegisterMakeContainerSpawner(UClass* ActionKey, FBlueprintActionDatabaseRegistrar& ActionRegistrar)
	{
		if (ActionRegistrar.IsOpenForRegistration(ActionKey))
		{
			ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
		}
	}
}

// Make Set.

void UK2Node_MakeSet::AllocateDefaultPins()
{
	UEdGraphPin* Output = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, TEXT("Set"));
	// Only the output is a set; the inputs made below stay single elements.
	Output->PinType.ContainerType = EPinContainerType::Set;
	for (int32 Index = 0; Index < NumInputs; ++Index)
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, MakeSetElementPinName(Index));
	}
}

// The new pin takes the count before it is raised: with "[0]" and "[1]" present, NumInputs is 2,
// the pin becomes "[2]" and the count 3, which is what AllocateDefaultPins needs to make the same
// pins again.
void UK2Node_MakeSet::AddInputPin()
{
	Modify();
	FEdGraphPinType ElementType = GetOutputPin() ? GetOutputPin()->PinType : UE::BlueprintGraph::MakeWildcardPinType();
	// The output's type is a set of the element type; without this the new input would ask for a
	// whole set.
	ElementType.ContainerType = EPinContainerType::None;
	CreatePin(EGPD_Input, ElementType, MakeSetElementPinName(NumInputs));
	++NumInputs;
}

// AllocateDefaultPins makes wildcards only, so the element type has to be worked out again from
// the links.
void UK2Node_MakeSet::PostReconstructNode()
{
	PropagatePinType();
}

void UK2Node_MakeSet::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	PropagatePinType();
}

// One type serves the whole node. The search covers inputs and output alike, so a link on either
// side decides it, and with no linked type found every pin goes back to wildcard.
void UK2Node_MakeSet::PropagatePinType()
{
	FEdGraphPinType ElementType;
	if (!UE::BlueprintGraph::FindFirstLinkedType(Pins, ElementType))
	{
		ElementType = UE::BlueprintGraph::MakeWildcardPinType();
	}
	for (UEdGraphPin* Pin : Pins)
	{
		UE::BlueprintGraph::SetPinValueType(Pin, ElementType);
	}
}

FText UK2Node_MakeSet::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Make Set"));
}

FText UK2Node_MakeSet::GetTooltipText() const
{
	return FText::FromString(TEXT("Create a set from a series of items."));
}

FText UK2Node_MakeSet::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Set"));
}

void UK2Node_MakeSet::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterMakeContainerSpawner(GetClass(), ActionRegistrar);
}

// Make Map.

void UK2Node_MakeMap::AllocateDefaultPins()
{
	// A map pin holds its key type in the main type fields and its value type in the terminal
	// type, so both have to be set to wildcard.
	FCreatePinParams MapParams;
	MapParams.ContainerType = EPinContainerType::Map;
	MapParams.ValueTerminalType.TerminalCategory = UEdGraphSchema_K2::PC_Wildcard;
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, TEXT("Map"), MapParams);
	for (int32 Index = 0; Index < NumInputs; ++Index)
	{
		CreatePairPins(Index);
	}
}

// Takes the pair's types from the output pin, so a pair added to a node already typed matches the
// others. The output therefore has to exist before the pairs, as in AllocateDefaultPins; without
// one, both pins are wildcards.
void UK2Node_MakeMap::CreatePairPins(int32 Index)
{
	const UEdGraphPin* Output = GetOutputPin();
	FEdGraphPinType KeyType = Output ? Output->PinType : UE::BlueprintGraph::MakeWildcardPinType();
	// Stripping the container and the value type from the map's type leaves the key type alone.
	KeyType.ContainerType = EPinContainerType::None;
	KeyType.PinValueType = FEdGraphTerminalType();
	FEdGraphPinType ValueType = UE::BlueprintGraph::MakeWildcardPinType();
	if (Output)
	{
		ValueType.PinCategory = Output->PinType.PinValueType.TerminalCategory;
		ValueType.PinSubCategory = Output->PinType.PinValueType.TerminalSubCategory;
		ValueType.PinSubCategoryObject = Output->PinType.PinValueType.TerminalSubCategoryObject;
	}
	CreatePin(EGPD_Input, KeyType, MakeMapKeyPinName(Index));
	CreatePin(EGPD_Input, ValueType, MakeMapValuePinName(Index));
}

// NumInputs counts pairs, not pins: going from 2 to 3 adds "Key 2" and "Value 2", making six input
// pins.
void UK2Node_MakeMap::AddInputPin()
{
	Modify();
	CreatePairPins(NumInputs);
	++NumInputs;
}

void UK2Node_MakeMap::PostReconstructNode()
{
	PropagatePinTypes();
}

void UK2Node_MakeMap::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	PropagatePinTypes();
}

// Settles key and value types separately, each from its own linked inputs first, then from the map
// the output feeds, else as wildcard. A node with only a key linked can thus have a typed key and
// a wildcard value. The results go to all inputs and are then joined into the output's map type.
void UK2Node_MakeMap::PropagatePinTypes()
{
	TArray<UEdGraphPin*> KeyPins;
	TArray<UEdGraphPin*> ValuePins;
	for (UEdGraphPin* Pin : Pins)
	{
		if (Pin->Direction == EGPD_Input)
		{
			(Pin->PinName.ToString().StartsWith(TEXT("Key ")) ? KeyPins : ValuePins).Add(Pin);
		}
	}
	UEdGraphPin* Output = GetOutputPin();
	FEdGraphPinType KeyType;
	FEdGraphPinType ValueType;
	// Only the output's first link is consulted, and only if it is a map, since another kind of
	// pin has no value type to offer.
	const UEdGraphPin* MapSource = Output && !Output->LinkedTo.IsEmpty() && Output->LinkedTo[0]->PinType.IsMap() ? Output->LinkedTo[0] : nullptr;
	if (!UE::BlueprintGraph::FindFirstLinkedType(KeyPins, KeyType))
	{
		KeyType = UE::BlueprintGraph::MakeWildcardPinType();
		if (MapSource)
		{
			UE::BlueprintGraph::FindFirstLinkedType(TArray<UEdGraphPin*>{Output}, KeyType);
		}
	}
	if (!UE::BlueprintGraph::FindFirstLinkedType(ValuePins, ValueType))
	{
		ValueType = UE::BlueprintGraph::MakeWildcardPinType();
		if (MapSource)
		{
			// The linked map keeps its value type as a terminal type, which is copied field by
			// field into an ordinary pin type.
			ValueType.PinCategory = MapSource->PinType.PinValueType.TerminalCategory;
			ValueType.PinSubCategory = MapSource->PinType.PinValueType.TerminalSubCategory;
			ValueType.PinSubCategoryObject = MapSource->PinType.PinValueType.TerminalSubCategoryObject;
		}
	}
	for (UEdGraphPin* Pin : KeyPins)
	{
		UE::BlueprintGraph::SetPinValueType(Pin, KeyType);
	}
	for (UEdGraphPin* Pin : ValuePins)
	{
		UE::BlueprintGraph::SetPinValueType(Pin, ValueType);
	}
	if (Output)
	{
		FEdGraphPinType MapType = KeyType;
		MapType.ContainerType = EPinContainerType::Map;
		MapType.PinValueType = FEdGraphTerminalType::FromPinType(ValueType);
		// This runs on every link change, so the node is marked modified only when the output's
		// type really differs.
		if (Output->PinType != MapType)
		{
			Modify();
			Output->PinType = MapType;
		}
	}
}

FText UK2Node_MakeMap::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Make Map"));
}

FText UK2Node_MakeMap::GetTooltipText() const
{
	return FText::FromString(TEXT("Create a map from a series of key value pairs."));
}

FText UK2Node_MakeMap::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Map"));
}

void UK2Node_MakeMap::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterMakeContainerSpawner(GetClass(), ActionRegistrar);
}
