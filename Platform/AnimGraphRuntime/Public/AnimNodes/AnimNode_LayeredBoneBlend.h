#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimData/BoneMaskFilter.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/AnimTypes.h"
#include "UObject/ObjectPtr.h"

class UBlendProfile;

/** Whether a layer's bones are chosen by branch filters or by a blend mask. */
enum class ELayeredBoneBlendMode : uint8
{
	BranchFilter,
	BlendMask,
};
DECLARE_INTRINSIC_ENUM(ELayeredBoneBlendMode, ANIMGRAPHRUNTIME_API)

/** Blends poses over a base pose per bone branch, each with its own weight. */
struct FAnimNode_LayeredBoneBlend : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FPoseLink BasePose;
	TArray<FPoseLink> BlendPoses;
	ELayeredBoneBlendMode BlendMode = ELayeredBoneBlendMode::BranchFilter;
	/** The blend mask of each layer, one per blended pose while BlendMode is BlendMask. */
	TArray<TObjectPtr<UBlendProfile>> BlendMasks;
	/** The branches of each layer, one per blended pose while BlendMode is BranchFilter. */
	TArray<FInputBlendPose> LayerSetup;
	TArray<float> BlendWeights;

protected:
	/** The per-bone weights last built from the skeleton, and the skeleton's and its virtual bones' guids they were built for. */
	TArray<FPerBoneBlendWeight> PerBoneBlendWeights;
	FGuid SkeletonGuid;
	FGuid VirtualBoneGuid;

public:
	/** The highest LOD the node runs at; INDEX_NONE: every LOD. */
	int32 LODThreshold = INDEX_NONE;
	bool bMeshSpaceRotationBlend = false;
	bool bRootSpaceRotationBlend = false;
	bool bMeshSpaceScaleBlend = false;
	TEnumAsByte<ECurveBlendOption::Type> CurveBlendOption = ECurveBlendOption::Override;
	bool bBlendRootMotionBasedOnRootBone = true;

	/** Adds one blended pose at full weight. */
	void AddPose()
	{
		BlendWeights.Add(1.f);
		BlendPoses.AddDefaulted();
		SyncBlendMasksAndLayers();
	}

	bool operator==(const FAnimNode_LayeredBoneBlend&) const = default;

private:
	/** Gives each blended pose its blend mask or its layer setup, whichever BlendMode uses, and drops the other. */
	ANIMGRAPHRUNTIME_API void SyncBlendMasksAndLayers();

	friend class UAnimGraphNode_LayeredBoneBlend;
};
