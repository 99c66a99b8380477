/*
 * Blueprint node that reads the value of a named input axis by calling AActor::GetInputAxisValue.
 * Initialize stores the name and selects the function; AllocateDefaultPins then lets the base
 * build pins from that function and copies the name into one of them, so Initialize has to come
 * first.
 */
#include "K2Node_GetInputAxisValue.h"
#include "GameFramework/Actor.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetInputAxisValue, UK2Node_CallFunction, {
	AddNativeProperty(Class, TEXT("InputAxisName"), &UK2Node_GetInputAxisValue::InputAxisName);
	AddNativeProperty(Class, TEXT("bConsumeInput"), &UK2Node_GetInputAxisValue::bConsumeInput, CPF_Edit);
	AddNativeProperty(Class, TEXT("bExecuteWhenPaused"), &UK2Node_GetInputAxisValue::bExecuteWhenPaused, CPF_Edit);
})

void UK2Node_GetInputAxisValue::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	// The checked lookup asserts when the pin is missing, so the chosen function must have a
	// parameter named InputAxisName.
	FindPinChecked(TEXT("InputAxisName"))->DefaultValue = InputAxisName.ToString();
}

void UK2Node_GetInputAxisValue::Initialize(const FName AxisName)
{
	InputAxisName = AxisName;
	SetFromFunction(AActor::StaticClass()->FindFunctionByName(TEXT("GetInputAxisValue")));
}

FText UK2Node_GetInputAxisValue::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// An axis named MoveForward is listed in the menu as "MoveForward" and titled "Get
	// MoveForward" in the graph.
	if (TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromName(InputAxisName);
	}
	return FText::FromString(TEXT("Get ") + InputAxisName.ToString());
}

FText UK2Node_GetInputAxisValue::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Returns the current value of input axis %s.  If input is disabled for the actor the value will be 0."),
		*InputAxisName.ToString()));
}

FText UK2Node_GetInputAxisValue::GetMenuCategory() const
{
	return FText::FromString(TEXT("Input|Axis Values"));
}
