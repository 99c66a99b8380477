/*
 * Exercises the manage_state_machine tool end to end: the fixture posts JSON to the running tool
 * server, checks the HTTP and JSON envelope, and hands the per-operation results to the tests.
 * Each test sends a batch of operations against the sample's ABP_Hero and compares the reply with
 * expected texts, the live editor graphs, or the Blueprint read back after its package was
 * unloaded. Results come back in the order of the operations, so tests address them by index, and
 * a trailing "get" shows the state the batch left behind. The Blueprint in memory, its file and
 * the editor's undo queue are shared between the calls of a test, so the order of calls within a
 * test matters. One test skips HTTP and calls the handler in process from a worker thread, and one
 * plants a node that makes the compile fail.
 */
#include "AnimStateAliasNode.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNodeBase.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationStateMachineGraph.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "Kismet2/CompilerResultsLog.h"
#include "LoopbackHttp.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "OrlixAIUtils.h"
#include "SampleProjectToolTest.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

/** A node that reports one compiler message of every severity, standing in for the engine's sources of each. */
class UStateMachineTestNoisyNode : public UEdGraphNode
{
	// An intrinsic class has no generated reflection code, so its class data is declared here by
	// hand and defined by the matching IMPLEMENT macro below. Both have to name the same super
	// class.
	DECLARE_CLASS_INTRINSIC(UStateMachineTestNoisyNode, UEdGraphNode, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UStateMachineTestNoisyNode() = default;
	// The Blueprint compiler calls this on the nodes it validates, so the messages land in the
	// same log the tool reads for its reply. The Error line makes the compile fail; the texts
	// serve as lookup keys in the severity test and have to stay distinct.
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override
	{
		MessageLog.Message(EMessageSeverity::CriticalError, TEXT("noisy critical"));
		MessageLog.Message(EMessageSeverity::Error, TEXT("noisy error"));
		MessageLog.Message(EMessageSeverity::PerformanceWarning, TEXT("noisy performance"));
		MessageLog.Message(EMessageSeverity::Warning, TEXT("noisy warning"));
		MessageLog.Message(EMessageSeverity::Info, TEXT("noisy info"));
	}
};

IMPLEMENT_CORE_INTRINSIC_CLASS(UStateMachineTestNoisyNode, UEdGraphNode, {})

// The state-machine tool on a copy of the sample project, through the real tool server with its token.
namespace
{
	// The package path without an object name. It serves as the tool's "blueprint" argument, for
	// finding the file on disk and for unloading the package; LoadObject needs the longer form
	// with ".ABP_Hero".
	const TCHAR* const HeroPath = TEXT("/Game/Characters/ABP_Hero");

	class ManageStateMachineTest : public FSampleProjectToolTest
	{
	protected:
		/** The reply envelope; fails the test when the reply is not an HTTP 200 JSON object. */
		TSharedPtr<FJsonObject> Call(const FString& Body) const
		{
			// The fixture's token goes into the request header. The converted body is a temporary
			// that lives until the end of this statement, which is long enough for the blocking
			// post.
			const FLoopbackReply Reply = Client.Post("/api/v1/manage_state_machine", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", Token}});
			// EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used
			// in a method that returns one. A bad reply therefore marks the test failed and
			// carries on.
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			// An empty object replaces an unparsable reply, so callers can dereference the result
			// without a null check after the failure has been recorded.
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** The data of a successful call on ABP_Hero with the operations (a JSON array text) and extra arguments. */
		TSharedPtr<FJsonObject> Manage(const FString& Operations, const FString& Extra = TEXT(", \"state_machine\": \"AnimGraph/Locomotion\"")) const
		{
			// Extra is pasted directly behind the operations, so it has to be empty or start with
			// a comma. The default targets the sample's machine; passing FString() sends no
			// address at all, which the tests of target lookup and add_state_machine use.
			const FString Body = FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": %s%s}"), HeroPath, *Operations, *Extra);
			const TSharedPtr<FJsonObject> Envelope = Call(Body);
			// The envelope's success speaks for the request, not for its operations: a batch whose
			// operations all fail still passes here. Tests of failing operations look at the
			// individual results and at operations_failed.
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Body);
			const TSharedPtr<FJsonObject>* Found = nullptr;
			// Missing data yields an empty object instead of null, for the same reason as in Call.
			return Envelope->TryGetObjectField(TEXT("data"), Found) ? *Found : MakeShared<FJsonObject>();
		}

		// LoadObject returns the Blueprint already in memory, or loads it from its file when it is
		// not loaded. After UnloadTestPackage this therefore gives a new object, and pointers
		// taken earlier must not be followed any more.
		static UAnimBlueprint* Hero() { return LoadObject<UAnimBlueprint>(nullptr, TEXT("/Game/Characters/ABP_Hero.ABP_Hero")); }

		/** The Hero's graph at Address, or null. */
		static UEdGraph* Graph(const FString& Address) { return OrlixAIUtils::FindGraph(Hero(), Address); }
	};

	// Unpacks the "results" array with its order kept, so that the entry at index N answers
	// operation N of the batch. The shared pointers keep the entries alive after the reply itself
	// is gone.
	TArray<TSharedPtr<FJsonObject>> ResultsOf(const FJsonObject& Data)
	{
		TArray<TSharedPtr<FJsonObject>> Results;
		for (const TSharedPtr<FJsonValue>& Value : Data.GetArrayField(TEXT("results")))
		{
			Results.Add(Value->AsObject());
		}
		return Results;
	}

	// Reads a text field so that a missing one can be told from an empty one: both a null object
	// and an absent field give "<absent>". Tests use that marker as an expected value where a
	// field must not be sent.
	FString Text(const TSharedPtr<FJsonObject>& Object, const TCHAR* Field)
	{
		FString Value;
		return Object.IsValid() && Object->TryGetStringField(Field, Value) ? Value : FString(TEXT("<absent>"));
	}

	// Turns an object into one compact line, so a whole result can be compared at once, including
	// fields that must be absent. The fields appear in the order they were written, so expected
	// texts pin that order too. The object must not be null, since ToSharedRef checks for it.
	FString Serialized(const TSharedPtr<FJsonObject>& Object)
	{
		// The default writer lays the text out with line breaks, tabs and a blank after each
		// colon; with these removed, "success": false reads "success":false as in the expected
		// texts.
		FString Out;
		FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<>::Create(&Out));
		// One line without layout; the texts compared hold no blanks after a quote and colon.
		return Out.Replace(TEXT("\n"), TEXT("")).Replace(TEXT("\r"), TEXT("")).Replace(TEXT("\t"), TEXT("")).Replace(TEXT("\": "), TEXT("\":"));
	}

	/** "From->To" of every transition the machine's "get" lists, in order, joined with ", ". */
	FString TransitionPairs(const TSharedPtr<FJsonObject>& GetResult)
	{
		// Parallel transitions are kept as repeats, so two of them between the same states give
		// "A->B, A->B". A changed order of the list changes the text as well.
		TArray<FString> Pairs;
		for (const TSharedPtr<FJsonValue>& Value : GetResult->GetArrayField(TEXT("transitions")))
		{
			Pairs.Add(Text(Value->AsObject(), TEXT("from")) + TEXT("->") + Text(Value->AsObject(), TEXT("to")));
		}
		return FString::Join(Pairs, TEXT(", "));
	}
}

// Sends requests that are wrong as a whole, before any operation could run, and checks the error
// object of each. The file's bytes and the length of the undo queue, taken before the loop, are
// compared after it to show that none of the requests had an effect.
TEST_F(ManageStateMachineTest, RequestFaultsFailTheWholeCallAndTouchNothing)
{
	const FString HeroFile = Project.PackageFile(HeroPath);
	TArray<uint8> Before;
	// The whole file is kept rather than its time stamp, so even a save that happened within the
	// clock's resolution would show if it changed a byte.
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Before, *HeroFile));
	struct FCase
	{
		const TCHAR* Reason;
		FString Body;
		const TCHAR* Code;
		const TCHAR* Message;
		// Null where the case makes no statement about suggestions; the check is then left out.
		const TCHAR* Suggestion;
	};
	// The cases run from the outside in: the body's syntax, then the "blueprint" field, then the
	// asset it names, then its class, then "operations". Text that is missing, empty or of the
	// wrong JSON type gets the same message.
	const FCase Cases[] = {
		{TEXT("not JSON"), TEXT("{nope"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), nullptr},
		{TEXT("no blueprint"), TEXT(R"({"operations": [{"action": "get"}]})"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string"), nullptr},
		{TEXT("blueprint not text"), TEXT(R"({"blueprint": 3, "operations": [{"action": "get"}]})"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string"), nullptr},
		{TEXT("blueprint empty"), TEXT(R"({"blueprint": "", "operations": [{"action": "get"}]})"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string"), nullptr},
		{TEXT("unknown blueprint"), TEXT(R"({"blueprint": "/Game/Nope", "operations": [{"action": "get"}]})"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: /Game/Nope"), nullptr},
		{TEXT("not an Animation Blueprint"), TEXT(R"({"blueprint": "BP_Door", "operations": [{"action": "get"}]})"), TEXT("ANIM_BP_REQUIRED"),
			TEXT("manage_state_machine only applies to Animation Blueprints; 'BP_Door' is a Blueprint"), TEXT("Use this tool on a UAnimBlueprint asset (an Animation Blueprint).")},
		{TEXT("no operations"), FString::Printf(TEXT(R"({"blueprint": "%s"})"), HeroPath), TEXT("MISSING_FIELD"), TEXT("'operations' must be a non-empty array"), nullptr},
		{TEXT("empty operations"), FString::Printf(TEXT(R"({"blueprint": "%s", "operations": []})"), HeroPath), TEXT("MISSING_FIELD"), TEXT("'operations' must be a non-empty array"), nullptr},
		{TEXT("operations not an array"), FString::Printf(TEXT(R"({"blueprint": "%s", "operations": {"action": "get"}})"), HeroPath), TEXT("MISSING_FIELD"),
			TEXT("'operations' must be a non-empty array"), nullptr},
	};
	// Taken after the setup and before the first request, so steps recorded earlier do not count.
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const TSharedPtr<FJsonObject> Envelope = Call(Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
		EXPECT_EQ(Text(Error, TEXT("error_code")), Case.Code);
		EXPECT_EQ(Text(Error, TEXT("message")), Case.Message);
		if (Case.Suggestion)
		{
			const TArray<TSharedPtr<FJsonValue>>& Suggestions = Error->GetArrayField(TEXT("suggestions"));
			// ASSERT, because the next line indexes the array; a wrong count ends the test instead
			// of reading past the end.
			ASSERT_EQ(Suggestions.Num(), 1);
			EXPECT_EQ(Suggestions[0]->AsString(), Case.Suggestion);
		}
	}
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps) << "no undo step";
	TArray<uint8> After;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(After, *HeroFile));
	EXPECT_EQ(After, Before) << "neither compiled nor saved";
}

// Reads the sample machine through three ways of addressing it, then compares the first
// transition's fields with the live node behind it.
TEST_F(ManageStateMachineTest, GetListsTheSampleMachineWithAddressesAndSettings)
{
	// "graph" stands in for "state_machine" when that is absent; "state_machine" wins when both are sent.
	for (const TCHAR* Extra : {TEXT(", \"state_machine\": \"AnimGraph/Locomotion\""), TEXT(", \"graph\": \"Locomotion\""),
			 TEXT(", \"state_machine\": \"AnimGraph/Locomotion\", \"graph\": \"AnimGraph\"")})
	{
		// The second form is a bare graph name, yet the reply must give the full path. The third
		// sends a "graph" that is no state machine, so the call could not succeed if "graph" were
		// the one used.
		SCOPED_TRACE(TCHAR_TO_UTF8(Extra));
		// The upper-case action shows that actions are matched whatever their case, while the
		// result repeats the spelling that was sent.
		const TSharedPtr<FJsonObject> Data = Manage(TEXT(R"([{"action": "GET"}])"), Extra);
		EXPECT_EQ(Text(Data, TEXT("state_machine")), TEXT("AnimGraph/Locomotion"));
		const TSharedPtr<FJsonObject> Get = ResultsOf(*Data)[0];
		EXPECT_EQ(Text(Get, TEXT("action")), TEXT("GET")) << "the action as sent";
		EXPECT_TRUE(Get->GetBoolField(TEXT("success")));
		EXPECT_EQ(Text(Get, TEXT("entry_state")), TEXT("Idle"));
		TArray<FString> States;
		for (const TSharedPtr<FJsonValue>& Value : Get->GetArrayField(TEXT("states")))
		{
			// Name, kind and graph address are folded into one text per state, e.g.
			// "Idle:state:AnimGraph/Locomotion/Idle". The alias has no graph of its own, which
			// shows as "<absent>" in the last part.
			States.Add(Text(Value->AsObject(), TEXT("name")) + TEXT(":") + Text(Value->AsObject(), TEXT("kind")) + TEXT(":") + Text(Value->AsObject(), TEXT("bound_graph")));
		}
		EXPECT_EQ(States, (TArray<FString>{TEXT("Idle:state:AnimGraph/Locomotion/Idle"), TEXT("Walk:state:AnimGraph/Locomotion/Walk"),
							  TEXT("InAir:state:AnimGraph/Locomotion/InAir"), TEXT("Grounded:alias:<absent>")}));
		EXPECT_EQ(TransitionPairs(Get), TEXT("Idle->Walk, Walk->Idle, Grounded->InAir, InAir->Idle"));
	}

	// The reply is a temporary, but indexing copies a shared pointer out of it, so the result
	// stays valid after this statement.
	const TSharedPtr<FJsonObject> Get = ResultsOf(*Manage(TEXT(R"([{"action": "get"}])")))[0];
	const TSharedPtr<FJsonObject> First = Get->GetArrayField(TEXT("transitions"))[0]->AsObject();
	// A transition's rule graph has the transition node as its outer, so the address of the rule
	// leads to the node. The expected values are read from that node instead of being written out
	// here.
	const UAnimStateTransitionNode* Node = Cast<UAnimStateTransitionNode>(Graph(TEXT("AnimGraph/Locomotion/Idle->Walk"))->GetOuter());
	ASSERT_NE(Node, nullptr);
	TArray<FString> Keys;
	First->Values.GetKeys(Keys);
	// The keys come back in the order in which the tool added them, so this pins both the set of
	// fields and their order. A new field in the reply has to be added here at its place.
	EXPECT_EQ(Keys, (TArray<FString>{TEXT("from"), TEXT("to"), TEXT("node"), TEXT("rule_graph"), TEXT("has_custom_blend"), TEXT("priority_order"),
						TEXT("crossfade_duration"), TEXT("blend_mode"), TEXT("automatic_rule"), TEXT("bidirectional"), TEXT("disabled")}));
	EXPECT_EQ(Text(First, TEXT("node")), Node->GetName());
	EXPECT_EQ(Text(First, TEXT("rule_graph")), TEXT("AnimGraph/Locomotion/Idle->Walk"));
	EXPECT_EQ(First->GetNumberField(TEXT("priority_order")), Node->PriorityOrder);
	// The node holds a float and JSON a double. Widening the same float gives the same double, so
	// an exact comparison is right; a literal such as 0.2 would not match.
	EXPECT_EQ(First->GetNumberField(TEXT("crossfade_duration")), static_cast<double>(Node->CrossfadeDuration));
	EXPECT_EQ(Text(First, TEXT("blend_mode")), TEXT("HermiteCubic"));
}

// Checks what happens when the target of a batch cannot be resolved. The first operation carries
// the lookup error, later ones are marked failed without a reason of their own, and the Blueprint
// is nevertheless compiled and saved.
TEST_F(ManageStateMachineTest, TargetLookupFailuresPassTheRestOfTheBatchOverAndStillCompileAndSave)
{
	const FString HeroFile = Project.PackageFile(HeroPath);
	// The Blueprint has to be in memory before its file is deleted, since there is nothing to load
	// it from afterwards. With the file gone, its reappearance further down proves that the call
	// saved.
	ASSERT_NE(Hero(), nullptr);
	ASSERT_TRUE(IFileManager::Get().Delete(*HeroFile));

	// No address: the anim graph is no state machine; everything after it but add_state_machine is passed over.
	const TSharedPtr<FJsonObject> Empty = Manage(TEXT(R"([{"action": "get"}, {"action": "add_state", "name": "X"}, {"action": "frobnicate"}, {}])"), FString());
	TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Empty);
	ASSERT_EQ(Results.Num(), 4);
	EXPECT_EQ(Text(Results[0], TEXT("error_code")), TEXT("NOT_A_STATE_MACHINE"));
	EXPECT_EQ(Text(Results[0], TEXT("error")), TEXT("Graph 'AnimGraph' is a AnimationGraph, not a state machine graph"));
	// An operation that is passed over gets neither an error code nor a message. That holds for
	// the unknown action too: it is not examined as long as there is no target.
	for (int32 Index : {1, 2})
	{
		EXPECT_EQ(Serialized(Results[Index]), FString::Printf(TEXT(R"({"action":"%s","success":false})"), Index == 1 ? TEXT("add_state") : TEXT("frobnicate")));
	}
	// The operation without an action reports its own fault even here, and has no "action" to
	// repeat.
	EXPECT_EQ(Serialized(Results[3]), TEXT(R"({"success":false,"error_code":"MISSING_FIELD","error":"'action' field is required"})"));
	EXPECT_EQ(Empty->GetNumberField(TEXT("operations_succeeded")), 0);
	// The lookup error, the two passed over and the one without an action make four, so operations
	// that were passed over count as failed.
	EXPECT_EQ(Empty->GetNumberField(TEXT("operations_failed")), 4);
	EXPECT_TRUE(Empty->GetBoolField(TEXT("compile_success")));
	// No target was ever resolved, so the reply names none.
	EXPECT_FALSE(Empty->HasField(TEXT("state_machine")));
	EXPECT_TRUE(FPaths::FileExists(HeroFile)) << "saved after a batch that failed throughout";

	struct FCase
	{
		const TCHAR* Reason;
		const TCHAR* Address;
		const TCHAR* Code;
		const TCHAR* Message;
		TArray<FString> Suggestions;
	};
	// Shared by the not-found case and the ambiguous one, where it follows the list of candidates.
	const FString Hint = TEXT("Address the state machine graph, e.g. \"AnimGraph/Locomotion\". Create one first with add_state_machine.");
	const FCase Cases[] = {
		{TEXT("no such graph"), TEXT("AnimGraph/Nope"), TEXT("GRAPH_NOT_FOUND"), TEXT("State machine graph not found: 'AnimGraph/Nope'"), {Hint}},
		{TEXT("a state's graph"), TEXT("AnimGraph/Locomotion/Idle"), TEXT("NOT_A_STATE_MACHINE"), TEXT("Graph 'Idle' is a AnimationStateGraph, not a state machine graph"), {}},
		{TEXT("a valid target takes unknown actions to task"), TEXT("AnimGraph/Locomotion"), TEXT("UNKNOWN_ACTION"), TEXT("Unknown action: frobnicate"),
			{TEXT("Valid actions: get, add_state_machine, add_state, add_conduit, add_state_alias, add_transition, set_transition_properties, set_entry_state, rename_state, delete_state, delete_transition")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// The same unknown action is sent to each address. A bad address hides it behind the
		// lookup error; a good one lets the tool reach the action and reject it.
		const TSharedPtr<FJsonObject> Result = ResultsOf(*Manage(TEXT(R"([{"action": "frobnicate"}])"), FString::Printf(TEXT(", \"state_machine\": \"%s\""), Case.Address)))[0];
		EXPECT_EQ(Text(Result, TEXT("error_code")), Case.Code);
		EXPECT_EQ(Text(Result, TEXT("error")), Case.Message);
		TArray<FString> Suggestions;
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		// The field may be missing altogether, which leaves the list empty and matches the case
		// that expects no suggestions.
		if (Result->TryGetArrayField(TEXT("suggestions"), Values))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Values)
			{
				Suggestions.Add(Value->AsString());
			}
		}
		EXPECT_EQ(Suggestions, Case.Suggestions);
	}

	// Two machines with a state "Idle" each: the bare name is ambiguous and the candidates come first.
	Manage(TEXT(R"([{"action": "add_state_machine", "name": "Upper"}, {"action": "add_state", "name": "Idle"}])"), FString());
	// In the call above, add_state_machine made Upper the target of the operation behind it, so
	// the second "Idle" went into Upper. The sample's Locomotion already has one, which makes two
	// graphs of that name.
	const TSharedPtr<FJsonObject> Ambiguous = ResultsOf(*Manage(TEXT(R"([{"action": "get"}])"), TEXT(", \"state_machine\": \"Idle\"")))[0];
	EXPECT_EQ(Text(Ambiguous, TEXT("error_code")), TEXT("GRAPH_NOT_FOUND"));
	const TArray<TSharedPtr<FJsonValue>>& Suggestions = Ambiguous->GetArrayField(TEXT("suggestions"));
	ASSERT_EQ(Suggestions.Num(), 2);
	EXPECT_EQ(Suggestions[0]->AsString(), TEXT("Ambiguous \u2014 address one by path: AnimGraph/Locomotion/Idle, AnimGraph/Upper/Idle"));
	EXPECT_EQ(Suggestions[1]->AsString(), Hint);
}

// Builds a machine in one batch, edits it in a second and reads it from disk in a third. The first
// batch mixes in three operations that must be refused, to show that the others still take effect.
TEST_F(ManageStateMachineTest, ALocomotionMachineIsBuiltRenamedAndPrunedAndSurvivesAReload)
{
	const TSharedPtr<FJsonObject> Built = Manage(TEXT(R"([
		{"action": "add_state_machine", "name": "Upper"},
		{"action": "add_state", "name": "Idle"}, {"action": "add_state", "name": "Walk"}, {"action": "add_state", "name": "Run"},
		{"action": "set_entry_state", "state": "idle"},
		{"action": "add_transition", "from": "Idle", "to": "Walk", "priority_order": 2, "crossfade_duration": 0.3},
		{"action": "add_transition", "from": "Idle", "to": "Walk"},
		{"action": "set_transition_properties", "from": "idle", "to": "WALK", "index": 1, "disabled": true},
		{"action": "add_transition", "from": "Walk", "to": "Run"}, {"action": "add_transition", "from": "Run", "to": "Idle"},
		{"action": "add_conduit", "name": "Branch"},
		{"action": "add_state_alias", "name": "Anywhere", "global": true, "aliased_states": ["Idle"]},
		{"action": "add_state_alias", "name": "Ghostly", "aliased_states": ["Walk", "Nope"]},
		{"action": "add_state_alias", "name": "Moving", "aliased_states": ["Walk"]},
		{"action": "set_transition_properties", "from": "Idle", "to": "Walk", "priority_order": 5},
		{"action": "delete_transition", "transition": "Idle->Walk"},
		{"action": "set_transition_properties", "transition": "AnimGraph/Upper/Idle->Walk#1", "crossfade_duration": 0.5}
	])"), FString());
	// The indexes used below are positions in the batch above: 0 the machine, 1 to 3 the states, 4
	// the entry, 5 and 6 the two Idle->Walk transitions, 10 the conduit, 11 to 13 the aliases, 14
	// to 16 the late edits. An operation added in the middle shifts them.
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Built);
	ASSERT_EQ(Results.Num(), 17);
	// The three are the alias Ghostly at 12 and the two edits at 14 and 15 that do not say which
	// Idle->Walk they mean.
	EXPECT_EQ(Built->GetNumberField(TEXT("operations_failed")), 3) << TCHAR_TO_UTF8(*FString::Join(TArray<FString>{Serialized(Built)}, TEXT("")));
	// The refused operations by their position in the batch. Why is a plain char text because it
	// goes to the trace unconverted.
	const struct
	{
		int32 Index;
		const TCHAR* Code;
		const TCHAR* Message;
		const char* Why;
	} Refusals[] = {
		{12, TEXT("STATE_NOT_FOUND"), TEXT("Aliased state(s) not found in this state machine: 'Nope'; the alias was not made"),
			"an unknown aliased state refuses the alias instead of being dropped"},
		{14, TEXT("AMBIGUOUS_TRANSITION"),
			TEXT("Idle -> Walk names 2 transitions: AnimStateTransitionNode_0 (Idle->Walk#1), AnimStateTransitionNode_1 (Idle->Walk#2)"),
			"two transitions join the pair and no index picks one"},
		{15, TEXT("AMBIGUOUS_TRANSITION"),
			TEXT("'Idle->Walk' names 2 transitions: AnimStateTransitionNode_0 (Idle->Walk#1), AnimStateTransitionNode_1 (Idle->Walk#2)"),
			"a rule address without its number names both"},
	};
	for (const auto& Refusal : Refusals)
	{
		SCOPED_TRACE(Refusal.Why);
		EXPECT_EQ(Text(Results[Refusal.Index], TEXT("error_code")), Refusal.Code);
		EXPECT_EQ(Text(Results[Refusal.Index], TEXT("error")), Refusal.Message);
	}
	// Numbers in an address count from one, while the "index" field counts from zero. So "#1" is
	// the transition made first, by operation 5, and "index": 1 in operation 7 is the second, made
	// by operation 6.
	EXPECT_EQ(Text(Results[16], TEXT("transition")), Text(Results[5], TEXT("transition"))) << "a numbered rule address names one";
	EXPECT_EQ(Text(Built, TEXT("state_machine")), TEXT("AnimGraph/Upper"));
	EXPECT_EQ(Text(Results[0], TEXT("graph_address")), TEXT("AnimGraph/Upper"));
	for (int32 Index : {1, 2, 3})
	{
		// The address in the reply is checked twice: against the name that was given, and by
		// looking the graph up with it.
		const FString Address = Text(Results[Index], TEXT("graph_address"));
		EXPECT_EQ(Address, TEXT("AnimGraph/Upper/") + Text(Results[Index], TEXT("name")));
		EXPECT_NE(Graph(Address), nullptr) << TCHAR_TO_UTF8(*Address);
	}
	EXPECT_EQ(Text(Results[4], TEXT("entry_state")), TEXT("Idle"));
	// The operation sent priority_order first, but the list follows the tool's own order, and
	// durations are printed with three decimals.
	EXPECT_EQ(Text(Results[5], TEXT("properties_applied")), TEXT("crossfade_duration=0.300, priority_order=2"));
	EXPECT_EQ(Text(Results[5], TEXT("rule_graph_address")), TEXT("AnimGraph/Upper/Idle->Walk")) << "no repeat yet";
	EXPECT_EQ(Text(Results[5], TEXT("graph_address")), Text(Results[5], TEXT("rule_graph_address"))) << "a transition is addressed by its endpoints";
	// A new transition without settings has no properties_applied field at all, whereas
	// set_transition_properties with nothing to apply answers "(none)".
	EXPECT_FALSE(Results[6]->HasField(TEXT("properties_applied")));
	// Addresses describe the moment of the reply. The first transition was alone and got no
	// number; this second one is "#2", and from now on the first is "#1".
	EXPECT_EQ(Text(Results[6], TEXT("rule_graph_address")), TEXT("AnimGraph/Upper/Idle->Walk#2"));
	EXPECT_EQ(Text(Results[7], TEXT("transition")), Text(Results[6], TEXT("transition"))) << "index 1 is the second";
	EXPECT_EQ(Text(Results[7], TEXT("properties_applied")), TEXT("disabled=true"));
	EXPECT_EQ(Text(Results[10], TEXT("graph_address")), TEXT("AnimGraph/Upper/Branch"));
	EXPECT_FALSE(Results[11]->HasField(TEXT("graph_address"))) << "an alias has no graph";
	EXPECT_TRUE(Built->GetBoolField(TEXT("compile_success")));

	// Looked up after the batch and kept for the next one as well, which edits this same object.
	// It stays usable until the package is unloaded below.
	UAnimationStateMachineGraph* Upper = Cast<UAnimationStateMachineGraph>(Graph(TEXT("AnimGraph/Upper")));
	ASSERT_NE(Upper, nullptr);
	for (UEdGraphNode* Node : Upper->Nodes)
	{
		if (const UAnimStateAliasNode* Alias = Cast<UAnimStateAliasNode>(Node))
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*Alias->GetStateName()));
			// Anywhere was sent as global together with a list, Moving with Walk alone. These are
			// the two aliases that should exist, so one flag is enough to choose the expected
			// values.
			const bool bGlobal = Alias->GetStateName() == TEXT("Anywhere");
			EXPECT_EQ(Alias->bGlobalAlias, bGlobal);
			EXPECT_NE(Alias->GetStateName(), TEXT("Ghostly")) << "a refused alias is not made";
			// ASSERT, because the line for Moving below relies on there being exactly one aliased
			// state.
			ASSERT_EQ(Alias->GetAliasedStates().Num(), bGlobal ? 0 : 1) << "a global alias ignores its list";
			if (!bGlobal)
			{
				EXPECT_EQ(Alias->GetAliasedState()->GetStateName(), TEXT("Walk"));
			}
		}
	}

	// The entry moves to a conduit; Walk becomes Walking; Run goes with its two transitions.
	const TSharedPtr<FJsonObject> Edited = Manage(TEXT(R"([
		{"action": "set_entry_state", "state": "Branch"},
		{"action": "rename_state", "state": "walk", "new_name": "Walking"},
		{"action": "rename_state", "state": "Idle", "new_name": "IDLE"},
		{"action": "delete_state", "state": "Run"},
		{"action": "get"}
	])"), TEXT(", \"state_machine\": \"AnimGraph/Upper\""));
	const TArray<TSharedPtr<FJsonObject>> After = ResultsOf(*Edited);
	ASSERT_EQ(After.Num(), 5);
	EXPECT_EQ(Edited->GetNumberField(TEXT("operations_failed")), 0) << TCHAR_TO_UTF8(*Serialized(Edited));
	// Links are summed over all pins of the entry node. Had set_entry_state added Branch without
	// cutting the link to Idle, the sum would be 2.
	int32 EntryLinks = 0;
	for (const UEdGraphPin* Pin : Upper->EntryNode->Pins)
	{
		EntryLinks += Pin->LinkedTo.Num();
	}
	EXPECT_EQ(EntryLinks, 1) << "the entry leads to exactly one node";
	// old_name repeats the name as the operation sent it, not the spelling stored in the state.
	EXPECT_EQ(Text(After[1], TEXT("old_name")), TEXT("walk"));
	EXPECT_EQ(Text(After[1], TEXT("new_name")), TEXT("Walking"));
	EXPECT_EQ(Text(After[1], TEXT("graph_address")), TEXT("AnimGraph/Upper/Walking"));
	EXPECT_EQ(Text(After[2], TEXT("new_name")), TEXT("IDLE")) << "a state may take another case of its own name";
	EXPECT_EQ(Text(After[3], TEXT("deleted_state")), TEXT("Run"));
	// These are Walk->Run and Run->Idle; the pair Idle->Walk does not touch Run and remains.
	EXPECT_EQ(After[3]->GetNumberField(TEXT("removed_transitions")), 2);
	EXPECT_EQ(Text(After[4], TEXT("entry_state")), TEXT("Branch"));
	// Both parallel transitions follow the renamed states, because their ends are read from the
	// states and not stored as text.
	EXPECT_EQ(TransitionPairs(After[4]), TEXT("IDLE->Walking, IDLE->Walking"));
	EXPECT_NE(Graph(TEXT("AnimGraph/Upper/Walking")), nullptr);
	EXPECT_EQ(Graph(TEXT("AnimGraph/Upper/Walk")), nullptr);
	EXPECT_EQ(Graph(TEXT("AnimGraph/Upper/Run")), nullptr);
	EXPECT_TRUE(Edited->GetBoolField(TEXT("compile_success")));
	FText UndoTitle;
	// Asks for the title of the step that would be undone next, which is the one the second batch
	// recorded.
	ASSERT_TRUE(GEditor->Trans->CanUndo(&UndoTitle));
	EXPECT_EQ(UndoTitle.ToString(), TEXT("Orlix: Manage State Machine"));

	// The saved file holds the machine as edited.
	UnloadTestPackage(HeroPath);
	// With the package unloaded, this call has to load the Blueprint from its file, so from here
	// on the checks are about what was saved.
	const TSharedPtr<FJsonObject> Reloaded = ResultsOf(*Manage(TEXT(R"([{"action": "get"}])"), TEXT(", \"state_machine\": \"AnimGraph/Upper\"")))[0];
	// Upper belongs to the unloaded package now, so its pointer is compared and never followed.
	EXPECT_NE(Cast<UAnimationStateMachineGraph>(Graph(TEXT("AnimGraph/Upper"))), Upper) << "read from the file";
	EXPECT_EQ(Text(Reloaded, TEXT("entry_state")), TEXT("Branch"));
	EXPECT_EQ(TransitionPairs(Reloaded), TEXT("IDLE->Walking, IDLE->Walking"));
	const TArray<TSharedPtr<FJsonValue>>& ReloadedTransitions = Reloaded->GetArrayField(TEXT("transitions"));
	EXPECT_TRUE(ReloadedTransitions[1]->AsObject()->GetBoolField(TEXT("disabled")));
	// Operation 16 set the first transition, replacing the 0.3 it was made with. A half is exact
	// in binary, so it survives the trip through float and JSON and can be compared exactly.
	EXPECT_EQ(ReloadedTransitions[0]->AsObject()->GetNumberField(TEXT("crossfade_duration")), 0.5);
	EXPECT_EQ(ReloadedTransitions[0]->AsObject()->GetNumberField(TEXT("priority_order")), 2) << "the ambiguous edit changed neither";
	// The second transition was made without settings, so it keeps the priority a new node starts
	// with; the refused edit would have set 5.
	EXPECT_EQ(ReloadedTransitions[1]->AsObject()->GetNumberField(TEXT("priority_order")), 1);
	TArray<FString> States;
	for (const TSharedPtr<FJsonValue>& State : Reloaded->GetArrayField(TEXT("states")))
	{
		States.Add(State->AsObject()->GetStringField(TEXT("name")));
	}
	// The states are listed in the order they were made. Run is missing because it was deleted,
	// Ghostly because it was refused.
	EXPECT_EQ(FString::Join(States, TEXT(",")), TEXT("IDLE,Walking,Branch,Anywhere,Moving"));
}

// A batch with an addition, a transition and a deletion must add one step to the undo queue, and
// undoing that step must bring back the machine as it was, including the deleted state's
// transitions.
TEST_F(ManageStateMachineTest, EachBatchIsOneUndoStep)
{
	const int32 Steps = GEditor->Trans->GetQueueLength();
	Manage(TEXT(R"([{"action": "add_state", "name": "Crouch"}, {"action": "add_transition", "from": "Idle", "to": "Crouch"}, {"action": "delete_state", "state": "InAir"}])"));
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Steps + 1);
	// The false asks the editor not to keep the undone step for a redo.
	ASSERT_TRUE(GEditor->UndoTransaction(false));
	// The package is not unloaded here, so this reads the Blueprint in memory, where the undo took
	// place, and not the file that the batch saved.
	const TSharedPtr<FJsonObject> Get = ResultsOf(*Manage(TEXT(R"([{"action": "get"}])")))[0];
	EXPECT_EQ(TransitionPairs(Get), TEXT("Idle->Walk, Walk->Idle, Grounded->InAir, InAir->Idle")) << "the whole batch is taken back";
	// Idle, Walk, InAir and the alias Grounded; Crouch is gone and InAir is back.
	EXPECT_EQ(Get->GetArrayField(TEXT("states")).Num(), 4);
}

// Sends all faulty operations in one batch and closes it with a "get". Each must fail for its own
// reason, none may stop the ones behind it, and together they must leave the machine as it was.
TEST_F(ManageStateMachineTest, EditActionsRefuseBadInputOperationByOperation)
{
	struct FCase
	{
		const TCHAR* Reason;
		const TCHAR* Operation;
		const TCHAR* Code;
		const TCHAR* Message;
	};
	// A few rows show more than their message says. "state_machine" inside an operation names the
	// host of a new machine, and Locomotion is a machine, not an anim graph. Messages repeat the
	// action as sent, e.g. Add_Conduit. A "transition" that is sent decides alone, even when
	// "from" and "to" would find one. A failed add_state_machine does not move the target, so the
	// rows behind it still work on Locomotion.
	const FCase Cases[] = {
		{TEXT("machine without name"), TEXT(R"({"action": "add_state_machine"})"), TEXT("MISSING_FIELD"), TEXT("'name' is required for add_state_machine")},
		{TEXT("host not an anim graph"), TEXT(R"({"action": "add_state_machine", "name": "M", "state_machine": "AnimGraph/Locomotion"})"), TEXT("GRAPH_NOT_FOUND"),
			TEXT("Host anim graph not found or not an anim graph: 'AnimGraph/Locomotion'")},
		{TEXT("state without name"), TEXT(R"({"action": "Add_Conduit"})"), TEXT("MISSING_FIELD"), TEXT("'name' is required for Add_Conduit")},
		{TEXT("name taken in another case"), TEXT(R"({"action": "add_state", "name": "idle"})"), TEXT("STATE_EXISTS"),
			TEXT("A state/conduit/alias named 'idle' already exists in this state machine")},
		{TEXT("transition without ends"), TEXT(R"({"action": "add_transition", "from": "Idle"})"), TEXT("MISSING_FIELD"), TEXT("'from' and 'to' are required for add_transition")},
		{TEXT("both ends unknown"), TEXT(R"({"action": "add_transition", "from": "Nope", "to": "AlsoNope"})"), TEXT("STATE_NOT_FOUND"),
			TEXT("Transition endpoint(s) not found: from 'Nope' to 'AlsoNope'")},
		{TEXT("only the end unknown"), TEXT(R"({"action": "add_transition", "from": "Idle", "to": "AlsoNope"})"), TEXT("STATE_NOT_FOUND"), TEXT("Transition endpoint(s) not found: to 'AlsoNope'")},
		{TEXT("unknown node name wins over the states"), TEXT(R"({"action": "delete_transition", "transition": "Nobody", "from": "Idle", "to": "Walk"})"), TEXT("TRANSITION_NOT_FOUND"),
			TEXT("No transition node named 'Nobody'")},
		{TEXT("neither node nor states"), TEXT(R"({"action": "set_transition_properties", "from": "Idle"})"), TEXT("MISSING_FIELD"),
			TEXT("set_transition_properties needs either 'transition' or both 'from' and 'to'")},
		{TEXT("negative index"), TEXT(R"({"action": "delete_transition", "from": "Idle", "to": "Walk", "index": -1})"), TEXT("TRANSITION_NOT_FOUND"),
			TEXT("No transition Idle -> Walk at index -1 (found 1)")},
		{TEXT("a fraction is refused, not cut"), TEXT(R"({"action": "delete_transition", "from": "Idle", "to": "Walk", "index": 0.5})"), TEXT("INVALID_VALUE"),
			TEXT("'index' must be a whole number from -2147483648 to 2147483647")},
		{TEXT("a huge index is refused, not cut to the int range"), TEXT(R"({"action": "delete_transition", "from": "Idle", "to": "Walk", "index": 1e20})"),
			TEXT("INVALID_VALUE"), TEXT("'index' must be a whole number from -2147483648 to 2147483647")},
		{TEXT("a huge negative index is refused too"), TEXT(R"({"action": "delete_transition", "from": "Idle", "to": "Walk", "index": -1e300})"),
			TEXT("INVALID_VALUE"), TEXT("'index' must be a whole number from -2147483648 to 2147483647")},
		{TEXT("unknown states find nothing"), TEXT(R"({"action": "set_transition_properties", "from": "Nope", "to": "AlsoNope"})"), TEXT("TRANSITION_NOT_FOUND"),
			TEXT("No transition Nope -> AlsoNope at index 0 (found 0)")},
		{TEXT("entry without state"), TEXT(R"({"action": "set_entry_state"})"), TEXT("MISSING_FIELD"), TEXT("'state' is required for set_entry_state")},
		{TEXT("entry unknown"), TEXT(R"({"action": "set_entry_state", "state": "Nope"})"), TEXT("STATE_NOT_FOUND"), TEXT("State not found: 'Nope'")},
		{TEXT("rename without new name"), TEXT(R"({"action": "rename_state", "state": "Idle"})"), TEXT("MISSING_FIELD"), TEXT("'state' and 'new_name' are required for rename_state")},
		{TEXT("rename unknown"), TEXT(R"({"action": "rename_state", "state": "Nope", "new_name": "X"})"), TEXT("STATE_NOT_FOUND"), TEXT("State not found: 'Nope'")},
		{TEXT("rename onto another state"), TEXT(R"({"action": "rename_state", "state": "Idle", "new_name": "walk"})"), TEXT("STATE_EXISTS"), TEXT("A state named 'walk' already exists")},
		{TEXT("delete without state"), TEXT(R"({"action": "delete_state"})"), TEXT("MISSING_FIELD"), TEXT("'state' is required for delete_state")},
		{TEXT("delete unknown"), TEXT(R"({"action": "delete_state", "state": "Nope"})"), TEXT("STATE_NOT_FOUND"), TEXT("State not found: 'Nope'")},
	};
	// Brought to int32 to compare with TArray::Num without mixing signed and unsigned.
	const int32 CaseCount = static_cast<int32>(UE_ARRAY_COUNT(Cases));
	FString Operations = TEXT("[");
	for (const FCase& Case : Cases)
	{
		// Each operation leaves a comma behind it, which is valid JSON because the "get" appended
		// after the loop closes the array.
		Operations += FString(Case.Operation) + TEXT(",");
	}
	Operations += TEXT(R"({"action": "get"}])");
	const TSharedPtr<FJsonObject> Data = Manage(Operations);
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	// One result per case plus the "get"; the loop below indexes results and cases side by side
	// and depends on it.
	ASSERT_EQ(Results.Num(), CaseCount + 1);
	for (int32 Index = 0; Index < CaseCount; ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Cases[Index].Reason));
		EXPECT_FALSE(Results[Index]->GetBoolField(TEXT("success")));
		EXPECT_EQ(Text(Results[Index], TEXT("error_code")), Cases[Index].Code);
		EXPECT_EQ(Text(Results[Index], TEXT("error")), Cases[Index].Message);
		// These failures carry no suggestions, not even an empty list.
		EXPECT_FALSE(Results[Index]->HasField(TEXT("suggestions")));
	}
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_failed")), CaseCount);
	// Had one of the operations been carried out in part before it was refused, it would show here
	// or in the number of states.
	EXPECT_EQ(TransitionPairs(Results.Last()), TEXT("Idle->Walk, Walk->Idle, Grounded->InAir, InAir->Idle")) << "the machine is unchanged";
	EXPECT_EQ(Results.Last()->GetArrayField(TEXT("states")).Num(), 4);
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success")));
}

// Covers name checks between operations of the same batch: a new name has to be compared with the
// machine as it was and with the names that earlier operations added or freed.
TEST_F(ManageStateMachineTest, ARunOfNewStatesChecksNamesAgainstTheMachineAndItself)
{
	// The names are gathered once for a run of new states; a rename ends the run, so the next run sees it.
	const TSharedPtr<FJsonObject> Data = Manage(TEXT(R"([
		{"action": "add_state", "name": "Fresh"},
		{"action": "add_conduit", "name": "FRESH"},
		{"action": "add_state", "name": "walk"},
		{"action": "rename_state", "state": "Fresh", "new_name": "Renamed"},
		{"action": "add_state", "name": "Fresh"},
		{"action": "add_state_alias", "name": "renamed"},
		{"action": "add_state", "name": "Later"}
	])"));
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	ASSERT_EQ(Results.Num(), 7);
	// Null stands for success. FRESH clashes with the state made just before it, walk with the
	// sample's Walk. After the rename Fresh is free again, while "renamed" clashes with the new
	// name Renamed.
	const TCHAR* const Expected[] = {nullptr, TEXT("STATE_EXISTS"), TEXT("STATE_EXISTS"), nullptr, nullptr, TEXT("STATE_EXISTS"), nullptr};
	for (int32 Index = 0; Index < Results.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(Results[Index]->GetBoolField(TEXT("success")), Expected[Index] == nullptr) << TCHAR_TO_UTF8(*Serialized(Results[Index]));
		if (Expected[Index])
		{
			EXPECT_EQ(Text(Results[Index], TEXT("error_code")), Expected[Index]);
		}
	}
	EXPECT_EQ(Text(Results[0], TEXT("name")), TEXT("Fresh"));
	EXPECT_EQ(Text(Results[0], TEXT("graph_address")), TEXT("AnimGraph/Locomotion/Fresh"));
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success")));

	const UAnimationStateMachineGraph* Machine = Cast<UAnimationStateMachineGraph>(Graph(TEXT("AnimGraph/Locomotion")));
	ASSERT_NE(Machine, nullptr);
	TArray<FString> Names;
	for (const UEdGraphNode* Node : Machine->Nodes)
	{
		// Conduits, aliases and transitions are other node classes and are skipped, so the names
		// gathered are those of plain states.
		if (const UAnimStateNode* State = Cast<UAnimStateNode>(Node))
		{
			Names.Add(State->GetStateName());
			ASSERT_NE(State->BoundGraph, nullptr);
			// UBlueprint::GetAllGraphs descends through SubGraphs, so a state's graph that was not
			// entered there would not be found that way, although the node itself points to it.
			EXPECT_TRUE(Machine->SubGraphs.Contains(State->BoundGraph)) << "a new state's graph is one of the machine's";
			EXPECT_FALSE(State->BoundGraph->Nodes.IsEmpty()) << "with its result node";
		}
	}
	// Sorted so that the comparison does not depend on the order of the nodes in the graph. Fresh
	// is the state made after the rename; the first one is listed as Renamed.
	Names.Sort();
	EXPECT_EQ(FString::Join(Names, TEXT(" ")), TEXT("Fresh Idle InAir Later Renamed Walk"));
}

// Uses the name "Transition", which belongs to the rule graphs, in each place where a state name
// is looked up or checked. Lookups must miss it; the check for new names must still count it.
TEST_F(ManageStateMachineTest, TransitionsAreNeverTakenForStates)
{
	// A transition's state name is its rule graph's ("Transition"): it still takes the name, but no lookup finds it.
	const TSharedPtr<FJsonObject> Data = Manage(TEXT(R"([
		{"action": "add_transition", "from": "Transition", "to": "Idle"},
		{"action": "set_entry_state", "state": "Transition"},
		{"action": "rename_state", "state": "Transition", "new_name": "Jump"},
		{"action": "delete_state", "state": "transition"},
		{"action": "add_state_alias", "name": "Some", "aliased_states": ["Transition", "Walk"]},
		{"action": "add_state", "name": "Transition"},
		{"action": "rename_state", "state": "Idle", "new_name": "Transition"},
		{"action": "get"}
	])"));
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	ASSERT_EQ(Results.Num(), 8);
	// The blank at the end is part of the message: the part for "from" ends with one so that a
	// part for "to" can follow it, and here "to" was found.
	EXPECT_EQ(Text(Results[0], TEXT("error")), TEXT("Transition endpoint(s) not found: from 'Transition' "));
	for (int32 Index : {1, 2, 3})
	{
		EXPECT_EQ(Text(Results[Index], TEXT("error_code")), TEXT("STATE_NOT_FOUND")) << Index;
	}
	// Walk exists, but one unknown name is enough to refuse the alias, and the message lists only
	// the name that was not found.
	EXPECT_EQ(Text(Results[4], TEXT("error")), TEXT("Aliased state(s) not found in this state machine: 'Transition'; the alias was not made"));
	EXPECT_EQ(Text(Results[5], TEXT("error_code")), TEXT("STATE_EXISTS")) << "transitions still take their name";
	// The two name checks differ. add_state refused this name one operation earlier because
	// transitions hold it, while rename_state compares with the states, and none of them has it.
	EXPECT_TRUE(Results[6]->GetBoolField(TEXT("success"))) << "no state is named Transition: " << TCHAR_TO_UTF8(*Serialized(Results[6]));
	// All three transitions that touch Idle show its new name at once; Grounded->InAir does not
	// touch it.
	EXPECT_EQ(TransitionPairs(Results[7]), TEXT("Transition->Walk, Walk->Transition, Grounded->InAir, InAir->Transition"));
	EXPECT_TRUE(Data->GetBoolField(TEXT("compile_success")));
	const UAnimationStateMachineGraph* Machine = Cast<UAnimationStateMachineGraph>(Graph(TEXT("AnimGraph/Locomotion")));
	ASSERT_NE(Machine, nullptr);
	for (const UEdGraphNode* Node : Machine->Nodes)
	{
		// The cast gives null for nodes of other classes, and the test of Alias in the next line
		// keeps those from being asked for a name.
		const UAnimStateAliasNode* Alias = Cast<UAnimStateAliasNode>(Node);
		EXPECT_FALSE(Alias && Alias->GetStateName() == TEXT("Some")) << "the refused alias is not made";
	}
}

// Applies one set of settings after another to the sample's Idle->Walk and compares the list of
// applied settings in each reply. All of it is one batch on one transition, so the values read at
// the end are those of the last row.
TEST_F(ManageStateMachineTest, TransitionSettingsAreAppliedInTheirOwnOrder)
{
	struct FCase
	{
		const TCHAR* Reason;
		// Further JSON fields, pasted behind "to". Like the fixture's Extra, the text is empty or
		// starts with a comma.
		const TCHAR* Settings;
		// The expected list, or "<absent>" when the operation is refused and sends no list.
		const TCHAR* Applied;
	};
	// Two kinds of bad values are treated differently. A priority that is no whole number or
	// leaves the int range refuses the operation with everything in it, while a value of the wrong
	// type or an unknown blend option is passed over and the rest applied. The last row sends its
	// fields out of order to show that the list keeps its own, and has to stay last because the
	// final values are checked against it.
	const FCase Cases[] = {
		{TEXT("nothing to apply"), TEXT(""), TEXT("(none)")},
		{TEXT("table order, whatever the JSON order"), TEXT(R"(, "priority_order": 2, "crossfade_duration": 0.3)"), TEXT("crossfade_duration=0.300, priority_order=2")},
		{TEXT("a fraction is refused whole, not cut toward zero"), TEXT(R"(, "priority_order": -1.5)"), TEXT("<absent>")},
		{TEXT("a priority past the int range is refused and nothing applied"), TEXT(R"(, "priority_order": 1e12, "crossfade_duration": 0.5)"), TEXT("<absent>")},
		{TEXT("short blend option"), TEXT(R"(, "blend_mode": "Linear")"), TEXT("blend_mode=Linear")},
		{TEXT("full blend option, listed as sent"), TEXT(R"(, "blend_mode": "EAlphaBlendOption::Cubic")"), TEXT("blend_mode=EAlphaBlendOption::Cubic")},
		{TEXT("unknown blend option passed over, the rest applied"), TEXT(R"(, "blend_mode": "Wobbly", "bidirectional": true)"), TEXT("bidirectional=true")},
		{TEXT("values that are no number, flag or text are passed over"), TEXT(R"(, "crossfade_duration": [1], "disabled": {}, "blend_mode": "")"), TEXT("(none)")},
		{TEXT("every key"), TEXT(R"(, "min_time_before_reentry": 1.0, "disabled": false, "bidirectional": false, "automatic_rule_trigger_time": 0.25, "automatic_rule": true, "blend_mode": "linear", "crossfade_duration": -2, "priority_order": 7)"),
			TEXT("crossfade_duration=-2.000, priority_order=7, blend_mode=linear, automatic_rule=true, automatic_rule_trigger_time=0.250, bidirectional=false, disabled=false, min_time_before_reentry=unsupported (requires UE 5.7+)")},
	};
	const int32 CaseCount = static_cast<int32>(UE_ARRAY_COUNT(Cases));
	FString Operations = TEXT("[");
	for (const FCase& Case : Cases)
	{
		// No index is needed, since the sample has a single transition from Idle to Walk.
		Operations += FString::Printf(TEXT(R"({"action": "set_transition_properties", "from": "Idle", "to": "Walk"%s},)"), Case.Settings);
	}
	Operations += TEXT(R"({"action": "get"}])");
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Manage(Operations));
	ASSERT_EQ(Results.Num(), CaseCount + 1);
	for (int32 Index = 0; Index < CaseCount; ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Cases[Index].Reason));
		EXPECT_EQ(Text(Results[Index], TEXT("properties_applied")), Cases[Index].Applied);
	}
	// Idle->Walk is the first transition the machine lists.
	const TSharedPtr<FJsonObject> Read = Results.Last()->GetArrayField(TEXT("transitions"))[0]->AsObject();
	EXPECT_EQ(Read->GetNumberField(TEXT("priority_order")), 7);
	// A negative duration is stored as sent, without being raised to zero.
	EXPECT_EQ(Read->GetNumberField(TEXT("crossfade_duration")), -2.0);
	// The list repeated "linear" as it was sent; read back from the node, the option has the
	// engine's spelling.
	EXPECT_EQ(Text(Read, TEXT("blend_mode")), TEXT("Linear"));
	EXPECT_TRUE(Read->GetBoolField(TEXT("automatic_rule")));
	EXPECT_FALSE(Read->GetBoolField(TEXT("bidirectional")));
	EXPECT_FALSE(Read->GetBoolField(TEXT("disabled")));
	// The trigger time is not among the fields that "get" lists, so it is read from the node
	// itself, again through the outer of the rule graph.
	const UAnimStateTransitionNode* Node = Cast<UAnimStateTransitionNode>(Graph(TEXT("AnimGraph/Locomotion/Idle->Walk"))->GetOuter());
	EXPECT_FLOAT_EQ(Node->AutomaticRuleTriggerTime, 0.25f);
}

// Places a machine inside a state's graph and checks that the longer addresses in the replies can
// be given back to the lookup.
TEST_F(ManageStateMachineTest, MachinesInNestedHostsGetAddressesTheLookupTakesBack)
{
	// The call targets Locomotion, but the first operation names the graph of Idle as its host.
	// The new machine then becomes the target, so Breathe goes into Inner and the reply names
	// Inner instead of Locomotion.
	const TSharedPtr<FJsonObject> Data = Manage(TEXT(R"([
		{"action": "add_state_machine", "name": "Inner", "state_machine": "AnimGraph/Locomotion/Idle"},
		{"action": "add_state", "name": "Breathe"},
		{"action": "get"}
	])"));
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	ASSERT_EQ(Results.Num(), 3);
	EXPECT_EQ(Text(Results[0], TEXT("graph_address")), TEXT("AnimGraph/Locomotion/Idle/Inner"));
	EXPECT_EQ(Text(Data, TEXT("state_machine")), TEXT("AnimGraph/Locomotion/Idle/Inner"));
	EXPECT_TRUE(Cast<UAnimationStateMachineGraph>(Graph(TEXT("AnimGraph/Locomotion/Idle/Inner"))) != nullptr);
	// Two failed lookups would also be equal, both being null; the next line rules that out.
	EXPECT_EQ(Graph(Text(Results[1], TEXT("graph_address"))), Graph(TEXT("AnimGraph/Locomotion/Idle/Inner/Breathe")));
	EXPECT_NE(Graph(TEXT("AnimGraph/Locomotion/Idle/Inner/Breathe")), nullptr);

	// A failed machine leaves the target where it was: no address in the reply.
	const TSharedPtr<FJsonObject> Failed = Manage(TEXT(R"([{"action": "add_state_machine", "name": ""}])"), FString());
	// The call sent no address and the empty name made no machine, so there is no target to
	// report.
	EXPECT_FALSE(Failed->HasField(TEXT("state_machine")));
}

// Plants the noisy node in a real graph and reads the compile messages from the reply, to see how
// each engine severity is named there and that a failed compile is reported inside an otherwise
// successful call.
TEST_F(ManageStateMachineTest, CompileMessagesCarryTheirSeverityAndFailedCompilesAreReported)
{
	// In the machine's own graph, which the compile checks node for node (in the anim graph, a node nothing links is pruned).
	TArray<UEdGraph*> Graphs;
	Hero()->GetAllGraphs(Graphs);
	// The result points to an element of Graphs, not to the graph itself, which is why it is
	// dereferenced twice below and why Graphs must not change while it is in use.
	UEdGraph* const* Machine = Graphs.FindByPredicate([](const UEdGraph* Graph) { return Graph->IsA<UAnimationStateMachineGraph>(); });
	ASSERT_NE(Machine, nullptr);
	// The node has to be in the graph before the call, because the compile belongs to the call.
	UEdGraphNode* Noisy = AddEmptyTestNode<UStateMachineTestNoisyNode>(*Machine);
	// A batch that only reads is compiled as well, so a plain "get" is enough to bring up the
	// messages.
	const TSharedPtr<FJsonObject> Data = Manage(TEXT(R"([{"action": "get"}])"));
	EXPECT_FALSE(Data->GetBoolField(TEXT("compile_success")));
	struct FCase
	{
		const TCHAR* Message;
		const TCHAR* Severity;
	};
	// Error, warning and info keep their names, while the critical and the performance severity
	// both come back as "note".
	const FCase Cases[] = {
		{TEXT("noisy critical"), TEXT("note")},
		{TEXT("noisy error"), TEXT("error")},
		{TEXT("noisy performance"), TEXT("note")},
		{TEXT("noisy warning"), TEXT("warning")},
		{TEXT("noisy info"), TEXT("info")},
	};
	// Keyed by the message text, so neither the order of the messages nor further ones from the
	// compile disturb the checks.
	TMap<FString, FString> Severities;
	for (const TSharedPtr<FJsonValue>& Value : Data->GetArrayField(TEXT("compile_messages")))
	{
		Severities.Add(Text(Value->AsObject(), TEXT("message")), Text(Value->AsObject(), TEXT("severity")));
	}
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Message));
		// FindRef gives an empty text for a message that never arrived, which fails the comparison
		// like a wrong severity would.
		EXPECT_EQ(Severities.FindRef(Case.Message), Case.Severity);
	}
	(*Machine)->RemoveNode(Noisy);
}

// Runs the tool's handler without the HTTP server, the way the agent does in the same process,
// where the outcome is a single text. One failed operation must turn that text into a tool error
// that still carries the data.
TEST_F(ManageStateMachineTest, TheAgentsInProcessCallSeesAFailedOperationAsAToolError)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	struct FCase
	{
		const TCHAR* Reason;
		const TCHAR* Operations;
		bool bToolError;
	};
	// The order counts: the second row adds the Crouch that the first has already made, and fails
	// for that reason.
	const FCase Cases[] = {
		{TEXT("all succeed"), TEXT(R"([{"action": "add_state", "name": "Crouch"}, {"action": "add_transition", "from": "Crouch", "to": "Idle"}])"), false},
		{TEXT("one fails"), TEXT(R"([{"action": "add_state", "name": "Crouch"}])"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		TSharedPtr<FJsonObject> Args;
		// The Blueprint is given by its bare name here instead of its package path. ASSERT,
		// because the handler would otherwise be started with null arguments.
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString::Printf(
			TEXT(R"({"blueprint": "ABP_Hero", "state_machine": "AnimGraph/Locomotion", "operations": %s})"), Case.Operations)), Args));
		FString Reply;
		std::atomic<bool> bDone = false;
		// The handler is called from a second thread while this one, the game thread, keeps
		// pumping the work queued for it. The lambda refers to Reply, bDone and Args in this
		// scope, so the thread has to be joined before the loop body ends.
		std::thread Worker([&] {
			Reply = Module.ExecuteHandlerDirect(&FOrlixAIModule::HandleManageStateMachine, Args);
			// Set after Reply is complete, and Reply is read after the join, so the two threads
			// never touch the text at the same time.
			bDone = true;
		});
		// EXPECT, not ASSERT: returning here would destroy a thread that has not been joined,
		// which ends the whole process.
		EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
		Worker.join();
		EXPECT_EQ(Reply.StartsWith(TEXT("<tool_use_error>")), Case.bToolError) << TCHAR_TO_UTF8(*Reply);
		// Checked for both rows, so the error reply has to contain the data too. The text is the
		// laid-out JSON, with a blank behind the colon that Serialized would have removed.
		EXPECT_TRUE(Reply.Contains(TEXT("\"state_machine\": \"AnimGraph/Locomotion\""))) << TCHAR_TO_UTF8(*Reply);
	}
	// Forces the next call to load from disk, so finding the transition there shows that the
	// in-process call saved.
	UnloadTestPackage(HeroPath);
	const TSharedPtr<FJsonObject> Get = ResultsOf(*Manage(TEXT(R"([{"action": "get"}])")))[0];
	EXPECT_TRUE(TransitionPairs(Get).Contains(TEXT("Crouch->Idle"))) << "saved by the in-process call";
}

// Tries each unsuitable name with the five actions that give a name, and checks after each round
// that neither the machine nor the anim graph around it has changed. At the end, unusual but
// permitted names must pass and survive a reload.
TEST_F(ManageStateMachineTest, NamesThatWouldBreakTheSavedAssetOrItsAddressesAreRefusedBeforeAnyChange)
{
	struct FCase
	{
		const TCHAR* Why;
		// Has to stay declared above Quoted, whose default value copies it; members are
		// initialised in the order of their declaration.
		FString Name;
		// The text behind the quoted name. Null marks the name that is too long, whose message has
		// a form of its own without a quotation.
		const TCHAR* Problem;
		/** The name as the message quotes it: its first 160 characters and how many more it has. */
		FString Quoted = Name;
	};
	// The long name with a dot has 1000 + 1 = 1001 characters, of which 160 are quoted, leaving
	// the 841 in the message. It is still within the limit of 1023, so the dot is what gets
	// reported; the last name, at 1024, is one character too long.
	const FCase Cases[] = {
		{TEXT("a dot splits an object path"), TEXT("Walk.Fast"), TEXT("Name may not contain the following characters: .")},
		{TEXT("a colon splits a sub-object path"), TEXT("Jump:Start"), TEXT("Name may not contain the following characters: :")},
		{TEXT("a slash splits a graph address"), TEXT("Up/Down"), TEXT("Name may not contain the following characters: /")},
		{TEXT("the index mark of a transition address"), TEXT("Hit#2"), TEXT("Name may not contain the following characters: #")},
		{TEXT("the blend mark of a transition address"), TEXT("Land@blend"), TEXT("Name may not contain the following characters: @")},
		{TEXT("the arrow of a transition address"), TEXT("Idle->Walk"), TEXT("Name may not contain '->', which joins the two states of a transition address")},
		{TEXT("the engine's empty name, in any case"), TEXT("none"), TEXT("'None' is the engine's empty name")},
		{TEXT("a long name with a dot, quoted by its first 160 characters"), FString::ChrN(1000, TEXT('A')) + TEXT("."),
			TEXT("Name may not contain the following characters: ."), FString::ChrN(160, TEXT('A')) + TEXT("... (841 more characters)")},
		{TEXT("longer than an engine name (the reply does not repeat it)"), FString::ChrN(1024, TEXT('A')), nullptr},
	};
	// A new machine is a node in the anim graph, and the "get" on Locomotion would not show it, so
	// the nodes there are counted separately.
	const int32 AnimGraphNodes = OrlixAIUtils::FindAnimGraph(Hero())->Nodes.Num();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		// Points into the text held by Cases, which lives to the end of the test.
		const TCHAR* Name = *Case.Name;
		const TSharedPtr<FJsonObject> Data = Manage(FString::Printf(TEXT(R"([
			{"action": "add_state", "name": "%s"}, {"action": "add_conduit", "name": "%s"}, {"action": "add_state_alias", "name": "%s"},
			{"action": "rename_state", "state": "Walk", "new_name": "%s"}, {"action": "add_state_machine", "name": "%s"}, {"action": "get"}])"),
			Name, Name, Name, Name, Name));
		const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
		ASSERT_EQ(Results.Num(), 6);
		// The first five results are the naming actions; the sixth is the "get".
		for (int32 Index = 0; Index < 5; ++Index)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*Text(Results[Index], TEXT("action"))));
			EXPECT_EQ(Text(Results[Index], TEXT("error_code")), TEXT("INVALID_NAME"));
			// Both forms are built here because the long name is not quoted, so its message does
			// not depend on the case's texts.
			EXPECT_EQ(Text(Results[Index], TEXT("error")), Case.Problem ? FString::Printf(TEXT("Invalid name '%s': %s"), *Case.Quoted, Case.Problem)
																	 : FString(TEXT("Invalid name: it is 1024 characters long; a name holds at most 1023")));
		}
		EXPECT_EQ(TransitionPairs(Results[5]), TEXT("Idle->Walk, Walk->Idle, Grounded->InAir, InAir->Idle")) << "the machine is unchanged";
		EXPECT_EQ(Results[5]->GetArrayField(TEXT("states")).Num(), 4);
		EXPECT_EQ(OrlixAIUtils::FindAnimGraph(Hero())->Nodes.Num(), AnimGraphNodes) << "no machine was placed";
	}

	// Blanks and hyphens are common in state names and harm neither the file nor the addresses.
	const TSharedPtr<FJsonObject> Kept = Manage(TEXT(R"([{"action": "add_state", "name": "Run Fast"}, {"action": "rename_state", "state": "Walk", "new_name": "Walk-Run"}])"));
	EXPECT_EQ(Kept->GetNumberField(TEXT("operations_failed")), 0) << TCHAR_TO_UTF8(*Serialized(Kept));
	// A name that harms the asset would do so when the file is read back, so the reload is the
	// actual proof here.
	UnloadTestPackage(HeroPath);
	ASSERT_NE(Hero(), nullptr) << "the saved Blueprint loads";
	const TSharedPtr<FJsonObject> Reloaded = ResultsOf(*Manage(TEXT(R"([{"action": "get"}])")))[0];
	EXPECT_EQ(TransitionPairs(Reloaded), TEXT("Idle->Walk-Run, Walk-Run->Idle, Grounded->InAir, InAir->Idle"));
	EXPECT_NE(Graph(TEXT("AnimGraph/Locomotion/Run Fast")), nullptr);
	// The hyphen stands close to the arrow in this address; the lookup must still split it at "->"
	// into Idle and Walk-Run.
	EXPECT_NE(Graph(TEXT("AnimGraph/Locomotion/Idle->Walk-Run")), nullptr);
}

// Tries to add a machine whose name is already taken in the same anim graph, then one of that name
// in another host. The refused attempts must leave no node behind, and the old address must still
// lead to the sample's machine.
TEST_F(ManageStateMachineTest, ASecondMachineOfATakenNameIsRefusedAndTheFirstKeepsItsAddress)
{
	const int32 AnimGraphNodes = OrlixAIUtils::FindAnimGraph(Hero())->Nodes.Num();
	const TSharedPtr<FJsonObject> Data = Manage(TEXT(R"([
		{"action": "add_state_machine", "name": "Locomotion"},
		{"action": "add_state_machine", "name": "LOCOMOTION"},
		{"action": "add_state_machine", "name": "Locomotion", "state_machine": "AnimGraph/Locomotion/Idle"},
		{"action": "add_state", "name": "Breathe"}
	])"), FString());
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	ASSERT_EQ(Results.Num(), 4);
	// Compared as a whole, to show that a refused machine gets no graph_address.
	EXPECT_EQ(Serialized(Results[0]),
		TEXT(R"({"action":"add_state_machine","success":false,"error_code":"STATE_EXISTS","error":"A state machine named 'Locomotion' already exists in 'AnimGraph'"})"));
	EXPECT_EQ(Text(Results[1], TEXT("error")), TEXT("A state machine named 'LOCOMOTION' already exists in 'AnimGraph'")) << "machine names ignore case";
	EXPECT_EQ(OrlixAIUtils::FindAnimGraph(Hero())->Nodes.Num(), AnimGraphNodes) << "nothing was placed";
	// The editor checks a machine's name against the machines of its own graph: one inside a state may share it.
	EXPECT_EQ(Text(Results[2], TEXT("graph_address")), TEXT("AnimGraph/Locomotion/Idle/Locomotion"));
	// The two refusals left the batch without a target; the third operation set one, so Breathe
	// belongs to the machine inside Idle.
	EXPECT_EQ(Text(Results[3], TEXT("graph_address")), TEXT("AnimGraph/Locomotion/Idle/Locomotion/Breathe"));

	UnloadTestPackage(HeroPath);
	// The address now has a namesake deeper in the same Blueprint; given as a full path it is not
	// ambiguous.
	const TSharedPtr<FJsonObject> Sample = ResultsOf(*Manage(TEXT(R"([{"action": "get"}])")))[0];
	EXPECT_EQ(TransitionPairs(Sample), TEXT("Idle->Walk, Walk->Idle, Grounded->InAir, InAir->Idle")) << "the address still leads to the sample's machine";
	EXPECT_NE(Graph(TEXT("AnimGraph/Locomotion/Idle/Locomotion/Breathe")), nullptr);
}

// Checks transition addresses in both directions: those in the replies must lead back to the same
// node, and the rule graphs' common name must be refused with a list of the proper addresses.
TEST_F(ManageStateMachineTest, EveryTransitionIsAddressedByItsEndpointsAndTheirSharedRuleGraphNameIsAmbiguous)
{
	const TSharedPtr<FJsonObject> Data = Manage(TEXT(R"([
		{"action": "add_transition", "from": "Idle", "to": "Walk", "priority_order": 5},
		{"action": "set_transition_properties", "from": "Walk", "to": "Idle", "crossfade_duration": 0.5},
		{"action": "get"}
	])"));
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Data);
	ASSERT_EQ(Results.Num(), 3);
	// The sample already has one Idle->Walk, so the new one is the second. Walk->Idle has no
	// parallel, and its address below stays without a number.
	EXPECT_EQ(Text(Results[0], TEXT("graph_address")), TEXT("AnimGraph/Locomotion/Idle->Walk#2"));
	EXPECT_EQ(Text(Results[1], TEXT("graph_address")), TEXT("AnimGraph/Locomotion/Walk->Idle"));
	// Goes from an address to the transition node through the rule graph's outer. Gives null when
	// the lookup fails, so the callers assert before they follow the pointer.
	auto TransitionAt = [](const FString& Address) {
		const UEdGraph* Rule = Graph(Address);
		return Rule ? Cast<UAnimStateTransitionNode>(Rule->GetOuter()) : nullptr;
	};
	ASSERT_NE(TransitionAt(Text(Results[0], TEXT("graph_address"))), nullptr);
	EXPECT_EQ(TransitionAt(Text(Results[0], TEXT("graph_address")))->GetName(), Text(Results[0], TEXT("transition")));
	ASSERT_NE(TransitionAt(Text(Results[1], TEXT("graph_address"))), nullptr);
	EXPECT_FLOAT_EQ(TransitionAt(Text(Results[1], TEXT("graph_address")))->CrossfadeDuration, 0.5f);
	for (const TSharedPtr<FJsonValue>& Value : Results[2]->GetArrayField(TEXT("transitions")))
	{
		// The round trip for each listed transition: its rule_graph address must resolve to the
		// node whose name stands in the same entry, which also tells the two parallel ones apart.
		const FString RuleGraph = Text(Value->AsObject(), TEXT("rule_graph"));
		SCOPED_TRACE(TCHAR_TO_UTF8(*RuleGraph));
		ASSERT_NE(TransitionAt(RuleGraph), nullptr);
		EXPECT_EQ(TransitionAt(RuleGraph)->GetName(), Text(Value->AsObject(), TEXT("node")));
	}

	// Every rule graph is named "Transition": that name, alone or as a path, is ambiguous and lists each transition once.
	const TArray<FString> Expected = {TEXT("AnimGraph/Locomotion/Grounded->InAir"), TEXT("AnimGraph/Locomotion/Idle->Walk#1"),
		TEXT("AnimGraph/Locomotion/Idle->Walk#2"), TEXT("AnimGraph/Locomotion/InAir->Idle"), TEXT("AnimGraph/Locomotion/Walk->Idle")};
	// The expected addresses are in alphabetical order, unlike the "get", which lists the sample's
	// Idle->Walk first.
	for (const TCHAR* Address : {TEXT("AnimGraph/Locomotion/Transition"), TEXT("Transition"), TEXT("transition")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Address));
		// A new list for each address, so candidates of an earlier lookup cannot satisfy the
		// check.
		TArray<FString> Candidates;
		// An ambiguous name gives null and the candidates; the lookup does not settle for the
		// first match.
		EXPECT_EQ(OrlixAIUtils::FindGraph(Hero(), Address, &Candidates), nullptr);
		EXPECT_EQ(Candidates, Expected);
	}
	const TSharedPtr<FJsonObject> Lookup = ResultsOf(*Manage(TEXT(R"([{"action": "get"}])"), TEXT(", \"state_machine\": \"AnimGraph/Locomotion/Transition\"")))[0];
	EXPECT_EQ(Text(Lookup, TEXT("error_code")), TEXT("GRAPH_NOT_FOUND"));
	ASSERT_FALSE(Lookup->GetArrayField(TEXT("suggestions")).IsEmpty());
	// The tool passes the lookup's candidates on as the first suggestion, in the same order.
	EXPECT_EQ(Lookup->GetArrayField(TEXT("suggestions"))[0]->AsString(), TEXT("Ambiguous \u2014 address one by path: ") + FString::Join(Expected, TEXT(", ")));
	// The same ambiguity through describe_graph, which starts its suggestion with "Ambiguous name"
	// where the state machine tool says "Ambiguous".
	EXPECT_EQ(Strings(*Error("describe_graph", FString::Printf(TEXT(R"({"blueprint": "%s", "graph": "Transition"})"), HeroPath)), TEXT("suggestions")),
		TArray<FString>{TEXT("Ambiguous name \u2014 address one by path: ") + FString::Join(Expected, TEXT(", "))});

	UnloadTestPackage(HeroPath);
	ASSERT_NE(TransitionAt(TEXT("AnimGraph/Locomotion/Idle->Walk#2")), nullptr);
	// Both the number in the address and the priority must hold after loading, so the saved order
	// of the parallel transitions matters.
	EXPECT_EQ(TransitionAt(TEXT("AnimGraph/Locomotion/Idle->Walk#2"))->PriorityOrder, 5) << "read from the saved file";
	EXPECT_FLOAT_EQ(TransitionAt(TEXT("AnimGraph/Locomotion/Walk->Idle"))->CrossfadeDuration, 0.5f);
}

// Deletes a state that two aliases refer to and reads the aliases from the anim graph's
// description, once from memory and once from the file.
TEST_F(ManageStateMachineTest, ADeletedStateLeavesEveryAliasAndTheAliasesKeepTheirOtherStatesAfterAReload)
{
	const TSharedPtr<FJsonObject> Data = Manage(TEXT(R"([
		{"action": "add_state_alias", "name": "Moving", "aliased_states": ["Walk", "InAir"]},
		{"action": "delete_state", "state": "Walk"}
	])"));
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_failed")), 0) << TCHAR_TO_UTF8(*Serialized(Data));
	// Looks up the Blueprint and the graph anew on each call, because the loop below unloads the
	// package between two calls and would leave stored pointers dangling.
	auto Describe = [] {
		FString Out;
		EXPECT_TRUE(FOrlixAIModule::Get().DescribeAnimGraph(Hero(), Graph(TEXT("AnimGraph/Locomotion")), Out));
		return Out;
	};
	// Each pass ends with an unload, so the first describes the edited Blueprint in memory and the
	// second the one loaded from its file.
	for (const TCHAR* When : {TEXT("after the edit"), TEXT("after a reload")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(When));
		const FString Description = Describe();
		// With Walk deleted, Moving keeps InAir and Grounded keeps Idle. Contains ignores case
		// unless told otherwise, so the exact spelling is asked for.
		EXPECT_TRUE(Description.Contains(TEXT("Aliases (2):\n- Grounded -> Idle\n- Moving -> InAir\n"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Description);
		EXPECT_FALSE(Description.Contains(TEXT("(null)"), ESearchCase::CaseSensitive));
		UnloadTestPackage(HeroPath);
	}
}

// Renames that change nothing but letter case must not be refused as a clash with the state's own
// name, and must reach the transitions and the file.
TEST_F(ManageStateMachineTest, ACaseOnlyRenameRenamesAndSurvivesAReload)
{
	struct FCase
	{
		const TCHAR* Why;
		const TCHAR* State;
		const TCHAR* NewName;
	};
	// The states are named in other spellings on purpose: "grounded" has to find Grounded. The
	// last row asks for the name the state already has, which counts as a success.
	const FCase Cases[] = {
		{TEXT("a state: its graph takes the new spelling"), TEXT("Walk"), TEXT("WALK")},
		{TEXT("an alias"), TEXT("grounded"), TEXT("GROUNDED")},
		{TEXT("a state named as it is: nothing to change"), TEXT("idle"), TEXT("Idle")},
	};
	FString Operations = TEXT("[");
	for (const FCase& Case : Cases)
	{
		Operations += FString::Printf(TEXT(R"({"action": "rename_state", "state": "%s", "new_name": "%s"},)"), Case.State, Case.NewName);
	}
	Operations += TEXT(R"({"action": "get"}])");
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Manage(Operations));
	const int32 CaseCount = static_cast<int32>(UE_ARRAY_COUNT(Cases));
	ASSERT_EQ(Results.Num(), CaseCount + 1);
	for (int32 Index = 0; Index < CaseCount; ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Cases[Index].Why));
		EXPECT_TRUE(Results[Index]->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Serialized(Results[Index]));
		// As sent in the operation, so "grounded" is expected and not the stored Grounded.
		EXPECT_EQ(Text(Results[Index], TEXT("old_name")), Cases[Index].State);
		EXPECT_EQ(Text(Results[Index], TEXT("new_name")), Cases[Index].NewName);
	}
	EXPECT_EQ(Text(Results[0], TEXT("graph_address")), TEXT("AnimGraph/Locomotion/WALK"));
	ASSERT_NE(Graph(TEXT("AnimGraph/Locomotion/WALK")), nullptr);
	EXPECT_EQ(Graph(TEXT("AnimGraph/Locomotion/WALK"))->GetName(), TEXT("WALK"));
	EXPECT_EQ(TransitionPairs(Results.Last()), TEXT("Idle->WALK, WALK->Idle, GROUNDED->InAir, InAir->Idle"));

	UnloadTestPackage(HeroPath);
	EXPECT_EQ(TransitionPairs(ResultsOf(*Manage(TEXT(R"([{"action": "get"}])")))[0]), TEXT("Idle->WALK, WALK->Idle, GROUNDED->InAir, InAir->Idle"));
}

// Provokes a failure behind the name checks: no state is called Sprint, so the name is accepted,
// and it is the renaming of the graph object that fails.
TEST_F(ManageStateMachineTest, ARenameTheGraphRenameRefusesIsReportedAndLeavesTheName)
{
	// An object of the state node already carries the new name: the graph rename refuses it, as the engine's does.
	UEdGraph* WalkGraph = Graph(TEXT("AnimGraph/Locomotion/Walk"));
	ASSERT_NE(WalkGraph, nullptr);
	// Object names are unique within their outer, so the new object takes the name where the
	// state's graph lives. It is not used further; its presence is enough.
	NewObject<UEdGraph>(WalkGraph->GetOuter(), TEXT("Sprint"));
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Manage(TEXT(R"([{"action": "rename_state", "state": "Walk", "new_name": "Sprint"}, {"action": "get"}])")));
	ASSERT_EQ(Results.Num(), 2);
	// RENAME_FAILED rather than STATE_EXISTS, since no state of the machine has the name. The
	// error quotes both names.
	EXPECT_EQ(Serialized(Results[0]), TEXT(R"({"action":"rename_state","success":false,"error_code":"RENAME_FAILED","error":"State 'Walk' could not be renamed to 'Sprint'"})"));
	// The state and its transitions keep the old name, so the failed rename did not stop halfway.
	EXPECT_EQ(TransitionPairs(Results[1]), TEXT("Idle->Walk, Walk->Idle, Grounded->InAir, InAir->Idle"));
}
