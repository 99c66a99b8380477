#include "K2Node_Event.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_FunctionEntry.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_Event, UK2Node_EditablePinBase, {
	AddNativeProperty(Class, TEXT("EventReference"), &UK2Node_Event::EventReference);
	AddNativeProperty(Class, TEXT("bOverrideFunction"), &UK2Node_Event::bOverrideFunction);
	AddNativeProperty(Class, TEXT("bInternalEvent"), &UK2Node_Event::bInternalEvent);
	AddNativeProperty(Class, TEXT("CustomFunctionName"), &UK2Node_Event::CustomFunctionName);
	AddNativeProperty(Class, TEXT("FunctionFlags"), &UK2Node_Event::FunctionFlags);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CustomEvent, UK2Node_Event, {
	AddNativeProperty(Class, TEXT("DeprecationMessage"), &UK2Node_CustomEvent::DeprecationMessage);
	AddNativeProperty(Class, TEXT("bIsDeprecated"), &UK2Node_CustomEvent::bIsDeprecated);
	AddNativeProperty(Class, TEXT("bCallInEditor"), &UK2Node_CustomEvent::bCallInEditor);
	AddNativeProperty(Class, TEXT("MetaData"), &UK2Node_CustomEvent::MetaData);
})

const FName UK2Node_Event::DelegateOutputName(TEXT("OutputDelegate"));

FName UK2Node_Event::GetFunctionName() const
{
	return bOverrideFunction ? EventReference.GetMemberName() : CustomFunctionName;
}

UFunction* UK2Node_Event::FindEventSignatureFunction() const
{
	// A delegate signature declared outside any class (the input axis handlers) is a member of its package, or named
	// alone until first found there.
	return EventReference.IsSelfContext() ? nullptr : EventReference.ResolveFunction(nullptr);
}

namespace
{
	/** Whether the class an event's signature belongs to is one the Blueprint's parent has or an interface the Blueprint implements. */
	bool IsSignatureClassImplemented(const UK2Node_Event& Event, const UBlueprint& Blueprint)
	{
		UClass* SignatureClass = Event.EventReference.GetMemberParentClass(Event.GetBlueprintClassFromNode());
		TArray<UClass*> ImplementedInterfaces;
		FBlueprintEditorUtils::FindImplementedInterfaces(&Blueprint, true, ImplementedInterfaces);
		return Blueprint.ParentClass->IsChildOf(SignatureClass) || ImplementedInterfaces.Contains(SignatureClass);
	}

	/** Whether the parent class lists the event among the overrides it hides (its KismetHideOverrides meta data). */
	bool IsOverrideHiddenByParent(const UK2Node_Event& Event, const UBlueprint& Blueprint)
	{
		static const TCHAR* const HiddenOverridesKey = TEXT("KismetHideOverrides");
		if (Event.EventReference.GetMemberParentClass(Event.GetBlueprintClassFromNode()) != Blueprint.ParentClass || !Blueprint.ParentClass->HasMetaData(HiddenOverridesKey))
		{
			return false;
		}
		TArray<FString> HiddenEvents;
		Blueprint.ParentClass->GetMetaData(HiddenOverridesKey).ParseIntoArray(HiddenEvents, TEXT(","), true);
		return HiddenEvents.Contains(Event.EventReference.GetMemberName().ToString());
	}

	/** Whether a Blueprint of the hierarchy implements the event's function as a const function graph, as older events were moved to. */
	bool IsImplementedAsConstFunction(const UK2Node_Event& Event, const UBlueprint& Blueprint)
	{
		TArray<UBlueprint*> Hierarchy;
		UBlueprint::GetBlueprintHierarchyFromClass(Blueprint.SkeletonGeneratedClass, Hierarchy);
		for (const UBlueprint* InHierarchy : Hierarchy)
		{
			TArray<UK2Node_FunctionEntry*> Entries;
			FBlueprintEditorUtils::GetAllNodesOfClass(InHierarchy, Entries);
			for (const UK2Node_FunctionEntry* Entry : Entries)
			{
				if (Entry->bEnforceConstCorrectness && Entry->FunctionReference.GetMemberName() == Event.EventReference.GetMemberName())
				{
					return true;
				}
			}
		}
		return false;
	}
}

bool UK2Node_Event::CanPasteHere(const UEdGraph* TargetGraph) const
{
	if (!UK2Node_EditablePinBase::CanPasteHere(TargetGraph))
	{
		return false;
	}
	// Internal events (bound and input events) and events of no kind checked here paste as they are.
	const UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForGraph(TargetGraph);
	if (!Blueprint || !Blueprint->SkeletonGeneratedClass || bInternalEvent)
	{
		return true;
	}
	if (!bOverrideFunction)
	{
		if (CustomFunctionName == NAME_None)
		{
			return true;
		}
		// A custom event makes a function of its name: one whose name the class has for a function or a variable is
		// refused (the events of the graphs count once a compile has made their functions). One that also names a
		// signature (an animation notify's) needs that signature's class.
		TSet<FName> NamesInUse;
		FBlueprintEditorUtils::GetFunctionNameList(Blueprint, NamesInUse);
		FBlueprintEditorUtils::GetClassVariableList(Blueprint, NamesInUse);
		return !NamesInUse.Contains(CustomFunctionName) && (EventReference.GetMemberName() == NAME_None || IsSignatureClassImplemented(*this, *Blueprint));
	}
	if (IsOverrideHiddenByParent(*this, *Blueprint))
	{
		return false;
	}
	// A function is implemented once: a copy of an event the Blueprint already has is refused, unless the one it has
	// is disabled (a new Blueprint's starting events): the copy goes in and the disabled one goes, once nothing else
	// refuses the copy.
	TArray<UK2Node_Event*> Events;
	FBlueprintEditorUtils::GetAllNodesOfClass(Blueprint, Events);
	TArray<UK2Node_Event*> DisabledToReplace;
	for (UK2Node_Event* Existing : Events)
	{
		if (Existing == this || !Existing->bOverrideFunction || !AreEventNodesIdentical(this, Existing))
		{
			continue;
		}
		if (Existing->IsNodeEnabled())
		{
			return false;
		}
		DisabledToReplace.Add(Existing);
	}
	if (IsImplementedAsConstFunction(*this, *Blueprint) || !IsSignatureClassImplemented(*this, *Blueprint))
	{
		return false;
	}
	for (UK2Node_Event* Disabled : DisabledToReplace)
	{
		Disabled->DestroyNode();
	}
	return true;
}

bool UK2Node_Event::AreEventNodesIdentical(const UK2Node_Event* NodeA, const UK2Node_Event* NodeB)
{
	return NodeA->EventReference.GetMemberName() == NodeB->EventReference.GetMemberName()
		&& NodeA->EventReference.GetMemberParentClass() == NodeB->EventReference.GetMemberParentClass();
}

void UK2Node_Event::UpdateDelegatePin()
{
	UEdGraphPin* Pin = FindPinChecked(DelegateOutputName);
	const UFunction* Signature = nullptr;
	if (bOverrideFunction)
	{
		Signature = FindEventSignatureFunction();
	}
	else if (const UBlueprint* Blueprint = GetBlueprint())
	{
		// A custom, input or bound event's function is its own, made under CustomFunctionName.
		Signature = Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass->FindFunctionByName(CustomFunctionName) : nullptr;
	}
	Pin->PinType.PinSubCategoryObject = nullptr;
	FMemberReference::FillSimpleMemberReference<UFunction>(Signature, Pin->PinType.PinSubCategoryMemberReference);
}

void UK2Node_Event::AllocateDefaultPins()
{
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Delegate, DelegateOutputName);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	if (const UFunction* Function = FindEventSignatureFunction())
	{
		CreatePinsForFunctionEntryExit(Function, true);
	}
	UpdateDelegatePin();
	CreateUserDefinedPins();
}

void UK2Node_Event::PostReconstructNode()
{
	UpdateDelegatePin();
	Super::PostReconstructNode();
}

void UK2Node_Event::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	if (Pin == FindPin(DelegateOutputName))
	{
		UpdateDelegatePin();
	}
	Super::NotifyPinConnectionListChanged(Pin);
}

FText UK2Node_Event::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UFunction* Function = FindEventSignatureFunction();
	const FString Name = Function ? Function->GetDisplayNameText().ToString() : FName::NameToDisplayString(GetFunctionName().ToString(), false);
	return FText::FromString(TEXT("Event ") + Name);
}

UK2Node_CustomEvent::UK2Node_CustomEvent()
{
	// The user edits its parameters; node text leaves out the flags of an event callable from any Blueprint.
	bIsEditable = true;
	bCanRenameNode = true;
	FunctionFlags = FUNC_BlueprintCallable | FUNC_BlueprintEvent | FUNC_Public;
}

UK2Node_CustomEvent* UK2Node_CustomEvent::CreateFromFunction(FVector2D GraphPosition, UEdGraph* ParentGraph, const FString& Name, const UFunction* Function,
	bool bSelectNewNode)
{
	if (!ParentGraph || !Function)
	{
		return nullptr;
	}
	UK2Node_CustomEvent* EventNode = NewObject<UK2Node_CustomEvent>(ParentGraph, UK2Node_CustomEvent::StaticClass(), NAME_None, RF_Transactional);
	EventNode->CustomFunctionName = FName(*Name);
	ParentGraph->Modify();
	ParentGraph->AddNode(EventNode, true, bSelectNewNode);
	EventNode->CreateNewGuid();
	EventNode->PostPlacedNewNode();
	EventNode->AllocateDefaultPins();
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		// Outputs of the signature are no event parameters, unless passed by reference.
		FEdGraphPinType PinType;
		if ((!It->HasAnyPropertyFlags(CPF_OutParm) || It->HasAnyPropertyFlags(CPF_ReferenceParm)) && Schema->ConvertPropertyToPinType(*It, PinType))
		{
			EventNode->CreateUserDefinedPin(It->GetFName(), PinType, EGPD_Output);
		}
	}
	EventNode->NodePosX = static_cast<int32>(GraphPosition.X);
	EventNode->NodePosY = static_cast<int32>(GraphPosition.Y);
	// On the editor's default grid.
	EventNode->SnapToGrid(16);
	return EventNode;
}

void UK2Node_CustomEvent::OnRenameNode(const FString& NewName)
{
	CustomFunctionName = FName(*NewName);
}

FText UK2Node_CustomEvent::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (TitleType == ENodeTitleType::FullTitle)
	{
		return FText::FromString(CustomFunctionName.ToString() + TEXT("\nCustom Event"));
	}
	return FText::FromName(CustomFunctionName);
}
