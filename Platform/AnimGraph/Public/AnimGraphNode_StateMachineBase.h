#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"

class UAnimationStateMachineGraph;

/**
 * A state machine in an anim graph. Placing the node makes its graph (named "New State Machine", or a free
 * variant), with the entry node, as a sub-graph of the graph the node is in; the graph's name is the machine's.
 */
class ANIMGRAPH_API UAnimGraphNode_StateMachineBase : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_StateMachineBase, UAnimGraphNode_Base, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_StateMachineBase();

	TObjectPtr<UAnimationStateMachineGraph> EditorStateMachineGraph;

	/** The machine's name: its graph's, or "(null)" without one. Not const in the engine. */
	FString GetStateMachineName();

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void PostPlacedNewNode() override;
	/**
	 * A pasted machine's graph joins the sub-graphs of the graph it was pasted into under a name no other machine of
	 * the Blueprint has; it and its nodes get new GUIDs, and its nodes are pasted nodes too. A graph the node does not
	 * own (text naming the original's) is never taken: the node makes a new one as when placed.
	 */
	void PostPasteNode() override;
	void DestroyNode() override;
	void OnRenameNode(const FString& NewName) override;

private:
	/** DesiredName, or DesiredName_N with the first N that no other state machine of the Blueprint (or graph) is named. */
	FString MakeUniqueStateMachineName(const FString& DesiredName) const;
	/** Lists the machine's graph among the sub-graphs of the graph the node is in. */
	void AddGraphToParentSubGraphs();
};
