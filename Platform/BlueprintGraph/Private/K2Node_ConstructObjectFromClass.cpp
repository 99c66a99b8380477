/*
 * Implements a graph node whose class input decides the object type of its result pin.
 * GetClassToSpawn reads the class from the input's link or default, and both the node title and
 * UpdateResultType depend on it. A changed default or link on the class pin leads to
 * UpdateResultType, which retypes the result. While the pins are being rebuilt,
 * ReconstructingClass answers in place of the pin.
 */
#include "K2Node_ConstructObjectFromClass.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_ConstructObjectFromClass, UK2Node, {})

const FName UK2Node_ConstructObjectFromClass::ClassPinName(TEXT("Class"));

UClass* UK2Node_ConstructObjectFromClass::GetClassPinBaseClass() const
{
	return UObject::StaticClass();
}

void UK2Node_ConstructObjectFromClass::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Class, GetClassPinBaseClass(), ClassPinName);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Object, GetClassPinBaseClass(), UEdGraphSchema_K2::PN_ReturnValue);
}

void UK2Node_ConstructObjectFromClass::CreatePinsForClass(const UClass* InClass)
{
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	for (TFieldIterator<FProperty> It(InClass); InClass && It; ++It)
	{
		FEdGraphPinType PinType;
		// A property needs both flags, a type the schema can express and a name no pin has yet, so
		// the default pins win over a property of the same name.
		if (It->HasAllPropertyFlags(CPF_ExposeOnSpawn | CPF_BlueprintVisible) && Schema->ConvertPropertyToPinType(*It, PinType) && !FindPin(It->GetFName()))
		{
			CreatePin(EGPD_Input, PinType, It->GetFName());
		}
	}
	if (UEdGraphPin* Result = GetResultPin())
	{
		// Without a class the result falls back to the base class, so it is never left untyped.
		// The cast is needed because the pin type holds a non-const object.
		Result->PinType.PinSubCategoryObject = InClass ? const_cast<UClass*>(InClass) : GetClassPinBaseClass();
	}
}

FText UK2Node_ConstructObjectFromClass::GetBaseNodeTitle() const
{
	return FText::FromString(TEXT("Construct Object from Class"));
}

FText UK2Node_ConstructObjectFromClass::GetDefaultNodeTitle() const
{
	return FText::FromString(TEXT("Construct NONE"));
}

FText UK2Node_ConstructObjectFromClass::GetNodeTitleFormat() const
{
	return FText::FromString(TEXT("Construct {ClassName}"));
}

FText UK2Node_ConstructObjectFromClass::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (TitleType == ENodeTitleType::MenuTitle)
	{
		return GetBaseNodeTitle();
	}
	const UClass* Class = GetClassToSpawn();
	if (!Class)
	{
		return GetDefaultNodeTitle();
	}
	FString Name = Class->GetName();
	// Generated Blueprint classes end in "_C", which users should not see: "MyItem_C" becomes
	// "MyItem", then "My Item", and the title reads "Construct My Item".
	Name.RemoveFromEnd(TEXT("_C"));
	return FText::FromString(GetNodeTitleFormat().ToString().Replace(TEXT("{ClassName}"), *FName::NameToDisplayString(Name, false)));
}

void UK2Node_ConstructObjectFromClass::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

namespace
{
	/** The class a Class pin names: that of its link, else its default. */
	UClass* ConstructObjectClassOfPin(const UEdGraphPin* ClassPin)
	{
		if (!ClassPin)
		{
			return nullptr;
		}
		// A link wins over the default. Only the declared type of the first linked pin is known in
		// the graph, not the class that will arrive at run time.
		if (!ClassPin->LinkedTo.IsEmpty())
		{
			return Cast<UClass>(ClassPin->LinkedTo[0]->PinType.PinSubCategoryObject.Get());
		}
		return Cast<UClass>(ClassPin->DefaultObject);
	}
}

void UK2Node_ConstructObjectFromClass::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	UEdGraphPin* const* OldClassPin = OldPins.FindByPredicate([](const UEdGraphPin* Pin) { return Pin->PinName == ClassPinName && Pin->Direction == EGPD_Input; });
	// The class is taken from the old pin before new ones exist, because the new class pin starts
	// with neither link nor default. Code that AllocateDefaultPins runs can then still ask
	// GetClassToSpawn.
	ReconstructingClass = OldClassPin ? ConstructObjectClassOfPin(*OldClassPin) : nullptr;
	AllocateDefaultPins();
	// Cleared at once, since a value left here would hide every later change of the class pin.
	ReconstructingClass = nullptr;
}

UClass* UK2Node_ConstructObjectFromClass::GetClassToSpawn() const
{
	if (ReconstructingClass)
	{
		return ReconstructingClass;
	}
	const UEdGraphPin* ClassPin = GetClassPin();
	if (!ClassPin)
	{
		return nullptr;
	}
	return ConstructObjectClassOfPin(ClassPin);
}

void UK2Node_ConstructObjectFromClass::PinDefaultValueChanged(UEdGraphPin* Pin)
{
	if (Pin && Pin->PinName == ClassPinName)
	{
		UpdateResultType();
	}
}

void UK2Node_ConstructObjectFromClass::PinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::PinConnectionListChanged(Pin);
	if (Pin && Pin->PinName == ClassPinName)
	{
		UpdateResultType();
	}
}

void UK2Node_ConstructObjectFromClass::UpdateResultType()
{
	UEdGraphPin* Result = GetResultPin();
	UClass* Class = GetClassToSpawn();
	UObject* ResultClass = Class ? Class : GetClassPinBaseClass();
	// Modify is called just for a real change, so an event that leaves the class as it was records
	// nothing.
	if (Result && Result->PinType.PinSubCategoryObject.Get() != ResultClass)
	{
		Modify();
		Result->PinType.PinSubCategoryObject = ResultClass;
	}
}
