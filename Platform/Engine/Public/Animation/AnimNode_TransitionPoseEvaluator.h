#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "UObject/IntrinsicReflection.h"

/** Which side of a transition an evaluator gives: the state it leaves or the one it enters. */
namespace EEvaluatorDataSource
{
	enum Type : int
	{
		EDS_SourcePose,
		EDS_DestinationPose
	};
}
DECLARE_INTRINSIC_ENUM(EEvaluatorDataSource::Type, ENGINE_API)

/** Whether an evaluator keeps evaluating its side, freezes it at once, or freezes it after FramesToCachePose frames. */
namespace EEvaluatorMode
{
	enum Mode : int
	{
		EM_Standard,
		EM_Freeze,
		EM_DelayedFreeze
	};
}
DECLARE_INTRINSIC_ENUM(EEvaluatorMode::Mode, ENGINE_API)

/** The pose of one side of a transition, inside the transition's custom blend graph. */
struct FAnimNode_TransitionPoseEvaluator : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	int32 FramesToCachePose;
	int32 CacheFramesRemaining;
	TEnumAsByte<EEvaluatorDataSource::Type> DataSource;
	TEnumAsByte<EEvaluatorMode::Mode> EvaluatorMode;

	ENGINE_API FAnimNode_TransitionPoseEvaluator();

	bool operator==(const FAnimNode_TransitionPoseEvaluator&) const = default;
};
