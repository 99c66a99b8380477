/*
 * Turns an animation asset into JSON, finds notify classes from text references, and writes one
 * axis of a blend space. DescribeAsset writes the path and class, then picks one describer by
 * casting the asset; the describer fills the same JSON object, and the notify list follows for
 * whatever is sequence-based. Segments, samples and notifies are listed with their array
 * positions. Nothing is cached between calls, so a reading shows the asset as it stands at that
 * moment, in the middle of a batch too.
 */
#include "AnimationTools/OrlixAIAnimAssetHelpers.h"

#include "Animation/AnimComposite.h"
#include "Animation/AnimData/IAnimationDataModel.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimNotifies/AnimNotify.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace.h"
#include "Animation/BlendSpace1D.h"
#include "Animation/Skeleton.h"
#include "BlueprintTools/OrlixAIInspectClassHelpers.h"
#include "Dom/JsonValue.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

namespace
{
	// Written where a segment or sample has no animation, so that the "animation" field is present
	// in each entry.
	const TCHAR* const AnimAssetNoAnimation = TEXT("(none)");

	FString AnimAssetPathOrNone(const UObject* Animation)
	{
		return Animation ? Animation->GetPathName() : FString(AnimAssetNoAnimation);
	}

	// An asset without a skeleton gets no "skeleton" field at all; a reader has to test for the
	// field, not for empty text.
	void AnimAssetWriteSkeleton(const UAnimationAsset* Asset, FJsonObject& Out)
	{
		if (const USkeleton* Skeleton = Asset->GetSkeleton())
		{
			Out.SetStringField(TEXT("skeleton"), Skeleton->GetPathName());
		}
	}

	// Shared by montages and composites. bFull adds the trimmed range, rate and loop count:
	// montages ask for it, composites do not.
	TArray<TSharedPtr<FJsonValue>> AnimAssetDescribeSegments(const FAnimTrack& Track, bool bFull)
	{
		TArray<TSharedPtr<FJsonValue>> Segments;
		for (int32 Index = 0; Index < Track.AnimSegments.Num(); ++Index)
		{
			const FAnimSegment& Segment = Track.AnimSegments[Index];
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			// The position in the track's array, which holds until a segment before it is added or
			// removed.
			Entry->SetNumberField(TEXT("index"), Index);
			Entry->SetStringField(TEXT("animation"), AnimAssetPathOrNone(Segment.GetAnimReference()));
			// StartPos is a time on the track, while the trim times below are inside the source
			// animation. With start_pos 2.0, anim_start 0.5, anim_end 1.5, rate 2 and 3 loops, the
			// segment lasts 3 * 1.0 / 2 = 1.5 s and ends at 3.5.
			Entry->SetNumberField(TEXT("start_pos"), Segment.StartPos);
			if (bFull)
			{
				Entry->SetNumberField(TEXT("anim_start"), Segment.AnimStartTime);
				Entry->SetNumberField(TEXT("anim_end"), Segment.AnimEndTime);
				Entry->SetNumberField(TEXT("play_rate"), Segment.AnimPlayRate);
				Entry->SetNumberField(TEXT("loop_count"), Segment.LoopingCount);
			}
			Segments.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Segments;
	}

	void AnimAssetDescribeMontage(const UAnimMontage* Montage, FJsonObject& Out)
	{
		Out.SetStringField(TEXT("kind"), TEXT("montage"));
		Out.SetNumberField(TEXT("length"), Montage->GetPlayLength());
		AnimAssetWriteSkeleton(Montage, Out);
		// An unset group reads as "None", the text of an empty FName; next_section below is
		// written as empty text instead.
		Out.SetStringField(TEXT("sync_group"), Montage->SyncGroup.ToString());
		Out.SetNumberField(TEXT("sync_slot_index"), Montage->SyncSlotIndex);
		TArray<TSharedPtr<FJsonValue>> Slots;
		for (const FSlotAnimationTrack& Slot : Montage->SlotAnimTracks)
		{
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("slot"), Slot.SlotName.ToString());
			Entry->SetArrayField(TEXT("segments"), AnimAssetDescribeSegments(Slot.AnimTrack, true));
			Slots.Add(MakeShared<FJsonValueObject>(Entry));
		}
		Out.SetArrayField(TEXT("slots"), Slots);
		TArray<TSharedPtr<FJsonValue>> Sections;
		for (const FCompositeSection& Section : Montage->CompositeSections)
		{
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("name"), Section.SectionName.ToString());
			// Absolute gives the time from the start of the montage, even when the section is
			// linked relative to a segment.
			Entry->SetNumberField(TEXT("start_time"), Section.GetTime(EAnimLinkMethod::Absolute));
			Entry->SetStringField(TEXT("next_section"), Section.NextSectionName.IsNone() ? FString() : Section.NextSectionName.ToString());
			Sections.Add(MakeShared<FJsonValueObject>(Entry));
		}
		Out.SetArrayField(TEXT("sections"), Sections);
	}

	void AnimAssetDescribeComposite(const UAnimComposite* Composite, FJsonObject& Out)
	{
		Out.SetStringField(TEXT("kind"), TEXT("composite"));
		Out.SetNumberField(TEXT("length"), Composite->GetPlayLength());
		AnimAssetWriteSkeleton(Composite, Out);
		Out.SetArrayField(TEXT("segments"), AnimAssetDescribeSegments(Composite->AnimationTrack, false));
	}

	void AnimAssetDescribeBlendSpace(const UBlendSpace* BlendSpace, FJsonObject& Out)
	{
		// UBlendSpace1D derives from UBlendSpace, so the caller's cast takes both and the number
		// of axes has to be found here. The engine's parameter array is longer than either needs;
		// reading past Dimensions would list axes the asset does not use.
		const bool bOneAxis = BlendSpace->IsA<UBlendSpace1D>();
		const int32 Dimensions = bOneAxis ? 1 : 2;
		Out.SetStringField(TEXT("kind"), TEXT("blendspace"));
		AnimAssetWriteSkeleton(BlendSpace, Out);
		Out.SetNumberField(TEXT("dimensions"), Dimensions);
		TArray<TSharedPtr<FJsonValue>> Axes;
		for (int32 Axis = 0; Axis < Dimensions; ++Axis)
		{
			const FBlendParameter& Parameter = BlendSpace->GetBlendParameter(Axis);
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("axis"), Axis == 0 ? TEXT("x") : TEXT("y"));
			Entry->SetStringField(TEXT("name"), Parameter.DisplayName);
			Entry->SetNumberField(TEXT("min"), Parameter.Min);
			Entry->SetNumberField(TEXT("max"), Parameter.Max);
			Entry->SetNumberField(TEXT("grid_divisions"), Parameter.GridNum);
			Axes.Add(MakeShared<FJsonValueObject>(Entry));
		}
		Out.SetArrayField(TEXT("axes"), Axes);
		TArray<TSharedPtr<FJsonValue>> Samples;
		for (int32 Index = 0; Index < BlendSpace->GetNumberOfBlendSamples(); ++Index)
		{
			const FBlendSample& Sample = BlendSpace->GetBlendSample(Index);
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetNumberField(TEXT("index"), Index);
			Entry->SetStringField(TEXT("animation"), AnimAssetPathOrNone(Sample.Animation));
			// Sample points are kept as the engine's 32-bit values.
			Entry->SetNumberField(TEXT("x"), float(Sample.SampleValue.X));
			// A one-axis space leaves "y" out, matching its single entry in "axes".
			if (Dimensions == 2)
			{
				Entry->SetNumberField(TEXT("y"), float(Sample.SampleValue.Y));
			}
			Samples.Add(MakeShared<FJsonValueObject>(Entry));
		}
		Out.SetArrayField(TEXT("samples"), Samples);
	}

	void AnimAssetDescribeSequence(const UAnimSequence* Sequence, FJsonObject& Out)
	{
		Out.SetStringField(TEXT("kind"), TEXT("sequence"));
		Out.SetNumberField(TEXT("length"), Sequence->GetPlayLength());
		AnimAssetWriteSkeleton(Sequence, Out);
		// The counts come from the editor's data model; without one they are left out rather than
		// written as zero.
		if (const IAnimationDataModel* Model = Sequence->GetDataModel())
		{
			// Frames are the intervals between keys, so 30 frames go with 31 keys.
			Out.SetNumberField(TEXT("frames"), Model->GetNumberOfFrames());
			Out.SetNumberField(TEXT("keys"), Model->GetNumberOfKeys());
			Out.SetNumberField(TEXT("bone_tracks"), Model->GetNumBoneTracks());
			Out.SetNumberField(TEXT("float_curves"), Model->GetNumberOfFloatCurves());
		}
	}

	TArray<TSharedPtr<FJsonValue>> AnimAssetDescribeNotifies(const UAnimSequenceBase* Sequence)
	{
		TArray<TSharedPtr<FJsonValue>> Notifies;
		for (int32 Index = 0; Index < Sequence->Notifies.Num(); ++Index)
		{
			const FAnimNotifyEvent& Notify = Sequence->Notifies[Index];
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetNumberField(TEXT("index"), Index);
			Entry->SetNumberField(TEXT("time"), Notify.GetTime());
			// Zero for a notify without a state object, as only a state spans time.
			Entry->SetNumberField(TEXT("duration"), Notify.GetDuration());
			Entry->SetNumberField(TEXT("track"), Notify.TrackIndex);
			// An event carries a notify object, a state object or just a name. Exactly one of the
			// three fields is written, and which one tells the reader the form.
			if (Notify.Notify)
			{
				Entry->SetStringField(TEXT("notify_class"), Notify.Notify->GetClass()->GetName());
			}
			else if (Notify.NotifyStateClass)
			{
				Entry->SetStringField(TEXT("notify_state_class"), Notify.NotifyStateClass->GetClass()->GetName());
			}
			else
			{
				Entry->SetStringField(TEXT("name"), Notify.NotifyName.ToString());
			}
			Notifies.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Notifies;
	}
}

// Asset must not be null. The kinds tested here do not derive from one another, so the order of
// the casts does not matter. An asset of no listed kind still gets "asset" and "class", but no
// "kind".
TSharedPtr<FJsonObject> AnimAssetHelpers::DescribeAsset(UObject* Asset)
{
	TSharedPtr<FJsonObject> Out = MakeShared<FJsonObject>();
	Out->SetStringField(TEXT("asset"), Asset->GetPathName());
	Out->SetStringField(TEXT("class"), Asset->GetClass()->GetName());
	if (const UAnimMontage* Montage = Cast<UAnimMontage>(Asset))
	{
		AnimAssetDescribeMontage(Montage, *Out);
	}
	else if (const UAnimComposite* Composite = Cast<UAnimComposite>(Asset))
	{
		AnimAssetDescribeComposite(Composite, *Out);
	}
	else if (const UBlendSpace* BlendSpace = Cast<UBlendSpace>(Asset))
	{
		AnimAssetDescribeBlendSpace(BlendSpace, *Out);
	}
	else if (const UAnimSequence* Sequence = Cast<UAnimSequence>(Asset))
	{
		AnimAssetDescribeSequence(Sequence, *Out);
	}
	// Not part of the chain above, because montages, composites and sequences all share this base
	// and need the list as well as their own block. A blend space does not have it.
	if (const UAnimSequenceBase* SequenceBase = Cast<UAnimSequenceBase>(Asset))
	{
		Out->SetArrayField(TEXT("notifies"), AnimAssetDescribeNotifies(SequenceBase));
	}
	return Out;
}

// The shared resolver goes first; what it cannot find is tried as the object path of a class, such
// as "/Game/Anims/AN_Step.AN_Step_C".
UClass* AnimAssetHelpers::ResolveNotifyClass(const FString& ClassReference)
{
	UClass* Class = InspectClassHelpers::ResolveClass(ClassReference);
	if (!Class)
	{
		// The flags keep a failed attempt out of the log, since a wrong reference is an ordinary
		// outcome that the caller gets as null.
		Class = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, *ClassReference, nullptr, LOAD_NoWarn | LOAD_Quiet));
	}
	// The two bases are unrelated classes, so both are tested, and a caller must still find out
	// which one it got. IsChildOf also accepts the base classes themselves.
	if (!Class || !(Class->IsChildOf(UAnimNotify::StaticClass()) || Class->IsChildOf(UAnimNotifyState::StaticClass())))
	{
		return nullptr;
	}
	return Class;
}

// Checks come before the first write, so a false return leaves the axis as it was. Min and Max are
// stored as given, without a check of their order.
bool AnimAssetHelpers::SetBlendAxis(UBlendSpace* BlendSpace, int32 AxisIndex, const FString& Name, float Min, float Max, int32 GridDivisions, bool bSnap,
	bool bWrap, const TSet<FString>& ExplicitFields)
{
	const FStructProperty* Axes = CastField<FStructProperty>(BlendSpace->GetClass()->FindPropertyByName(TEXT("BlendParameters")));
	// The struct test is what makes the typed pointer below valid. ArrayDim is the size of the
	// engine's fixed array, not the number of axes the space uses, so index 1 passes for a
	// one-axis space too.
	if (!Axes || Axes->Struct != FBlendParameter::StaticStruct() || AxisIndex < 0 || AxisIndex >= Axes->ArrayDim)
	{
		return false;
	}
	FBlendParameter* Axis = Axes->ContainerPtrToValuePtr<FBlendParameter>(BlendSpace, AxisIndex);
	// These writes go straight to memory and raise no change notification of their own.
	Axis->DisplayName = Name;
	Axis->Min = Min;
	Axis->Max = Max;
	if (ExplicitFields.Contains(TEXT("grid_divisions")))
	{
		// The axis range is divided by this count: 0 to 300 with 3 divisions gives steps of 100. A
		// request for 0 or -4 is stored as 1.
		Axis->GridNum = FMath::Max(GridDivisions, 1);
	}
	if (ExplicitFields.Contains(TEXT("snap")))
	{
		Axis->bSnapToGrid = bSnap;
	}
	if (ExplicitFields.Contains(TEXT("wrap")))
	{
		Axis->bWrapInput = bWrap;
	}
	return true;
}
