/*
 * Two Blueprint graph nodes whose pins depend on stored data: one loops over a chosen enumeration,
 * the other fills named arguments into a text. The loop node makes its pins from Enum, which its
 * menu action sets. The format node keeps its argument names in PinNames: editing the format text
 * parses the names out and adds or removes inputs to match, and a later pin allocation rebuilds
 * the same inputs from that list. Argument inputs start as wildcards and take the type of what is
 * wired into them, both when a connection changes and after a reconstruction.
 */
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EnumNodeActions.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_CallFunction.h"
#include "K2Node_ForEachElementInEnum.h"
#include "K2Node_FormatText.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectIterator.h"
#include "WildcardPinTypes.h"

using UE::CoreUObject::AddNativeProperty;

// Reflection only knows the fields added here. Enum and PinNames are what AllocateDefaultPins
// builds the variable pins from, so they have to survive saving and copying with the node.
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_ForEachElementInEnum, UK2Node, {
	AddNativeProperty(Class, TEXT("Enum"), &UK2Node_ForEachElementInEnum::Enum);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_FormatText, UK2Node, {
	AddNativeProperty(Class, TEXT("PinNames"), &UK2Node_FormatText::PinNames);
})

const FName UK2Node_ForEachElementInEnum::InsideLoopPinName(TEXT("LoopBody"));
const FName UK2Node_ForEachElementInEnum::EnumOuputPinName(TEXT("EnumValue"));
const FName UK2Node_ForEachElementInEnum::SkipHiddenPinName(TEXT("SkipHidden"));

void UK2Node_ForEachElementInEnum::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	// Without an enumeration there is nothing to loop over: only the completion is made.
	if (Enum)
	{
		// A rarely used option, made without a value of its own (hidden enumerators are then looped over) and folded
		// away whatever the node showed before.
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Boolean, SkipHiddenPinName)->bAdvancedView = true;
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, InsideLoopPinName);
		// The enumeration is the byte pin's subtype, so a wire carries this enumeration and not a
		// bare number.
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Byte, Enum.Get(), EnumOuputPinName);
	}
	UEdGraphPin* Completed = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	// Only the label changes; code still finds the pin under PN_Then.
	Completed->PinFriendlyName = FText::FromString(TEXT("Completed"));
}

FText UK2Node_ForEachElementInEnum::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UEnum* Target = Enum.Get();
	return FText::FromString(TEXT("ForEach ") + (Target ? Target->GetName() : FString(TEXT("UNKNOWN"))));
}

FText UK2Node_ForEachElementInEnum::GetTooltipText() const
{
	return FText::FromString(TEXT("Loop over each element of an enum"));
}

void UK2Node_ForEachElementInEnum::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	Super::ValidateNodeDuringCompilation(MessageLog);
	if (!Enum)
	{
		// The compiler log puts a link to the node in place of @@. Such a node has no loop pins
		// either, only the completion.
		MessageLog.Error(TEXT("No Enum in @@"), this);
	}
}

FText UK2Node_ForEachElementInEnum::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Enum"));
}

void UK2Node_ForEachElementInEnum::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UE::BlueprintGraph::RegisterActionPerBlueprintEnum<UK2Node_ForEachElementInEnum>(ActionRegistrar, GetClass(), [](UK2Node_ForEachElementInEnum* Node, UEnum* Enum)
	{
		// Has to be set before the pins are allocated, since AllocateDefaultPins leaves out the
		// loop pins while Enum is null.
		Node->Enum = Enum;
	});
}

void UK2Node_FormatText::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Text, TEXT("Format"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Text, TEXT("Result"));
	// PinNames is in the order the arguments first appear in the text, so rebuilt inputs follow
	// that order. They come back as wildcards; PostReconstructNode gives wired ones their type
	// again.
	for (const FName& Name : PinNames)
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, Name);
	}
}

UEdGraphPin* UK2Node_FormatText::FindArgumentPin(const FName InPinName) const
{
	const UEdGraphPin* Format = GetFormatPin();
	for (UEdGraphPin* Pin : Pins)
	{
		// FName equality ignores case, so the names are compared as strings: {a} and {A} are two
		// arguments. The format pin is skipped by pointer, which keeps an argument that shares its
		// name from matching it.
		if (Pin != Format && Pin->Direction != EGPD_Output && Pin->PinName.ToString().Equals(InPinName.ToString(), ESearchCase::CaseSensitive))
		{
			return Pin;
		}
	}
	return nullptr;
}

void UK2Node_FormatText::SynchronizeArgumentPinType(UEdGraphPin* Pin)
{
	if (Pin == GetFormatPin() || Pin->Direction != EGPD_Input)
	{
		return;
	}
	// The first link decides. Wired to an integer output the input becomes an integer; with the
	// last wire gone it is a wildcard again and accepts another type.
	const FEdGraphPinType Type = Pin->LinkedTo.IsEmpty() ? UE::BlueprintGraph::MakeWildcardPinType() : Pin->LinkedTo[0]->PinType;
	if (Pin->PinType != Type)
	{
		Pin->PinType = Type;
	}
}

void UK2Node_FormatText::PinConnectionListChanged(UEdGraphPin* Pin)
{
	UEdGraphPin* Format = GetFormatPin();
	Modify();
	// A wired format names no arguments of its own: its text and the inputs it made go.
	if (Pin == Format && !Format->DefaultTextValue.IsEmpty())
	{
		PinNames.Empty();
		GetSchema()->TrySetDefaultText(*Format, FText::GetEmpty());
		// Walks a copy of the array, because RemovePin changes Pins during the loop.
		for (UEdGraphPin* Argument : TArray<UEdGraphPin*>(Pins))
		{
			if (Argument != Format && Argument->Direction == EGPD_Input)
			{
				RemovePin(Argument);
			}
		}
	}
	// Returns at once for the format pin, so this only matters when an argument was wired or
	// unwired.
	SynchronizeArgumentPinType(Pin);
}

void UK2Node_FormatText::PinDefaultValueChanged(UEdGraphPin* Pin)
{
	UEdGraphPin* Format = GetFormatPin();
	// Only a text typed into the pin is parsed; while the format is wired, its default text names
	// no arguments.
	if (Pin != Format || !Format->LinkedTo.IsEmpty())
	{
		return;
	}
	TArray<FString> Arguments;
	const FString Text = Format->DefaultTextValue.ToString();
	int32 Open = Text.Find(TEXT("{"));
	// Collects each name once, in order of first appearance. For "{A} of {B}, {A}" the first pass
	// has Open 0 and Close 2 and takes "A", the next takes "B" from between 7 and 9, and the last
	// finds "A" known, which leaves A and B. An empty {} adds nothing, and a brace that is never
	// closed ends the scan.
	while (Open != INDEX_NONE)
	{
		const int32 Close = Text.Find(TEXT("}"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Open + 1);
		if (Close == INDEX_NONE)
		{
			break;
		}
		const FString Argument = Text.Mid(Open + 1, Close - Open - 1);
		if (!Argument.IsEmpty() && !Arguments.ContainsByPredicate([&Argument](const FString& Known) { return Known.Equals(Argument, ESearchCase::CaseSensitive); }))
		{
			Arguments.Add(Argument);
		}
		Open = Text.Find(TEXT("{"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Close + 1);
	}
	Modify();
	PinNames.Reset();
	for (const FString& Argument : Arguments)
	{
		const FName ArgumentName(*Argument);
		// An input that already exists is kept with its wire, so editing the text around an
		// argument does not disconnect it.
		if (!FindArgumentPin(ArgumentName))
		{
			CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, ArgumentName);
		}
		PinNames.Add(ArgumentName);
	}
	// Inputs of arguments the text no longer names go, wired or not.
	for (UEdGraphPin* Argument : TArray<UEdGraphPin*>(Pins))
	{
		if (Argument != Format && Argument->Direction == EGPD_Input
			&& !Arguments.ContainsByPredicate([Argument](const FString& Name) { return Name.Equals(Argument->PinName.ToString(), ESearchCase::CaseSensitive); }))
		{
			RemovePin(Argument);
		}
	}
}

void UK2Node_FormatText::PostReconstructNode()
{
	Super::PostReconstructNode();
	UEdGraph* Graph = IsTemplate() ? nullptr : GetGraph();
	// A menu's template node has no graph to add to.
	if (!Graph || !Graph->Schema)
	{
		// Types can still be brought in line here, as that needs no graph.
		for (UEdGraphPin* Pin : Pins)
		{
			SynchronizeArgumentPinType(Pin);
		}
		return;
	}
	// Arguments were text pins once: an unwired one holding a text gets it from a "Make Literal Text" wired into it,
	// and loses it, so that the upgrade happens once, even if that node is taken away.
	const UClass* SystemLibrary = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"));
	// Stays null when the class or function is not found; the loop then only synchronizes types
	// and leaves the texts alone.
	const UFunction* MakeLiteralText = SystemLibrary ? SystemLibrary->FindFunctionByName(TEXT("MakeLiteralText")) : nullptr;
	const UEdGraphPin* Format = GetFormatPin();
	int32 NumPinsFixedUp = 0;
	for (UEdGraphPin* Pin : TArray<UEdGraphPin*>(Pins))
	{
		if (MakeLiteralText && Pin != Format && Pin->Direction == EGPD_Input && Pin->LinkedTo.IsEmpty() && !Pin->DefaultTextValue.IsEmpty())
		{
			FGraphNodeCreator<UK2Node_CallFunction> Creator(*Graph);
			UK2Node_CallFunction* Literal = Creator.CreateNode(false);
			// The function must be set before Finalize, which allocates the node's pins from it;
			// the Value and return pins looked up below exist only afterwards.
			Literal->SetFromFunction(MakeLiteralText);
			Literal->NodePosX = NodePosX - 300;
			// Stacks the literals to the left of the node: the first sits 60 below its top, the
			// second 120.
			Literal->NodePosY = NodePosY + 60 * (NumPinsFixedUp + 1);
			Creator.Finalize();
			// Assigned whole, the text keeps its localization identity.
			Literal->FindPinChecked(TEXT("Value"))->DefaultTextValue = Pin->DefaultTextValue;
			Pin->DefaultTextValue = FText::GetEmpty();
			GetSchema()->TryCreateConnection(Literal->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue), Pin);
			++NumPinsFixedUp;
		}
		// Runs after the wiring, so an upgraded input takes its type from the new literal.
		SynchronizeArgumentPinType(Pin);
	}
	// Marked once after the loop and only if a literal was added; an ordinary reconstruction
	// leaves the Blueprint unmarked.
	if (UBlueprint* Blueprint = NumPinsFixedUp > 0 ? GetBlueprint() : nullptr)
	{
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

FText UK2Node_FormatText::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Format Text"));
}

FText UK2Node_FormatText::GetTooltipText() const
{
	return FText::FromString(TEXT("Builds a formatted string using available format argument values.\n  \u2022 Use {} to denote format arguments.\n  \u2022 Argument types may be Byte, Int, Float, Text, or ETextGender."));
}

FText UK2Node_FormatText::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Text"));
}

void UK2Node_FormatText::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	// The registrar may be refreshing the actions of some other class, in which case this one adds
	// nothing.
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
