#include "K2Node_GenericCreateObject.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GenericCreateObject, UK2Node_ConstructObjectFromClass, {})

const FName UK2Node_GenericCreateObject::OuterPinName(TEXT("Outer"));

void UK2Node_GenericCreateObject::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	UEdGraphPin* Outer = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, UObject::StaticClass(), OuterPinName);
	Outer->PinToolTip = TEXT("Owner of the constructed object");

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

FText UK2Node_GenericCreateObject::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(TEXT("Construct Object from Class"));
	}
	const UClass* Class = GetClassToSpawn();
	if (!Class)
	{
		return FText::FromString(TEXT("Construct NONE"));
	}
	FString Name = Class->GetName();
	Name.RemoveFromEnd(TEXT("_C"));
	return FText::FromString(TEXT("Construct ") + NameToDisplayString(Name, false));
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

void UK2Node_GenericCreateObject::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
