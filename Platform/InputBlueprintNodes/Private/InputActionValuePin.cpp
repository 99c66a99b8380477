/*
 * Maps an input action to the Blueprint pin type of its value. The action's ValueType is read as
 * text through reflection, so only UObject is needed here, and that text then selects the pin
 * type.
 */
#include "InputActionValuePin.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"
#include "UObject/PropertyPortFlags.h"
#include "UObject/UnrealType.h"

namespace
{
	/** The action's ValueType as its enumerator name ("Axis2D"); empty when the action or the property is missing. */
	FString ReadActionValueType(const UObject* InputAction)
	{
		const FProperty* Property = InputAction ? InputAction->GetClass()->FindPropertyByName(TEXT("ValueType")) : nullptr;
		FString Text;
		if (Property)
		{
			Property->ExportTextItem_InContainer(Text, InputAction, nullptr, nullptr, PPF_None);
		}
		return Text;
	}
}

FEdGraphPinType UE::InputBlueprintNodes::GetActionValuePinType(const UObject* InputAction)
{
	FEdGraphPinType Type;
	const FString ValueType = ReadActionValueType(InputAction);
	if (ValueType == TEXT("Boolean"))
	{
		Type.PinCategory = UEdGraphSchema_K2::PC_Boolean;
	}
	else if (ValueType == TEXT("Axis2D"))
	{
		// The struct category alone does not say which struct; the sub-category object does.
		Type.PinCategory = UEdGraphSchema_K2::PC_Struct;
		Type.PinSubCategoryObject = TBaseStructure<FVector2D>::Get();
	}
	else if (ValueType == TEXT("Axis3D"))
	{
		Type.PinCategory = UEdGraphSchema_K2::PC_Struct;
		Type.PinSubCategoryObject = TBaseStructure<FVector>::Get();
	}
	else
	{
		// Any other name lands here, as does the empty text of a null action.
		Type.PinCategory = UEdGraphSchema_K2::PC_Real;
		Type.PinSubCategory = UEdGraphSchema_K2::PC_Double;
	}
	return Type;
}
