// Events bound to a multicast delegate of a component (Blueprints) or of a level's actor (level Blueprints).
// Their functions are named after the node, so a pasted copy renames its function.

#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Actor.h"
#include "K2Node_ActorBoundEvent.h"
#include "K2Node_ComponentBoundEvent.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

// Makes event nodes whose function is bound to a multicast delegate, for a component's delegate or
// for that of a level's actor. Both kinds store the delegate as an owner class and a property name
// and look the property up again whenever pins, title or tooltip need it. Their Initialize methods
// fill these fields, point EventReference at the delegate's signature and build CustomFunctionName
// from the node's own name. Pasting runs the same methods again on the stored values.
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_ComponentBoundEvent, UK2Node_Event, {
	AddNativeProperty(Class, TEXT("DelegatePropertyName"), &UK2Node_ComponentBoundEvent::DelegatePropertyName);
	AddNativeProperty(Class, TEXT("DelegateOwnerClass"), &UK2Node_ComponentBoundEvent::DelegateOwnerClass);
	AddNativeProperty(Class, TEXT("ComponentPropertyName"), &UK2Node_ComponentBoundEvent::ComponentPropertyName);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_ActorBoundEvent, UK2Node_Event, {
	AddNativeProperty(Class, TEXT("DelegatePropertyName"), &UK2Node_ActorBoundEvent::DelegatePropertyName);
	AddNativeProperty(Class, TEXT("DelegateOwnerClass"), &UK2Node_ActorBoundEvent::DelegateOwnerClass);
	AddNativeProperty(Class, TEXT("EventOwner"), &UK2Node_ActorBoundEvent::EventOwner);
})

namespace
{
	FMulticastDelegateProperty* FindBoundDelegateProperty(UClass* OwnerClass, FName PropertyName)
	{
		// Null comes back for a missing class, an unknown name or a property that is not a
		// multicast delegate, so callers must handle a delegate that no longer resolves.
		return OwnerClass ? CastField<FMulticastDelegateProperty>(OwnerClass->FindPropertyByName(PropertyName)) : nullptr;
	}

	/** The event implements the delegate's signature function, which the engine declares in its package. */
	void SetBoundEventReference(FMemberReference& EventReference, const FMulticastDelegateProperty* DelegateProperty)
	{
		const UFunction* Signature = DelegateProperty ? DelegateProperty->SignatureFunction : nullptr;
		// The outer is used rather than an owner class, since a signature declared in a package
		// has no owner class. Without a signature both members are cleared, so no stale reference
		// stays behind.
		EventReference.MemberParent = Signature ? Signature->GetOuter() : nullptr;
		EventReference.MemberName = Signature ? Signature->GetFName() : NAME_None;
	}

	/** The output pins of the delegate's parameters, after the event's own. */
	void CreateBoundEventPins(UK2Node_Event* Node, const FMulticastDelegateProperty* DelegateProperty)
	{
		// These two pins are made even when the delegate cannot be found, so such a node still has
		// its delegate and exec outputs.
		Node->CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Delegate, UK2Node_Event::DelegateOutputName);
		Node->CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
		const UFunction* Signature = DelegateProperty ? DelegateProperty->SignatureFunction : nullptr;
		const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
		for (TFieldIterator<FProperty> It(Signature); Signature && It; ++It)
		{
			FEdGraphPinType PinType;
			// Locals, the return value and parameters of a type the schema cannot convert get no
			// pin. A signature with convertible parameters A and B thus gives four outputs: the
			// delegate, the exec pin, A and B.
			if (It->HasAnyPropertyFlags(CPF_Parm) && !It->HasAnyPropertyFlags(CPF_ReturnParm) && Schema->ConvertPropertyToPinType(*It, PinType))
			{
				Node->CreatePin(EGPD_Output, PinType, It->GetFName());
			}
		}
	}

	FString BoundDelegateDisplayName(const FMulticastDelegateProperty* DelegateProperty, FName PropertyName)
	{
		// Falls back on the stored property name, so that a node whose delegate is gone can still
		// be told apart by its title.
		return DelegateProperty ? DelegateProperty->GetDisplayNameText().ToString() : NameToDisplayString(PropertyName.ToString(), false);
	}
}

// Component bound events.

UK2Node_ComponentBoundEvent::UK2Node_ComponentBoundEvent()
{
	bInternalEvent = true;
}

void UK2Node_ComponentBoundEvent::InitializeComponentBoundEventParams(FName ComponentVariableName, const FMulticastDelegateProperty* InDelegateProperty)
{
	// Leaving before the first assignment keeps the fields as they were; a paste whose delegate
	// does not resolve ends here.
	if (!InDelegateProperty)
	{
		return;
	}
	ComponentPropertyName = ComponentVariableName;
	DelegatePropertyName = InDelegateProperty->GetFName();
	DelegateOwnerClass = InDelegateProperty->GetOwnerClass();
	// Must come before the function name is built, because that name ends with the member name set
	// here.
	SetBoundEventReference(EventReference, InDelegateProperty);
	const UBlueprint* Blueprint = GetBlueprint();
	// The node's name keeps two events for the same component and delegate apart. In Blueprint
	// BP_Door, node Node_3 bound to component Trigger with signature Sig gives
	// "BndEvt__BP_Door_Trigger_Node_3_Sig".
	CustomFunctionName = FName(*FString::Printf(TEXT("BndEvt__%s_%s_%s_%s"), Blueprint ? *Blueprint->GetName() : TEXT("None"), *ComponentPropertyName.ToString(), *GetName(),
		*EventReference.GetMemberName().ToString()));
	// EventReference names a delegate signature here, not a parent's function to override; the
	// event has a function of its own under CustomFunctionName.
	bOverrideFunction = false;
	bInternalEvent = true;
}

FMulticastDelegateProperty* UK2Node_ComponentBoundEvent::GetTargetDelegateProperty() const
{
	return FindBoundDelegateProperty(DelegateOwnerClass, DelegatePropertyName);
}

// Valid means that the delegate still resolves and that the Blueprint still has a component of the
// stored name. The component's type is not compared with DelegateOwnerClass.
bool UK2Node_ComponentBoundEvent::IsDelegateValid() const
{
	const UBlueprint* Blueprint = GetBlueprint();
	if (!Blueprint || !GetTargetDelegateProperty())
	{
		return false;
	}
	// The skeleton class is preferred, with the generated class as the fallback when there is
	// none.
	const UClass* BlueprintClass = Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get();
	if (BlueprintClass && BlueprintClass->FindPropertyByName(ComponentPropertyName))
	{
		return true;
	}
	const USimpleConstructionScript* Script = Blueprint->SimpleConstructionScript;
	// A component may stand in the construction script while the class has no property for it, for
	// instance before the class is generated again, so the script's variable names count too.
	return Script && Script->GetAllNodes().ContainsByPredicate([this](const USCS_Node* Node) { return Node && Node->GetVariableName() == ComponentPropertyName; });
}

void UK2Node_ComponentBoundEvent::AllocateDefaultPins()
{
	CreateBoundEventPins(this, GetTargetDelegateProperty());
}

void UK2Node_ComponentBoundEvent::PostPasteNode()
{
	Super::PostPasteNode();
	// Passes the node its own stored values. What changes is the name derived from them, which now
	// takes in the pasted node's name and the Blueprint it was pasted into.
	InitializeComponentBoundEventParams(ComponentPropertyName, GetTargetDelegateProperty());
}

FText UK2Node_ComponentBoundEvent::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(BoundDelegateDisplayName(GetTargetDelegateProperty(), DelegatePropertyName) + TEXT(" (") + ComponentPropertyName.ToString() + TEXT(")"));
}

FText UK2Node_ComponentBoundEvent::GetTooltipText() const
{
	const FMulticastDelegateProperty* DelegateProperty = GetTargetDelegateProperty();
	return DelegateProperty ? DelegateProperty->GetToolTipText() : FText::GetEmpty();
}

// Actor bound events.

UK2Node_ActorBoundEvent::UK2Node_ActorBoundEvent()
{
	bInternalEvent = true;
}

void UK2Node_ActorBoundEvent::InitializeActorBoundEventParams(AActor* InEventOwner, const FMulticastDelegateProperty* InDelegateProperty)
{
	// Both are needed: the owner's name goes into the function name, the property gives the
	// delegate. If either is null, the node keeps its earlier fields.
	if (!InEventOwner || !InDelegateProperty)
	{
		return;
	}
	EventOwner = InEventOwner;
	DelegatePropertyName = InDelegateProperty->GetFName();
	DelegateOwnerClass = InDelegateProperty->GetOwnerClass();
	SetBoundEventReference(EventReference, InDelegateProperty);
	// Here the actor's name takes the place of the Blueprint and component names: actor Door_2,
	// node Node_5 and signature Sig give "BndEvt__Door_2_Node_5_Sig".
	CustomFunctionName = FName(*FString::Printf(TEXT("BndEvt__%s_%s_%s"), *InEventOwner->GetName(), *GetName(), *EventReference.GetMemberName().ToString()));
	bOverrideFunction = false;
	bInternalEvent = true;
}

FMulticastDelegateProperty* UK2Node_ActorBoundEvent::GetTargetDelegateProperty() const
{
	return FindBoundDelegateProperty(DelegateOwnerClass, DelegatePropertyName);
}

void UK2Node_ActorBoundEvent::AllocateDefaultPins()
{
	CreateBoundEventPins(this, GetTargetDelegateProperty());
}

void UK2Node_ActorBoundEvent::PostPasteNode()
{
	Super::PostPasteNode();
	// If the owner no longer resolves after the paste, the call returns early and the copied
	// fields stay as they are.
	InitializeActorBoundEventParams(EventOwner.Get(), GetTargetDelegateProperty());
}

FText UK2Node_ActorBoundEvent::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The actor may be gone while the node remains; the title then shows "None" in its place.
	const AActor* Owner = EventOwner.Get();
	return FText::FromString(BoundDelegateDisplayName(GetTargetDelegateProperty(), DelegatePropertyName) + TEXT(" (") + (Owner ? Owner->GetName() : FString(TEXT("None")))
		+ TEXT(")"));
}

FText UK2Node_ActorBoundEvent::GetTooltipText() const
{
	const FMulticastDelegateProperty* DelegateProperty = GetTargetDelegateProperty();
	return DelegateProperty ? DelegateProperty->GetToolTipText() : FText::GetEmpty();
}
