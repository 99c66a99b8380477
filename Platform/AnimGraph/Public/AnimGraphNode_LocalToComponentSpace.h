/*
 * Wraps the runtime conversion to component space as a graph node, with its own title and output
 * pin.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNodeSpaceConversions.h"

/** Turns its local-space "LocalPose" input into the component-space output "ComponentPose". */
class UAnimGraphNode_LocalToComponentSpace : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_LocalToComponentSpace, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_LocalToComponentSpace() = default;

	FAnimNode_ConvertLocalToComponentSpace Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/* Overridden because the base class makes a local-space output, which component-space inputs
	   do not accept. */
	void CreateOutputPins() override;
};
