#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"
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

	virtual void Serialize(FArchive& Ar) override;
	virtual void PostLoad() override;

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

private:
	TArray<TObjectPtr<USCS_Node>> RootNodes;
	TArray<TObjectPtr<USCS_Node>> AllNodes;
	friend class USCS_Node;

	/**
	 * AllNodes by variable name (the first node of each name) and as a set. Looking a name up by walking every node,
	 * once per new node, cost a batch of new components the square of the script's size: the index is taken from
	 * AllNodes at the first look-up and kept in step by the changes made here. It is dropped whenever the list or a
	 * node's name may change otherwise: a load, an undo or redo (which restore the recorded values), a rename.
	 */
	struct FNodeIndex
	{
		TMap<FName, USCS_Node*> ByName;
		TSet<const USCS_Node*> Nodes;
	};

	const FNodeIndex& GetNodeIndex() const;
	void ForgetNodeIndex() const { NodeIndex.Reset(); }
	/** Adds Node to AllNodes unless it is there already. */
	void AddToAllNodes(USCS_Node* Node);

	mutable TOptional<FNodeIndex> NodeIndex;
};
