/*
 * Creates animation assets through their editor factories and checks what they hold, before and
 * after a save and reload: sequences, montages, composites and blend spaces. The fixture gives
 * each test a saved skeleton and a sequence of 60 frames, which at 30 frames per second lasts 2
 * seconds; many expected numbers below come from that length. Frame counts are set through the
 * sequence's controller, which changes the data model, and the sequence adjusts its length and
 * notifies in response. Notifies, segments and blend samples are then laid over that length.
 */
#include "Animation/AimOffsetBlendSpace1D.h"
#include "Animation/AnimComposite.h"
#include "Animation/AnimData/IAnimationDataController.h"
#include "Animation/AnimData/IAnimationDataModel.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimNotifies/AnimNotifyState_Trail.h"
#include "Animation/AnimNotifies/AnimNotify_PlaySound.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace1D.h"
#include "Animation/Skeleton.h"
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "Factories/AimOffsetBlendSpaceFactory1D.h"
#include "Factories/AnimCompositeFactory.h"
#include "Factories/AnimMontageFactory.h"
#include "Factories/AnimSequenceFactory.h"
#include "Factories/BlendSpaceFactoryNew.h"
#include "LogCapture.h"
#include "Misc/PackageName.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	// Calls the factory directly, so no dialog asks for a skeleton or source: set those on the
	// factory first. The asset is named after the last part of the path, so /Game/Anim/A_Test
	// gives A_Test. Returns null if the factory refuses or makes something that is not a T.
	template <typename T>
	T* CreateWithFactory(UFactory* Factory, const TCHAR* PackageName)
	{
		UPackage* Package = CreatePackage(PackageName);
		UObject* Made = Factory->FactoryCreateNew(Factory->GetSupportedClass(), Package, FName(FPackageName::GetShortName(PackageName)),
			RF_Public | RF_Standalone | RF_Transactional, nullptr, GWarn);
		return Cast<T>(Made);
	}

	USkeleton* MakeSkeleton(const TCHAR* PackageName)
	{
		UPackage* Package = CreatePackage(PackageName);
		USkeleton* Skeleton = NewObject<USkeleton>(Package, USkeleton::StaticClass(), FName(FPackageName::GetShortName(PackageName)), RF_Public | RF_Standalone);
		// Saved at once so that assets made on top of it can refer to its package on disk. A
		// failed save gives null, which SetUp's assertion catches.
		return SaveTestAsset(Skeleton) ? Skeleton : nullptr;
	}
}

class AnimationAssetTest : public testing::Test
{
protected:
	// The order matters: the modules supply the factories, the sequence factory needs the
	// skeleton, and the frame count is set before the save so that the file on disk has the full
	// length. A fatal failure in here keeps the test body from running.
	void SetUp() override
	{
		LoadEditorModules();
		Skeleton = MakeSkeleton(TEXT("/Game/Anim/SK_Test"));
		ASSERT_NE(Skeleton, nullptr);
		UAnimSequenceFactory* SequenceFactory = NewObject<UAnimSequenceFactory>();
		SequenceFactory->TargetSkeleton = Skeleton;
		Sequence = CreateWithFactory<UAnimSequence>(SequenceFactory, TEXT("/Game/Anim/A_Test"));
		ASSERT_NE(Sequence, nullptr);
		// 60 frames at 30 per second make 2 seconds. Changing this number shifts the expected
		// values in the montage, notify, segment and blend space tests.
		Sequence->GetController().SetNumberOfFrames(60);
		ASSERT_TRUE(SaveTestAsset(Sequence));
	}

	FScopedTestProject Project;
	USkeleton* Skeleton = nullptr;
	UAnimSequence* Sequence = nullptr;
};

TEST_F(AnimationAssetTest, FactoriesNeedASkeletonAndBindTheAssetToIt)
{
	UAnimSequenceFactory* SequenceFactory = NewObject<UAnimSequenceFactory>();
	// Without a skeleton the factory refuses and gives null. The same factory object works once
	// the skeleton is set, so a refusal leaves nothing behind in it.
	EXPECT_EQ(CreateWithFactory<UAnimSequence>(SequenceFactory, TEXT("/Game/Anim/A_NoSkeleton")), nullptr);
	SequenceFactory->TargetSkeleton = Skeleton;
	UAnimSequence* Made = CreateWithFactory<UAnimSequence>(SequenceFactory, TEXT("/Game/Anim/A_OneFrame"));
	ASSERT_NE(Made, nullptr);
	EXPECT_EQ(Made->GetSkeleton(), Skeleton);
	ASSERT_NE(Made->GetDataModel(), nullptr);
	EXPECT_EQ(Made->GetDataModel()->GetNumberOfFrames(), 1);
	// A new sequence starts with one frame, not zero, which at 30 frames per second is 1/30 of a
	// second.
	EXPECT_FLOAT_EQ(Made->GetPlayLength(), 1.f / 30.f);

	UAimOffsetBlendSpaceFactory1D* AimFactory = NewObject<UAimOffsetBlendSpaceFactory1D>();
	EXPECT_EQ(AimFactory->GetSupportedClass(), UAimOffsetBlendSpace1D::StaticClass());
	AimFactory->TargetSkeleton = Skeleton;
	UAimOffsetBlendSpace1D* Aim = CreateWithFactory<UAimOffsetBlendSpace1D>(AimFactory, TEXT("/Game/Anim/AO_Test"));
	ASSERT_NE(Aim, nullptr);
	EXPECT_TRUE(Aim->IsA<UBlendSpace1D>());
	EXPECT_EQ(Aim->GetSkeleton(), Skeleton);
}

TEST_F(AnimationAssetTest, TheSequenceFollowsFrameCountsSetThroughTheControllerAcrossSaveAndReload)
{
	// Holds one notification as plain numbers, copied because the payload is passed by reference
	// for the length of the callback.
	struct FLengthChange
	{
		EAnimDataModelNotifyType Type;
		int32 PreviousFrames;
		int32 Frame0;
		int32 Frame1;
	};
	TArray<FLengthChange> Changes;
	// Reads each payload as a length change, the kind that SetNumberOfFrames sends. Calls that
	// send other kinds would need a check of Type before GetPayload.
	auto Record = [&Changes](const EAnimDataModelNotifyType& Type, IAnimationDataModel*, const FAnimDataModelNotifPayload& Payload) {
		const FSequenceLengthChangedPayload& Length = Payload.GetPayload<FSequenceLengthChangedPayload>();
		Changes.Add({Type, Length.PreviousNumberOfFrames.Value, Length.Frame0.Value, Length.Frame1.Value});
	};
	Sequence->GetDataModel()->GetModifiedEvent().AddLambda(Record);

	// One step of the frame count sequence. INDEX_NONE in the last three numbers means that no
	// notification is expected.
	struct FCase
	{
		int32 Frames;
		int32 ExpectedFrames;
		float ExpectedLength;
		int32 ExpectedPrevious;
		int32 ExpectedFrame0;
		int32 ExpectedFrame1;
		const char* Why;
	};
	// The rows run in order on one sequence, so each starts from the count the row before left:
	// 60, 90, 30, 0, 0, 0, then 45. Frame0 and Frame1 bound the frames added or removed: going
	// from 90 to 30 reports 30 to 90 with 90 as the previous count, and the length becomes 30 / 30
	// = 1 second. Moving a row changes its neighbours' expected values.
	const FCase Cases[] = {
		{90, 90, 3.f, 60, 60, 90, "more frames: the new ones follow the old end"},
		{30, 30, 1.f, 90, 30, 90, "fewer frames: those from the new end on go"},
		{0, 0, 0.f, 30, 0, 30, "no frames at all is a length of zero"},
		{0, 0, 0.f, INDEX_NONE, INDEX_NONE, INDEX_NONE, "the same count changes nothing and tells nobody"},
		{-1, 0, 0.f, INDEX_NONE, INDEX_NONE, INDEX_NONE, "a negative count is refused"},
		{45, 45, 1.5f, 0, 0, 45, "from zero frames"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Cleared for each row so that the count below covers that row's call alone.
		Changes.Reset();
		FLogCapture Log;
		Sequence->GetController().SetNumberOfFrames(Case.Frames);
		EXPECT_EQ(Sequence->GetDataModel()->GetNumberOfFrames(), Case.ExpectedFrames);
		// Both ends of the range have a key, so there is one more key than frames: 90 frames have
		// 91 keys, and zero frames still have one.
		EXPECT_EQ(Sequence->GetDataModel()->GetNumberOfKeys(), Case.ExpectedFrames + 1);
		EXPECT_FLOAT_EQ(Sequence->GetPlayLength(), Case.ExpectedLength);
		if (Case.ExpectedFrame0 == INDEX_NONE)
		{
			EXPECT_TRUE(Changes.IsEmpty());
		}
		else
		{
			ASSERT_EQ(Changes.Num(), 1);
			EXPECT_EQ(Changes[0].Type, EAnimDataModelNotifyType::SequenceLengthChanged);
			EXPECT_EQ(Changes[0].PreviousFrames, Case.ExpectedPrevious);
			EXPECT_EQ(Changes[0].Frame0, Case.ExpectedFrame0);
			EXPECT_EQ(Changes[0].Frame1, Case.ExpectedFrame1);
		}
		// The log capture is made anew in each row, so it counts from zero. The text contains -1,
		// so a row with another negative count would need its own message.
		EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("Invalid play length value provided: -1 frames")), Case.Frames < 0 ? 1 : 0);
	}

	UAnimSequence* Loaded = SaveAndReload(Sequence);
	ASSERT_NE(Loaded, nullptr);
	// The last row left 45 frames, which is 45 / 30 = 1.5 seconds.
	EXPECT_EQ(Loaded->GetDataModel()->GetNumberOfFrames(), 45);
	EXPECT_FLOAT_EQ(Loaded->GetPlayLength(), 1.5f);
	// A loaded sequence follows its model too.
	Loaded->GetController().SetNumberOfFrames(15);
	// 15 / 30 = 0.5. The length would stay at 1.5 if the loaded sequence were not listening to its
	// model again after loading.
	EXPECT_FLOAT_EQ(Loaded->GetPlayLength(), 0.5f);
	UAnimSequence* Reloaded = SaveAndReload(Loaded);
	ASSERT_NE(Reloaded, nullptr);
	EXPECT_EQ(Reloaded->GetDataModel()->GetNumberOfFrames(), 15);
	EXPECT_FLOAT_EQ(Reloaded->GetPlayLength(), 0.5f);
}

TEST_F(AnimationAssetTest, NotifiesPastANewEndMoveOntoItAndBoneTracksAreAddedOnce)
{
	Sequence->InitializeNotifyTrack();
	for (const float Time : {0.5f, 1.5f})
	{
		// The reference points into the array, so it is good until the next element is added. Here
		// it is used up within one pass.
		FAnimNotifyEvent& Notify = Sequence->Notifies.AddDefaulted_GetRef();
		Notify.Link(Sequence, Time);
		Notify.SetTime(Time);
	}
	// Cuts the sequence from 2 seconds to 1, so the notify at 0.5 is inside the new length and the
	// one at 1.5 is past it.
	Sequence->GetController().SetNumberOfFrames(30);
	EXPECT_FLOAT_EQ(Sequence->Notifies[0].GetTime(), 0.5f);
	EXPECT_FLOAT_EQ(Sequence->Notifies[0].TriggerTimeOffset, 0.f);
	EXPECT_FLOAT_EQ(Sequence->Notifies[1].GetTime(), 1.f) << "a notify past the end lands on it";
	// The moved notify sits exactly on the end and gets the offset for triggering just before it.
	// The notify at 0.5 was not moved, so its offset stays zero.
	EXPECT_FLOAT_EQ(Sequence->Notifies[1].TriggerTimeOffset, GetTriggerTimeOffsetForType(EAnimEventTriggerOffsets::OffsetBefore));

	{
		FLogCapture Log;
		EXPECT_TRUE(Sequence->GetController().AddBoneCurve(TEXT("root")));
		EXPECT_TRUE(Sequence->GetController().AddBoneCurve(TEXT("spine")));
		// Adding a name twice still reports success, but it logs a warning and adds no track,
		// which is why two tracks come back after the reload. Callers cannot tell a new track from
		// an old one by the result.
		EXPECT_TRUE(Sequence->GetController().AddBoneCurve(TEXT("root")));
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Track with name root already exists")), 1);
	}

	UAnimSequence* Loaded = SaveAndReload(Sequence);
	ASSERT_NE(Loaded, nullptr);
	ASSERT_EQ(Loaded->Notifies.Num(), 2);
	EXPECT_FLOAT_EQ(Loaded->Notifies[1].GetTime(), 1.f);
	const TArray<FBoneAnimationTrack>& Tracks = Loaded->GetDataModel()->GetBoneAnimationTracks();
	ASSERT_EQ(Tracks.Num(), 2);
	EXPECT_EQ(Tracks[0].Name, TEXT("root"));
	EXPECT_EQ(Tracks[1].Name, TEXT("spine"));
}

TEST_F(AnimationAssetTest, AMontageFromASourceAnimationPlaysItOnTheDefaultSlotInOneSection)
{
	UAnimMontageFactory* Factory = NewObject<UAnimMontageFactory>();
	// The factory is given no skeleton here; the montage takes it from the source animation.
	Factory->SourceAnimation = Sequence;
	UAnimMontage* Montage = CreateWithFactory<UAnimMontage>(Factory, TEXT("/Game/Anim/AM_Test"));
	ASSERT_NE(Montage, nullptr);
	EXPECT_EQ(Montage->GetSkeleton(), Skeleton);
	ASSERT_EQ(Montage->SlotAnimTracks.Num(), 1);
	EXPECT_EQ(Montage->SlotAnimTracks[0].SlotName, FName(TEXT("DefaultSlot")));
	ASSERT_EQ(Montage->SlotAnimTracks[0].AnimTrack.AnimSegments.Num(), 1);
	EXPECT_EQ(Montage->SlotAnimTracks[0].AnimTrack.AnimSegments[0].GetAnimReference(), Sequence);
	// The segment runs to the end of the source, 2 seconds, and so the montage is 2 seconds long
	// as well.
	EXPECT_FLOAT_EQ(Montage->SlotAnimTracks[0].AnimTrack.AnimSegments[0].AnimEndTime, 2.f);
	ASSERT_EQ(Montage->CompositeSections.Num(), 1);
	EXPECT_EQ(Montage->CompositeSections[0].SectionName, FName(TEXT("Default")));
	EXPECT_FLOAT_EQ(Montage->GetPlayLength(), 2.f);
	EXPECT_TRUE(Skeleton->ContainsSlotName(TEXT("DefaultSlot")));

	// The return value is the index of the new section; Default already holds 0.
	EXPECT_EQ(Montage->AddAnimCompositeSection(TEXT("Loop"), 1.f), 1);
	EXPECT_EQ(Montage->CompositeSections[0].NextSectionName, FName(TEXT("Loop"))) << "the previous section without a next one leads to the new one";
	EXPECT_EQ(Montage->AddAnimCompositeSection(TEXT("loop"), 1.5f), INDEX_NONE) << "section names ignore case";
	// Becomes the third section and takes the name that the next unnamed one would get, which sets
	// up the clash below.
	EXPECT_EQ(Montage->AddAnimCompositeSection(TEXT("Section4"), 1.5f), 2);
	EXPECT_EQ(Montage->AddAnimCompositeSection(NAME_None, 1.5f), INDEX_NONE) << "an unnamed fourth section would be Section4, a name taken";
	EXPECT_EQ(Montage->AddAnimCompositeSection(TEXT("Tail"), 1.5f), 3);
	// An unnamed section is numbered one past the current count. With three sections that gave
	// Section4, which was taken; Tail makes it four, so this one becomes Section5 at index 4.
	ASSERT_EQ(Montage->AddAnimCompositeSection(NAME_None, 1.5f), 4);
	EXPECT_EQ(Montage->CompositeSections[4].SectionName, FName(TEXT("Section5")));

	UAnimCompositeFactory* CompositeFactory = NewObject<UAnimCompositeFactory>();
	EXPECT_EQ(CreateWithFactory<UAnimComposite>(CompositeFactory, TEXT("/Game/Anim/AC_None")), nullptr);
	// A composite factory gives null with neither a skeleton nor a source. The source animation
	// alone is enough, and it becomes the composite's first segment.
	CompositeFactory->SourceAnimation = Sequence;
	UAnimComposite* Composite = CreateWithFactory<UAnimComposite>(CompositeFactory, TEXT("/Game/Anim/AC_Test"));
	ASSERT_NE(Composite, nullptr);
	EXPECT_EQ(Composite->AnimationTrack.AnimSegments.Num(), 1);
}

TEST_F(AnimationAssetTest, SegmentLengthsFollowLoopsRatesAndTheAnimationsRateScale)
{
	// One segment setup with the length it should have.
	struct FCase
	{
		float Start, End, Rate, RateScale;
		int32 Loops;
		float Expected;
		const char* Why;
	};
	// The rows follow loops * (end - start) / |rate * rate scale|, with a zero rate taken as 1.
	// The second row gives 3 * (1.5 - 0.5) / 1 = 3, and the fifth 1 * 2 / |2 * 0.5| = 2. The sign
	// of the rate sets the direction and not the length.
	const FCase Cases[] = {
		{0.f, 2.f, 1.f, 1.f, 1, 2.f, "whole animation once"},
		{0.5f, 1.5f, 1.f, 1.f, 3, 3.f, "a part, three times"},
		{0.f, 2.f, 2.f, 1.f, 1, 1.f, "twice as fast"},
		{0.f, 2.f, -2.f, 1.f, 1, 1.f, "backwards takes as long"},
		{0.f, 2.f, 2.f, 0.5f, 1, 2.f, "rate times the rate scale"},
		{0.f, 2.f, 0.f, 1.f, 1, 2.f, "a zero rate counts as 1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The rate scale belongs to the sequence, which the rows share, so each row has to set it,
		// even to 1.
		Sequence->RateScale = Case.RateScale;
		FAnimSegment Segment;
		// Passing true resets the segment's range, rate and loop count from the animation, so the
		// row's own values must be written after this call.
		Segment.SetAnimReference(Sequence, true);
		Segment.AnimStartTime = Case.Start;
		Segment.AnimEndTime = Case.End;
		Segment.AnimPlayRate = Case.Rate;
		Segment.LoopingCount = Case.Loops;
		EXPECT_FLOAT_EQ(Segment.GetLength(), Case.Expected);
	}
}

TEST_F(AnimationAssetTest, NotifiesTracksAndSlotsSaveAndLoadBack)
{
	Sequence->InitializeNotifyTrack();
	// InitializeNotifyTrack made the first track, named 1. This second one has index 1, which
	// State uses below.
	Sequence->AnimNotifyTracks.Add(FAnimNotifyTrack(TEXT("2"), FLinearColor::White));
	// Has neither a notify object nor a state object, so its name is all that identifies it.
	FAnimNotifyEvent Named;
	Named.Link(Sequence, 1.5f);
	Named.SetTime(1.5f);
	Named.NotifyName = TEXT("Footstep");
	Sequence->Notifies.Add(Named);
	FAnimNotifyEvent State;
	State.Link(Sequence, 0.5f);
	State.SetTime(0.5f);
	State.TrackIndex = 1;
	// The sequence is the outer, so the state object is saved inside the sequence's package along
	// with the event that refers to it.
	State.NotifyStateClass = NewObject<UAnimNotifyState_Trail>(Sequence, UAnimNotifyState_Trail::StaticClass(), NAME_None, RF_Transactional);
	State.NotifyName = TEXT("Trail");
	State.SetDuration(0.25f);
	// The end link has to agree with the duration: 0.5 + 0.25 = 0.75.
	State.EndLink.Link(Sequence, 0.75f);
	Sequence->Notifies.Add(State);
	FAnimNotifyEvent Instant;
	Instant.Link(Sequence, 0.5f);
	Instant.SetTime(0.5f);
	Instant.Notify = NewObject<UAnimNotify_PlaySound>(Sequence, UAnimNotify_PlaySound::StaticClass(), NAME_None, RF_Transactional);
	Sequence->Notifies.Add(Instant);
	// Sorts the notifies by time, then by track, and rebuilds each track's list. They were added
	// as 1.5, 0.5 on track 1 and 0.5 on track 0, and come out in the reverse order. Indices taken
	// before this call no longer fit.
	Sequence->RefreshCacheData();
	ASSERT_EQ(Sequence->Notifies.Num(), 3);
	EXPECT_EQ(Sequence->Notifies[0].Notify.Get(), Instant.Notify.Get()) << "same time: lower track first";
	EXPECT_EQ(Sequence->Notifies[1].NotifyName, FName(TEXT("Trail")));
	EXPECT_EQ(Sequence->Notifies[2].NotifyName, FName(TEXT("Footstep")));
	EXPECT_EQ(Sequence->AnimNotifyTracks[0].TrackName, FName(TEXT("1")));
	// Footstep and the sound notify were given no track index, so both fall on track 0.
	EXPECT_EQ(Sequence->AnimNotifyTracks[0].Notifies.Num(), 2);
	Skeleton->RegisterSlotNode(TEXT("UpperBody"));
	Skeleton->AddNewAnimationNotify(TEXT("Footstep"));
	// The copy that SetUp wrote to disk has neither the slot nor the notify name.
	ASSERT_TRUE(SaveTestAsset(Skeleton));

	UAnimSequence* Loaded = SaveAndReload(Sequence);
	ASSERT_NE(Loaded, nullptr);
	ASSERT_EQ(Loaded->Notifies.Num(), 3);
	EXPECT_TRUE(Loaded->Notifies[0].Notify && Loaded->Notifies[0].Notify->IsA<UAnimNotify_PlaySound>());
	// The notify object must come back inside the loaded sequence, not as a reference to some
	// other package.
	EXPECT_EQ(Loaded->Notifies[0].Notify->GetOuter(), Loaded);
	EXPECT_EQ(Loaded->Notifies[0].Notify->GetNotifyName(), TEXT("PlaySound"));
	ASSERT_NE(Loaded->Notifies[1].NotifyStateClass, nullptr);
	EXPECT_FLOAT_EQ(Loaded->Notifies[1].GetTriggerTime(), 0.5f);
	EXPECT_FLOAT_EQ(Loaded->Notifies[1].GetDuration(), 0.25f);
	EXPECT_EQ(Loaded->Notifies[1].TrackIndex, 1);
	EXPECT_EQ(Loaded->Notifies[2].NotifyName, FName(TEXT("Footstep")));
	EXPECT_FLOAT_EQ(Loaded->Notifies[2].GetDuration(), 0.f) << "a named notify has no duration";
	EXPECT_EQ(Loaded->AnimNotifyTracks.Num(), 2);
	ASSERT_NE(Loaded->GetDataModel(), nullptr);

	USkeleton* LoadedSkeleton = SaveAndReload(Loaded->GetSkeleton());
	ASSERT_NE(LoadedSkeleton, nullptr);
	// Slot names are FNames, so the lower-case spelling finds UpperBody.
	EXPECT_TRUE(LoadedSkeleton->ContainsSlotName(TEXT("upperbody")));
	EXPECT_TRUE(LoadedSkeleton->AnimationNotifies.Contains(FName(TEXT("Footstep"))));
}

TEST_F(AnimationAssetTest, BlendSpaceSamplesStayInsideTheAxesApartFromEachOtherAndLoadBack)
{
	UBlendSpaceFactoryNew* Factory = NewObject<UBlendSpaceFactoryNew>();
	Factory->TargetSkeleton = Skeleton;
	UBlendSpace* BlendSpace = CreateWithFactory<UBlendSpace>(Factory, TEXT("/Game/Anim/BS_Test"));
	ASSERT_NE(BlendSpace, nullptr);
	EXPECT_EQ(BlendSpace->GetBlendParameter(0).DisplayName, TEXT("None"));
	EXPECT_EQ(BlendSpace->GetBlendParameter(0).GridNum, 4);
	// The axes are reached by reflection as one property holding a fixed array of three, so
	// ArrayDim is 3 and the index passed below picks the element.
	FProperty* Axes = BlendSpace->GetClass()->FindPropertyByName(TEXT("BlendParameters"));
	ASSERT_NE(Axes, nullptr);
	EXPECT_EQ(Axes->ArrayDim, 3);
	ASSERT_NE(CastField<FStructProperty>(Axes), nullptr);
	// Index 1 is the second axis. The pointer leads into the blend space itself, so the writes
	// below take effect directly and send no change event. The range must be widened before the
	// samples with y at -180 and 90 are added.
	FBlendParameter* Y = Axes->ContainerPtrToValuePtr<FBlendParameter>(BlendSpace, 1);
	Y->DisplayName = TEXT("Direction");
	Y->Min = -180.f;
	Y->Max = 180.f;

	EXPECT_EQ(BlendSpace->AddSample(Sequence, FVector(50, 0, 0)), 0);
	// Lies on the edge of both axes, x at 100 and y at -180, and is accepted: the limits are part
	// of the range.
	EXPECT_EQ(BlendSpace->AddSample(Sequence, FVector(100, -180, 0)), 1);
	EXPECT_EQ(BlendSpace->AddSample(Sequence, FVector(101, 0, 0)), INDEX_NONE) << "outside the x range";
	EXPECT_EQ(BlendSpace->AddSample(Sequence, FVector(50, 0, 0)), INDEX_NONE) << "on another sample";
	EXPECT_FALSE(BlendSpace->EditSampleValue(0, FVector(100, -180, 0))) << "onto another sample";
	// Moving sample 0 away from (50, 0, 0) is allowed because the new point is within the axes and
	// no other sample is there. The refused edit before it left the sample unchanged.
	EXPECT_TRUE(BlendSpace->EditSampleValue(0, FVector(0, 90, 0)));
	EXPECT_EQ(BlendSpace->AddSample(Sequence, FVector(25, 0, 0)), 2);
	// The three samples are (0, 90), (100, -180) and (25, 0). Deleting index 0 moves the last one
	// into its place, leaving (25, 0) and (100, -180), so index 2 is out of range in the next
	// call. Indices held across a deletion may point to another sample.
	EXPECT_TRUE(BlendSpace->DeleteSample(0));
	EXPECT_FALSE(BlendSpace->DeleteSample(2));
	ASSERT_EQ(BlendSpace->GetNumberOfBlendSamples(), 2);
	EXPECT_EQ(BlendSpace->GetBlendSample(0).SampleValue, FVector(25, 0, 0)) << "the last sample takes the deleted one's place";
	BlendSpace->ValidateSampleData();
	// Both remaining samples play the 2-second sequence, so the blended length is 2 whatever their
	// weights.
	EXPECT_FLOAT_EQ(BlendSpace->AnimLength, 2.f);

	UBlendSpace* Loaded = SaveAndReload(BlendSpace);
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->GetBlendParameter(1).DisplayName, TEXT("Direction"));
	EXPECT_FLOAT_EQ(Loaded->GetBlendParameter(1).Min, -180.f);
	ASSERT_EQ(Loaded->GetNumberOfBlendSamples(), 2);
	// Sample order survives the reload: index 1 is still the corner sample that the deletion did
	// not move.
	EXPECT_EQ(Loaded->GetBlendSample(1).SampleValue, FVector(100, -180, 0));
	EXPECT_NE(Loaded->GetBlendSample(1).Animation, nullptr);
}
