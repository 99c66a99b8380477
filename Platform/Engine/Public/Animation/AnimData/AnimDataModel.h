#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "Animation/AnimData/IAnimationDataModel.h"
#include "UObject/Object.h"
#include "Templates/UniquePtr.h"

/** A named float curve: key times and values. */
struct ENGINE_API FFloatCurve
{
	static UScriptStruct* StaticStruct();

	FName CurveName;
	TArray<float> KeyTimes;
	TArray<float> KeyValues;

	bool operator==(const FFloatCurve&) const = default;
};

/** The data model a sequence owns: frame count at a frame rate, bone tracks and float curves. */
class UAnimDataModel : public UObject, public IAnimationDataModel
{
	DECLARE_CLASS_INTRINSIC(UAnimDataModel, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimDataModel() = default;

	ENGINE_API virtual double GetPlayLength() const override;
	ENGINE_API virtual int32 GetNumberOfFrames() const override;
	/** A sequence of N frames has N + 1 keys (both ends are keyed). */
	ENGINE_API virtual int32 GetNumberOfKeys() const override;
	ENGINE_API virtual const TArray<FBoneAnimationTrack>& GetBoneAnimationTracks() const override;
	ENGINE_API virtual int32 GetNumBoneTracks() const override;
	ENGINE_API virtual int32 GetNumberOfFloatCurves() const override;
	ENGINE_API virtual UAnimSequence* GetAnimationSequence() const override;
	virtual FAnimDataModelModifiedEvent& GetModifiedEvent() override { return ModifiedEvent; }
	ENGINE_API virtual TScriptInterface<IAnimationDataController> GetController() override;

protected:
	ENGINE_API virtual IAnimationDataModel::FModelNotifier& GetNotifier() override;
	virtual void OnNotify(const EAnimDataModelNotifyType& NotifyType, const FAnimDataModelNotifPayload& Payload) override {}

private:
	/** Frames per second; the default is the editor's default frame rate for new animations. */
	int32 FrameRate = 30;
	int32 NumberOfFrames = 0;
	TArray<FBoneAnimationTrack> BoneAnimationTracks;
	TArray<FFloatCurve> FloatCurves;
	FAnimDataModelModifiedEvent ModifiedEvent;
	TUniquePtr<IAnimationDataModel::FModelNotifier> Notifier;

	friend class UAnimDataController;
};
