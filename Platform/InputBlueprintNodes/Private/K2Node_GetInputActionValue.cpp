/*
 * Defines the Blueprint node that reads an input action's current value. It has a single output,
 * typed from the InputAction property, and no execution pins. The same property names the action
 * in the title and tooltip, with fallback texts while it is unset.
 */
#include "K2Node_GetInputActionValue.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "InputActionValuePin.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetInputActionValue, UK2Node, {
	AddNativeProperty(Class, TEXT("InputAction"), &UK2Node_GetInputActionValue::InputAction);
})

void UK2Node_GetInputActionValue::AllocateDefaultPins()
{
	// Without an action the pin is a double.
	CreatePin(EGPD_Output, UE::InputBlueprintNodes::GetActionValuePinType(InputAction.Get()), TEXT("ActionValue"));
}

FText UK2Node_GetInputActionValue::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const FString ActionName = InputAction ? InputAction->GetName() : FString(TEXT("None"));
	// The menu shows the bare name, while other titles put "Get " before it.
	return FText::FromString(TitleType == ENodeTitleType::MenuTitle ? ActionName : TEXT("Get ") + ActionName);
}

FText UK2Node_GetInputActionValue::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Returns the current value of %s."), InputAction ? *InputAction->GetName() : TEXT("an input action")));
}

FText UK2Node_GetInputActionValue::GetMenuCategory() const
{
	return FText::FromString(TEXT("Input|Enhanced Action Values"));
}

bool UK2Node_GetInputActionValue::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// Only where the Blueprint can receive input: its event graph and functions, not macros of a library.
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	// Checks the Blueprint's type rather than the graph's place in it, so function graphs pass
	// here. A graph outside a Blueprint is refused.
	return Super::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->BlueprintType != BPTYPE_MacroLibrary;
}
