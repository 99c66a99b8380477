/*
 * Pastes node text into Blueprint graphs and checks what the paste keeps, refuses or replaces. The
 * fixture builds an Animation Blueprint with a two-state machine; its tests export nodes from it,
 * import the text again and compare the originals with a one-line snapshot taken beforehand. The
 * plain tests put Actor Blueprints into a chosen starting state, paste hand-written event text and
 * check the class, name, pins and log warnings that result. Both halves import through
 * PasteRulesImport, which counts just the nodes the graph still holds, so a node made and then
 * removed reads as not pasted.
 */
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
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Event.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/Interface.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	// Imports the text and hands back the nodes that ended up in Graph itself. The importer's set
	// may name nodes that the graph's list does not hold, such as removed ones or nodes of inner
	// graphs, so the array's length is the number that survived. The filter compares pointers
	// without reading the nodes. The order comes from a set; code that needs the graph's order
	// walks Graph->Nodes.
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
		// Cuts a line at its first ExportPath, together with what follows on that line: Begin
		// Object Name="N" ExportPath="P" becomes Begin Object Name="N". ParseIntoArray drops empty
		// lines by default, and the join puts one newline after the last line again.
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
		// Matches by cast, so nodes of classes derived from T count too. Graphs nested inside this
		// one are not searched.
		Graph->GetNodesOfClass(Nodes);
		return Nodes;
	}

	/** Every graph under Graph, itself included. */
	void CollectGraphs(UEdGraph* Graph, TArray<UEdGraph*>& Out)
	{
		// The parent goes in before its children, and Out is appended to, not emptied first.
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
		// Builds outside in: the Blueprint and its variable, the machine node, the states in the
		// machine's graph, then the transitions that join them. A later step uses the objects of
		// an earlier one, so the order cannot be changed freely.
		void SetUp() override
		{
			LoadEditorModules();
			AnimBlueprint = MakeTestBlueprint(*FString::Printf(TEXT("/Game/ABP_PasteRules%d"), Counter++), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
			FBlueprintEditorUtils::AddMemberVariable(AnimBlueprint, TEXT("bMoving"), MakeTestPinType(K2::PC_Boolean));
			UEdGraph* AnimGraph = nullptr;
			for (UEdGraph* Graph : AnimBlueprint->FunctionGraphs)
			{
				// Keeps what was found so far when the name does not match. A Blueprint without a
				// graph of this name would leave AnimGraph null, and the machine node needs a
				// graph to go into.
				AnimGraph = Graph->GetFName() == K2::GN_AnimGraph ? Graph : AnimGraph;
			}
			Machine = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph, -300, 0);
			// Read straight after the node is placed, so placing it must already have made the
			// machine's inner graph.
			MachineGraph = Machine->EditorStateMachineGraph;
			Idle = AddTestNode<UAnimStateNode>(MachineGraph, 200, 0);
			Walk = AddTestNode<UAnimStateNode>(MachineGraph, 500, 0);
			ToWalk = AddTestNode<UAnimStateTransitionNode>(MachineGraph, 350, -50);
			ToWalk->CreateConnections(Idle, Walk);
			ToIdle = AddTestNode<UAnimStateTransitionNode>(MachineGraph, 350, 50);
			ToIdle->CreateConnections(Walk, Idle);
			for (UAnimStateTransitionNode* Transition : {ToWalk, ToIdle})
			{
				// Gives the rule graph a node beyond those it starts with, so a rule emptied by a
				// paste shows in the node count. The reference is set before ReconstructNode
				// because the node makes its value pin from the variable it names.
				UK2Node_VariableGet* Moving = AddTestNode<UK2Node_VariableGet>(Transition->BoundGraph, -200, 0);
				Moving->VariableReference.SetSelfMember(TEXT("bMoving"));
				Moving->ReconstructNode();
			}
		}

		/** The machine's transitions and the name, GUID and owner of each one's rule graph, in one line. */
		FString DescribeTransitions() const
		{
			// One entry reads name:rule:guid:own:count. A transition that lost its rule graph
			// reads name:none:-:foreign:-1, and one whose graph has moved under another object
			// reads foreign. Tests compare two such texts, so a change in the order of the
			// transitions would show as well.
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

		// The pointers below are filled by SetUp and refer to objects inside the Blueprint; the
		// fixture does not free them.
		FScopedTestProject Project;
		UBlueprint* AnimBlueprint = nullptr;
		UAnimGraphNode_StateMachine* Machine = nullptr;
		UAnimationStateMachineGraph* MachineGraph = nullptr;
		UAnimStateNode* Idle = nullptr;
		UAnimStateNode* Walk = nullptr;
		UAnimStateTransitionNode* ToWalk = nullptr;
		UAnimStateTransitionNode* ToIdle = nullptr;
		// Static, so it goes on counting from test to test and no two of them build a Blueprint
		// under the same package path.
		static inline int32 Counter = 0;
	};
}

// Each case copies some of the machine's nodes and pastes them beside the originals. The pasted
// nodes are destroyed at the end of the case, so the next one starts from the machine SetUp made,
// and the comparison with the snapshot also covers what that removal did.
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
	// With Idle and ToWalk copied, Walk is not in the text, so one state and no transition should
	// be left. Two rows strip the export paths to show that the outcome does not rest on them.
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
		// Stops the test on a wrong count, since the checks below assume they look at the copies
		// the row expects.
		ASSERT_EQ(Transitions.Num(), Case.ExpectedTransitions);
		for (const UAnimStateTransitionNode* Transition : Transitions)
		{
			ASSERT_NE(Transition->BoundGraph, nullptr);
			EXPECT_EQ(Transition->BoundGraph->GetOuter(), Transition) << "the copy has a rule graph of its own";
			// ToWalk is the transition to compare with because it is the one copied in both rows
			// that expect a transition.
			EXPECT_NE(Transition->BoundGraph->GraphGuid, ToWalk->BoundGraph->GraphGuid);
			// States holds pasted nodes alone, so a copy that joined itself to the original Idle
			// or Walk fails here.
			EXPECT_TRUE(States.Contains(Transition->GetPreviousState()) && States.Contains(Transition->GetNextState()));
		}
		for (UEdGraphNode* Node : Pasted)
		{
			Node->DestroyNode();
		}
		EXPECT_EQ(DescribeTransitions(), OriginalTransitions) << "the transitions copied from are as they were";
		// Four is one inner graph for each of the two states and one rule graph for each of the
		// two transitions.
		EXPECT_EQ(MachineGraph->SubGraphs.Num(), 4) << "no rule graph of a removed copy is left in the machine";
	}
}

// Pastes transitions without their states, first under their own names and then under new ones,
// and checks after both that the originals kept their rules. A save and reload then shows whether
// those rules are also stored with their owners, which a look at the objects in memory would not
// prove.
TEST_F(NodeTextPasteRulesTest, PastingCopiedTransitionsLeavesTheOriginalsRulesAsTheyWereAfterASave)
{
	const FString OriginalTransitions = DescribeTransitions();
	// The entry node goes along, but neither state does, so the transitions have nothing in the
	// text to join. The return value of the import is not used, as the originals are what matters
	// here.
	const FString Text = WithoutExportPaths(NodeTextTest::ExportText({MachineGraph->EntryNode, ToWalk, ToIdle}));
	PasteRulesImport(MachineGraph, Text);
	EXPECT_EQ(DescribeTransitions(), OriginalTransitions);

	// Text a model edited: the blocks renamed, the paths inside still naming the originals' graphs.
	const FString Renamed = Text.Replace(*FString::Printf(TEXT("Name=\"%s\""), *ToWalk->GetName()), TEXT("Name=\"Pasted_0\""))
								.Replace(*FString::Printf(TEXT("Name=\"%s\""), *ToIdle->GetName()), TEXT("Name=\"Pasted_1\""));
	PasteRulesImport(MachineGraph, Renamed);
	EXPECT_EQ(DescribeTransitions(), OriginalTransitions);

	// Runs after both pastes, so whatever they did to the Blueprint is what gets written and read
	// back.
	UAnimBlueprint* Reloaded = SaveAndReload(Cast<UAnimBlueprint>(AnimBlueprint));
	ASSERT_NE(Reloaded, nullptr);
	const UAnimationStateMachineGraph* ReloadedMachine = nullptr;
	TArray<UEdGraph*> Graphs;
	Reloaded->GetAllGraphs(Graphs);
	for (UEdGraph* Graph : Graphs)
	{
		// Keeps the first state machine graph; the cast gives null for graphs of other classes and
		// the search goes on.
		ReloadedMachine = ReloadedMachine ? ReloadedMachine : Cast<UAnimationStateMachineGraph>(Graph);
	}
	ASSERT_NE(ReloadedMachine, nullptr);
	const TArray<UAnimStateTransitionNode*> Transitions = PasteRulesNodesOf<UAnimStateTransitionNode>(ReloadedMachine);
	ASSERT_EQ(Transitions.Num(), 2);
	for (const UAnimStateTransitionNode* Transition : Transitions)
	{
		// Pairs by object name, and a name other than ToWalk's is taken for ToIdle's. The GUID
		// check below would catch a wrong pairing. The originals are read after the reload, so
		// they must still exist then.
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

// Gathers the GUIDs of the machine's graphs and of their nodes in one set, pastes a copy of the
// machine node and checks that the copy repeats none of them. With one set for both kinds, a
// copied graph that took an original node's GUID would fail too.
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
	// One node is expected because the machine node alone lands in this graph; the states and
	// transitions live in graphs inside it and are filtered out by PasteRulesImport.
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

namespace
{
	// An event of the Actor class with no pin lines, so its pins are left for the node to make.
	// The function comes first and the object name second, the other way round than in EventHead.
	FString PasteRulesEventText(const TCHAR* Function, const TCHAR* Name)
	{
		return NodeTextTest::EventHead(Name, TEXT("/Script/Engine.Actor"), Function) + TEXT("End Object\n");
	}

	FString PasteRulesCustomEventText(const TCHAR* Function, const TCHAR* Name)
	{
		// Takes the function first as well, while the format string wants the object name first.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"%s\"\n   CustomFunctionName=\"%s\"\nEnd Object\n"), Name, Function);
	}

	/** "Class:Function" of each pasted node in the graph's order, what it implements or its custom name. */
	FString DescribePastedEvents(const UEdGraph* Graph, const TArray<UEdGraphNode*>& Pasted)
	{
		// Walks the graph's list because Pasted has no fixed order. Pasted nodes that are not
		// events are left out of the text.
		TArray<FString> Parts;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			const UK2Node_Event* Event = Cast<UK2Node_Event>(Node);
			if (Event && Pasted.Contains(Node))
			{
				// A custom event derives from the event class, so the cast above takes both. An
				// event that implements a function has no custom name and is told by its reference
				// instead, as in K2Node_Event:ReceiveTick.
				const FName Function = Event->CustomFunctionName != NAME_None ? Event->CustomFunctionName : Event->EventReference.GetMemberName();
				Parts.Add(Event->GetClass()->GetName() + TEXT(":") + Function.ToString());
			}
		}
		return FString::Join(Parts, TEXT(";"));
	}
}

// Runs each row on a new Actor Blueprint: bring it into the state Start names, set the hidden
// overrides, compile, add a function graph if the row wants one, and paste. The result is read
// from the graph, from the two kinds of warning and from a last compile.
TEST(NodeTextPasteRules, ARefusedEventIsPastedAsAUniquelyNamedCustomEventUnlessItHasNoPlaceInTheGraph)
{
	LoadEditorModules();
	FScopedTestProject Project;
	// What the Blueprint holds before the paste. StartingEvents keeps the events a new Actor
	// Blueprint comes with; the other values have them removed, and some then add the one thing
	// the row is about.
	enum class EStart
	{
		Empty,
		StartingEvents,
		PlacedBeginPlay,
		CompiledOpened,
		CompiledHealthVariable,
		ConstPingFunction,
		ImplementsPingInterface,
		BeginPlayHiddenByParent,
	};
	// An interface whose Ping (no outputs) a Blueprint implementing it implements as an event.
	UBlueprint* PingInterface = FKismetEditorUtilities::CreateBlueprint(UInterface::StaticClass(), CreatePackage(TEXT("/Game/BPI_Ping")), TEXT("BPI_Ping"),
		BPTYPE_Interface, UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
	ASSERT_NE(PingInterface, nullptr);
	UEdGraph* PingDeclaration = FBlueprintEditorUtils::CreateNewGraph(PingInterface, TEXT("Ping"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(PingInterface, PingDeclaration, true, nullptr);
	// Compiled before use, since the event text names the interface's generated class and
	// ImplementNewInterface is given that class's path.
	FKismetEditorUtilities::CompileBlueprint(PingInterface);
	ASSERT_EQ(PingInterface->Status, BS_UpToDate);
	const FString PingEvent = NodeTextTest::EventHead(TEXT("K2Node_Event_0"), TEXT("/Game/BPI_Ping.BPI_Ping_C"), TEXT("Ping")) + TEXT("End Object\n");
	// The parent class's list of overrides it hides, restored whatever the test's outcome.
	const FString HiddenBefore = AActor::StaticClass()->HasMetaData(TEXT("KismetHideOverrides")) ? AActor::StaticClass()->GetMetaData(TEXT("KismetHideOverrides")) : FString();
	struct FRestoreHiddenOverrides
	{
		FString Value;
		// The metadata sits on the Actor class and would outlive this test. A destructor restores
		// it even when an ASSERT returns early. A key that was absent is put back as an empty
		// text.
		~FRestoreHiddenOverrides() { AActor::StaticClass()->SetMetaData(TEXT("KismetHideOverrides"), Value); }
	} RestoreHiddenOverrides{HiddenBefore};
	const FString BeginPlay = PasteRulesEventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_0"));
	const FString SecondBeginPlay = PasteRulesEventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_1"));
	// Expected is the text DescribePastedEvents gives, and the two counts are of warnings. Two
	// refused events in one text should read CustomEvent and CustomEvent_1, as the second finds
	// the first name taken.
	const struct
	{
		EStart Start;
		bool bIntoFunction;
		FString Text;
		const char* Expected;
		int32 ExpectedSkipped;
		int32 ExpectedSubstituted;
		const char* Why;
	} Cases[] = {
		{EStart::Empty, false, BeginPlay, "K2Node_Event:ReceiveBeginPlay", 0, 0, "the Blueprint has no such event"},
		{EStart::PlacedBeginPlay, false, BeginPlay, "K2Node_CustomEvent:CustomEvent", 0, 1, "the Blueprint has the event"},
		{EStart::StartingEvents, false, BeginPlay, "K2Node_Event:ReceiveBeginPlay", 0, 0, "the disabled starting event gives way"},
		{EStart::Empty, false, BeginPlay + SecondBeginPlay, "K2Node_Event:ReceiveBeginPlay;K2Node_CustomEvent:CustomEvent", 0, 1, "two copies in one text"},
		{EStart::PlacedBeginPlay, false, BeginPlay + SecondBeginPlay, "K2Node_CustomEvent:CustomEvent;K2Node_CustomEvent:CustomEvent_1", 0, 2,
			"each substitute takes a name of its own"},
		{EStart::PlacedBeginPlay, false, PasteRulesEventText(TEXT("ReceiveTick"), TEXT("K2Node_Event_0")), "K2Node_Event:ReceiveTick", 0, 0, "another event"},
		{EStart::Empty, false, PasteRulesCustomEventText(TEXT("OnOpened"), TEXT("K2Node_CustomEvent_0")) + PasteRulesCustomEventText(TEXT("OnClosed"), TEXT("K2Node_CustomEvent_1")),
			"K2Node_CustomEvent:OnOpened;K2Node_CustomEvent:OnClosed", 0, 0, "custom events of new names"},
		{EStart::CompiledOpened, false, PasteRulesCustomEventText(TEXT("OnOpened"), TEXT("K2Node_CustomEvent_1")), "K2Node_CustomEvent:CustomEvent", 0, 1,
			"the class has a function of the name"},
		{EStart::CompiledOpened, false, PasteRulesCustomEventText(TEXT("onopened"), TEXT("K2Node_CustomEvent_1")), "K2Node_CustomEvent:CustomEvent", 0, 1,
			"names are the same whatever their case"},
		{EStart::CompiledHealthVariable, false, PasteRulesCustomEventText(TEXT("Health"), TEXT("K2Node_CustomEvent_0")), "K2Node_CustomEvent:CustomEvent", 0, 1,
			"the class has a variable of the name"},
		{EStart::Empty, false, NodeTextTest::EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Pawn"), TEXT("ReceivePossessed")) + TEXT("End Object\n"),
			"K2Node_CustomEvent:CustomEvent", 0, 1, "the event is of a class the Blueprint's is not"},
		{EStart::ImplementsPingInterface, false, PingEvent, "K2Node_Event:Ping", 0, 0, "the event is of an interface the Blueprint implements"},
		{EStart::Empty, false, PingEvent, "K2Node_CustomEvent:CustomEvent", 0, 1, "the event is of an interface the Blueprint does not implement"},
		{EStart::ConstPingFunction, false, PasteRulesEventText(TEXT("Ping"), TEXT("K2Node_Event_0")), "K2Node_CustomEvent:CustomEvent", 0, 1,
			"the Blueprint implements the function as a const function"},
		{EStart::BeginPlayHiddenByParent, false, BeginPlay, "K2Node_CustomEvent:CustomEvent", 0, 1, "the parent class hides the override"},
		{EStart::BeginPlayHiddenByParent, false, PasteRulesEventText(TEXT("ReceiveTick"), TEXT("K2Node_Event_0")), "K2Node_Event:ReceiveTick", 0, 0,
			"an override the parent class does not hide"},
		{EStart::Empty, true, BeginPlay, "", 1, 0, "events have no place in a function graph"},
		{EStart::Empty, true, PasteRulesCustomEventText(TEXT("OnOpened"), TEXT("K2Node_CustomEvent_0")), "", 1, 0, "custom events neither"},
	};
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UBlueprint* Blueprint = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_RefusedEvent%d"), Index++), AActor::StaticClass());
		UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		if (Case.Start != EStart::StartingEvents)
		{
			// Leaves the Blueprint with just the events the row gives it.
			RemoveStartingEvents(Blueprint);
		}
		if (Case.Start == EStart::PlacedBeginPlay)
		{
			// The object name ends in 9, so it cannot clash with the names ending in 0 and 1 in
			// the rows' texts; the clash under test is that of the function.
			PasteRulesImport(Graph, PasteRulesEventText(TEXT("ReceiveBeginPlay"), TEXT("K2Node_Event_9")));
		}
		if (Case.Start == EStart::CompiledOpened)
		{
			PasteRulesImport(Graph, PasteRulesCustomEventText(TEXT("OnOpened"), TEXT("K2Node_CustomEvent_0")));
		}
		if (Case.Start == EStart::CompiledHealthVariable)
		{
			FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Health"), MakeTestPinType(K2::PC_Real, K2::PC_Float));
		}
		if (Case.Start == EStart::ConstPingFunction)
		{
			UEdGraph* Ping = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Ping"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
			FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Ping, true, nullptr);
			PasteRulesNodesOf<UK2Node_FunctionEntry>(Ping)[0]->bEnforceConstCorrectness = true;
		}
		if (Case.Start == EStart::ImplementsPingInterface)
		{
			ASSERT_TRUE(FBlueprintEditorUtils::ImplementNewInterface(Blueprint, PingInterface->GeneratedClass->GetClassPathName()));
		}
		// Set in every pass, not just for the row that hides BeginPlay, so that row's list does
		// not carry over to the next one.
		AActor::StaticClass()->SetMetaData(TEXT("KismetHideOverrides"), Case.Start == EStart::BeginPlayHiddenByParent ? TEXT("ReceiveDestroyed,ReceiveBeginPlay") : *HiddenBefore);
		// Puts the functions and variables added above on the generated class before the paste
		// looks for them, and shows that the starting state itself compiles.
		ASSERT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))), "");
		if (Case.bIntoFunction)
		{
			Graph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Helper"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
			FBlueprintEditorUtils::AddFunctionGraph<UFunction>(Blueprint, Graph, true, nullptr);
		}
		// One starting event gives way to the pasted one. With three nodes before, the base is
		// two, and one pasted node brings the graph back to three.
		const int32 NodesBefore = Graph->Nodes.Num() - (Case.Start == EStart::StartingEvents ? 1 : 0);
		// Begins after the setup, so warnings from the pastes and the compile above are not
		// counted.
		FLogCapture Capture;
		const TArray<UEdGraphNode*> Pasted = PasteRulesImport(Graph, Case.Text);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePastedEvents(Graph, Pasted))), Case.Expected);
		EXPECT_EQ(Graph->Nodes.Num(), NodesBefore + Pasted.Num());
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TEXT("and is skipped")), Case.ExpectedSkipped);
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TEXT("and is substituted by a /Script/BlueprintGraph.K2Node_CustomEvent")), Case.ExpectedSubstituted);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))), "") << "never two functions of one name";
	}
}

// A first Tick is pasted under another object name, so the second one in the text below is refused
// and replaced. The substitute must be found under the text's name, place, GUID, pin ids and
// links, and again after a reload.
TEST(NodeTextPasteRules, ASubstituteKeepsTheEventsPlaceIdPinsAndLinksAndReloadsTheSame)
{
	LoadEditorModules();
	FScopedTestProject Project;
	UBlueprint* Blueprint = MakeTestBlueprint(TEXT("/Game/BP_SubstitutedTick"), AActor::StaticClass());
	UEdGraph* Graph = NodeTextTest::EmptyEventGraph(Blueprint);
	PasteRulesImport(Graph, PasteRulesEventText(TEXT("ReceiveTick"), TEXT("K2Node_Event_9")));
	using NodeTextTest::PinLine;
	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	// A link is written at both ends, as the other node's name and the other pin's id. The event's
	// then output feeds the call's execute, and DeltaSeconds feeds InLifespan, so the substitute
	// has an execution link and a data link to keep.
	const FString Text = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"K2Node_Event_5\"\n")
		TEXT("   EventReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"ReceiveTick\")\n")
		TEXT("   bOverrideFunction=True\n   NodePosX=-320\n   NodePosY=144\n   NodeGuid=5D1E0C3A4B2F4E1D9A8C7B6A5F4E3D2C\n")
		+ PinLine(TEXT("E1000000000000000000000000000001"), TEXT("OutputDelegate"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"delegate\""))
		+ PinLine(TEXT("E1000000000000000000000000000002"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_0 E1000000000000000000000000000011"))
		+ PinLine(TEXT("E1000000000000000000000000000003"), TEXT("DeltaSeconds"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"real\",PinType.PinSubCategory=\"float\""),
			TEXT("K2Node_CallFunction_0 E1000000000000000000000000000013"))
		+ TEXT("End Object\n")
		+ NodeTextTest::CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.Actor"), TEXT("SetLifeSpan"), false)
		+ PinLine(TEXT("E1000000000000000000000000000011"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_5 E1000000000000000000000000000002"))
		+ PinLine(TEXT("E1000000000000000000000000000013"), TEXT("InLifespan"), TEXT(""), TEXT("PinType.PinCategory=\"real\",PinType.PinSubCategory=\"float\""),
			TEXT("K2Node_Event_5 E1000000000000000000000000000003"))
		+ TEXT("End Object\n");
	const TArray<UEdGraphNode*> Pasted = PasteRulesImport(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 2);
	const UK2Node_CustomEvent* Substitute = nullptr;
	for (const UEdGraphNode* Node : Pasted)
	{
		// Picks out the custom event whatever order the nodes come in; the other pasted node is
		// the call.
		Substitute = Substitute ? Substitute : Cast<UK2Node_CustomEvent>(Node);
	}
	ASSERT_NE(Substitute, nullptr) << "the second Tick became a custom event";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Substitute->GetName())), "K2Node_Event_5") << "under the object name the text gave";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Substitute->CustomFunctionName.ToString())), "CustomEvent");
	EXPECT_FALSE(Substitute->bOverrideFunction);
	EXPECT_TRUE(Substitute->bIsEditable);
	EXPECT_EQ(Substitute->NodePosX, -320);
	EXPECT_EQ(Substitute->NodePosY, 144);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Substitute->NodeGuid.ToString())), "5D1E0C3A4B2F4E1D9A8C7B6A5F4E3D2C");
	// Just the parameter is a user pin. The delegate and execution outputs belong to the node
	// itself and are checked with the pin ids below.
	ASSERT_EQ(Substitute->UserDefinedPins.Num(), 1) << "the event's parameter is a parameter of the custom event";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Substitute->UserDefinedPins[0]->PinName.ToString())), "DeltaSeconds");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribeDeclaredPins(Substitute))), "out OutputDelegate: delegate\nout DeltaSeconds: real/float");

	// The pins are the text's own, ids and links kept.
	TArray<FString> PinIds;
	for (const UEdGraphPin* Pin : Substitute->Pins)
	{
		PinIds.Add(Pin->PinName.ToString() + TEXT("=") + Pin->PinId.ToString());
	}
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(PinIds, TEXT(" ")))),
		"OutputDelegate=E1000000000000000000000000000001 then=E1000000000000000000000000000002 DeltaSeconds=E1000000000000000000000000000003");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribePins(Substitute))),
		"out OutputDelegate 'Output Delegate', out then '' -> K2Node_CallFunction_0.execute, out DeltaSeconds 'Delta Seconds' -> K2Node_CallFunction_0.InLifespan");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))), "");

	// Taken before the save, so that the reloaded node is compared with what this one held.
	const FString PinsBefore = NodeTextTest::DescribePins(Substitute);
	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	TArray<UK2Node_CustomEvent*> CustomEvents;
	FBlueprintEditorUtils::GetAllNodesOfClass(Reloaded, CustomEvents);
	ASSERT_EQ(CustomEvents.Num(), 1);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*CustomEvents[0]->CustomFunctionName.ToString())), "CustomEvent");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*CustomEvents[0]->NodeGuid.ToString())), "5D1E0C3A4B2F4E1D9A8C7B6A5F4E3D2C");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribePins(CustomEvents[0]))), TCHAR_TO_UTF8(*PinsBefore));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Reloaded))), "");
}
