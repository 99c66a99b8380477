#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"

class UEdGraphSchema;

enum EEdGraphActionType
{
	GRAPHACTION_Default = 0,
	GRAPHACTION_AddNode = 0x1 << 0,
	GRAPHACTION_SelectNode = 0x1 << 1,
	GRAPHACTION_RemoveNode = 0x1 << 2,
	GRAPHACTION_EditNode = 0x1 << 3,
};

struct FEdGraphEditAction
{
	int32 Action = GRAPHACTION_Default;
	class UEdGraph* Graph = nullptr;
	TSet<const UEdGraphNode*> Nodes;
	bool bUserInvoked = false;
};

/**
 * An editor graph: nodes in the order they were added, sub-graphs, and the schema that gives its rules.
 * The graph owns nothing itself; nodes are its subobjects (their outer is the graph).
 */
class UEdGraph : public UObject
{
	DECLARE_CLASS_INTRINSIC(UEdGraph, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	template <typename NodeType> friend struct FGraphNodeCreator;

	UEdGraph() = default;

	TSubclassOf<UEdGraphSchema> Schema;
	TArray<TObjectPtr<UEdGraphNode>> Nodes;
	uint32 bEditable : 1 = true;
	uint32 bAllowDeletion : 1 = true;
	uint32 bAllowRenaming : 1 = true;
	TArray<TObjectPtr<UEdGraph>> SubGraphs;
	FGuid GraphGuid;

	ENGINE_API const UEdGraphSchema* GetSchema() const;

	/** Appends a node (whose outer is this graph). Callers record the graph for undo (Modify) first. */
	ENGINE_API virtual void AddNode(UEdGraphNode* NodeToAdd, bool bUserAction = false, bool bSelectNewNode = true);
	/** Takes a node out, breaking its links; the node object stays (an undo can bring it back). */
	ENGINE_API bool RemoveNode(UEdGraphNode* NodeToRemove, bool bBreakAllLinks = true, bool bAlwaysMarkDirty = true);

	template <typename MinRequiredType>
	void GetNodesOfClass(TArray<MinRequiredType*>& OutNodes) const
	{
		for (UEdGraphNode* Node : Nodes)
		{
			if (Node && Node->IsA(MinRequiredType::StaticClass()))
			{
				OutNodes.Add(static_cast<MinRequiredType*>(Node));
			}
		}
	}

	DECLARE_MULTICAST_DELEGATE_OneParam(FOnGraphChanged, const FEdGraphEditAction&);
	ENGINE_API FDelegateHandle AddOnGraphChangedHandler(const FOnGraphChanged::FDelegate& InHandler) { return OnGraphChanged.Add(InHandler); }
	ENGINE_API void RemoveOnGraphChangedHandler(FDelegateHandle Handle) { OnGraphChanged.Remove(Handle); }
	ENGINE_API virtual void NotifyGraphChanged();
	/** Tells the graph's listeners that one node changed (GRAPHACTION_EditNode). */
	ENGINE_API void NotifyNodeChanged(const UEdGraphNode* Node);

	ENGINE_API void PostLoad() override;

protected:
	ENGINE_API virtual void NotifyGraphChanged(const FEdGraphEditAction& Action);

	/** Makes a node of NodeClass in this graph and adds it; the caller finishes it (see FGraphNodeCreator). */
	ENGINE_API UEdGraphNode* CreateNode(TSubclassOf<UEdGraphNode> NodeClass, bool bFromUI, bool bSelectNewNode);
	UEdGraphNode* CreateNode(TSubclassOf<UEdGraphNode> NodeClass, bool bSelectNewNode = true) { return CreateNode(NodeClass, false, bSelectNewNode); }
	UEdGraphNode* CreateUserInvokedNode(TSubclassOf<UEdGraphNode> NodeClass, bool bSelectNewNode = true) { return CreateNode(NodeClass, true, bSelectNewNode); }

private:
	FOnGraphChanged OnGraphChanged;
};

/**
 * Makes a node in a graph in two steps, so that the caller can set it up in between: CreateNode adds it, Finalize
 * gives it a GUID, runs its placement step and makes its pins.
 */
template <typename NodeType>
struct FGraphNodeCreator
{
	explicit FGraphNodeCreator(UEdGraph& InGraph) : Graph(InGraph) {}
	~FGraphNodeCreator() { checkf(bPlaced, TEXT("Created node was not finalized in a FGraphNodeCreator<%s>"), *NodeType::StaticClass()->GetName()); }

	NodeType* CreateNode(bool bSelectNewNode = true, TSubclassOf<NodeType> NodeClass = NodeType::StaticClass())
	{
		Node = static_cast<NodeType*>(Graph.CreateNode(NodeClass, bSelectNewNode));
		return Node;
	}
	NodeType* CreateUserInvokedNode(bool bSelectNewNode = true, TSubclassOf<NodeType> NodeClass = NodeType::StaticClass())
	{
		Node = static_cast<NodeType*>(Graph.CreateUserInvokedNode(NodeClass, bSelectNewNode));
		return Node;
	}
	void Finalize()
	{
		check(Node && !bPlaced);
		Node->CreateNewGuid();
		Node->PostPlacedNewNode();
		bPlaced = true;
		if (Node->Pins.IsEmpty())
		{
			Node->AllocateDefaultPins();
		}
	}

private:
	FGraphNodeCreator(const FGraphNodeCreator&) = delete;
	FGraphNodeCreator& operator=(const FGraphNodeCreator&) = delete;

	NodeType* Node = nullptr;
	UEdGraph& Graph;
	bool bPlaced = false;
};
