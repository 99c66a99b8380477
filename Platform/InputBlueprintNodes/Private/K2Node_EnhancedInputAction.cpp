/*
 * Defines the Blueprint event node of an input action: its pins, its texts and the graphs that
 * accept it. The pins follow from the InputAction property, which also supplies the name in the
 * title and tooltip. A node without an action still gets its event, value and time pins, with the
 * value as a double.
 */
#include "K2Node_EnhancedInputAction.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "InputActionValuePin.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_EnhancedInputAction, UK2Node, {
	AddNativeProperty(Class, TEXT("InputAction"), &UK2Node_EnhancedInputAction::InputAction);
})

void UK2Node_EnhancedInputAction::AllocateDefaultPins()
{
	// One output per trigger event, in the order of the trigger event enumeration.
	for (const TCHAR* Event : {TEXT("Triggered"), TEXT("Started"), TEXT("Ongoing"), TEXT("Canceled"), TEXT("Completed")})
	{
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, Event);
	}
	// The type is read when the pins are allocated, so a pin keeps it until they are allocated
	// again.
	CreatePin(EGPD_Output, UE::InputBlueprintNodes::GetActionValuePinType(InputAction.Get()), TEXT("ActionValue"));
	for (const TCHAR* Seconds : {TEXT("ElapsedSeconds"), TEXT("TriggeredSeconds")})
	{
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double, Seconds)->bAdvancedView = true;
	}
	if (UObject* Action = InputAction.Get())
	{
		// Typed with the action's own class, so this pin exists only once an action is set.
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Object, Action->GetClass(), TEXT("InputAction"))->bAdvancedView = true;
	}
	// Only the initial state is changed, so a node whose advanced pins are already shown stays
	// expanded.
	if (AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
	{
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
	}
}

FText UK2Node_EnhancedInputAction::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const FString ActionName = InputAction ? InputAction->GetName() : FString(TEXT("None"));
	return FText::FromString(TitleType == ENodeTitleType::MenuTitle ? ActionName : TEXT("EnhancedInputAction ") + ActionName);
}

FText UK2Node_EnhancedInputAction::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Event for when %s is triggered."), InputAction ? *InputAction->GetName() : TEXT("an input action")));
}

FText UK2Node_EnhancedInputAction::GetMenuCategory() const
{
	return FText::FromString(TEXT("Input|Enhanced Action Events"));
}

bool UK2Node_EnhancedInputAction::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	// UbergraphPages holds the event graphs, so function and macro graphs are refused, as is a
	// graph outside a Blueprint.
	return Super::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->UbergraphPages.Contains(TargetGraph);
}
