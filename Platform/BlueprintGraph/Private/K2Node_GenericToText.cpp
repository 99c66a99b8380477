/*
 * Adds a node that converts one input value to text. Its Value pin starts as a wildcard, takes the
 * type of the pin linked to it and turns back into a wildcard once the link is gone. Link changes
 * and reconstruction all lead to SynchronizeArgumentPinType, while IsConnectionDisallowed decides
 * which types may be linked to that pin.
 */
#include "K2Node_GenericToText.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GenericToText, UK2Node, {})

namespace
{
	const FName ValuePinName(TEXT("Value"));

	/** The structures a conversion to text exists for. */
	bool IsToTextSupportedStruct(const UObject* Struct)
	{
		// Transform is matched by path name and the others by pointer. Either way the match is
		// exact, so a structure derived from Vector is not accepted.
		static const FString TransformPath(TEXT("/Script/CoreUObject.Transform"));
		return Struct
			&& (Struct == TBaseStructure<FVector>::Get() || Struct == TBaseStructure<FVector2D>::Get() || Struct == TBaseStructure<FRotator>::Get()
				|| Struct->GetPathName() == TransformPath || Struct == TBaseStructure<FLinearColor>::Get() || Struct == TBaseStructure<FDateTime>::Get());
	}

	// Wider than numbers: Boolean, Byte and Enum pass too. String, Name and structures are tested
	// separately by the caller.
	bool IsGenericNumericCategory(FName Category)
	{
		return Category == UEdGraphSchema_K2::PC_Boolean || Category == UEdGraphSchema_K2::PC_Byte || Category == UEdGraphSchema_K2::PC_Enum
			|| Category == UEdGraphSchema_K2::PC_Int || Category == UEdGraphSchema_K2::PC_Int64 || Category == UEdGraphSchema_K2::PC_Real
			|| Category == UEdGraphSchema_K2::PC_Double || Category == UEdGraphSchema_K2::PC_Float;
	}
}

void UK2Node_GenericToText::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, ValuePinName);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Text, UEdGraphSchema_K2::PN_ReturnValue);
}

void UK2Node_GenericToText::SynchronizeArgumentPinType()
{
	UEdGraphPin* InputPin = FindPinChecked(ValuePinName, EGPD_Input);
	// The wildcard is the result for an unlinked pin; a link replaces it, and only the first link
	// is read.
	FEdGraphPinType Type;
	Type.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
	if (!InputPin->LinkedTo.IsEmpty())
	{
		Type = InputPin->LinkedTo[0]->PinType;
	}
	// Notifying only on a real change keeps repeated calls quiet: linking an Int pin changes the
	// type and notifies once, and a second call finds Int already there and does nothing.
	if (InputPin->PinType != Type)
	{
		InputPin->PinType = Type;
		GetGraph()->NotifyNodeChanged(this);
	}
}

FText UK2Node_GenericToText::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("To Text"));
}

void UK2Node_GenericToText::PinConnectionListChanged(UEdGraphPin* Pin)
{
	// As in the engine, the base class's handling is not run: the node only follows the new links.
	Modify();
	SynchronizeArgumentPinType();
}

void UK2Node_GenericToText::NodeConnectionListChanged()
{
	SynchronizeArgumentPinType();
	Super::NodeConnectionListChanged();
}

FText UK2Node_GenericToText::GetTooltipText() const
{
	return FText::FromString(
		TEXT("Converts numeric value, enum, string, name and some basic structure to text.\n  \u2022 The basic type are Vector, Vector2D, Rotator, Transform, LinearColor, DateTime."));
}

void UK2Node_GenericToText::PostReconstructNode()
{
	Super::PostReconstructNode();
	// A menu's template node has no graph to follow.
	const UEdGraph* OuterGraph = IsTemplate() ? nullptr : GetGraph();
	if (OuterGraph && OuterGraph->Schema)
	{
		SynchronizeArgumentPinType();
	}
}

bool UK2Node_GenericToText::IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const
{
	const UEdGraphPin* InputPin = FindPinChecked(ValuePinName, EGPD_Input);
	// Only this node's Value input is filtered by type; a connection to the text output goes
	// straight to the base class's check.
	if (InputPin == MyPin && MyPin->Direction == EGPD_Input)
	{
		const FName OtherCategory = OtherPin->PinType.PinCategory;
		// A structure needs both the struct category and a supported type object, so a struct pin
		// whose type object is null is refused. A wildcard source fits none of these groups and is
		// refused as well.
		const bool bIsValidType = IsGenericNumericCategory(OtherCategory) || OtherCategory == UEdGraphSchema_K2::PC_String || OtherCategory == UEdGraphSchema_K2::PC_Name
			|| (OtherCategory == UEdGraphSchema_K2::PC_Struct && IsToTextSupportedStruct(OtherPin->PinType.PinSubCategoryObject.Get()));
		if (!bIsValidType)
		{
			// The engine's wording, Text included although a text is refused.
			OutReason = TEXT("To Text arguments may only be Byte, Integer, Int64, Float, Double, Text, String, Name, Boolean, Enum, and basic struct.");
			return true;
		}
	}
	return Super::IsConnectionDisallowed(MyPin, OtherPin, OutReason);
}

void UK2Node_GenericToText::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	// Asking first avoids creating a spawner when the registrar is not collecting actions for this
	// class.
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

FText UK2Node_GenericToText::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Text"));
}
