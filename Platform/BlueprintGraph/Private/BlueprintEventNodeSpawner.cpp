/*
 * Places event nodes in Blueprint graphs, either for a function that an event implements or for a
 * custom event. One Create overload records a function and prepares its menu texts; the other
 * records a node class and a name that may be None. Invoke refuses a recorded function that is
 * gone or foreign to the Blueprint's class, returns an event already present under the same name,
 * and otherwise calls the base class's SpawnNode. SpawnNode comes back through CustomizeNode,
 * which writes the function reference or custom name before the node's pins are allocated.
 */
#include "BlueprintEventNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Event.h"
#include "Templates/Casts.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintEventNodeSpawner, UBlueprintNodeSpawner, {})

namespace
{
	/** The event of the Blueprint's graphs that implements (or declares) the function Name, or null. */
	UK2Node_Event* FindEventNamed(const UBlueprint* Blueprint, FName Name)
	{
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		for (const UEdGraph* Graph : Graphs)
		{
			TArray<UK2Node_Event*> Events;
			Graph->GetNodesOfClass(Events);
			if (UK2Node_Event* const* Found = Events.FindByPredicate([Name](const UK2Node_Event* Event) { return Event->GetFunctionName() == Name; }))
			{
				return *Found;
			}
		}
		return nullptr;
	}

	/** "CustomEvent", then "CustomEvent_0", "CustomEvent_1", ...: the first no event or member of the Blueprint uses. */
	FName FindUniqueCustomEventName(const UBlueprint* Blueprint)
	{
		const UClass* SelfClass = Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get();
		// Both sources are needed: the graphs know events placed since the class was last
		// generated, while the class knows functions and variables that have no event node.
		auto IsTaken = [Blueprint, SelfClass](FName Name)
		{
			return FindEventNamed(Blueprint, Name) || (SelfClass && (SelfClass->FindFunctionByName(Name) || SelfClass->FindPropertyByName(Name)));
		};
		FName Name(TEXT("CustomEvent"));
		// With CustomEvent and CustomEvent_0 taken, the loop builds CustomEvent_0, finds it taken
		// too, and stops at CustomEvent_1.
		for (int32 Suffix = 0; IsTaken(Name); ++Suffix)
		{
			Name = FName(*FString::Printf(TEXT("CustomEvent_%d"), Suffix));
		}
		return Name;
	}
}

UBlueprintEventNodeSpawner* UBlueprintEventNodeSpawner::Create(const UFunction* EventFunc, UObject* Outer)
{
	check(EventFunc);
	UBlueprintEventNodeSpawner* Spawner = NewObject<UBlueprintEventNodeSpawner>(Outer ? Outer : GetTransientPackageAsObject());
	Spawner->NodeClass = UK2Node_Event::StaticClass();
	Spawner->EventFunc = const_cast<UFunction*>(EventFunc);
	const FString& FunctionCategory = EventFunc->GetMetaData(TEXT("Category"));
	FBlueprintActionUiSpec& MenuSignature = Spawner->DefaultMenuSignature;
	MenuSignature.MenuName = FText::FromString(TEXT("Event ") + EventFunc->GetDisplayNameText().ToString());
	MenuSignature.Category = FText::FromString(FunctionCategory.IsEmpty() ? FString(TEXT("Add Event")) : TEXT("Add Event|") + FunctionCategory);
	MenuSignature.Tooltip = FText::FromString(EventFunc->GetMetaData(TEXT("ToolTip")));
	MenuSignature.Keywords = FText::FromString(EventFunc->GetMetaData(TEXT("Keywords")));
	return Spawner;
}

UBlueprintEventNodeSpawner* UBlueprintEventNodeSpawner::Create(TSubclassOf<UK2Node_Event> NodeClass, FName CustomEventName, UObject* Outer)
{
	UBlueprintEventNodeSpawner* Spawner = NewObject<UBlueprintEventNodeSpawner>(Outer ? Outer : GetTransientPackageAsObject());
	Spawner->NodeClass = NodeClass.Get();
	Spawner->CustomEventName = CustomEventName;
	return Spawner;
}

UEdGraphNode* UBlueprintEventNodeSpawner::Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const
{
	UBlueprint* Blueprint = ParentGraph ? ParentGraph->GetTypedOuter<UBlueprint>() : nullptr;
	// Explicitly null means that no function was ever recorded, as with custom events, so they
	// skip this check. A pointer whose function has since been destroyed is not explicitly null
	// and still enters the block.
	if (!EventFunc.IsExplicitlyNull())
	{
		// The event of a function that is gone, or of a class the Blueprint does not derive from, has nothing to implement.
		const UFunction* Function = GetEventFunction();
		const UClass* SelfClass = !Blueprint ? nullptr : Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get();
		if (!Function || !SelfClass || !SelfClass->IsChildOf(Function->GetOwnerClass()))
		{
			return nullptr;
		}
	}
	// An event is implemented once: asking again gives the one the Blueprint has (one placed for the user included).
	UK2Node_Event* Existing = FindPreExistingEvent(Blueprint, Bindings);
	// An event that already exists is returned where it stands; Location and ParentGraph matter
	// only for a new node.
	return Existing ? Existing : SpawnNode(NodeClass, ParentGraph, Location);
}

UK2Node_Event* UBlueprintEventNodeSpawner::FindPreExistingEvent(UBlueprint* Blueprint, const FBindingSet& Bindings) const
{
	const UFunction* Function = GetEventFunction();
	// An unnamed custom event ends up with None here and is never looked up, so each Invoke makes
	// another one.
	const FName Name = Function ? Function->GetFName() : CustomEventName;
	return Blueprint && !Name.IsNone() ? FindEventNamed(Blueprint, Name) : nullptr;
}

void UBlueprintEventNodeSpawner::CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const
{
	UK2Node_Event* EventNode = static_cast<UK2Node_Event*>(NewNode);
	if (const UFunction* Function = GetEventFunction())
	{
		UClass* Owner = Function->GetOwnerClass();
		const UBlueprint* OwnerBlueprint = Cast<UBlueprint>(Owner->ClassGeneratedBy);
		// An owner generated by a Blueprint may be its skeleton class, so the reference is made to
		// that Blueprint's generated class when there is one.
		EventNode->EventReference.SetExternalMember(Function->GetFName(), OwnerBlueprint && OwnerBlueprint->GeneratedClass ? OwnerBlueprint->GeneratedClass.Get() : Owner);
		EventNode->bOverrideFunction = true;
	}
	else if (!CustomEventName.IsNone())
	{
		EventNode->CustomFunctionName = CustomEventName;
	}
	else if (const UBlueprint* Blueprint = bIsTemplateNode ? nullptr : NewNode->GetTypedOuter<UBlueprint>())
	{
		// A template keeps its name unset: it lies outside any Blueprint, so there are no names to
		// compare with.
		EventNode->CustomFunctionName = FindUniqueCustomEventName(Blueprint);
	}
	// The base class runs the caller's delegate, which therefore sees the reference or name
	// already filled in.
	Super::CustomizeNode(NewNode, bIsTemplateNode);
}
