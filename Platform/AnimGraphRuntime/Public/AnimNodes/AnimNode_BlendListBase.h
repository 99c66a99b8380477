#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** Picks one of several poses, blending over the chosen pose's blend time when the choice changes. */
struct ANIMGRAPHRUNTIME_API FAnimNode_BlendListBase : public FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	TArray<FPoseLink> BlendPose;
	TArray<float> BlendTime;
	bool bResetChildOnActivation = false;

	/** Adds one pose input with the default blend time. */
	void AddPose()
	{
		BlendPose.AddDefaulted();
		BlendTime.Add(0.1f);
	}

	bool operator==(const FAnimNode_BlendListBase&) const = default;
};
