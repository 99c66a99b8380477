// Sequence-based animation assets: notifies and their tracks, linkable elements, segments and tracks,
// montages and composites, and the data model of a sequence.

#include "Animation/AnimComposite.h"
#include "Animation/AnimData/AnimDataModel.h"
#include "Animation/AnimData/IAnimationDataController.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimSequence.h"
#include "Animation/AnimTypes.h"
#include "Animation/AnimNotifies/AnimNotify.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"
#include "IAnimationDataControllerModule.h"
#include "Modules/ModuleManager.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// FAnimNotifyEvent and FCompositeSection take this struct as their super, so both carry the link
// fields. LinkValue holds the time, and the segment fields describe the stretch of animation that
// relative and proportional times are measured against.
IMPLEMENT_INTRINSIC_STRUCT(FAnimLinkableElement, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("LinkedMontage"), &FAnimLinkableElement::LinkedMontage);
	AddNativeProperty(Struct, TEXT("SlotIndex"), &FAnimLinkableElement::SlotIndex);
	AddNativeProperty(Struct, TEXT("SegmentIndex"), &FAnimLinkableElement::SegmentIndex);
	AddNativeProperty(Struct, TEXT("SegmentBeginTime"), &FAnimLinkableElement::SegmentBeginTime);
	AddNativeProperty(Struct, TEXT("SegmentLength"), &FAnimLinkableElement::SegmentLength);
	AddNativeProperty(Struct, TEXT("LinkValue"), &FAnimLinkableElement::LinkValue);
	AddNativeProperty(Struct, TEXT("LinkedSequence"), &FAnimLinkableElement::LinkedSequence);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNotifyEvent, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimLinkableElement::StaticStruct());
	AddNativeProperty(Struct, TEXT("TriggerTimeOffset"), &FAnimNotifyEvent::TriggerTimeOffset);
	AddNativeProperty(Struct, TEXT("EndTriggerTimeOffset"), &FAnimNotifyEvent::EndTriggerTimeOffset);
	AddNativeProperty(Struct, TEXT("TriggerWeightThreshold"), &FAnimNotifyEvent::TriggerWeightThreshold, CPF_Edit);
	AddNativeProperty(Struct, TEXT("NotifyName"), &FAnimNotifyEvent::NotifyName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Notify"), &FAnimNotifyEvent::Notify, CPF_Edit | CPF_InstancedReference);
	AddNativeProperty(Struct, TEXT("NotifyStateClass"), &FAnimNotifyEvent::NotifyStateClass, CPF_Edit | CPF_InstancedReference);
	AddNativeProperty(Struct, TEXT("Duration"), &FAnimNotifyEvent::Duration);
	AddNativeProperty(Struct, TEXT("EndLink"), &FAnimNotifyEvent::EndLink);
	AddNativeProperty(Struct, TEXT("bConvertedFromBranchingPoint"), &FAnimNotifyEvent::bConvertedFromBranchingPoint);
	AddNativeProperty(Struct, TEXT("NotifyTriggerChance"), &FAnimNotifyEvent::NotifyTriggerChance, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TrackIndex"), &FAnimNotifyEvent::TrackIndex);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNotifyTrack, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("TrackName"), &FAnimNotifyTrack::TrackName);
	AddNativeProperty(Struct, TEXT("TrackColor"), &FAnimNotifyTrack::TrackColor);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimSegment, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("AnimReference"), &FAnimSegment::AnimReference, CPF_Edit);
	AddNativeProperty(Struct, TEXT("StartPos"), &FAnimSegment::StartPos, CPF_Edit);
	AddNativeProperty(Struct, TEXT("AnimStartTime"), &FAnimSegment::AnimStartTime, CPF_Edit);
	AddNativeProperty(Struct, TEXT("AnimEndTime"), &FAnimSegment::AnimEndTime, CPF_Edit);
	AddNativeProperty(Struct, TEXT("AnimPlayRate"), &FAnimSegment::AnimPlayRate, CPF_Edit);
	AddNativeProperty(Struct, TEXT("LoopingCount"), &FAnimSegment::LoopingCount, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimTrack, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("AnimSegments"), &FAnimTrack::AnimSegments, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FCompositeSection, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimLinkableElement::StaticStruct());
	AddNativeProperty(Struct, TEXT("SectionName"), &FCompositeSection::SectionName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("NextSectionName"), &FCompositeSection::NextSectionName, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FSlotAnimationTrack, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("SlotName"), &FSlotAnimationTrack::SlotName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("AnimTrack"), &FSlotAnimationTrack::AnimTrack, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FBoneAnimationTrack, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Name"), &FBoneAnimationTrack::Name);
	AddNativeProperty(Struct, TEXT("PosKeys"), &FBoneAnimationTrack::PosKeys);
	AddNativeProperty(Struct, TEXT("RotKeys"), &FBoneAnimationTrack::RotKeys);
	AddNativeProperty(Struct, TEXT("ScaleKeys"), &FBoneAnimationTrack::ScaleKeys);
})
IMPLEMENT_INTRINSIC_STRUCT(FFloatCurve, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("CurveName"), &FFloatCurve::CurveName);
	AddNativeProperty(Struct, TEXT("KeyTimes"), &FFloatCurve::KeyTimes);
	AddNativeProperty(Struct, TEXT("KeyValues"), &FFloatCurve::KeyValues);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationDataModel, UInterface, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimationDataController, UInterface, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimDataModel, UObject, {
	UE::CoreUObject::AddNativeInterface<UAnimDataModel, IAnimationDataModel>(Class);
	AddNativeProperty(Class, TEXT("FrameRate"), &UAnimDataModel::FrameRate);
	AddNativeProperty(Class, TEXT("NumberOfFrames"), &UAnimDataModel::NumberOfFrames);
	AddNativeProperty(Class, TEXT("BoneAnimationTracks"), &UAnimDataModel::BoneAnimationTracks);
	AddNativeProperty(Class, TEXT("FloatCurves"), &UAnimDataModel::FloatCurves);
})
namespace
{
	// Finds a payload struct that must already be registered under the given path. The check stops
	// the program if it is not, so a wrong path or a call made too early shows up at once.
	UScriptStruct* FindPayloadStruct(const TCHAR* Path)
	{
		UScriptStruct* Struct = FindObject<UScriptStruct>(nullptr, Path);
		check(Struct);
		return Struct;
	}
}

// The lookup runs on the first call and the result is kept in a function static for later calls.
// It is not done at static initialisation, when the struct might not be registered yet. The three
// accessors below work the same way.
UScriptStruct* FEmptyPayload::StaticStruct()
{
	static UScriptStruct* Struct = FindPayloadStruct(TEXT("/Script/Engine.EmptyPayload"));
	return Struct;
}

UScriptStruct* FAnimationTrackPayload::StaticStruct()
{
	static UScriptStruct* Struct = FindPayloadStruct(TEXT("/Script/Engine.AnimationTrackPayload"));
	return Struct;
}

UScriptStruct* FAnimationTrackAddedPayload::StaticStruct()
{
	static UScriptStruct* Struct = FindPayloadStruct(TEXT("/Script/Engine.AnimationTrackAddedPayload"));
	return Struct;
}

UScriptStruct* FSequenceLengthChangedPayload::StaticStruct()
{
	static UScriptStruct* Struct = FindPayloadStruct(TEXT("/Script/Engine.SequenceLengthChangedPayload"));
	return Struct;
}

// Works out the length in seconds from frames and rate: 60 frames at 30 per second give 2.0. A
// rate that is not positive gives 0.0, which avoids a division by zero.
double UAnimDataModel::GetPlayLength() const
{
	return FrameRate > 0 ? double(NumberOfFrames) / double(FrameRate) : 0.0;
}

int32 UAnimDataModel::GetNumberOfFrames() const
{
	return NumberOfFrames;
}

// Frames are the intervals between keys, so there is one key more than there are frames: 30 frames
// have 31 keys, and a model with no frames still counts one.
int32 UAnimDataModel::GetNumberOfKeys() const
{
	return NumberOfFrames + 1;
}

const TArray<FBoneAnimationTrack>& UAnimDataModel::GetBoneAnimationTracks() const
{
	return BoneAnimationTracks;
}

int32 UAnimDataModel::GetNumBoneTracks() const
{
	return BoneAnimationTracks.Num();
}

int32 UAnimDataModel::GetNumberOfFloatCurves() const
{
	return FloatCurves.Num();
}

// The model has to be created with its sequence as the outer object. CastChecked treats any other
// outer as a fatal error.
UAnimSequence* UAnimDataModel::GetAnimationSequence() const
{
	return CastChecked<UAnimSequence>(GetOuter());
}

// Gets a controller from the AnimationDataController module, which must be loaded already, and
// points it at this model before handing it out.
TScriptInterface<IAnimationDataController> UAnimDataModel::GetController()
{
	IAnimationDataControllerModule& ControllerModule = FModuleManager::Get().GetModuleChecked<IAnimationDataControllerModule>(TEXT("AnimationDataController"));
	TScriptInterface<IAnimationDataController> Controller = ControllerModule.GetController();
	Controller->SetModel(this);
	return Controller;
}

// The notifier is created on first use and owned by the model, so later calls return the same
// object.
IAnimationDataModel::FModelNotifier& UAnimDataModel::GetNotifier()
{
	if (!Notifier)
	{
		Notifier.Reset(new IAnimationDataModel::FModelNotifier(this));
	}
	return *Notifier.Get();
}

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimCompositeBase, UAnimSequenceBase, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimComposite, UAnimCompositeBase, {
	AddNativeProperty(Class, TEXT("AnimationTrack"), &UAnimComposite::AnimationTrack);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimMontage, UAnimCompositeBase, {
	AddNativeProperty(Class, TEXT("CompositeSections"), &UAnimMontage::CompositeSections);
	AddNativeProperty(Class, TEXT("SlotAnimTracks"), &UAnimMontage::SlotAnimTracks);
	AddNativeProperty(Class, TEXT("SyncGroup"), &UAnimMontage::SyncGroup, CPF_Edit);
	AddNativeProperty(Class, TEXT("SyncSlotIndex"), &UAnimMontage::SyncSlotIndex, CPF_Edit);
})

void FAnimLinkableElement::LinkMontage(UAnimMontage* Montage, float AbsTime, int32 InSlotIndex)
{
	LinkedMontage = Montage;
	LinkedSequence = nullptr;
	SlotIndex = InSlotIndex;
	// These defaults stand when the montage is null, the slot does not exist or no segment covers
	// the time. Relative times then count from zero, and nothing is left over from an earlier
	// link.
	SegmentIndex = INDEX_NONE;
	SegmentBeginTime = 0.f;
	SegmentLength = 0.f;
	if (Montage && Montage->SlotAnimTracks.IsValidIndex(SlotIndex))
	{
		const FAnimTrack& Track = Montage->SlotAnimTracks[SlotIndex].AnimTrack;
		// For segments covering 0 to 2 and 2 to 5, a time of 3 finds index 1 and records a begin
		// of 2 and a length of 3. A time of exactly 2 finds index 0, because the search includes
		// both ends.
		SegmentIndex = Track.GetSegmentIndexAtTime(AbsTime);
		if (SegmentIndex != INDEX_NONE)
		{
			SegmentBeginTime = Track.AnimSegments[SegmentIndex].StartPos;
			SegmentLength = Track.AnimSegments[SegmentIndex].GetLength();
		}
	}
	LinkValue = AbsTime;
}

// Treats the whole sequence as one stretch that starts at 0. The length is read when the link is
// made, and a null sequence gives a length of 0.
void FAnimLinkableElement::LinkSequence(UAnimSequenceBase* Sequence, float AbsTime)
{
	LinkedMontage = nullptr;
	LinkedSequence = Sequence;
	SlotIndex = 0;
	SegmentIndex = INDEX_NONE;
	SegmentBeginTime = 0.f;
	SegmentLength = Sequence ? Sequence->GetPlayLength() : 0.f;
	LinkValue = AbsTime;
}

void FAnimLinkableElement::Link(UAnimSequenceBase* AnimObject, float AbsTime, int32 InSlotIndex)
{
	// Montages need their slot and segment looked up. Everything else, including null, for which
	// the cast fails, goes to LinkSequence, and InSlotIndex is then ignored.
	if (UAnimMontage* Montage = Cast<UAnimMontage>(AnimObject))
	{
		LinkMontage(Montage, AbsTime, InSlotIndex);
	}
	else
	{
		LinkSequence(AnimObject, AbsTime);
	}
}

void FAnimLinkableElement::Clear()
{
	*this = FAnimLinkableElement();
}

// Converts the given time to an absolute one, the only form that is stored. With a segment that
// begins at 2 and is 4 long, a relative 1 is stored as 3 and a proportional 0.5 as 4. The value is
// not clamped to the segment.
void FAnimLinkableElement::SetTime(float NewTime, EAnimLinkMethod::Type ReferenceFrame)
{
	switch (ReferenceFrame)
	{
	case EAnimLinkMethod::Relative:
		LinkValue = SegmentBeginTime + NewTime;
		break;
	case EAnimLinkMethod::Proportional:
		LinkValue = SegmentBeginTime + NewTime * SegmentLength;
		break;
	default:
		LinkValue = NewTime;
		break;
	}
}

// Reverses SetTime: with the same begin of 2 and length of 4, a stored 4 reads as 2 when relative
// and 0.5 when proportional.
float FAnimLinkableElement::GetTime(EAnimLinkMethod::Type ReferenceFrame) const
{
	switch (ReferenceFrame)
	{
	case EAnimLinkMethod::Relative:
		return LinkValue - SegmentBeginTime;
	case EAnimLinkMethod::Proportional:
		// An element without a segment has length 0, and this test keeps it from dividing by zero.
		return SegmentLength > 0.f ? (LinkValue - SegmentBeginTime) / SegmentLength : 0.f;
	default:
		return LinkValue;
	}
}

void FAnimNotifyEvent::SetTime(float NewTime, EAnimLinkMethod::Type ReferenceFrame)
{
	// The start has to move first, because SetDuration works out the end from GetTime(). Moving a
	// notify with a duration of 0.5 from 1 to 3 puts its end at 3.5.
	FAnimLinkableElement::SetTime(NewTime, ReferenceFrame);
	// The end keeps the duration.
	SetDuration(Duration);
}

float GetTriggerTimeOffsetForType(EAnimEventTriggerOffsets::Type OffsetType)
{
	// Small enough not to show, large enough that a notify at an edge lands on the side it belongs to.
	constexpr float NotifyTriggerOffset = UE_KINDA_SMALL_NUMBER;
	switch (OffsetType)
	{
	case EAnimEventTriggerOffsets::OffsetBefore:
		return -NotifyTriggerOffset;
	case EAnimEventTriggerOffsets::OffsetAfter:
		return NotifyTriggerOffset;
	default:
		return 0.f;
	}
}

float FAnimNotifyEvent::GetTriggerTime() const
{
	return GetTime() + TriggerTimeOffset;
}

// The end builds on the trigger time, so the start's offset shifts the end too. A time of 1, an
// offset of 0.0001 and a duration of 0.5 end at 1.5001 before the end's own offset is added.
float FAnimNotifyEvent::GetEndTriggerTime() const
{
	return GetTriggerTime() + GetDuration() + EndTriggerTimeOffset;
}

// The length is measured between the two links and not read from the Duration field. Without a
// NotifyStateClass it is 0, whatever Duration holds.
float FAnimNotifyEvent::GetDuration() const
{
	return NotifyStateClass ? EndLink.GetTime() - GetTime() : 0.f;
}

// Duration and EndLink describe the same length, so change it through this method; writing the
// field alone would leave the end where it was.
void FAnimNotifyEvent::SetDuration(float NewDuration)
{
	Duration = NewDuration;
	EndLink.SetTime(GetTime() + Duration);
}

bool FAnimNotifyEvent::operator<(const FAnimNotifyEvent& Other) const
{
	const float ATime = GetTriggerTime();
	const float BTime = Other.GetTriggerTime();
	// Events that trigger at practically the same time are ordered by track, so that their order
	// does not depend on the sort.
	if (FMath::IsNearlyEqual(ATime, BTime))
	{
		return TrackIndex < Other.TrackIndex;
	}
	return ATime < BTime;
}

// Adds a first track only when there are none, so existing tracks are never touched and the call
// can be repeated.
void UAnimSequenceBase::InitializeNotifyTrack()
{
	if (AnimNotifyTracks.Num() == 0)
	{
		AnimNotifyTracks.Add(FAnimNotifyTrack(TEXT("1"), FLinearColor::White));
	}
}

void UAnimSequenceBase::SortNotifies()
{
	Notifies.Sort();
}

EAnimEventTriggerOffsets::Type UAnimSequenceBase::CalculateOffsetForNotify(float NotifyDisplayTime) const
{
	// Notifies on an edge are nudged inwards, after the start or before the end, so that they
	// trigger within the sequence. The start is tested first, so in a sequence of length 0 a
	// notify at 0 gets OffsetAfter.
	if (NotifyDisplayTime == 0.f)
	{
		return EAnimEventTriggerOffsets::OffsetAfter;
	}
	if (NotifyDisplayTime == GetPlayLength())
	{
		return EAnimEventTriggerOffsets::OffsetBefore;
	}
	return EAnimEventTriggerOffsets::NoOffset;
}

// Rebuilds each track's list of pointers into Notifies. Sorting must come first, since it moves
// the events that the pointers refer to. For the same reason, call this again after adding,
// removing or reordering notifies.
void UAnimSequenceBase::RefreshCacheData()
{
	SortNotifies();
	for (FAnimNotifyTrack& Track : AnimNotifyTracks)
	{
		Track.Notifies.Empty();
	}
	for (FAnimNotifyEvent& Notify : Notifies)
	{
		// An event whose track does not exist stays in Notifies but appears in no track's list.
		if (AnimNotifyTracks.IsValidIndex(Notify.TrackIndex))
		{
			AnimNotifyTracks[Notify.TrackIndex].Notifies.Add(&Notify);
		}
	}
}

void UAnimSequenceBase::ClampNotifiesAtEndOfSequence()
{
	const float NotifyClampTime = GetPlayLength();
	for (FAnimNotifyEvent& Notify : Notifies)
	{
		// A notify exactly at the end is included so that it gets the offset as well. In a
		// sequence of length 2, a notify at 3 moves to 2 and triggers just before it.
		if (Notify.GetTime() >= NotifyClampTime)
		{
			Notify.SetTime(NotifyClampTime);
			Notify.TriggerTimeOffset = GetTriggerTimeOffsetForType(EAnimEventTriggerOffsets::OffsetBefore);
		}
	}
}

IAnimationDataModel* UAnimSequenceBase::GetDataModel() const
{
	return DataModel.Get();
}

// Returns the controller for this asset's model, fetching it on first use. A data model must be
// set; without one the check stops the program.
IAnimationDataController& UAnimSequenceBase::GetController()
{
	checkf(DataModel, TEXT("Invalid AnimSequenceBase state (%s), no data model found"), *GetPathName());
	if (Controller.GetObject() == nullptr)
	{
		Controller = DataModel->GetController();
		checkf(Controller.GetObject(), TEXT("Failed to create AnimationDataController"));
		Controller->SetModel(DataModel.Get());
	}
	// Editing through a controller that points at another model would change the wrong asset, so a
	// mismatch is reported on every call.
	ensureAlways(Controller->GetModelInterface().GetObject() == DataModel);
	return *Controller.GetInterface();
}

// An existing controller is moved to the new model, which keeps the match that GetController
// tests. The model must not be null, because the binding step checks for it.
void UAnimSequenceBase::SetDataModel(UAnimDataModel* InDataModel)
{
	DataModel = InDataModel;
	if (Controller.GetObject())
	{
		Controller->SetModel(DataModel.Get());
	}
	BindToModelModificationEvent();
}

void UAnimSequenceBase::BindToModelModificationEvent()
{
	checkf(DataModel, TEXT("Invalid AnimSequenceBase state (%s), no data model found"), *GetPathName());
	// Both SetDataModel and PostLoad bind. Removing this object's earlier bindings first means
	// that a change calls OnModelModified only once.
	DataModel->GetModifiedEvent().RemoveAll(this);
	DataModel->GetModifiedEvent().AddUObject(this, &UAnimSequenceBase::OnModelModified);
}

void UAnimSequenceBase::OnModelModified(const EAnimDataModelNotifyType& NotifyType, IAnimationDataModel* Model, const FAnimDataModelNotifPayload& Payload)
{
	switch (NotifyType)
	{
	case EAnimDataModelNotifyType::SequenceLengthChanged:
	case EAnimDataModelNotifyType::Populated:
		// The cached length must be updated before the clamp, which reads it through
		// GetPlayLength().
		SequenceLength = float(Model->GetPlayLength());
		ClampNotifiesAtEndOfSequence();
		break;
	default:
		break;
	}
	// Opening a bracket only announces changes to come, so it does not mark the package dirty. All
	// other notifications do, including those the switch ignores.
	if (NotifyType != EAnimDataModelNotifyType::BracketOpened)
	{
		MarkPackageDirty();
	}
}

float UAnimSequenceBase::GetPlayLength() const
{
	return SequenceLength;
}

void UAnimSequenceBase::PostLoad()
{
	Super::PostLoad();
	if (DataModel)
	{
		GetController();
		BindToModelModificationEvent();
	}
	// Runs even without a data model, because the tracks' notify pointers are not among their
	// registered properties and have to be rebuilt after loading.
	RefreshCacheData();
}

void FAnimSegment::SetAnimReference(UAnimSequenceBase* InAnimReference, bool bInitialize)
{
	AnimReference = InAnimReference;
	// With bInitialize the segment is reset to play the whole animation once, at normal speed,
	// from time 0. Otherwise, or with a null reference, the timing fields keep their values.
	if (AnimReference && bInitialize)
	{
		AnimStartTime = 0.f;
		AnimEndTime = AnimReference->GetPlayLength();
		AnimPlayRate = 1.f;
		LoopingCount = 1;
		StartPos = 0.f;
	}
}

// The length is the latest end of any segment, not the sum, so gaps count and the segments may be
// in any order. An empty track has length 0.
float FAnimTrack::GetLength() const
{
	float Length = 0.f;
	for (const FAnimSegment& Segment : AnimSegments)
	{
		Length = FMath::Max(Length, Segment.GetEndPos());
	}
	return Length;
}

int32 FAnimTrack::GetSegmentIndexAtTime(float InTime) const
{
	for (int32 Index = 0; Index < AnimSegments.Num(); ++Index)
	{
		const FAnimSegment& Segment = AnimSegments[Index];
		// Both ends are included, so where two segments meet the earlier index wins. A time in a
		// gap gives INDEX_NONE.
		if (InTime >= Segment.StartPos && InTime <= Segment.GetEndPos())
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// The returned reference points into the array and may become invalid when another slot is added.
FSlotAnimationTrack& UAnimMontage::AddSlot(FName SlotName)
{
	const int32 NewSlot = SlotAnimTracks.AddDefaulted(1);
	SlotAnimTracks[NewSlot].SlotName = SlotName;
	return SlotAnimTracks[NewSlot];
}

int32 UAnimMontage::AddAnimCompositeSection(FName InSectionName, float StartTime)
{
	FCompositeSection NewSection;
	// An unnamed section is numbered from the current count, so the third one becomes "Section3".
	NewSection.SectionName = InSectionName != NAME_None ? InSectionName : FName(FString::Printf(TEXT("Section%d"), CompositeSections.Num() + 1));
	// Names identify sections, so a duplicate is refused before the montage is changed.
	if (GetSectionIndex(NewSection.SectionName) != INDEX_NONE)
	{
		return INDEX_NONE;
	}
	NewSection.LinkMontage(this, StartTime);
	const int32 NewSectionIndex = CompositeSections.Add(NewSection);
	// A first-time author expects the sections to play in the order they were added.
	const int32 PreviousIndex = NewSectionIndex - 1;
	// Only an unset link is filled in, so a next section that was chosen explicitly is kept.
	if (CompositeSections.IsValidIndex(PreviousIndex) && CompositeSections[PreviousIndex].NextSectionName == NAME_None)
	{
		CompositeSections[PreviousIndex].NextSectionName = NewSection.SectionName;
	}
	return NewSectionIndex;
}

int32 UAnimMontage::GetSectionIndex(FName InSectionName) const
{
	for (int32 Index = 0; Index < CompositeSections.Num(); ++Index)
	{
		if (CompositeSections[Index].SectionName == InSectionName)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// The edges of the montage take priority; section starts are looked at only when the base class
// finds no offset.
EAnimEventTriggerOffsets::Type UAnimMontage::CalculateOffsetForNotify(float NotifyDisplayTime) const
{
	const EAnimEventTriggerOffsets::Type Offset = Super::CalculateOffsetForNotify(NotifyDisplayTime);
	return Offset == EAnimEventTriggerOffsets::NoOffset ? CalculateOffsetFromSections(NotifyDisplayTime) : Offset;
}

EAnimEventTriggerOffsets::Type UAnimMontage::CalculateOffsetFromSections(float Time) const
{
	for (const FCompositeSection& Section : CompositeSections)
	{
		// A notify at a section's start is triggered slightly before the boundary.
		if (FMath::IsNearlyEqual(Section.GetTime(), Time))
		{
			return EAnimEventTriggerOffsets::OffsetBefore;
		}
	}
	return EAnimEventTriggerOffsets::NoOffset;
}

// The longest slot track decides the length. It is only returned here, so SequenceLength does not
// change unless the caller stores it.
float UAnimMontage::CalculateSequenceLength()
{
	float Length = 0.f;
	for (const FSlotAnimationTrack& Slot : SlotAnimTracks)
	{
		Length = FMath::Max(Length, Slot.AnimTrack.GetLength());
	}
	return Length;
}

