#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_SaveCachedPose.h"

/** Keeps its "Pose" input under CacheName for the "Use cached pose" nodes; a placed node takes a cache name no other node of its Blueprint has. */
class UAnimGraphNode_SaveCachedPose : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_SaveCachedPose, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_SaveCachedPose() = default;

	FString CacheName;

	FAnimNode_SaveCachedPose Node;

	ANIMGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	ANIMGRAPH_API void PostPlacedNewNode() override;
};
