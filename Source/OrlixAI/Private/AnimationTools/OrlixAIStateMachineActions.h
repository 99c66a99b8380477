#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UAnimBlueprint;
class UAnimationStateMachineGraph;

/**
 * What the operations of one manage_state_machine batch share: the Blueprint, the state-machine text sent, and the
 * target machine with its address once it has been looked up or created.
 */
struct FOrlixAIStateMachineBatch
{
	UAnimBlueprint* Blueprint = nullptr;
	/** The request's "state_machine" (or "graph") text, as sent. */
	FString RequestAddress;
	UAnimationStateMachineGraph* Target = nullptr;
	bool bTargetLookedUp = false;
	/** The target's path from the anim graph down; prefixes every address the tool returns. */
	FString Address;
	/**
	 * The lower-case names of the target's states, conduits, aliases and transitions, gathered by the first new state
	 * of a run of add_state, add_conduit and add_state_alias operations and kept up to date by the run; any other
	 * operation forgets them (ForgetStateNames). Without them each new state would walk the whole machine.
	 */
	TSet<FString> StateNames;
	bool bStateNamesGathered = false;

	void ForgetStateNames()
	{
		StateNames.Reset();
		bStateNamesGathered = false;
	}
};

/** The actions of manage_state_machine; each fills Result (after its "action") and returns its success. */
namespace OrlixAIStateMachineActions
{
	/** Finds the batch's target from the request's address; on failure fills Result and returns false. Sets the looked-up flag. */
	bool LookUpTarget(FOrlixAIStateMachineBatch& Batch, FJsonObject& Result);
	/** "get": the entry state, states and transitions of the target with their settings. */
	bool Get(const FOrlixAIStateMachineBatch& Batch, FJsonObject& Result);
	/** "add_state_machine": a new machine in a host anim graph; on success it becomes the batch's target. */
	bool AddStateMachine(FOrlixAIStateMachineBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	/** "add_state", "add_conduit", "add_state_alias" (Action as sent). */
	bool AddStateNode(FOrlixAIStateMachineBatch& Batch, const FString& Action, const FJsonObject& Operation, FJsonObject& Result);
	bool AddTransition(const FOrlixAIStateMachineBatch& Batch, const TSharedPtr<FJsonObject>& Operation, FJsonObject& Result);
	/** "set_transition_properties" or "delete_transition" (bDelete), the transition named by node or by states and index. */
	bool EditTransition(const FOrlixAIStateMachineBatch& Batch, const FString& Action, bool bDelete, const TSharedPtr<FJsonObject>& Operation, FJsonObject& Result);
	bool SetEntryState(const FOrlixAIStateMachineBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool RenameState(const FOrlixAIStateMachineBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool DeleteState(const FOrlixAIStateMachineBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
}
