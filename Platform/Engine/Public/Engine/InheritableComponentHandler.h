#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"

class UActorComponent;
class UScriptStruct;
class USCS_Node;

/** Names one construction-script component of a Blueprint class: the class that declares it and the node's variable. */
struct FComponentKey
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FComponentKey() = default;
	ENGINE_API explicit FComponentKey(const USCS_Node* SCSNode);

	/** Same declaring class and same node (by its variable guid). */
	ENGINE_API bool Match(const FComponentKey& OtherKey) const;
	bool IsSCSKey() const { return SCSVariableName != NAME_None && AssociatedGuid.IsValid(); }
	bool IsValid() const { return OwnerClass && IsSCSKey(); }
	/** The node in the declaring class's construction script; null when it is gone. */
	ENGINE_API USCS_Node* FindSCSNode() const;
	/** The declaring node's own template. */
	ENGINE_API UActorComponent* GetOriginalTemplate() const;
	UClass* GetComponentOwner() const { return OwnerClass; }
	FName GetSCSVariableName() const { return SCSVariableName; }
	FGuid GetAssociatedGuid() const { return AssociatedGuid; }

private:
	TObjectPtr<UClass> OwnerClass;
	FName SCSVariableName;
	FGuid AssociatedGuid;

public:
	bool operator==(const FComponentKey& Other) const { return OwnerClass == Other.OwnerClass && SCSVariableName == Other.SCSVariableName && AssociatedGuid == Other.AssociatedGuid; }
};

/** One override: the component it replaces and this class's template for it. */
struct FComponentOverrideRecord
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TObjectPtr<UClass> ComponentClass;
	TObjectPtr<UActorComponent> ComponentTemplate;
	FComponentKey ComponentKey;
	bool operator==(const FComponentOverrideRecord& Other) const
	{
		return ComponentClass == Other.ComponentClass && ComponentTemplate == Other.ComponentTemplate && ComponentKey == Other.ComponentKey;
	}
};

/**
 * A Blueprint class's own templates for components that parent Blueprints declare. An override template lives
 * in the generated class under the parent template's name, so that its archetype is the parent's template (or an
 * intermediate class's override), and only its differences from that are saved.
 */
class UInheritableComponentHandler : public UObject
{
	DECLARE_CLASS_INTRINSIC(UInheritableComponentHandler, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UInheritableComponentHandler() = default;

	/** A new override template for Key, starting from the closest ancestor's template; the existing one when there is one. */
	ENGINE_API UActorComponent* CreateOverridenComponentTemplate(const FComponentKey& Key);
	ENGINE_API UActorComponent* GetOverridenComponentTemplate(const FComponentKey& Key) const;
	ENGINE_API void GetAllTemplates(TArray<UActorComponent*>& OutArray) const;
	bool IsEmpty() const { return Records.IsEmpty(); }

private:
	TArray<FComponentOverrideRecord> Records;
	/** The template an override for Key starts from: the nearest ancestor class's override, else the declaring node's template. */
	ENGINE_API UActorComponent* FindBestArchetype(const FComponentKey& Key) const;
	ENGINE_API const FComponentOverrideRecord* FindRecord(const FComponentKey& Key) const;
};
