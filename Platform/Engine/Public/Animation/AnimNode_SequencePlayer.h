#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNode_AssetPlayerBase.h"
#include "Animation/AnimationAsset.h"
#include "Animation/InputScaleBias.h"
#include "UObject/ObjectPtr.h"

class UAnimSequenceBase;

/** Base of the sequence players: an asset player of a sequence. */
struct FAnimNode_SequencePlayerBase : public FAnimNode_AssetPlayerBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool operator==(const FAnimNode_SequencePlayerBase&) const = default;
};

/** Plays one animation sequence. */
struct FAnimNode_SequencePlayer : public FAnimNode_SequencePlayerBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	ENGINE_API UAnimSequenceBase* GetSequence() const { return Sequence; }
	ENGINE_API bool SetSequence(UAnimSequenceBase* InSequence)
	{
		Sequence = InSequence;
		return true;
	}
	ENGINE_API float GetPlayRate() const { return PlayRate; }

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
