/*
 * Exercises the lookup, parsing and search helpers of OrlixAIUtils, mostly against real assets in
 * a scoped test project. A typical case builds an asset in memory, saves it, unloads its package
 * and then asks a helper for it by the returned path, so pointers to the made objects are dead
 * from that point on. Lookups with several matches return null and can fill a list of candidates,
 * which some cases feed back into the lookup to show that each entry leads somewhere. The address
 * parser and the unit finders need no assets, so their tests run without the fixture. Several
 * checks compare whole error texts, so a change of wording in the helpers has to be repeated here.
 */
#include "AnimGraphNode_StateMachine.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AnimationGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AnimationTransitionGraph.h"
#include "AnimationTransitionSchema.h"
#include "AssetTestUtils.h"
#include "Blueprint/UserWidget.h"
#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/TextBlock.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "LogCapture.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionTextureSample.h"
#include "Materials/MaterialFunction.h"
#include "Materials/MaterialInstanceConstant.h"
#include "OrlixAIUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "WidgetBlueprint.h"
#include <gtest/gtest.h>
#include <random>

namespace
{
	// GoogleTest builds a new fixture object for each test, so Project is constructed before SetUp
	// loads the editor modules and is destroyed after the test body. Tests therefore share no
	// fixture state, and each one makes the assets it looks up.
	class OrlixAIUtilsTest : public testing::Test
	{
	protected:
		void SetUp() override { LoadEditorModules(); }

		/** Saves the asset and unloads it, so that the lookups load it from its file. */
		static FString SaveAndUnload(UObject* Asset)
		{
			// The path is read first because Asset must not be touched once its package is
			// unloaded. It is the full object path, such as /Game/Lookups/BP_Lamp.BP_Lamp, while
			// the unload below takes only the package name, /Game/Lookups/BP_Lamp.
			const FString Path = Asset->GetPathName();
			// A fatal ASSERT needs a function that returns void, so a failed save is only recorded
			// here and the caller goes on with the path. The lookup that follows is then likely to
			// fail as well.
			EXPECT_TRUE(SaveTestAsset(Asset));
			UnloadTestPackage(*Asset->GetOutermost()->GetName());
			return Path;
		}

		// Serves states and transitions alike: the new object is made with the machine graph as
		// its outer and handed to the schema action as the template to place. Placing it this way
		// also gives the node its bound graph, which the tests rename and look up later. The last
		// argument leaves the node unselected.
		template <typename T>
		static T* SpawnState(UEdGraph* Machine)
		{
			return FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<T>(Machine, NewObject<T>(Machine), FVector2D(0, 0), false);
		}

		// Each call spawns a transition of its own, even between a pair that is already connected.
		// Tests call it twice with the same states to get parallel transitions, which can then be
		// told apart only by an index such as Idle->Walk#2.
		static UAnimStateTransitionNode* Connect(UEdGraph* Machine, UAnimStateNode* From, UAnimStateNode* To)
		{
			UAnimStateTransitionNode* Transition = SpawnState<UAnimStateTransitionNode>(Machine);
			Transition->CreateConnections(From, To);
			return Transition;
		}

		/** Sets the transition's blend logic to custom as the details panel does, which makes its custom blend graph. */
		static void MakeBlendCustom(UAnimStateTransitionNode* Transition)
		{
			// The value is stored before the notification, because a change event tells the node
			// about a value it already holds. The assignment alone runs no handler, so without the
			// event no custom blend graph would be made.
			Transition->LogicType = ETransitionLogicType::TLT_Custom;
			FPropertyChangedEvent ToCustom(UAnimStateTransitionNode::StaticClass()->FindPropertyByName(TEXT("LogicType")));
			Transition->PostEditChangeProperty(ToCustom);
		}

		FScopedTestProject Project;
	};
}

// Checks run in a fixed order: all those that use the bare name BP_Lamp successfully come before
// the second Blueprint of that name is saved, since from then on the short name no longer decides.
TEST_F(OrlixAIUtilsTest, BlueprintsAreFoundByPathClassPathOrUniqueName)
{
	const FString Path = SaveAndUnload(MakeTestBlueprint(TEXT("/Game/Lookups/BP_Lamp"), AActor::StaticClass()));
	UBlueprint* ByPath = OrlixAIUtils::FindBlueprint(Path);
	ASSERT_NE(ByPath, nullptr);
	// The flag is set on objects read from a package file, so this proves that the lookup loaded
	// the saved asset and did not return the one made in memory.
	EXPECT_TRUE(ByPath->HasAnyFlags(RF_WasLoaded));
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("/Game/Lookups/BP_Lamp.BP_Lamp_C")), ByPath);
	// The generated class suffix is recognised in either letter case, so both class paths lead to
	// the Blueprint and not to its class.
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("/Game/Lookups/BP_Lamp.BP_Lamp_c")), ByPath);
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("bp_lamp")), ByPath) << "a bare name finds the only Blueprint of that name";
	// The folder is wrong, so the path misses and the last part, BP_Lamp, is tried as a name. That
	// succeeds only because one Blueprint has this name.
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("/Game/WrongFolder/BP_Lamp")), ByPath);
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("/Game/NonExistent/BP_DoesNotExist")), nullptr);
	// Asserts only that the spelling with _C and the one without it give the same result.
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("/Game/NonExistent/BP_Test_C")), OrlixAIUtils::FindBlueprint(TEXT("/Game/NonExistent/BP_Test")));
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("")), nullptr);
	EXPECT_EQ(OrlixAIUtils::FindWidgetBlueprint(Path), nullptr) << "an actor Blueprint is no Widget Blueprint";

	// A second BP_Lamp in another folder takes away the uniqueness that the bare name relied on.
	// Null is the answer to such a name, not the first match, while the full path still works.
	SaveAndUnload(MakeTestBlueprint(TEXT("/Game/Other/BP_Lamp"), AActor::StaticClass()));
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("BP_Lamp")), nullptr) << "two Blueprints of one name make the bare name ambiguous";
	EXPECT_NE(OrlixAIUtils::FindBlueprint(TEXT("/Game/Other/BP_Lamp")), nullptr);

	const FString WidgetPath = SaveAndUnload(MakeTestBlueprint(TEXT("/Game/UI/WBP_Lookup"), UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass()));
	EXPECT_NE(OrlixAIUtils::FindWidgetBlueprint(WidgetPath), nullptr);
	EXPECT_NE(OrlixAIUtils::FindWidgetBlueprint(TEXT("WBP_Lookup")), nullptr) << "widget Blueprints are Blueprints to the registry";
}

TEST_F(OrlixAIUtilsTest, LookupsOfMissingAssetsLogNoWarning)
{
	SaveAndUnload(MakeTestBlueprint(TEXT("/Game/Lookups/BP_Quiet"), AActor::StaticClass()));
	// The capture starts after the asset is made and saved, so that output from this preparation
	// stays out of the count.
	FLogCapture Log;
	EXPECT_NE(OrlixAIUtils::FindBlueprint(TEXT("/Game/Lookups/BP_Quiet.BP_Quiet_C")), nullptr) << "found after a first miss";
	EXPECT_NE(OrlixAIUtils::FindBlueprint(TEXT("/Game/WrongFolder/BP_Quiet")), nullptr) << "found by name after missing by path";
	EXPECT_EQ(OrlixAIUtils::FindBlueprint(TEXT("/Game/NonExistent/BP_DoesNotExist_C")), nullptr);
	EXPECT_EQ(OrlixAIUtils::FindWidgetBlueprint(TEXT("/Game/NonExistent/WBP_None")), nullptr);
	EXPECT_EQ(OrlixAIUtils::FindMaterialInterface(TEXT("/Game/NonExistent/M_None")), nullptr);
	EXPECT_EQ(OrlixAIUtils::FindMaterial(TEXT("/Game/NonExistent/M_None")), nullptr);
	EXPECT_EQ(OrlixAIUtils::FindMaterialFunction(TEXT("/Game/NonExistent/MF_None")), nullptr);
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("/Game/NonExistent/WBP_None")), nullptr);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);

	// Control for the zero above: a plain load of a missing path does raise the warning, so the
	// capture would have seen one from the lookups. It has to come after the zero check, since it
	// adds a warning to the same log.
	EXPECT_EQ(LoadObject<UBlueprint>(nullptr, TEXT("/Game/NonExistent/BP_DoesNotExist.BP_DoesNotExist")), nullptr);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Failed to find object 'Blueprint /Game/NonExistent/BP_DoesNotExist.BP_DoesNotExist'")), 1)
		<< "a plain load of the same path warns";
}

TEST_F(OrlixAIUtilsTest, GraphsOfAnActorBlueprintAreFoundByName)
{
	UBlueprint* Made = MakeTestBlueprint(TEXT("/Game/BP_Graphs"), AActor::StaticClass());
	UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Made, TEXT("Open Door"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Made, Function, true, nullptr);
	UEdGraph* Dispatcher = FBlueprintEditorUtils::CreateNewGraph(Made, TEXT("OnOpened"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	// Added straight to the Blueprint's list of dispatcher signatures, so the graph exists in the
	// asset under a valid name and a lookup that returns null for it does so because of its kind.
	Made->DelegateSignatureGraphs.Add(Dispatcher);
	UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(SaveAndUnload(Made));
	ASSERT_NE(Blueprint, nullptr);

	UEdGraph* EventGraph = OrlixAIUtils::FindGraph(Blueprint, TEXT("EventGraph"));
	ASSERT_NE(EventGraph, nullptr);
	EXPECT_EQ(EventGraph, Blueprint->UbergraphPages[0]);
	// An empty name selects the default graph, here the first event graph page. For an Animation
	// Blueprint the same call gives the anim graph, as the next test shows.
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("")), EventGraph);
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("NoSuchGraph")), nullptr);
	EXPECT_EQ(OrlixAIUtils::FindGraph(nullptr, TEXT("EventGraph")), nullptr);
	UEdGraph* LoadedFunction = OrlixAIUtils::FindGraph(Blueprint, TEXT("Open Door"));
	ASSERT_NE(LoadedFunction, nullptr);
	// Index 1, because an actor Blueprint already holds its construction script at index 0 when
	// the new function graph is added.
	EXPECT_EQ(LoadedFunction, Blueprint->FunctionGraphs[1]);
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("OPEN_DOOR")), LoadedFunction) << "spaces match underscores, in any case";
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("OnOpened")), nullptr) << "event dispatcher graphs are never found";
	EXPECT_EQ(OrlixAIUtils::FindAnimGraph(Blueprint), nullptr);
}

// Builds two state machines under one anim graph, reloads the Blueprint and checks three ways to
// name a nested graph: a path, a transition written by its states, and a plain name. The walk that
// collects paths downwards and the climb that derives them upwards are then compared with each
// other.
TEST_F(OrlixAIUtilsTest, GraphAddressesReachStateMachinesStatesAndTransitions)
{
	UAnimBlueprint* Made = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Walker"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	UEdGraph* MadeAnimGraph = Made->FunctionGraphs[0];
	UAnimGraphNode_StateMachine* MachineNode = AddTestNode<UAnimGraphNode_StateMachine>(MadeAnimGraph);
	MachineNode->OnRenameNode(TEXT("Locomotion"));
	UEdGraph* Machine = MachineNode->EditorStateMachineGraph;
	UAnimStateNode* Idle = SpawnState<UAnimStateNode>(Machine);
	Idle->OnRenameNode(TEXT("Idle"));
	UAnimStateNode* Walk = SpawnState<UAnimStateNode>(Machine);
	Walk->OnRenameNode(TEXT("Walk"));
	UAnimStateNode* Run = SpawnState<UAnimStateNode>(Machine);
	Run->OnRenameNode(TEXT("Run Fast"));
	// The first of two parallel transitions. It keeps its default rule graph name, while the
	// second is renamed below, so that the two can be told apart after the reload.
	Connect(Machine, Idle, Walk);
	UAnimStateTransitionNode* Second = Connect(Machine, Idle, Walk);
	UAnimStateTransitionNode* ToRun = Connect(Machine, Walk, Run);
	// The blend graph is made by hand to give it a name of its own, CustomBlend. It is owned by
	// the transition but listed among the machine's subgraphs, which is why its collected path
	// below is AnimGraph/Locomotion/CustomBlend, with no piece for the transition.
	ToRun->CustomTransitionGraph = FBlueprintEditorUtils::CreateNewGraph(ToRun, TEXT("CustomBlend"), UAnimationTransitionGraph::StaticClass(), UAnimationTransitionSchema::StaticClass());
	Machine->SubGraphs.Add(ToRun->CustomTransitionGraph);
	// Pointers do not survive the reload, so this name is what later identifies the second
	// transition's rule graph. It also shows that Idle->Walk#2 is resolved through the states and
	// not through the graph's name.
	FBlueprintEditorUtils::RenameGraph(Second->BoundGraph, TEXT("AnimationTransitionGraph_7"));
	// A second state machine elsewhere with a state of the same normalised name.
	UAnimGraphNode_StateMachine* OtherNode = AddTestNode<UAnimGraphNode_StateMachine>(MadeAnimGraph);
	OtherNode->OnRenameNode(TEXT("Upper Body"));
	SpawnState<UAnimStateNode>(OtherNode->EditorStateMachineGraph)->OnRenameNode(TEXT("run_fast"));

	UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(SaveAndUnload(Made));
	ASSERT_NE(Blueprint, nullptr);
	UEdGraph* AnimGraph = OrlixAIUtils::FindAnimGraph(Blueprint);
	ASSERT_NE(AnimGraph, nullptr);
	EXPECT_TRUE(AnimGraph->IsA<UAnimationGraph>());
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("")), AnimGraph);

	UEdGraph* Locomotion = OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion"));
	ASSERT_NE(Locomotion, nullptr);
	EXPECT_TRUE(Locomotion->IsA<UAnimationStateMachineGraph>());
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("Locomotion")), Locomotion);
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("/AnimGraph//Locomotion/")), Locomotion) << "empty pieces are ignored";
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/NoSuchMachine")), nullptr);
	UEdGraph* IdleGraph = OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle"));
	ASSERT_NE(IdleGraph, nullptr);
	EXPECT_EQ(IdleGraph->GetName(), TEXT("Idle"));

	// Transitions by their states, whatever their rule graphs are called.
	UEdGraph* First = OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle->Walk#1"));
	UEdGraph* SecondRule = OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle->Walk#2"));
	ASSERT_NE(First, nullptr);
	ASSERT_NE(SecondRule, nullptr);
	EXPECT_NE(First, SecondRule);
	EXPECT_EQ(SecondRule->GetName(), TEXT("AnimationTransitionGraph_7"));
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle->Walk#3")), nullptr);
	TArray<FString> Candidates;
	// Without an index the address fits two transitions, so the result is null and the candidates
	// are given as last pieces with their index. The bare form below gives the same short entries,
	// not full paths.
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle->Walk"), &Candidates), nullptr);
	EXPECT_EQ(Candidates, TArray<FString>({TEXT("Idle->Walk#1"), TEXT("Idle->Walk#2")}));
	Candidates.Reset();
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("Idle->Walk"), &Candidates), nullptr);
	EXPECT_EQ(Candidates, TArray<FString>({TEXT("Idle->Walk#1"), TEXT("Idle->Walk#2")})) << "the machines' candidates, sorted";

	// Walk->Run Fast has a single match, so it needs no index and no machine in front. The next
	// line shows that blanks around the arrow, letter case and underscore against blank make no
	// difference.
	UEdGraph* ToRunRule = OrlixAIUtils::FindGraph(Blueprint, TEXT("Walk->Run Fast"));
	ASSERT_NE(ToRunRule, nullptr);
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/walk -> RUN_FAST")), ToRunRule);
	// The suffix selects the transition's custom blend graph in place of its rule graph. A
	// transition without such a graph yields null and does not fall back to the rule.
	UEdGraph* Blend = OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Walk->Run Fast@blend"));
	ASSERT_NE(Blend, nullptr);
	EXPECT_NE(Blend, ToRunRule);
	EXPECT_EQ(Blend->GetName(), TEXT("CustomBlend"));
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("AnimGraph/Locomotion/Idle->Walk#1@blend")), nullptr) << "no custom blend graph";

	// An index counts from 1 among the matches; any other number finds nothing, also for a single match.
	struct FIndexCase
	{
		const TCHAR* Address;
		UEdGraph* Expected;
		const char* Why;
	};
	const FIndexCase IndexCases[] = {
		{TEXT("Walk->Run Fast#1"), ToRunRule, "the one match"},
		{TEXT("Walk->Run Fast # 1 "), ToRunRule, "blanks around the index"},
		{TEXT("Walk->Run Fast#1@blend"), Blend, "index, then the blend suffix"},
		{TEXT("Walk->Run Fast#2"), nullptr, "past the last match"},
		{TEXT("Walk->Run Fast#0"), nullptr, "below 1"},
		{TEXT("Walk->Run Fast#-1"), nullptr, "a negative index is an index, not its absence"},
		{TEXT("Walk->Run Fast#-1@blend"), nullptr, "a negative index with the blend suffix"},
		{TEXT("Idle->Walk#-1"), nullptr, "no candidates either"},
	};
	for (const FIndexCase& Case : IndexCases)
	{
		SCOPED_TRACE(Case.Why);
		Candidates.Reset();
		EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, *(FString(TEXT("AnimGraph/Locomotion/")) + Case.Address), &Candidates), Case.Expected);
		EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, Case.Address, &Candidates), Case.Expected);
		// Null with an empty list means not found, as opposed to ambiguous. This matters for
		// Idle->Walk#-1: were the index taken as absent, the address would match two transitions
		// and list both.
		EXPECT_TRUE(Candidates.IsEmpty());
	}

	// Plain names across nested graphs: one match wins, several give their sorted paths.
	Candidates.Reset();
	// Run Fast and run_fast are equal once blanks and underscores are treated alike, and they lie
	// in different machines. The candidates are therefore full paths, since the last piece alone
	// would not tell them apart.
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("Run Fast"), &Candidates), nullptr);
	EXPECT_EQ(Candidates, TArray<FString>({TEXT("AnimGraph/Locomotion/Run Fast"), TEXT("AnimGraph/Upper Body/run_fast")}));
	Candidates.Reset();
	EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, TEXT("Nothing Like It"), &Candidates), nullptr);
	EXPECT_TRUE(Candidates.IsEmpty());

	// The map is keyed by graph and not by path, because rule graphs of different transitions may
	// share a name and so a path. An empty prefix makes the top graph's own name the first piece.
	TMap<UEdGraph*, FString> Paths;
	OrlixAIUtils::CollectGraphsRecursive(AnimGraph, FString(), Paths);
	EXPECT_EQ(Paths.FindRef(AnimGraph), TEXT("AnimGraph"));
	EXPECT_EQ(Paths.FindRef(Locomotion), TEXT("AnimGraph/Locomotion"));
	EXPECT_EQ(Paths.FindRef(IdleGraph), TEXT("AnimGraph/Locomotion/Idle"));
	EXPECT_EQ(Paths.FindRef(Blend), TEXT("AnimGraph/Locomotion/CustomBlend"));
	// Climbing from a graph gives the walk's path for every graph below the anim graph (rule and custom blend graphs
	// of transitions, states' graphs, both machines), and nothing for a graph that is not below the top it is given.
	for (const TPair<UEdGraph*, FString>& Entry : Paths)
	{
		// Converted to std::string so that a mismatch prints both paths as readable text.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*OrlixAIUtils::GraphPathBelow(AnimGraph, Entry.Key))), std::string(TCHAR_TO_UTF8(*Entry.Value)));
	}
	// Keeps the loop above from passing on a nearly empty map. The graphs built here are the anim
	// graph, two machines, four states, three rules and one custom blend, eleven in all, so nine
	// is a lower bound and not an exact count.
	EXPECT_GE(Paths.Num(), 9);
	// The anim graph lies above Locomotion, and the state looked up next lies in the sibling
	// machine. Climbing from either one does not meet Locomotion, so both give an empty path.
	EXPECT_TRUE(OrlixAIUtils::GraphPathBelow(Locomotion, AnimGraph).IsEmpty());
	// FindKey returns a pointer to the key inside the map, and the key is itself a graph pointer,
	// hence the two levels. Paths must not be changed while it is in use.
	UEdGraph* const* OtherMachineState = Paths.FindKey(TEXT("AnimGraph/Upper Body/run_fast"));
	ASSERT_NE(OtherMachineState, nullptr);
	EXPECT_TRUE(OrlixAIUtils::GraphPathBelow(Locomotion, *OtherMachineState).IsEmpty());

	UAnimationStateMachineGraph* LoadedMachine = Cast<UAnimationStateMachineGraph>(Locomotion);
	UEdGraphPin* EntryPin = OrlixAIUtils::GetStateEntryOutputPin(LoadedMachine->EntryNode);
	ASSERT_NE(EntryPin, nullptr);
	EXPECT_EQ(EntryPin->Direction, EGPD_Output);
	EXPECT_EQ(OrlixAIUtils::GetStateEntryOutputPin(nullptr), nullptr);
}

// Checks the round trip for ambiguous names: each listed address, given back to FindGraph, must
// lead to one graph, and no two addresses to the same one.
TEST_F(OrlixAIUtilsTest, ANameSeveralGraphsShareListsOneAddressThatResolvesEachOfThem)
{
	UAnimBlueprint* Made = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Runner"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	UAnimGraphNode_StateMachine* MachineNode = AddTestNode<UAnimGraphNode_StateMachine>(Made->FunctionGraphs[0]);
	MachineNode->OnRenameNode(TEXT("Locomotion"));
	UEdGraph* Machine = MachineNode->EditorStateMachineGraph;
	// FString keys compare without regard to letter case, but a blank and an underscore still
	// differ, so Run Fast and run_fast get separate entries.
	TMap<FString, UAnimStateNode*> States;
	for (const TCHAR* Name : {TEXT("Idle"), TEXT("Walk"), TEXT("Run Fast"), TEXT("run_fast")})
	{
		States.Add(Name, SpawnState<UAnimStateNode>(Machine))->OnRenameNode(Name);
	}
	// Every rule graph is named "Transition" and every custom blend graph "CustomTransition", as the editor names them.
	MakeBlendCustom(Connect(Machine, States[TEXT("Idle")], States[TEXT("Walk")]));
	Connect(Machine, States[TEXT("Idle")], States[TEXT("Walk")]);
	MakeBlendCustom(Connect(Machine, States[TEXT("Walk")], States[TEXT("Idle")]));
	UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(SaveAndUnload(Made));
	ASSERT_NE(Blueprint, nullptr);

	// The lists are written in sorted order, since the candidates are compared element by element.
	// The table below holds references to them, so they have to outlive it.
	const TArray<FString> Rules = {TEXT("AnimGraph/Locomotion/Idle->Walk#1"), TEXT("AnimGraph/Locomotion/Idle->Walk#2"), TEXT("AnimGraph/Locomotion/Walk->Idle")};
	const TArray<FString> Blends = {TEXT("AnimGraph/Locomotion/Idle->Walk#1@blend"), TEXT("AnimGraph/Locomotion/Walk->Idle@blend")};
	const TArray<FString> LookAlikes = {TEXT("AnimGraph/Locomotion/Run Fast"), TEXT("AnimGraph/Locomotion/run_fast")};
	const struct
	{
		const TCHAR* Address;
		const TArray<FString>& Candidates;
		const char* Why;
	} Cases[] = {
		{TEXT("AnimGraph/Locomotion/Transition"), Rules, "a path piece every rule graph answers to"},
		{TEXT("Transition"), Rules, "a bare name: each transition once, not one shared path per rule graph"},
		{TEXT("AnimGraph/Locomotion/CustomTransition"), Blends, "custom blend graphs by their blend addresses"},
		{TEXT("run fast"), LookAlikes, "names that differ in a blank and an underscore, by their paths"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		TArray<FString> Candidates;
		EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, Case.Address, &Candidates), nullptr);
		EXPECT_EQ(Candidates, Case.Candidates);
		// A set, so that two addresses leading to the same graph would leave it smaller than the
		// candidate list. For the rules, three addresses must give three graphs.
		TSet<UEdGraph*> Resolved;
		for (const FString& Candidate : Candidates)
		{
			UEdGraph* Graph = OrlixAIUtils::FindGraph(Blueprint, Candidate);
			EXPECT_NE(Graph, nullptr) << TCHAR_TO_UTF8(*Candidate);
			Resolved.Add(Graph);
		}
		EXPECT_EQ(Resolved.Num(), Candidates.Num()) << "each address leads to a graph of its own";
		EXPECT_EQ(OrlixAIUtils::FindGraph(Blueprint, Case.Address), nullptr) << "ambiguous without a candidate list too";
	}

	// A path piece spelled as one of the look-alikes (letter case aside) leads to that one.
	for (const TCHAR* Name : {TEXT("Run Fast"), TEXT("RUN FAST"), TEXT("run_fast"), TEXT("Run_Fast")})
	{
		// Among graphs that match loosely, a path piece prefers the one that differs in letter
		// case only: RUN FAST leads to Run Fast, and Run_Fast to run_fast. A bare name has no such
		// preference, since run fast was ambiguous in the table above.
		SCOPED_TRACE(TCHAR_TO_UTF8(Name));
		const UEdGraph* Graph = OrlixAIUtils::FindGraph(Blueprint, FString(TEXT("AnimGraph/Locomotion/")) + Name);
		ASSERT_NE(Graph, nullptr);
		EXPECT_TRUE(Graph->GetName().Equals(Name, ESearchCase::IgnoreCase));
	}
}

TEST_F(OrlixAIUtilsTest, PinTypeStringsGiveTheirPinTypesOrOneReason)
{
	FString Error;
	// Clears the message before each call, so an error left by an earlier string cannot satisfy a
	// later check. It follows that a test for an empty Error speaks only for the latest parse.
	auto Parse = [&Error](const TCHAR* Text) {
		Error.Reset();
		return OrlixAIUtils::ParsePinTypeString(Text, &Error);
	};
	EXPECT_EQ(Parse(TEXT("bool")).PinCategory, UEdGraphSchema_K2::PC_Boolean);
	EXPECT_EQ(Parse(TEXT(" INT ")).PinCategory, UEdGraphSchema_K2::PC_Int);
	EXPECT_EQ(Parse(TEXT("text")).PinCategory, UEdGraphSchema_K2::PC_Text);
	// Both float and double are real pins. Only the subcategory tells them apart, so a check of
	// the category alone would accept either.
	const FEdGraphPinType Float = Parse(TEXT("float"));
	EXPECT_EQ(Float.PinCategory, UEdGraphSchema_K2::PC_Real);
	EXPECT_EQ(Float.PinSubCategory, FName(TEXT("float")));
	EXPECT_EQ(Parse(TEXT("double")).PinSubCategory, FName(TEXT("double")));
	EXPECT_TRUE(Error.IsEmpty());

	const FEdGraphPinType Actor = Parse(TEXT("object:Actor"));
	EXPECT_EQ(Actor.PinCategory, UEdGraphSchema_K2::PC_Object);
	EXPECT_EQ(Actor.PinSubCategoryObject.Get(), AActor::StaticClass());
	EXPECT_TRUE(Error.IsEmpty());
	EXPECT_EQ(Parse(TEXT(" CLASS : /Script/Engine.Actor ")).PinCategory, UEdGraphSchema_K2::PC_Class);
	const FEdGraphPinType Vector = Parse(TEXT("struct:/Script/CoreUObject.Vector"));
	EXPECT_EQ(Vector.PinCategory, UEdGraphSchema_K2::PC_Struct);
	EXPECT_EQ(Vector.PinSubCategoryObject.Get(), TBaseStructure<FVector>::Get());
	EXPECT_EQ(Parse(TEXT("struct:HitResult")).PinSubCategoryObject->GetPathName(), TEXT("/Script/Engine.HitResult"));
	// An enum pin is a byte pin whose subcategory object is the enum. Without that object it would
	// be an ordinary byte.
	const FEdGraphPinType Channel = Parse(TEXT("enum:ECollisionChannel"));
	EXPECT_EQ(Channel.PinCategory, UEdGraphSchema_K2::PC_Byte);
	EXPECT_NE(Channel.PinSubCategoryObject.Get(), nullptr);

	const FEdGraphPinType Array = Parse(TEXT("ARRAY< int >"));
	EXPECT_EQ(Array.ContainerType, EPinContainerType::Array);
	EXPECT_EQ(Array.PinCategory, UEdGraphSchema_K2::PC_Int);
	EXPECT_EQ(Parse(TEXT("int[]")).ContainerType, EPinContainerType::Array);
	const FEdGraphPinType Set = Parse(TEXT("set<string>"));
	EXPECT_EQ(Set.ContainerType, EPinContainerType::Set);
	EXPECT_EQ(Set.PinCategory, UEdGraphSchema_K2::PC_String);
	// A map pin keeps its key type in the pin's own category and its value type in PinValueType.
	// For map<name,object:Actor> that is name in the first, and object with the Actor class in the
	// second.
	const FEdGraphPinType Map = Parse(TEXT("map<name,object:Actor>"));
	EXPECT_EQ(Map.ContainerType, EPinContainerType::Map);
	EXPECT_EQ(Map.PinCategory, UEdGraphSchema_K2::PC_Name);
	EXPECT_EQ(Map.PinValueType.TerminalCategory, UEdGraphSchema_K2::PC_Object);
	EXPECT_EQ(Map.PinValueType.TerminalSubCategoryObject.Get(), AActor::StaticClass());
	EXPECT_EQ(Parse(TEXT("int")).ContainerType, EPinContainerType::None);

	// A category of None is how the parser reports failure. The message is optional, as the call
	// with a null error pointer further down shows.
	EXPECT_TRUE(Parse(TEXT("foobar")).PinCategory.IsNone());
	EXPECT_EQ(Error, TEXT("Unrecognized type string: foobar"));
	Parse(TEXT("   "));
	EXPECT_EQ(Error, TEXT("Type string is empty"));
	// Taking off the array suffix leaves nothing as the element, so this ends in the same message
	// as a blank string.
	Parse(TEXT("[]"));
	EXPECT_EQ(Error, TEXT("Type string is empty"));
	Parse(TEXT("map<int>"));
	EXPECT_EQ(Error, TEXT("map needs 'key,value' (e.g. map<int,string>): map<int>"));
	Parse(TEXT("array< vector >"));
	EXPECT_EQ(Error, TEXT("Unrecognized type string: vector")) << "the element's own text is named";
	Parse(TEXT("Object:"));
	EXPECT_EQ(Error, TEXT("Missing path after 'object:'"));
	Parse(TEXT("widget:Button"));
	EXPECT_EQ(Error, TEXT("Unrecognized type string: widget:Button"));
	// A well-formed object path whose class cannot be found gets a message of its own, which names
	// the path without its prefix.
	Parse(TEXT("object:/Game/NotLoaded.NotLoaded_C"));
	EXPECT_EQ(Error, TEXT("Class not found: /Game/NotLoaded.NotLoaded_C"));
	Parse(TEXT("struct:NoSuchStruct"));
	EXPECT_EQ(Error, TEXT("Struct not found by short name: NoSuchStruct"));
	EXPECT_TRUE(OrlixAIUtils::ParsePinTypeString(TEXT("foobar"), nullptr).PinCategory.IsNone());

	// A pin type holds one container level: a container inside another is refused, never flattened into one level.
	struct FNestedCase
	{
		const TCHAR* Text;
		const TCHAR* Error;
	};
	// Each message quotes the inner container and then the whole text. In map<map<int,int>,string>
	// the inner one is quoted as map<int,int>, so the comma inside its brackets is not taken for
	// the one between key and value. In int[][] the last pair of brackets is the outer array.
	const FNestedCase Nested[] = {
		{TEXT("array<array<int>>"), TEXT("A container cannot hold another container ('array<int>' inside 'array<array<int>>'); hold the inner one in a structure instead")},
		{TEXT("int[][]"), TEXT("A container cannot hold another container ('int[]' inside 'int[][]'); hold the inner one in a structure instead")},
		{TEXT("set<array<int>>"), TEXT("A container cannot hold another container ('array<int>' inside 'set<array<int>>'); hold the inner one in a structure instead")},
		{TEXT("map<string,array<int>>"),
			TEXT("A container cannot hold another container ('array<int>' inside 'map<string,array<int>>'); hold the inner one in a structure instead")},
		{TEXT("map<map<int,int>,string>"),
			TEXT("A container cannot hold another container ('map<int,int>' inside 'map<map<int,int>,string>'); hold the inner one in a structure instead")},
		{TEXT("map<int,set<int>>"), TEXT("A container cannot hold another container ('set<int>' inside 'map<int,set<int>>'); hold the inner one in a structure instead")},
	};
	for (const FNestedCase& Case : Nested)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Text));
		EXPECT_TRUE(Parse(Case.Text).PinCategory.IsNone());
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Error)), std::string(TCHAR_TO_UTF8(Case.Error)));
	}
	// Wraps int in forty arrays, from the inside outwards. Only the start of the message is
	// compared, since the rest quotes the long text itself.
	FString Deep = TEXT("int");
	for (int32 Level = 0; Level < 40; ++Level)
	{
		Deep = TEXT("array<") + Deep + TEXT(">");
	}
	EXPECT_TRUE(Parse(*Deep).PinCategory.IsNone()) << "refused at the second level, whatever the depth";
	EXPECT_TRUE(Error.StartsWith(TEXT("A container cannot hold another container ('array<array<")));
}

TEST_F(OrlixAIUtilsTest, MaterialsAndFunctionsAreFoundByPathOrUniqueName)
{
	// RF_Public lets other packages refer to the material, as the instance below does, and
	// RF_Standalone keeps it from being garbage collected while nothing else refers to it.
	UMaterial* Rock = NewObject<UMaterial>(CreatePackage(TEXT("/Game/Materials/M_Rock")), TEXT("M_Rock"), RF_Public | RF_Standalone);
	const FString RockPath = SaveAndUnload(Rock);
	UMaterialInstanceConstant* Instance = NewObject<UMaterialInstanceConstant>(CreatePackage(TEXT("/Game/Materials/MI_Rock")), TEXT("MI_Rock"), RF_Public | RF_Standalone);
	// Rock was unloaded above, so the parent is loaded again by its path. Using the old pointer
	// would tie the instance to an object that is gone.
	Instance->Parent = LoadObject<UMaterial>(nullptr, *RockPath);
	const FString InstancePath = SaveAndUnload(Instance);
	const FString FunctionPath = SaveAndUnload(NewObject<UMaterialFunction>(CreatePackage(TEXT("/Game/Functions/MF_Noise")), TEXT("MF_Noise"), RF_Public | RF_Standalone));

	UMaterialInterface* ByPath = OrlixAIUtils::FindMaterialInterface(RockPath);
	ASSERT_NE(ByPath, nullptr);
	EXPECT_EQ(OrlixAIUtils::FindMaterialInterface(TEXT("m_rock")), ByPath);
	UMaterialInterface* LoadedInstance = OrlixAIUtils::FindMaterialInterface(TEXT("MI_Rock"));
	ASSERT_NE(LoadedInstance, nullptr);
	EXPECT_TRUE(LoadedInstance->IsA<UMaterialInstanceConstant>());
	EXPECT_EQ(OrlixAIUtils::FindMaterial(RockPath), ByPath);
	EXPECT_EQ(OrlixAIUtils::FindMaterial(InstancePath), nullptr) << "an instance is no base material";
	EXPECT_NE(OrlixAIUtils::FindMaterialFunction(TEXT("MF_Noise")), nullptr);
	EXPECT_EQ(OrlixAIUtils::FindMaterialFunction(FunctionPath), OrlixAIUtils::FindMaterialFunction(TEXT("MF_Noise")));
	EXPECT_EQ(OrlixAIUtils::FindMaterialFunction(RockPath), nullptr);

	// Comes last for the same reason as with Blueprints: the lookups by the name M_Rock above need
	// it to be unique.
	SaveAndUnload(NewObject<UMaterial>(CreatePackage(TEXT("/Game/Other/M_Rock")), TEXT("M_Rock"), RF_Public | RF_Standalone));
	EXPECT_EQ(OrlixAIUtils::FindMaterialInterface(TEXT("M_Rock")), nullptr) << "two of one name make the name ambiguous";
	EXPECT_EQ(OrlixAIUtils::FindMaterialInterface(TEXT("")), nullptr);
}

// Shows the ranking: a full class name or the name without its MaterialExpression prefix comes
// first, then names that begin with the text, then names that contain it. A lower rank counts only
// when the higher ones are empty, and a rank with several entries gives null and suggestions.
TEST_F(OrlixAIUtilsTest, MaterialExpressionClassesAreRankedByName)
{
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("Multiply")), UMaterialExpressionMultiply::StaticClass());
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("Constant3Vector")), UMaterialExpressionConstant3Vector::StaticClass());
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("MaterialExpressionTextureSample")), UMaterialExpressionTextureSample::StaticClass());
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT(" Texture Sample ")), UMaterialExpressionTextureSample::StaticClass());
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("scalarparameter")), UMaterialExpressionScalarParameter::StaticClass());
	// The first letter is left out on purpose, so the text is neither a whole name nor the start
	// of one and only the search inside names can find the class.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("esaturation"))->GetName())), "MaterialExpressionDesaturation")
		<< "the only class that contains the name";
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("Sine"))->GetName(), TEXT("MaterialExpressionSine")) << "catalogued classes count";

	TArray<FString> Suggestions;
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("Texture"), &Suggestions), nullptr);
	// Sorted here so that the check does not depend on the order in which the helper lists the
	// classes. The list is exact, so another expression class whose short name begins with Texture
	// would have to be added to it.
	Suggestions.Sort();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Suggestions, TEXT(",")))),
		"TextureCoordinate,TextureObject,TextureObjectParameter,TextureProperty,TextureSample,TextureSampleParameter2D,"
		"TextureSampleParameter2DArray,TextureSampleParameterCube,TextureSampleParameterVolume")
		<< "the classes the name begins, without those that merely contain it";
	// The three calls below share one list without a reset, so the single check at the end proves
	// that none of them added a suggestion. The last shows that the C++ prefix U is not accepted.
	Suggestions.Reset();
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("NotARealNodeXyzzy"), &Suggestions), nullptr);
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT(""), &Suggestions), nullptr);
	EXPECT_EQ(OrlixAIUtils::ResolveMaterialExpressionClass(TEXT("UMaterialExpressionMultiply"), &Suggestions), nullptr);
	EXPECT_TRUE(Suggestions.IsEmpty());
}

TEST_F(OrlixAIUtilsTest, WidgetClassesAreRankedByNameOrFoundByBlueprintPath)
{
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("TextBlock")), UTextBlock::StaticClass());
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("CanvasPanel")), UCanvasPanel::StaticClass());
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("button")), UButton::StaticClass());
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("Border")), UBorder::StaticClass());
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("UserWidget")), nullptr) << "the user widget class itself is no candidate";

	const FString MenuPath = SaveAndUnload(MakeTestBlueprint(TEXT("/Game/UI/WBP_Menu"), UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass()));
	UClass* MenuClass = OrlixAIUtils::ResolveWidgetClass(MenuPath);
	ASSERT_NE(MenuClass, nullptr);
	EXPECT_EQ(MenuClass->GetName(), TEXT("WBP_Menu_C"));
	// The class is named WBP_Menu_C, so the bare name matches as its beginning. This relies on the
	// lookup by path above, which has already loaded the Blueprint.
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("WBP_Menu")), MenuClass) << "a loaded Widget Blueprint's class, by the start of its name";
	const FString ActorPath = SaveAndUnload(MakeTestBlueprint(TEXT("/Game/BP_NotAWidget"), AActor::StaticClass()));
	// Shared by the five failing calls that follow and checked once after them, so a suggestion
	// from any of them would show.
	TArray<FString> Suggestions;
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(ActorPath, &Suggestions), nullptr);
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("/Game/UI/Nothing"), &Suggestions), nullptr);
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("/Script/UMG.TextBlock"), &Suggestions), nullptr) << "a path is a Blueprint path";
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("NotARealWidgetXyzzy"), &Suggestions), nullptr);
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT(""), &Suggestions), nullptr);
	EXPECT_TRUE(Suggestions.IsEmpty());

	// One letter begins several class names, so the result is null with suggestions. The checks
	// ask for single entries and not the whole list, which leaves room for other widget classes
	// that happen to be loaded.
	EXPECT_EQ(OrlixAIUtils::ResolveWidgetClass(TEXT("S"), &Suggestions), nullptr);
	EXPECT_TRUE(Suggestions.Contains(TEXT("SizeBox")));
	EXPECT_TRUE(Suggestions.Contains(TEXT("Spacer")));
	EXPECT_FALSE(Suggestions.Contains(TEXT("TextBlock"))) << "prefix matches only, when there are any";
}

TEST(OrlixAIUtilsUrlTest, AddressesAreReadAsCurlReadsThemAndOnlyHttpsOrLoopbackHttpCountsAsSafe)
{
	// One address with what both helpers must say about it. The scheme flag and the host are
	// compared only when bParsed is true, so their values in the refused rows are placeholders.
	struct FCase
	{
		const TCHAR* Url;
		bool bParsed;
		bool bHttps;
		const TCHAR* Host;
		bool bSafe;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("https://api.example.com/v1"), true, true, TEXT("api.example.com"), true, "https to any host"},
		{TEXT("https:/api.example.com"), true, true, TEXT("api.example.com"), true, "https with one slash stays https"},
		{TEXT("HTTP://LocalHost:3000/"), true, false, TEXT("localhost"), true, "scheme and host in any case"},
		{TEXT("http://127.0.0.1"), true, false, TEXT("127.0.0.1"), true, "loopback"},
		{TEXT("http://[::1]:9000/x"), true, false, TEXT("[::1]"), true, "IPv6 loopback"},
		{TEXT("http://evil.example"), true, false, TEXT("evil.example"), false, "plain http to a remote host"},
		{TEXT("http:/evil.example"), true, false, TEXT("evil.example"), false, "one slash: curl reads http://evil.example"},
		{TEXT("http:///evil.example/x"), true, false, TEXT("evil.example"), false, "three slashes: curl reads the same"},
		{TEXT("http:/127.0.0.1:8787"), true, false, TEXT("127.0.0.1"), true, "one slash to a loopback host is still loopback"},
		{TEXT("http://localhost@evil.example"), true, false, TEXT("evil.example"), false, "user information is no host"},
		{TEXT("http://evil.example#@127.0.0.1"), true, false, TEXT("evil.example"), false, "a fragment ends the authority"},
		{TEXT("http:////evil.example"), false, false, TEXT(""), false, "four slashes: curl refuses the address"},
		{TEXT("evil.example:80/x"), false, false, TEXT(""), false, "no scheme: curl guesses plain http"},
		{TEXT("http:evil.example"), false, false, TEXT(""), false, "no slash after the colon: no scheme to curl"},
		{TEXT("ftp://127.0.0.1"), false, false, TEXT(""), false, "not http"},
		{TEXT("http://a@b@127.0.0.1"), false, false, TEXT(""), false, "two \"@\": curl takes the host to begin after the first"},
		{TEXT("http://127.0.0.1 .evil.example"), false, false, TEXT(""), false, "white space"},
		{TEXT("http://127.0.0.1\t"), false, false, TEXT(""), false, "a control character"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A new target for each row, so that a host left by an earlier address cannot pass for
		// this one's.
		OrlixAIUtils::FHttpUrlTarget Target;
		EXPECT_EQ(OrlixAIUtils::ParseHttpUrl(Case.Url, Target), Case.bParsed);
		if (Case.bParsed)
		{
			EXPECT_EQ(Target.bHttps, Case.bHttps);
			EXPECT_EQ(Target.Host, Case.Host);
		}
		EXPECT_EQ(OrlixAIUtils::IsSecureOrLoopbackUrl(Case.Url), Case.bSafe);
	}
}

// The unit finder compares sixteen units per step, lane by lane, and must find the first sought unit wherever it
// falls among them, and never a unit that only shares a byte with one. Random texts of every length up to three
// steps, drawn from units that differ from the sought ones only in high bits, high units and NUL, are searched from
// every start and compared with a plain search, for one sought unit, for three and for any unit below a bound.
TEST(OrlixAIUtilsFindTest, TheFirstSoughtUnitIsFoundFromEveryStartWhateverSurroundsIt)
{
	// 0x010A and 0x0B0A have the low byte of a line feed (0x0A), 0x0122 that of a quotation mark
	// (0x22) and 0x8000 that of NUL, so a comparison by bytes would report them wrongly. 0x8000
	// and 0xFFFF would be negative as signed 16-bit numbers, which would put them below any bound
	// if the finder compared with sign.
	const TCHAR Alphabet[] = {TEXT('a'), TEXT('\n'), TEXT('"'), TEXT('\\'), TCHAR(0x010A), TCHAR(0x0B0A), TCHAR(0x8000), TCHAR(0xFFFF), TCHAR(0), TCHAR(0x0022 | 0x0100)};
	// The fixed seed makes each run draw the same texts, so a failure can be repeated from the
	// length and start it prints.
	std::mt19937 Random(4817);
	for (int32 Len = 0; Len <= 48; ++Len)
	{
		for (int32 Round = 0; Round < 200; ++Round)
		{
			TArray<TCHAR> Text;
			for (int32 Index = 0; Index < Len; ++Index)
			{
				Text.Add(Alphabet[Random() % UE_ARRAY_COUNT(Alphabet)]);
			}
			// Goes up to and including Len, where the range is empty and the finders must return
			// Len. With Len 0 the array has allocated nothing, so they are also called with a null
			// pointer and must not read through it.
			for (int32 From = 0; From <= Len; ++From)
			{
				// The plain search that gives the expected value. The result is an index from the
				// start of the text, not from From, and it is Len when nothing is found. For a
				// text a, line feed, a it is 1 from starts 0 and 1, and 3 from start 2.
				int32 LineFeed = From;
				while (LineFeed < Len && Text[LineFeed] != TEXT('\n'))
				{
					++LineFeed;
				}
				int32 AnyOfThree = From;
				while (AnyOfThree < Len && Text[AnyOfThree] != TEXT('"') && Text[AnyOfThree] != TEXT('\\') && Text[AnyOfThree] != TCHAR(0))
				{
					++AnyOfThree;
				}
				// ASSERT ends the test at the first mismatch, since one fault in the finder could
				// otherwise print many thousands of failures.
				ASSERT_EQ(OrlixAIUtils::FindFirstUnit(Text.GetData(), From, Len, TEXT('\n')), LineFeed) << "length " << Len << ", from " << From;
				ASSERT_EQ(OrlixAIUtils::FindFirstUnit(Text.GetData(), From, Len, TEXT('"'), TEXT('\\'), TCHAR(0)), AnyOfThree) << "length " << Len << ", from " << From;
				// The bound is exclusive. The sign # is 0x23, one above the quotation mark at
				// 0x22, so quotation mark, line feed and NUL count as below it, while the
				// backslash at 0x5C, the letter a and the units from 0x0100 upwards do not.
				int32 BelowQuoteMark = From;
				while (BelowQuoteMark < Len && Text[BelowQuoteMark] >= TEXT('#'))
				{
					++BelowQuoteMark;
				}
				ASSERT_EQ(OrlixAIUtils::FindFirstUnitBelow(Text.GetData(), From, Len, TEXT('#')), BelowQuoteMark) << "length " << Len << ", from " << From;
			}
		}
	}
}
