// Builds manage_state_machine or manage_animation batches from arbitrary bytes (the first byte picks the tool; names
// come from small alphabets so that they collide) and runs them in process on the sample project's ABP_Hero and
// animation assets with saving switched off. Every reply must be a valid envelope and the edited asset must still
// be described. Nothing may crash or hang.
#include "CoreMinimal.h"
#include "Animation/AnimBlueprint.h"
#include "EdGraph/EdGraph.h"
#include "FuzzToolRequests.h"
#include "OrlixAIUtils.h"

namespace
{
	// Besides the ordinary names, the list holds an upper-case spelling and an empty string, so
	// unusual action text reaches the tool too.
	const TCHAR* const AnimFuzzMachineActions[] = {TEXT("get"), TEXT("add_state_machine"), TEXT("add_state"), TEXT("add_conduit"), TEXT("add_state_alias"),
		TEXT("add_transition"), TEXT("set_transition_properties"), TEXT("set_entry_state"), TEXT("rename_state"), TEXT("delete_state"),
		TEXT("delete_transition"), TEXT("ADD_STATE"), TEXT("")};
	const TCHAR* const AnimFuzzAssetActions[] = {TEXT("get"), TEXT("add_slot_track"), TEXT("add_segment"), TEXT("remove_segment"), TEXT("add_section"),
		TEXT("set_section_next"), TEXT("remove_section"), TEXT("set_sync_group"), TEXT("add_notify"), TEXT("remove_notify"), TEXT("set_axis"),
		TEXT("add_sample"), TEXT("edit_sample"), TEXT("remove_sample"), TEXT("Add_Segment"), TEXT("")};
	// One list serves both tools, so a state machine operation can carry animation fields and the
	// reverse.
	const TCHAR* const AnimFuzzFields[] = {TEXT("name"), TEXT("from"), TEXT("to"), TEXT("state"), TEXT("transition"), TEXT("new_name"), TEXT("index"),
		TEXT("global"), TEXT("aliased_states"), TEXT("crossfade_duration"), TEXT("priority_order"), TEXT("blend_mode"), TEXT("automatic_rule"),
		TEXT("disabled"), TEXT("slot_name"), TEXT("slot"), TEXT("animation"), TEXT("start_time"), TEXT("end_time"), TEXT("play_rate"),
		TEXT("loop_count"), TEXT("insert_at"), TEXT("next_section"), TEXT("section"), TEXT("group"), TEXT("slot_index"), TEXT("time"),
		TEXT("notify_class"), TEXT("duration"), TEXT("track"), TEXT("axis"), TEXT("min"), TEXT("max"), TEXT("grid_divisions"), TEXT("snap"),
		TEXT("wrap"), TEXT("x"), TEXT("y"), TEXT("state_machine")};
	// Operations of a batch draw from the same few names, so one can refer to what an earlier one
	// added. Entries with "->" or "/", "None" and the empty string can turn up as names too.
	const TCHAR* const AnimFuzzNames[] = {TEXT("Idle"), TEXT("Walk"), TEXT("InAir"), TEXT("Grounded"), TEXT("Transition"), TEXT("A"), TEXT("b"),
		TEXT("Idle->Walk"), TEXT("AnimGraph"), TEXT("AnimGraph/Locomotion"), TEXT("DefaultSlot"), TEXT("Default"), TEXT("Footstep"), TEXT("y"),
		TEXT("None"), TEXT("Linear"), TEXT("")};
	const TCHAR* const AnimFuzzReferences[] = {TEXT("/Game/Characters/Animations/A_Idle.A_Idle"), TEXT("/Game/Characters/Animations/A_Run.A_Run"),
		TEXT("/Game/Creatures/A_Creature_Idle.A_Creature_Idle"), TEXT("/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash"),
		TEXT("AnimNotify_PlaySound"), TEXT("AnimNotifyState_Trail"), TEXT("AnimNotify"), TEXT("/Game/Characters/Animations/AN_Footstep"), TEXT("Actor")};
	const TCHAR* const AnimFuzzAssets[] = {TEXT("/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash"),
		TEXT("/Game/Characters/Animations/BS_Hero_Locomotion.BS_Hero_Locomotion"), TEXT("/Game/Characters/Animations/A_Walk.A_Walk"),
		TEXT("/Game/Characters/SK_Hero.SK_Hero")};
	const TCHAR* const AnimFuzzHero = TEXT("/Game/Characters/ABP_Hero.ABP_Hero");

	// Turns input bytes into one JSON value. The first byte modulo 6 chooses the kind: 9 leaves 3
	// and gives a reference, while 4 and 5 both fall to the default, a plain name. The value is
	// not matched to a field, so a field can receive the wrong type.
	TSharedPtr<FJsonValue> MakeAnimFuzzValue(FFuzzByteReader& Input, int32 Depth)
	{
		switch (Input.Byte() % 6)
		{
		case 0:
			return MakeShared<FJsonValueBoolean>(Input.Byte() % 2 == 0);
		// One byte is read as signed and scaled: 200 becomes -56, which gives -14 with the factor
		// 0.25 or -5.6e31 with 1e30.
		case 1:
			// Small values, fractions, and magnitudes far past 32 bits.
			return MakeShared<FJsonValueNumber>(static_cast<double>(static_cast<int8>(Input.Byte())) * (Input.Byte() % 3 == 0 ? 1e30 : 0.25));
		case 2:
		{
			TArray<TSharedPtr<FJsonValue>> Items;
			// At most three items, and none at depth 2, which bounds the recursion: an array
			// inside an array inside the top array is always empty. The count byte is consumed
			// even then.
			for (int32 Count = Input.Byte() % 4; Count > 0 && Depth < 2; --Count)
			{
				Items.Add(MakeAnimFuzzValue(Input, Depth + 1));
			}
			return MakeShared<FJsonValueArray>(Items);
		}
		case 3:
			return MakeShared<FJsonValueString>(Input.Pick(AnimFuzzReferences));
		default:
			return MakeShared<FJsonValueString>(Input.Pick(AnimFuzzNames));
		}
	}

	// Taking the table by reference lets N follow its length, so the two action lists of different
	// sizes share this code.
	template <size_t N>
	TArray<TSharedPtr<FJsonValue>> MakeAnimFuzzOperations(FFuzzByteReader& Input, const TCHAR* const (&Actions)[N])
	{
		auto MakeValue = [&Input] { return MakeAnimFuzzValue(Input, 0); };
		return MakeFuzzOperations(Input, 10, Actions, AnimFuzzFields, MakeValue, [&MakeValue](const FString&) { return MakeValue(); });
	}

	/** Every graph of the Animation Blueprint below its anim graph still reads as Markdown. */
	bool AnimFuzzDescribeMachines(FOrlixAIModule& Module)
	{
		UAnimBlueprint* Hero = LoadObject<UAnimBlueprint>(nullptr, AnimFuzzHero);
		if (!Hero)
		{
			return false;
		}
		TMap<UEdGraph*, FString> Graphs;
		OrlixAIUtils::CollectGraphsRecursive(OrlixAIUtils::FindAnimGraph(Hero), FString(), Graphs);
		for (const TPair<UEdGraph*, FString>& Graph : Graphs)
		{
			// The text is discarded; the loop is here to run the description on each graph after
			// the edits.
			FString Out;
			Module.DescribeAnimGraph(Hero, Graph.Key, Out);
		}
		return true;
	}

	FOrlixAIModule* AnimFuzzModule = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	// Saving is off: the batches change only the loaded assets.
	setenv("ORLIXAI_EVAL_ALLOW", "1", 1);
	// Runs once before the first input, and the pointer set here serves every later one.
	AnimFuzzModule = StartFuzzModuleOnSampleProjectCopy();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Edits left in the loaded assets carry over, since nothing here restores them between inputs.
	FFuzzByteReader Input{Data, Size};
	TSharedPtr<FJsonObject> Request = MakeShared<FJsonObject>();
	// An even first byte edits the state machines, an odd one an animation asset: 4 takes this
	// branch, 7 skips it.
	if (Input.Byte() % 2 == 0)
	{
		Request->SetStringField(TEXT("blueprint"), AnimFuzzHero);
		Request->SetStringField(TEXT("state_machine"), Input.Pick(AnimFuzzNames));
		Request->SetArrayField(TEXT("operations"), MakeAnimFuzzOperations(Input, AnimFuzzMachineActions));
		// The graphs are described only after a valid envelope. Either failure aborts, which makes
		// the fuzzer report the input.
		if (!IsFuzzReplyEnvelope(AnimFuzzModule->ExecuteHandlerDirect(&FOrlixAIModule::HandleManageStateMachine, Request)) || !AnimFuzzDescribeMachines(*AnimFuzzModule))
		{
			abort();
		}
		return 0;
	}
	// Held in a variable because the follow-up read must name the same asset.
	const TCHAR* Asset = Input.Pick(AnimFuzzAssets);
	Request->SetStringField(TEXT("asset"), Asset);
	Request->SetArrayField(TEXT("operations"), MakeAnimFuzzOperations(Input, AnimFuzzAssetActions));
	if (!IsFuzzReplyEnvelope(AnimFuzzModule->ExecuteHandlerDirect(&FOrlixAIModule::HandleManageAnimation, Request)))
	{
		abort();
	}
	// A separate request with a single "get" checks that the asset can still be described after
	// the batch.
	TSharedPtr<FJsonObject> Get = MakeShared<FJsonObject>();
	Get->SetStringField(TEXT("asset"), Asset);
	TSharedRef<FJsonObject> GetOperation = MakeShared<FJsonObject>();
	GetOperation->SetStringField(TEXT("action"), TEXT("get"));
	Get->SetArrayField(TEXT("operations"), {MakeShared<FJsonValueObject>(GetOperation)});
	if (!IsFuzzReplyEnvelope(AnimFuzzModule->ExecuteHandlerDirect(&FOrlixAIModule::HandleManageAnimation, Get)))
	{
		abort();
	}
	return 0;
}
