// The nodes that call a function in a particular way: the parent's version of an override, Add Component,
// array functions whose element type follows their links.

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "K2Node_AddComponent.h"
#include "K2Node_CallArrayFunction.h"
#include "K2Node_CallParentFunction.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectIterator.h"
#include "WildcardPinTypes.h"

using UE::CoreUObject::AddNativeProperty;

// Adapts the plain function call node in three ways: calling a parent's version of a function,
// adding a component of a chosen class, and calling array functions whose pins share one element
// type. Each lets UK2Node_CallFunction make the pins first and then adjusts them by name, so the
// adjustments are made again with every allocation. Add Component takes its class from the menu
// entry that spawned it, while the array node works its type out again from its links.
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CallParentFunction, UK2Node_CallFunction, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CallArrayFunction, UK2Node_CallFunction, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_AddComponent, UK2Node_CallFunction, {
	AddNativeProperty(Class, TEXT("bHasExposedVariable"), &UK2Node_AddComponent::bHasExposedVariable);
	AddNativeProperty(Class, TEXT("TemplateBlueprint"), &UK2Node_AddComponent::TemplateBlueprint);
	AddNativeProperty(Class, TEXT("TemplateType"), &UK2Node_AddComponent::TemplateType);
})

void UK2Node_CallParentFunction::SetFromFunction(const UFunction* Function)
{
	UK2Node_CallFunction::SetFromFunction(Function);
	if (Function)
	{
		// Replaces the reference the base call has just written, so it must come second. Naming
		// the owner class explicitly keeps the call on the parent's function; a reference relative
		// to self could resolve to the Blueprint's own override.
		FunctionReference.SetExternalMember(Function->GetFName(), Function->GetOwnerClass());
	}
}

void UK2Node_CallParentFunction::AllocateDefaultPins()
{
	UK2Node_CallFunction::AllocateDefaultPins();
	if (UEdGraphPin* Self = FindPin(UEdGraphSchema_K2::PN_Self, EGPD_Input))
	{
		// The base class may leave the target shown, but a parent call runs on self, so there is
		// nothing to choose.
		Self->bHidden = true;
	}
}

FText UK2Node_CallParentFunction::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UFunction* Function = GetTargetFunction();
	const FString Name = Function ? Function->GetDisplayNameText().ToString() : GetFunctionName().ToString();
	return FText::FromString(TEXT("Parent: ") + Name);
}

// Add Component.

namespace
{
	const TCHAR* const AddComponentFunctionName = TEXT("AddComponent");

	/** A component class the editor offers to add: concrete, spawnable from Blueprints, current. */
	bool IsAddableComponentClass(const UClass* Class)
	{
		const UClass* ActorComponent = FindObject<UClass>(nullptr, TEXT("/Script/Engine.ActorComponent"));
		// The last test leaves out classes made by a Blueprint, even those whose metadata allow
		// spawning. If the ActorComponent class cannot be found, no class qualifies.
		return ActorComponent && Class->IsChildOf(ActorComponent) && Class->HasMetaData(TEXT("BlueprintSpawnableComponent"))
			&& !Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated | CLASS_NewerVersionExists) && !Class->ClassGeneratedBy;
	}

	FString AddComponentDisplayName(const UClass* Class)
	{
		return Class ? Class->GetDisplayNameText().ToString() : FString(TEXT("Component"));
	}
}

UK2Node_AddComponent::UK2Node_AddComponent()
{
	// Set at construction because the menu entries spawn this node by class alone, without handing
	// it a function.
	FunctionReference.SetExternalMember(AddComponentFunctionName, AActor::StaticClass());
}

bool UK2Node_AddComponent::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// Components are added to actors: the graph's Blueprint must make one.
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	const UClass* Parent = Blueprint ? Blueprint->ParentClass.Get() : nullptr;
	// A Blueprint without a parent class is refused, as is a graph that lies outside a Blueprint.
	return UK2Node_CallFunction::IsCompatibleWithGraph(TargetGraph) && Parent && Parent->IsChildOf(AActor::StaticClass());
}

void UK2Node_AddComponent::AllocateDefaultPins()
{
	UK2Node_CallFunction::AllocateDefaultPins();
	// The template's name is the node's own business: no one sees, wires or edits it.
	if (UEdGraphPin* TemplateName = FindPin(TEXT("TemplateName"), EGPD_Input))
	{
		TemplateName->bHidden = true;
		TemplateName->bNotConnectable = true;
		TemplateName->bDefaultValueIsReadOnly = true;
	}
	// The compiler wires the identity transform into an unwired one, so it takes no default and is passed by value.
	if (UEdGraphPin* RelativeTransform = FindPin(TEXT("RelativeTransform"), EGPD_Input))
	{
		RelativeTransform->bDefaultValueIsIgnored = true;
		// Undoes what the base call may have set from a parameter declared by reference.
		RelativeTransform->PinType.bIsReference = false;
	}
	UEdGraphPin* Result = FindPin(UEdGraphSchema_K2::PN_ReturnValue, EGPD_Output);
	// TemplateType must be set before the pins are allocated; a later change reaches the result's
	// type only when they are made again. Without a class the result keeps the type the function
	// declares.
	if (Result && TemplateType.Get())
	{
		Result->PinType.PinSubCategoryObject = TemplateType.Get();
	}
}

void UK2Node_AddComponent::PrepareForCopying()
{
	// Needs a node that sits in a Blueprint, and stores the path as text, so that it can travel
	// with the copied node until PostPasteNode clears it.
	TemplateBlueprint = GetBlueprint()->GetPathName();
}

void UK2Node_AddComponent::PostPasteNode()
{
	Super::PostPasteNode();
	// The source Blueprint only serves the paste; no component templates are kept here to copy from it.
	TemplateBlueprint.Empty();
}

FText UK2Node_AddComponent::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Add ") + AddComponentDisplayName(TemplateType.Get()));
}

FText UK2Node_AddComponent::GetTooltipText() const
{
	return FText::FromString(TEXT("Adds a ") + AddComponentDisplayName(TemplateType.Get()) + TEXT(" to this actor"));
}

FText UK2Node_AddComponent::GetMenuCategory() const
{
	return FText::FromString(TEXT("Add Component"));
}

void UK2Node_AddComponent::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	// Asked first, so that a registrar closed to this node class is spared the walk over every
	// loaded class.
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	for (TObjectIterator<UClass> It; It; ++It)
	{
		if (!IsAddableComponentClass(*It))
		{
			continue;
		}
		// The menu entry outlives this loop and must not keep the class alive. Should the class be
		// gone when the entry is used, the node gets a null TemplateType and is titled "Add
		// Component".
		const TWeakObjectPtr<UClass> WeakClass(*It);
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakClass](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				// The cast holds because the spawner makes nodes of ActionKey, which is this
				// node's own class.
				static_cast<UK2Node_AddComponent*>(NewNode)->TemplateType = WeakClass.Get();
			})));
	}
}

// Array functions.

TArray<UEdGraphPin*> UK2Node_CallArrayFunction::FindPinsListedIn(const TCHAR* MetaKey) const
{
	TArray<UEdGraphPin*> Found;
	const UFunction* Function = GetTargetFunction();
	TArray<FString> Names;
	(Function ? Function->GetMetaData(MetaKey) : FString()).ParseIntoArray(Names, TEXT(","));
	for (const FString& Name : Names)
	{
		// Names without a pin are skipped, and the order of the metadata is kept. With no function
		// the list of names is empty, and so is the result.
		if (UEdGraphPin* Pin = FindPin(Name.TrimStartAndEnd()))
		{
			Found.Add(Pin);
		}
	}
	return Found;
}

bool UK2Node_CallArrayFunction::IsWildcardProperty(const UFunction* InArrayFunction, const FProperty* InProperty)
{
	if (!InArrayFunction || !InProperty)
	{
		return false;
	}
	// Each entry is "Array" or "Array|ArrayProperty"; the first name is the array.
	TArray<FString> Entries;
	InArrayFunction->GetMetaData(TEXT("ArrayParm")).ParseIntoArray(Entries, TEXT(","), true);
	return Entries.ContainsByPredicate([InProperty](const FString& Entry)
		{
			FString ArrayName;
			// Split fails on an entry without "|", which is then compared whole. "Items|ItemsProp"
			// matches the property Items but not ItemsProp.
			return (Entry.Split(TEXT("|"), &ArrayName, nullptr) ? ArrayName : Entry) == InProperty->GetName();
		});
}

TArray<UEdGraphPin*> UK2Node_CallArrayFunction::GetArrayPins() const
{
	return FindPinsListedIn(TEXT("ArrayParm"));
}

TArray<UEdGraphPin*> UK2Node_CallArrayFunction::GetArrayTypeDependentPins() const
{
	TArray<UEdGraphPin*> Pins = GetArrayPins();
	// Array pins go first, and PropagateArrayTypeInfo passes the list on in this order when it
	// looks for a linked type.
	Pins.Append(FindPinsListedIn(TEXT("ArrayTypeDependentParams")));
	return Pins;
}

void UK2Node_CallArrayFunction::AllocateDefaultPins()
{
	UK2Node_CallFunction::AllocateDefaultPins();
	PropagateArrayTypeInfo();
}

void UK2Node_CallArrayFunction::PostReconstructNode()
{
	// Freshly allocated pins have no links and so became wildcards; once a reconstruction has
	// restored the links, the type must be worked out again.
	PropagateArrayTypeInfo();
	Super::PostReconstructNode();
}

void UK2Node_CallArrayFunction::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	// All dependent pins are looked at again, not just the changed one: when its link is broken, a
	// link on another may still fix the type.
	PropagateArrayTypeInfo();
}

void UK2Node_CallArrayFunction::PropagateArrayTypeInfo()
{
	const TArray<UEdGraphPin*> Dependent = GetArrayTypeDependentPins();
	FEdGraphPinType ElementType;
	// One linked pin decides for the whole group: an integer wired to an item pin makes integer
	// the element type of the array pins too. When no link is left, all of them return to
	// wildcard.
	if (!UE::BlueprintGraph::FindFirstLinkedType(Dependent, ElementType))
	{
		ElementType = UE::BlueprintGraph::MakeWildcardPinType();
	}
	for (UEdGraphPin* Pin : Dependent)
	{
		UE::BlueprintGraph::SetPinValueType(Pin, ElementType);
	}
}
