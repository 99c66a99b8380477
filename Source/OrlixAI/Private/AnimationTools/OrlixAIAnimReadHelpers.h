#pragma once

#include "CoreMinimal.h"

class UAnimStateTransitionNode;
class UAnimationStateMachineGraph;
class UEdGraph;
class UEdGraphNode;
class UEdGraphPin;

/**
 * The Markdown readings of an Animation Blueprint's graphs: state machines as their entry, states, conduits, aliases
 * and transitions; pose graphs as a tree walked from the result node. Every function only reads and appends to a
 * text the caller owns; game thread.
 */
namespace AnimReadHelpers
{
	/**
	 * The name a transition is addressed by: "[StateMachineAddress/]From->To", "?" for a missing end, with "#n"
	 * (1-based, in the order of Transitions) when several transitions of Transitions join states of the same two
	 * names, case ignored. Empty for a null transition. Transitions are those of the same machine, in node order.
	 */
	ORLIXAI_API FString TransitionEndpointAddress(const FString& StateMachineAddress, UAnimStateTransitionNode* Transition,
		const TArray<UAnimStateTransitionNode*>& Transitions);

	/** Appends the machine's entry, states, conduits, aliases and transitions; StateMachineAddress prefixes the addresses shown. */
	ORLIXAI_API void DescribeStateMachine(UAnimationStateMachineGraph* Graph, FString& Out, const FString& StateMachineAddress);

	/** The graph's result node: its first anim graph node that is a sink, in node order; null when none. */
	ORLIXAI_API UEdGraphNode* FindSinkNode(UEdGraph* Graph);

	/**
	 * Appends the pose tree below Node, two spaces of indent per depth: each node with its asset and settings, then
	 * the nodes feeding its pose inputs (under one "[pin]" label per input when it has several). A node met again
	 * is written as "(already shown)" and not followed.
	 */
	ORLIXAI_API void WalkPoseTree(UEdGraphNode* Node, int32 Depth, FString& Out, TSet<UEdGraphNode*>& Visited);

	/** The node's list-view title on one line, trimmed; its object name when that is empty; "(null)" for null. */
	ORLIXAI_API FString NodeTitle(const UEdGraphNode* Node);

	/** Appends the node's input pins that carry a pose, in pin order; nothing for a null node. */
	ORLIXAI_API void GetPoseInputPins(UEdGraphNode* Node, TArray<UEdGraphPin*>& OutPins);
}
