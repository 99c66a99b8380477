#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/InputScaleBias.h"

/** Blends any number of poses, each by its own alpha (normalized to a total of one unless told not to). */
struct FAnimNode_MultiWayBlend : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FAnimNode_MultiWayBlend()
		: bAdditiveNode(false)
		, bNormalizeAlpha(true)
	{
	}

	TArray<FPoseLink> Poses;
	TArray<float> DesiredAlphas;
	FInputScaleBias AlphaScaleBias;
	bool bAdditiveNode;
	bool bNormalizeAlpha;

	/** Adds a pose with an alpha of zero; the number of poses after it. */
	int32 AddPose()
	{
		Poses.AddDefaulted();
		DesiredAlphas.AddZeroed();
		return Poses.Num();
	}

	void RemovePose(int32 PoseIndex)
	{
		Poses.RemoveAt(PoseIndex);
		DesiredAlphas.RemoveAt(PoseIndex);
	}

	void ResetPoses()
	{
		Poses.Reset();
		DesiredAlphas.Reset();
	}

	float GetTotalAlpha() const
	{
		float TotalAlpha = 0.f;
		for (float Alpha : DesiredAlphas)
		{
			TotalAlpha += Alpha;
		}
		return TotalAlpha;
	}

	bool operator==(const FAnimNode_MultiWayBlend&) const = default;
};
