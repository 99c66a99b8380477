#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/AnimationAsset.h"
#include "Animation/AnimData/IAnimationDataController.h"

class UAnimDataModel;

/** Base of animations that play over time: a length, a rate and notifies. */
class UAnimSequenceBase : public UAnimationAsset
{
	DECLARE_CLASS_INTRINSIC(UAnimSequenceBase, UAnimationAsset, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimSequenceBase() = default;

	TArray<FAnimNotifyEvent> Notifies;
	TArray<FAnimNotifyTrack> AnimNotifyTracks;

protected:
	/** Length in seconds at a rate of 1; follows the data model (OnModelModified), or the tracks of a composite. */
	float SequenceLength = 0.f;

public:
	float RateScale = 1.f;

	ENGINE_API virtual float GetPlayLength() const;

	/** Creates the first notify track when there is none. */
	ENGINE_API void InitializeNotifyTrack();
	/** Orders the notifies by trigger time, then track. */
	ENGINE_API void SortNotifies();
	/** Moves the notifies past the end onto the end, triggering just before it. */
	ENGINE_API void ClampNotifiesAtEndOfSequence();
	/** Sorts the notifies and rebuilds each track's list of its notifies. */
	ENGINE_API virtual void RefreshCacheData();
	/** How a notify shown at that time is nudged: after at the start, before at the end. */
	ENGINE_API virtual EAnimEventTriggerOffsets::Type CalculateOffsetForNotify(float NotifyDisplayTime) const;

	/** The keyed data, or null for assets made of other animations. */
	ENGINE_API IAnimationDataModel* GetDataModel() const;
	/** The controller through which the data model changes (made on first use). */
	ENGINE_API IAnimationDataController& GetController();
	/** Gives the sequence its data model and follows its changes (the factory does). */
	ENGINE_API void SetDataModel(UAnimDataModel* InDataModel);

	ENGINE_API void PostLoad() override;

protected:
	/** Follows a change of the data model: the length, and the package's dirty state. */
	ENGINE_API virtual void OnModelModified(const EAnimDataModelNotifyType& NotifyType, IAnimationDataModel* Model, const FAnimDataModelNotifPayload& Payload);
	/** Binds OnModelModified to the data model's modified event. */
	ENGINE_API void BindToModelModificationEvent();

	/** Made on first use; transient, never saved. */
	TScriptInterface<IAnimationDataController> Controller;

private:
	TObjectPtr<UAnimDataModel> DataModel;
};
