/*
 * Puts a loop over the elements of a set into a Blueprint graph, with exec inputs to start and to
 * break, the set itself, and outputs for the loop body, the current element and completion. The
 * set and value pins are made as wildcards and looked up again by fixed names, so
 * AllocateDefaultPins has to run before the getters are used. RefreshWildcardPins then gives both
 * pins a type or takes it away, going by what is linked to the set pin; it runs after a
 * reconstruction and when the set pin's links change.
 */
#include "K2Node_SetForEach.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"
#include "WildcardPinTypes.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_SetForEach, UK2Node, {
	AddNativeProperty(Class, TEXT("ValueName"), &UK2Node_SetForEach::ValueName, CPF_Edit | CPF_DisableEditOnInstance);
})

const FName UK2Node_SetForEach::SetPinName(TEXT("SetPin"));
const FName UK2Node_SetForEach::BreakPinName(TEXT("BreakPin"));
const FName UK2Node_SetForEach::ValuePinName(TEXT("ValuePin"));
const FName UK2Node_SetForEach::CompletedPinName(TEXT("CompletedPin"));

UK2Node_SetForEach::UK2Node_SetForEach() : ValueName(TEXT("Set Value"))
{
}

UEdGraphPin* UK2Node_SetForEach::GetSetPin() const
{
	return FindPinChecked(SetPinName);
}

UEdGraphPin* UK2Node_SetForEach::GetBreakPin() const
{
	return FindPinChecked(BreakPinName);
}

UEdGraphPin* UK2Node_SetForEach::GetForEachPin() const
{
	// The loop body uses the schema's standard Then pin, shown as "Loop Body", so it has no name
	// constant of its own.
	return FindPinChecked(UEdGraphSchema_K2::PN_Then);
}

UEdGraphPin* UK2Node_SetForEach::GetValuePin() const
{
	return FindPinChecked(ValuePinName);
}

UEdGraphPin* UK2Node_SetForEach::GetCompletedPin() const
{
	return FindPinChecked(CompletedPinName);
}

void UK2Node_SetForEach::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

FText UK2Node_SetForEach::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Set"));
}

void UK2Node_SetForEach::PostReconstructNode()
{
	// Pins that were made again start as wildcards, so their type is worked out from the links
	// once the base class has finished.
	Super::PostReconstructNode();
	RefreshWildcardPins();
}

void UK2Node_SetForEach::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);

	FCreatePinParams SetParams;
	SetParams.ContainerType = EPinContainerType::Set;
	SetParams.ValueTerminalType.TerminalCategory = UEdGraphSchema_K2::PC_Wildcard;
	UEdGraphPin* SetPin = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, SetPinName, SetParams);
	SetPin->PinType.bIsConst = true;
	SetPin->PinType.bIsReference = true;
	SetPin->PinFriendlyName = FText::FromString(TEXT("Set"));

	UEdGraphPin* BreakPin = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, BreakPinName);
	BreakPin->PinFriendlyName = FText::FromString(TEXT("Break"));
	BreakPin->bAdvancedView = true;

	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then)->PinFriendlyName = FText::FromString(TEXT("Loop Body"));
	// ValueName is only the label; the pin's own name stays ValuePin, so a new label breaks
	// neither lookups nor links.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, ValuePinName)->PinFriendlyName = FText::FromString(ValueName);

	UEdGraphPin* CompletedPin = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, CompletedPinName);
	CompletedPin->PinFriendlyName = FText::FromString(TEXT("Completed"));
	CompletedPin->PinToolTip = TEXT("Execution once all set elements have been visited");

	// Break is an advanced pin, so a node without a display state starts folded. A state already
	// chosen is kept.
	if (AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
	{
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
	}
}

FText UK2Node_SetForEach::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("For Each Loop (Set)"));
}

FText UK2Node_SetForEach::GetTooltipText() const
{
	return FText::FromString(TEXT("Loop over each element of a Set"));
}

void UK2Node_SetForEach::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	// Only the set pin's links decide the type; a wire on the value pin changes nothing here.
	if (Pin->PinName == SetPinName)
	{
		RefreshWildcardPins();
	}
}

void UK2Node_SetForEach::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == FName(TEXT("ValueName")))
	{
		GetValuePin()->PinFriendlyName = FText::FromString(ValueName);
	}
}

void UK2Node_SetForEach::RefreshWildcardPins()
{
	using namespace UE::BlueprintGraph;
	UEdGraphPin* SetPin = GetSetPin();
	UEdGraphPin* ValuePin = GetValuePin();
	// With the last wire gone both pins lose their type, so a set of another element type can be
	// wired in next.
	if (SetPin->LinkedTo.IsEmpty())
	{
		ResetToWildcard(SetPin);
		ResetToWildcard(ValuePin);
		return;
	}
	// A set pin that already has a type is not inferred again while a link remains, so the early
	// return below leaves both pins as they are.
	const UEdGraphPin* Inferrable = SetPin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard ? FindInferrableLinkedPin(SetPin) : nullptr;
	if (!Inferrable)
	{
		return;
	}
	InferWildcardType(SetPin->PinType, Inferrable->PinType);
	// A pasted node's value may be typed already (or split): it keeps its type, which the compile then judges.
	if (ValuePin->PinType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
	{
		InferWildcardType(ValuePin->PinType, Inferrable->PinType);
	}
}
