#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/AnimationAsset.h"

class IAnimationDataModel;
class UAnimDataModel;

/** Base of animations that play over time: a length, a rate and notifies. */
class UAnimSequenceBase : public UAnimationAsset
{
	DECLARE_CLASS_INTRINSIC(UAnimSequenceBase, UAnimationAsset, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimSequenceBase() = default;

	TArray<FAnimNotifyEvent> Notifies;
	TArray<FAnimNotifyTrack> AnimNotifyTracks;
	float SequenceLength = 0.f;
	float RateScale = 1.f;

	ENGINE_API virtual float GetPlayLength() const;

	/** Creates the first notify track when there is none. */
	ENGINE_API void InitializeNotifyTrack();
	/** Orders the notifies by trigger time, then track. */
	ENGINE_API void SortNotifies();
	/** Sorts the notifies and rebuilds each track's list of its notifies. */
	ENGINE_API virtual void RefreshCacheData();
	/** How a notify shown at that time is nudged: after at the start, before at the end. */
	ENGINE_API virtual EAnimEventTriggerOffsets::Type CalculateOffsetForNotify(float NotifyDisplayTime) const;

	/** The keyed data, or null for assets made of other animations. */
	ENGINE_API IAnimationDataModel* GetDataModel() const;
	/** Gives the sequence its data model (the factories and loading do). */
	void SetDataModel(UAnimDataModel* InDataModel) { DataModel = InDataModel; }

	ENGINE_API void PostLoad() override;

private:
	TObjectPtr<UAnimDataModel> DataModel;
};
