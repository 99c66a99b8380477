/*
 * Defines the Blueprint node that turns a debug key into an event: its settings registered as
 * properties, its output pins, its editor text and the graphs that accept it. The title and the
 * tooltip are built from InputKey on each call, so they follow the chosen key. The pins are the
 * same whatever the settings hold.
 */
#include "K2Node_InputDebugKey.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "InputActionValue.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_InputDebugKey, UK2Node, {
	AddNativeProperty(Class, TEXT("InputKey"), &UK2Node_InputDebugKey::InputKey);
	AddNativeProperty(Class, TEXT("bExecuteWhenPaused"), &UK2Node_InputDebugKey::bExecuteWhenPaused);
	AddNativeProperty(Class, TEXT("bControl"), &UK2Node_InputDebugKey::bControl);
	AddNativeProperty(Class, TEXT("bAlt"), &UK2Node_InputDebugKey::bAlt);
	AddNativeProperty(Class, TEXT("bShift"), &UK2Node_InputDebugKey::bShift);
	AddNativeProperty(Class, TEXT("bCommand"), &UK2Node_InputDebugKey::bCommand);
})

void UK2Node_InputDebugKey::AllocateDefaultPins()
{
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Pressed"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Released"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FInputActionValue::StaticStruct(), TEXT("ActionValue"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FKey::StaticStruct(), TEXT("Key"));
}

FText UK2Node_InputDebugKey::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Debug Key ") + InputKey.GetDisplayName().ToString());
}

FText UK2Node_InputDebugKey::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Event for when the key %s is pressed or released; runs in development builds only."), *InputKey.ToString()));
}

FText UK2Node_InputDebugKey::GetMenuCategory() const
{
	return FText::FromString(TEXT("Input|Debug Key Events"));
}

bool UK2Node_InputDebugKey::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// A null graph, or one that no Blueprint contains, leaves this null, which makes the result
	// below false.
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	// UbergraphPages holds the event graphs, so a function or macro graph of the same Blueprint is
	// refused.
	return Super::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->UbergraphPages.Contains(TargetGraph);
}
