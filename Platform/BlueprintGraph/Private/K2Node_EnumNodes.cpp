// The enumeration conversions and comparisons: Byte to Enum, Enum to Name/String, Equal and Not Equal (Enum).

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "EnumNodeActions.h"
#include "K2Node_CastByteToEnum.h"
#include "K2Node_EnumInequality.h"
#include "K2Node_GetEnumeratorNameAsString.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// Enum and bSafe are filled in by the callback in GetMenuActions, not through a pin, so they have
// to be properties of the node.
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CastByteToEnum, UK2Node, {
	AddNativeProperty(Class, TEXT("Enum"), &UK2Node_CastByteToEnum::Enum);
	AddNativeProperty(Class, TEXT("bSafe"), &UK2Node_CastByteToEnum::bSafe);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetEnumeratorName, UK2Node, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetEnumeratorNameAsString, UK2Node_GetEnumeratorName, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_EnumEquality, UK2Node, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_EnumInequality, UK2Node_EnumEquality, {})

namespace
{
	const TCHAR* const EnumNodesCategory = TEXT("Utilities|Enum");

	/** The enumeration of the first link of the pins that carries one. */
	UEnum* LinkedEnumOf(const TArray<UEdGraphPin*>& Pins)
	{
		// Pins are searched in the order given and the links of each in theirs. A link without an
		// enumeration, such as a plain byte, is passed over and does not end the search.
		for (const UEdGraphPin* Pin : Pins)
		{
			// The conditional yields a temporary array, which the loop keeps alive; a null pin
			// gives an empty one and so no passes.
			for (const UEdGraphPin* Linked : Pin ? Pin->LinkedTo : TArray<UEdGraphPin*>())
			{
				if (UEnum* Enum = Linked ? Cast<UEnum>(Linked->PinType.PinSubCategoryObject.Get()) : nullptr)
				{
					return Enum;
				}
			}
		}
		return nullptr;
	}

	/** Points the byte pin at the enumeration (none for a plain byte). */
	void SetPinEnum(UEdGraphPin* Pin, UEnum* Enum)
	{
		if (Pin && Pin->PinType.PinSubCategoryObject.Get() != Enum)
		{
			// The pin belongs to its node, so the node is what has to be recorded, and before the
			// type changes. The test above keeps an unchanged pin from marking the node as
			// modified.
			Pin->GetOwningNode()->Modify();
			Pin->PinType.PinSubCategoryObject = Enum;
		}
	}

	void RegisterEnumNodeSpawner(UClass* ActionKey, FBlueprintActionDatabaseRegistrar& ActionRegistrar)
	{
		if (ActionRegistrar.IsOpenForRegistration(ActionKey))
		{
			ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
		}
	}
}

// Byte to Enum.

const FName UK2Node_CastByteToEnum::ByteInputPinName(TEXT("Byte"));

void UK2Node_CastByteToEnum::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Byte, ByteInputPinName);
	// An enumeration value in a graph is a byte pin whose subcategory object is the UEnum. The
	// input stays a plain byte and only the result names the enumeration; if Enum is null, the
	// result is a plain byte too.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Byte, Enum.Get(), UEdGraphSchema_K2::PN_ReturnValue);
}

FText UK2Node_CastByteToEnum::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UEnum* Target = Enum.Get();
	// The enumeration may be unset or no longer resolve, and the title then shows that the node
	// has no target.
	return FText::FromString(Target ? TEXT("Byte to Enum ") + Target->GetName() : FString(TEXT("Bad cast node")));
}

FText UK2Node_CastByteToEnum::GetTooltipText() const
{
	const UEnum* Target = Enum.Get();
	return FText::FromString(TEXT("Byte to Enum ") + (Target ? Target->GetName() : FString(TEXT("(bad enum)"))));
}

FText UK2Node_CastByteToEnum::GetMenuCategory() const
{
	return FText::FromString(EnumNodesCategory);
}

void UK2Node_CastByteToEnum::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// The callback gives the node the enumeration its menu entry stands for. It must do so before
	// the pins are allocated, because AllocateDefaultPins types the result from Enum.
	UE::BlueprintGraph::RegisterActionPerBlueprintEnum<UK2Node_CastByteToEnum>(ActionRegistrar, GetClass(), [](UK2Node_CastByteToEnum* Node, UEnum* Enum)
	{
		Node->Enum = Enum;
		Node->bSafe = true;
	});
}

// Enum to Name and Enum to String.

const FName UK2Node_GetEnumeratorName::EnumeratorPinName(TEXT("Enumerator"));

// The string variant overrides this, and AllocateDefaultPins calls it for the result pin, so the
// two nodes share all of their pin handling.
FName UK2Node_GetEnumeratorName::GetReturnCategory() const
{
	return UEdGraphSchema_K2::PC_Name;
}

void UK2Node_GetEnumeratorName::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Byte, EnumeratorPinName);
	CreatePin(EGPD_Output, GetReturnCategory(), UEdGraphSchema_K2::PN_ReturnValue);
}

UEnum* UK2Node_GetEnumeratorName::GetEnum() const
{
	// Reads the input pin's own type and not its link, so the answer is current only after
	// UpdatePinType has run.
	const UEdGraphPin* Input = FindPin(EnumeratorPinName, EGPD_Input);
	return Input ? Cast<UEnum>(Input->PinType.PinSubCategoryObject.Get()) : nullptr;
}

void UK2Node_GetEnumeratorName::PostReconstructNode()
{
	// AllocateDefaultPins makes the input a plain byte again, so after a rebuild its enumeration
	// has to be read from the links once more.
	UpdatePinType();
}

void UK2Node_GetEnumeratorName::NodeConnectionListChanged()
{
	Super::NodeConnectionListChanged();
	UpdatePinType();
}

void UK2Node_GetEnumeratorName::UpdatePinType()
{
	UEdGraphPin* Input = FindPin(EnumeratorPinName, EGPD_Input);
	if (Input)
	{
		// Without a link to an enumeration LinkedEnumOf gives null, which turns the input back
		// into a plain byte, so unplugging the wire also clears the old type.
		SetPinEnum(Input, LinkedEnumOf({Input}));
	}
}

FText UK2Node_GetEnumeratorName::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Enum to Name"));
}

FText UK2Node_GetEnumeratorName::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns name of enumerator item."));
}

FText UK2Node_GetEnumeratorName::GetMenuCategory() const
{
	return FText::FromString(EnumNodesCategory);
}

void UK2Node_GetEnumeratorName::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterEnumNodeSpawner(GetClass(), ActionRegistrar);
}

FName UK2Node_GetEnumeratorNameAsString::GetReturnCategory() const
{
	return UEdGraphSchema_K2::PC_String;
}

FText UK2Node_GetEnumeratorNameAsString::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Enum to String"));
}

FText UK2Node_GetEnumeratorNameAsString::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns friendly name of enumerator item."));
}

// Equal and Not Equal (Enum).

UEdGraphPin* UK2Node_EnumEquality::GetReturnValuePin() const
{
	return FindPin(UEdGraphSchema_K2::PN_ReturnValue, EGPD_Output);
}

void UK2Node_EnumEquality::AllocateDefaultPins()
{
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Boolean, UEdGraphSchema_K2::PN_ReturnValue);
	// Both operands take the enumeration of what is wired into either.
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, TEXT("A"));
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, TEXT("B"));
}

void UK2Node_EnumEquality::PostReconstructNode()
{
	// Both inputs are handled as if their links had just changed, because the rebuilt pins are
	// wildcards and must take their type from what is wired in.
	PinConnectionListChanged(GetInput1Pin());
	PinConnectionListChanged(GetInput2Pin());
}

void UK2Node_EnumEquality::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	UEdGraphPin* Input1 = GetInput1Pin();
	UEdGraphPin* Input2 = GetInput2Pin();
	// The result is always a boolean, so a change of its links has no effect on the types.
	if (!Input1 || !Input2 || (Pin != Input1 && Pin != Input2))
	{
		return;
	}
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	// The type is given up only when neither input is linked. While one wire remains, both
	// operands keep its enumeration.
	if (Input1->LinkedTo.IsEmpty() && Input2->LinkedTo.IsEmpty())
	{
		for (UEdGraphPin* Input : {Input1, Input2})
		{
			Input->PinType.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
			Input->PinType.PinSubCategory = NAME_None;
			Input->PinType.PinSubCategoryObject = nullptr;
			// Comes after the type has been cleared, because the default is worked out from the
			// pin's current type.
			Schema->SetPinAutogeneratedDefaultValueBasedOnType(Input);
		}
	}
	else if (!Pin->LinkedTo.IsEmpty())
	{
		const FEdGraphPinType& Linked = Pin->LinkedTo[0]->PinType;
		// The category alone is not enough, since a plain byte is also PC_Byte; the subcategory
		// object has to be a UEnum as well.
		if (Linked.PinCategory != UEdGraphSchema_K2::PC_Byte || !Cast<UEnum>(Linked.PinSubCategoryObject.Get()))
		{
			// Only an enumeration may be compared here.
			Pin->BreakAllPinLinks();
			// Leaves before any type is copied, so a refused link cannot change either operand.
			return;
		}
		UEdGraphPin* Other = Pin == Input1 ? Input2 : Input1;
		Pin->PinType = Linked;
		// Wiring an enumeration E into A makes both A and B bytes of E, so B then offers and
		// accepts values of the same enumeration.
		Other->PinType = Linked;
		// The other operand gets a default only if it has neither a link nor a value, so a value
		// the user has already chosen is kept.
		if (Other->LinkedTo.IsEmpty() && Other->DefaultValue.IsEmpty())
		{
			Schema->SetPinAutogeneratedDefaultValueBasedOnType(Other);
		}
	}
	else if (Pin->DefaultValue.IsEmpty())
	{
		// Reached when this pin has lost its last link while the other is still wired. It keeps
		// its enumeration and needs a default, as nothing feeds it any more.
		Schema->SetPinAutogeneratedDefaultValueBasedOnType(Pin);
	}
}

FText UK2Node_EnumEquality::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Equal (Enum)"));
}

FText UK2Node_EnumEquality::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns true if A is equal to B (A == B)"));
}

FText UK2Node_EnumEquality::GetKeywords() const
{
	return FText::FromString(TEXT("=="));
}

FText UK2Node_EnumEquality::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Operators"));
}

void UK2Node_EnumEquality::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// GetClass() is the class of the actual object, so UK2Node_EnumInequality registers itself
	// through this inherited method without an override.
	RegisterEnumNodeSpawner(GetClass(), ActionRegistrar);
}

// The inequality node replaces only its texts. Pins, type matching and menu registration are
// inherited, so a change in UK2Node_EnumEquality affects both nodes.
FText UK2Node_EnumInequality::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Not Equal (Enum)"));
}

FText UK2Node_EnumInequality::GetTooltipText() const
{
	return FText::FromString(TEXT("Returns true if A is not equal to B (A != B)"));
}

FText UK2Node_EnumInequality::GetKeywords() const
{
	return FText::FromString(TEXT("!="));
}
