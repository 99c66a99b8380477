/*
 * Checks how the module remembers what a Blueprint's graph held before a run, calling a locally
 * built FOrlixAIModule directly and starting no server. Arming a session or taking a snapshot
 * stores a baseline of nodes under the session id; later questions, such as whether a node was
 * added by the agent, are answered against it. The order is therefore fixed: nodes meant as old
 * are added first, then the baseline is taken, then new nodes follow. The first Blueprint of a
 * session has the main baseline, others go to AdditionalBlueprints.
 */
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CustomEvent.h"
#include "OrlixAIModule.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

// The change-review state the graph tools read: baselines per session and the nodes placement parked.
namespace
{
	class DiffStateTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			Door = MakeTestBlueprint(TEXT("/Game/Diff/BP_Gate"), AActor::StaticClass());
			Other = MakeTestBlueprint(TEXT("/Game/Diff/BP_Other"), AActor::StaticClass());
			// Added before any session is armed, so each baseline taken of this graph contains it.
			Existing = AddTestNode<UK2Node_CustomEvent>(Door->UbergraphPages[0]);
			Existing->CustomFunctionName = TEXT("Existing");
		}

		void TearDown() override
		{
			UnloadTestPackage(TEXT("/Game/Diff/BP_Gate"));
			UnloadTestPackage(TEXT("/Game/Diff/BP_Other"));
		}

		UK2Node_CustomEvent* AddEvent(UBlueprint* Blueprint, int32 X, int32 Y)
		{
			UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Blueprint->UbergraphPages[0], X, Y);
			// The counter gives every added event its own function name, Added1, Added2 and so on,
			// also across the two Blueprints.
			Event->CustomFunctionName = *FString::Printf(TEXT("Added%d"), ++EventCount);
			return Event;
		}

		FScopedTestProject Project;
		FOrlixAIModule Module;
		UBlueprint* Door = nullptr;
		UBlueprint* Other = nullptr;
		UK2Node_CustomEvent* Existing = nullptr;
		int32 EventCount = 0;
	};
}

TEST_F(DiffStateTest, ArmingASessionMakesItCurrentAndBaselinesTheBlueprint)
{
	// An empty id asks the module to make one up. The returned id is what later calls have to pass
	// to reach the same state.
	const FString Session = Module.ArmDiffSessionForRun(TEXT(""), TEXT("/Game/Diff/BP_Gate"));
	EXPECT_FALSE(Session.IsEmpty());
	EXPECT_EQ(Module.CurrentSessionId, Session);
	FOrlixAIModule::FDiffState* State = Module.GetActiveDiffState();
	ASSERT_NE(State, nullptr);
	EXPECT_EQ(State->GraphName, TEXT("EventGraph"));
	EXPECT_TRUE(State->Baseline.ContainsByPredicate([this](const FOrlixAIModule::FNodeSnapshot& Node) { return Node.NodeGuid == Existing->NodeGuid; }));

	// Set as a marker: it survives as long as the state is kept and reads false again once the
	// state has been replaced.
	State->bCanReapply = true;
	EXPECT_EQ(Module.ArmDiffSessionForRun(Session.ToUpper(), TEXT("")), Session.ToUpper()) << "an empty path changes only the current id";
	ASSERT_EQ(Module.GetActiveDiffState(), State) << "session ids compare without case";
	EXPECT_TRUE(State->bCanReapply);
	EXPECT_EQ(Module.ArmDiffSessionForRun(Session, TEXT("/Game/Diff/BP_Gate")), Session);
	EXPECT_FALSE(Module.GetActiveDiffState()->bCanReapply) << "arming with a path starts the state afresh";
}

TEST_F(DiffStateTest, OnlyNodesAddedSinceTheBaselineAreAgentCreated)
{
	EXPECT_FALSE(Module.IsAgentCreatedNode(TEXT("/Game/Diff/BP_Gate"), Existing)) << "no session yet";
	Module.ArmDiffSessionForRun(TEXT("s1"), TEXT("/Game/Diff/BP_Gate"));
	// The second Blueprint of the session, given in lower case. The table below asks for it in its
	// proper case and must still find this baseline.
	Module.TakeGraphSnapshot(TEXT("s1"), TEXT("/game/diff/bp_other"), TEXT("EventGraph"));
	UK2Node_CustomEvent* Added = AddEvent(Door, 10, 20);
	UK2Node_CustomEvent* AddedOther = AddEvent(Other, 0, 0);
	const struct
	{
		const TCHAR* Blueprint;
		const UEdGraphNode* Node;
		bool bExpected;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("/Game/Diff/BP_Gate"), Existing, false, TEXT("in the main baseline")},
		{TEXT("/GAME/DIFF/BP_GATE"), Added, true, TEXT("added since, path case ignored")},
		{TEXT("/Game/Diff/BP_Other"), AddedOther, true, TEXT("added to an additional Blueprint")},
		{TEXT("/Game/Diff/BP_Unknown"), Added, false, TEXT("no baseline for that Blueprint")},
		{TEXT("/Game/Diff/BP_Gate"), nullptr, false, TEXT("no node")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		EXPECT_EQ(Module.IsAgentCreatedNode(Case.Blueprint, Case.Node), Case.bExpected);
	}

	// Existing is filtered out because the baseline holds it, so only Added is parked, at (10,
	// 20). After the move the second call stores (300, 20) under the same guid.
	Module.RecordUnanchoredSpawns(TEXT("/Game/Diff/BP_Gate"), {Existing, Added});
	Added->NodePosX = 300;
	Module.RecordUnanchoredSpawns(TEXT("/Game/Diff/BP_Gate"), {Added});
	const TMap<FGuid, FIntPoint>& Parked = Module.GetActiveDiffState()->UnanchoredSpawns;
	ASSERT_EQ(Parked.Num(), 1) << "nodes that existed before the run are never parked";
	EXPECT_EQ(Parked.FindChecked(Added->NodeGuid).X, 300) << "a later position replaces the earlier one";
	EXPECT_EQ(Parked.FindChecked(Added->NodeGuid).Y, 20);
}

TEST_F(DiffStateTest, SnapshotsReplaceTheMainBaselineButKeepTheFirstOfAnotherBlueprint)
{
	Module.TakeGraphSnapshot(TEXT("s2"), TEXT("/Game/Diff/BP_Gate"), TEXT("EventGraph"));
	Module.TakeGraphSnapshot(TEXT("s2"), TEXT("/Game/Diff/BP_Other"), TEXT("EventGraph"));
	// State refers into the map. The snapshot for "s3", which adds a key and may move the entries,
	// therefore comes after its last use.
	FOrlixAIModule::FDiffState& State = Module.DiffStates.FindChecked(TEXT("S2"));
	const int32 OtherNodes = State.AdditionalBlueprints.FindChecked(TEXT("/Game/Diff/BP_Other")).Baseline.Num();
	State.bHasPendingDiff = true;
	AddEvent(Door, 0, 0);
	AddEvent(Other, 0, 0);
	Module.TakeGraphSnapshot(TEXT("s2"), TEXT("/game/diff/BP_Gate"), TEXT("EventGraph"));
	Module.TakeGraphSnapshot(TEXT("s2"), TEXT("/Game/Diff/BP_Other"), TEXT("EventGraph"));
	EXPECT_FALSE(State.bHasPendingDiff);
	// One event was added to each graph since the first snapshots. The main baseline now counts
	// it, while the other Blueprint's baseline still has the old number.
	EXPECT_EQ(State.Baseline.Num(), Door->UbergraphPages[0]->Nodes.Num()) << "the main baseline is taken again";
	EXPECT_EQ(State.AdditionalBlueprints.FindChecked(TEXT("/Game/Diff/BP_Other")).Baseline.Num(), OtherNodes) << "the first baseline of another Blueprint stays";

	// A Blueprint that cannot be found still leaves a state for the session, with nothing in its
	// baseline; FindChecked would stop the test if there were no entry.
	Module.TakeGraphSnapshot(TEXT("s3"), TEXT("/Game/Diff/BP_Missing"), TEXT("EventGraph"));
	EXPECT_TRUE(Module.DiffStates.FindChecked(TEXT("s3")).Baseline.IsEmpty());
}
