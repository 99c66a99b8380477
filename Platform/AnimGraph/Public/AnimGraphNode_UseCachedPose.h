#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_UseCachedPose.h"

class FBlueprintActionDatabaseRegistrar;
class UAnimGraphNode_SaveCachedPose;

/**
 * Plays the pose a "Save cached pose" node of the same Blueprint keeps: it refers to that node, and keeps the
 * cache's name (NameOfCache) to find it again by name when the node it refers to is gone or unwired.
 */
class UAnimGraphNode_UseCachedPose : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_UseCachedPose, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_UseCachedPose() = default;

	FAnimNode_UseCachedPose Node;

	mutable TWeakObjectPtr<UAnimGraphNode_SaveCachedPose> SaveCachedPoseNode;

	FText GetTooltipText() const override;
	/** "Use cached pose '<cache>'", the cache's name taken from the node referred to while there is one. */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** One entry per "Save cached pose" node of the Blueprint whose entries are listed, the new node referring to it. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/** Finds the cache again by name when the node referred to is gone or no longer wired. */
	void EarlyValidation(FCompilerResultsLog& MessageLog) const override;
	/**
	 * A node without a cache of its Blueprint to read does not compile. The engine says so as it links the node
	 * to its cache; the compile here checks nodes in place, so it says so here.
	 */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;

private:
	mutable FString NameOfCache;
};
