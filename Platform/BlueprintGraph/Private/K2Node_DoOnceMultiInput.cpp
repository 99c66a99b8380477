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
	return 'Z' - 'A' + 1;
}

FName UK2Node_DoOnceMultiInput::GetNameForPin(int32 PinIndex, bool bIn)
{
	check(PinIndex >= 0 && PinIndex < GetMaxInputPinsNum());
	return FName(*FString::Printf(TEXT("%c %s"), TCHAR('A' + PinIndex), bIn ? TEXT("In") : TEXT("Out")));
}

void UK2Node_DoOnceMultiInput::AllocateDefaultPins()
{
	const int32 NumPairs = FMath::Clamp(NumAdditionalInputs + 1, 1, GetMaxInputPinsNum());
	for (int32 Index = 0; Index < NumPairs; ++Index)
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, GetNameForPin(Index, true));
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, GetNameForPin(Index, false));
	}
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, TEXT("Reset In"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Reset Out"));
}

void UK2Node_DoOnceMultiInput::AddInputPin()
{
	const int32 NewIndex = NumAdditionalInputs + 1;
	if (NewIndex >= GetMaxInputPinsNum())
	{
		return;
	}
	Modify();
	++NumAdditionalInputs;
	const int32 InsertAt = Pins.IndexOfByKey(GetResetPin());
	FEdGraphPinType ExecType;
	ExecType.PinCategory = UEdGraphSchema_K2::PC_Exec;
	CreatePin(EGPD_Input, ExecType, GetNameForPin(NewIndex, true), InsertAt);
	CreatePin(EGPD_Output, ExecType, GetNameForPin(NewIndex, false), InsertAt == INDEX_NONE ? INDEX_NONE : InsertAt + 1);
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
