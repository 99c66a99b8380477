/*
 * Checks which connections the schemas of an Animation Blueprint accept, first between pose pins
 * of the anim graph and then between the nodes of a state machine. The fixture builds a new
 * blueprint for each test and keeps its anim graph, schema, output pose pin and spawned nodes for
 * the test body. Each test puts a table of pin pairs to CanCreateConnection, which only answers,
 * and then links pins with TryCreateConnection and reads LinkedTo. That order matters, because the
 * answers in the tables hold for the links present before the second step.
 */
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimNodeBase.h"
#include "AnimationGraphSchema.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "K2Node_Knot.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

/** An Animation Blueprint's anim graph: its output pose, two state machines, a knot, and a state machine's states. */
class AnimationGraphSchemaTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		UBlueprint* Blueprint = MakeTestBlueprint(TEXT("/Game/ABP_Schema"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
		// A fatal failure here leaves SetUp, and gtest then skips the test body, so the bodies use
		// these pointers without checking them again.
		ASSERT_NE(Blueprint, nullptr);
		AnimGraph = Blueprint->FunctionGraphs[0];
		ASSERT_EQ(AnimGraph->GetFName(), UEdGraphSchema_K2::GN_AnimGraph);
		Schema = Cast<UAnimationGraphSchema>(AnimGraph->GetSchema());
		ASSERT_NE(Schema, nullptr);
		// The output node comes with the new graph, so it is looked up and not added;
		// FindPinChecked stops the run if the pin is absent.
		Result = FindTestNode<UAnimGraphNode_Root>(AnimGraph)->FindPinChecked(TEXT("Result"), EGPD_Input);
		FirstMachine = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph);
		// A second machine is needed so that two poses can compete for the one Result input.
		SecondMachine = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph);
		Knot = AddTestNode<UK2Node_Knot>(AnimGraph);
	}

	// Runs even when SetUp stopped early. The path must stay equal to the one given to
	// MakeTestBlueprint.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/ABP_Schema")); }

	static UEdGraphPin* Pose(UEdGraphNode* Node) { return Node->FindPinChecked(TEXT("Pose"), EGPD_Output); }

	// T may be a transition as well as a state. The template is created with the machine graph as
	// its outer, and the last argument leaves the new node unselected.
	template <typename T>
	T* SpawnState(UEdGraph* Machine)
	{
		return FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<T>(Machine, NewObject<T>(Machine), FVector2D(0.0, 0.0), false);
	}

	// As a member it is built before SetUp and destroyed after TearDown, so the package is
	// unloaded while the project still exists.
	FScopedTestProject Project;
	UEdGraph* AnimGraph = nullptr;
	const UAnimationGraphSchema* Schema = nullptr;
	UEdGraphPin* Result = nullptr;
	UAnimGraphNode_StateMachine* FirstMachine = nullptr;
	UAnimGraphNode_StateMachine* SecondMachine = nullptr;
	UK2Node_Knot* Knot = nullptr;
};

TEST_F(AnimationGraphSchemaTest, PosesOfOneSpaceFormATreeAndGoThroughKnots)
{
	// No anim node of the stand-in works in component space; this state machine's output stands in for one.
	UEdGraphPin* ComponentPose = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph)->CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct,
		FComponentSpacePoseLink::StaticStruct(), TEXT("ComponentPose"));
	EXPECT_TRUE(UAnimationGraphSchema::IsComponentSpacePosePin(ComponentPose->PinType));
	EXPECT_TRUE(UAnimationGraphSchema::IsPosePin(ComponentPose->PinType));
	EXPECT_FALSE(UAnimationGraphSchema::IsLocalSpacePosePin(ComponentPose->PinType));
	const struct
	{
		UEdGraphPin* A;
		UEdGraphPin* B;
		ECanCreateConnectionResponse Expected;
		const char* Why;
	} Cases[] = {
		{Pose(FirstMachine), Result, CONNECT_RESPONSE_MAKE, "a local-space pose into the output pose"},
		{Pose(FirstMachine), Knot->GetInputPin(), CONNECT_RESPONSE_MAKE, "a pose into a reroute knot"},
		{ComponentPose, Result, CONNECT_RESPONSE_DISALLOW, "component space into local space"},
		{Pose(FirstMachine), Pose(SecondMachine), CONNECT_RESPONSE_DISALLOW, "two outputs"},
	};
	// No pair is linked yet. Once Result holds a pose, the first row would no longer answer MAKE,
	// as the query further down shows.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(Schema->CanCreateConnection(Case.A, Case.B).Response, Case.Expected);
	}

	ASSERT_TRUE(Schema->TryCreateConnection(Pose(FirstMachine), Result));
	// Result now holds the first machine's pose, so a second pose is offered as a replacement.
	// Making that link leaves Result with the second pose alone and empties the first machine's
	// list.
	EXPECT_EQ(Schema->CanCreateConnection(Pose(SecondMachine), Result), FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_AB, TEXT("Replace existing connections")));
	ASSERT_TRUE(Schema->TryCreateConnection(Pose(SecondMachine), Result));
	EXPECT_EQ(Result->LinkedTo, TArray<UEdGraphPin*>{Pose(SecondMachine)}) << "a pose input takes one pose";
	EXPECT_TRUE(Pose(FirstMachine)->LinkedTo.IsEmpty());
}

TEST_F(AnimationGraphSchemaTest, StateMachinesLinkTheEntryToOneStateAndStatesThroughTransitions)
{
	UAnimationStateMachineGraph* Machine = FirstMachine->EditorStateMachineGraph;
	const UEdGraphSchema* MachineSchema = Machine->GetSchema();
	ASSERT_TRUE(MachineSchema && MachineSchema->IsA<UAnimationStateMachineSchema>());
	UEdGraphPin* Entry = Machine->EntryNode->Pins[0];
	UAnimStateNode* Idle = SpawnState<UAnimStateNode>(Machine);
	UAnimStateNode* Walk = SpawnState<UAnimStateNode>(Machine);
	UAnimStateTransitionNode* Existing = SpawnState<UAnimStateTransitionNode>(Machine);
	// Gives this transition both of its ends, from Walk to Idle, while Loose below gets none. The
	// table needs both kinds.
	Existing->CreateConnections(Walk, Idle);
	UAnimStateTransitionNode* Loose = SpawnState<UAnimStateTransitionNode>(Machine);
	const struct
	{
		UEdGraphPin* A;
		UEdGraphPin* B;
		FPinConnectionResponse Expected;
		const char* Why;
	} Cases[] = {
		{Entry, Idle->GetInputPin(), FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_A, TEXT("")), "the entry leads to one state"},
		{Walk->GetInputPin(), Entry, FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_B, TEXT("")), "either order"},
		{Idle->GetOutputPin(), Walk->GetInputPin(), FPinConnectionResponse(CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE, TEXT("Create a transition")),
			"two states are joined by a new transition"},
		{Loose->GetOutputPin(), Idle->GetInputPin(), FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_A, TEXT("")), "a transition has one state at each end"},
		{Existing->GetOutputPin(), Loose->GetInputPin(), FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Cannot wire a transition to a transition")), "transitions"},
		{Idle->GetOutputPin(), Idle->GetInputPin(), FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Both are on the same node")), "one state"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(MachineSchema->CanCreateConnection(Case.A, Case.B), Case.Expected);
	}

	// The input is passed first on purpose: direction, not argument order, must decide that the
	// transition runs from Idle to Walk.
	ASSERT_TRUE(MachineSchema->TryCreateConnection(Walk->GetInputPin(), Idle->GetOutputPin()));
	TArray<UAnimStateTransitionNode*> Transitions;
	Machine->GetNodesOfClass(Transitions);
	// Existing, Loose and the newly made one. Last() relies on the new node being added at the end
	// of the graph's nodes.
	ASSERT_EQ(Transitions.Num(), 3);
	EXPECT_EQ(Transitions.Last()->GetPreviousState(), Idle) << "the transition runs from the output's state";
	EXPECT_EQ(Transitions.Last()->GetNextState(), Walk);
	ASSERT_TRUE(MachineSchema->TryCreateConnection(Entry, Idle->GetInputPin()));
	// The entry already leads to Idle, so this call must move it to Walk and leave one link, not
	// two.
	ASSERT_TRUE(MachineSchema->TryCreateConnection(Entry, Walk->GetInputPin()));
	EXPECT_EQ(Machine->EntryNode->GetOutputNode(), Walk);
	EXPECT_EQ(Entry->LinkedTo.Num(), 1);

	// A state's pins do not follow settings: asked to make them again, it keeps the ones it has, with their links.
	UEdGraphPin* const WalkInput = Walk->GetInputPin();
	Walk->ReconstructNode();
	// Compares the pin's address with the one saved before the call, so a new pin of the same name
	// would fail.
	EXPECT_EQ(Walk->GetInputPin(), WalkInput);
	EXPECT_TRUE(WalkInput->LinkedTo.Contains(Entry));
}
