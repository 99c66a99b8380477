// The nodes that bind, unbind, clear and call a multicast delegate (an event dispatcher or a native event).

#include "AuthoritativeClass.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node_AddDelegate.h"
#include "K2Node_AssignDelegate.h"
#include "K2Node_BaseMCDelegate.h"
#include "K2Node_CallDelegate.h"
#include "K2Node_ClearDelegate.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_RemoveDelegate.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

// DelegateReference is the one property these nodes register; the derived classes add none, and
// the property, the signature and the titles are resolved from it when needed.
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_BaseMCDelegate, UK2Node, {
	AddNativeProperty(Class, TEXT("DelegateReference"), &UK2Node_BaseMCDelegate::DelegateReference);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_AddDelegate, UK2Node_BaseMCDelegate, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_AssignDelegate, UK2Node_AddDelegate, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_RemoveDelegate, UK2Node_BaseMCDelegate, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_ClearDelegate, UK2Node_BaseMCDelegate, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CallDelegate, UK2Node_BaseMCDelegate, {})

namespace
{
	// CreateDelegatePin creates the pin under this name and GetDelegatePin finds it by the same
	// name.
	const FName MCDelegatePinName(TEXT("Delegate"));

	/** Where Assign places its event, from the node (the event then snaps to the grid). */
	const FVector2D AssignedEventOffset(-150.0, 150.0);

	FText MCDelegateTitle(const TCHAR* Prefix, const UK2Node_BaseMCDelegate* Node)
	{
		return FText::FromString(Prefix + Node->GetPropertyDisplayName().ToString());
	}
}

// Resolves the reference afresh on each call, so a recompiled class is picked up. Returns null
// when the owner class is unknown, when it has no property of that name, or when the property is
// not a multicast delegate; callers must expect that.
FProperty* UK2Node_BaseMCDelegate::GetProperty() const
{
	UClass* SelfScope = GetBlueprintClassFromNode();
	const UClass* Owner = DelegateReference.GetMemberParentClass(SelfScope);
	// Seen from a skeleton, a Blueprint's dispatcher is looked up on that Blueprint's skeleton, which is ahead of its
	// generated class until the next compile.
	if (SelfScope && SelfScope->GetAuthoritativeClass() != SelfScope)
	{
		Owner = UE::BlueprintGraph::GetMostUpToDateClass(Owner);
	}
	return Owner ? CastField<FMulticastDelegateProperty>(Owner->FindPropertyByName(GetPropertyName())) : nullptr;
}

// Falls back to the stored name when the property cannot be resolved, so a node with a broken
// reference still has a readable title.
FText UK2Node_BaseMCDelegate::GetPropertyDisplayName() const
{
	const FProperty* Property = GetProperty();
	return Property ? Property->GetDisplayNameText() : FText::FromName(GetPropertyName());
}

UEdGraphPin* UK2Node_BaseMCDelegate::GetDelegatePin() const
{
	// Null on nodes that never called CreateDelegatePin, such as those that call the delegate.
	return FindPin(MCDelegatePinName);
}

// The signature function lists the delegate's parameters. It is null when the property does not
// resolve.
UFunction* UK2Node_BaseMCDelegate::GetDelegateSignature() const
{
	const FMulticastDelegateProperty* Property = CastField<FMulticastDelegateProperty>(GetProperty());
	return Property ? Property->SignatureFunction : nullptr;
}

void UK2Node_BaseMCDelegate::SetFromProperty(const FProperty* Property, bool bSelfContext, UClass* OwnerClass)
{
	DelegateReference.SetFromField<FProperty>(Property, bSelfContext, OwnerClass);
}

void UK2Node_BaseMCDelegate::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	// The target names the class the dispatcher is reached through, also where that is the Blueprint itself.
	UClass* Owner = UE::BlueprintGraph::GetAuthoritativeClass(DelegateReference.GetMemberParentClass(GetBlueprintClassFromNode()));
	// Using the authoritative class keeps the pin type on the generated class, even when the
	// node's own scope is a skeleton.
	UEdGraphPin* SelfPin = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, Owner, UEdGraphSchema_K2::PN_Self);
	SelfPin->PinFriendlyName = FText::FromString(TEXT("Target"));
}

// Kept apart from AllocateDefaultPins because only the nodes that name a particular event, Bind
// and Unbind, need this input. They call it after the base, so the pin follows the exec and target
// pins.
void UK2Node_BaseMCDelegate::CreateDelegatePin()
{
	// The event is taken by const reference, as binding and unbinding declare it.
	FCreatePinParams Params;
	Params.bIsReference = true;
	Params.bIsConst = true;
	UEdGraphPin* Pin = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Delegate, MCDelegatePinName, Params);
	Pin->PinFriendlyName = FText::FromString(TEXT("Event"));
	// Recording the signature in the pin type lets the schema compare it with that of an event
	// being connected.
	FMemberReference::FillSimpleMemberReference<UFunction>(GetDelegateSignature(), Pin->PinType.PinSubCategoryMemberReference);
}

FText UK2Node_BaseMCDelegate::GetMenuCategory() const
{
	return FText::FromString(TEXT("Event Dispatchers"));
}

// --- Bind, Assign, Unbind, Unbind all ---------------------------------------------------------------------

void UK2Node_AddDelegate::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	CreateDelegatePin();
}

FText UK2Node_AddDelegate::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return MCDelegateTitle(TEXT("Bind Event to "), this);
}

FText UK2Node_AddDelegate::GetTooltipText() const
{
	return FText::FromString(TEXT("Bind Event to ") + GetPropertyName().ToString() + TEXT("\nAdds the event to the delegate's list of bound events."));
}

FText UK2Node_AssignDelegate::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (TitleType != ENodeTitleType::MenuTitle)
	{
		// Once placed, the node reads as a plain Bind, which is what it is; "Assign" appears only
		// in the menu.
		return Super::GetNodeTitle(TitleType);
	}
	// The menu names the delegate by its friendly name, as the editor shows names by default.
	return GetProperty() ? MCDelegateTitle(TEXT("Assign "), this) : FText::FromString(TEXT("Assign <invalid delegate>"));
}

// Runs when the node is newly placed and adds a matching custom event, already wired to the
// delegate pin. This is the behaviour that sets Assign apart from Bind.
void UK2Node_AssignDelegate::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	UEdGraphPin* DelegatePin = GetDelegatePin();
	const FMulticastDelegateProperty* Property = CastField<FMulticastDelegateProperty>(GetProperty());
	// An existing link means an event has already been chosen, and without a resolved property
	// there is no signature to copy, so in both cases no event is created.
	if (!DelegatePin || !DelegatePin->LinkedTo.IsEmpty() || !Property)
	{
		return;
	}
	// A delegate named OnDamaged asks for OnDamaged_Event, and the helper alters the name if the
	// Blueprint already uses it.
	const FName EventName = FBlueprintEditorUtils::FindUniqueKismetName(GetBlueprint(), Property->GetName() + TEXT("_Event"));
	// A node at (400, 200) gets its event at (250, 350), to the left and below, before snapping.
	UK2Node_CustomEvent* Event = UK2Node_CustomEvent::CreateFromFunction(FVector2D(NodePosX, NodePosY) + AssignedEventOffset, GetGraph(), EventName.ToString(),
		Property->SignatureFunction, false);
	if (Event)
	{
		// Going through the schema applies the usual connection rules instead of linking the pins
		// directly.
		GetDefault<UEdGraphSchema_K2>()->TryCreateConnection(Event->FindPinChecked(UK2Node_Event::DelegateOutputName), DelegatePin);
	}
}

void UK2Node_RemoveDelegate::AllocateDefaultPins()
{
	// The exec and target pins come first, then the event to remove.
	Super::AllocateDefaultPins();
	CreateDelegatePin();
}

FText UK2Node_RemoveDelegate::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return MCDelegateTitle(TEXT("Unbind Event from "), this);
}

FText UK2Node_RemoveDelegate::GetTooltipText() const
{
	return FText::FromString(TEXT("Unbind Event from ") + GetPropertyName().ToString() + TEXT("\nRemoves the event from the delegate's list of bound events."));
}

FText UK2Node_ClearDelegate::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Unbinding everything needs no particular event, so this class does not call
	// CreateDelegatePin.
	return MCDelegateTitle(TEXT("Unbind all Events from "), this);
}

FText UK2Node_ClearDelegate::GetTooltipText() const
{
	return FText::FromString(TEXT("Unbind all Events from ") + GetPropertyName().ToString() + TEXT("\nRemoves every event bound to the delegate."));
}

// --- Call -------------------------------------------------------------------------------------------------

bool UK2Node_CallDelegate::CreatePinsForFunctionInputs(const UFunction* Function)
{
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	bool bAllPinsGood = true;
	// Parameters come before local variables in a function's property list, so the loop can stop
	// at the first property without CPF_Parm.
	for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		// An output passed by reference is an input too; a parameter of a type no pin takes keeps its pin, untyped.
		if (!It->HasAnyPropertyFlags(CPF_OutParm) || It->HasAnyPropertyFlags(CPF_ReferenceParm))
		{
			// The pin is created untyped and typed by the next line, so it exists even if the
			// conversion fails.
			UEdGraphPin* Pin = CreatePin(EGPD_Input, NAME_None, It->GetFName());
			// The conversion stands left of the && so that it still runs after an earlier failure.
			// If the second of three parameters fails, the third is typed all the same and the
			// method returns false.
			bAllPinsGood = Schema->ConvertPropertyToPinType(*It, Pin->PinType) && bAllPinsGood;
		}
	}
	return bAllPinsGood;
}

void UK2Node_CallDelegate::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	// Follows the base call, so the delegate's arguments are listed below the exec and target
	// pins.
	CreatePinsForFunctionInputs(GetDelegateSignature());
}

FText UK2Node_CallDelegate::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return MCDelegateTitle(TEXT("Call "), this);
}

FText UK2Node_CallDelegate::GetTooltipText() const
{
	return FText::FromString(TEXT("Call ") + GetPropertyName().ToString() + TEXT("\nCalls every event bound to the delegate."));
}
