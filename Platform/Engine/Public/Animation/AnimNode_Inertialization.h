#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/BoneReference.h"
#include "UObject/ObjectPtr.h"

class UBlendProfile;

/** Smooths the switch between poses that blends upstream request, by carrying the old pose's motion over and letting it decay. */
struct FAnimNode_Inertialization : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FPoseLink Source;

	void SetTag(FName InTag) { Tag = InTag; }
	FName GetTag() { return Tag; }

	bool operator==(const FAnimNode_Inertialization&) const = default;

private:
	/** The blend profile of requests that bring none. */
	TObjectPtr<UBlendProfile> DefaultBlendProfile;
	/** Curves and bones that switch at once rather than blend. */
	TArray<FName> FilteredCurves;
	TArray<FBoneReference> FilteredBones;
	/** Read from old assets only. */
	bool bPreallocateMemory_DEPRECATED = false;
	/** Clears the blends under way when the node becomes relevant again. */
	bool bResetOnBecomingRelevant = false;
	/** Passes requests on through cached poses whose update was skipped, so that every use of the cache blends alike. */
	bool bForwardRequestsThroughSkippedCachedPoseNodes = true;
	/** The name requests may address this node by; set by the compile from the anim graph node's tag. */
	FName Tag;
};
