#include "K2Node_GetClassDefaults.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetClassDefaults, UK2Node, {
	AddNativeProperty(Class, TEXT("ShowPinForProperties"), &UK2Node_GetClassDefaults::ShowPinForProperties, CPF_Edit);
	AddNativeProperty(Class, TEXT("bExcludeObjectContainers"), &UK2Node_GetClassDefaults::bExcludeObjectContainers);
})

const FName UK2Node_GetClassDefaults::ClassPinName(TEXT("Class"));

namespace
{
	/** The class a Class input names: the class type of its link, else its default. */
	UClass* ClassDefaultsClassOfPin(const UEdGraphPin* ClassPin)
	{
		if (!ClassPin)
		{
			return nullptr;
		}
		if (!ClassPin->LinkedTo.IsEmpty())
		{
			return Cast<UClass>(ClassPin->LinkedTo[0]->PinType.PinSubCategoryObject.Get());
		}
		return Cast<UClass>(ClassPin->DefaultObject);
	}
}

UClass* UK2Node_GetClassDefaults::GetInputClass() const
{
	return ReconstructingClass ? ReconstructingClass : ClassDefaultsClassOfPin(GetInputPin());
}

void UK2Node_GetClassDefaults::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Class, UObject::StaticClass(), ClassPinName);
	CreateOutputPins(GetInputClass());
}

void UK2Node_GetClassDefaults::CreateOutputPins(const UClass* Class)
{
	if (!Class)
	{
		return;
	}
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	TArray<FOptionalPinFromProperty> Entries;
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		FEdGraphPinType PinType;
		if (!It->HasAnyPropertyFlags(CPF_BlueprintVisible) || !Schema->ConvertPropertyToPinType(*It, PinType))
		{
			continue;
		}
		const bool bHoldsObjects = PinType.PinCategory == UEdGraphSchema_K2::PC_Object || PinType.PinCategory == UEdGraphSchema_K2::PC_Class
			|| PinType.PinCategory == UEdGraphSchema_K2::PC_Interface;
		if (bExcludeObjectContainers && PinType.IsContainer() && bHoldsObjects)
		{
			continue;
		}
		const FOptionalPinFromProperty* Previous = ShowPinForProperties.FindByPredicate([&It](const FOptionalPinFromProperty& Entry) { return Entry.PropertyName == It->GetFName(); });
		FOptionalPinFromProperty& Entry = Entries.Emplace_GetRef(It->GetFName(), Previous ? Previous->bShowPin : true, true);
		Entry.PropertyFriendlyName = It->GetDisplayNameText().ToString();
		Entry.PropertyTooltip = It->GetToolTipText();
		Entry.CategoryName = FName(*It->GetMetaData(TEXT("Category")));
		if (Entry.bShowPin)
		{
			UEdGraphPin* Pin = CreatePin(EGPD_Output, PinType, It->GetFName());
			Pin->PinFriendlyName = It->GetDisplayNameText();
			Pin->PinToolTip = It->GetMetaData(TEXT("ToolTip"));
		}
	}
	ShowPinForProperties = MoveTemp(Entries);
}

void UK2Node_GetClassDefaults::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	UEdGraphPin* const* OldClassPin = OldPins.FindByPredicate([](const UEdGraphPin* Pin) { return Pin->PinName == ClassPinName && Pin->Direction == EGPD_Input; });
	ReconstructingClass = OldClassPin ? ClassDefaultsClassOfPin(*OldClassPin) : nullptr;
	AllocateDefaultPins();
	ReconstructingClass = nullptr;
}

void UK2Node_GetClassDefaults::PinDefaultValueChanged(UEdGraphPin* Pin)
{
	if (Pin && Pin->PinName == ClassPinName)
	{
		ReconstructNode();
	}
}

void UK2Node_GetClassDefaults::PinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::PinConnectionListChanged(Pin);
	if (Pin && Pin->PinName == ClassPinName)
	{
		ReconstructNode();
	}
}

FText UK2Node_GetClassDefaults::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Get Class Defaults"));
}

FText UK2Node_GetClassDefaults::GetTooltipText() const
{
	return FText::FromString(TEXT("Get default values for the given class."));
}

FText UK2Node_GetClassDefaults::GetKeywords() const
{
	return FText::FromString(TEXT("Get Class Defaults"));
}

FText UK2Node_GetClassDefaults::GetMenuCategory() const
{
	return FText::FromString(TEXT("Class"));
}

void UK2Node_GetClassDefaults::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
