#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_SaveCachedPose.h"

class FBlueprintActionDatabaseRegistrar;
class UEdGraph;

/**
 * Keeps its "Pose" input under CacheName for the "Use cached pose" nodes; it ends its branch, so it has no output.
 * A placed node takes a cache name no other node of its Blueprint has.
 */
class UAnimGraphNode_SaveCachedPose : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_SaveCachedPose, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_SaveCachedPose() = default;

	FAnimNode_SaveCachedPose Node;

	FString CacheName;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** Offered as "New Save cached pose..." (it is a sink, which the base class does not offer). */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/** A cache belongs in a graph of the Animation Blueprint itself (an anim graph or layer), not in a state's graph. */
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	bool IsSinkNode() const override { return true; }
	bool IsNodeRootSet() const override { return true; }
	void PostPlacedNewNode() override;
};
