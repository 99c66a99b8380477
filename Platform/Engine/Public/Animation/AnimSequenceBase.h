#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimTypes.h"
#include "Animation/AnimationAsset.h"

class IAnimationDataModel;
class UAnimDataModel;

/** A row of the notify panel: notifies name it by index. */
struct ENGINE_API FAnimNotifyTrack
{
	static UScriptStruct* StaticStruct();

	FAnimNotifyTrack() = default;
	FAnimNotifyTrack(FName InTrackName, FLinearColor InTrackColor) : TrackName(InTrackName), TrackColor(InTrackColor) {}

	FName TrackName;
	FLinearColor TrackColor = FLinearColor::White;
	/** The notifies on this track, rebuilt by RefreshCacheData (not saved). */
	TArray<FAnimNotifyEvent*> Notifies;

	bool operator==(const FAnimNotifyTrack& Other) const { return TrackName == Other.TrackName && TrackColor == Other.TrackColor; }
};

/** Base of animations that play over time: a length, a rate and notifies. */
class ENGINE_API UAnimSequenceBase : public UAnimationAsset
{
	DECLARE_CLASS_INTRINSIC(UAnimSequenceBase, UAnimationAsset, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UAnimSequenceBase() = default;

	TArray<FAnimNotifyEvent> Notifies;
	TArray<FAnimNotifyTrack> AnimNotifyTracks;
	float SequenceLength = 0.f;
	float RateScale = 1.f;

	virtual float GetPlayLength() const { return SequenceLength; }

	/** Creates the first notify track when there is none. */
	void InitializeNotifyTrack();
	/** Orders the notifies by trigger time, then track. */
	void SortNotifies();
	/** Sorts the notifies and rebuilds each track's list of its notifies. */
	virtual void RefreshCacheData();

	/** The keyed data, or null for assets made of other animations. */
	IAnimationDataModel* GetDataModel() const;
	/** Gives the sequence its data model (the factories and loading do). */
	void SetDataModel(UAnimDataModel* InDataModel) { DataModel = InDataModel; }

	void PostLoad() override;

private:
	TObjectPtr<UAnimDataModel> DataModel;
};
