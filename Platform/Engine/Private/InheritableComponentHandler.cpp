/*
 * Keeps a class's own templates for components that a parent class added through its construction
 * script. FComponentKey says which component is meant, and can find the node and template it came
 * from. UInheritableComponentHandler stores one record for each override it creates; to make one
 * it climbs the parent classes for the nearest template and uses that as the archetype of the new
 * object.
 */
#include "Engine/InheritableComponentHandler.h"
#include "Components/ActorComponent.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FComponentKey, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("OwnerClass"), &FComponentKey::OwnerClass);
	AddNativeProperty(Struct, TEXT("SCSVariableName"), &FComponentKey::SCSVariableName);
	AddNativeProperty(Struct, TEXT("AssociatedGuid"), &FComponentKey::AssociatedGuid);
})

IMPLEMENT_INTRINSIC_STRUCT(FComponentOverrideRecord, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ComponentClass"), &FComponentOverrideRecord::ComponentClass);
	AddNativeProperty(Struct, TEXT("ComponentTemplate"), &FComponentOverrideRecord::ComponentTemplate);
	AddNativeProperty(Struct, TEXT("ComponentKey"), &FComponentOverrideRecord::ComponentKey);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UInheritableComponentHandler, UObject, {
	AddNativeProperty(Class, TEXT("Records"), &UInheritableComponentHandler::Records);
})

FComponentKey::FComponentKey(const USCS_Node* SCSNode)
{
	// A null node, or one that belongs to no script, leaves the key as it was default-made.
	const USimpleConstructionScript* Script = SCSNode ? SCSNode->GetSCS() : nullptr;
	if (Script)
	{
		OwnerClass = Script->GetOwnerClass();
		SCSVariableName = SCSNode->GetVariableName();
		AssociatedGuid = SCSNode->VariableGuid;
	}
}

bool FComponentKey::Match(const FComponentKey& OtherKey) const
{
	// SCSVariableName is left out on purpose of matching: the guid stays the same when the
	// variable is renamed, so a record is still found.
	return OwnerClass == OtherKey.OwnerClass && AssociatedGuid == OtherKey.AssociatedGuid;
}

USCS_Node* FComponentKey::FindSCSNode() const
{
	// The key is checked first, and the class may have no blueprint behind it; both cases end in
	// the null below.
	const UBlueprint* Blueprint = IsValid() ? UBlueprint::GetBlueprintFromClass(OwnerClass) : nullptr;
	if (!Blueprint || !Blueprint->SimpleConstructionScript)
	{
		return nullptr;
	}
	for (USCS_Node* Node : Blueprint->SimpleConstructionScript->GetAllNodes())
	{
		if (Node->VariableGuid == AssociatedGuid)
		{
			return Node;
		}
	}
	return nullptr;
}

UActorComponent* FComponentKey::GetOriginalTemplate() const
{
	const USCS_Node* Node = FindSCSNode();
	return Node ? Node->ComponentTemplate.Get() : nullptr;
}

const FComponentOverrideRecord* UInheritableComponentHandler::FindRecord(const FComponentKey& Key) const
{
	return Records.FindByPredicate([&Key](const FComponentOverrideRecord& Record) { return Record.ComponentKey.Match(Key); });
}

UActorComponent* UInheritableComponentHandler::GetOverridenComponentTemplate(const FComponentKey& Key) const
{
	const FComponentOverrideRecord* Record = FindRecord(Key);
	return Record ? Record->ComponentTemplate.Get() : nullptr;
}

UActorComponent* UInheritableComponentHandler::FindBestArchetype(const FComponentKey& Key) const
{
	// The handler lives inside the class it serves, so its outer is where the climb starts.
	const UClass* OwnerClass = Cast<UClass>(GetOuter());
	for (UClass* Class = OwnerClass ? OwnerClass->GetSuperClass() : nullptr; Class; Class = Class->GetSuperClass())
	{
		// Tested before the override lookup, since the class that added the component holds the
		// original and not an override. Take C derived from B derived from A, where A added the
		// component: C's handler tries B's override first, then returns A's template. If the owner
		// is never reached, the result is null.
		if (Class == Key.GetComponentOwner())
		{
			return Key.GetOriginalTemplate();
		}
		const UBlueprint* Blueprint = UBlueprint::GetBlueprintFromClass(Class);
		if (UActorComponent* Override = Blueprint && Blueprint->InheritableComponentHandler ? Blueprint->InheritableComponentHandler->GetOverridenComponentTemplate(Key) : nullptr)
		{
			return Override;
		}
	}
	return nullptr;
}

UActorComponent* UInheritableComponentHandler::CreateOverridenComponentTemplate(const FComponentKey& Key)
{
	// A second call for the same key gets the template already made, so edits to it are kept.
	if (UActorComponent* Existing = GetOverridenComponentTemplate(Key))
	{
		return Existing;
	}
	UActorComponent* Archetype = FindBestArchetype(Key);
	UClass* OwnerClass = Cast<UClass>(GetOuter());
	if (!Archetype || !OwnerClass)
	{
		return nullptr;
	}
	// Recorded before Records changes, so that undo restores the old list, and after the checks,
	// so that a call without an archetype records nothing.
	Modify();
	// The parent template's name in this class: GetArchetype finds the parent's template by it.
	UActorComponent* Template = NewObject<UActorComponent>(OwnerClass, Archetype->GetClass(), Archetype->GetFName(),
		RF_ArchetypeObject | RF_Public | RF_InheritableComponentTemplate | RF_Transactional, Archetype);
	if (!Template)
	{
		return nullptr;
	}
	// Added only once the template exists, so a failed creation leaves no record behind.
	FComponentOverrideRecord& Record = Records.AddDefaulted_GetRef();
	Record.ComponentClass = Archetype->GetClass();
	Record.ComponentTemplate = Template;
	Record.ComponentKey = Key;
	return Template;
}

void UInheritableComponentHandler::GetAllTemplates(TArray<UActorComponent*>& OutArray) const
{
	for (const FComponentOverrideRecord& Record : Records)
	{
		// Records without a template are passed over. OutArray is added to and not emptied first.
		if (Record.ComponentTemplate)
		{
			OutArray.Add(Record.ComponentTemplate);
		}
	}
}
