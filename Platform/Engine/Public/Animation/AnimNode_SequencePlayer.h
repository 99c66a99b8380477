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

protected:
	friend class UAnimGraphNode_SequencePlayer;

	/** The sync group the player joins (None: none) and the part it takes in it. */
	FName GroupName;
	TEnumAsByte<EAnimGroupRole::Type> GroupRole = EAnimGroupRole::CanBeLeader;
	bool bOverridePositionWhenJoiningSyncGroupAsLeader = false;
	EAnimSyncMethod Method = EAnimSyncMethod::DoNotSync;
	bool bIgnoreForRelevancyTest = false;

public:
	TObjectPtr<UAnimSequenceBase> Sequence;

protected:
	/** PlayRate inputs are divided by this before they are scaled, offset and clamped. */
	float PlayRateBasis = 1.f;

public:
	float PlayRate = 1.f;

protected:
	FInputScaleBiasClampConstants PlayRateScaleBiasClampConstants;
	float StartPosition = 0.f;

public:
	bool bLoopAnimation = true;

protected:
	bool bStartFromMatchingPose = false;

public:
	bool operator==(const FAnimNode_SequencePlayer&) const = default;
};
