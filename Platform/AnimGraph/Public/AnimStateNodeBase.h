#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

class UAnimStateTransitionNode;
class UAnimBlueprint;

/**
 * Base of the nodes of a state machine graph (states, conduits, aliases, transitions). Pins are "In" and "Out"
 * of category "Transition"; transitions link an "Out" pin to an "In" pin through their own pins.
 */
class UAnimStateNodeBase : public UEdGraphNode
{
	DECLARE_CLASS_INTRINSIC(UAnimStateNodeBase, UEdGraphNode, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	ANIMGRAPH_API UAnimStateNodeBase();

	/** The name the machine knows the node by: its bound graph's name for states, conduits and transitions. */
	ANIMGRAPH_API virtual FString GetStateName() const { return TEXT("BaseState"); }
	/** The graph the node owns (a state's pose graph, a rule graph), or null. */
	virtual UEdGraph* GetBoundGraph() const { return nullptr; }
	ANIMGRAPH_API virtual UEdGraphPin* GetInputPin() const { return FindPin(TEXT("In"), EGPD_Input); }
	virtual UEdGraphPin* GetOutputPin() const { return FindPin(TEXT("Out"), EGPD_Output); }
	/** The transitions that leave this node, in priority order when bWantSortedList. */
	ANIMGRAPH_API void GetTransitionList(TArray<UAnimStateTransitionNode*>& OutTransitions, bool bWantSortedList = false) const;
	ANIMGRAPH_API UAnimBlueprint* GetAnimBlueprint() const;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override { return FText::FromString(GetStateName()); }
	void OnRenameNode(const FString& NewName) override;
	/** Nodes of state machines belong in graphs whose schema is the state machine schema. */
	bool CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const override;
	/**
	 * A pasted node's bound graph joins the machine's sub-graphs, so that lookups and the compiler see it; a state's or
	 * conduit's graph takes a name no other node of the machine has (transitions keep theirs, as when placed); the
	 * bound graph and its nodes get new GUIDs, and its nodes are pasted nodes too. A bound graph the node does not own
	 * (text naming the original's) is never taken: the node makes a new one as when placed.
	 */
	void PostPasteNode() override;

protected:
	/** DesiredName, or DesiredName_N with the first N that no other node of the state machine is named. */
	ANIMGRAPH_API FString MakeUniqueStateName(const FString& DesiredName) const;
	/** DesiredName, or DesiredName_N with the first N that no other transition's rule graph in the machine is named. */
	ANIMGRAPH_API FString MakeUniqueTransitionName(const FString& DesiredName) const;
	/** Makes the bound graph of a new node: a sub-graph of the machine named like the node. */
	ANIMGRAPH_API UEdGraph* CreateBoundGraph(UClass* GraphClass, UClass* SchemaClass, const FString& DesiredName, bool bUniqueInMachine);
	/** Takes a bound graph out of the machine when the node goes. */
	ANIMGRAPH_API void RemoveBoundGraph(UEdGraph* Graph);
	/** Lets go of the bound graph without touching it (a node without one has nothing to do). */
	virtual void ForgetBoundGraph() {}
	/** A pasted graph is a new graph: it and its nodes take new GUIDs, so that none is taken for its original. */
	ANIMGRAPH_API static void RenewPastedGraphGuids(UEdGraph& Graph);
};
