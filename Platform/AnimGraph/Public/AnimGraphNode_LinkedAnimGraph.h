#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_LinkedAnimGraphBase.h"
#include "Animation/AnimNode_LinkedAnimGraph.h"
#include "Engine/MemberReference.h"

/** Runs the anim graph of another Animation Blueprint (Node.InstanceClass) in an instance of its own. */
class UAnimGraphNode_LinkedAnimGraph : public UAnimGraphNode_LinkedAnimGraphBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_LinkedAnimGraph, UAnimGraphNode_LinkedAnimGraphBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_LinkedAnimGraph() = default;

	FAnimNode_LinkedAnimGraph Node;

	/** A pasted node lets go of a target Blueprint made for another skeleton (neither being a template). */
	void PostPasteNode() override;

	FAnimNode_CustomProperty* GetCustomPropertyNode() override;
	const FAnimNode_CustomProperty* GetCustomPropertyNode() const override;
	FAnimNode_LinkedAnimGraph* GetLinkedAnimGraphNode() override;
	const FAnimNode_LinkedAnimGraph* GetLinkedAnimGraphNode() const override;
};
