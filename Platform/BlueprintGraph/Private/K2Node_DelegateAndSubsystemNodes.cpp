/*
 * Implements the node that makes an event from a chosen function, and two nodes that fetch a
 * subsystem, one of them through a player controller. The event node has no signature of its own
 * and takes it from the pin its output is wired to. The subsystem nodes share CustomClass: a menu
 * entry sets it through Initialize, and AllocateDefaultPins then builds either a node fixed to
 * that class or one with a class input. Initialize therefore has to run before the pins are
 * allocated.
 */
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/MemberReference.h"
#include "K2Node_CreateDelegate.h"
#include "K2Node_GetSubsystem.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectHash.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CreateDelegate, UK2Node, {
	AddNativeProperty(Class, TEXT("SelectedFunctionName"), &UK2Node_CreateDelegate::SelectedFunctionName);
	AddNativeProperty(Class, TEXT("SelectedFunctionGuid"), &UK2Node_CreateDelegate::SelectedFunctionGuid);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetSubsystem, UK2Node, {
	AddNativeProperty(Class, TEXT("CustomClass"), &UK2Node_GetSubsystem::CustomClass);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetSubsystemFromPC, UK2Node_GetSubsystem, {})

void UK2Node_CreateDelegate::AllocateDefaultPins()
{
	// Shown as the object whose function is bound and the event made of it.
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, UObject::StaticClass(), UEdGraphSchema_K2::PN_Self)->PinFriendlyName = FText::FromString(TEXT("Object"));
	// The friendly name changes the label only; code that looks the pin up must use
	// OutputDelegate.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Delegate, TEXT("OutputDelegate"))->PinFriendlyName = FText::FromString(TEXT("Event"));
}

UFunction* UK2Node_CreateDelegate::GetDelegateSignature() const
{
	const UEdGraphPin* Pin = GetDelegateOutPin();
	// Only the first link counts. An unwired output gives a null signature, which callers must
	// expect.
	const UEdGraphPin* Linked = Pin && !Pin->LinkedTo.IsEmpty() ? Pin->LinkedTo[0] : nullptr;
	return Linked ? FMemberReference::ResolveSimpleMemberReference<UFunction>(Linked->PinType.PinSubCategoryMemberReference) : nullptr;
}

FText UK2Node_CreateDelegate::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Create Event"));
}

FText UK2Node_CreateDelegate::GetTooltipText() const
{
	return FText::FromString(TEXT("Creates an event that can be bound to a delegate"));
}

FText UK2Node_CreateDelegate::GetMenuCategory() const
{
	return FText::FromString(TEXT("Delegates"));
}

void UK2Node_CreateDelegate::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

namespace
{
	UClass* SubsystemBaseClass()
	{
		// FindObject finds only a class that is already in memory and loads nothing, so the result
		// can be null. Looking it up by path spares this file the class's header.
		return FindObject<UClass>(nullptr, TEXT("/Script/Engine.Subsystem"));
	}

	UClass* LocalPlayerSubsystemClass()
	{
		return FindObject<UClass>(nullptr, TEXT("/Script/Engine.LocalPlayerSubsystem"));
	}

	/** Registers one spawner of ActionKey's node class per concrete subclass of each base class (by path). */
	void RegisterSubsystemSpawners(FBlueprintActionDatabaseRegistrar& ActionRegistrar, UClass* ActionKey, std::initializer_list<const TCHAR*> BasePaths)
	{
		// Tested before the class search, so a closed registration costs nothing.
		if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
		{
			return;
		}
		for (const TCHAR* BasePath : BasePaths)
		{
			UClass* Base = FindObject<UClass>(nullptr, BasePath);
			TArray<UClass*> Subsystems;
			if (Base)
			{
				// The search goes down through all levels of inheritance and leaves out Base
				// itself. If Base was not found the list stays empty and the path adds no entries.
				GetDerivedClasses(Base, Subsystems);
			}
			for (UClass* Subsystem : Subsystems)
			{
				// An abstract class cannot be instantiated, so no subsystem of exactly that class
				// could be fetched.
				if (Subsystem->HasAnyClassFlags(CLASS_Abstract))
				{
					continue;
				}
				// The spawner may outlive the class, so it holds a weak pointer. If the class is
				// gone, Initialize receives null and the node is built in its general form, with a
				// class input.
				const TWeakObjectPtr<UClass> WeakClass(Subsystem);
				ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
					UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakClass](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
					{
						// The cast holds because both callers pass their own GetClass() as
						// ActionKey, which is UK2Node_GetSubsystem or a class derived from it. A
						// new caller must keep to that.
						static_cast<UK2Node_GetSubsystem*>(NewNode)->Initialize(WeakClass.Get());
					})));
			}
		}
	}
}

void UK2Node_GetSubsystem::Initialize(UClass* NodeClass)
{
	CustomClass = NodeClass;
}

void UK2Node_GetSubsystem::AllocateDefaultPins()
{
	// A Blueprint of a class without a world of its own is given one; elsewhere the subsystem is found from self's world.
	const UBlueprint* Blueprint = GetBlueprint();
	const UClass* ParentClass = Blueprint ? Blueprint->ParentClass.Get() : nullptr;
	// The metadata is also looked for on the parent's base classes, so a Blueprint derived further
	// down gets the pin as well. A node without a Blueprint gets none.
	if (ParentClass && ParentClass->HasMetaDataHierarchical(FBlueprintMetadata::MD_ShowWorldContextPin))
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, UObject::StaticClass(), TEXT("WorldContext"));
	}
	UClass* Class = CustomClass.Get();
	// A fixed class needs no input: the node then has no Class pin and its result is typed as that
	// class. Otherwise the user picks the class on the pin, and the result is typed as the general
	// subsystem base.
	if (!Class)
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Class, SubsystemBaseClass(), TEXT("Class"));
	}
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Object, Class ? Class : SubsystemBaseClass(), UEdGraphSchema_K2::PN_ReturnValue);
}

FText UK2Node_GetSubsystem::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UClass* Class = CustomClass.Get();
	// A null class also covers one that no longer resolves, so the title falls back to the general
	// one, matching the pins.
	return FText::FromString(Class ? TEXT("Get ") + Class->GetDisplayNameText().ToString() : FString(TEXT("Get Subsystem")));
}

FText UK2Node_GetSubsystem::GetTooltipText() const
{
	return FText::FromString(TEXT("Get a Subsystem"));
}

FText UK2Node_GetSubsystem::GetMenuCategory() const
{
	return FText::FromString(TEXT("Subsystems"));
}

void UK2Node_GetSubsystem::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// One entry per concrete game instance or world subsystem.
	RegisterSubsystemSpawners(ActionRegistrar, GetClass(), {TEXT("/Script/Engine.GameInstanceSubsystem"), TEXT("/Script/Engine.WorldSubsystem")});
}

void UK2Node_GetSubsystemFromPC::AllocateDefaultPins()
{
	// The player controller first; an unchosen class takes any subsystem, the result a local player's.
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, FindObject<UClass>(nullptr, TEXT("/Script/Engine.PlayerController")), TEXT("PlayerController"));
	// The base version is not called, so this node has no WorldContext pin even in a Blueprint
	// whose parent class asks for one; the controller input takes its place.
	UClass* Class = CustomClass.Get();
	if (!Class)
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Class, SubsystemBaseClass(), TEXT("Class"));
	}
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Object, Class ? Class : LocalPlayerSubsystemClass(), UEdGraphSchema_K2::PN_ReturnValue);
}

FText UK2Node_GetSubsystemFromPC::GetTooltipText() const
{
	return FText::FromString(TEXT("Get a Local Player Subsystem from a Player Controller"));
}

void UK2Node_GetSubsystemFromPC::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// One entry per concrete local player subsystem.
	RegisterSubsystemSpawners(ActionRegistrar, GetClass(), {TEXT("/Script/Engine.LocalPlayerSubsystem")});
}
