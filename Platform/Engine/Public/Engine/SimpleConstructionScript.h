#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UBlueprint;
class USCS_Node;

/**
 * The components a Blueprint adds to its actor: a tree of nodes, each with a component template. The script
 * and its nodes live in the generated class, as the component templates do.
 */
class ENGINE_API USimpleConstructionScript : public UObject
{
	DECLARE_CLASS_INTRINSIC(USimpleConstructionScript, UObject, CLASS_Native, TEXT("/Script/Engine"))

public:
	USimpleConstructionScript() = default;

	/** A node for a new component of the class, with a unique variable name (derived from the class when none is given). */
	USCS_Node* CreateNode(UClass* NewComponentClass, FName NewComponentVariableName = NAME_None);
	/** Adds a node at the root of the tree. */
	void AddNode(USCS_Node* Node);
	/** Takes the node and its children out of the tree. */
	void RemoveNode(USCS_Node* Node, bool bValidateSceneRootNodes = true);
	/** Takes the node out; its children take its place under its parent. */
	void RemoveNodeAndPromoteChildren(USCS_Node* Node);
	/** Every node, in the order they joined the tree (a node joins after its parent). */
	const TArray<USCS_Node*>& GetAllNodes() const;
	const TArray<USCS_Node*>& GetRootNodes() const;
	USCS_Node* FindParentNode(USCS_Node* InNode) const;
	USCS_Node* FindSCSNode(FName InName) const;
	UBlueprint* GetBlueprint() const;
	/** The class the templates belong to (the script's outer). */
	UClass* GetOwnerClass() const;

	TArray<TObjectPtr<USCS_Node>> RootNodes;
	TArray<TObjectPtr<USCS_Node>> AllNodes;
};
