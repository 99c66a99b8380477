/*
 * Exercises the graph that blends a state machine transition with custom logic, from its starting
 * nodes to its compile message and its survival through paste and save. The fixture builds a
 * blueprint with one machine of two states and switches the transition between them to custom
 * logic, which yields the blend graph. Tests that need a working blend call BuildBlend first; the
 * first test looks at the graph before that. Evaluators are found by the side they read and not by
 * name, so the same helper works on original, pasted and reloaded graphs.
 */
#include "AnimGraphNode_CustomTransitionResult.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_TransitionPoseEvaluator.h"
#include "AnimGraphNode_TwoWayBlend.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AnimationCustomTransitionGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EditorModules.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

// The custom blend graph of a transition: the result and the source and destination poses it starts with, the
// evaluators' compile message, and a machine whose transition blends by its own graph pasted and kept through a save.
namespace CustomBlendGraph
{
	using NodeTextTest::Link;
	using NodeTextTest::LinkedFrom;

	std::string Utf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	/** The graph's pose evaluator of that side, or null. */
	UAnimGraphNode_TransitionPoseEvaluator* FindEvaluator(const UEdGraph* Graph, EEvaluatorDataSource::Type DataSource)
	{
		TArray<UAnimGraphNode_TransitionPoseEvaluator*> Evaluators;
		Graph->GetNodesOfClass(Evaluators);
		// FindByPredicate returns a pointer into the local array, or null when no evaluator reads
		// that side. The element is copied out before the array goes away. If several match, the
		// first is returned.
		UAnimGraphNode_TransitionPoseEvaluator* const* Found =
			Evaluators.FindByPredicate([DataSource](const UAnimGraphNode_TransitionPoseEvaluator* Evaluator) { return Evaluator->Node.DataSource == DataSource; });
		return Found ? *Found : nullptr;
	}

	/** How many entries of the palette make nodes of NodeClass. */
	int32 CountPaletteEntries(const UClass* NodeClass)
	{
		int32 Count = 0;
		// Goes through the whole action database and not just the entry keyed by the class, so a
		// spawner filed under another key counts too.
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (const UBlueprintNodeSpawner* Spawner : Entry.Value)
			{
				Count += Spawner->NodeClass.Get() == NodeClass ? 1 : 0;
			}
		}
		return Count;
	}

	/**
	 * An Animation Blueprint whose state machine, the anim graph's output, goes from Idle to Walk by a transition whose
	 * logic is custom:
	 *
	 *   [Idle] --ToWalk--> [Walk]        ToWalk's blend graph:  Source ---A\
	 *                                                                        TwoWayBlend --> Result
	 *                                                           Destination -B/
	 * (BuildBlend wires the blend graph.)
	 */
	class CustomBlendGraphTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_CustomBlend"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
			ASSERT_NE(Blueprint, nullptr);
			MachineNode = AddTestNode<UAnimGraphNode_StateMachine>(Blueprint->FunctionGraphs[0], -300, 0);
			Link(MachineNode, TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(Blueprint->FunctionGraphs[0]), TEXT("Result"));
			Machine = MachineNode->EditorStateMachineGraph;
			Idle = AddTestNode<UAnimStateNode>(Machine, 200, 0);
			Walk = AddTestNode<UAnimStateNode>(Machine, 500, 0);
			ToWalk = AddTestNode<UAnimStateTransitionNode>(Machine, 350, 0);
			ToWalk->CreateConnections(Idle, Walk);
			ToWalk->LogicType = ETransitionLogicType::TLT_Custom;
			// LogicType was assigned directly, so the change notice that a details panel edit
			// would send is sent by hand. The node makes its blend graph in response, which is why
			// the graph is read after it.
			FPropertyChangedEvent ToCustom(UAnimStateTransitionNode::StaticClass()->FindPropertyByName(TEXT("LogicType")));
			ToWalk->PostEditChangeProperty(ToCustom);
			Blend = Cast<UAnimationCustomTransitionGraph>(ToWalk->CustomTransitionGraph);
			ASSERT_NE(Blend, nullptr);
		}

		void TearDown() override
		{
			UnloadTestPackage(TEXT("/Game/ABP_CustomBlend"));
		}

		/** Both poses into a two-way blend, the blend into the result. */
		UAnimGraphNode_TwoWayBlend* BuildBlend()
		{
			// The starting graph has the result and two evaluators; this adds the fourth node. It
			// is returned so that a test can rewire its inputs.
			UAnimGraphNode_TwoWayBlend* TwoWay = AddTestNode<UAnimGraphNode_TwoWayBlend>(Blend, -150, 0);
			Link(FindEvaluator(Blend, EEvaluatorDataSource::EDS_SourcePose), TEXT("Pose"), TwoWay, TEXT("A"));
			Link(FindEvaluator(Blend, EEvaluatorDataSource::EDS_DestinationPose), TEXT("Pose"), TwoWay, TEXT("B"));
			Link(TwoWay, TEXT("Pose"), Blend->GetResultNode(), TEXT("Result"));
			return TwoWay;
		}

		FScopedTestProject Project;
		UAnimBlueprint* Blueprint = nullptr;
		UAnimGraphNode_StateMachine* MachineNode = nullptr;
		UAnimationStateMachineGraph* Machine = nullptr;
		UAnimStateNode* Idle = nullptr;
		UAnimStateNode* Walk = nullptr;
		UAnimStateTransitionNode* ToWalk = nullptr;
		UAnimationCustomTransitionGraph* Blend = nullptr;
	};

	TEST_F(CustomBlendGraphTest, ANewBlendGraphHoldsItsResultAndTheSourceAndDestinationPosesWhichTheUserCannotDeleteOrCopy)
	{
		ASSERT_EQ(Blend->Nodes.Num(), 3);
		const struct
		{
			UEdGraphNode* Node;
			int32 PosX;
			int32 PosY;
			const char* ListTitle;
			// The two evaluators share a list title; the full title tells them apart by the side
			// they read.
			const char* FullTitle;
			const char* Tooltip;
			const char* Pins;
		} Cases[] = {
			{Blend->GetResultNode(), 0, 0, "Custom Transition Blend Result", "Custom Transition Blend Result", "Result node for a custom transition blend graph",
				"in Result: struct PoseLink = (LinkID=-1,SourceLinkID=-1)"},
			{FindEvaluator(Blend, EEvaluatorDataSource::EDS_SourcePose), -300, -150, "Input Pose Evaluator", "Get Source State Pose",
				"Evaluates and returns the pose generated by the setup prior to this transition firing", "out Pose: struct PoseLink"},
			{FindEvaluator(Blend, EEvaluatorDataSource::EDS_DestinationPose), -300, 150, "Input Pose Evaluator", "Get Destination State Pose",
				"Evaluates and returns the pose generated by the destination state of this transition", "out Pose: struct PoseLink"},
		};
		for (const auto& Case : Cases)
		{
			// FindEvaluator may have put null into the table, so this stands before the first use
			// of the node.
			ASSERT_NE(Case.Node, nullptr);
			SCOPED_TRACE(Case.FullTitle);
			EXPECT_EQ(Case.Node->NodePosX, Case.PosX);
			EXPECT_EQ(Case.Node->NodePosY, Case.PosY);
			EXPECT_EQ(Utf8(Case.Node->GetNodeTitle(ENodeTitleType::ListView).ToString()), Case.ListTitle);
			EXPECT_EQ(Utf8(Case.Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), Case.FullTitle);
			EXPECT_EQ(Utf8(Case.Node->GetTooltipText().ToString()), Case.Tooltip);
			EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Case.Node)), Case.Pins) << "the evaluator's settings are never pins";
			EXPECT_FALSE(Case.Node->CanUserDeleteNode());
			EXPECT_FALSE(Case.Node->CanDuplicateNode());
			EXPECT_EQ(CountPaletteEntries(Case.Node->GetClass()), 0) << "the palette offers none";
		}
		// Index 1 is the source evaluator. It still has a menu category although the palette holds
		// no entry for it.
		EXPECT_EQ(Utf8(CastChecked<UK2Node>(Cases[1].Node)->GetMenuCategory().ToString()), "Animation|State Machines");

		// One that ended up in another graph can go.
		UAnimGraphNode_TransitionPoseEvaluator* Stray = AddTestNode<UAnimGraphNode_TransitionPoseEvaluator>(Blueprint->FunctionGraphs[0]);
		// Same class as the evaluators that refused deletion above: whether one can be deleted
		// depends on the graph it is in.
		EXPECT_TRUE(Stray->CanUserDeleteNode());
	}

	TEST_F(CustomBlendGraphTest, AnEvaluatorThatCachesItsPoseForLessThanAFrameFailsTheCompileOnceItsPoseIsUsed)
	{
		// The message needs three things together: a mode that freezes, a frame count below 1 and
		// a pose that is wired. Freeze with 1 frame gives no message, Freeze with 0 does, and
		// DelayedFreeze with 0 passes when its pose goes nowhere. The case with -2 shows that the
		// limit is a lower bound and not a test for zero.
		const struct
		{
			EEvaluatorMode::Mode Mode;
			int32 FramesToCachePose;
			bool bWired;
			const char* Expected;
			const char* Why;
		} Cases[] = {
			{EEvaluatorMode::EM_Standard, 0, true, "", "a standard evaluator caches nothing"},
			{EEvaluatorMode::EM_Freeze, 1, true, "", "one frame is enough"},
			{EEvaluatorMode::EM_Freeze, 0, true, "Input Pose Evaluator  is set to a mode that caches the pose, but frames to cache is less then 1.",
				"a freeze caches the pose"},
			{EEvaluatorMode::EM_DelayedFreeze, -2, true, "Input Pose Evaluator  is set to a mode that caches the pose, but frames to cache is less then 1.",
				"so does a delayed freeze"},
			{EEvaluatorMode::EM_DelayedFreeze, 0, false, "", "an evaluator whose pose goes nowhere is not compiled"},
		};
		UAnimGraphNode_TwoWayBlend* TwoWay = BuildBlend();
		// Only the destination is varied; the source keeps its standard mode, so a message comes
		// from the destination.
		UAnimGraphNode_TransitionPoseEvaluator* Destination = FindEvaluator(Blend, EEvaluatorDataSource::EDS_DestinationPose);
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			Destination->Node.EvaluatorMode = Case.Mode;
			Destination->Node.FramesToCachePose = Case.FramesToCachePose;
			// Unwired first in each pass, so the link depends on the case at hand and not on the
			// one before; a wired case then links to an input that has no leftover link.
			Destination->FindPinChecked(TEXT("Pose"))->BreakAllPinLinks();
			if (Case.bWired)
			{
				Link(Destination, TEXT("Pose"), TwoWay, TEXT("B"));
			}
			EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), Case.Expected);
		}
	}

	TEST_F(CustomBlendGraphTest, AMachinePastedFromItsTextBlendsByItsOwnCopyOfTheGraphAndKeepsItThroughASave)
	{
		BuildBlend();
		FString Text = NodeTextTest::ExportText({MachineNode});
		// The destination's settings as the editor writes them once the details panel changed them.
		const FString Written = TEXT("Node=(DataSource=EDS_DestinationPose)");
		const FString Edited = TEXT("Node=(FramesToCachePose=4,DataSource=EDS_DestinationPose,EvaluatorMode=EM_DelayedFreeze)");
		// ReplaceInline returns how many places it changed. Exactly one proves that the edit
		// reached the destination evaluator alone and that the export wrote its settings in the
		// expected form.
		ASSERT_EQ(Text.ReplaceInline(*Written, *Edited, ESearchCase::CaseSensitive), 1);

		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Blueprint->FunctionGraphs[0], Text);
		ASSERT_EQ(Pasted.Num(), 1);
		const UAnimGraphNode_StateMachine* CopiedMachine = Cast<UAnimGraphNode_StateMachine>(*Pasted.CreateConstIterator());
		ASSERT_NE(CopiedMachine, nullptr);
		TArray<UAnimStateTransitionNode*> Transitions;
		CopiedMachine->EditorStateMachineGraph->GetNodesOfClass(Transitions);
		ASSERT_EQ(Transitions.Num(), 1);
		UAnimationCustomTransitionGraph* CopiedBlend = Cast<UAnimationCustomTransitionGraph>(Transitions[0]->CustomTransitionGraph);
		ASSERT_NE(CopiedBlend, nullptr);
		EXPECT_NE(CopiedBlend, Blend);
		// The copy must hang in the copied machine in both ways: owned by its transition and
		// listed among the subgraphs of the machine's graph.
		EXPECT_EQ(CopiedBlend->GetOuter(), Transitions[0]);
		EXPECT_TRUE(CopiedMachine->EditorStateMachineGraph->SubGraphs.Contains(CopiedBlend));
		EXPECT_NE(CopiedBlend->GraphGuid, Blend->GraphGuid);
		ASSERT_EQ(CopiedBlend->Nodes.Num(), 4);
		UAnimGraphNode_TransitionPoseEvaluator* Source = FindEvaluator(CopiedBlend, EEvaluatorDataSource::EDS_SourcePose);
		UAnimGraphNode_TransitionPoseEvaluator* Destination = FindEvaluator(CopiedBlend, EEvaluatorDataSource::EDS_DestinationPose);
		ASSERT_TRUE(Source && Destination);
		EXPECT_EQ(Destination->Node.EvaluatorMode, EEvaluatorMode::EM_DelayedFreeze);
		EXPECT_EQ(Destination->Node.FramesToCachePose, 4);
		// The source was not edited in the text, so it comes back with mode Standard and 1 frame.
		EXPECT_EQ(Source->Node.EvaluatorMode, EEvaluatorMode::EM_Standard);
		EXPECT_EQ(Source->Node.FramesToCachePose, 1);
		const UEdGraphNode* CopiedTwoWay = LinkedFrom(CopiedBlend->GetResultNode(), TEXT("Result"));
		ASSERT_NE(CopiedTwoWay, nullptr);
		EXPECT_EQ(LinkedFrom(CopiedTwoWay, TEXT("A")), Source);
		EXPECT_EQ(LinkedFrom(CopiedTwoWay, TEXT("B")), Destination);
		for (const UEdGraphNode* Node : CopiedBlend->Nodes)
		{
			EXPECT_FALSE(Blend->Nodes.ContainsByPredicate([Node](const UEdGraphNode* Original) { return Original->NodeGuid == Node->NodeGuid; })) << "each node takes a new GUID";
		}
		const FString CopiedText = NodeTextTest::ExportText({const_cast<UAnimGraphNode_StateMachine*>(CopiedMachine)});
		EXPECT_TRUE(CopiedText.Contains(Edited, ESearchCase::CaseSensitive)) << "written back as pasted";
		// The copy becomes the output, so that the compile checks its blend graph.
		UEdGraphNode* Root = FindTestNode<UAnimGraphNode_Root>(Blueprint->FunctionGraphs[0]);
		Root->FindPinChecked(TEXT("Result"))->BreakAllPinLinks();
		Link(const_cast<UAnimGraphNode_StateMachine*>(CopiedMachine), TEXT("Pose"), Root, TEXT("Result"));
		// The copy's destination is a delayed freeze with 4 frames, which meets the limit of at
		// least 1, so the compile stays silent.
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");

		// Makes the copy fail the compile on purpose after the reload. The copy feeds the output,
		// so its message shows both that the settings were saved and that the loaded machine is
		// still wired.
		Destination->Node.FramesToCachePose = 0;
		UAnimBlueprint* Reloaded = SaveAndReload(Blueprint);
		ASSERT_NE(Reloaded, nullptr);
		int32 BlendGraphs = 0;
		TArray<UEdGraph*> Graphs;
		Reloaded->GetAllGraphs(Graphs);
		for (const UEdGraph* Graph : Graphs)
		{
			const UAnimationCustomTransitionGraph* Loaded = Cast<UAnimationCustomTransitionGraph>(Graph);
			if (!Loaded)
			{
				continue;
			}
			++BlendGraphs;
			ASSERT_NE(const_cast<UAnimationCustomTransitionGraph*>(Loaded)->GetResultNode(), nullptr);
			const UAnimGraphNode_TransitionPoseEvaluator* LoadedDestination = FindEvaluator(Loaded, EEvaluatorDataSource::EDS_DestinationPose);
			const UAnimGraphNode_TransitionPoseEvaluator* LoadedSource = FindEvaluator(Loaded, EEvaluatorDataSource::EDS_SourcePose);
			ASSERT_TRUE(LoadedDestination && LoadedSource);
			const UEdGraphNode* LoadedTwoWay = LinkedFrom(const_cast<UAnimationCustomTransitionGraph*>(Loaded)->GetResultNode(), TEXT("Result"));
			ASSERT_NE(LoadedTwoWay, nullptr);
			EXPECT_EQ(LinkedFrom(LoadedTwoWay, TEXT("A")), LoadedSource);
			EXPECT_EQ(LinkedFrom(LoadedTwoWay, TEXT("B")), LoadedDestination);
			EXPECT_EQ(Utf8(LoadedDestination->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Get Destination State Pose");
			// The blend graph's outer is the transition and the transition's outer is the
			// machine's graph, so two steps up lead to a name that tells the copy from the
			// original.
			const bool bCopy = Loaded->GetOuter()->GetOuter()->GetName() == CopiedMachine->EditorStateMachineGraph->GetName();
			EXPECT_EQ(LoadedDestination->Node.EvaluatorMode, bCopy ? EEvaluatorMode::EM_DelayedFreeze : EEvaluatorMode::EM_Standard);
		}
		// The checks in the loop would pass if it found no blend graph, so the count is what
		// proves that they ran for both.
		EXPECT_EQ(BlendGraphs, 2) << "the original's and the copy's";
		// Comes from the delayed freeze with the 0 frames set before the save. Had the settings
		// fallen back to those of an untouched evaluator, Standard with 1 frame, the result would
		// be empty.
		EXPECT_EQ(Utf8(NodeTextTest::Compile(Reloaded)), "Input Pose Evaluator  is set to a mode that caches the pose, but frames to cache is less then 1.")
			<< "the copy's settings came back";
	}
}
