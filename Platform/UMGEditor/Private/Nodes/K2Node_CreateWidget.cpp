#include "Nodes/K2Node_CreateWidget.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "Blueprint/UserWidget.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CreateWidget, UK2Node_ConstructObjectFromClass, {})

const FName UK2Node_CreateWidget::OwningPlayerPinName(TEXT("OwningPlayer"));

UClass* UK2Node_CreateWidget::GetClassPinBaseClass() const
{
	return UUserWidget::StaticClass();
}

void UK2Node_CreateWidget::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	UEdGraphPin* OwningPlayer = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, FindObject<UClass>(nullptr, TEXT("/Script/Engine.PlayerController")), OwningPlayerPinName);
	OwningPlayer->PinToolTip = TEXT("The player that 'owns' the widget.");

	// The chosen class's variables marked "Expose on Spawn" become inputs.
	const UClass* Class = GetClassToSpawn();
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	for (TFieldIterator<FProperty> It(Class); Class && It; ++It)
	{
		FEdGraphPinType PinType;
		if (It->HasAllPropertyFlags(CPF_ExposeOnSpawn | CPF_BlueprintVisible) && Schema->ConvertPropertyToPinType(*It, PinType) && !FindPin(It->GetFName()))
		{
			CreatePin(EGPD_Input, PinType, It->GetFName());
		}
	}
	if (UEdGraphPin* Result = GetResultPin())
	{
		Result->PinType.PinSubCategoryObject = Class ? const_cast<UClass*>(Class) : GetClassPinBaseClass();
	}
}

FText UK2Node_CreateWidget::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(TEXT("Create Widget"));
	}
	const UClass* Class = GetClassToSpawn();
	if (!Class)
	{
		return FText::FromString(TEXT("Create NONE Widget"));
	}
	FString Name = Class->GetName();
	Name.RemoveFromEnd(TEXT("_C"));
	return FText::FromString(TEXT("Create ") + NameToDisplayString(Name, false) + TEXT(" Widget"));
}

FText UK2Node_CreateWidget::GetTooltipText() const
{
	return FText::FromString(TEXT("Creates a new widget"));
}

FText UK2Node_CreateWidget::GetKeywords() const
{
	return FText::FromString(TEXT("Create Widget"));
}

FText UK2Node_CreateWidget::GetMenuCategory() const
{
	return FText::FromString(TEXT("User Interface"));
}

void UK2Node_CreateWidget::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
