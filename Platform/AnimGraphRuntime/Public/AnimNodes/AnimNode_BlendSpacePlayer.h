#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNode_AssetPlayerBase.h"
#include "Animation/AnimationAsset.h"
#include "UObject/ObjectPtr.h"

class UBlendSpace;

/** Base of the runtime nodes that sample a blend space. */
struct FAnimNode_BlendSpacePlayerBase : public FAnimNode_AssetPlayerBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	bool operator==(const FAnimNode_BlendSpacePlayerBase&) const = default;

protected:
	/** The blend space the last update sampled, to tell when it changed; never saved. */
	TObjectPtr<UBlendSpace> PreviousBlendSpace = nullptr;
};

/** Plays a blend space at the coordinates X and Y (the blend space names them after its axes). */
struct FAnimNode_BlendSpacePlayer : public FAnimNode_BlendSpacePlayerBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	friend class UAnimGraphNode_BlendSpaceBase;
	friend class UAnimGraphNode_BlendSpacePlayer;
	friend class UAnimGraphNode_BlendSpaceEvaluator;
	friend class UAnimGraphNode_RotationOffsetBlendSpace;
	friend class UAnimGraphNode_AimOffsetLookAt;

	ANIMGRAPHRUNTIME_API UBlendSpace* GetBlendSpace() const { return BlendSpace; }
	ANIMGRAPHRUNTIME_API bool SetBlendSpace(UBlendSpace* InBlendSpace)
	{
		BlendSpace = InBlendSpace;
		return true;
	}

	bool operator==(const FAnimNode_BlendSpacePlayer&) const = default;

private:
	/** The sync group the player joins (None: none) and the part it takes in it. */
	FName GroupName = NAME_None;
	TEnumAsByte<EAnimGroupRole::Type> GroupRole = EAnimGroupRole::CanBeLeader;
	bool bOverridePositionWhenJoiningSyncGroupAsLeader = false;
	EAnimSyncMethod Method = EAnimSyncMethod::DoNotSync;
	bool bIgnoreForRelevancyTest = false;
	float X = 0.0f;
	float Y = 0.0f;
	float PlayRate = 1.0f;
	bool bLoop = true;
	bool bResetPlayTimeWhenBlendSpaceChanges = true;
	/** Where play starts, in [0, 1] of the blend space's length. */
	float StartPosition = 0.0f;
	TObjectPtr<UBlendSpace> BlendSpace = nullptr;
};
