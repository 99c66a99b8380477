#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/BoneReference.h"
#include "AnimNodes/AnimNode_BlendSpacePlayer.h"

/**
 * Plays an aim offset over BasePose, its yaw and pitch worked out from where a socket of the mesh points
 * (SocketAxis) and the world location it should look at.
 */
struct FAnimNode_AimOffsetLookAt : public FAnimNode_BlendSpacePlayer
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	/** The source and pivot sockets' local transforms, cached. */
	FTransform SocketLocalTransform;
	FTransform PivotSocketLocalTransform;
	FPoseLink BasePose;
	/** The highest LOD the node runs at; INDEX_NONE: every LOD. */
	int32 LODThreshold;
	FName SourceSocketName;
	/** Optional: its translation replaces the source socket's, for a truer direction to a near target. */
	FName PivotSocketName;
	FVector LookAtLocation;
	FVector SocketAxis;
	float Alpha;
	FVector CurrentBlendInput;
	FBoneReference SocketBoneReference;
	FBoneReference PivotSocketBoneReference;
	bool bIsLODEnabled;

	ANIMGRAPHRUNTIME_API FAnimNode_AimOffsetLookAt();

	/** Compared member by member, as reflection does: a transform has no ==, as in the engine. */
	bool operator==(const FAnimNode_AimOffsetLookAt&) const = delete;
};
