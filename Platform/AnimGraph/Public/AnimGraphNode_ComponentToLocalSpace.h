/*
 * Wraps the runtime conversion back to local space as a graph node, customising only its title.
 */
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNodeSpaceConversions.h"

/** Turns its component-space "ComponentPose" input into a local-space pose. */
class UAnimGraphNode_ComponentToLocalSpace : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_ComponentToLocalSpace, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_ComponentToLocalSpace() = default;

	/* CreateOutputPins is not overridden for it, so the output pin is the one the base class
	   makes. */
	FAnimNode_ConvertComponentToLocalSpace Node;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
