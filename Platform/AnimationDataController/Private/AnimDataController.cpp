/*
 * Changes an animation data model on behalf of callers and tells the model's listeners what
 * changed. SetModel must come first, since the other methods work on the model it stored. Each
 * edit compares the request with the model's present state, writes the model's members directly,
 * and then sends a payload through the model's notifier.
 */
#include "AnimDataController.h"

#include "Animation/AnimData/AnimDataModel.h"
#include "Animation/AnimSequence.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogAnimationDataController, Log, All);

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimDataController, UObject, {
	UE::CoreUObject::AddNativeInterface<UAnimDataController, IAnimationDataController>(Class);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("ModelInterface"), &UAnimDataController::ModelInterface, CPF_Transient);
})

namespace
{
	/** The package of the model, as the controller's messages name it. */
	FString ModelPackagePath(const UAnimDataModel& Model)
	{
		return Model.GetOutermost()->GetPathName();
	}
}

void UAnimDataController::SetModel(TScriptInterface<IAnimationDataModel> InModel)
{
	// The controller's handlers come off the old model's event before the pointer is replaced, as
	// afterwards the old model can no longer be reached from here.
	if (Model != nullptr)
	{
		Model->GetModifiedEvent().RemoveAll(this);
	}

	ModelInterface = InModel;
	// Null when the interface is implemented by some other class; SetNumberOfFrames and
	// NotifyPopulated then stop at their checks.
	Model = Cast<UAnimDataModel>(InModel.GetObject());
}

void UAnimDataController::SetNumberOfFrames(FFrameNumber Length, bool bShouldTransact)
{
	UAnimDataModel* TargetModel = Model.Get();
	checkf(TargetModel, TEXT("Invalid Model"));
	const FFrameNumber CurrentNumberOfFrames = TargetModel->GetNumberOfFrames();
	if (Length < 0)
	{
		UE_LOG(LogAnimationDataController, Error, TEXT("%s : Invalid play length value provided: %d frames"), *ModelPackagePath(*TargetModel), Length.Value);
		return;
	}
	// An unchanged length sends no notification, so listeners do no needless work.
	if (Length == CurrentNumberOfFrames)
	{
		return;
	}

	// Frames are added or removed at the end: [T0, T1) is the range that appears or goes.
	const int32 DeltaFrames = FMath::Abs(Length.Value - CurrentNumberOfFrames.Value);
	FSequenceLengthChangedPayload Payload;
	Payload.PreviousNumberOfFrames = CurrentNumberOfFrames;
	// Growing from 30 to 40 frames gives 30 and 40. Shrinking from 40 to 30 gives DeltaFrames 10,
	// so again 40 - 10 = 30 and 40; PreviousNumberOfFrames tells the two cases apart.
	Payload.Frame0 = Length > CurrentNumberOfFrames ? CurrentNumberOfFrames : CurrentNumberOfFrames - DeltaFrames;
	Payload.Frame1 = Length > CurrentNumberOfFrames ? Length : CurrentNumberOfFrames;

	TargetModel->NumberOfFrames = Length.Value;
	TargetModel->GetNotifier().Notify<FSequenceLengthChangedPayload>(EAnimDataModelNotifyType::SequenceLengthChanged, Payload);
}

bool UAnimDataController::AddBoneCurve(FName BoneName, bool bShouldTransact)
{
	if (!ModelInterface->GetAnimationSequence())
	{
		return false;
	}

	UAnimDataModel* TargetModel = Model.Get();
	// Track names stay unique. Asking for an existing one counts as success, with a warning and no
	// second notification.
	if (TargetModel->BoneAnimationTracks.ContainsByPredicate([BoneName](const FBoneAnimationTrack& Track) { return Track.Name == BoneName; }))
	{
		UE_LOG(LogAnimationDataController, Warning, TEXT("%s : Track with name %s already exists"), *ModelPackagePath(*TargetModel), *BoneName.ToString());
		return true;
	}

	FBoneAnimationTrack& NewTrack = TargetModel->BoneAnimationTracks.AddDefaulted_GetRef();
	NewTrack.Name = BoneName;

	FAnimationTrackAddedPayload Payload;
	Payload.Name = BoneName;
	TargetModel->GetNotifier().Notify<FAnimationTrackAddedPayload>(EAnimDataModelNotifyType::TrackAdded, Payload);
	return true;
}

void UAnimDataController::NotifyPopulated()
{
	UAnimDataModel* TargetModel = Model.Get();
	checkf(TargetModel, TEXT("Invalid Model"));
	TargetModel->GetNotifier().Notify(EAnimDataModelNotifyType::Populated);
}
