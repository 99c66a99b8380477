#pragma once

#include "CoreMinimal.h"

/** A pose of a skeletal mesh: each bone's local transform, by name. */
struct FPoseSnapshot
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FPoseSnapshot()
		: bIsValid(false)
	{
	}

	void Reset()
	{
		LocalTransforms.Reset();
		BoneNames.Reset();
		SkeletalMeshName = NAME_None;
		SnapshotName = NAME_None;
		bIsValid = false;
	}

	/** One transform a bone, in the order of BoneNames. */
	TArray<FTransform> LocalTransforms;
	TArray<FName> BoneNames;
	/** The mesh the pose was taken from. */
	FName SkeletalMeshName;
	FName SnapshotName;
	bool bIsValid;
};
