#include "K2Node_Message.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_Message, UK2Node_CallFunction, {})

void UK2Node_Message::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	if (UEdGraphPin* Target = FindPin(UEdGraphSchema_K2::PN_Self, EGPD_Input))
	{
		Target->PinType.PinCategory = UEdGraphSchema_K2::PC_Object;
		Target->PinType.PinSubCategory = NAME_None;
		Target->PinType.PinSubCategoryObject = UObject::StaticClass();
		// The target is whatever object is wired in: it has no default of its own.
		Target->bDefaultValueIsIgnored = true;
	}
}

FText UK2Node_Message::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UFunction* Function = GetTargetFunction();
	const FString Name = Function ? Function->GetDisplayNameText().ToString() : FName::NameToDisplayString(GetFunctionName().ToString(), false);
	if (TitleType == ENodeTitleType::FullTitle && Function && Function->GetOwnerClass())
	{
		// A Blueprint interface is named after its Blueprint (its skeleton and generated classes are not).
		const UClass* Owner = Function->GetOwnerClass();
		FString Interface = Owner->ClassGeneratedBy ? Owner->ClassGeneratedBy->GetName() : Owner->GetName();
		return FText::FromString(FString::Printf(TEXT("%s (Message)\nTarget is %s"), *Name, *FName::NameToDisplayString(Interface, false)));
	}
	return FText::FromString(Name + TEXT(" (Message)"));
}
