#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimData/AnimDataNotifications.h"
#include "UObject/Interface.h"
#include "UObject/ScriptInterface.h"

class IAnimationDataController;
class UAnimSequence;

/** A bone's keys: positions, rotations (as Euler angles here) and scales, one per key. */
struct ENGINE_API FBoneAnimationTrack
{
	static UScriptStruct* StaticStruct();

	FName Name;
	TArray<FVector> PosKeys;
	TArray<FVector> RotKeys;
	TArray<FVector> ScaleKeys;

	bool operator==(const FBoneAnimationTrack&) const = default;
};

/** The class object of the data model interface. */
class UAnimationDataModel : public UInterface
{
	DECLARE_CLASS_INTRINSIC(UAnimationDataModel, UInterface, CLASS_Abstract | CLASS_Interface | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimationDataModel() = default;
};

/**
 * The keyed data of an animation sequence: frames, bone tracks and curves. Read-only here: every change goes
 * through the controller (GetController), which broadcasts it on GetModifiedEvent for the owning sequence.
 */
class IAnimationDataModel
{
public:
	using UClassType = UAnimationDataModel;

	virtual ~IAnimationDataModel() = default;

	virtual double GetPlayLength() const = 0;
	virtual int32 GetNumberOfFrames() const = 0;
	virtual int32 GetNumberOfKeys() const = 0;
	virtual const TArray<FBoneAnimationTrack>& GetBoneAnimationTracks() const = 0;
	virtual int32 GetNumBoneTracks() const = 0;
	virtual int32 GetNumberOfFloatCurves() const = 0;
	/** The sequence whose data this is. */
	virtual UAnimSequence* GetAnimationSequence() const = 0;
	virtual FAnimDataModelModifiedEvent& GetModifiedEvent() = 0;
	/** A new controller set to change this model. */
	virtual TScriptInterface<IAnimationDataController> GetController() = 0;

protected:
	virtual void OnNotify(const EAnimDataModelNotifyType& NotifyType, const FAnimDataModelNotifPayload& Payload) = 0;

	struct FModelNotifier;
	virtual IAnimationDataModel::FModelNotifier& GetNotifier() = 0;

	/** Broadcasts the model's changes, for the controller. */
	struct FModelNotifier
	{
		virtual ~FModelNotifier() = default;

		template <typename T>
		void Notify(EAnimDataModelNotifyType NotifyType, const T& PayloadData)
		{
			UScriptStruct* TypeScriptStruct = T::StaticStruct();

			const FAnimDataModelNotifPayload Payload((int8*)&PayloadData, TypeScriptStruct);
			DataModel->OnNotify(NotifyType, Payload);

			ModifiedEvent.Broadcast(NotifyType, DataModel.GetInterface(), Payload);
		}

		void Notify(EAnimDataModelNotifyType NotifyType)
		{
			const FEmptyPayload EmptyPayload;
			Notify<FEmptyPayload>(NotifyType, EmptyPayload);
		}

		FModelNotifier(TScriptInterface<IAnimationDataModel> ModelInterface)
			: DataModel(ModelInterface)
			, ModifiedEvent(ModelInterface->GetModifiedEvent())
		{
		}

	protected:
		TScriptInterface<IAnimationDataModel> DataModel;
		FAnimDataModelModifiedEvent& ModifiedEvent;
	};
};
