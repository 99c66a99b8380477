#include "AnimGraphNode_StateMachine.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AnimationStateMachineGraph.h"
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Event.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	TArray<UEdGraphNode*> PasteRulesImport(UEdGraph* Graph, const FString& Text)
	{
		TSet<UEdGraphNode*> Imported;
		FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
		TArray<UEdGraphNode*> InGraph = Imported.Array();
		InGraph.RemoveAll([Graph](const UEdGraphNode* Node) { return !Graph->Nodes.Contains(Node); });
		return InGraph;
	}

	/** The text without its export paths, as a tool that shortens node text hands it on. */
	FString WithoutExportPaths(const FString& Text)
	{
		TArray<FString> Lines;
		Text.ParseIntoArray(Lines, TEXT("\n"));
		for (FString& Line : Lines)
		{
			const int32 At = Line.Find(TEXT(" ExportPath=\""), ESearchCase::CaseSensitive);
			Line = At == INDEX_NONE ? Line : Line.Left(At);
		}
		return FString::Join(Lines, TEXT("\n")) + TEXT("\n");
	}

	template <typename T>
	TArray<T*> PasteRulesNodesOf(const UEdGraph* Graph)
	{
		TArray<T*> Nodes;
		Graph->GetNodesOfClass(Nodes);
		return Nodes;
	}

	/** Every graph under Graph, itself included. */
	void CollectGraphs(UEdGraph* Graph, TArray<UEdGraph*>& Out)
	{
		Out.Add(Graph);
		for (UEdGraph* Sub : Graph->SubGraphs)
		{
			CollectGraphs(Sub, Out);
		}
	}

	/**
	 * An Animation Blueprint whose state machine holds Idle and Walk, joined both ways by transitions whose rules read a
	 * variable.
	 */
	class NodeTextPasteRulesTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			AnimBlueprint = MakeTestBlueprint(*FString::Printf(TEXT("/Game/ABP_PasteRules%d"), Counter++), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
			FBlueprintEditorUtils::AddMemberVariable(AnimBlueprint, TEXT("bMoving"), MakeTestPinType(K2::PC_Boolean));
			UEdGraph* AnimGraph = nullptr;
			for (UEdGraph* Graph : AnimBlueprint->FunctionGraphs)
			{
				AnimGraph = Graph->GetFName() == K2::GN_AnimGraph ? Graph : AnimGraph;
			}
			Machine = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph, -300, 0);
			MachineGraph = Machine->EditorStateMachineGraph;
			Idle = AddTestNode<UAnimStateNode>(MachineGraph, 200, 0);
			Walk = AddTestNode<UAnimStateNode>(MachineGraph, 500, 0);
			ToWalk = AddTestNode<UAnimStateTransitionNode>(MachineGraph, 350, -50);
			ToWalk->CreateConnections(Idle, Walk);
			ToIdle = AddTestNode<UAnimStateTransitionNode>(MachineGraph, 350, 50);
			ToIdle->CreateConnections(Walk, Idle);
			for (UAnimStateTransitionNode* Transition : {ToWalk, ToIdle})
			{
				UK2Node_VariableGet* Moving = AddTestNode<UK2Node_VariableGet>(Transition->BoundGraph, -200, 0);
				Moving->VariableReference.SetSelfMember(TEXT("bMoving"));
				Moving->ReconstructNode();
			}
		}

		/** The machine's transitions and the name, GUID and owner of each one's rule graph, in one line. */
		FString DescribeTransitions() const
		{
			FString Text;
			for (const UAnimStateTransitionNode* Transition : PasteRulesNodesOf<UAnimStateTransitionNode>(MachineGraph))
			{
				const UEdGraph* Rule = Transition->BoundGraph;
				Text += FString::Printf(TEXT("%s:%s:%s:%s:%d;"), *Transition->GetName(), Rule ? *Rule->GetName() : TEXT("none"),
					Rule ? *Rule->GraphGuid.ToString() : TEXT("-"), Rule && Rule->GetOuter() == Transition ? TEXT("own") : TEXT("foreign"),
					Rule ? Rule->Nodes.Num() : -1);
			}
			return Text;
		}

		FScopedTestProject Project;
		UBlueprint* AnimBlueprint = nullptr;
		UAnimGraphNode_StateMachine* Machine = nullptr;
		UAnimationStateMachineGraph* MachineGraph = nullptr;
		UAnimStateNode* Idle = nullptr;
		UAnimStateNode* Walk = nullptr;
		UAnimStateTransitionNode* ToWalk = nullptr;
		UAnimStateTransitionNode* ToIdle = nullptr;
		static inline int32 Counter = 0;
	};
}

TEST_F(NodeTextPasteRulesTest, ATransitionPastedWithoutBothOfItsStatesIsRemovedAndTheOriginalsKeepTheirRules)
{
	struct FCase
	{
		TArray<UEdGraphNode*> Copied;
		bool bStripExportPaths;
		int32 ExpectedStates;
		int32 ExpectedTransitions;
		const char* Why;
	};
	const FCase Cases[] = {
		{{Idle, Walk, ToWalk}, false, 2, 1, "both states come along"},
		{{Idle, Walk, ToWalk}, true, 2, 1, "both states, text without export paths"},
		{{Idle, ToWalk}, false, 1, 0, "the state it leads to stays behind"},
		{{ToWalk, ToIdle}, true, 0, 0, "transitions alone, text without export paths"},
	};
	const FString OriginalTransitions = DescribeTransitions();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Text = NodeTextTest::ExportText(Case.Copied);
		Text = Case.bStripExportPaths ? WithoutExportPaths(Text) : Text;
		const TArray<UEdGraphNode*> Pasted = PasteRulesImport(MachineGraph, Text);
		TArray<UAnimStateNode*> States;
		TArray<UAnimStateTransitionNode*> Transitions;
		for (UEdGraphNode* Node : Pasted)
		{
			if (UAnimStateNode* State = Cast<UAnimStateNode>(Node))
			{
				States.Add(State);
			}
			if (UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Node))
			{
				Transitions.Add(Transition);
			}
		}
		EXPECT_EQ(States.Num(), Case.ExpectedStates);
		ASSERT_EQ(Transitions.Num(), Case.ExpectedTransitions);
		for (const UAnimStateTransitionNode* Transition : Transitions)
		{
			ASSERT_NE(Transition->BoundGraph, nullptr);
			EXPECT_EQ(Transition->BoundGraph->GetOuter(), Transition) << "the copy has a rule graph of its own";
			EXPECT_NE(Transition->BoundGraph->GraphGuid, ToWalk->BoundGraph->GraphGuid);
			EXPECT_TRUE(States.Contains(Transition->GetPreviousState()) && States.Contains(Transition->GetNextState()));
		}
		for (UEdGraphNode* Node : Pasted)
		{
			Node->DestroyNode();
		}
		EXPECT_EQ(DescribeTransitions(), OriginalTransitions) << "the transitions copied from are as they were";
		EXPECT_EQ(MachineGraph->SubGraphs.Num(), 4) << "no rule graph of a removed copy is left in the machine";
	}
}

TEST_F(NodeTextPasteRulesTest, PastingCopiedTransitionsLeavesTheOriginalsRulesAsTheyWereAfterASave)
{
	const FString OriginalTransitions = DescribeTransitions();
	const FString Text = WithoutExportPaths(NodeTextTest::ExportText({MachineGraph->EntryNode, ToWalk, ToIdle}));
	PasteRulesImport(MachineGraph, Text);
	EXPECT_EQ(DescribeTransitions(), OriginalTransitions);

	// Text a model edited: the blocks renamed, the paths inside still naming the originals' graphs.
	const FString Renamed = Text.Replace(*FString::Printf(TEXT("Name=\"%s\""), *ToWalk->GetName()), TEXT("Name=\"Pasted_0\""))
								.Replace(*FString::Printf(TEXT("Name=\"%s\""), *ToIdle->GetName()), TEXT("Name=\"Pasted_1\""));
	PasteRulesImport(MachineGraph, Renamed);
	EXPECT_EQ(DescribeTransitions(), OriginalTransitions);

	UAnimBlueprint* Reloaded = SaveAndReload(Cast<UAnimBlueprint>(AnimBlueprint));
	ASSERT_NE(Reloaded, nullptr);
	const UAnimationStateMachineGraph* ReloadedMachine = nullptr;
	TArray<UEdGraph*> Graphs;
	Reloaded->GetAllGraphs(Graphs);
	for (UEdGraph* Graph : Graphs)
	{
		ReloadedMachine = ReloadedMachine ? ReloadedMachine : Cast<UAnimationStateMachineGraph>(Graph);
	}
	ASSERT_NE(ReloadedMachine, nullptr);
	const TArray<UAnimStateTransitionNode*> Transitions = PasteRulesNodesOf<UAnimStateTransitionNode>(ReloadedMachine);
	ASSERT_EQ(Transitions.Num(), 2);
	for (const UAnimStateTransitionNode* Transition : Transitions)
	{
		const UAnimStateTransitionNode* Original = Transition->GetName() == ToWalk->GetName() ? ToWalk : ToIdle;
		SCOPED_TRACE(TCHAR_TO_UTF8(*Transition->GetName()));
		ASSERT_NE(Transition->BoundGraph, nullptr);
		EXPECT_EQ(Transition->BoundGraph->GetOuter(), Transition);
		EXPECT_EQ(Transition->BoundGraph->GraphGuid, Original->BoundGraph->GraphGuid);
		EXPECT_EQ(Transition->BoundGraph->Nodes.Num(), Original->BoundGraph->Nodes.Num());
	}
	FCompilerResultsLog Log;
	FKismetEditorUtilities::CompileBlueprint(Reloaded, EBlueprintCompileOptions::None, &Log);
	EXPECT_NE(Reloaded->Status, BS_Error);
}

TEST_F(NodeTextPasteRulesTest, APastedStateMachinesInnerGraphsAndNodesTakeNewGuids)
{
	TArray<UEdGraph*> OriginalGraphs;
	CollectGraphs(MachineGraph, OriginalGraphs);
	TSet<FGuid> OriginalGuids;
	for (const UEdGraph* Graph : OriginalGraphs)
	{
		OriginalGuids.Add(Graph->GraphGuid);
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			OriginalGuids.Add(Node->NodeGuid);
		}
	}
	const TArray<UEdGraphNode*> Pasted = PasteRulesImport(Machine->GetGraph(), NodeTextTest::ExportText({Machine}));
	ASSERT_EQ(Pasted.Num(), 1);
	UAnimationStateMachineGraph* CopiedGraph = Cast<UAnimGraphNode_StateMachine>(Pasted[0])->EditorStateMachineGraph;
	ASSERT_NE(CopiedGraph, nullptr);
	TArray<UEdGraph*> CopiedGraphs;
	CollectGraphs(CopiedGraph, CopiedGraphs);
	EXPECT_EQ(CopiedGraphs.Num(), OriginalGraphs.Num()) << "the machine, its two states and its two rules";
	for (const UEdGraph* Graph : CopiedGraphs)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Graph->GetName()));
		EXPECT_FALSE(OriginalGuids.Contains(Graph->GraphGuid));
		EXPECT_TRUE(Graph->GraphGuid.IsValid());
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			EXPECT_FALSE(OriginalGuids.Contains(Node->NodeGuid)) << TCHAR_TO_UTF8(*Node->GetName());
		}
	}
	EXPECT_EQ(PasteRulesNodesOf<UAnimStateTransitionNode>(CopiedGraph).Num(), 2) << "transitions whose states came along stay";
}

TEST(NodeTextPasteRules, ASecondCopyOfAnEventTheBlueprintHasIsRefused)
{
	LoadEditorModules();
	FScopedTestProject Project;
	const auto EventText = [](const TCHAR* Function, const TCHAR* Name)
	{
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"%s\"\n")
								   TEXT("   EventReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"%s\")\n")
								   TEXT("   bOverrideFunction=True\n")
								   TEXT("End Object\n"),
			Name, Function);
	};
	const FString CustomEvent = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\"\n")
		TEXT("   CustomFunctionName=\"OnOpened\"\nEnd Object\n");
	enum class EStart
	{
		Empty,
		StartingEvents,
		PlacedBeginPlay
	};
	const struct
	{
		EStart Start;
		FString Text;
		int32 ExpectedPasted;
		int32 ExpectedRefused;
		const char* Why;
	} Cases[] = {
		{EStart::Empty, EventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_0")), 1, 0, "the Blueprint has no such event"},
		{EStart::PlacedBeginPlay, EventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_0")), 0, 1, "the Blueprint has the event"},
		{EStart::StartingEvents, EventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_0")), 0, 1, "the disabled event a new Blueprint starts with counts too"},
		{EStart::Empty, EventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_0")) + EventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_1")), 1, 1,
			"two copies in one text"},
		{EStart::PlacedBeginPlay, EventText(TEXT("ReceiveTick"), TEXT("K2Node_Event_0")), 1, 0, "another event"},
		{EStart::Empty, CustomEvent + CustomEvent.Replace(TEXT("K2Node_CustomEvent_0"), TEXT("K2Node_CustomEvent_1")).Replace(TEXT("OnOpened"), TEXT("OnClosed")), 2, 0,
			"custom events implement no function of the class"},
	};
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UBlueprint* Blueprint = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_SecondEvent%d"), Index++), AActor::StaticClass());
		UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		if (Case.Start != EStart::StartingEvents)
		{
			RemoveStartingEvents(Blueprint);
		}
		if (Case.Start == EStart::PlacedBeginPlay)
		{
			PasteRulesImport(Graph, EventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_9")));
		}
		const int32 NodesBefore = Graph->Nodes.Num();
		FLogCapture Capture;
		const TArray<UEdGraphNode*> Pasted = PasteRulesImport(Graph, Case.Text);
		EXPECT_EQ(Pasted.Num(), Case.ExpectedPasted);
		EXPECT_EQ(Graph->Nodes.Num(), NodesBefore + Case.ExpectedPasted);
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TEXT("cannot be pasted into graph EventGraph and is skipped")), Case.ExpectedRefused);
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		EXPECT_EQ(Blueprint->Status, BS_UpToDate) << "never two implementations of one function";
	}
}
