/*
 * Builds Animation Blueprint graphs in memory and checks the text made from them: the addresses of
 * transitions, the listing of a state machine, the pose tree of an anim graph and the animation
 * overview of a Blueprint. The fixture makes one Animation Blueprint and finds its anim graph and
 * root; its helpers add machines, states, transitions, blend graphs and variable getters to it.
 * The tests compare whole strings, so node names, default settings and the order in which nodes
 * were spawned are part of what is checked. Addresses are also followed back with FindGraph to the
 * graphs they name.
 */
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_SequencePlayer.h"
#include "AnimGraphNode_Slot.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_TwoWayBlend.h"
#include "AnimStateAliasNode.h"
#include "AnimStateConduitNode.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimSequence.h"
#include "Animation/Skeleton.h"
#include "AnimationGraphSchema.h"
#include "AnimationStateGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AnimationTools/OrlixAIAnimReadHelpers.h"
#include "AnimationTransitionGraph.h"
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "OrlixAIUtils.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

/** An Animation Blueprint without a skeleton, with the module loaded for its describers; tests add the machines. */
class AnimReadHelpersTest : public testing::Test
{
protected:
	// The module is loaded before a test can ask it for a description, and the Blueprint is made
	// before the anim graph and root that are found through it. A failed ASSERT leaves the later
	// pointers null; googletest then skips the test body but still runs TearDown.
	void SetUp() override
	{
		LoadEditorModules();
		ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
		Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/Tests/ABP_Read"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
		ASSERT_NE(Blueprint, nullptr);
		AnimGraph = OrlixAIUtils::FindAnimGraph(Blueprint);
		ASSERT_NE(AnimGraph, nullptr);
		// The sink of a new anim graph is its output node. The cast gives null for a node of
		// another kind, which the next ASSERT catches.
		Root = Cast<UAnimGraphNode_Root>(AnimReadHelpers::FindSinkNode(AnimGraph));
		ASSERT_NE(Root, nullptr);
		// The node list of a description prints object names, so the root needs a fixed one: the
		// pose tree test expects the line "Root: Output Pose".
		Root->Rename(TEXT("Root"));
	}

	// Unloads the Blueprint's package while the module is still loaded. The scoped members outlive
	// this call, because a fixture's members are destroyed after TearDown.
	void TearDown() override
	{
		UnloadTestPackage(TEXT("/Game/Tests/ABP_Read"));
		FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
	}

	/** A state machine of the anim graph under Name. */
	UAnimationStateMachineGraph* AddMachine(const TCHAR* Name)
	{
		UAnimGraphNode_StateMachine* Node = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph);
		// This name becomes the last part of the machine's address: Locomotion is found at
		// AnimGraph/Locomotion.
		Node->OnRenameNode(Name);
		return Node->EditorStateMachineGraph;
	}

	// Spawns a state, conduit or alias at the origin without selecting it. The rename has to
	// follow the spawn, because a state or conduit carries its name on the inner graph that
	// spawning creates. States are listed in the order of these calls.
	template <typename T>
	static T* AddState(UAnimationStateMachineGraph* Machine, const TCHAR* Name)
	{
		T* State = FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<T>(Machine, NewObject<T>(Machine), FVector2D(0.0, 0.0), false);
		State->OnRenameNode(Name);
		return State;
	}

	// Makes a transition between two states. With either end null no pins are linked, which gives
	// a transition that has lost both states.
	static UAnimStateTransitionNode* AddTransition(UAnimationStateMachineGraph* Machine, UAnimStateNodeBase* From, UAnimStateNodeBase* To)
	{
		UAnimStateTransitionNode* Transition =
			FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<UAnimStateTransitionNode>(Machine, NewObject<UAnimStateTransitionNode>(Machine), FVector2D(0.0, 0.0), false);
		if (From && To)
		{
			Transition->CreateConnections(From, To);
		}
		return Transition;
	}

	// Gives the transitions in the order the graph holds them. That order decides which of two
	// transitions between the same states is #1 and which is #2.
	static TArray<UAnimStateTransitionNode*> TransitionsOf(const UEdGraph* Machine)
	{
		TArray<UAnimStateTransitionNode*> Transitions;
		Machine->GetNodesOfClass(Transitions);
		return Transitions;
	}

	/** The custom blend graph a transition gets when its blend logic is custom. */
	static UEdGraph* AddCustomBlendGraph(UAnimStateTransitionNode* Transition)
	{
		// The blend graph is made inside the transition, beside its rule graph, so the two need
		// different addresses: the blend graph's ends in @blend.
		UEdGraph* Blend = FBlueprintEditorUtils::CreateNewGraph(Transition, TEXT("CustomBlend"), UAnimationStateGraph::StaticClass(), UAnimationGraphSchema::StaticClass());
		Transition->CustomTransitionGraph = Blend;
		Transition->LogicType = ETransitionLogicType::TLT_Custom;
		return Blend;
	}

	/** A getter of a new member variable of the Blueprint, in Graph. */
	UK2Node_VariableGet* AddVariableGetter(UEdGraph* Graph, const TCHAR* Variable, FName Category, FName SubCategory = NAME_None)
	{
		// The variable must exist before the getter refers to it: ReconstructNode builds the
		// output pin from the variable's type, and callers then look that pin up by the variable's
		// name.
		FBlueprintEditorUtils::AddMemberVariable(Blueprint, Variable, MakeTestPinType(Category, SubCategory));
		UK2Node_VariableGet* Getter = AddTestNode<UK2Node_VariableGet>(Graph);
		Getter->VariableReference.SetSelfMember(Variable);
		Getter->ReconstructNode();
		return Getter;
	}

	// Describes a graph the module is expected to accept. It uses EXPECT because googletest's
	// ASSERT macros cannot be used in a function that returns a value; on failure the text
	// gathered so far is still returned and compared.
	FString Describe(UEdGraph* Graph) const
	{
		FString Out;
		EXPECT_TRUE(FOrlixAIModule::Get().DescribeAnimGraph(Blueprint, Graph, Out));
		return Out;
	}

	// Members are built in this order before SetUp and destroyed in reverse after TearDown, so the
	// home directory, the project and the token are in place for as long as the module is loaded.
	FScopedHomeDirectory Home;
	FScopedTestProject Project;
	// The server keeps the first token it reads for the process: this suite loads the module with the token the
	// program's tool suites (FSampleProjectToolTest) call with.
	FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), TEXT("graph-tools-token")};
	// Found by SetUp and usable until TearDown unloads the package. As plain pointers they do not
	// keep the objects alive.
	UAnimBlueprint* Blueprint = nullptr;
	UEdGraph* AnimGraph = nullptr;
	UAnimGraphNode_Root* Root = nullptr;
};

// An address is the machine's address, a slash and "From->To". A pair that occurs once gets no
// number; as soon as a second transition joins the same states, both are numbered from #1 in list
// order.
TEST_F(AnimReadHelpersTest, TransitionAddressesNameTheirStatesCountRepeatsAndLeadBackToTheirGraphs)
{
	UAnimationStateMachineGraph* Locomotion = AddMachine(TEXT("Locomotion"));
	UAnimStateNode* Idle = AddState<UAnimStateNode>(Locomotion, TEXT("Idle"));
	UAnimStateNode* Walk = AddState<UAnimStateNode>(Locomotion, TEXT("Walk"));
	// A state without transitions, which must not show up in any address.
	AddState<UAnimStateNode>(Locomotion, TEXT("Run"));
	UAnimStateTransitionNode* First = AddTransition(Locomotion, Idle, Walk);
	const FString Machine = TEXT("AnimGraph/Locomotion");
	EXPECT_EQ(AnimReadHelpers::TransitionEndpointAddress(Machine, First, TransitionsOf(Locomotion)), TEXT("AnimGraph/Locomotion/Idle->Walk"));
	// The address is made from the names of the states, so the name of the rule graph must not
	// matter, neither when writing the address nor when finding the graph by it.
	First->BoundGraph->Rename(TEXT("AnimationTransitionGraph_7"));
	EXPECT_EQ(AnimReadHelpers::TransitionEndpointAddress(Machine, First, TransitionsOf(Locomotion)), TEXT("AnimGraph/Locomotion/Idle->Walk"))
		<< "renaming the rule graph changes nothing";
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle->Walk")), First->BoundGraph.Get());

	// From here on First is no longer the sole Idle->Walk, so its address changes from the bare
	// form to #1.
	UAnimStateTransitionNode* Second = AddTransition(Locomotion, Idle, Walk);
	UAnimStateTransitionNode* Back = AddTransition(Locomotion, Walk, Idle);
	UAnimStateTransitionNode* Orphan = AddTransition(Locomotion, nullptr, nullptr);
	UAnimStateTransitionNode* HalfOrphan = AddTransition(Locomotion, Idle, Walk);
	// Pins[0] is the side of the previous state. Cut there, the transition reads ?->Walk and no
	// longer counts as an Idle->Walk, so First and Second stay the only two of that pair.
	HalfOrphan->Pins[0]->BreakAllPinLinks();
	UEdGraph* Blend = AddCustomBlendGraph(First);

	// A machine whose state names differ from Locomotion's in case only.
	UAnimationStateMachineGraph* Other = AddMachine(TEXT("Other"));
	UAnimStateTransitionNode* Shouted = AddTransition(Other, AddState<UAnimStateNode>(Other, TEXT("IDLE")), AddState<UAnimStateNode>(Other, TEXT("walk")));

	// Taken after the edits above, so it holds First, Second, Back, Orphan and HalfOrphan. Shouted
	// belongs to the other machine and is missing from it.
	const TArray<UAnimStateTransitionNode*> All = TransitionsOf(Locomotion);
	const struct
	{
		FString Address;
		UAnimStateTransitionNode* Transition;
		// The transitions among which repeats are counted, in order. The machine is not consulted:
		// with the list {First, Shouted}, IDLE->walk matches Idle->Walk before it and becomes #2.
		TArray<UAnimStateTransitionNode*> List;
		const TCHAR* Expected;
		const char* Why;
	} Cases[] = {
		{Machine, First, All, TEXT("AnimGraph/Locomotion/Idle->Walk#1"), "the first of two keeps #1"},
		{Machine, Second, All, TEXT("AnimGraph/Locomotion/Idle->Walk#2"), "the second"},
		{Machine, Back, All, TEXT("AnimGraph/Locomotion/Walk->Idle"), "the reverse direction is another pair"},
		{Machine, Orphan, All, TEXT("AnimGraph/Locomotion/?->?"), "both ends lost"},
		{Machine, HalfOrphan, All, TEXT("AnimGraph/Locomotion/?->Walk"), "the previous state lost"},
		{TEXT(""), First, All, TEXT("Idle->Walk#1"), "no machine address: the bare form"},
		{TEXT(""), Shouted, {First, Shouted}, TEXT("IDLE->walk#2"), "names compared without case"},
		{Machine, nullptr, All, TEXT(""), "no transition"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(AnimReadHelpers::TransitionEndpointAddress(Case.Address, Case.Transition, Case.List), Case.Expected);
	}
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle->Walk#1")), First->BoundGraph.Get());
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle->Walk#1@blend")), Blend);
	// Guards the two lookups above: they would prove little if the rule graph and the blend graph
	// were the same object.
	EXPECT_NE(Blend, First->BoundGraph.Get());
}

// Puts one of each kind of node into a machine and compares the whole listing. Nodes are grouped
// by kind and keep their spawn order within a group; each transition line gives its settings, its
// rule in words and the address of its rule graph.
TEST_F(AnimReadHelpersTest, AStateMachineIsWrittenWithEntryStatesConduitsAliasesAndTransitions)
{
	UAnimationStateMachineGraph* Locomotion = AddMachine(TEXT("Locomotion"));
	UAnimStateNode* Idle = AddState<UAnimStateNode>(Locomotion, TEXT("Idle"));
	UAnimStateNode* Walk = AddState<UAnimStateNode>(Locomotion, TEXT("Walk"));
	UAnimStateNode* Broken = AddState<UAnimStateNode>(Locomotion, TEXT("Broken"));
	UAnimStateConduitNode* Gate = AddState<UAnimStateConduitNode>(Locomotion, TEXT("Gate"));
	UAnimStateAliasNode* Anywhere = AddState<UAnimStateAliasNode>(Locomotion, TEXT("Anywhere"));
	Anywhere->bGlobalAlias = true;
	UAnimStateAliasNode* Moving = AddState<UAnimStateAliasNode>(Locomotion, TEXT("Moving"));
	// Added in the order Walk, Idle, against the order of the states; the listing keeps the
	// alias's own order.
	Moving->GetAliasedStates().Add(Walk);
	Moving->GetAliasedStates().Add(Idle);
	UAnimStateAliasNode* Nowhere = AddState<UAnimStateAliasNode>(Locomotion, TEXT("Nowhere"));
	UAnimStateNode* Gone = AddState<UAnimStateNode>(Locomotion, TEXT("Gone"));
	Locomotion->EntryNode->Pins[0]->MakeLinkTo(Idle->GetInputPin());

	// Walk plays A_Walk; Broken's graph lost its result node.
	UAnimSequence* Sequence = NewObject<UAnimSequence>(Blueprint->GetOutermost(), TEXT("A_Walk"));
	UEdGraph* WalkGraph = Walk->GetBoundGraph();
	UAnimGraphNode_SequencePlayer* Player = AddTestNode<UAnimGraphNode_SequencePlayer>(WalkGraph);
	Player->Node.SetSequence(Sequence);
	// With the player linked to the result, Walk is summed up as "Sequence Player [A_Walk]". Idle
	// keeps an unlinked result node and reads "(empty)".
	Player->FindPinChecked(TEXT("Pose"), EGPD_Output)->MakeLinkTo(AnimReadHelpers::FindSinkNode(WalkGraph)->FindPinChecked(TEXT("Result"), EGPD_Input));
	// Without any node there is no result to start from, which is told apart from an unlinked one:
	// "(no result)".
	Broken->GetBoundGraph()->Nodes.Reset();

	UAnimStateTransitionNode* Start = AddTransition(Locomotion, Idle, Walk);
	Start->CrossfadeDuration = 0.25f;
	Start->PriorityOrder = 3;
	UAnimStateTransitionNode* Stop = AddTransition(Locomotion, Walk, Idle);
	// Priority 0 is left out of the settings, while the default of 1 is printed, as on the lines
	// for Moving and the second Idle->Walk.
	Stop->PriorityOrder = 0;
	Stop->Bidirectional = true;
	Stop->bDisabled = true;
	// The automatic rule takes the place of the rule's text, but the address of the rule graph is
	// still written.
	Stop->bAutomaticRuleBasedOnSequencePlayerInState = true;
	AddCustomBlendGraph(Stop);
	UAnimStateTransitionNode* Through = AddTransition(Locomotion, Moving, Gate);
	// A transition without a rule graph must still be listed, with "(no rule)" and the address its
	// states give it.
	Through->BoundGraph = nullptr;
	UAnimStateTransitionNode* Again = AddTransition(Locomotion, Idle, Walk);
	UK2Node_VariableGet* Getter = AddVariableGetter(Again->BoundGraph, TEXT("bMoving"), UEdGraphSchema_K2::PC_Boolean);
	// A linked result pin is described by the title of the node that feeds it. Start's rule is
	// left unlinked and shows the pin's default instead: bCanEnterTransition=False.
	Getter->FindPinChecked(TEXT("bMoving"))->MakeLinkTo(AnimReadHelpers::FindSinkNode(Again->BoundGraph)->FindPinChecked(TEXT("bCanEnterTransition")));
	Nowhere->GetAliasedStates().Add(Gone);
	// The alias outlives its only state: removed, then collected.
	FBlueprintEditorUtils::RemoveNode(Blueprint, Gone, true);
	// The alias still holds an entry for Gone, but it no longer leads to a state and is left out,
	// so Nowhere reads "(none)". Gone is not among the three states either.
	Gone->MarkAsGarbage();

	const FString Expected = FString(TEXT("## ABP_Read / Locomotion (state machine)\n\n"))
		+ TEXT("Entry -> Idle\n\n")
		+ TEXT("States (3):\n- Idle: (empty)\n- Walk: Sequence Player [A_Walk]\n- Broken: (no result)\n\n")
		+ TEXT("Conduits (1):\n- Gate\n\n")
		+ TEXT("Aliases (3):\n- Anywhere -> <all states>\n- Moving -> Walk, Idle\n- Nowhere -> (none)\n\n")
		+ TEXT("Transitions (4):\n")
		+ TEXT("- Idle -> Walk [crossfade=0.25s, priority=3] rule: bCanEnterTransition=False [rule: AnimGraph/Locomotion/Idle->Walk#1]\n")
		+ TEXT("- Walk <-> Idle [crossfade=0.20s, bidirectional, disabled, auto-rule] rule: automatic rule [rule: AnimGraph/Locomotion/Walk->Idle]")
		+ TEXT(" [blend: AnimGraph/Locomotion/Walk->Idle@blend]\n")
		+ TEXT("- Moving -> Gate [crossfade=0.20s, priority=1] rule: (no rule) [rule: AnimGraph/Locomotion/Moving->Gate]\n")
		+ TEXT("- Idle -> Walk [crossfade=0.20s, priority=1] rule: ") + AnimReadHelpers::NodeTitle(Getter) + TEXT(" [rule: AnimGraph/Locomotion/Idle->Walk#2]\n");
	// The expected text above takes the getter's title from the helper under test, so the title
	// itself is pinned here as well.
	ASSERT_EQ(AnimReadHelpers::NodeTitle(Getter), TEXT("Get Moving")) << "the first linked bool of the rule's result names the rule";
	EXPECT_EQ(Describe(Locomotion), Expected);

	// A new machine has an unlinked entry. Its listing has no conduit or alias section at all,
	// unlike the states and transitions, which show a count of 0.
	UAnimationStateMachineGraph* Empty = AddMachine(TEXT("Empty"));
	EXPECT_EQ(Describe(Empty), TEXT("## ABP_Read / Empty (state machine)\n\nEntry -> (none)\n\nStates (0):\n\nTransitions (0):\n"))
		<< "the states and transitions lines stand even when empty";
}

// The tree is walked from the output node towards the inputs, two spaces deeper per level. Slot is
// reached through both A and B: the first time it is written with its player beneath it, the
// second time as one line marked "(already shown)".
TEST_F(AnimReadHelpersTest, APoseTreeShowsEachNodeOnceWithItsInputsAndSettings)
{
	// Root <- Blend(Alpha <- Get Speed) <-A- Slot <- Player(A_Idle, PlayRate 2.0)
	//                                   <-B- Slot (the same node)
	UAnimGraphNode_TwoWayBlend* Blend = AddTestNode<UAnimGraphNode_TwoWayBlend>(AnimGraph);
	Blend->Rename(TEXT("Blend"));
	UAnimGraphNode_Slot* Slot = AddTestNode<UAnimGraphNode_Slot>(AnimGraph);
	Slot->Rename(TEXT("Slot"));
	UAnimGraphNode_SequencePlayer* Player = AddTestNode<UAnimGraphNode_SequencePlayer>(AnimGraph);
	Player->Rename(TEXT("Player"));
	Player->Node.SetSequence(NewObject<UAnimSequence>(Blueprint->GetOutermost(), TEXT("A_Idle")));
	// PlayRate has no pin until it is shown; only then can a value be set on it and appear as
	// "(PlayRate=2.0)".
	ShowTestAnimNodePin(Player, TEXT("PlayRate"));
	Player->FindPinChecked(TEXT("PlayRate"))->DefaultValue = TEXT("2.0");
	UK2Node_VariableGet* Speed = AddVariableGetter(AnimGraph, TEXT("Speed"), UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double);
	Speed->Rename(TEXT("Speed"));
	// Alpha is fed by a value, not a pose, so it is written on Blend's own line and gets no branch
	// in the tree.
	Speed->FindPinChecked(TEXT("Speed"))->MakeLinkTo(Blend->FindPinChecked(TEXT("Alpha")));
	Blend->FindPinChecked(TEXT("Pose"), EGPD_Output)->MakeLinkTo(Root->FindPinChecked(TEXT("Result")));
	Slot->FindPinChecked(TEXT("Pose"), EGPD_Output)->MakeLinkTo(Blend->FindPinChecked(TEXT("A")));
	Slot->FindPinChecked(TEXT("Pose"), EGPD_Output)->MakeLinkTo(Blend->FindPinChecked(TEXT("B")));
	Player->FindPinChecked(TEXT("Pose"), EGPD_Output)->MakeLinkTo(Slot->FindPinChecked(TEXT("Source")));
	// A null entry must not break the walk. It is counted but gets no line: six nodes in total,
	// five listed.
	AnimGraph->Nodes.Add(nullptr);

	const FString SpeedTitle = AnimReadHelpers::NodeTitle(Speed);
	// Blend has two pose inputs, so each is headed by its pin name; Root and Slot have one, which
	// follows directly. The node list below the tree gives object name and title, without the
	// sequence or the play rate.
	const FString Expected = FString(TEXT("## ABP_Read / AnimGraph\n\nPose tree (sink first, inputs indented):\n\n"))
		+ TEXT("Output Pose\n")
		+ TEXT("  Blend (Alpha<-") + SpeedTitle + TEXT(")\n")
		+ TEXT("    [A]\n")
		+ TEXT("      Slot 'DefaultSlot'\n")
		+ TEXT("        Sequence Player [A_Idle] (PlayRate=2.0)\n")
		+ TEXT("    [B]\n")
		+ TEXT("      Slot 'DefaultSlot' (already shown)\n")
		+ TEXT("\nNodes (6 total)\n")
		+ TEXT("Root: Output Pose\nBlend: Blend\nSlot: Slot 'DefaultSlot'\nPlayer: Sequence Player\nSpeed: ") + SpeedTitle + TEXT("\n");
	EXPECT_EQ(Describe(AnimGraph), Expected);

	// Without the root there is no place to start the tree, but the node list must survive: four
	// nodes and the null entry make five.
	Root->DestroyNode();
	EXPECT_TRUE(Describe(AnimGraph).StartsWith(TEXT("## ABP_Read / AnimGraph\n\n(no result/sink node)\n\nNodes (5 total)\n")));
}

TEST_F(AnimReadHelpersTest, TheOverviewListsTheAnimGraphsMachinesAndOtherGraphsAreLeftToTheCaller)
{
	UAnimationStateMachineGraph* Locomotion = AddMachine(TEXT("Locomotion"));
	UAnimStateNode* StateA = AddState<UAnimStateNode>(Locomotion, TEXT("StateA"));
	UAnimStateNode* StateB = AddState<UAnimStateNode>(Locomotion, TEXT("StateB"));
	Locomotion->EntryNode->Pins[0]->MakeLinkTo(StateA->GetInputPin());
	AddTransition(Locomotion, StateA, StateB)->CrossfadeDuration = 0.25f;

	FString Machine;
	// The overview should embed exactly this text for the machine, so it is made separately and
	// only the frame around it is spelled out. The two nodes counted there are the root and the
	// machine's node.
	AnimReadHelpers::DescribeStateMachine(Locomotion, Machine, TEXT("AnimGraph/Locomotion"));
	FString Overview;
	FOrlixAIModule::Get().AppendAnimOverview(Blueprint, Overview);
	EXPECT_EQ(Overview, FString(TEXT("### Animation\n- Target Skeleton: None (template)\n- Anim Graph: AnimGraph (2 nodes, 1 state machine(s))\n"))
		+ TEXT("\n#### State Machine: Locomotion (path \"AnimGraph/Locomotion\")\n") + Machine + TEXT("\n"));

	Blueprint->TargetSkeleton = NewObject<USkeleton>(Blueprint->GetOutermost(), TEXT("SK_Test"));
	// The overview is appended to the string, so the first one has to be cleared before the second
	// is compared.
	Overview.Reset();
	FOrlixAIModule::Get().AppendAnimOverview(Blueprint, Overview);
	EXPECT_TRUE(Overview.StartsWith(TEXT("### Animation\n- Target Skeleton: /Game/Tests/ABP_Read.SK_Test\n"))) << TCHAR_TO_UTF8(*Overview);

	UBlueprint* Actor = MakeTestBlueprint(TEXT("/Game/Tests/BP_NotAnim"), AActor::StaticClass());
	UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Helper"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Function, true, nullptr);
	const struct
	{
		UBlueprint* Owner;
		UEdGraph* Graph;
		const char* Why;
	} NotAnim[] = {
		{Blueprint, Function, "a function graph of an Animation Blueprint"},
		{Actor, Actor->UbergraphPages[0], "an Actor Blueprint's event graph"},
		{Blueprint, nullptr, "no graph"},
	};
	for (const auto& Case : NotAnim)
	{
		SCOPED_TRACE(Case.Why);
		// A refused graph must leave the caller's text alone, so that the caller can go on with
		// its own description.
		FString Out = TEXT("kept");
		EXPECT_FALSE(FOrlixAIModule::Get().DescribeAnimGraph(Case.Owner, Case.Graph, Out));
		EXPECT_EQ(Out, TEXT("kept"));
	}
	FString Nothing;
	// Neither a Blueprint of another kind nor a null one is an error here; nothing is appended for
	// them.
	FOrlixAIModule::Get().AppendAnimOverview(Actor, Nothing);
	FOrlixAIModule::Get().AppendAnimOverview(nullptr, Nothing);
	EXPECT_TRUE(Nothing.IsEmpty());
	// TearDown unloads the Animation Blueprint's package only, so the second one is unloaded here.
	UnloadTestPackage(TEXT("/Game/Tests/BP_NotAnim"));
}
