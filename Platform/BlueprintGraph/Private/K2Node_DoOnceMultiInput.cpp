#include "K2Node_DoOnceMultiInput.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_DoOnceMultiInput, UK2Node, {
	AddNativeProperty(Class, TEXT("NumAdditionalInputs"), &UK2Node_DoOnceMultiInput::NumAdditionalInputs);
})

int32 UK2Node_DoOnceMultiInput::GetMaxInputPinsNum()
{
	return TCHAR('Z') - TCHAR('A');
}

FName UK2Node_DoOnceMultiInput::GetNameForPin(int32 PinIndex, bool bIn)
{
	check(PinIndex >= 0 && PinIndex < GetMaxInputPinsNum());
	return FName(*FString::Printf(TEXT("%c %s"), TCHAR('A' + PinIndex), bIn ? TEXT("In") : TEXT("Out")));
}

void UK2Node_DoOnceMultiInput::AllocateDefaultPins()
{
	// The first pair and the reset pair, then the added pairs: an added pair goes last, as the user adds it.
	CreatePair(0);
	CreateLabelledPin(EGPD_Input, TEXT("Reset In"));
	CreateLabelledPin(EGPD_Output, TEXT("Reset Out"));
	const int32 NumPairs = FMath::Clamp(NumAdditionalInputs + NumBaseInputs, NumBaseInputs, GetMaxInputPinsNum());
	for (int32 Index = NumBaseInputs; Index < NumPairs; ++Index)
	{
		CreatePair(Index);
	}
}

void UK2Node_DoOnceMultiInput::CreatePair(int32 PinIndex)
{
	CreateLabelledPin(EGPD_Input, GetNameForPin(PinIndex, true));
	CreateLabelledPin(EGPD_Output, GetNameForPin(PinIndex, false));
}

void UK2Node_DoOnceMultiInput::CreateLabelledPin(EEdGraphPinDirection Direction, FName PinName)
{
	// Each pin is labelled with its name, as a text of its own.
	CreatePin(Direction, UEdGraphSchema_K2::PC_Exec, PinName)->PinFriendlyName = FText::FromName(PinName);
}

bool UK2Node_DoOnceMultiInput::CanAddPin() const
{
	// The editor offers one more pair than this, whose name (Z) fails its own check on the pin index: Y is the last pair.
	return NumAdditionalInputs + NumBaseInputs < GetMaxInputPinsNum();
}

void UK2Node_DoOnceMultiInput::AddInputPin()
{
	if (!CanAddPin())
	{
		return;
	}
	Modify();
	CreatePair(NumAdditionalInputs + NumBaseInputs);
	++NumAdditionalInputs;
}

FText UK2Node_DoOnceMultiInput::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("DoOnce MultiInput"));
}

FText UK2Node_DoOnceMultiInput::GetTooltipText() const
{
	return FText::FromString(TEXT("This node functions like a DoOnce macro, but with multiple inputs; each input has its own output."));
}

FText UK2Node_DoOnceMultiInput::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Flow Control"));
}

void UK2Node_DoOnceMultiInput::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
