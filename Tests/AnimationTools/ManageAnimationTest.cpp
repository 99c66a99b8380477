/*
 * Sends manage_animation calls against the sample assets and checks three things: the reply, the
 * asset in memory and the asset as saved. The fixture turns an asset path and JSON operations into
 * a call; Run narrows a batch to its one result, Structure reads an asset through "get", and
 * Reloaded drops the loaded package so that the next load shows what reached the file. Many tests
 * are tables whose cases run in order on one asset, so a case starts from what the earlier ones
 * left. Replies are compared as whole JSON text, including field order and the digits of floats.
 */
#include "Animation/AnimComposite.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimNotifies/AnimNotifyState_Trail.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace1D.h"
#include "Animation/Skeleton.h"
#include "Editor/Transactor.h"
#include "Factories/AnimCompositeFactory.h"
#include "Factories/AnimMontageFactory.h"
#include "Factories/BlendSpaceFactory1D.h"
#include "GameThreadPump.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"
#include <atomic>
#include <thread>

// The animation asset tool on a copy of the sample project, through the real tool server with its token.
//
// Sample assets (SK_Hero): A_Idle 2 s, A_Walk 1 s (named notifies "Footstep" at 0.25 and 0.75), A_Run 0.5 s,
// AM_Hero_Dash (A_Run on "DefaultSlot", section "Default"), BS_Hero_Locomotion (Speed 0..600, Direction -180..180;
// samples at x 0, 200, 600), the Blueprint notify AN_Footstep; SK_Creature with A_Creature_Idle, incompatible.
namespace
{
	// Object paths, with the object's name after the dot. The tool also accepts the package path
	// alone, but its replies use this longer form, so these constants serve both as input and as
	// expected output.
	const TCHAR* const IdlePath = TEXT("/Game/Characters/Animations/A_Idle.A_Idle");
	const TCHAR* const WalkPath = TEXT("/Game/Characters/Animations/A_Walk.A_Walk");
	const TCHAR* const RunPath = TEXT("/Game/Characters/Animations/A_Run.A_Run");
	const TCHAR* const DashPath = TEXT("/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash");
	const TCHAR* const LocomotionPath = TEXT("/Game/Characters/Animations/BS_Hero_Locomotion.BS_Hero_Locomotion");
	const TCHAR* const CreatureIdlePath = TEXT("/Game/Creatures/A_Creature_Idle.A_Creature_Idle");

	// Wraps the tool call of the base fixture. Edits stay in the project copy for the rest of a
	// test, so cases that use the same asset build on each other.
	class ManageAnimationTest : public FSampleProjectToolTest
	{
	protected:
		/** The data of a successful call on the asset with the operations (a JSON array text). */
		TSharedRef<FJsonObject> Manage(const TCHAR* Asset, const FString& Operations) const
		{
			// Both strings are pasted into the request as they are, so Asset must need no JSON
			// escaping and Operations must be a complete JSON array.
			return Data("manage_animation", FString::Printf(TEXT("{\"asset\": \"%s\", \"operations\": %s}"), Asset, *Operations));
		}

		/** The result of a batch of one operation (a JSON object text). */
		TSharedPtr<FJsonObject> Run(const TCHAR* Asset, const FString& Operation) const
		{
			const TArray<TSharedPtr<FJsonValue>> Results = Manage(Asset, TEXT("[") + Operation + TEXT("]"))->GetArrayField(TEXT("results"));
			// An entry that is no object yields no result, so the count can differ from one. An
			// empty object is returned then, and the caller's comparison fails instead of reading
			// past the array.
			return Results.Num() == 1 ? Results[0]->AsObject() : MakeShared<FJsonObject>();
		}

		/** The "structure" of a "get". */
		TSharedPtr<FJsonObject> Structure(const TCHAR* Asset) const { return Run(Asset, TEXT(R"({"action": "get"})"))->GetObjectField(TEXT("structure")); }

		/** A new asset of the factory in its own package, saved; moved away after the test. */
		template <typename T>
		T* MakeAsset(UFactory* Factory, const TCHAR* PackageName)
		{
			// Recorded before the asset is made, so the package is cleaned up even if a later step
			// fails.
			MadePackages.Add(PackageName);
			// The object takes the package's short name: AM_Empty in its package becomes
			// AM_Empty.AM_Empty. Public and standalone make it an asset that other packages can
			// use and that stays without references; transactional lets its edits be recorded for
			// undo.
			UObject* Made = Factory->FactoryCreateNew(Factory->GetSupportedClass(), CreatePackage(PackageName), FName(FPackageName::GetShortName(PackageName)),
				RF_Public | RF_Standalone | RF_Transactional, nullptr, GWarn);
			// A failure is recorded but does not stop here, since ASSERT cannot be used where a
			// value is returned. Callers check the pointer, which is null when nothing was made or
			// the class is another one.
			EXPECT_TRUE(Made && SaveTestAsset(Made));
			return Cast<T>(Made);
		}

		// Asked for at each use instead of being kept, so a caller gets the skeleton that is
		// loaded at that moment.
		static USkeleton* Hero() { return LoadObject<USkeleton>(nullptr, TEXT("/Game/Characters/SK_Hero.SK_Hero")); }

		// Loads an asset from its file instead of returning the copy in memory. Pointers to the
		// asset taken before this call must not be used after it, because its package has been
		// unloaded.
		template <typename T>
		static T* Reloaded(const TCHAR* ObjectPath)
		{
			UnloadTestPackage(*FPackageName::ObjectPathToPackageName(FString(ObjectPath)));
			return LoadObject<T>(nullptr, ObjectPath);
		}
	};

	// Reads a string field for a comparison. A missing object or field becomes "<absent>", so it
	// cannot be taken for a field that is there but empty.
	FString Field(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name)
	{
		FString Value;
		return Object.IsValid() && Object->TryGetStringField(Name, Value) ? Value : FString(TEXT("<absent>"));
	}

	/** "code: message" of a failed result, or "ok". */
	FString Outcome(const TSharedPtr<FJsonObject>& Result)
	{
		return Result->GetBoolField(TEXT("success")) ? FString(TEXT("ok")) : Field(Result, TEXT("error_code")) + TEXT(": ") + Field(Result, TEXT("error"));
	}

	// Start times in the order of the segments. Comparing the whole list shows both the order and
	// whether the segments lie end to end.
	TArray<float> StartPositions(const FAnimTrack& Track)
	{
		TArray<float> Out;
		for (const FAnimSegment& Segment : Track.AnimSegments)
		{
			Out.Add(Segment.StartPos);
		}
		return Out;
	}
}

// Faults in the request itself are answered with one error and no list of results, unlike a
// failing operation inside a valid batch. Neither the undo history nor the file of the montage may
// change.
TEST_F(ManageAnimationTest, RequestFaultsFailTheWholeCallAndTouchNothing)
{
	// The file is compared by its content before and after, which would also reveal a save that
	// wrote something else while leaving the loaded asset as it was.
	const FString DashFile = Project.PackageFile(TEXT("/Game/Characters/Animations/AM_Hero_Dash"));
	FString Before;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Before, *DashFile));
	struct FCase
	{
		const TCHAR* Reason;
		FString Body;
		const TCHAR* Code;
		const TCHAR* Message;
	};
	// A missing, empty or wrongly typed 'operations' gives the same message, and so do a missing
	// and an empty 'asset'. The skeleton exists but is no animation asset, which is reported apart
	// from an asset that is not there.
	const FCase Cases[] = {
		{TEXT("not JSON"), TEXT("{nope"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON")},
		{TEXT("no asset"), TEXT(R"({"operations": [{"action": "get"}]})"), TEXT("MISSING_FIELD"), TEXT("'asset' field is required")},
		{TEXT("empty asset"), TEXT(R"({"asset": "", "operations": [{"action": "get"}]})"), TEXT("MISSING_FIELD"), TEXT("'asset' field is required")},
		{TEXT("nothing there"), TEXT(R"({"asset": "/Game/Nope.Nope", "operations": [{"action": "get"}]})"), TEXT("ASSET_NOT_FOUND"),
			TEXT("Animation asset not found: /Game/Nope.Nope")},
		{TEXT("a skeleton is no animation asset"), TEXT(R"({"asset": "/Game/Characters/SK_Hero.SK_Hero", "operations": [{"action": "get"}]})"),
			TEXT("UNSUPPORTED_ASSET"), TEXT("manage_animation does not support '/Game/Characters/SK_Hero.SK_Hero' (a Skeleton)")},
		{TEXT("no operations"), FString::Printf(TEXT(R"({"asset": "%s"})"), DashPath), TEXT("MISSING_FIELD"), TEXT("'operations' must be a non-empty array")},
		{TEXT("empty operations"), FString::Printf(TEXT(R"({"asset": "%s", "operations": []})"), DashPath), TEXT("MISSING_FIELD"),
			TEXT("'operations' must be a non-empty array")},
		{TEXT("operations not a list"), FString::Printf(TEXT(R"({"asset": "%s", "operations": {"action": "add_section", "name": "X"}})"), DashPath),
			TEXT("MISSING_FIELD"), TEXT("'operations' must be a non-empty array")},
	};
	// Taken before the first request, so a transaction opened by any of the cases would show in
	// the comparison below.
	const int32 Steps = GEditor->Trans->GetQueueLength();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// The qualifier is needed: the variable's own name is already in scope in its initialiser
		// and hides the fixture's method.
		const TSharedRef<FJsonObject> Error = this->Error("manage_animation", Case.Body);
		EXPECT_EQ(Field(Error, TEXT("error_code")), Case.Code);
		EXPECT_EQ(Field(Error, TEXT("message")), Case.Message);
	}
	// The error for an unknown asset also carries hints on what to pass or do instead, in this
	// order.
	EXPECT_EQ(Strings(*Error("manage_animation", TEXT(R"({"asset": "/Game/Nope.Nope", "operations": [{"action": "get"}]})")), TEXT("suggestions")),
		(TArray<FString>{TEXT("Pass the full path to a montage, composite, anim sequence, or blend space."), TEXT("Create it first with create_asset.")}));
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Steps) << "no undo step";
	FString After;
	ASSERT_TRUE(FFileHelper::LoadFileToString(After, *DashFile));
	EXPECT_EQ(After, Before);
}

// Names that an FName cannot hold, or that could not be read on screen, are refused, and so are
// loop counts below one or with a fraction. The cases run on one montage, which must end as it
// began.
TEST_F(ManageAnimationTest, MontageNamesAndLoopCountsTheEngineCannotHoldAreRefusedAndNothingIsSaved)
{
	const FString DashFile = Project.PackageFile(TEXT("/Game/Characters/Animations/AM_Hero_Dash"));
	FString Before;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Before, *DashFile));
	// One over the engine's longest name, and within the request's string cap (longer text is refused as a whole request).
	const FString Long = FString::ChrN(1024, TEXT('S'));
	// The names tried are 1024 characters long, one more than the 1023 that the message states as
	// the limit.
	auto TooLong = [](const TCHAR* What) { return FString::Printf(TEXT("INVALID_NAME: Invalid %s: it is 1024 characters long; a name holds at most 1023"), What); };
	auto Hidden = [](const TCHAR* What) {
		return FString::Printf(
			TEXT("INVALID_NAME: Invalid %s 'Up\\u202EBody': it holds U+202E at position 2; names may not hold control characters, text-direction marks or zero-width characters"),
			What);
	};
	struct FCase
	{
		const TCHAR* Reason;
		FString Operation;
		FString Outcome;
	};
	// The four kinds of name, slot, section, sync group and notify, go through the same length
	// check with their own label. Loop counts fail for two different reasons: 0 and -1 are whole
	// but too small, while 2.5 is not a whole number.
	const FCase Cases[] = {
		{TEXT("a slot name past the engine's length, which would become None"), FString::Printf(TEXT(R"({"action": "add_slot_track", "slot_name": "%s"})"), *Long),
			TooLong(TEXT("slot name"))},
		{TEXT("the engine's empty name as a slot"), TEXT(R"({"action": "add_slot_track", "slot_name": "none"})"),
			TEXT("INVALID_NAME: Invalid slot name 'none': a slot needs a name other than None")},
		{TEXT("a slot name with a text-direction override"), TEXT(R"({"action": "add_slot_track", "slot_name": "Up\u202EBody"})"),
			Hidden(TEXT("slot name"))},
		{TEXT("a section name past the engine's length"), FString::Printf(TEXT(R"({"action": "add_section", "name": "%s", "start_time": 0.1})"), *Long),
			TooLong(TEXT("section name"))},
		{TEXT("a sync group name past the engine's length"), FString::Printf(TEXT(R"({"action": "set_sync_group", "group": "%s"})"), *Long), TooLong(TEXT("sync group name"))},
		{TEXT("a notify name past the engine's length"), FString::Printf(TEXT(R"({"action": "add_notify", "name": "%s", "time": 0.1})"), *Long),
			TooLong(TEXT("notify name"))},
		{TEXT("a segment played no times"), FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "loop_count": 0})"), WalkPath),
			TEXT("INVALID_VALUE: 'loop_count' must be at least 1 (got 0)")},
		{TEXT("a segment played a negative number of times"), FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "loop_count": -1})"), WalkPath),
			TEXT("INVALID_VALUE: 'loop_count' must be at least 1 (got -1)")},
		{TEXT("a fraction of a loop is refused, not cut"), FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "loop_count": 2.5})"), WalkPath),
			TEXT("INVALID_VALUE: 'loop_count' must be a whole number from -2147483648 to 2147483647")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// FString compares without regard to case, so the texts are turned into std::string to
		// compare them exactly.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Outcome(Run(DashPath, Case.Operation)))), std::string(TCHAR_TO_UTF8(*Case.Outcome)));
	}
	FString After;
	ASSERT_TRUE(FFileHelper::LoadFileToString(After, *DashFile));
	EXPECT_EQ(After, Before) << "nothing was saved";
	// Besides the identical file, the reloaded montage must still have its single slot, segment
	// and section and no sync group.
	const UAnimMontage* Montage = Reloaded<UAnimMontage>(DashPath);
	ASSERT_NE(Montage, nullptr);
	ASSERT_EQ(Montage->SlotAnimTracks.Num(), 1);
	EXPECT_EQ(Montage->SlotAnimTracks[0].SlotName, FName(TEXT("DefaultSlot")));
	EXPECT_EQ(Montage->SlotAnimTracks[0].AnimTrack.AnimSegments.Num(), 1);
	EXPECT_EQ(Montage->CompositeSections.Num(), 1);
	EXPECT_TRUE(Montage->SyncGroup.IsNone());
}

// Edits one montage step by step and then reads it back from its file, first through the engine's
// own fields and then through "get". Each call is a batch of its own, so each edit has to be saved
// for the next checks to hold.
TEST_F(ManageAnimationTest, MontageSlotsSegmentsSectionsAndSyncGroupAreEditedSavedAndDescribed)
{
	EXPECT_EQ(Outcome(Run(DashPath, TEXT(R"({"action": "add_slot_track", "slot_name": "UpperBody"})"))), TEXT("ok"));
	// A slot has to be known to the skeleton as well as to the montage, so adding the track also
	// registers the name there.
	EXPECT_TRUE(Hero()->ContainsSlotName(TEXT("UpperBody")));
	// The slot is named in another case than it was created with; the lookup must still find it
	// and not report an unknown slot.
	const TSharedPtr<FJsonObject> Segment = Run(DashPath, FString::Printf(TEXT(R"({"action": "add_segment", "slot": "upperbody", "animation": "%s"})"), WalkPath));
	EXPECT_EQ(Outcome(Segment), TEXT("ok"));
	EXPECT_EQ(Field(Segment, TEXT("slot")), TEXT("UpperBody"));
	// The section names itself as its successor, so the link has to be made after the section
	// exists. It gets index 1, behind Default.
	const TSharedPtr<FJsonObject> Section = Run(DashPath, TEXT(R"({"action": "add_section", "name": "Loop", "start_time": 0, "next_section": "Loop"})"));
	EXPECT_EQ(ToText(Section.ToSharedRef()), TEXT(R"({"action":"add_section","success":true,"section":"Loop","index":1})"));
	EXPECT_EQ(ToText(Run(DashPath, TEXT(R"({"action": "set_sync_group", "group": "Locomotion", "slot_index": 0})")).ToSharedRef()),
		TEXT(R"({"action":"set_sync_group","success":true,"sync_group":"Locomotion","sync_slot_index":0})"));
	// Slot names are one and the same without regard to case, so this spelling counts as a repeat
	// and adds no third track.
	EXPECT_EQ(Outcome(Run(DashPath, TEXT(R"({"action": "add_slot_track", "slot_name": "upperBODY"})"))), TEXT("SLOT_EXISTS: Slot 'upperBODY' already exists"));

	// Read back from the saved file.
	UAnimMontage* Montage = Reloaded<UAnimMontage>(DashPath);
	ASSERT_NE(Montage, nullptr);
	// DefaultSlot and UpperBody: the refused repeat has left no track behind.
	ASSERT_EQ(Montage->SlotAnimTracks.Num(), 2);
	EXPECT_EQ(Montage->SlotAnimTracks[1].AnimTrack.AnimSegments[0].GetAnimReference()->GetPathName(), WalkPath);
	EXPECT_EQ(Montage->SyncGroup, FName(TEXT("Locomotion")));
	EXPECT_EQ(Montage->CompositeSections[1].NextSectionName, FName(TEXT("Loop")));
	// DefaultSlot holds A_Run, 0.5 s, and UpperBody holds A_Walk, 1 s, so the montage has grown
	// from 0.5 s to 1 s.
	EXPECT_FLOAT_EQ(Montage->GetPlayLength(), 1.f) << "the longest slot track";
	// Default now leads on to Loop although only Loop was given a successor. Each segment lists
	// the part of the animation it plays, its rate and its loops, which together give its length.
	EXPECT_EQ(ToText(Structure(DashPath).ToSharedRef()),
		FString(TEXT(R"({"asset":"/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash","class":"AnimMontage","kind":"montage","length":1,)"))
			+ TEXT(R"("skeleton":"/Game/Characters/SK_Hero.SK_Hero","sync_group":"Locomotion","sync_slot_index":0,"slots":[)")
			+ TEXT(R"({"slot":"DefaultSlot","segments":[{"index":0,"animation":"/Game/Characters/Animations/A_Run.A_Run","start_pos":0,"anim_start":0,)")
			+ TEXT(R"("anim_end":0.5,"play_rate":1,"loop_count":1}]},)")
			+ TEXT(R"({"slot":"UpperBody","segments":[{"index":0,"animation":"/Game/Characters/Animations/A_Walk.A_Walk","start_pos":0,"anim_start":0,)")
			+ TEXT(R"("anim_end":1,"play_rate":1,"loop_count":1}]}],)")
			+ TEXT(R"("sections":[{"name":"Default","start_time":0,"next_section":"Loop"},{"name":"Loop","start_time":0,"next_section":"Loop"}],"notifies":[]})"));
}

// Segments on a track leave no gaps: after an insertion or removal the start positions are worked
// out again from the lengths. A segment lasts (end - start) / play rate * loops.
TEST_F(ManageAnimationTest, SegmentsAreInsertedClampedAndRepackedEndToEnd)
{
	UAnimMontageFactory* Factory = NewObject<UAnimMontageFactory>();
	Factory->TargetSkeleton = Hero();
	// Starts from a montage without slot tracks, so the first case has to create one.
	ASSERT_NE(MakeAsset<UAnimMontage>(Factory, TEXT("/Game/Characters/Animations/AM_Empty")), nullptr);
	const TCHAR* Empty = TEXT("/Game/Characters/Animations/AM_Empty.AM_Empty");
	struct FCase
	{
		const TCHAR* Reason;
		FString Operation;
		FString Expected;
		// Where the segments of the track start once the case has run; a refused case repeats the
		// list of the case before it.
		TArray<float> Starts;
	};
	// Run, 0.5 s, starts at 0. Idle, 2 s, goes in front and moves Run to 2. Walk at rate 2 lasts
	// 0.5 s and is appended at 2.5. One second of Idle played twice lasts 2 s; inserted at index
	// 1, it starts at 2 and moves Run to 4 and Walk to 4.5. Removing the first segment shifts the
	// rest back to 0, 2 and 2.5. An omitted end_time is the animation's length, hence the 2.0 in
	// the error for a start at 3.
	const FCase Cases[] = {
		{TEXT("no slot and no tracks: DefaultSlot is made"), FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s"})"), RunPath),
			TEXT(R"({"action":"add_segment","success":true,"index":0,"slot":"DefaultSlot","start_pos":0})"), {0.f}},
		{TEXT("a negative insert_at inserts first"), FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "insert_at": -5})"), IdlePath),
			TEXT(R"({"action":"add_segment","success":true,"index":0,"slot":"DefaultSlot","start_pos":0})"), {0.f, 2.f}},
		{TEXT("insert_at past the end appends"),
			FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "insert_at": 99, "loop_count": 1, "play_rate": 2})"), WalkPath),
			TEXT(R"({"action":"add_segment","success":true,"index":2,"slot":"DefaultSlot","start_pos":2.5})"), {0.f, 2.f, 2.5f}},
		{TEXT("a part of an animation, looped"),
			FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "insert_at": 1, "start_time": 0.5, "end_time": 1.5, "loop_count": 2})"), IdlePath),
			TEXT(R"({"action":"add_segment","success":true,"index":1,"slot":"DefaultSlot","start_pos":2})"), {0.f, 2.f, 4.f, 4.5f}},
		{TEXT("removing the first moves the rest to the front"), TEXT(R"({"action": "remove_segment", "slot": "defaultslot", "index": 0})"),
			TEXT(R"({"action":"remove_segment","success":true,"removed_index":0})"), {0.f, 2.f, 2.5f}},
		{TEXT("an end before the start is refused"),
			FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "start_time": 1.5, "end_time": 0.5})"), IdlePath),
			TEXT(R"J({"action":"add_segment","success":false,"error_code":"INVALID_SEGMENT_TIMES","error":"'end_time' (0.5) must not be before 'start_time' (1.5)"})J"),
			{0.f, 2.f, 2.5f}},
		{TEXT("a start past the animation's end is refused too"), FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "start_time": 3})"), IdlePath),
			TEXT(R"J({"action":"add_segment","success":false,"error_code":"INVALID_SEGMENT_TIMES","error":"'end_time' (2.0) must not be before 'start_time' (3.0)"})J"),
			{0.f, 2.f, 2.5f}},
		{TEXT("an index past the int range is refused, not cut to its end"), TEXT(R"({"action": "remove_segment", "slot": "DefaultSlot", "index": 1e20})"),
			TEXT(R"J({"action":"remove_segment","success":false,"error_code":"INVALID_VALUE","error":"'index' must be a whole number from -2147483648 to 2147483647"})J"),
			{0.f, 2.f, 2.5f}},
		{TEXT("no slot named"), TEXT(R"({"action": "remove_segment", "index": 0})"),
			TEXT(R"({"action":"remove_segment","success":false,"error_code":"SLOT_NOT_FOUND","error":"slot 'None' not found"})"), {0.f, 2.f, 2.5f}},
		{TEXT("unknown slot"), FString::Printf(TEXT(R"({"action": "add_segment", "slot": "Legs", "animation": "%s"})"), IdlePath),
			TEXT(R"({"action":"add_segment","success":false,"error_code":"SLOT_NOT_FOUND","error":"slot 'Legs' not found"})"), {0.f, 2.f, 2.5f}},
		{TEXT("a montage is no sequence"), FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s"})"), DashPath),
			FString::Printf(TEXT(R"({"action":"add_segment","success":false,"error_code":"ANIM_NOT_FOUND","error":"animation not found: '%s'"})"), DashPath),
			{0.f, 2.f, 2.5f}},
		{TEXT("another skeleton"), FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s"})"), CreatureIdlePath),
			FString::Printf(TEXT(R"({"action":"add_segment","success":false,"error_code":"SKELETON_MISMATCH","error":"'%s' uses an incompatible skeleton"})"),
				CreatureIdlePath),
			{0.f, 2.f, 2.5f}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Cases run in table order on the same montage, so adding, removing or moving one changes
		// the expected positions of those after it.
		EXPECT_EQ(ToText(Run(Empty, Case.Operation).ToSharedRef()), Case.Expected);
		const UAnimMontage* Montage = LoadObject<UAnimMontage>(nullptr, Empty);
		// One track throughout: naming the unknown slot Legs is refused and does not create it.
		ASSERT_EQ(Montage->SlotAnimTracks.Num(), 1);
		EXPECT_EQ(StartPositions(Montage->SlotAnimTracks[0].AnimTrack), Case.Starts);
	}
	UAnimMontage* Saved = Reloaded<UAnimMontage>(Empty);
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(StartPositions(Saved->SlotAnimTracks[0].AnimTrack), (TArray<float>{0.f, 2.f, 2.5f}));
	// The looped part of Idle takes 2 s, Run 0.5 s and Walk at double rate 0.5 s.
	EXPECT_FLOAT_EQ(Saved->GetPlayLength(), 3.f);
	EXPECT_TRUE(Hero()->ContainsSlotName(TEXT("DefaultSlot")));

	// This montage has a single segment, so index 1 is the first one past the end and the message
	// gives 0..0 as the range.
	const TSharedPtr<FJsonObject> OnEmptyTrack = Run(DashPath, TEXT(R"({"action": "remove_segment", "slot": "DefaultSlot", "index": 1})"));
	EXPECT_EQ(Outcome(OnEmptyTrack), TEXT("INDEX_OUT_OF_RANGE: segment index 1 out of range (0..0)"));
}

// Covers an asset that another tool made moments before, addressed by its package path. That path
// must resolve to the montage inside, so that the edit is applied and saved.
TEST_F(ManageAnimationTest, AMontageMadeInThisSessionIsEditedByItsPackagePath)
{
	// The tool makes this package, not MakeAsset, so it has to be listed for cleanup by hand.
	MadePackages.Add(TEXT("/Game/Characters/Animations/AM_Fresh"));
	const TSharedRef<FJsonObject> Made = Data("create_asset",
		TEXT(R"({"asset_type": "AnimMontage", "name": "AM_Fresh", "path": "/Game/Characters/Animations", "skeleton": "/Game/Characters/SK_Hero"})"));
	EXPECT_EQ(Field(Made, TEXT("asset_path")), TEXT("/Game/Characters/Animations/AM_Fresh.AM_Fresh"));

	// The package path every other tool takes names the montage, not its package.
	const TCHAR* const PackagePath = TEXT("/Game/Characters/Animations/AM_Fresh");
	EXPECT_EQ(Outcome(Run(PackagePath, TEXT(R"({"action": "add_section", "name": "Intro", "start_time": 0})"))), TEXT("ok"));

	UAnimMontage* Montage = Reloaded<UAnimMontage>(TEXT("/Game/Characters/Animations/AM_Fresh.AM_Fresh"));
	ASSERT_NE(Montage, nullptr);
	TArray<FString> Sections;
	for (const FCompositeSection& Section : Montage->CompositeSections)
	{
		Sections.Add(Section.SectionName.ToString());
	}
	// Intro is the only section in the saved file: the new montage has brought none of its own.
	EXPECT_EQ(FString::Join(Sections, TEXT(",")), TEXT("Intro"));
}

// A composite has one track and no slots, so segment operations work on it without a slot name.
// The table then gives each kind of asset an operation of another group and expects the type
// error.
TEST_F(ManageAnimationTest, CompositesTakeSegmentsOnTheirTrackAndOtherKindsRefuseTheWrongGroup)
{
	UAnimCompositeFactory* Factory = NewObject<UAnimCompositeFactory>();
	Factory->TargetSkeleton = Hero();
	ASSERT_NE(MakeAsset<UAnimComposite>(Factory, TEXT("/Game/Characters/Animations/AC_Combo")), nullptr);
	const TCHAR* Combo = TEXT("/Game/Characters/Animations/AC_Combo.AC_Combo");
	// Both segments go into one batch, so the second has to see the first: A_Walk lasts 1 s, which
	// puts A_Run at 1 and makes the composite 1.5 s long.
	const TSharedRef<FJsonObject> Batch = Manage(Combo, FString::Printf(TEXT(R"([{"action": "add_segment", "animation": "%s"}, {"action": "add_segment", "animation": "%s"}])"),
		WalkPath, RunPath));
	EXPECT_EQ(ToText(Batch->GetArrayField(TEXT("results"))[1]->AsObject().ToSharedRef()), TEXT(R"({"action":"add_segment","success":true,"index":1,"start_pos":1})"))
		<< "no slot on a composite";
	// Segments of a composite are listed with index, animation and start only, directly under the
	// asset instead of under slots.
	EXPECT_EQ(ToText(Structure(Combo).ToSharedRef()),
		FString(TEXT(R"({"asset":"/Game/Characters/Animations/AC_Combo.AC_Combo","class":"AnimComposite","kind":"composite","length":1.5,)"))
			+ TEXT(R"("skeleton":"/Game/Characters/SK_Hero.SK_Hero","segments":[{"index":0,"animation":"/Game/Characters/Animations/A_Walk.A_Walk","start_pos":0},)")
			+ TEXT(R"({"index":1,"animation":"/Game/Characters/Animations/A_Run.A_Run","start_pos":1}],"notifies":[]})"));

	struct FCase
	{
		const TCHAR* Asset;
		const TCHAR* Operation;
		const TCHAR* Expected;
	};
	// The kind of asset is checked before the arguments: "x" names no animation, yet the answer is
	// the wrong type and not a missing animation. Set_Axis is recognised in spite of its capitals.
	const FCase Cases[] = {
		{Combo, TEXT(R"({"action": "add_section", "name": "A"})"), TEXT("WRONG_ASSET_TYPE: 'add_section' applies to a montage (this asset is a AnimComposite)")},
		{WalkPath, TEXT(R"({"action": "add_segment", "animation": "x"})"), TEXT("WRONG_ASSET_TYPE: 'add_segment' applies to a montage (this asset is a AnimSequence)")},
		{LocomotionPath, TEXT(R"({"action": "add_notify", "name": "N"})"), TEXT("WRONG_ASSET_TYPE: notify ops apply to anim sequences and montages")},
		{DashPath, TEXT(R"({"action": "Set_Axis", "axis": "x"})"), TEXT("WRONG_ASSET_TYPE: 'Set_Axis' applies to a blend space (this asset is a AnimMontage)")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Operation));
		EXPECT_EQ(Outcome(Run(Case.Asset, Case.Operation)), Case.Expected);
	}
}

// A batch goes on after a failing operation and reports each one. Entries that are no objects are
// passed over: they get no result and count neither as succeeded nor as failed.
TEST_F(ManageAnimationTest, TheBatchFrameCountsResultsSkipsNonObjectsAndSavesOnlyAfterAnEdit)
{
	// Of the seven entries, 7 and "text" are skipped and five give results. The first add_section
	// and the get succeed; the repeated section name, the action foo and the entry without an
	// action fail.
	const TSharedRef<FJsonObject> Data = Manage(DashPath,
		TEXT(R"([{"action": "ADD_SECTION", "name": "Loop"}, 7, "text", {"action": "add_section", "name": "loop"}, {"action": "foo"}, {"name": "x"}, {"action": "get"}])"));
	EXPECT_EQ(Field(Data, TEXT("asset")), DashPath);
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_succeeded")), 2);
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_failed")), 3);
	const TArray<TSharedPtr<FJsonValue>> Results = Data->GetArrayField(TEXT("results"));
	// Later checks index into this list, so its length is asserted first. The indices are those of
	// the results, not of the request: the second add_section was entry 3 and is result 1.
	ASSERT_EQ(Results.Num(), 5);
	EXPECT_EQ(Outcome(Results[0]->AsObject()), TEXT("ok"));
	EXPECT_EQ(Outcome(Results[1]->AsObject()), TEXT("SECTION_EXISTS: A section named 'loop' already exists"));
	EXPECT_EQ(Outcome(Results[2]->AsObject()), TEXT("UNKNOWN_ACTION: Unknown action: 'foo'"));
	// A missing action is treated as an empty one and still gets a result, with the empty name in
	// both fields.
	EXPECT_EQ(ToText(Results[3]->AsObject().ToSharedRef()), TEXT(R"({"action":"","success":false,"error_code":"UNKNOWN_ACTION","error":"Unknown action: ''"})"));

	// A package name loads the asset of its name, whatever class is asked for: a sequence to add, the montage to edit.
	EXPECT_EQ(Outcome(Run(DashPath, TEXT(R"({"action": "add_segment", "animation": "/Game/Characters/Animations/A_Walk"})"))), TEXT("ok"));
	// The asset was named by its package, but the reply gives its full object path.
	EXPECT_EQ(Field(Manage(TEXT("/Game/Characters/Animations/AM_Hero_Dash"), TEXT(R"([{"action": "get"}])")), TEXT("asset")), DashPath);

	// A batch of reads saves nothing; one whose edits all fail neither.
	const FString File = Project.PackageFile(TEXT("/Game/Characters/Animations/BS_Hero_Locomotion"));
	FString Before;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Before, *File));
	Manage(LocomotionPath, TEXT(R"([{"action": "get"}, {"action": "get"}])"));
	// Each operation fails in its own way: index 9 is past the samples, and a blend space has no
	// sections. With no success in the batch there is nothing to save.
	const TSharedRef<FJsonObject> Failing = Manage(LocomotionPath, TEXT(R"([{"action": "remove_sample", "index": 9}, {"action": "add_section", "name": "A"}])"));
	EXPECT_EQ(Failing->GetNumberField(TEXT("operations_succeeded")), 0);
	EXPECT_EQ(Failing->GetNumberField(TEXT("operations_failed")), 2);
	FString After;
	ASSERT_TRUE(FFileHelper::LoadFileToString(After, *File));
	// Covers the reads and the failed edits together, since the file was last read before both
	// batches.
	EXPECT_EQ(After, Before);
}

// Four edits of different kinds are sent in one call, so a single undo has to take all of them
// back: the slot track, its segment, the removed section and the notify.
TEST_F(ManageAnimationTest, EachBatchIsOneUndoStep)
{
	const int32 Steps = GEditor->Trans->GetQueueLength();
	Manage(DashPath, FString::Printf(TEXT(R"([{"action": "add_slot_track", "slot_name": "Arms"}, {"action": "add_segment", "slot": "Arms", "animation": "%s"},)"
										  R"( {"action": "remove_section", "name": "Default"}, {"action": "add_notify", "name": "Hit", "time": 0.2}])"),
							  IdlePath));
	// One entry more, not four: the transaction spans the batch and not the single operation.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Steps + 1);
	FText Title;
	ASSERT_TRUE(GEditor->Trans->CanUndo(&Title));
	EXPECT_EQ(Title.ToString(), TEXT("Orlix: Manage Animation"));
	// The argument false makes the undone step unavailable for redo.
	ASSERT_TRUE(GEditor->UndoTransaction(false));
	// Checked on the loaded montage and not on a reloaded one, because undo works on objects in
	// memory and the file still holds the saved edits.
	const UAnimMontage* Montage = LoadObject<UAnimMontage>(nullptr, DashPath);
	EXPECT_EQ(Montage->SlotAnimTracks.Num(), 1);
	EXPECT_EQ(Montage->CompositeSections.Num(), 1);
	EXPECT_TRUE(Montage->Notifies.IsEmpty());
	// The notify brought its track with it, so undo has to remove both.
	EXPECT_TRUE(Montage->AnimNotifyTracks.IsEmpty());
}

// Covers notifies given by name, by engine class, by script path and by Blueprint, then their
// removal by time and by index. Refused cases ask for distant tracks on purpose, to show that
// tracks are only added once the rest of the request has been accepted.
TEST_F(ManageAnimationTest, NotifiesAreAddedOnTracksFromClassesOrNamesAndRemovedByIndexOrName)
{
	struct FCase
	{
		const TCHAR* Reason;
		FString Operation;
		const TCHAR* Expected;
		// How many notify tracks the sequence has after the case. Track numbers count from zero,
		// so a notify on track 3 needs four.
		int32 Tracks;
	};
	// The Trail notify's duration is not the float 0.1 but 0.6f - 0.5f, its end minus its start,
	// hence 0.10000002384185791. Removal by time allows a small difference: 0.255 finds the
	// Footstep at 0.25. The same name at 0.25 then finds nothing, since the one left lies at 0.75.
	// Engine classes are reported without their prefix, as Trail and PlaySound, while the
	// Blueprint notify keeps its full class name.
	const FCase Cases[] = {
		{TEXT("track 3 appends tracks 2, 3 and 4"), TEXT(R"({"action": "add_notify", "name": "Land", "time": 0.5, "track": 3})"),
			TEXT(R"({"action":"add_notify","success":true,"name":"Land","time":0.5})"), 4},
		{TEXT("a notify state gets 0.1 s"), TEXT(R"({"action": "add_notify", "notify_class": "AnimNotifyState_Trail", "time": 0.5})"),
			TEXT(R"({"action":"add_notify","success":true,"name":"Trail","time":0.5,"duration":0.10000002384185791})"), 4},
		{TEXT("an instant notify by script path"), TEXT(R"({"action": "add_notify", "notify_class": "/Script/Engine.AnimNotify_PlaySound", "time": 0.1, "track": 1})"),
			TEXT(R"({"action":"add_notify","success":true,"name":"PlaySound","time":0.10000000149011612})"), 4},
		{TEXT("a Blueprint notify"), TEXT(R"({"action": "add_notify", "notify_class": "/Game/Characters/Animations/AN_Footstep", "time": 0.9})"),
			TEXT(R"({"action":"add_notify","success":true,"name":"AN_Footstep_C","time":0.89999997615814209})"), 4},
		{TEXT("a duration needs a state class"), TEXT(R"({"action": "add_notify", "notify_class": "AnimNotify_PlaySound", "duration": 0.5, "track": 9})"),
			TEXT(R"({"action":"add_notify","success":false,"error_code":"NOTIFY_CLASS_MISMATCH","error":"duration>0 requires a UAnimNotifyState class; 'AnimNotify_PlaySound' is a UAnimNotify"})"),
			4},
		{TEXT("no such class, and no tracks left behind"), TEXT(R"({"action": "add_notify", "notify_class": "Actor", "track": 9})"),
			TEXT(R"J({"action":"add_notify","success":false,"error_code":"NOTIFY_CLASS_NOT_FOUND","error":"Could not resolve notify class 'Actor' (must derive from AnimNotify or AnimNotifyState)"})J"),
			4},
		{TEXT("the abstract base has no instances"), TEXT(R"({"action": "add_notify", "notify_class": "AnimNotify"})"),
			TEXT(R"J({"action":"add_notify","success":false,"error_code":"NOTIFY_CLASS_NOT_FOUND","error":"Could not resolve notify class 'AnimNotify' (must derive from AnimNotify or AnimNotifyState)"})J"),
			4},
		{TEXT("tracks are bounded"), TEXT(R"({"action": "add_notify", "name": "Far", "track": 2000000000})"),
			TEXT(R"({"action":"add_notify","success":false,"error_code":"INDEX_OUT_OF_RANGE","error":"notify track 2000000000 out of range"})"), 4},
		{TEXT("track 100 is past the bound"), TEXT(R"({"action": "add_notify", "name": "Far", "track": 100})"),
			TEXT(R"({"action":"add_notify","success":false,"error_code":"INDEX_OUT_OF_RANGE","error":"notify track 100 out of range"})"), 4},
		{TEXT("remove by name and time"), TEXT(R"({"action": "remove_notify", "name": "footstep", "time": 0.255})"),
			TEXT(R"({"action":"remove_notify","success":true,"removed":1})"), 4},
		{TEXT("nothing at that time"), TEXT(R"({"action": "remove_notify", "name": "Footstep", "time": 0.25})"),
			TEXT(R"({"action":"remove_notify","success":false,"error_code":"NOTIFY_NOT_FOUND","error":"No notify named 'Footstep' at that time"})"), 4},
		{TEXT("no such name"), TEXT(R"({"action": "remove_notify", "name": "Jump"})"),
			TEXT(R"({"action":"remove_notify","success":false,"error_code":"NOTIFY_NOT_FOUND","error":"No notify named 'Jump'"})"), 4},
		{TEXT("a negative index"), TEXT(R"({"action": "remove_notify", "index": -1})"),
			TEXT(R"({"action":"remove_notify","success":false,"error_code":"INDEX_OUT_OF_RANGE","error":"notify index -1 out of range"})"), 4},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Later cases rely on earlier ones: the four tracks come from the first, and the search at
		// 0.25 fails because the case before it has removed that Footstep.
		EXPECT_EQ(ToText(Run(WalkPath, Case.Operation).ToSharedRef()), Case.Expected);
		EXPECT_EQ(LoadObject<UAnimSequence>(nullptr, WalkPath)->AnimNotifyTracks.Num(), Case.Tracks);
	}
	EXPECT_TRUE(Hero()->AnimationNotifies.Contains(FName(TEXT("Land")))) << "a named notify is registered on the skeleton";

	// Saved, sorted by time, described by class or by name.
	UAnimSequence* Walk = Reloaded<UAnimSequence>(WalkPath);
	ASSERT_NE(Walk, nullptr);
	TArray<FString> Tracks;
	for (const FAnimNotifyTrack& Track : Walk->AnimNotifyTracks)
	{
		Tracks.Add(Track.TrackName.ToString());
	}
	// Tracks are named by their number counted from one, so track 3 in a request is the track
	// named 4.
	EXPECT_EQ(Tracks, (TArray<FString>{TEXT("1"), TEXT("2"), TEXT("3"), TEXT("4")}));
	// Two Footsteps from the sample and four notifies added, less the one removed.
	ASSERT_EQ(Walk->Notifies.Num(), 5);
	// At 0.5 the list has Trail on track 0 before Land on track 3, although Land was added first;
	// an index is a place in the sorted list, not the order of the calls.
	EXPECT_TRUE(Walk->Notifies[1].NotifyStateClass && Walk->Notifies[1].NotifyStateClass->IsA<UAnimNotifyState_Trail>());
	// The notify object must belong to the sequence, so that it is saved in the same package and
	// not lost on reload.
	EXPECT_EQ(Walk->Notifies[1].NotifyStateClass->GetOuter(), Walk);
	// Times appear as the float's exact value, so 0.1 reads 0.10000000149011612. An instant class,
	// a state class and a plain name each use a field of their own, and only the state has a
	// duration.
	EXPECT_EQ(ToText(Structure(WalkPath).ToSharedRef()),
		FString(TEXT(R"({"asset":"/Game/Characters/Animations/A_Walk.A_Walk","class":"AnimSequence","kind":"sequence","length":1,)"))
			+ TEXT(R"("skeleton":"/Game/Characters/SK_Hero.SK_Hero","frames":30,"keys":31,"bone_tracks":1,"float_curves":0,"notifies":[)")
			+ TEXT(R"({"index":0,"time":0.10000000149011612,"duration":0,"track":1,"notify_class":"AnimNotify_PlaySound"},)")
			+ TEXT(R"({"index":1,"time":0.5,"duration":0.10000002384185791,"track":0,"notify_state_class":"AnimNotifyState_Trail"},)")
			+ TEXT(R"({"index":2,"time":0.5,"duration":0,"track":3,"name":"Land"},)")
			+ TEXT(R"({"index":3,"time":0.75,"duration":0,"track":0,"name":"Footstep"},)")
			+ TEXT(R"({"index":4,"time":0.89999997615814209,"duration":0,"track":0,"notify_class":"AN_Footstep_C"}]})"));
	// Index 4 is the Blueprint notify at 0.9, last in the order shown above.
	EXPECT_EQ(ToText(Run(WalkPath, TEXT(R"({"action": "remove_notify", "index": 4})")).ToSharedRef()),
		TEXT(R"({"action":"remove_notify","success":true,"removed_index":4})"));
}

// Names are compared without regard to case when they are registered, and the first spelling wins:
// the list grows by Land and Roll only, in that order, behind what was there.
TEST_F(ManageAnimationTest, ABatchRegistersEachNewNotifyNameOnTheSkeletonOnceAsFirstSpelt)
{
	// The names are copied as text before the batch, so the expected list contains whatever the
	// sample skeleton starts with.
	TArray<FString> Expected;
	for (const FName& Name : Hero()->AnimationNotifies)
	{
		Expected.Add(Name.ToString());
	}
	// The batch below counts on this: were Footstep unknown, FOOTSTEP would rightly be registered
	// as a new name.
	ASSERT_TRUE(Hero()->AnimationNotifies.Contains(FName(TEXT("Footstep"))));
	// A name the skeleton has (in another case), a new one named twice in two cases, another new one.
	Manage(WalkPath, TEXT(R"([{"action": "add_notify", "name": "Land", "time": 0.1}, {"action": "add_notify", "name": "FOOTSTEP", "time": 0.2},)")
		TEXT(R"({"action": "add_notify", "name": "land", "time": 0.3}, {"action": "add_notify", "name": "Roll", "time": 0.4}])"));
	Expected.Add(TEXT("Land"));
	Expected.Add(TEXT("Roll"));
	TArray<FString> Registered;
	for (const FName& Name : Hero()->AnimationNotifies)
	{
		Registered.Add(Name.ToString());
	}
	// Joined and compared as std::string, because FString and FName would both accept "land" for
	// "Land" and the spelling is the point here.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Registered, TEXT(",")))), std::string(TCHAR_TO_UTF8(*FString::Join(Expected, TEXT(",")))));
}

// Samples must lie within the axis ranges and apart from each other, and the blend space itself
// may turn one down. The cases run in order on BS_Hero_Locomotion, which starts with three
// samples.
TEST_F(ManageAnimationTest, BlendSpaceAxesAndSamplesFollowTheEnginesRules)
{
	struct FCase
	{
		const TCHAR* Reason;
		FString Operation;
		const TCHAR* Expected;
	};
	// The new sample gets index 3 behind the three present, is moved from 300 to 450 and is then
	// refused at 600, where another one lies. x 601 is just past the axis. With min 100 and no max
	// the call fails although the axis ends at 600, so an omitted max is not taken from the axis.
	// An omitted grid is: Y keeps its 4 divisions.
	const FCase Cases[] = {
		{TEXT("an axis with a grid"), TEXT(R"({"action": "set_axis", "axis": "x", "name": "Speed", "min": 0, "max": 600, "grid_divisions": 4})"),
			TEXT(R"({"action":"set_axis","success":true,"axis":"x"})")},
		{TEXT("a sample between two"), FString::Printf(TEXT(R"({"action": "add_sample", "animation": "%s", "x": 300, "y": 10})"), WalkPath),
			TEXT(R"({"action":"add_sample","success":true,"index":3})")},
		{TEXT("moved"), TEXT(R"({"action": "edit_sample", "index": 3, "x": 450, "y": 10})"), TEXT(R"({"action":"edit_sample","success":true,"index":3})")},
		{TEXT("onto another sample"), TEXT(R"({"action": "edit_sample", "index": 3, "x": 600})"),
			TEXT(R"({"action":"edit_sample","success":false,"error_code":"EDIT_REJECTED","error":"Blend space rejected the new sample position"})")},
		{TEXT("outside the range"), FString::Printf(TEXT(R"({"action": "add_sample", "animation": "%s", "x": 601})"), RunPath),
			TEXT(R"J({"action":"add_sample","success":false,"error_code":"SAMPLE_REJECTED","error":"Blend space rejected the sample (out of axis range, or duplicate position)"})J")},
		{TEXT("another skeleton"), FString::Printf(TEXT(R"({"action": "add_sample", "animation": "%s", "x": 100})"), CreatureIdlePath),
			TEXT(R"({"action":"add_sample","success":false,"error_code":"SKELETON_MISMATCH","error":"'/Game/Creatures/A_Creature_Idle.A_Creature_Idle' uses an incompatible skeleton"})")},
		{TEXT("the second axis, any case; no grid given keeps the grid"), TEXT(R"({"action": "set_axis", "axis": "Y", "name": "Lean", "min": -90, "max": 90})"),
			TEXT(R"({"action":"set_axis","success":true,"axis":"Y"})")},
		{TEXT("an empty range"), TEXT(R"({"action": "set_axis", "axis": "x", "min": 5, "max": 5})"),
			TEXT(R"({"action":"set_axis","success":false,"error_code":"AXIS_SET_FAILED","error":"'min' must be less than 'max'"})")},
		{TEXT("an inverted range"), TEXT(R"({"action": "set_axis", "axis": "x", "min": 100})"),
			TEXT(R"({"action":"set_axis","success":false,"error_code":"AXIS_SET_FAILED","error":"'min' must be less than 'max'"})")},
		{TEXT("no index"), TEXT(R"({"action": "edit_sample", "x": 1})"),
			TEXT(R"({"action":"edit_sample","success":false,"error_code":"INDEX_OUT_OF_RANGE","error":"sample index -1 out of range"})")},
		{TEXT("removed: the last sample takes its place"), TEXT(R"({"action": "remove_sample", "index": 0})"),
			TEXT(R"({"action":"remove_sample","success":true,"removed_index":0})")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		EXPECT_EQ(ToText(Run(LocomotionPath, Case.Operation).ToSharedRef()), Case.Expected);
	}
	// Read from the file, so the refused cases must have left no trace in it either.
	UBlendSpace* Saved = Reloaded<UBlendSpace>(LocomotionPath);
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(Saved->GetBlendParameter(0).DisplayName, TEXT("Speed"));
	EXPECT_EQ(Saved->GetBlendParameter(1).GridNum, 4);
	// Removing sample 0 has put the last sample, at 450, in its place, while those at 200 and 600
	// keep indices 1 and 2. A caller holding index 3 for the moved sample would have to use 0 now.
	EXPECT_EQ(ToText(Structure(LocomotionPath).ToSharedRef()),
		FString(TEXT(R"({"asset":"/Game/Characters/Animations/BS_Hero_Locomotion.BS_Hero_Locomotion","class":"BlendSpace","kind":"blendspace",)"))
			+ TEXT(R"("skeleton":"/Game/Characters/SK_Hero.SK_Hero","dimensions":2,"axes":[{"axis":"x","name":"Speed","min":0,"max":600,"grid_divisions":4},)")
			+ TEXT(R"({"axis":"y","name":"Lean","min":-90,"max":90,"grid_divisions":4}],"samples":[)")
			+ TEXT(R"({"index":0,"animation":"/Game/Characters/Animations/A_Walk.A_Walk","x":450,"y":10},)")
			+ TEXT(R"({"index":1,"animation":"/Game/Characters/Animations/A_Walk.A_Walk","x":200,"y":0},)")
			+ TEXT(R"({"index":2,"animation":"/Game/Characters/Animations/A_Run.A_Run","x":600,"y":0}]})"));
}

// With one axis the tool refuses to set y but accepts a sample that carries one, and leaves y out
// when it describes the asset.
TEST_F(ManageAnimationTest, OneAxisBlendSpacesHaveOnlyX)
{
	UBlendSpaceFactory1D* Factory = NewObject<UBlendSpaceFactory1D>();
	Factory->TargetSkeleton = Hero();
	ASSERT_NE(MakeAsset<UBlendSpace1D>(Factory, TEXT("/Game/Characters/Animations/BS_Speed")), nullptr);
	const TCHAR* Speed = TEXT("/Game/Characters/Animations/BS_Speed.BS_Speed");
	// The first operation fails and the others still run, which is why the batch is read result by
	// result.
	const TSharedRef<FJsonObject> Data = Manage(Speed, FString::Printf(TEXT(R"([{"action": "set_axis", "axis": "y"}, {"action": "set_axis", "axis": "x", "grid_divisions": 0, "snap": true},)"
																		  R"( {"action": "add_sample", "animation": "%s", "x": 50, "y": 500}])"),
											   RunPath));
	const TArray<TSharedPtr<FJsonValue>> Results = Data->GetArrayField(TEXT("results"));
	ASSERT_EQ(Results.Num(), 3);
	EXPECT_EQ(Outcome(Results[0]->AsObject()), TEXT("INVALID_AXIS: 1D blend spaces have only an x axis"));
	EXPECT_EQ(Outcome(Results[1]->AsObject()), TEXT("ok"));
	EXPECT_EQ(Outcome(Results[2]->AsObject()), TEXT("ok")) << "y is ignored";
	EXPECT_TRUE(LoadObject<UBlendSpace1D>(nullptr, Speed)->GetBlendParameter(0).bSnapToGrid);
	// The range 0 to 100 was not set by this test, and the requested 0 divisions have become 1.
	// The sample's y of 500 is gone from the listing.
	EXPECT_EQ(ToText(Structure(Speed).ToSharedRef()),
		FString(TEXT(R"({"asset":"/Game/Characters/Animations/BS_Speed.BS_Speed","class":"BlendSpace1D","kind":"blendspace","skeleton":"/Game/Characters/SK_Hero.SK_Hero",)"))
			+ TEXT(R"("dimensions":1,"axes":[{"axis":"x","name":"","min":0,"max":100,"grid_divisions":1}],)")
			+ TEXT(R"("samples":[{"index":0,"animation":"/Game/Characters/Animations/A_Run.A_Run","x":50}]})"));
}

// Calls the handler directly and not through the server. The reply is plain text there, and one
// failing operation is enough to mark it as an error, though the edits that worked are kept.
TEST_F(ManageAnimationTest, InProcessCallsFromAWorkerReportAFailedOperationAsAToolError)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	TSharedPtr<FJsonObject> Args;
	// Parsed here because the direct call takes the arguments as an object. The first operation is
	// meant to succeed and the second to fail.
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString::Printf(
		TEXT(R"({"asset": "%s", "operations": [{"action": "add_section", "name": "Tail", "start_time": 0.5}, {"action": "remove_section", "name": "Nope"}]})"), DashPath)), Args));
	FString Reply;
	std::atomic<bool> bDone = false;
	// The call is made from another thread while this one keeps pumping game-thread work. The
	// lambda captures locals by reference, so the thread has to be joined before they go out of
	// scope.
	std::thread Worker([&] {
		Reply = Module.ExecuteHandlerDirect(&FOrlixAIModule::HandleManageAnimation, Args);
		// Set after Reply has been written, so the flag also says that the reply is complete.
		bDone = true;
	});
	EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
	// Waits for the thread to end before Reply is read on this one.
	Worker.join();
	// The wrapper marks the whole reply, so the message of the failed operation has to be looked
	// up inside it.
	EXPECT_TRUE(Reply.StartsWith(TEXT("<tool_use_error>"))) << TCHAR_TO_UTF8(*Reply);
	EXPECT_TRUE(Reply.Contains(TEXT("Section not found: 'Nope'"))) << TCHAR_TO_UTF8(*Reply);
	UAnimMontage* Saved = Reloaded<UAnimMontage>(DashPath);
	ASSERT_NE(Saved, nullptr);
	// Tail follows Default at index 1 in the file, although the reply as a whole was an error.
	EXPECT_EQ(Saved->GetSectionIndex(TEXT("Tail")), 1) << "the edit that succeeded was saved";
}

// A section without a name takes "Section" and its number, counted from the sections present plus
// one. If that name is in use, the operation fails and asks for a name instead of trying the next
// number.
TEST_F(ManageAnimationTest, AnUnnamedSectionTakesTheMontagesDefaultNameAndFailsCleanlyWhenThatIsTaken)
{
	// Default and Section3 make two, so the unnamed one would be the third, Section3, and is
	// refused. Loop then becomes the third, and the last unnamed one is the fourth: Section4 at
	// index 3.
	const TArray<TSharedPtr<FJsonValue>> Results = Manage(DashPath, TEXT(R"([
		{"action": "add_section", "name": "Section3", "start_time": 0.1},
		{"action": "add_section", "start_time": 0.2},
		{"action": "add_section", "name": "Loop", "start_time": 0.3},
		{"action": "add_section", "start_time": 0.4}])"))->GetArrayField(TEXT("results"));
	ASSERT_EQ(Results.Num(), 4);
	EXPECT_EQ(Outcome(Results[0]->AsObject()), TEXT("ok"));
	EXPECT_EQ(ToText(Results[1]->AsObject().ToSharedRef()),
		TEXT(R"({"action":"add_section","success":false,"error_code":"SECTION_EXISTS","error":"The montage's default name for a new section is taken; give the section a name"})"))
		<< "the montage would call its third section Section3";
	EXPECT_EQ(Outcome(Results[2]->AsObject()), TEXT("ok"));
	EXPECT_EQ(ToText(Results[3]->AsObject().ToSharedRef()), TEXT(R"({"action":"add_section","success":true,"section":"Section4","index":3})"));

	const UAnimMontage* Saved = Reloaded<UAnimMontage>(DashPath);
	ASSERT_NE(Saved, nullptr);
	TArray<FString> Names;
	for (const FCompositeSection& Section : Saved->CompositeSections)
	{
		Names.Add(Section.SectionName.ToString());
	}
	// Four sections and no more: the refused one has left no half-made entry between Section3 and
	// Loop.
	EXPECT_EQ(Names, (TArray<FString>{TEXT("Default"), TEXT("Section3"), TEXT("Loop"), TEXT("Section4")}));
}

// Times may lie anywhere from 0 to the length, both ends included; beyond that they are refused
// and not moved to the nearest end. The table mixes refused and accepted cases, and the checks
// after it make sure that only the accepted ones are in the files.
TEST_F(ManageAnimationTest, SegmentSectionAndNotifyTimesOutsideTheAnimationAreRefusedAndChangeNothing)
{
	// A_Run and AM_Hero_Dash (A_Run once) are 0.5 s long; every case is a batch of its own.
	struct FCase
	{
		const TCHAR* Why;
		const TCHAR* Asset;
		FString Operation;
		const TCHAR* Expected;
	};
	// The order matters for the montage: it is 0.5 s long until the second half of A_Run is added,
	// which starts at 0.5 and brings it to 0.75. Only then does the notify at 0.7 fit. Segment
	// errors name both times even if one was omitted; the omitted ones read 0.0 and 0.5, the whole
	// of A_Run.
	const FCase Cases[] = {
		{TEXT("a section before the start"), DashPath, TEXT(R"({"action": "add_section", "name": "Early", "start_time": -3})"),
			TEXT(R"J({"action":"add_section","success":false,"error_code":"TIME_OUT_OF_RANGE","error":"'start_time' (-3.0) lies outside the animation (0..0.5)"})J")},
		{TEXT("a section past the end"), DashPath, TEXT(R"({"action": "add_section", "name": "Late", "start_time": 999})"),
			TEXT(R"J({"action":"add_section","success":false,"error_code":"TIME_OUT_OF_RANGE","error":"'start_time' (999.0) lies outside the animation (0..0.5)"})J")},
		{TEXT("a section at the very end"), DashPath, TEXT(R"({"action": "add_section", "name": "End", "start_time": 0.5})"),
			TEXT(R"({"action":"add_section","success":true,"section":"End","index":1})")},
		{TEXT("a segment on both sides of its animation"), DashPath,
			FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "start_time": -1, "end_time": 50})"), RunPath),
			TEXT(R"J({"action":"add_segment","success":false,"error_code":"INVALID_SEGMENT_TIMES","error":"'start_time' (-1.0) and 'end_time' (50.0) must lie within the animation (0..0.5)"})J")},
		{TEXT("a segment ending past its animation"), DashPath, FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "end_time": 50})"), RunPath),
			TEXT(R"J({"action":"add_segment","success":false,"error_code":"INVALID_SEGMENT_TIMES","error":"'start_time' (0.0) and 'end_time' (50.0) must lie within the animation (0..0.5)"})J")},
		{TEXT("a segment starting before its animation"), DashPath, FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "start_time": -1})"), RunPath),
			TEXT(R"J({"action":"add_segment","success":false,"error_code":"INVALID_SEGMENT_TIMES","error":"'start_time' (-1.0) and 'end_time' (0.5) must lie within the animation (0..0.5)"})J")},
		{TEXT("the second half of the animation"), DashPath,
			FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "start_time": 0.25, "end_time": 0.5})"), RunPath),
			TEXT(R"({"action":"add_segment","success":true,"index":1,"slot":"DefaultSlot","start_pos":0.5})")},
		{TEXT("a notify before the start"), RunPath, TEXT(R"({"action": "add_notify", "name": "Land", "time": -5})"),
			TEXT(R"J({"action":"add_notify","success":false,"error_code":"TIME_OUT_OF_RANGE","error":"'time' (-5.0) lies outside the animation (0..0.5)"})J")},
		{TEXT("a notify state past the end"), RunPath, TEXT(R"({"action": "add_notify", "notify_class": "AnimNotifyState_Trail", "time": 99, "track": 2})"),
			TEXT(R"J({"action":"add_notify","success":false,"error_code":"TIME_OUT_OF_RANGE","error":"'time' (99.0) lies outside the animation (0..0.5)"})J")},
		{TEXT("a notify at the very end"), RunPath, TEXT(R"({"action": "add_notify", "name": "Land", "time": 0.5})"),
			TEXT(R"({"action":"add_notify","success":true,"name":"Land","time":0.5})")},
		{TEXT("a notify at the very start"), RunPath, TEXT(R"({"action": "add_notify", "name": "Lift", "time": 0})"),
			TEXT(R"({"action":"add_notify","success":true,"name":"Lift","time":0})")},
		{TEXT("a montage's notify within its new length"), DashPath, TEXT(R"({"action": "add_notify", "name": "Hit", "time": 0.7})"),
			TEXT(R"({"action":"add_notify","success":true,"name":"Hit","time":0.69999998807907104})")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		EXPECT_EQ(ToText(Run(Case.Asset, Case.Operation).ToSharedRef()), Case.Expected);
	}

	const UAnimMontage* Dash = Reloaded<UAnimMontage>(DashPath);
	ASSERT_NE(Dash, nullptr);
	// Default and End; Early and Late were refused.
	ASSERT_EQ(Dash->CompositeSections.Num(), 2);
	EXPECT_EQ(Dash->CompositeSections[1].SectionName, FName(TEXT("End")));
	ASSERT_EQ(Dash->SlotAnimTracks[0].AnimTrack.AnimSegments.Num(), 2);
	// The accepted segment plays from the middle of A_Run, so its start within the animation is
	// 0.25, while its place on the track is 0.5.
	EXPECT_FLOAT_EQ(Dash->SlotAnimTracks[0].AnimTrack.AnimSegments[1].AnimStartTime, 0.25f);
	EXPECT_EQ(Dash->Notifies.Num(), 1);
	// A_Run was edited by the notify cases as a sequence of its own, apart from its use as a
	// segment in the montage.
	const UAnimSequence* RunSequence = Reloaded<UAnimSequence>(RunPath);
	ASSERT_NE(RunSequence, nullptr);
	ASSERT_EQ(RunSequence->Notifies.Num(), 2);
	// Looked up by name, because the list is sorted by time and Lift at 0 comes before Land, which
	// was added first.
	const FAnimNotifyEvent* Land = RunSequence->Notifies.FindByPredicate([](const FAnimNotifyEvent& Notify) { return Notify.NotifyName == TEXT("Land"); });
	const FAnimNotifyEvent* Lift = RunSequence->Notifies.FindByPredicate([](const FAnimNotifyEvent& Notify) { return Notify.NotifyName == TEXT("Lift"); });
	ASSERT_TRUE(Land && Lift);
	EXPECT_FLOAT_EQ(Land->GetTime(), 0.5f);
	EXPECT_FLOAT_EQ(Land->TriggerTimeOffset, -UE_KINDA_SMALL_NUMBER) << "at the very end it triggers just before it";
	EXPECT_FLOAT_EQ(Lift->GetTime(), 0.f);
	EXPECT_FLOAT_EQ(Lift->TriggerTimeOffset, UE_KINDA_SMALL_NUMBER) << "at the very start, just after it";
	// The refused notify state asked for track 2, which would have needed three tracks.
	EXPECT_EQ(RunSequence->AnimNotifyTracks.Num(), 1) << "a refused notify adds no tracks";
}

// Lengthens a montage, places a section and notifies in the added part and then removes the
// segment. Whatever lies past the new end has to be moved to it, since a time outside the montage
// could not be given in a request either.
TEST_F(ManageAnimationTest, AMontageShortenedByARemovedSegmentTakesItsNewLengthAndMovesWhatLayPastItsEndToTheEnd)
{
	// AM_Hero_Dash plays A_Run (0.5 s) once; the second half of A_Run again makes it 0.75 s long.
	const FString Steps[] = {
		FString::Printf(TEXT(R"({"action": "add_segment", "animation": "%s", "start_time": 0.25, "end_time": 0.5})"), RunPath),
		TEXT(R"({"action": "add_section", "name": "Late", "start_time": 0.7})"),
		TEXT(R"({"action": "add_notify", "name": "Hit", "time": 0.7})"),
		TEXT(R"({"action": "add_notify", "name": "Swing", "time": 0.6})"),
		TEXT(R"({"action": "add_notify", "name": "Step", "time": 0.3})"),
	};
	for (const FString& Step : Steps)
	{
		// Later steps need earlier ones: without the extra segment the times 0.7 and 0.6 lie
		// outside the 0.5 s montage. A failing step therefore ends the test.
		ASSERT_EQ(Outcome(Run(DashPath, Step)), TEXT("ok")) << TCHAR_TO_UTF8(*Step);
	}
	// 0.5 s for the whole of A_Run and 0.25 s for its second half.
	EXPECT_FLOAT_EQ(LoadObject<UAnimMontage>(nullptr, DashPath)->GetPlayLength(), 0.75f) << "the length follows a longer track";

	// Index 1 is the half segment added first above, so the montage falls back to its 0.5 s.
	ASSERT_EQ(Outcome(Run(DashPath, TEXT(R"({"action": "remove_segment", "slot": "DefaultSlot", "index": 1})"))), TEXT("ok"));
	const UAnimMontage* Dash = Reloaded<UAnimMontage>(DashPath);
	ASSERT_NE(Dash, nullptr);
	EXPECT_FLOAT_EQ(Dash->GetPlayLength(), 0.5f);
	// The section is found by name, and the index is checked because it is used to read the array
	// directly.
	const int32 Late = Dash->GetSectionIndex(TEXT("Late"));
	ASSERT_NE(Late, INDEX_NONE);
	EXPECT_FLOAT_EQ(Dash->CompositeSections[Late].GetTime(), 0.5f) << "a section past the new end moves to it";
	// Time and trigger offset by name. This works because the three notifies have different names;
	// a repeated name would overwrite the earlier entry.
	TMap<FString, TPair<float, float>> NotifyTimes;
	for (const FAnimNotifyEvent& Notify : Dash->Notifies)
	{
		NotifyTimes.Add(Notify.NotifyName.ToString(), {Notify.GetTime(), Notify.TriggerTimeOffset});
	}
	// A notify at a section's start triggers just before it, as the editor nudges it, also once moved there.
	const struct
	{
		const TCHAR* Name;
		float Time;
		// How far the trigger is shifted from the notify's time: negative fires just before it,
		// zero exactly on it.
		float Offset;
		const char* Why;
	} Expected[] = {
		{TEXT("Hit"), 0.5f, -UE_KINDA_SMALL_NUMBER, "added at a section's start, moved with it to the new end"},
		{TEXT("Swing"), 0.5f, -UE_KINDA_SMALL_NUMBER, "moved to the new end, where the section now starts"},
		{TEXT("Step"), 0.3f, 0.f, "within the new length: stays, no nudge"},
	};
	for (const auto& Case : Expected)
	{
		SCOPED_TRACE(Case.Why);
		ASSERT_TRUE(NotifyTimes.Contains(Case.Name));
		EXPECT_FLOAT_EQ(NotifyTimes[Case.Name].Key, Case.Time);
		// Hit and Swing end up at 0.5, where the moved section starts, and so carry the negative
		// offset. Step at 0.3 was never past the end and must have neither its time nor its offset
		// changed.
		EXPECT_FLOAT_EQ(NotifyTimes[Case.Name].Value, Case.Offset);
	}
}
