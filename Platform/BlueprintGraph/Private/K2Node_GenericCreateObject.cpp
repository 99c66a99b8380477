#include "K2Node_GenericCreateObject.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GenericCreateObject, UK2Node_ConstructObjectFromClass, {})

const FName UK2Node_GenericCreateObject::OuterPinName(TEXT("Outer"));

void UK2Node_GenericCreateObject::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	UEdGraphPin* Outer = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, UObject::StaticClass(), OuterPinName);
	Outer->PinToolTip = TEXT("Owner of the constructed object");
	CreatePinsForClass(GetClassToSpawn());
}

FText UK2Node_GenericCreateObject::GetTooltipText() const
{
	return FText::FromString(TEXT("Attempts to spawn a new object"));
}

FText UK2Node_GenericCreateObject::GetKeywords() const
{
	return FText::FromString(TEXT("Create New"));
}

FText UK2Node_GenericCreateObject::GetMenuCategory() const
{
	return FText::FromString(TEXT("Game"));
}
