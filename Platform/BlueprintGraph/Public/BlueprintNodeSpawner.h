#pragma once

#include "CoreMinimal.h"
#include "BlueprintNodeBinder.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"

class UEdGraph;
class UEdGraphNode;

/** How a node spawner shows in the editor's menus. */
struct FBlueprintActionUiSpec
{
	FText MenuName;
	/** Menu levels separated by "|" ("Utilities|Flow Control"). */
	FText Category;
	FText Tooltip;
	/** Further words, separated by spaces, under which a search finds the entry. */
	FText Keywords;
};

/**
 * An entry of the editor's node menus: makes one kind of node (NodeClass, set up by CustomizeNodeDelegate) in a
 * graph. The Blueprint action database owns the spawners and keeps them alive.
 */
class BLUEPRINTGRAPH_API UBlueprintNodeSpawner : public UObject, public IBlueprintNodeBinder
{
	DECLARE_CLASS_INTRINSIC(UBlueprintNodeSpawner, UObject, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	/** Sets a node up after it is made and before its pins are; bIsTemplateNode for a node made only to read its texts. */
	DECLARE_DELEGATE_TwoParams(FCustomizeNodeDelegate, UEdGraphNode*, bool);

	UBlueprintNodeSpawner() = default;

	/** A spawner of NodeClass nodes, in Outer (the transient package when null). */
	static UBlueprintNodeSpawner* Create(TSubclassOf<UEdGraphNode> NodeClass, UObject* Outer = nullptr,
		FCustomizeNodeDelegate PostSpawnDelegate = FCustomizeNodeDelegate());
	template <class NodeType>
	static UBlueprintNodeSpawner* Create(UObject* Outer = nullptr, FCustomizeNodeDelegate PostSpawnDelegate = FCustomizeNodeDelegate())
	{
		return Create(NodeType::StaticClass(), Outer, MoveTemp(PostSpawnDelegate));
	}

	/** The class of node this spawner makes; may be unset. */
	TSubclassOf<UEdGraphNode> NodeClass;
	/** Menu texts set when the spawner was made; PrimeDefaultUiSpec fills the rest from the node. */
	FBlueprintActionUiSpec DefaultMenuSignature;
	FCustomizeNodeDelegate CustomizeNodeDelegate;

	/**
	 * The menu texts of this spawner without a particular graph: those set in DefaultMenuSignature, the others read
	 * from a template node (title, category, tooltip, keywords). Worked out once and kept.
	 */
	const FBlueprintActionUiSpec& PrimeDefaultUiSpec(UEdGraph* TargetGraph = nullptr) const;

	/**
	 * Makes the node in ParentGraph at Location, as placing it from a menu does (not a user action, not selected):
	 * new GUID, placement step, pins. Callers record the graph for undo first. Null when no node can be made there:
	 * no graph, no or abstract node class, a member that no longer exists, or a graph that cannot hold the node.
	 */
	virtual UEdGraphNode* Invoke(UEdGraph* ParentGraph, const FBindingSet& Bindings, const FVector2D Location) const;

protected:
	/** Makes, sets up (CustomizeNode) and adds a node of InNodeClass; null when the graph cannot hold it. */
	UEdGraphNode* SpawnNode(TSubclassOf<UEdGraphNode> InNodeClass, UEdGraph* ParentGraph, const FVector2D Location) const;
	/** Sets a new node up: runs CustomizeNodeDelegate. Subclasses set their member on it first. */
	virtual void CustomizeNode(UEdGraphNode* NewNode, bool bIsTemplateNode) const;
	/** A node of NodeClass in no graph, set up as a template, for reading its texts; null for an abstract class. */
	UEdGraphNode* MakeTemplateNode() const;

private:
	mutable TOptional<FBlueprintActionUiSpec> PrimedUiSpec;
};
