/*
 * Finds, by name, the component template that an operation on a Blueprint reads or writes. The
 * search goes from the Blueprint's own construction script to those of its ancestor Blueprints,
 * and last to the native components in the generated class's default object; the first match ends
 * it. Callers look up with bCreateOverride false while they check a request, then call
 * ResolveWrittenComponentTemplate, which may add an override to the Blueprint. An override that
 * already exists stands in for the ancestor's template in both cases.
 */
#include "BlueprintTools/OrlixAIComponentLookup.h"

#include "Components/ActorComponent.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/InheritableComponentHandler.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

namespace
{
	/** The first ancestor Blueprint's construction-script node named Name, walking up while the classes are Blueprint-made. */
	USCS_Node* FindAncestorComponentNode(const UBlueprint& Blueprint, const FString& Name)
	{
		// The nearest ancestor wins. The walk stops at the first class that is not
		// Blueprint-generated, so native parents are left to FindNativeComponentTemplate.
		for (UClass* Class = Blueprint.ParentClass; Cast<UBlueprintGeneratedClass>(Class); Class = Class->GetSuperClass())
		{
			const UBlueprint* Ancestor = Cast<UBlueprint>(Class->ClassGeneratedBy);
			if (USCS_Node* Node = Ancestor ? FindSCSNodeByName(Ancestor->SimpleConstructionScript, Name) : nullptr)
			{
				return Node;
			}
		}
		return nullptr;
	}

	/** This Blueprint's override template for an ancestor's node, made when bCreateOverride; the node's own template when only reading. */
	UActorComponent* ResolveInheritedComponentTemplate(UBlueprint& Blueprint, const USCS_Node& AncestorNode, bool bCreateOverride)
	{
		UInheritableComponentHandler* Handler = Blueprint.GetInheritableComponentHandler(bCreateOverride);
		if (!Handler)
		{
			// A write gets null instead of the ancestor's template, because changing that one
			// would alter the ancestor Blueprint.
			return bCreateOverride ? nullptr : AncestorNode.ComponentTemplate.Get();
		}
		const FComponentKey Key(&AncestorNode);
		UActorComponent* Override = Handler->GetOverridenComponentTemplate(Key);
		if (!Override && bCreateOverride)
		{
			// Recorded before the handler gains the new entry, so that undo can take the override
			// away again.
			Handler->Modify();
			Override = Handler->CreateOverridenComponentTemplate(Key);
		}
		return Override ? Override : (bCreateOverride ? nullptr : AncestorNode.ComponentTemplate.Get());
	}

	/** A default subobject of that name, else the value of a component-typed property of that name (case ignored). */
	UActorComponent* FindNativeComponentTemplate(const UBlueprint& Blueprint, const FString& Name)
	{
		UClass* Generated = Blueprint.GeneratedClass;
		UObject* Defaults = Generated ? Generated->GetDefaultObject() : nullptr;
		if (!Defaults)
		{
			return nullptr;
		}
		if (UActorComponent* Subobject = Cast<UActorComponent>(Defaults->GetDefaultSubobjectByName(FName(*Name))))
		{
			return Subobject;
		}
		// Reaches a component whose property and subobject names differ, as with ACharacter's Mesh
		// property, which holds a subobject called CharacterMesh0. A matching property that holds
		// null does not end the loop.
		for (TFieldIterator<FObjectProperty> It(Generated); It; ++It)
		{
			const FObjectProperty* Property = *It;
			if (Property->PropertyClass && Property->PropertyClass->IsChildOf(UActorComponent::StaticClass()) && Property->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				if (UActorComponent* Component = Cast<UActorComponent>(Property->GetObjectPropertyValue_InContainer(Defaults)))
				{
					return Component;
				}
			}
		}
		return nullptr;
	}
}

USCS_Node* FindSCSNodeByName(USimpleConstructionScript* Script, const FString& Name)
{
	if (!Script)
	{
		return nullptr;
	}
	for (USCS_Node* Node : Script->GetAllNodes())
	{
		if (Node && Node->GetVariableName().ToString().Equals(Name, ESearchCase::IgnoreCase))
		{
			return Node;
		}
	}
	return nullptr;
}

UActorComponent* ResolveComponentTemplate(UBlueprint* Blueprint, const FString& Name, FString& OutSource, bool bCreateOverride)
{
	OutSource.Reset();
	if (!Blueprint)
	{
		return nullptr;
	}
	if (USCS_Node* Own = FindSCSNodeByName(Blueprint->SimpleConstructionScript, Name))
	{
		OutSource = TEXT("scs");
		return Own->ComponentTemplate;
	}
	// A matching ancestor node settles the search even when its template comes back null; the
	// native components are not tried after it.
	if (const USCS_Node* AncestorNode = FindAncestorComponentNode(*Blueprint, Name))
	{
		UActorComponent* Inherited = ResolveInheritedComponentTemplate(*Blueprint, *AncestorNode, bCreateOverride);
		if (Inherited)
		{
			OutSource = TEXT("inherited_blueprint");
		}
		return Inherited;
	}
	if (UActorComponent* Native = FindNativeComponentTemplate(*Blueprint, Name))
	{
		OutSource = TEXT("native");
		return Native;
	}
	return nullptr;
}

UActorComponent* ResolveWrittenComponentTemplate(UBlueprint* Blueprint, const FString& Name)
{
	FString Source;
	return ResolveComponentTemplate(Blueprint, Name, Source, true);
}
