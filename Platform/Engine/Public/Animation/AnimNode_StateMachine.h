#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** A state machine in an anim graph. */
struct FAnimNode_StateMachine : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	int32 StateMachineIndexInClass = 0;
	int32 MaxTransitionsPerFrame = 3;
	int32 MaxTransitionsRequests = 32;
	bool bSkipFirstUpdateTransition = true;
	bool bReinitializeOnBecomingRelevant = true;
	/** Whether notifies are tagged with the active state and mirroring. */
	bool bCreateNotifyMetaData = true;
	/** Whether a conduit may be the machine's entry state. */
	bool bAllowConduitEntryStates = false;

	bool operator==(const FAnimNode_StateMachine&) const = default;
};
