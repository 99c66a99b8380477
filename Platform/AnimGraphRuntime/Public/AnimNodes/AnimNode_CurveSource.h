#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/CurveSourceInterface.h"
#include "UObject/ScriptInterface.h"

/** Blends curves an outside source gives (audio, for one) into its source pose, by Alpha. */
struct FAnimNode_CurveSource : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	FPoseLink SourcePose;
	/** The name of the source to bind to: the owning actor, else one of its components, that implements the interface under it. */
	FName SourceBinding;
	float Alpha;
	/** The source bound at run time. */
	TScriptInterface<ICurveSourceInterface> CurveSource;

	ANIMGRAPHRUNTIME_API FAnimNode_CurveSource();

	bool operator==(const FAnimNode_CurveSource&) const = default;
};
