/*
 * Builds animation blueprints in a scoped project and checks the graph structure under them: the
 * anim graph with its output pose, state machine nodes with their inner graphs, and states,
 * transitions, conduits and aliases. Nodes are placed through the editor's own actions, because
 * those create the pins and bound graphs that the checks then follow. Ownership runs downwards,
 * from anim graph to machine graph to state and rule graphs, and each level is also listed in its
 * parent's SubGraphs. Two of the tests save and reload the blueprint and walk the same links again
 * from the loaded asset.
 */
#include "AnimGraphNode_CustomTransitionResult.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_TransitionResult.h"
#include "AnimStateAliasNode.h"
#include "AnimStateConduitNode.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/Skeleton.h"
#include "AnimationCustomTransitionGraph.h"
#include "AnimationCustomTransitionSchema.h"
#include "AnimationGraph.h"
#include "AnimationGraphSchema.h"
#include "AnimationStateGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AnimationTransitionGraph.h"
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UObjectIterator.h"
#include <gtest/gtest.h>

namespace
{
	// Places a state machine node of type T in the graph. NewObject alone would leave a node that
	// the graph does not list; the schema action adds the template to Machine and gives it its
	// pins and, for the types that have one, a bound graph. The final false leaves the new node
	// unselected.
	template <typename T>
	T* SpawnState(UEdGraph* Machine, int32 X = 0)
	{
		T* Template = NewObject<T>(Machine);
		return FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<T>(Machine, Template, FVector2D(X, 0), false);
	}

	// Finds the anim graph by its fixed name among the function graphs, which is where an
	// animation blueprint keeps it. Returns null if there is none; call it again on a reloaded
	// blueprint, since the result belongs to the blueprint passed in.
	UEdGraph* FindAnimGraph(const UBlueprint* Blueprint)
	{
		for (UEdGraph* Graph : Blueprint->FunctionGraphs)
		{
			if (Graph->GetFName() == UEdGraphSchema_K2::GN_AnimGraph)
			{
				return Graph;
			}
		}
		return nullptr;
	}
}

class AnimBlueprintTest : public testing::Test
{
protected:
	void SetUp() override { LoadEditorModules(); }
	// Constructed with the fixture, so the project exists before SetUp loads the modules.
	// googletest makes a new fixture for each test, which gives each one its own project.
	FScopedTestProject Project;
};

TEST_F(AnimBlueprintTest, NewAnimBlueprintsHaveAnAnimGraphEndingInTheOutputPose)
{
	UAnimBlueprint* Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Empty"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	ASSERT_NE(Blueprint, nullptr);
	EXPECT_TRUE(Blueprint->GeneratedClass->IsChildOf(UAnimInstance::StaticClass()));
	// GetClass on a class object gives its metaclass, so this checks what kind of class was
	// generated, whereas the line above checks what it derives from.
	EXPECT_EQ(Blueprint->GeneratedClass->GetClass()->GetName(), TEXT("AnimBlueprintGeneratedClass"));
	UEdGraph* AnimGraph = FindAnimGraph(Blueprint);
	ASSERT_NE(AnimGraph, nullptr);
	EXPECT_TRUE(AnimGraph->IsA<UAnimationGraph>());
	EXPECT_EQ(AnimGraph->Schema.Get(), UAnimationGraphSchema::StaticClass());
	UAnimGraphNode_Root* Root = FindTestNode<UAnimGraphNode_Root>(AnimGraph);
	ASSERT_NE(Root, nullptr);
	EXPECT_TRUE(Root->IsSinkNode());
	// Compared as std::string because FString's == ignores letter case. The full title has a
	// second line with the graph name; the list title below has the first line alone.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Root->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "Output Pose\nAnimGraph") << "the node names the graph it ends";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Root->GetNodeTitle(ENodeTitleType::ListView).ToString())), "Output Pose");
	ASSERT_EQ(Root->Pins.Num(), 1) << "a sink has its pose input only";
	EXPECT_EQ(Root->Pins[0]->PinName, FName(TEXT("Result")));
	EXPECT_TRUE(UAnimationGraphSchema::IsPosePin(Root->Pins[0]->PinType));
	// Local space and component space poses are different pin types, and the output takes the
	// local one.
	EXPECT_TRUE(UAnimationGraphSchema::IsLocalSpacePosePin(Root->Pins[0]->PinType));
	EXPECT_FALSE(UAnimationGraphSchema::IsComponentSpacePosePin(Root->Pins[0]->PinType));
	ASSERT_NE(FBlueprintEditorUtils::FindEventGraph(Blueprint), nullptr);
	EXPECT_EQ(FBlueprintEditorUtils::FindEventGraph(Blueprint)->Nodes.Num(), 1) << "the update event, disabled";
}

TEST_F(AnimBlueprintTest, StateMachinesHoldStatesTransitionsAndTheirGraphsAndLoadBack)
{
	UAnimBlueprint* Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Hero"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	USkeleton* Skeleton = NewObject<USkeleton>(CreatePackage(TEXT("/Game/SK_Hero")), TEXT("SK_Hero"), RF_Public | RF_Standalone);
	// Saved before the blueprint so that the reference to it names a package that is already on
	// disk.
	ASSERT_TRUE(SaveTestAsset(Skeleton));
	Blueprint->TargetSkeleton = Skeleton;
	UEdGraph* AnimGraph = FindAnimGraph(Blueprint);

	UAnimGraphNode_StateMachine* MachineNode = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph, -300, 0);
	// Placing the node has already created this inner graph and its entry node; nothing here
	// builds them.
	UAnimationStateMachineGraph* Machine = MachineNode->EditorStateMachineGraph;
	ASSERT_NE(Machine, nullptr);
	EXPECT_EQ(Machine->GetName(), TEXT("New State Machine"));
	// The graph is held in two ways: the machine node is its outer, while the enclosing anim graph
	// lists it in SubGraphs. Code that adds or removes a machine has to keep both in step, as
	// walks over all graphs go through SubGraphs.
	EXPECT_EQ(Machine->GetOuter(), MachineNode);
	EXPECT_EQ(Machine->OwnerAnimGraphNode, MachineNode);
	EXPECT_TRUE(AnimGraph->SubGraphs.Contains(Machine));
	ASSERT_NE(Machine->EntryNode, nullptr);
	EXPECT_EQ(Machine->Nodes[0], Machine->EntryNode);
	EXPECT_EQ(MachineNode->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("New State Machine\nState Machine"));
	ASSERT_NE(MachineNode->FindPin(TEXT("Pose"), EGPD_Output), nullptr);
	MachineNode->FindPin(TEXT("Pose"), EGPD_Output)->MakeLinkTo(FindTestNode<UAnimGraphNode_Root>(AnimGraph)->Pins[0]);
	// The machine's name is the name of its graph, so renaming the node renames the graph. After
	// the reload below, the graph itself is called Locomotion.
	MachineNode->OnRenameNode(TEXT("Locomotion"));
	EXPECT_EQ(MachineNode->GetStateMachineName(), TEXT("Locomotion"));

	UAnimStateNode* Idle = SpawnState<UAnimStateNode>(Machine, 200);
	UAnimStateNode* Walk = SpawnState<UAnimStateNode>(Machine, 400);
	EXPECT_EQ(Idle->GetStateName(), TEXT("State"));
	EXPECT_EQ(Walk->GetStateName(), TEXT("State_1")) << "new states are named apart";
	// As with the machine, a state takes its name from its bound graph, and OnRenameNode changes
	// it there.
	Idle->OnRenameNode(TEXT("Idle"));
	Walk->OnRenameNode(TEXT("Walk"));
	EXPECT_EQ(Idle->GetStateName(), TEXT("Idle"));
	ASSERT_NE(Idle->GetBoundGraph(), nullptr);
	EXPECT_TRUE(Idle->GetBoundGraph()->IsA<UAnimationStateGraph>());
	EXPECT_TRUE(Machine->SubGraphs.Contains(Idle->GetBoundGraph()));
	ASSERT_NE(static_cast<UAnimationStateGraph*>(Idle->GetBoundGraph())->GetResultNode(), nullptr);
	EXPECT_EQ(Idle->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Idle"));
	// The start state is not stored as a field: it is whatever node the entry node's single link
	// leads to, which GetOutputNode reads back.
	Machine->EntryNode->Pins[0]->MakeLinkTo(Idle->GetInputPin());
	EXPECT_EQ(Machine->EntryNode->GetOutputNode(), Idle);

	UAnimStateTransitionNode* ToWalk = SpawnState<UAnimStateTransitionNode>(Machine, 300);
	// The argument order sets the direction: the first state becomes the previous one and the
	// second the next. The title "Idle to Walk" is built from these two ends, so it follows their
	// names.
	ToWalk->CreateConnections(Idle, Walk);
	// These three settings are read again from the reloaded transition, where 0.35, Cubic and 2
	// must come back.
	ToWalk->CrossfadeDuration = 0.35f;
	ToWalk->BlendMode = EAlphaBlendOption::Cubic;
	ToWalk->PriorityOrder = 2;
	EXPECT_EQ(ToWalk->GetPreviousState(), Idle);
	EXPECT_EQ(ToWalk->GetNextState(), Walk);
	EXPECT_EQ(ToWalk->GetStateName(), TEXT("Transition")) << "a transition is known by its rule graph's name";
	EXPECT_EQ(ToWalk->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Idle to Walk"));
	UAnimationTransitionGraph* Rule = Cast<UAnimationTransitionGraph>(ToWalk->GetBoundGraph());
	ASSERT_NE(Rule, nullptr);
	ASSERT_NE(Rule->GetResultNode(), nullptr);
	ASSERT_NE(Rule->GetResultNode()->FindPin(TEXT("bCanEnterTransition")), nullptr) << "the result's boolean is always a pin";
	EXPECT_EQ(Rule->GetResultNode()->FindPin(TEXT("bCanEnterTransition"))->PinType.PinCategory, UEdGraphSchema_K2::PC_Boolean);
	TArray<UAnimStateTransitionNode*> Leaving;
	// Fills the array with the transitions attached to Idle. ToWalk is the one connected so far,
	// so the whole array can be compared.
	Idle->GetTransitionList(Leaving);
	EXPECT_EQ(Leaving, TArray<UAnimStateTransitionNode*>({ToWalk}));

	UAnimStateConduitNode* Conduit = SpawnState<UAnimStateConduitNode>(Machine);
	EXPECT_EQ(Conduit->GetStateName(), TEXT("Conduit"));
	UAnimStateAliasNode* Alias = SpawnState<UAnimStateAliasNode>(Machine);
	// The alias refers to states through weak references and does not own them. With Walk as the
	// single entry, GetAliasedState can answer with one state.
	Alias->GetAliasedStates().Add(Walk);
	EXPECT_EQ(Alias->GetStateName(), TEXT("Alias"));
	EXPECT_EQ(Alias->GetAliasedState(), Walk);

	TArray<UEdGraph*> AllGraphs;
	// Rule lies two levels down: the anim graph lists Machine, and Machine lists the transition's
	// rule graph. A graph missing from its parent's SubGraphs would not turn up here.
	Blueprint->GetAllGraphs(AllGraphs);
	EXPECT_TRUE(AllGraphs.Contains(Machine));
	EXPECT_TRUE(AllGraphs.Contains(Rule)) << "all graphs include the bound graphs, through the sub-graphs";

	// From here on states are compared by name, not with the pointers above, since those belong to
	// the blueprint as it was built.
	UAnimBlueprint* Loaded = SaveAndReload(Blueprint);
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->TargetSkeleton.Get(), Skeleton) << "the skeleton in its own package is referred to, not copied";
	UEdGraph* LoadedAnimGraph = FindAnimGraph(Loaded);
	ASSERT_NE(LoadedAnimGraph, nullptr);
	UAnimGraphNode_StateMachine* LoadedMachineNode = FindTestNode<UAnimGraphNode_StateMachine>(LoadedAnimGraph);
	ASSERT_NE(LoadedMachineNode, nullptr);
	UAnimationStateMachineGraph* LoadedMachine = LoadedMachineNode->EditorStateMachineGraph;
	ASSERT_NE(LoadedMachine, nullptr);
	EXPECT_EQ(LoadedMachine->GetName(), TEXT("Locomotion"));
	EXPECT_TRUE(LoadedAnimGraph->SubGraphs.Contains(LoadedMachine));
	ASSERT_NE(LoadedMachine->EntryNode, nullptr);
	// Follows entry node, Idle, transition and Walk in turn, so a pin link lost in saving breaks
	// the chain at the step where it is missing.
	UAnimStateNode* LoadedIdle = Cast<UAnimStateNode>(LoadedMachine->EntryNode->GetOutputNode());
	ASSERT_NE(LoadedIdle, nullptr);
	EXPECT_EQ(LoadedIdle->GetStateName(), TEXT("Idle"));
	TArray<UAnimStateTransitionNode*> LoadedLeaving;
	LoadedIdle->GetTransitionList(LoadedLeaving);
	ASSERT_EQ(LoadedLeaving.Num(), 1);
	EXPECT_EQ(LoadedLeaving[0]->GetNextState()->GetStateName(), TEXT("Walk"));
	EXPECT_FLOAT_EQ(LoadedLeaving[0]->CrossfadeDuration, 0.35f);
	EXPECT_EQ(LoadedLeaving[0]->BlendMode, EAlphaBlendOption::Cubic);
	EXPECT_EQ(LoadedLeaving[0]->PriorityOrder, 2);
	ASSERT_NE(Cast<UAnimationTransitionGraph>(LoadedLeaving[0]->GetBoundGraph()), nullptr);
	EXPECT_NE(Cast<UAnimationTransitionGraph>(LoadedLeaving[0]->GetBoundGraph())->GetResultNode(), nullptr);
	UAnimStateAliasNode* LoadedAlias = FindTestNode<UAnimStateAliasNode>(LoadedMachine);
	ASSERT_NE(LoadedAlias, nullptr);
	ASSERT_NE(LoadedAlias->GetAliasedState(), nullptr);
	EXPECT_EQ(LoadedAlias->GetAliasedState()->GetStateName(), TEXT("Walk")) << "weak references inside the package load back";
	// Closes the check at the top level: the output pose is still fed by the loaded machine node.
	EXPECT_EQ(FindTestNode<UAnimGraphNode_Root>(LoadedAnimGraph)->Pins[0]->LinkedTo[0]->GetOwningNode(), LoadedMachineNode);
}

TEST_F(AnimBlueprintTest, RemovingAStateTakesItsGraphAndTransitionsLinksWithIt)
{
	UAnimBlueprint* Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Remove"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	UAnimGraphNode_StateMachine* MachineNode = AddTestNode<UAnimGraphNode_StateMachine>(FindAnimGraph(Blueprint));
	UAnimationStateMachineGraph* Machine = MachineNode->EditorStateMachineGraph;
	UAnimStateNode* A = SpawnState<UAnimStateNode>(Machine);
	UAnimStateNode* B = SpawnState<UAnimStateNode>(Machine);
	UAnimStateTransitionNode* AtoB = SpawnState<UAnimStateTransitionNode>(Machine);
	AtoB->CreateConnections(A, B);
	// Read before the removal, because the state may no longer lead to its graph afterwards.
	UEdGraph* BGraph = B->GetBoundGraph();

	FBlueprintEditorUtils::RemoveNode(Blueprint, B, true);
	EXPECT_FALSE(Machine->Nodes.Contains(B));
	EXPECT_FALSE(Machine->SubGraphs.Contains(BGraph));
	// The transition itself was not removed. What goes is its link to B, so it now has no next
	// state, and code that walks transitions must allow for null here.
	EXPECT_EQ(AtoB->GetNextState(), nullptr);

	// Kept for the comparison after the node is gone. Contains compares addresses, so the removed
	// graph is not read through this pointer.
	UEdGraph* MachineGraph = Machine;
	// Removing the machine node has to unlist its whole inner graph from the anim graph, as
	// removing B did one level down.
	FBlueprintEditorUtils::RemoveNode(Blueprint, MachineNode, true);
	EXPECT_FALSE(FindAnimGraph(Blueprint)->SubGraphs.Contains(MachineGraph));
}

TEST_F(AnimBlueprintTest, ACustomLogicTypeGivesTheTransitionACustomBlendGraphAndAnyOtherDropsIt)
{
	UAnimBlueprint* Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Blend"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	UAnimGraphNode_StateMachine* MachineNode = AddTestNode<UAnimGraphNode_StateMachine>(FindAnimGraph(Blueprint));
	UAnimationStateMachineGraph* Machine = MachineNode->EditorStateMachineGraph;
	UAnimStateNode* Idle = SpawnState<UAnimStateNode>(Machine, 200);
	UAnimStateNode* Walk = SpawnState<UAnimStateNode>(Machine, 400);
	UAnimStateTransitionNode* ToWalk = SpawnState<UAnimStateTransitionNode>(Machine, 300);
	ToWalk->CreateConnections(Idle, Walk);
	// The property is passed in the change events below, which is how the node learns which of its
	// fields changed.
	FProperty* LogicType = UAnimStateTransitionNode::StaticClass()->FindPropertyByName(TEXT("LogicType"));
	ASSERT_NE(LogicType, nullptr);

	// Assigning the field runs no editor code. The blend graph is made by PostEditChangeProperty,
	// so value and event must come in this order, as they do after an edit in the details panel.
	ToWalk->LogicType = ETransitionLogicType::TLT_Custom;
	FPropertyChangedEvent ToCustom(LogicType);
	ToWalk->PostEditChangeProperty(ToCustom);
	UAnimationCustomTransitionGraph* Blend = Cast<UAnimationCustomTransitionGraph>(ToWalk->CustomTransitionGraph);
	ASSERT_NE(Blend, nullptr);
	EXPECT_EQ(Blend->GetName(), TEXT("CustomTransition"));
	EXPECT_EQ(Blend->Schema.Get(), UAnimationCustomTransitionSchema::StaticClass());
	EXPECT_TRUE(Machine->SubGraphs.Contains(Blend));
	ASSERT_NE(Blend->GetResultNode(), nullptr);
	EXPECT_TRUE(Blend->GetResultNode()->IsSinkNode());
	ASSERT_NE(Blend->GetResultNode()->FindPin(TEXT("Result"), EGPD_Input), nullptr);
	EXPECT_TRUE(UAnimationGraphSchema::IsPosePin(Blend->GetResultNode()->FindPin(TEXT("Result"), EGPD_Input)->PinType));
	// Sending the same event twice must leave the existing graph alone. A second graph would throw
	// away the user's blend and leave the first one listed in SubGraphs.
	ToWalk->PostEditChangeProperty(ToCustom);
	EXPECT_EQ(ToWalk->CustomTransitionGraph.Get(), Blend) << "made once";

	UAnimBlueprint* Loaded = SaveAndReload(Blueprint);
	ASSERT_NE(Loaded, nullptr);
	TArray<UAnimStateTransitionNode*> Transitions;
	// Walks the live transition objects of the whole process, which can include the ones built
	// above and the class default object. Comparing the outermost package keeps those that belong
	// to the loaded blueprint.
	for (UAnimStateTransitionNode* Transition : TObjectRange<UAnimStateTransitionNode>())
	{
		if (Transition->GetOutermost() == Loaded->GetOutermost())
		{
			Transitions.Add(Transition);
		}
	}
	ASSERT_EQ(Transitions.Num(), 1);
	ASSERT_NE(Cast<UAnimationCustomTransitionGraph>(Transitions[0]->CustomTransitionGraph), nullptr) << "the blend graph loads back";

	Transitions[0]->LogicType = ETransitionLogicType::TLT_StandardBlend;
	// LogicType belongs to the class and not to an instance, so the pointer found before the
	// reload serves the loaded transition as well.
	FPropertyChangedEvent ToStandard(LogicType);
	Transitions[0]->PostEditChangeProperty(ToStandard);
	EXPECT_EQ(Transitions[0]->CustomTransitionGraph, nullptr);
	// Clearing the field is not enough: the graph must leave the machine's SubGraphs too, or it
	// would still be reached and saved. The search is by class, so it catches a leftover under
	// another address.
	EXPECT_FALSE(Transitions[0]->GetGraph()->SubGraphs.ContainsByPredicate([](const UEdGraph* Graph) { return Graph->IsA<UAnimationCustomTransitionGraph>(); }));
}
