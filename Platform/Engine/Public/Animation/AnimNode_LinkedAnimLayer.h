#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "Animation/AnimNode_LinkedAnimGraph.h"
#include "Animation/AnimLayerInterface.h"

/** Runs an anim layer: one of the Animation Blueprint's own ("self") or one of an implemented layer interface. */
struct FAnimNode_LinkedAnimLayer : public FAnimNode_LinkedAnimGraph
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The layer interface; none for a layer of the Animation Blueprint itself. */
	TSubclassOf<UAnimLayerInterface> Interface;
	/** The layer in the interface to use. */
	FName Layer;

	/** The function of the target the node links to: its layer. */
	ENGINE_API FName GetDynamicLinkFunctionName() const override;

	UClass* GetTargetClass() const override
	{
		return *Interface;
	}
};
