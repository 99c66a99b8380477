#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_BlendBoneByChannel.h"

/** "Blend Bone By Channel": blends the translation, rotation or scale of bones of pose B onto pose A. */
class UAnimGraphNode_BlendBoneByChannel : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendBoneByChannel, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_BlendBoneByChannel() = default;

	/** Named apart from the other nodes' "Node", as in the engine. */
	FAnimNode_BlendBoneByChannel BlendNode;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
