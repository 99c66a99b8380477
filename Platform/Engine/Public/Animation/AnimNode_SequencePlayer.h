#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/AnimationAsset.h"
#include "Animation/InputScaleBias.h"
#include "UObject/ObjectPtr.h"

class UAnimSequenceBase;

/** Plays one animation sequence. */
struct ENGINE_API FAnimNode_SequencePlayer : public FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	UAnimSequenceBase* GetSequence() const { return Sequence; }
	bool SetSequence(UAnimSequenceBase* InSequence)
	{
		Sequence = InSequence;
		return true;
	}
	float GetPlayRate() const { return PlayRate; }

	bool operator==(const FAnimNode_SequencePlayer&) const = default;

protected:
	friend class UAnimGraphNode_SequencePlayer;

	/** The sync group the player joins (None: none) and the part it takes in it. */
	FName GroupName;
	TEnumAsByte<EAnimGroupRole::Type> GroupRole = EAnimGroupRole::CanBeLeader;
	bool bOverridePositionWhenJoiningSyncGroupAsLeader = false;
	EAnimSyncMethod Method = EAnimSyncMethod::DoNotSync;
	bool bIgnoreForRelevancyTest = false;
	TObjectPtr<UAnimSequenceBase> Sequence;
	/** PlayRate inputs are divided by this before they are scaled, offset and clamped. */
	float PlayRateBasis = 1.f;
	float PlayRate = 1.f;
	FInputScaleBiasClampConstants PlayRateScaleBiasClampConstants;
	float StartPosition = 0.f;
	bool bLoopAnimation = true;
	bool bStartFromMatchingPose = false;
};
