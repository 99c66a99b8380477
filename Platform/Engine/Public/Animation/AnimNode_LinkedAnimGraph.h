#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "Animation/AnimNode_CustomProperty.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimLayerInterface.h"

/** Runs the anim graph of another Animation Blueprint's instance; its input poses feed that graph's linked input poses. */
struct FAnimNode_LinkedAnimGraph : public FAnimNode_CustomProperty
{
	ENGINE_API static UScriptStruct* StaticStruct();

	ENGINE_API FAnimNode_LinkedAnimGraph();

	/** The node's input poses; not editable, so that a target without input poses shows no pose pins. */
	TArray<FPoseLink> InputPoses;
	/** The names of the input poses, one per pose link, built by the compiler. */
	TArray<FName> InputPoseNames;
	/** The class spawned for this linked instance. */
	TSubclassOf<UAnimInstance> InstanceClass;
	/** The tag of nodes saved before tags moved to the anim graph node. */
	FName Tag_DEPRECATED;

	/** Whether named notifies of other instances reach this linked instance. */
	uint8 bReceiveNotifiesFromLinkedInstances : 1;
	/** Whether named notifies of this linked instance reach the other instances. */
	uint8 bPropagateNotifiesToLinkedInstances : 1;

	/** The function of the target the node links to: its anim graph. */
	ENGINE_API virtual FName GetDynamicLinkFunctionName() const;

protected:
	UClass* GetTargetClass() const override
	{
		return *InstanceClass;
	}
};
