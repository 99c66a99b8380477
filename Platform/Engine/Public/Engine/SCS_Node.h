#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"

class UActorComponent;
class USimpleConstructionScript;

/** A component of a Blueprint's construction script: its class, template, variable name and children. */
class USCS_Node : public UObject
{
	DECLARE_CLASS_INTRINSIC(USCS_Node, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	USCS_Node() = default;

	virtual void Serialize(FArchive& Ar) override;

	TObjectPtr<UClass> ComponentClass;
	TObjectPtr<UActorComponent> ComponentTemplate;
	FGuid VariableGuid;
	TArray<TObjectPtr<USCS_Node>> ChildNodes;
	FName ParentComponentOrVariableName;
	bool bIsParentComponentNative = false;

	FName GetVariableName() const { return InternalVariableName; }
	/** Renames the variable and, unless told not to, the template named after it. */
	ENGINE_API void SetVariableName(const FName& NewName, bool bRenameTemplate = true);
	/** The children as raw pointers, which a reflected pointer is laid out as. */
	const TArray<USCS_Node*>& GetChildNodes() const { return reinterpret_cast<const TArray<USCS_Node*>&>(ChildNodes); }
	ENGINE_API void AddChildNode(USCS_Node* InNode, bool bAddToAllNodes = true);
	ENGINE_API void RemoveChildNode(USCS_Node* InNode, bool bRemoveFromAllNodes = true);
	USimpleConstructionScript* GetSCS() const;
	/**
	 * The template instances of ActualClass start this component from: the override of the nearest class
	 * between ActualClass and the declaring class, else the node's own template.
	 */
	ENGINE_API UActorComponent* GetActualComponentTemplate(UClass* ActualClass) const;

private:
	FName InternalVariableName;
};
