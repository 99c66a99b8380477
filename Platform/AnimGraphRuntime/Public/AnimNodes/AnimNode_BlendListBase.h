#pragma once

#include "CoreMinimal.h"
#include "AlphaBlend.h"
#include "Animation/AnimNodeBase.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/ObjectPtr.h"

class UBlendProfile;
class UCurveFloat;

/** How a blend list moves to the newly chosen pose. */
enum class EBlendListTransitionType : uint8
{
	StandardBlend,
	Inertialization
};
DECLARE_INTRINSIC_ENUM(EBlendListTransitionType, ANIMGRAPHRUNTIME_API)

/** What a blend list does with the poses it does not play: nothing, reset one when it is chosen again, or keep ticking all. */
enum class EBlendListChildUpdateMode : uint8
{
	Default,
	ResetChildOnActivate,
	AlwaysTickChildren
};
DECLARE_INTRINSIC_ENUM(EBlendListChildUpdateMode, ANIMGRAPHRUNTIME_API)

/** Picks one of several poses, blending over the chosen pose's blend time when the choice changes. */
struct FAnimNode_BlendListBase : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	friend class UAnimGraphNode_BlendListBase;

	/** Adds one pose input with the default blend time. */
	void AddPose()
	{
		BlendTime.Add(0.1f);
		BlendPose.AddDefaulted();
	}

	/** Takes one pose input out, with its blend time. */
	void RemovePose(int32 PoseIndex)
	{
		BlendTime.RemoveAt(PoseIndex);
		BlendPose.RemoveAt(PoseIndex);
	}

	int32 GetNumPoses() const { return BlendPose.Num(); }

	bool operator==(const FAnimNode_BlendListBase&) const = default;

protected:
	TArray<FPoseLink> BlendPose;

private:
	TArray<float> BlendTime;
	EBlendListTransitionType TransitionType = EBlendListTransitionType::StandardBlend;
	EAlphaBlendOption BlendType = EAlphaBlendOption::Linear;

protected:
	EBlendListChildUpdateMode ChildUpateMode = EBlendListChildUpdateMode::Default;

private:
	/** The curve of the blend when BlendType is Custom. */
	TObjectPtr<UCurveFloat> CustomBlendCurve;
	/** Per-bone scales of the blend's time. */
	TObjectPtr<UBlendProfile> BlendProfile;
};
