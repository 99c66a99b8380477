#include "K2Node_MakeArray.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MakeArray, UK2Node, {
	AddNativeProperty(Class, TEXT("NumInputs"), &UK2Node_MakeArray::NumInputs);
})

namespace
{
	FName MakeArrayElementPinName(int32 Index)
	{
		return FName(*FString::Printf(TEXT("[%d]"), Index));
	}
}

void UK2Node_MakeArray::AllocateDefaultPins()
{
	UEdGraphPin* Output = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, TEXT("Array"));
	Output->PinType.ContainerType = EPinContainerType::Array;
	for (int32 Index = 0; Index < NumInputs; ++Index)
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Wildcard, MakeArrayElementPinName(Index));
	}
}

void UK2Node_MakeArray::AddInputPin()
{
	Modify();
	const UEdGraphPin* Output = GetOutputPin();
	FEdGraphPinType ElementType = Output ? Output->PinType : FEdGraphPinType();
	ElementType.ContainerType = EPinContainerType::None;
	if (ElementType.PinCategory.IsNone())
	{
		ElementType.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
	}
	CreatePin(EGPD_Input, ElementType, MakeArrayElementPinName(NumInputs));
	++NumInputs;
}

void UK2Node_MakeArray::PostReconstructNode()
{
	PropagatePinType();
}

void UK2Node_MakeArray::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	PropagatePinType();
}

void UK2Node_MakeArray::PropagatePinType()
{
	FEdGraphPinType ElementType;
	ElementType.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
	bool bFound = false;
	for (const UEdGraphPin* Pin : Pins)
	{
		for (const UEdGraphPin* Linked : Pin->LinkedTo)
		{
			if (!bFound && Linked->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
			{
				ElementType = Linked->PinType;
				ElementType.ContainerType = EPinContainerType::None;
				ElementType.bIsReference = false;
				ElementType.bIsConst = false;
				bFound = true;
			}
		}
	}
	for (UEdGraphPin* Pin : Pins)
	{
		FEdGraphPinType Type = ElementType;
		if (Pin->Direction == EGPD_Output)
		{
			Type.ContainerType = EPinContainerType::Array;
		}
		if (Pin->PinType != Type)
		{
			Modify();
			Pin->PinType = Type;
		}
	}
}

FText UK2Node_MakeArray::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Make Array"));
}

FText UK2Node_MakeArray::GetTooltipText() const
{
	return FText::FromString(TEXT("Create an array from a series of items."));
}

FText UK2Node_MakeArray::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Array"));
}

void UK2Node_MakeArray::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
