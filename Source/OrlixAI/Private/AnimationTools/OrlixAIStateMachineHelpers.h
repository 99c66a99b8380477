#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UAnimStateNodeBase;
class UAnimStateTransitionNode;
class UAnimationStateMachineGraph;

/** Lookups and settings shared by the edit actions of manage_state_machine; game thread. */
namespace StateMachineHelpers
{
	/**
	 * The first state, conduit or alias of the machine, in node order, whose state name equals Name ignoring case;
	 * null when none. Transitions are never returned: their state name is their rule graph's, and linking to one
	 * would break the machine.
	 */
	UAnimStateNodeBase* FindStateByName(UAnimationStateMachineGraph* Graph, const FString& Name);

	/**
	 * Empty when Name may name a new state, conduit, alias or state machine; else the INVALID_NAME message. A state's
	 * or machine's name is its graph's object name in the saved package and a piece of the addresses the tools hand
	 * out, so refused are: the characters the engine refuses in a Blueprint graph's name (among them ".", ":", "/",
	 * "#" and "@"), names too long for an engine name, the engine's empty name "None", and "->", which joins the two
	 * states of a transition address. Safe on any thread (the agent's argument validator uses it too).
	 */
	FString InvalidNameMessage(const FString& Name);

	/** Whether any node of the machine, transitions included, already reports Name (case ignored) as its state name. */
	bool IsStateNameTaken(UAnimationStateMachineGraph* Graph, const FString& Name);

	/** Every transition of the machine from From to To (state names, case ignored; a missing end is ""), in node order. */
	TArray<UAnimStateTransitionNode*> FindTransitions(UAnimationStateMachineGraph* Graph, const FString& From, const FString& To);

	/** Every transition of the machine, in node order. */
	TArray<UAnimStateTransitionNode*> AllTransitions(UAnimationStateMachineGraph* Graph);

	/** "StateMachineAddress/BoundGraphName" for a node with a bound graph; empty otherwise. */
	FString BoundGraphAddress(const FString& StateMachineAddress, UAnimStateNodeBase* Node);

	/**
	 * Writes the transition settings the operation holds (crossfade_duration, priority_order, blend_mode,
	 * automatic_rule, automatic_rule_trigger_time, bidirectional, disabled; min_time_before_reentry is only
	 * acknowledged) and returns one "key=value" text per setting applied, in that order. Does not call Modify.
	 */
	TArray<FString> ApplyTransitionProps(UAnimStateTransitionNode* Transition, const TSharedPtr<FJsonObject>& Operation);

	/**
	 * Whether the transition is disabled; false on an engine whose transitions have no such flag. Not every engine
	 * release has the member, so it is found by name rather than named in code.
	 */
	bool IsTransitionDisabled(const UAnimStateTransitionNode* Transition);

	/** Sets the transition's disabled flag; false, changing nothing, on an engine whose transitions have none. */
	bool SetTransitionDisabled(UAnimStateTransitionNode* Transition, bool bDisabled);

}
