/*
 * Checks that node text naming AI module classes and libraries pastes into a Blueprint graph as
 * nodes with the pins, defaults and links the engine declares. Each test makes a Blueprint on a
 * fitting parent class, pastes text put together from head and pin-line helpers, and compares the
 * nodes with written listings and counts. All tests but the table of calls also compile the
 * result, and one saves and reloads it. The fixture holds the Blueprint and graph that its helpers
 * work on, so MakeBlueprint must run before Paste and Compile.
 */
#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "K2Node_AddDelegate.h"
#include "K2Node_Event.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace AIModuleNodeText
{
	using namespace NodeTextTest;
	using K2 = UEdGraphSchema_K2;

	// These constants are the type part of a pin's text. Further settings such as a default value
	// are appended after a comma.
	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	const FString Bool = TEXT("PinType.PinCategory=\"bool\"");
	const FString Vector = StructType(TEXT("/Script/CoreUObject.Vector"));
	const FString KeySelector = StructType(TEXT("/Script/AIModule.BlackboardKeySelector"));
	// The tree library takes its key by constant reference, while the variable that supplies it
	// has a plain output pin; hence two forms of one type. This one is built from KeySelector and
	// must stay below it, since objects at namespace scope are initialised in the order of their
	// definitions.
	const FString KeySelectorRef = KeySelector + TEXT(",PinType.bIsReference=True,PinType.bIsConst=True");

	// These paths serve twice: AIClass looks classes up by them, and the pasted text names the
	// owners of functions and events with them.
	const TCHAR* const TaskBase = TEXT("/Script/AIModule.BTTask_BlueprintBase");
	const TCHAR* const DecoratorBase = TEXT("/Script/AIModule.BTDecorator_BlueprintBase");
	const TCHAR* const Controller = TEXT("/Script/AIModule.AIController");
	const TCHAR* const TreeLibrary = TEXT("/Script/AIModule.BTFunctionLibrary");
	const TCHAR* const HelperLibrary = TEXT("/Script/AIModule.AIBlueprintHelperLibrary");
	const TCHAR* const Blackboard = TEXT("/Script/AIModule.BlackboardComponent");

	const FString EndObject = TEXT("End Object\n");

	// FindObject only searches what is in memory and loads nothing. A class whose module is not
	// loaded gives null, which MakeBlueprint reports as a failure.
	UClass* AIClass(const TCHAR* Path) { return FindObject<UClass>(nullptr, Path); }
}

/** A Blueprint whose event graph starts empty, for node text of the AI module's classes and libraries. */
class AIModuleNodeTextTest : public testing::Test
{
protected:
	// The modules must be loaded before a test body runs, because AIClass finds only classes that
	// are already registered.
	void SetUp() override { LoadEditorModules(); }

	// Blueprint is null when a test stopped before making one, or has already unloaded its own;
	// there is nothing to unload then.
	void TearDown() override
	{
		if (Blueprint)
		{
			UnloadTestPackage(*Blueprint->GetOutermost()->GetName());
		}
	}

	// The return type has to be void, because gtest's fatal assertions return from the function
	// they stand in without a value.
	void MakeBlueprint(const TCHAR* Path, UClass* Parent)
	{
		ASSERT_NE(Parent, nullptr) << "the AI module declares the parent class";
		Blueprint = MakeTestBlueprint(Path, Parent);
		ASSERT_NE(Blueprint, nullptr);
		// The graph must start empty: the save test later counts every node in it and expects
		// exactly the pasted ones.
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
		ASSERT_NE(Graph, nullptr);
	}

	TSet<UEdGraphNode*> Paste(const FString& Text) { return NodeTextTest::Paste(Graph, Text); }
	FString Compile() { return NodeTextTest::Compile(Blueprint); }

	// As a member, the test project outlives TearDown, so it still exists while the Blueprint's
	// package is unloaded.
	FScopedTestProject Project;
	// TearDown and Compile act on this pointer. A test that unloads or reloads its Blueprint has
	// to clear or redirect it.
	UBlueprint* Blueprint = nullptr;
	// Only MakeBlueprint sets this. After a reload it still points into the old Blueprint, so the
	// new graph has to be looked up separately.
	UEdGraph* Graph = nullptr;
};

// Covers single calls without links or a compile: each row names a function, and its node must
// show the pins of the engine's declaration.
TEST_F(AIModuleNodeTextTest, PastedCallsOfTheAIClassesAndLibrariesGetThePinsTheEngineDeclares)
{
	using namespace AIModuleNodeText;
	// With a task as parent, the Blueprint is itself a behavior tree node and fits the hidden
	// NodeOwner pin of the tree library's functions.
	MakeBlueprint(TEXT("/Game/AI/BTT_Calls"), AIClass(TaskBase));
	// A row holds the owner's path, the function, whether the call is pure, and the expected pins,
	// one per line. "in AcceptanceRadius: real/float = -1.000000" is an input with its type and
	// default; "&" marks a reference, "[]" an array, and brackets a hidden or advanced pin.
	// Execution and target pins are left out of the listing, so K2_SetFocus shows NewFocus alone.
	const TArray<FCallCase> Cases = {
		// The node is the default target of the tree library and its pin is hidden; the key is a constant reference.
		{TreeLibrary, TEXT("GetBlackboardValueAsActor"), true,
			TEXT("in NodeOwner: object BTNode (hidden)\nin Key: struct BlackboardKeySelector &\nout ReturnValue: object Actor")},
		{TreeLibrary, TEXT("SetBlackboardValueAsEnum"), false,
			TEXT("in NodeOwner: object BTNode (hidden)\nin Key: struct BlackboardKeySelector &\nin Value: byte")},
		{TreeLibrary, TEXT("GetBlackboardValueAsFloat"), true,
			TEXT("in NodeOwner: object BTNode (hidden)\nin Key: struct BlackboardKeySelector &\nout ReturnValue: real/float")},
		// The blackboard component's getters are const and so pure; its key is a name by const reference.
		{Blackboard, TEXT("GetValueAsObject"), true, TEXT("in KeyName: name &\nout ReturnValue: object Object")},
		{Blackboard, TEXT("SetValueAsRotator"), false, TEXT("in KeyName: name &\nin VectorValue: struct Rotator")},
		{Blackboard, TEXT("GetLocationFromEntry"), true, TEXT("in KeyName: name &\nout ResultLocation: struct Vector\nout ReturnValue: bool")},
		// The controller's moves: the engine's defaults, three of them folded.
		{Controller, TEXT("MoveToActor"), false,
			TEXT("in Goal: object Actor\nin AcceptanceRadius: real/float = -1.000000\nin bStopOnOverlap: bool = true (advanced)\n")
			TEXT("in bUsePathfinding: bool = true\nin bCanStrafe: bool = true (advanced)\nin FilterClass: class NavigationQueryFilter\n")
			TEXT("in bAllowPartialPath: bool = true (advanced)\nout ReturnValue: byte EPathFollowingRequestResult")},
		{Controller, TEXT("MoveToLocation"), false,
			TEXT("in Dest: struct Vector &\nin AcceptanceRadius: real/float = -1.000000\nin bStopOnOverlap: bool = true (advanced)\n")
			TEXT("in bUsePathfinding: bool = true\nin bProjectDestinationToNavigation: bool\nin bCanStrafe: bool = true (advanced)\n")
			TEXT("in FilterClass: class NavigationQueryFilter\nin bAllowPartialPath: bool = true (advanced)\nout ReturnValue: byte EPathFollowingRequestResult")},
		{Controller, TEXT("GetMoveStatus"), true, TEXT("out ReturnValue: byte EPathFollowingStatus")},
		{Controller, TEXT("UseBlackboard"), false,
			TEXT("in BlackboardAsset: object BlackboardData\nout BlackboardComponent: object BlackboardComponent\nout ReturnValue: bool")},
		{Controller, TEXT("K2_SetFocus"), false, TEXT("in NewFocus: object Actor")},
		{Controller, TEXT("RunBehaviorTree"), false, TEXT("in BTAsset: object BehaviorTree\nout ReturnValue: bool")},
		{TEXT("/Script/AIModule.BrainComponent"), TEXT("StopLogic"), false, TEXT("in Reason: string")},
		// The helper library: a hidden world context, the engine's spawn defaults (a zero rotator is written as nothing),
		// the owner advanced, a controller from any actor.
		{HelperLibrary, TEXT("SpawnAIFromClass"), false,
			TEXT("in WorldContextObject: object Object (hidden)\nin PawnClass: class Pawn\nin BehaviorTree: object BehaviorTree\nin Location: struct Vector\n")
			TEXT("in Rotation: struct Rotator\nin bNoCollisionFail: bool\nin Owner: object Actor (advanced)\nout ReturnValue: object Pawn")},
		{HelperLibrary, TEXT("GetAIController"), true, TEXT("in ControlledActor: object Actor\nout ReturnValue: object AIController")},
		{HelperLibrary, TEXT("SimpleMoveToLocation"), false, TEXT("in Controller: object Controller\nin Goal: struct Vector &")},
		{HelperLibrary, TEXT("SendAIMessage"), false, TEXT("in Target: object Pawn\nin Message: name\nin MessageSource: object Object\nin bSuccess: bool = true")},
		// The path a controller follows, from the navigation system.
		{HelperLibrary, TEXT("GetCurrentPath"), true, TEXT("in Controller: object Controller\nout ReturnValue: object NavigationPath")},
		{TEXT("/Script/NavigationSystem.NavigationPath"), TEXT("EnableDebugDrawing"), false,
			TEXT("in bShouldDrawDebugData: bool\nin PathColor: struct LinearColor = (R=1.000000,G=1.000000,B=1.000000,A=1.000000)")},
		{TEXT("/Script/NavigationSystem.NavigationPath"), TEXT("GetPathLength"), true, TEXT("out ReturnValue: real/double")},
		{TEXT("/Script/NavigationSystem.NavigationPath"), TEXT("EnableRecalculationOnInvalidation"), false,
			TEXT("in DoRecalculation: byte ENavigationOptionFlag")},
		{TEXT("/Script/NavigationSystem.NavigationSystemV1"), TEXT("K2_GetRandomReachablePointInRadius"), true,
			TEXT("in WorldContextObject: object Object (hidden)\nin Origin: struct Vector &\nout RandomLocation: struct Vector\nin Radius: real/float\n")
			TEXT("in NavData: object NavigationData\nin FilterClass: class NavigationQueryFilter\nout ReturnValue: bool")},
		{TEXT("/Script/NavigationSystem.NavigationSystemV1"), TEXT("FindPathToActorSynchronously"), false,
			TEXT("in WorldContextObject: object Object (hidden)\nin PathStart: struct Vector &\nin GoalActor: object Actor\nin TetherDistance: real/float = 50.000000\n")
			TEXT("in PathfindingContext: object Actor\nin FilterClass: class NavigationQueryFilter\nout ReturnValue: object NavigationPath")},
		{TEXT("/Script/NavigationSystem.NavigationSystemV1"), TEXT("GetPathLength"), true,
			TEXT("in WorldContextObject: object Object (hidden)\nin PathStart: struct Vector &\nin PathEnd: struct Vector &\nout PathLength: real/double\n")
			TEXT("in NavData: object NavigationData\nin FilterClass: class NavigationQueryFilter\nout ReturnValue: byte ENavigationQueryResult")},
		// The local navigation grids, an experimental part of the AI module.
		{TEXT("/Script/AIModule.NavLocalGridManager"), TEXT("AddLocalNavigationGridForBox"), false,
			TEXT("in WorldContextObject: object Object (hidden)\nin Location: struct Vector &\nin Extent: struct Vector = 1.000000,1.000000,1.000000\n")
			TEXT("in Rotation: struct Rotator\nin Radius2D: int = 5\nin Height: real/float = 100.000000\nin bRebuildGrids: bool = true\n")
			TEXT("out ReturnValue: int")},
		{TEXT("/Script/AIModule.NavLocalGridManager"), TEXT("FindLocalNavigationGridPath"), false,
			TEXT("in WorldContextObject: object Object (hidden)\nin Start: struct Vector &\nin End: struct Vector &\nout PathPoints: struct Vector []\nout ReturnValue: bool")},
	};
	// The whole table is checked on one graph, so another call is covered by adding a row above.
	ExpectPastedCalls(Graph, Cases);
}

// Follows one complete task from text to graph, through a compile, to a file and back, so that
// links and references are tested as well as single nodes.
TEST_F(AIModuleNodeTextTest, APastedTaskExecutionReadsAndWritesTheBlackboardFinishesAndSurvivesASave)
{
	using namespace AIModuleNodeText;
	MakeBlueprint(TEXT("/Game/AI/BTT_ChaseTarget"), AIClass(TaskBase));
	// The variable's pin type needs the struct object itself, not its path, so the struct has to
	// be found first.
	UScriptStruct* SelectorStruct = FindObject<UScriptStruct>(nullptr, TEXT("/Script/AIModule.BlackboardKeySelector"));
	ASSERT_NE(SelectorStruct, nullptr);
	// The variable must exist before the paste, because the text's VariableGet node refers to
	// TargetKey as a member of this very Blueprint.
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("TargetKey"), MakeTestPinType(K2::PC_Struct, NAME_None, SelectorStruct)));

	// Execution runs from the event through SetBlackboardValueAsVector and K2_SetFocus to
	// FinishExecute; the two pure calls only feed values in. A link is written at both ends, each
	// naming the other's node and pin: the event's "then", ending in 01, names CallFunction_1 and
	// 21, and that node's "execute" names the event and 01. The tens digit of a pin's id groups
	// the pins of one node, so a new pin needs an unused id and a matching entry on the other
	// side.
	const FString Text = EventHead(TEXT("K2Node_Event_0"), TaskBase, TEXT("ReceiveExecuteAI"))
		+ PinLine(TEXT("A1000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_1 A1000000000000000000000000000021"))
		+ PinLine(TEXT("A1000000000000000000000000000002"), TEXT("OwnerController"), TEXT("EGPD_Output"), ObjectType(Controller),
			TEXT("K2Node_CallFunction_3 A1000000000000000000000000000042"))
		+ PinLine(TEXT("A1000000000000000000000000000003"), TEXT("ControlledPawn"), TEXT("EGPD_Output"), ObjectType(TEXT("/Script/Engine.Pawn")),
			TEXT("K2Node_CallFunction_0 A1000000000000000000000000000011"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.Actor"), TEXT("K2_GetActorLocation"), true)
		+ PinLine(TEXT("A1000000000000000000000000000011"), TEXT("self"), TEXT(""), ObjectType(TEXT("/Script/Engine.Actor")),
			TEXT("K2Node_Event_0 A1000000000000000000000000000003"))
		+ PinLine(TEXT("A1000000000000000000000000000012"), TEXT("ReturnValue"), TEXT("EGPD_Output"), Vector,
			TEXT("K2Node_CallFunction_1 A1000000000000000000000000000024"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_1"), TreeLibrary, TEXT("SetBlackboardValueAsVector"), false)
		+ PinLine(TEXT("A1000000000000000000000000000021"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 A1000000000000000000000000000001"))
		+ PinLine(TEXT("A1000000000000000000000000000022"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_3 A1000000000000000000000000000041"))
		+ PinLine(TEXT("A1000000000000000000000000000023"), TEXT("Key"), TEXT(""), KeySelectorRef, TEXT("K2Node_VariableGet_0 A1000000000000000000000000000051"))
		+ PinLine(TEXT("A1000000000000000000000000000024"), TEXT("Value"), TEXT(""), Vector, TEXT("K2Node_CallFunction_0 A1000000000000000000000000000012"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_2"), TreeLibrary, TEXT("GetBlackboardValueAsActor"), true)
		+ PinLine(TEXT("A1000000000000000000000000000031"), TEXT("Key"), TEXT(""), KeySelectorRef, TEXT("K2Node_VariableGet_0 A1000000000000000000000000000051"))
		+ PinLine(TEXT("A1000000000000000000000000000032"), TEXT("ReturnValue"), TEXT("EGPD_Output"), ObjectType(TEXT("/Script/Engine.Actor")),
			TEXT("K2Node_CallFunction_3 A1000000000000000000000000000043"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_3"), Controller, TEXT("K2_SetFocus"), false)
		+ PinLine(TEXT("A1000000000000000000000000000041"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_CallFunction_1 A1000000000000000000000000000022"))
		+ PinLine(TEXT("A1000000000000000000000000000042"), TEXT("self"), TEXT(""), ObjectType(Controller), TEXT("K2Node_Event_0 A1000000000000000000000000000002"))
		+ PinLine(TEXT("A1000000000000000000000000000043"), TEXT("NewFocus"), TEXT(""), ObjectType(TEXT("/Script/Engine.Actor")),
			TEXT("K2Node_CallFunction_2 A1000000000000000000000000000032"))
		+ PinLine(TEXT("A1000000000000000000000000000044"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_4 A1000000000000000000000000000061"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n")
		+ TEXT("   VariableReference=(MemberName=\"TargetKey\",bSelfContext=True)\n")
		+ PinLine(TEXT("A1000000000000000000000000000051"), TEXT("TargetKey"), TEXT("EGPD_Output"), KeySelector,
			TEXT("K2Node_CallFunction_1 A1000000000000000000000000000023,K2Node_CallFunction_2 A1000000000000000000000000000031"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_4"), TaskBase, TEXT("FinishExecute"), false)
		+ PinLine(TEXT("A1000000000000000000000000000061"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_CallFunction_3 A1000000000000000000000000000044"))
		+ PinLine(TEXT("A1000000000000000000000000000062"), TEXT("bSuccess"), TEXT(""), Bool + TEXT(",DefaultValue=\"true\""))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	// The seven are the event, five calls and the variable's get node. The count is asserted
	// fatally because the lookups below depend on it.
	ASSERT_EQ(Pasted.Num(), 7) << "every block is a node";
	// The variable's single output pin feeds the Key pins of two calls and so accounts for two of
	// the nine links.
	EXPECT_EQ(LinkEnds(Pasted), 18) << "nine links, each seen from both ends";
	// The lookup relies on pasted nodes keeping the names the text gave them.
	const UK2Node_Event* Event = Cast<UK2Node_Event>(FindNamed(Pasted, TEXT("K2Node_Event_0")));
	ASSERT_NE(Event, nullptr);
	// The text has no line for OutputDelegate, so this pin can only come from the event node
	// rebuilding its pins. The "then" pin is an execution pin and is not listed.
	EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Event)), "out OutputDelegate: delegate\nout OwnerController: object AIController\nout ControlledPawn: object Pawn");
	const UEdGraphNode* Finish = FindNamed(Pasted, TEXT("K2Node_CallFunction_4"));
	ASSERT_NE(Finish, nullptr);
	// The default written in the text must survive the paste, since it decides whether the task
	// reports success.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Finish->FindPinChecked(TEXT("bSuccess"))->DefaultValue), "true");
	// Compile gives back its messages as text, so comparing with an empty text shows the actual
	// messages when the test fails.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	// The status is a second check: a compile that ends with warnings leaves a different status,
	// BS_UpToDateWithWarnings.
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);

	// The task is kept as written: a fresh load finds the event, its calls and their links, and compiles clean.
	const FString Path = Blueprint->GetPathName();
	// The path for the failure message was read before this call, because the reload puts a new
	// object in the old Blueprint's place.
	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr) << TCHAR_TO_UTF8(*Path);
	// From here on Compile and TearDown must act on the loaded copy; without this line they would
	// still use the old object.
	Blueprint = Reloaded;
	// The fixture's Graph still belongs to the Blueprint from before the save, so the graph is
	// fetched from the loaded one.
	UEdGraph* ReloadedGraph = FBlueprintEditorUtils::FindEventGraph(Reloaded);
	ASSERT_NE(ReloadedGraph, nullptr);
	// This takes all nodes of the graph, not a set returned by a paste. The same counts of 7 and
	// 18 therefore show that nothing was lost, doubled or added by saving and loading.
	const TSet<UEdGraphNode*> Nodes = NodesOf(ReloadedGraph);
	EXPECT_EQ(Nodes.Num(), 7);
	EXPECT_EQ(LinkEnds(Nodes), 18);
	// Looking the event up by type is enough, as the task has just one event node.
	const UK2Node_Event* ReloadedEvent = FindTestNode<UK2Node_Event>(ReloadedGraph);
	ASSERT_NE(ReloadedEvent, nullptr);
	// The name of the overridden function shows that the node still refers to the task's execution
	// event and did not come back as some other event.
	EXPECT_STREQ(TCHAR_TO_UTF8(*ReloadedEvent->EventReference.GetMemberName().ToString()), "ReceiveExecuteAI");
	// Compiling again shows that the references to the variable, the functions and the event also
	// resolve from the saved form.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Reloaded->Status, BS_UpToDate);
}

// Checks events by their signatures alone: the pasted text holds nothing but the event's name and
// the class that declares it.
TEST_F(AIModuleNodeTextTest, PastedEventsOfTheBlueprintNodeBasesTakeTheirAISignaturesAndCompile)
{
	using namespace AIModuleNodeText;
	// Events ending in "AI" hand out the controller and the pawn, the others a single OwnerActor.
	// The rows leave out the OutputDelegate pin that event nodes have; EventPins makes the full
	// listing from a row.
	const struct
	{
		const TCHAR* Base;
		const TCHAR* Event;
		const TCHAR* Pins;
	} Cases[] = {
		{TaskBase, TEXT("ReceiveTickAI"), TEXT("out OwnerController: object AIController\nout ControlledPawn: object Pawn\nout DeltaSeconds: real/float")},
		{TaskBase, TEXT("ReceiveAbort"), TEXT("out OwnerActor: object Actor")},
		{TEXT("/Script/AIModule.BTService_BlueprintBase"), TEXT("ReceiveActivationAI"), TEXT("out OwnerController: object AIController\nout ControlledPawn: object Pawn")},
		{TEXT("/Script/AIModule.BTService_BlueprintBase"), TEXT("ReceiveSearchStart"), TEXT("out OwnerActor: object Actor")},
		{DecoratorBase, TEXT("ReceiveExecutionFinishAI"),
			TEXT("out OwnerController: object AIController\nout ControlledPawn: object Pawn\nout NodeResult: byte EBTNodeResult")},
		{DecoratorBase, TEXT("ReceiveObserverActivated"), TEXT("out OwnerActor: object Actor")},
	};
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		// All rows fail on the same source lines, so the trace adds the class and event to tell
		// them apart.
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s"), Case.Base, Case.Event)));
		// The counter gives each row its own package, BP_Node0 to BP_Node5. The parent is the
		// class that declares the event, so that the event can be overridden there.
		MakeBlueprint(*FString::Printf(TEXT("/Game/AI/BP_Node%d"), Index++), AIClass(Case.Base));
		// No pin lines are pasted, so each pin compared below must come from the engine's
		// declaration and cannot be an echo of the text.
		const TSet<UEdGraphNode*> Pasted = Paste(EventHead(TEXT("K2Node_Event_0"), Case.Base, Case.Event) + EndObject);
		ASSERT_EQ(Pasted.Num(), 1);
		// The set has exactly one element, as asserted above, so its first element is the event.
		const UK2Node_Event* Event = Cast<UK2Node_Event>(*Pasted.CreateConstIterator());
		ASSERT_NE(Event, nullptr);
		// Without a signature function the node would have no parameters to show, so a missing
		// event is reported here before the pins are compared.
		ASSERT_NE(Event->FindEventSignatureFunction(), nullptr) << "the base declares the event";
		EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Event)), TCHAR_TO_UTF8(*EventPins(Case.Pins)));
		EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
		EXPECT_EQ(Blueprint->Status, BS_UpToDate);
		// TearDown knows only the last Blueprint, so each row unloads its own. If an assertion
		// ends the test earlier in the loop, Blueprint is still set and TearDown unloads it.
		UnloadTestPackage(*Blueprint->GetOutermost()->GetName());
		// Cleared so that TearDown does not use the Blueprint unloaded just above.
		Blueprint = nullptr;
	}
}

// Covers a protected function, which a Blueprint may call only on itself or its own kind, so the
// parent class matters here.
TEST_F(AIModuleNodeTextTest, APastedDecoratorBranchesOnItsProtectedObserverCheckAndCompiles)
{
	using namespace AIModuleNodeText;
	MakeBlueprint(TEXT("/Game/AI/BTD_Watch"), AIClass(DecoratorBase));
	// The event runs into the branch, and the pure observer check supplies its condition. The call
	// has no "self" line and so targets the Blueprint itself. Both outputs of the branch stay
	// open, which still has to compile.
	const FString Text = EventHead(TEXT("K2Node_Event_0"), DecoratorBase, TEXT("ReceiveExecutionStartAI"))
		+ PinLine(TEXT("B1000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_IfThenElse_0 B1000000000000000000000000000021"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_0"), DecoratorBase, TEXT("IsDecoratorObserverActive"), true)
		+ PinLine(TEXT("B1000000000000000000000000000011"), TEXT("ReturnValue"), TEXT("EGPD_Output"), Bool, TEXT("K2Node_IfThenElse_0 B1000000000000000000000000000022"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"K2Node_IfThenElse_0\"\n")
		+ PinLine(TEXT("B1000000000000000000000000000021"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 B1000000000000000000000000000001"))
		+ PinLine(TEXT("B1000000000000000000000000000022"), TEXT("Condition"), TEXT(""), Bool, TEXT("K2Node_CallFunction_0 B1000000000000000000000000000011"))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	ASSERT_EQ(Pasted.Num(), 3);
	// The two links, event to branch and return value to condition, are each counted from both
	// ends.
	EXPECT_EQ(LinkEnds(Pasted), 4);
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

// Covers a dispatcher whose signature is declared outside any class, together with a custom event
// whose parameters have to match it.
TEST_F(AIModuleNodeTextTest, APastedMoveBindsTheControllersMoveCompletedDispatcherToAnEventOfItsSignatureAndCompiles)
{
	using namespace AIModuleNodeText;
	// With the controller as parent, the dispatcher and both controller calls work on the
	// Blueprint itself, so the text needs no target pins.
	MakeBlueprint(TEXT("/Game/AI/BP_Guard"), AIClass(Controller));
	// The delegate type is declared at the level of the module, so its parent is the package
	// /Script/AIModule and not a class. The suffix "__DelegateSignature" is how the engine names
	// the function that carries a delegate's signature.
	const FString Signature = TEXT("(MemberParent=\"/Script/CoreUObject.Package'/Script/AIModule'\",MemberName=\"AIMoveCompletedSignature__DelegateSignature\")");
	// The binding stands before the move in the execution chain, so the event is already bound
	// when the move starts, even if it completes at once. A custom event overrides no function it
	// could take parameters from; the two UserDefinedPin lines declare RequestID and Result, in
	// the order and with the types of the delegate's signature. The red delegate link joins the
	// event's OutputDelegate to the bind node's Delegate pin.
	const FString Text = EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"))
		+ PinLine(TEXT("C1000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_AddDelegate_0 C1000000000000000000000000000011"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_AddDelegate Name=\"K2Node_AddDelegate_0\"\n")
		+ TEXT("   DelegateReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/AIModule.AIController'\",MemberName=\"ReceiveMoveCompleted\")\n")
		+ PinLine(TEXT("C1000000000000000000000000000011"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 C1000000000000000000000000000001"))
		+ PinLine(TEXT("C1000000000000000000000000000012"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_0 C1000000000000000000000000000031"))
		+ PinLine(TEXT("C1000000000000000000000000000013"), TEXT("Delegate"), TEXT(""),
			TEXT("PinType.PinCategory=\"delegate\",PinType.PinSubCategoryMemberReference=") + Signature, TEXT("K2Node_CustomEvent_0 C1000000000000000000000000000021"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\"\n")
		+ TEXT("   CustomFunctionName=\"OnArrived\"\n")
		+ PinLine(TEXT("C1000000000000000000000000000021"), TEXT("OutputDelegate"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"delegate\""),
			TEXT("K2Node_AddDelegate_0 C1000000000000000000000000000013"))
		+ PinLine(TEXT("C1000000000000000000000000000022"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_1 C1000000000000000000000000000041"))
		+ PinLine(TEXT("C1000000000000000000000000000023"), TEXT("RequestID"), TEXT("EGPD_Output"), StructType(TEXT("/Script/AIModule.AIRequestID")))
		+ PinLine(TEXT("C1000000000000000000000000000024"), TEXT("Result"), TEXT("EGPD_Output"),
			TEXT("PinType.PinCategory=\"byte\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/AIModule.EPathFollowingResult'\""))
		+ TEXT("   CustomProperties UserDefinedPin (PinName=\"RequestID\",PinType=(PinCategory=\"struct\",")
		+ TEXT("PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'/Script/AIModule.AIRequestID'\"),DesiredPinDirection=EGPD_Output)\n")
		+ TEXT("   CustomProperties UserDefinedPin (PinName=\"Result\",PinType=(PinCategory=\"byte\",")
		+ TEXT("PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/AIModule.EPathFollowingResult'\"),DesiredPinDirection=EGPD_Output)\n")
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_0"), Controller, TEXT("MoveToActor"), false)
		+ PinLine(TEXT("C1000000000000000000000000000031"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_AddDelegate_0 C1000000000000000000000000000012"))
		+ PinLine(TEXT("C1000000000000000000000000000032"), TEXT("AcceptanceRadius"), TEXT(""),
			TEXT("PinType.PinCategory=\"real\",PinType.PinSubCategory=\"float\",DefaultValue=\"75.0\""))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_1"), Controller, TEXT("K2_ClearFocus"), false)
		+ PinLine(TEXT("C1000000000000000000000000000041"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_CustomEvent_0 C1000000000000000000000000000022"))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	ASSERT_EQ(Pasted.Num(), 5) << "every block is a node";
	// Three are execution links and the fourth is the delegate link that joins the custom event to
	// the binding.
	EXPECT_EQ(LinkEnds(Pasted), 8) << "four links, each seen from both ends";
	const UK2Node_AddDelegate* Bind = Cast<UK2Node_AddDelegate>(FindNamed(Pasted, TEXT("K2Node_AddDelegate_0")));
	ASSERT_NE(Bind, nullptr);
	// The property is found through the DelegateReference in the text; null would mean that the
	// name or the class did not resolve.
	ASSERT_NE(Bind->GetProperty(), nullptr) << "the controller declares the dispatcher";
	// The Blueprint inherits the dispatcher, so this makes sure the property found is the one the
	// engine's controller class declares.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Bind->GetProperty()->GetOwnerStruct()->GetPathName()), "/Script/AIModule.AIController");
	const UEdGraphNode* Arrived = FindNamed(Pasted, TEXT("K2Node_CustomEvent_0"));
	ASSERT_NE(Arrived, nullptr);
	// The parameters must be there once each, although the text mentions both twice, as a pin and
	// as a user-defined pin.
	EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Arrived)),
		"out OutputDelegate: delegate\nout RequestID: struct AIRequestID\nout Result: byte EPathFollowingResult");
	const UEdGraphNode* Move = FindNamed(Pasted, TEXT("K2Node_CallFunction_0"));
	ASSERT_NE(Move, nullptr);
	// The written 75.0 must win over the engine's own default, which the table of calls gives as
	// -1.000000.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Move->FindPinChecked(TEXT("AcceptanceRadius"))->DefaultValue), "75.0");
	// The compile also checks the binding: an event whose parameters differ from the delegate's
	// signature would be reported here.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

// Covers a latent node whose pins come from a proxy class instead of a single function, once with
// the proxy named in the text and once without.
TEST_F(AIModuleNodeTextTest, APastedAIMoveToTakesTheMoveProxysInputsAndOutcomesAndCompilesOnAPawn)
{
	using namespace AIModuleNodeText;
	// The parent is a pawn so that the Self node can feed the Pawn input of the first move.
	MakeBlueprint(TEXT("/Game/AI/BP_Walker"), APawn::StaticClass());
	// BeginPlay starts the first move, Self supplies its pawn, and its OnFail output starts the
	// second. Only the first move names the factory function and the proxy classes. The second
	// gives just its execution link and a radius, so everything else about it must come from the
	// node class.
	const FString Text = EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"))
		+ PinLine(TEXT("D1000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_AIMoveTo_0 D1000000000000000000000000000021"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Self Name=\"K2Node_Self_0\"\n")
		+ PinLine(TEXT("D1000000000000000000000000000011"), TEXT("self"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"object\",PinType.PinSubCategory=\"self\""),
			TEXT("K2Node_AIMoveTo_0 D1000000000000000000000000000022"))
		+ EndObject + TEXT("Begin Object Class=/Script/AIGraph.K2Node_AIMoveTo Name=\"K2Node_AIMoveTo_0\"\n")
		+ TEXT("   ProxyFactoryFunctionName=\"CreateMoveToProxyObject\"\n")
		+ TEXT("   ProxyFactoryClass=\"/Script/CoreUObject.Class'/Script/AIModule.AIBlueprintHelperLibrary'\"\n")
		+ TEXT("   ProxyClass=\"/Script/CoreUObject.Class'/Script/AIModule.AIAsyncTaskBlueprintProxy'\"\n")
		+ PinLine(TEXT("D1000000000000000000000000000021"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 D1000000000000000000000000000001"))
		+ PinLine(TEXT("D1000000000000000000000000000022"), TEXT("Pawn"), TEXT(""), ObjectType(TEXT("/Script/Engine.Pawn")), TEXT("K2Node_Self_0 D1000000000000000000000000000011"))
		+ PinLine(TEXT("D1000000000000000000000000000023"), TEXT("Destination"), TEXT(""), Vector + TEXT(",DefaultValue=\"100.000000,0.000000,0.000000\""))
		+ PinLine(TEXT("D1000000000000000000000000000024"), TEXT("OnFail"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_AIMoveTo_1 D1000000000000000000000000000031"))
		+ EndObject + TEXT("Begin Object Class=/Script/AIGraph.K2Node_AIMoveTo Name=\"K2Node_AIMoveTo_1\"\n")
		+ PinLine(TEXT("D1000000000000000000000000000031"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_AIMoveTo_0 D1000000000000000000000000000024"))
		+ PinLine(TEXT("D1000000000000000000000000000032"), TEXT("AcceptanceRadius"), TEXT(""),
			TEXT("PinType.PinCategory=\"real\",PinType.PinSubCategory=\"float\",DefaultValue=\"40.0\""))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	ASSERT_EQ(Pasted.Num(), 4) << "every block is a node";
	EXPECT_EQ(LinkEnds(Pasted), 6) << "three links, each seen from both ends";
	// The second node's text names no proxy: the node stands for the move proxy all the same, as the editor's does.
	for (const TCHAR* Name : {TEXT("K2Node_AIMoveTo_0"), TEXT("K2Node_AIMoveTo_1")})
	{
		// The trace names the node, as both go through the same checks.
		SCOPED_TRACE(TCHAR_TO_UTF8(Name));
		const UEdGraphNode* Move = FindNamed(Pasted, Name);
		ASSERT_NE(Move, nullptr);
		EXPECT_STREQ(TCHAR_TO_UTF8(*Move->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "AI MoveTo");
		// No pin line in the text mentions OnSuccess, and only the first node's text has OnFail.
		// Finding both on both nodes shows that they were made from the outcomes the move proxy
		// declares.
		EXPECT_NE(Move->FindPin(TEXT("OnSuccess"), EGPD_Output), nullptr);
		EXPECT_NE(Move->FindPin(TEXT("OnFail"), EGPD_Output), nullptr);
	}
	// Destination shows the value from the text, while AcceptanceRadius shows the engine's default
	// of 5, as this node's text does not set it. The outcome pins are execution pins and so
	// missing from the listing.
	EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(FindNamed(Pasted, TEXT("K2Node_AIMoveTo_0")))),
		"out MovementResult: byte EPathFollowingResult\nin WorldContextObject: object Object (hidden)\nin Pawn: object Pawn\n"
		"in Destination: struct Vector = 100.000000,0.000000,0.000000\nin TargetActor: object Actor\nin AcceptanceRadius: real/float = 5.000000\n"
		"in bStopOnOverlap: bool");
	// The second node must keep its written radius of 40.0 although its text names no proxy;
	// falling back to the default would give 5.
	EXPECT_STREQ(TCHAR_TO_UTF8(*FindNamed(Pasted, TEXT("K2Node_AIMoveTo_1"))->FindPinChecked(TEXT("AcceptanceRadius"))->DefaultValue), "40.0");
	// Both moves have to expand without a message, including the second, whose Pawn input is left
	// unconnected.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}
