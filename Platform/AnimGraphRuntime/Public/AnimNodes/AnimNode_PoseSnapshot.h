#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/PoseSnapshot.h"

/** Where a pose snapshot node finds its snapshot. */
enum class ESnapshotSourceMode : uint8
{
	/** A snapshot the anim instance saved under SnapshotName (SavePoseSnapshot). */
	NamedSnapshot,
	/** The snapshot the Snapshot pin is given (filled by SnapshotPose). */
	SnapshotPin
};
DECLARE_INTRINSIC_ENUM(ESnapshotSourceMode, ANIMGRAPHRUNTIME_API)

/** Gives a snapshot pose, a named one of the anim instance or one passed in. */
struct FAnimNode_PoseSnapshot : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API FAnimNode_PoseSnapshot();

	FName SnapshotName;
	FPoseSnapshot Snapshot;
	ESnapshotSourceMode Mode;

	/** Compared member by member, as reflection does: a snapshot's transforms have no ==, as in the engine. */
	bool operator==(const FAnimNode_PoseSnapshot&) const = delete;
};
