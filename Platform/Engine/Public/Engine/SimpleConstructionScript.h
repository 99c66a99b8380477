#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UBlueprint;
class USCS_Node;

/**
 * The components a Blueprint adds to its actor: a tree of nodes, each with a component template. The script
 * and its nodes live in the generated class, as the component templates do.
 */
class USimpleConstructionScript : public UObject
{
	DECLARE_CLASS_INTRINSIC(USimpleConstructionScript, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	USimpleConstructionScript() = default;

	/** A node for a new component of the class, with a unique variable name (derived from the class when none is given). */
	ENGINE_API USCS_Node* CreateNode(UClass* NewComponentClass, FName NewComponentVariableName = NAME_None);
	/** Adds a node at the root of the tree. */
	ENGINE_API void AddNode(USCS_Node* Node);
	/** Takes the node and its children out of the tree. */
	ENGINE_API void RemoveNode(USCS_Node* Node, bool bValidateSceneRootNodes = true);
	/** Takes the node out; its children take its place under its parent. */
	ENGINE_API void RemoveNodeAndPromoteChildren(USCS_Node* Node);
	/** Every node, in the order they joined the tree (a node joins after its parent). */
	ENGINE_API const TArray<USCS_Node*>& GetAllNodes() const;
	/** The root nodes as raw pointers, which a reflected pointer is laid out as. */
	const TArray<USCS_Node*>& GetRootNodes() const { return reinterpret_cast<const TArray<USCS_Node*>&>(RootNodes); }
	ENGINE_API USCS_Node* FindParentNode(USCS_Node* InNode) const;
	ENGINE_API USCS_Node* FindSCSNode(FName InName) const;
	ENGINE_API UBlueprint* GetBlueprint() const;
	/** The class the templates belong to (the script's outer). */
	ENGINE_API UClass* GetOwnerClass() const;

	TArray<TObjectPtr<USCS_Node>> RootNodes;
	TArray<TObjectPtr<USCS_Node>> AllNodes;
};
