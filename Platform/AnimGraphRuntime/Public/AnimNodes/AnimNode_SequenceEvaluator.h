#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNode_AssetPlayerBase.h"
#include "Animation/AnimationAsset.h"
#include "UObject/ObjectPtr.h"

class UAnimSequenceBase;

/** What a sequence evaluator's time becomes when the node is initialized again. */
namespace ESequenceEvalReinit
{
	enum Type : int
	{
		NoReset,
		StartPosition,
		ExplicitTime,
	};
}
DECLARE_INTRINSIC_ENUM(ESequenceEvalReinit::Type, ANIMGRAPHRUNTIME_API)

/** Base of the runtime nodes that show a sequence at a time they are given rather than play it. */
struct FAnimNode_SequenceEvaluatorBase : public FAnimNode_AssetPlayerBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	bool operator==(const FAnimNode_SequenceEvaluatorBase&) const = default;
};

/** Shows a sequence at ExplicitTime (or at ExplicitFrame, by bUseExplicitFrame). */
struct FAnimNode_SequenceEvaluator : public FAnimNode_SequenceEvaluatorBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API UAnimSequenceBase* GetSequence() const { return Sequence; }
	ANIMGRAPHRUNTIME_API bool SetSequence(UAnimSequenceBase* InSequence)
	{
		Sequence = InSequence;
		return true;
	}
	ANIMGRAPHRUNTIME_API bool ShouldUseExplicitFrame() const { return bUseExplicitFrame; }

	bool operator==(const FAnimNode_SequenceEvaluator&) const = default;

private:
	friend class UAnimGraphNode_SequenceEvaluator;

	FName GroupName = NAME_None;
	TEnumAsByte<EAnimGroupRole::Type> GroupRole = EAnimGroupRole::CanBeLeader;
	EAnimSyncMethod Method = EAnimSyncMethod::DoNotSync;
	bool bIgnoreForRelevancyTest = false;
	TObjectPtr<UAnimSequenceBase> Sequence = nullptr;
	float ExplicitTime = 0.0f;
	bool bUseExplicitFrame = false;
	int32 ExplicitFrame = 0;
	/** Only while time advances: with bTeleportToExplicitTime off, or in a sync group. */
	bool bShouldLoop = true;
	/** Jump to the time (no notifies, no root motion) rather than play up to it. */
	bool bTeleportToExplicitTime = true;
	TEnumAsByte<ESequenceEvalReinit::Type> ReinitializationBehavior = ESequenceEvalReinit::ExplicitTime;
	float StartPosition = 0.0f;
};
