#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/AnimTypes.h"
#include "Animation/BoneReference.h"
#include "Animation/InputScaleBias.h"

/** One bone pair of a blend by channel: which channels of SourceBone (in pose B) blend onto TargetBone. */
struct FBlendBoneByChannelEntry
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FBoneReference SourceBone;
	FBoneReference TargetBone;
	bool bBlendTranslation;
	bool bBlendRotation;
	bool bBlendScale;

	FBlendBoneByChannelEntry()
		: bBlendTranslation(true), bBlendRotation(true), bBlendScale(true)
	{
	}

	bool operator==(const FBlendBoneByChannelEntry&) const = default;
};

/** Blends the chosen channels of bones of pose B onto pose A, by Alpha, in TransformsSpace. */
struct FAnimNode_BlendBoneByChannel : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FPoseLink A;
	FPoseLink B;
	TArray<FBlendBoneByChannelEntry> BoneDefinitions;

private:
	/** The entries whose bones the mesh has, found when the bones are cached. */
	TArray<FBlendBoneByChannelEntry> ValidBoneEntries;

public:
	float Alpha;

private:
	float InternalBlendAlpha;

public:
	FInputScaleBias AlphaScaleBias;
	TEnumAsByte<EBoneControlSpace> TransformsSpace;

private:
	bool bBIsRelevant;

public:
	FAnimNode_BlendBoneByChannel()
		: Alpha(0.0f), InternalBlendAlpha(0.0f), TransformsSpace(EBoneControlSpace::BCS_BoneSpace), bBIsRelevant(false)
	{
	}

	bool operator==(const FAnimNode_BlendBoneByChannel&) const = default;
};
