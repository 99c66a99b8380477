#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_RefPose.h"

/** Gives the reference pose in component (mesh) space; it takes no input. */
class UAnimGraphNode_MeshRefPose : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_MeshRefPose, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_MeshRefPose() = default;

	FAnimNode_MeshSpaceRefPose Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** The pose output "ComponentPose", in component space. */
	void CreateOutputPins() override;
};
