// The nodes that call a function in a particular way: the parent's version of an override.

#include "EdGraphSchema_K2.h"
#include "K2Node_CallParentFunction.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CallParentFunction, UK2Node_CallFunction, {})

void UK2Node_CallParentFunction::SetFromFunction(const UFunction* Function)
{
	UK2Node_CallFunction::SetFromFunction(Function);
	if (Function)
	{
		FunctionReference.SetExternalMember(Function->GetFName(), Function->GetOwnerClass());
	}
}

void UK2Node_CallParentFunction::AllocateDefaultPins()
{
	UK2Node_CallFunction::AllocateDefaultPins();
	if (UEdGraphPin* Self = FindPin(UEdGraphSchema_K2::PN_Self, EGPD_Input))
	{
		Self->bHidden = true;
	}
}

FText UK2Node_CallParentFunction::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UFunction* Function = GetTargetFunction();
	const FString Name = Function ? Function->GetDisplayNameText().ToString() : GetFunctionName().ToString();
	return FText::FromString(TEXT("Parent: ") + Name);
}
