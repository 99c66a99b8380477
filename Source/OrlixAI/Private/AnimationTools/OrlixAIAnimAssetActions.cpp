/*
 * Applies single edit operations, read from JSON objects, to one animation asset: slots, segments
 * and sections of a montage, segments of a composite, notifies, and axes and samples of a blend
 * space. FOrlixAIAnimAssetBatch::Classify has to run first, since the actions use its typed
 * pointers without testing that they fit. An action checks its input, edits the asset and records
 * success through AnimAssetSucceed, while a refusal writes an error code and returns false. The
 * batch carries change flags and cached skeleton names from one operation to the next.
 * FitLengthToTracks belongs after the last operation, when the tracks have their final length.
 */
#include "AnimationTools/OrlixAIAnimAssetActions.h"

#include "Animation/AnimComposite.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimNotifies/AnimNotify.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace.h"
#include "Animation/BlendSpace1D.h"
#include "Animation/Skeleton.h"
#include "AnimationTools/OrlixAIAnimAssetHelpers.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAINameCheck.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIReplyEnvelope.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Templates/Casts.h"

namespace
{
	/** Highest notify track an add_notify may create: one request must not append tracks without bound. */
	constexpr int32 AnimAssetMaxNewNotifyTrack = 99;
	/** Length of a notify state added without a duration, in seconds. */
	constexpr float AnimAssetDefaultNotifyStateDuration = 0.1f;
	/** How far from "time" a remove_notify by name still matches, in seconds. */
	constexpr double AnimAssetNotifyTimeTolerance = 0.01;

	// The result is always false, so a check or an action can write its failure and leave in one
	// return statement.
	bool AnimAssetFail(FJsonObject& Result, const TCHAR* ErrorCode, const FString& Message)
	{
		OrlixAIReplyEnvelope::WriteOperationFailure(Result, ErrorCode, Message, {});
		return false;
	}

	/**
	 * False (and INVALID_NAME written) when a new slot, section, notify or sync group name holds a hidden character
	 * or is longer than the engine's names.
	 */
	bool AnimAssetCheckNewName(const FString& Name, const TCHAR* What, FJsonObject& Result)
	{
		const FString Refusal = OrlixAINameCheck::WhyNameIsRefused(Name, What);
		// An empty refusal means the name passed; otherwise the false from AnimAssetFail becomes
		// the result.
		return Refusal.IsEmpty() || AnimAssetFail(Result, OrlixAIErrorCodes::InvalidName, Refusal);
	}

	/** Marks the operation done and the asset changed; the action's own fields follow. */
	bool AnimAssetSucceed(FOrlixAIAnimAssetBatch& Batch, FJsonObject& Result)
	{
		Result.SetBoolField(TEXT("success"), true);
		Batch.bChanged = true;
		return true;
	}

	// A missing field and an empty one both come back as empty text, so callers cannot tell them
	// apart.
	FString AnimAssetText(const FJsonObject& Operation, const TCHAR* Field)
	{
		FString Text;
		return Operation.TryGetStringField(Field, Text) ? Text : FString();
	}

	/** An integer field, or Default when absent; the batch has refused an operation whose integers leave the int32 range. */
	int32 AnimAssetInt(const FJsonObject& Operation, const TCHAR* Field, int32 Default)
	{
		double Number = 0.0;
		return Operation.TryGetNumberField(Field, Number) ? OrlixAIUtils::SaturateToInt32(Number) : Default;
	}

	// JSON numbers arrive as double and are narrowed here, so later comparisons with track lengths
	// are made in float on both sides.
	float AnimAssetFloat(const FJsonObject& Operation, const TCHAR* Field, float Default)
	{
		double Number = 0.0;
		return Operation.TryGetNumberField(Field, Number) ? float(Number) : Default;
	}

	/** The sequence at an object path, without a load warning for an empty path. */
	UAnimSequence* AnimAssetLoadSequence(const FString& Path)
	{
		return Path.IsEmpty() ? nullptr : LoadObject<UAnimSequence>(nullptr, *Path);
	}

	/** False (and the failure written) when the asset's and the animation's skeletons both exist and do not match. */
	bool AnimAssetCheckSkeleton(const FOrlixAIAnimAssetBatch& Batch, const UAnimSequence* Animation, const FString& Path, FJsonObject& Result)
	{
		const USkeleton* AnimSkeleton = Animation->GetSkeleton();
		if (Batch.Skeleton && AnimSkeleton && !Batch.Skeleton->IsCompatibleForEditor(AnimSkeleton))
		{
			return AnimAssetFail(Result, OrlixAIErrorCodes::SkeletonMismatch, FString::Printf(TEXT("'%s' uses an incompatible skeleton"), *Path));
		}
		return true;
	}

	/** The sequence that "animation" names, on a skeleton the asset can use; null after the failure is written. */
	UAnimSequence* AnimAssetReadAnimation(const FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString AnimationPath = AnimAssetText(Operation, TEXT("animation"));
		UAnimSequence* Animation = AnimAssetLoadSequence(AnimationPath);
		// An object of another class at that path gives null as well, so it is also reported as
		// not found.
		if (!Animation)
		{
			AnimAssetFail(Result, OrlixAIErrorCodes::AnimNotFound, FString::Printf(TEXT("animation not found: '%s'"), *AnimationPath));
			return nullptr;
		}
		return AnimAssetCheckSkeleton(Batch, Animation, AnimationPath, Result) ? Animation : nullptr;
	}

	// Null when no slot has the name. The pointer leads into the SlotAnimTracks array, so it holds
	// only until a slot is added or removed.
	FSlotAnimationTrack* AnimAssetFindSlot(UAnimMontage* Montage, FName SlotName)
	{
		return Montage->SlotAnimTracks.FindByPredicate([SlotName](const FSlotAnimationTrack& Slot) { return Slot.SlotName == SlotName; });
	}

	/** Lays the segments end to end from time 0. */
	void AnimAssetRepackTrack(FAnimTrack& Track)
	{
		// Each start is the sum of the lengths before it: segments of 2, 0.5 and 1 seconds start
		// at 0, 2 and 2.5. Whatever changes the list or a length has to call this again, or gaps
		// and overlaps remain.
		float Position = 0.f;
		for (FAnimSegment& Segment : Track.AnimSegments)
		{
			Segment.StartPos = Position;
			Position += Segment.GetLength();
		}
	}

	// The skeleton is an asset of its own, so Modify records its state before the name is
	// registered. Without a skeleton the step is skipped and the montage can still get its slot.
	void AnimAssetRegisterSlot(USkeleton* Skeleton, FName SlotName)
	{
		if (Skeleton)
		{
			Skeleton->Modify();
			Skeleton->RegisterSlotNode(SlotName);
		}
	}

	/** The sample point of an operation; a one-axis blend space ignores "y". */
	FVector AnimAssetSamplePoint(const FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation)
	{
		const float X = AnimAssetFloat(Operation, TEXT("x"), 0.f);
		const float Y = Batch.BlendSpace->IsA<UBlendSpace1D>() ? 0.f : AnimAssetFloat(Operation, TEXT("y"), 0.f);
		return FVector(X, Y, 0.0);
	}

	/** The asset's length as its tracks stand now (a montage's or composite's cached length follows only at the end of the batch). */
	float AnimAssetCurrentLength(const FOrlixAIAnimAssetBatch& Batch)
	{
		// A montage is as long as its longest slot track: slots of 2 and 3.5 seconds give 3.5. A
		// blend space has none of the three pointers used here, so this must not be called for
		// one.
		if (Batch.Montage)
		{
			return Batch.Montage->CalculateSequenceLength();
		}
		return Batch.Composite ? Batch.Composite->AnimationTrack.GetLength() : Batch.SequenceBase->GetPlayLength();
	}

	/** False (and TIME_OUT_OF_RANGE written) when Time lies outside 0..Length. */
	bool AnimAssetCheckTime(const TCHAR* Field, float Time, float Length, FJsonObject& Result)
	{
		// Both ends are allowed. A NaN compares false with everything and is therefore refused
		// too.
		if (Time >= 0.f && Time <= Length)
		{
			return true;
		}
		return AnimAssetFail(Result, OrlixAIErrorCodes::TimeOutOfRange,
			FString::Printf(TEXT("'%s' (%s) lies outside the animation (0..%s)"), Field, *FString::SanitizeFloat(Time), *FString::SanitizeFloat(Length)));
	}

	// An absent "index" reaches this check as INDEX_NONE and is refused like any other bad index.
	bool AnimAssetCheckSampleIndex(const FOrlixAIAnimAssetBatch& Batch, int32 Index, FJsonObject& Result)
	{
		if (!Batch.BlendSpace->IsValidBlendSampleIndex(Index))
		{
			return AnimAssetFail(Result, OrlixAIErrorCodes::IndexOutOfRange, FString::Printf(TEXT("sample index %d out of range"), Index));
		}
		return true;
	}

	/** Adds the name to the skeleton's notify names as AddNewAnimationNotify does (once), looked up in the batch's set. */
	void AnimAssetAddSkeletonNotify(FOrlixAIAnimAssetBatch& Batch, FName Name)
	{
		// The set is filled from the skeleton once, at the first named notify of the batch. Later
		// notifies look their name up in the set, so the skeleton's list is not searched again for
		// each of them. The caller makes sure that Batch.Skeleton is not null.
		if (!Batch.bSkeletonNotifyNamesGathered)
		{
			Batch.SkeletonNotifyNames.Append(Batch.Skeleton->AnimationNotifies);
			Batch.bSkeletonNotifyNamesGathered = true;
		}
		bool bKnown = false;
		// Add reports whether the name was there already, so the lookup and the recording of a new
		// name are one step.
		Batch.SkeletonNotifyNames.Add(Name, &bKnown);
		if (!bKnown)
		{
			Batch.Skeleton->AddNewAnimationNotify(Name);
		}
	}
}

// Fills the typed views of one object and leaves those that do not fit null; false for null and
// for any other kind of object. Montages and composites also set SequenceBase, because both derive
// from UAnimSequenceBase, so code that tells them apart has to test Montage and Composite first.
// The change flags and the cached notify names are not reset here, so a batch should serve one
// asset only.
bool FOrlixAIAnimAssetBatch::Classify(UObject* Object)
{
	Asset = Object;
	Montage = Cast<UAnimMontage>(Object);
	Composite = Cast<UAnimComposite>(Object);
	BlendSpace = Cast<UBlendSpace>(Object);
	SequenceBase = Cast<UAnimSequenceBase>(Object);
	const UAnimationAsset* AnimationAsset = Cast<UAnimationAsset>(Object);
	Skeleton = AnimationAsset ? AnimationAsset->GetSkeleton() : nullptr;
	return Montage || Composite || BlendSpace || SequenceBase;
}

// Adds an empty track under a new name. The skeleton and the montage are touched only after the
// last refusal, so a failed operation leaves both as they were.
bool OrlixAIAnimAssetActions::AddSlotTrack(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString SlotText = AnimAssetText(Operation, TEXT("slot_name"));
	if (!AnimAssetCheckNewName(SlotText, TEXT("slot name"), Result))
	{
		return false;
	}
	const FName SlotName(SlotText);
	// No text, or "None" in any case, is the engine's empty name: a track of it matches no slot node.
	if (SlotName.IsNone())
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::InvalidName, FString::Printf(TEXT("Invalid slot name '%s': a slot needs a name other than None"), *SlotText));
	}
	// FName comparison ignores case, so "upperbody" is refused when "UpperBody" exists.
	if (AnimAssetFindSlot(Batch.Montage, SlotName))
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::SlotExists, FString::Printf(TEXT("Slot '%s' already exists"), *SlotName.ToString()));
	}
	AnimAssetRegisterSlot(Batch.Skeleton, SlotName);
	Batch.Montage->AddSlot(SlotName);
	AnimAssetSucceed(Batch, Result);
	Result.SetStringField(TEXT("slot"), SlotName.ToString());
	return true;
}

// Builds and checks the whole segment before it looks for a track, because that search may create
// the montage's default slot, which a refused operation must not leave behind. A composite has a
// single track and ignores "slot". A montage uses the named slot, else its first one, else a new
// default one.
bool OrlixAIAnimAssetActions::AddSegment(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	UAnimSequence* Animation = AnimAssetReadAnimation(Batch, Operation, Result);
	if (!Animation)
	{
		return false;
	}

	// The defaults and the animation are set first; the operation's fields are then read with
	// those values as their fallback, so an absent field keeps the default.
	FAnimSegment Segment;
	Segment.StartPos = 0.f;
	Segment.AnimPlayRate = 1.f;
	Segment.LoopingCount = 1;
	Segment.SetAnimReference(Animation, true);
	Segment.AnimStartTime = AnimAssetFloat(Operation, TEXT("start_time"), Segment.AnimStartTime);
	Segment.AnimEndTime = AnimAssetFloat(Operation, TEXT("end_time"), Animation->GetPlayLength());
	Segment.AnimPlayRate = AnimAssetFloat(Operation, TEXT("play_rate"), Segment.AnimPlayRate);
	// A segment plays its part LoopingCount times: fewer than once would give it no length, or a negative one.
	Segment.LoopingCount = AnimAssetInt(Operation, TEXT("loop_count"), Segment.LoopingCount);
	if (Segment.LoopingCount < 1)
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::InvalidValue, FString::Printf(TEXT("'loop_count' must be at least 1 (got %d)"), Segment.LoopingCount));
	}
	// A negative length would repack the track into negative positions.
	if (Segment.AnimEndTime < Segment.AnimStartTime)
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::InvalidSegmentTimes,
			FString::Printf(TEXT("'end_time' (%s) must not be before 'start_time' (%s)"), *FString::SanitizeFloat(Segment.AnimEndTime),
				*FString::SanitizeFloat(Segment.AnimStartTime)));
	}
	// Refused rather than clamped: a part of the animation that is not there cannot play, and the caller learns the range.
	const float AnimationLength = Animation->GetPlayLength();
	// Together with the order check above this keeps 0 <= start <= end <= length. For an animation
	// of 2 seconds, 0.5 to 2 passes and 0.5 to 2.5 is refused.
	if (Segment.AnimStartTime < 0.f || Segment.AnimEndTime > AnimationLength)
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::InvalidSegmentTimes,
			FString::Printf(TEXT("'start_time' (%s) and 'end_time' (%s) must lie within the animation (0..%s)"), *FString::SanitizeFloat(Segment.AnimStartTime),
				*FString::SanitizeFloat(Segment.AnimEndTime), *FString::SanitizeFloat(AnimationLength)));
	}

	FAnimTrack* Track = nullptr;
	FName SlotName;
	if (Batch.Composite)
	{
		Track = &Batch.Composite->AnimationTrack;
	}
	else
	{
		SlotName = FName(AnimAssetText(Operation, TEXT("slot")));
		FSlotAnimationTrack* Slot = nullptr;
		// A slot that is named has to exist, so a misspelt name fails instead of landing in
		// another slot. Only missing or empty text, or "None", takes one of the fallbacks below.
		if (!SlotName.IsNone())
		{
			Slot = AnimAssetFindSlot(Batch.Montage, SlotName);
			if (!Slot)
			{
				return AnimAssetFail(Result, OrlixAIErrorCodes::SlotNotFound, FString::Printf(TEXT("slot '%s' not found"), *AnimAssetText(Operation, TEXT("slot"))));
			}
		}
		else if (!Batch.Montage->SlotAnimTracks.IsEmpty())
		{
			Slot = &Batch.Montage->SlotAnimTracks[0];
		}
		else
		{
			AnimAssetRegisterSlot(Batch.Skeleton, FAnimSlotGroup::DefaultSlotName);
			Slot = &Batch.Montage->AddSlot(FAnimSlotGroup::DefaultSlotName);
		}
		// Read back from the slot so that the reply also tells the caller which fallback was used.
		// For a composite the name stays None and the reply has no "slot".
		SlotName = Slot->SlotName;
		Track = &Slot->AnimTrack;
	}

	const int32 Count = Track->AnimSegments.Num();
	// Without "insert_at" the segment goes to the end. Other values are clamped rather than
	// refused: with 3 segments, 10 becomes 3 and -2 becomes 0.
	const int32 InsertAt = FMath::Clamp(AnimAssetInt(Operation, TEXT("insert_at"), Count), 0, Count);
	Track->AnimSegments.Insert(Segment, InsertAt);
	AnimAssetRepackTrack(*Track);
	AnimAssetSucceed(Batch, Result);
	Result.SetNumberField(TEXT("index"), InsertAt);
	if (!SlotName.IsNone())
	{
		Result.SetStringField(TEXT("slot"), SlotName.ToString());
	}
	// Read from the track, because the repacking set the position of the stored copy and not of
	// the local Segment. A segment inserted at 1 behind one of 2 seconds reports 2.
	Result.SetNumberField(TEXT("start_pos"), Track->AnimSegments[InsertAt].StartPos);
	return true;
}

// Takes out one segment and closes the gap. Unlike AddSegment it does not fall back to the first
// slot, so an operation on a montage has to name its slot.
bool OrlixAIAnimAssetActions::RemoveSegment(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	FAnimTrack* Track = nullptr;
	if (Batch.Composite)
	{
		Track = &Batch.Composite->AnimationTrack;
	}
	else
	{
		const FName SlotName(AnimAssetText(Operation, TEXT("slot")));
		FSlotAnimationTrack* Slot = AnimAssetFindSlot(Batch.Montage, SlotName);
		if (!Slot)
		{
			return AnimAssetFail(Result, OrlixAIErrorCodes::SlotNotFound, FString::Printf(TEXT("slot '%s' not found"), *SlotName.ToString()));
		}
		Track = &Slot->AnimTrack;
	}
	// The INDEX_NONE default makes a missing "index" fail the range check instead of removing the
	// first segment.
	const int32 Index = AnimAssetInt(Operation, TEXT("index"), INDEX_NONE);
	if (!Track->AnimSegments.IsValidIndex(Index))
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::IndexOutOfRange,
			FString::Printf(TEXT("segment index %d out of range (0..%d)"), Index, Track->AnimSegments.Num() - 1));
	}
	// Later segments move down one place, so a following operation of the batch has to use the new
	// indices. With lengths 2, 0.5 and 1, removing index 1 leaves the last segment at index 1,
	// starting at 2.
	Track->AnimSegments.RemoveAt(Index);
	AnimAssetRepackTrack(*Track);
	AnimAssetSucceed(Batch, Result);
	Result.SetNumberField(TEXT("removed_index"), Index);
	return true;
}

bool OrlixAIAnimAssetActions::AddSection(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString NameText = AnimAssetText(Operation, TEXT("name"));
	if (!AnimAssetCheckNewName(NameText, TEXT("section name"), Result))
	{
		return false;
	}
	const FName SectionName(NameText);
	// Sections are looked up and linked by name, so a second one with the same name could not be
	// told from the first.
	if (Batch.Montage->GetSectionIndex(SectionName) != INDEX_NONE)
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::SectionExists, FString::Printf(TEXT("A section named '%s' already exists"), *NameText));
	}
	const float StartTime = AnimAssetFloat(Operation, TEXT("start_time"), 0.f);
	// Compared with the tracks as they stand, so a segment added earlier in the same batch already
	// makes room for a section, although the montage's cached length is still the old one.
	if (!AnimAssetCheckTime(TEXT("start_time"), StartTime, AnimAssetCurrentLength(Batch), Result))
	{
		return false;
	}
	const int32 Index = Batch.Montage->AddAnimCompositeSection(SectionName, StartTime);
	if (!Batch.Montage->CompositeSections.IsValidIndex(Index))
	{
		// Without a name the montage names the section "Section<N+1>" itself, and refuses it when that name is taken.
		return AnimAssetFail(Result, OrlixAIErrorCodes::SectionExists,
			NameText.IsEmpty() ? FString(TEXT("The montage's default name for a new section is taken; give the section a name"))
							   : FString::Printf(TEXT("A section named '%s' already exists"), *NameText));
	}
	const FString Next = AnimAssetText(Operation, TEXT("next_section"));
	// The name is not compared with the existing sections, so it may refer to one that a later
	// operation adds. When the field is empty, whatever link the montage gave the new section
	// stays.
	if (!Next.IsEmpty())
	{
		Batch.Montage->CompositeSections[Index].NextSectionName = FName(Next);
	}
	AnimAssetSucceed(Batch, Result);
	// Taken from the montage rather than from the operation, because the montage picks the name
	// itself when none was given.
	Result.SetStringField(TEXT("section"), OrlixAIRequestLimits::Quote(Batch.Montage->CompositeSections[Index].SectionName.ToString()));
	Result.SetNumberField(TEXT("index"), Index);
	return true;
}

// Changes which section follows the given one. An empty or missing "next_section" clears the link,
// whereas AddSection leaves the link alone in that case.
bool OrlixAIAnimAssetActions::SetSectionNext(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString SectionText = AnimAssetText(Operation, TEXT("section"));
	const int32 Index = Batch.Montage->GetSectionIndex(FName(SectionText));
	if (Index == INDEX_NONE)
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::SectionNotFound, FString::Printf(TEXT("Section not found: '%s'"), *SectionText));
	}
	const FString Next = AnimAssetText(Operation, TEXT("next_section"));
	FCompositeSection& Section = Batch.Montage->CompositeSections[Index];
	Section.NextSectionName = Next.IsEmpty() ? NAME_None : FName(Next);
	AnimAssetSucceed(Batch, Result);
	Result.SetStringField(TEXT("section"), Section.SectionName.ToString());
	Result.SetStringField(TEXT("next_section"), Next);
	return true;
}

// Removes only the section entry; the slot tracks and their segments stay, so the length of the
// montage does not change.
bool OrlixAIAnimAssetActions::RemoveSection(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString NameText = AnimAssetText(Operation, TEXT("name"));
	const int32 Index = Batch.Montage->GetSectionIndex(FName(NameText));
	if (Index == INDEX_NONE)
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::SectionNotFound, FString::Printf(TEXT("Section not found: '%s'"), *NameText));
	}
	// Copied before RemoveAt, since the entry that holds the name is gone afterwards.
	const FString Removed = Batch.Montage->CompositeSections[Index].SectionName.ToString();
	Batch.Montage->CompositeSections.RemoveAt(Index);
	AnimAssetSucceed(Batch, Result);
	Result.SetStringField(TEXT("removed_section"), Removed);
	return true;
}

bool OrlixAIAnimAssetActions::SetSyncGroup(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString GroupText = AnimAssetText(Operation, TEXT("group"));
	if (!AnimAssetCheckNewName(GroupText, TEXT("sync group name"), Result))
	{
		return false;
	}
	// Empty text becomes the None name, which leaves the montage without a sync group. An absent
	// "slot_index" keeps the current index.
	Batch.Montage->SyncGroup = FName(GroupText);
	Batch.Montage->SyncSlotIndex = AnimAssetInt(Operation, TEXT("slot_index"), Batch.Montage->SyncSlotIndex);
	AnimAssetSucceed(Batch, Result);
	Result.SetStringField(TEXT("sync_group"), Batch.Montage->SyncGroup.ToString());
	Result.SetNumberField(TEXT("sync_slot_index"), Batch.Montage->SyncSlotIndex);
	return true;
}

// Adds one of three kinds of event. Without a class it is a plain named notify, whose name is also
// listed on the skeleton. With a UAnimNotifyState class it is a state with a length, and with
// another notify class a single notify object. In the last two cases the event's name comes from
// the class, and "name" from the operation is checked but not used.
bool OrlixAIAnimAssetActions::AddNotify(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	UAnimSequenceBase* Sequence = Batch.SequenceBase;
	const float Time = AnimAssetFloat(Operation, TEXT("time"), 0.f);
	const FString NameText = AnimAssetText(Operation, TEXT("name"));
	const FName Name(NameText);
	const FString ClassText = AnimAssetText(Operation, TEXT("notify_class"));
	const float Duration = AnimAssetFloat(Operation, TEXT("duration"), 0.f);
	// A negative track is taken as the first one, so only the upper bound is left to check below.
	const int32 TrackIndex = FMath::Max(AnimAssetInt(Operation, TEXT("track"), 0), 0);

	// Every check comes before the first track is added, so a refused notify leaves the tracks as they were.
	if (!AnimAssetCheckNewName(NameText, TEXT("notify name"), Result))
	{
		return false;
	}
	if (!AnimAssetCheckTime(TEXT("time"), Time, AnimAssetCurrentLength(Batch), Result))
	{
		return false;
	}
	UClass* NotifyClass = nullptr;
	bool bState = false;
	if (!ClassText.IsEmpty())
	{
		NotifyClass = AnimAssetHelpers::ResolveNotifyClass(ClassText);
		// An abstract class (AnimNotify itself) can have no instance.
		if (!NotifyClass || NotifyClass->HasAnyClassFlags(CLASS_Abstract))
		{
			return AnimAssetFail(Result, OrlixAIErrorCodes::NotifyClassNotFound,
				FString::Printf(TEXT("Could not resolve notify class '%s' (must derive from AnimNotify or AnimNotifyState)"), *ClassText));
		}
		const bool bStateClass = NotifyClass->IsChildOf(UAnimNotifyState::StaticClass());
		// A state class makes a state even without a duration, and a positive duration asks for
		// one. A duration of 0.5 with a plain notify class is therefore refused below rather than
		// dropped.
		bState = Duration > 0.f || bStateClass;
		if (bState && !bStateClass)
		{
			return AnimAssetFail(Result, OrlixAIErrorCodes::NotifyClassMismatch,
				FString::Printf(TEXT("duration>0 requires a UAnimNotifyState class; '%s' is a UAnimNotify"), *ClassText));
		}
	}
	// The cap limits new tracks only. With 5 tracks the highest index is 99, which adds 95; with
	// 120 tracks the existing index 119 is still accepted.
	if (TrackIndex > FMath::Max(AnimAssetMaxNewNotifyTrack, Sequence->AnimNotifyTracks.Num() - 1))
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::IndexOutOfRange, FString::Printf(TEXT("notify track %d out of range"), TrackIndex));
	}

	// Gives a sequence without notify tracks its first one, so the loop below only has to append.
	Sequence->InitializeNotifyTrack();
	// Every track up to the wanted one is created, each named by its one-based number: with 2
	// tracks and TrackIndex 3 the new ones are "3" and "4".
	while (TrackIndex >= Sequence->AnimNotifyTracks.Num())
	{
		Sequence->AnimNotifyTracks.Add(FAnimNotifyTrack(FName(LexToString(Sequence->AnimNotifyTracks.Num() + 1)), FLinearColor::White));
	}
	FAnimNotifyEvent Event;
	// The link comes before the time, because a linkable element keeps its time in relation to
	// what it is linked to.
	Event.Link(Sequence, Time);
	Event.SetTime(Time, EAnimLinkMethod::Absolute);
	// As the editor's notify panel does: a notify at the very start or end (or a montage section's start) triggers
	// just inside it, where playback reaches it.
	Event.TriggerTimeOffset = GetTriggerTimeOffsetForType(Sequence->CalculateOffsetForNotify(Time));
	Event.TrackIndex = TrackIndex;
	if (!NotifyClass)
	{
		// The guard is needed because AnimAssetAddSkeletonNotify uses the skeleton unchecked.
		// Without a skeleton the event is still added, only its name is not listed.
		if (Batch.Skeleton)
		{
			Batch.Skeleton->Modify();
			AnimAssetAddSkeletonNotify(Batch, Name);
		}
		Event.NotifyName = Name;
	}
	else if (bState)
	{
		// The sequence is the outer, so the notify object belongs to the asset and is saved with
		// it; RF_Transactional lets undo record its changes.
		Event.NotifyStateClass = NewObject<UAnimNotifyState>(Sequence, NotifyClass, NAME_None, RF_Transactional);
		// A class named AnimNotifyState_Trail gives the event name "Trail"; a class without that
		// prefix keeps its whole name.
		Event.NotifyName = FName(NotifyClass->GetName().Replace(TEXT("AnimNotifyState_"), TEXT(""), ESearchCase::IgnoreCase));
		const float StateDuration = Duration > 0.f ? Duration : AnimAssetDefaultNotifyStateDuration;
		Event.SetDuration(StateDuration);
		// A state has a second link for its end. One added at 1.0 without a duration gets the
		// default of 0.1 and ends at 1.1.
		Event.EndLink.Link(Sequence, Event.GetTime() + StateDuration);
	}
	else
	{
		Event.Notify = NewObject<UAnimNotify>(Sequence, NotifyClass, NAME_None, RF_Transactional);
		Event.NotifyName = FName(NotifyClass->GetName().Replace(TEXT("AnimNotify_"), TEXT(""), ESearchCase::IgnoreCase));
	}
	Sequence->Notifies.Add(Event);
	Batch.bNotifiesChanged = true;
	AnimAssetSucceed(Batch, Result);
	Result.SetStringField(TEXT("name"), Event.NotifyName.ToString());
	Result.SetNumberField(TEXT("time"), Event.GetTime());
	// Only a state has a length, so the reply leaves "duration" out for the other two kinds.
	if (Event.NotifyStateClass)
	{
		Result.SetNumberField(TEXT("duration"), Event.GetDuration());
	}
	return true;
}

// An "index" field takes precedence and removes exactly one notify, whatever "name" and "time"
// say. Otherwise every notify of that name goes, or only those near "time" when it is given.
bool OrlixAIAnimAssetActions::RemoveNotify(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	TArray<FAnimNotifyEvent>& Notifies = Batch.SequenceBase->Notifies;
	if (Operation.HasField(TEXT("index")))
	{
		const int32 Index = AnimAssetInt(Operation, TEXT("index"), INDEX_NONE);
		if (!Notifies.IsValidIndex(Index))
		{
			return AnimAssetFail(Result, OrlixAIErrorCodes::IndexOutOfRange, FString::Printf(TEXT("notify index %d out of range"), Index));
		}
		// Later notifies move down one place, so following operations of the batch count in the
		// shortened list.
		Notifies.RemoveAt(Index);
		Batch.bNotifiesChanged = true;
		AnimAssetSucceed(Batch, Result);
		Result.SetNumberField(TEXT("removed_index"), Index);
		return true;
	}
	const FString NameText = AnimAssetText(Operation, TEXT("name"));
	const FName Name(NameText);
	double Time = 0.0;
	const bool bAtTime = Operation.TryGetNumberField(TEXT("time"), Time);
	// With a time of 1.0, notifies at 0.995 and 1.005 go and one at 1.02 stays. A notify that
	// AddNotify made from a class is found by its derived name, such as "Trail", not by the full
	// class name.
	const int32 Removed = Notifies.RemoveAll([&](const FAnimNotifyEvent& Notify) {
		return Notify.NotifyName == Name && (!bAtTime || FMath::Abs(double(Notify.GetTime()) - Time) <= AnimAssetNotifyTimeTolerance);
	});
	if (Removed == 0)
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::NotifyNotFound,
			FString::Printf(TEXT("No notify named '%s'%s"), *NameText, bAtTime ? TEXT(" at that time") : TEXT("")));
	}
	Batch.bNotifiesChanged = true;
	AnimAssetSucceed(Batch, Result);
	Result.SetNumberField(TEXT("removed"), Removed);
	return true;
}

bool OrlixAIAnimAssetActions::SetAxis(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString AxisText = AnimAssetText(Operation, TEXT("axis"));
	// Anything but "y", in either case, selects the x axis, a missing field included.
	const int32 AxisIndex = AxisText.Equals(TEXT("y"), ESearchCase::IgnoreCase) ? 1 : 0;
	if (AxisIndex == 1 && Batch.BlendSpace->IsA<UBlendSpace1D>())
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::InvalidAxis, TEXT("1D blend spaces have only an x axis"));
	}
	// The defaults take part in the check below: an operation that gives only a "min" of 120 is
	// refused, because 120 is not below the default "max" of 100.
	const float Min = AnimAssetFloat(Operation, TEXT("min"), 0.f);
	const float Max = AnimAssetFloat(Operation, TEXT("max"), 100.f);
	// An empty or inverted range divides by zero in the grid and sample maths.
	if (!(Min < Max))
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::AxisSetFailed, TEXT("'min' must be less than 'max'"));
	}
	// Records which optional settings the operation really held. The values read below fall back
	// to false and 1, which alone would not show whether a setting was given or left out.
	TSet<FString> ExplicitFields;
	for (const TCHAR* Field : {TEXT("grid_divisions"), TEXT("snap"), TEXT("wrap")})
	{
		if (Operation.HasField(Field))
		{
			ExplicitFields.Add(Field);
		}
	}
	bool bSnap = false;
	bool bWrap = false;
	Operation.TryGetBoolField(TEXT("snap"), bSnap);
	Operation.TryGetBoolField(TEXT("wrap"), bWrap);
	const int32 GridDivisions = AnimAssetInt(Operation, TEXT("grid_divisions"), 1);
	if (!AnimAssetHelpers::SetBlendAxis(Batch.BlendSpace, AxisIndex, AnimAssetText(Operation, TEXT("name")), Min, Max, GridDivisions, bSnap, bWrap, ExplicitFields))
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::AxisSetFailed, TEXT("Failed to set blend-space axis"));
	}
	// Whether a sample is valid depends on the range and grid of the axes, so the existing samples
	// are checked again after the change.
	Batch.BlendSpace->ValidateSampleData();
	AnimAssetSucceed(Batch, Result);
	Result.SetStringField(TEXT("axis"), AxisText);
	return true;
}

// Places an animation at a point of the axes, with a missing coordinate taken as 0. The existence
// and skeleton checks run first, so the blend space is asked only about an animation that was
// loaded.
bool OrlixAIAnimAssetActions::AddSample(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	UAnimSequence* Animation = AnimAssetReadAnimation(Batch, Operation, Result);
	if (!Animation)
	{
		return false;
	}
	const int32 Index = Batch.BlendSpace->AddSample(Animation, AnimAssetSamplePoint(Batch, Operation));
	if (Index == INDEX_NONE)
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::SampleRejected, TEXT("Blend space rejected the sample (out of axis range, or duplicate position)"));
	}
	Batch.BlendSpace->ValidateSampleData();
	AnimAssetSucceed(Batch, Result);
	Result.SetNumberField(TEXT("index"), Index);
	return true;
}

// Moves a sample and keeps its animation. The whole position is replaced: giving only an "x" of 50
// in a space with two axes moves the sample to (50, 0), so a caller who wants to keep y has to
// send it again.
bool OrlixAIAnimAssetActions::EditSample(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const int32 Index = AnimAssetInt(Operation, TEXT("index"), INDEX_NONE);
	if (!AnimAssetCheckSampleIndex(Batch, Index, Result))
	{
		return false;
	}
	if (!Batch.BlendSpace->EditSampleValue(Index, AnimAssetSamplePoint(Batch, Operation)))
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::EditRejected, TEXT("Blend space rejected the new sample position"));
	}
	Batch.BlendSpace->ValidateSampleData();
	AnimAssetSucceed(Batch, Result);
	Result.SetNumberField(TEXT("index"), Index);
	return true;
}

// The remaining samples may get other indices, so an operation that follows should not rely on
// indices read before this one.
bool OrlixAIAnimAssetActions::RemoveSample(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const int32 Index = AnimAssetInt(Operation, TEXT("index"), INDEX_NONE);
	if (!AnimAssetCheckSampleIndex(Batch, Index, Result))
	{
		return false;
	}
	if (!Batch.BlendSpace->DeleteSample(Index))
	{
		return AnimAssetFail(Result, OrlixAIErrorCodes::DeleteFailed, TEXT("Failed to delete sample"));
	}
	Batch.BlendSpace->ValidateSampleData();
	AnimAssetSucceed(Batch, Result);
	Result.SetNumberField(TEXT("removed_index"), Index);
	return true;
}

// Brings the cached length of a montage or composite in line with its tracks; other assets have no
// such tracks and are left alone. Until this has run, GetPlayLength still gives the length from
// before the batch, which is why the actions measure with AnimAssetCurrentLength.
void OrlixAIAnimAssetActions::FitLengthToTracks(FOrlixAIAnimAssetBatch& Batch)
{
	UAnimCompositeBase* Composite = Batch.Montage ? static_cast<UAnimCompositeBase*>(Batch.Montage) : Batch.Composite;
	if (!Composite)
	{
		return;
	}
	const float OldLength = Composite->GetPlayLength();
	const float NewLength = AnimAssetCurrentLength(Batch);
	if (NewLength == OldLength)
	{
		return;
	}
	// A section or notify past the end would never be reached.
	if (NewLength < OldLength)
	{
		if (Batch.Montage)
		{
			// When the length goes from 5 to 3 seconds, a section at 4 moves to 3 and one at 1
			// stays. Sections are moved rather than removed, so links to them by name still work.
			for (FCompositeSection& Section : Batch.Montage->CompositeSections)
			{
				if (Section.GetTime() > NewLength)
				{
					Section.SetTime(NewLength);
				}
			}
		}
		// Composite stands for either kind of asset here, so the notifies of a montage are handled
		// as well.
		for (FAnimNotifyEvent& Notify : Composite->Notifies)
		{
			if (Notify.GetTime() >= NewLength)
			{
				Notify.SetTime(NewLength);
				Notify.TriggerTimeOffset = GetTriggerTimeOffsetForType(Composite->CalculateOffsetForNotify(Notify.GetTime()));
			}
		}
	}
	// A longer asset needs only this step, since nothing already placed can lie past the new end.
	Composite->SetCompositeLength(NewLength);
}
