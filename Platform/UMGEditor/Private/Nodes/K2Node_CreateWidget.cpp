/*
 * Defines the Blueprint node that creates a user widget. The construct-object base class supplies
 * the common behaviour, and the overrides here narrow the selectable class to user widgets, add
 * the owning player input and provide the texts shown in menus and titles. Pins are built in one
 * pass: the base pins, then the player pin, then the pins that depend on the chosen class.
 */
#include "Nodes/K2Node_CreateWidget.h"
#include "Blueprint/UserWidget.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CreateWidget, UK2Node_ConstructObjectFromClass, {})

const FName UK2Node_CreateWidget::OwningPlayerPinName(TEXT("OwningPlayer"));

UClass* UK2Node_CreateWidget::GetClassPinBaseClass() const
{
	return UUserWidget::StaticClass();
}

void UK2Node_CreateWidget::AllocateDefaultPins()
{
	// The base pins come first because GetClassToSpawn, called below, reads the class from the
	// class pin.
	Super::AllocateDefaultPins();
	UEdGraphPin* OwningPlayer = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, FindObject<UClass>(nullptr, TEXT("/Script/Engine.PlayerController")), OwningPlayerPinName);
	SetPinToolTip(*OwningPlayer, FText::FromString(TEXT("The player that 'owns' the widget.")));
	CreatePinsForClass(GetClassToSpawn());
}

FText UK2Node_CreateWidget::GetBaseNodeTitle() const
{
	return FText::FromString(TEXT("Create Widget"));
}

FText UK2Node_CreateWidget::GetNodeTitleFormat() const
{
	// {ClassName} is a format argument, replaced by the chosen class's name.
	return FText::FromString(TEXT("Create {ClassName} Widget"));
}

FText UK2Node_CreateWidget::GetTooltipText() const
{
	return FText::FromString(TEXT("Creates a new widget"));
}

FText UK2Node_CreateWidget::GetKeywords() const
{
	// The editor searches this node by the words of every construct-object node.
	return FText::FromString(TEXT("Create New"));
}

void UK2Node_CreateWidget::SetPinToolTip(UEdGraphPin& Pin, const FText& Description) const
{
	// The editor's form: the pin's type and label, then what it is for.
	Pin.PinToolTip = UEdGraphSchema_K2::TypeToText(Pin.PinType).ToString() + TEXT(" ") + GetDefault<UEdGraphSchema_K2>()->GetPinDisplayName(&Pin).ToString()
		+ TEXT("\n") + Description.ToString();
}

FText UK2Node_CreateWidget::GetMenuCategory() const
{
	return FText::FromString(TEXT("User Interface"));
}
