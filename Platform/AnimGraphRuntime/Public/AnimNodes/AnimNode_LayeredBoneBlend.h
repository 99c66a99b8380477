#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Blends poses over a base pose per bone branch, each with its own weight. */
struct ANIMGRAPHRUNTIME_API FAnimNode_LayeredBoneBlend : public FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	FPoseLink BasePose;
	TArray<FPoseLink> BlendPoses;
	TArray<float> BlendWeights;
	bool bMeshSpaceRotationBlend = false;
	bool bMeshSpaceScaleBlend = false;

	/** Adds one blended pose at full weight. */
	void AddPose()
	{
		BlendPoses.AddDefaulted();
		BlendWeights.Add(1.f);
	}

	bool operator==(const FAnimNode_LayeredBoneBlend&) const = default;
};
