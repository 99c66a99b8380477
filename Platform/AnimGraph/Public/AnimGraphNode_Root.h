#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_Root.h"

/** The result of the anim graph: the final pose ("Output Pose"). */
class UAnimGraphNode_Root : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_Root, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_Root() = default;

	FAnimNode_Root Node;

	ANIMGRAPH_API bool IsSinkNode() const override { return true; }
	ANIMGRAPH_API bool IsNodeRootSet() const override { return true; }
	bool CanUserDeleteNode() const override { return false; }
	/** The graph has exactly one: a copy of it is never pasted. */
	bool CanDuplicateNode() const override { return false; }
	ANIMGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
