/*
 * Builds the pins and titles of the nodes that read or write one variable. VariableReference is
 * the source: it is resolved to a property, the property gives the value pins their type, and a
 * target pin says whose variable it is. On reconstruction the pins are allocated afresh first, and
 * only if the property cannot be found are the types of the old pins copied onto them. A deleted
 * variable thus keeps its last known type instead of turning into a wildcard.
 */
#include "K2Node_Variable.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_Variable, UK2Node, {
	AddNativeProperty(Class, TEXT("VariableReference"), &UK2Node_Variable::VariableReference);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_VariableGet, UK2Node_Variable, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_VariableSet, UK2Node_Variable, {})

const FName UK2Node_VariableSet::OutputPinName(TEXT("Output_Get"));

FProperty* UK2Node_Variable::GetPropertyForVariable() const
{
	UClass* Owner = VariableReference.GetMemberParentClass();
	if (VariableReference.IsSelfContext())
	{
		const UBlueprint* Blueprint = GetBlueprint();
		// For the Blueprint's own variables the skeleton class comes first, since it picks up
		// added or changed variables before a full compile updates the generated class.
		Owner = Blueprint ? (Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get()) : nullptr;
	}
	return Owner ? Owner->FindPropertyByName(GetVarName()) : nullptr;
}

FString UK2Node_Variable::GetVarDisplayName() const
{
	// A Boolean shows without its "b" prefix, as the editor spells out the names of Boolean properties.
	const FProperty* Property = GetPropertyForVariable();
	const UEdGraphPin* ValuePin = FindPin(GetVarName());
	// Without a property, the type of the pin named after the variable decides. Either way a
	// Boolean "bIsOpen" reads "Is Open".
	const bool bIsBool = Property ? Property->IsA<FBoolProperty>() : ValuePin && ValuePin->PinType.PinCategory == UEdGraphSchema_K2::PC_Boolean;
	return NameToDisplayString(GetVarNameString(), bIsBool);
}

UEdGraphPin* UK2Node_Variable::CreateValuePin(EEdGraphPinDirection Direction, FName PinName)
{
	FEdGraphPinType PinType;
	if (!GetDefault<UEdGraphSchema_K2>()->ConvertPropertyToPinType(GetPropertyForVariable(), PinType))
	{
		// A variable that no longer exists keeps a wildcard pin, as the editor shows it until fixed.
		PinType.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
	}
	return CreatePin(Direction, PinType, PinName);
}

void UK2Node_Variable::CreatePinForSelf()
{
	// The target pin is always there; on a variable of the Blueprint's own class it is a hidden "self".
	UEdGraphPin* Self = VariableReference.IsSelfContext()
		? CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, UEdGraphSchema_K2::PSC_Self, UEdGraphSchema_K2::PN_Self)
		: CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, VariableReference.GetMemberParentClass(), UEdGraphSchema_K2::PN_Self);
	Self->PinFriendlyName = FText::FromString(TEXT("Target"));
	Self->bHidden = VariableReference.IsSelfContext();
}

// Creates nothing, despite its name: it copies the old pin's type onto the pin already allocated,
// so AllocateDefaultPins has to run first. Returns false, changing nothing, if either pin is
// missing.
bool UK2Node_Variable::RecreatePinForVariable(EEdGraphPinDirection Direction, TArray<UEdGraphPin*>& OldPins, FName InPinName)
{
	// No name given means the pin is named after the variable; the setter's output passes its own.
	const FName PinName = InPinName.IsNone() ? GetVarName() : InPinName;
	const UEdGraphPin* const* OldPin =
		OldPins.FindByPredicate([PinName, Direction](const UEdGraphPin* Pin) { return Pin->PinName == PinName && Pin->Direction == Direction && !Pin->ParentPin; });
	UEdGraphPin* Pin = FindPin(PinName, Direction);
	if (!OldPin || !Pin)
	{
		return false;
	}
	Pin->PinType = (*OldPin)->PinType;
	return true;
}

void UK2Node_VariableGet::AllocateDefaultPins()
{
	CreateValuePin(EGPD_Output, GetVarName());
	CreatePinForSelf();
}

void UK2Node_VariableGet::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	AllocateDefaultPins();
	// While the property exists its current type wins, so a variable whose type was changed is not
	// given its old one back.
	if (!GetPropertyForVariable())
	{
		RecreatePinForVariable(EGPD_Output, OldPins);
	}
}

FText UK2Node_VariableGet::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const FString Name = GetVarDisplayName();
	return FText::FromString(TitleType == ENodeTitleType::FullTitle ? Name : TEXT("Get ") + Name);
}

void UK2Node_VariableSet::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	CreateValuePin(EGPD_Input, GetVarName());
	// The output has a fixed name of its own, so a search for the variable's name finds the input.
	CreateValuePin(EGPD_Output, OutputPinName);
	CreatePinForSelf();
}

void UK2Node_VariableSet::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	AllocateDefaultPins();
	if (!GetPropertyForVariable())
	{
		RecreatePinForVariable(EGPD_Input, OldPins);
		RecreatePinForVariable(EGPD_Output, OldPins, OutputPinName);
	}
}

FText UK2Node_VariableSet::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The full title is just "Set", while the other title types name the variable, as in "Set Is
	// Open".
	return FText::FromString(TitleType == ENodeTitleType::FullTitle ? FString(TEXT("Set")) : TEXT("Set ") + GetVarDisplayName());
}
