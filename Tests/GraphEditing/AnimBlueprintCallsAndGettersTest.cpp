/*
 * Checks Animation Blueprint graph nodes by round trip: node text is pasted into a graph and
 * written back, and the pin records of both texts must agree; compiling, saving and reloading, and
 * the action menu are tested on the same nodes. Helper functions assemble the text from small pin
 * records, so one string serves as both the input and the expected output. The fixture makes a
 * fresh Blueprint and walk sequence for each test, and tests that need a state machine must call
 * BuildStateMachine before they use its nodes. After a reload, nodes have to be looked up again
 * from the reloaded asset.
 */
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_SequencePlayer.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_TransitionResult.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendProfile.h"
#include "AnimationStateGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationTransitionGraph.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EditorModules.h"
#include "K2Node_AnimGetter.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Event.h"
#include "K2Node_TransitionRuleGetter.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "LogCapture.h"
#include "Animation/AnimMontage.h"
#include "Components/SkeletalMeshComponent.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "EdGraphSchema_K2.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace AnimBlueprintCallsAndGetters
{
	using namespace PinRecords;

	// The quotes inside these literals belong to the value, because a pin record writes an object
	// reference as a quoted path. AnimationLibrary below has none: it goes to ClassPath and to the
	// call head, which take the bare path.
	const TCHAR* const AnimInstanceClass = TEXT("\"/Script/CoreUObject.Class'/Script/Engine.AnimInstance'\"");
	const TCHAR* const MontageClass = TEXT("\"/Script/CoreUObject.Class'/Script/Engine.AnimMontage'\"");
	const TCHAR* const MeshComponentClass = TEXT("\"/Script/CoreUObject.Class'/Script/Engine.SkeletalMeshComponent'\"");
	const TCHAR* const AnimationLibrary = TEXT("/Script/AnimGraphRuntime.KismetAnimationLibrary");
	const TCHAR* const VectorStructPath = TEXT("\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.Vector'\"");
	// An enum parameter is written as a byte pin whose sub-object names the enum, so rows combine
	// this field with an enum path instead of using a category of its own.
	const TPair<FString, FString> Byte{TEXT("PinType.PinCategory"), TEXT("\"byte\"")};
	const FString EndObject = TEXT("End Object\n");

	/** The head of a call of a function the Animation Blueprint inherits, as the editor writes one it placed. */
	FString SelfCallHead(const TCHAR* NodeName, const TCHAR* Function, bool bPure)
	{
		// The first %s after the name is either a whole property line or nothing, so a pure call
		// gets "bDefaultsToPureFunc=True" on a line before its function reference and an impure
		// call gets no such line. The block is left open: the caller must add the pin records and
		// then EndObject.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"%s\"\n%s   FunctionReference=(MemberName=\"%s\",bSelfContext=True)\n"),
			NodeName, bPure ? TEXT("   bDefaultsToPureFunc=True\n") : TEXT(""), Function);
	}

	/** The execution pins and the target of an impure call on TargetClass. */
	FString ImpureCallPins(const TCHAR* IdPrefix, const TCHAR* TargetClass)
	{
		// IdPrefix is a pin id without its last two digits, which 01, 02 and 03 complete. A row
		// that uses these pins must therefore number its own from 04, or two pins of the node
		// would share an id.
		return EnginePin(*FString::Printf(TEXT("%s01"), IdPrefix), TEXT("execute"), {Exec}) + EnginePin(*FString::Printf(TEXT("%s02"), IdPrefix), TEXT("then"), {Output, Exec})
			+ EnginePin(*FString::Printf(TEXT("%s03"), IdPrefix), TEXT("self"), {Target, Object, SubObject(TargetClass)});
	}

	/** The target of an anim instance function a pure call makes: shown for a const function, hidden (self implied) for another. */
	FString PureSelf(const TCHAR* Id, bool bConstFunction)
	{
		// The two branches differ only in the Hidden field. The choice follows the constness of
		// the function, not its purity: Montage_IsPlaying passes true and shows its target,
		// GetCurveValueWithDefault passes false and hides it.
		return EnginePin(Id, TEXT("self"), bConstFunction ? FFields{Target, Object, SubObject(AnimInstanceClass)} : FFields{Target, Object, SubObject(AnimInstanceClass), Hidden});
	}

	/** The hidden target of a function of the animation library: its default object. */
	FString LibrarySelf(const TCHAR* Id)
	{
		// A static library function has no instance to act on, so the record names the class
		// default object as the target and hides the pin.
		return EnginePin(Id, TEXT("self"),
			{Target, Object, SubObject(*ClassPath(AnimationLibrary)), Field(TEXT("DefaultObject"), TEXT("\"/Script/AnimGraphRuntime.Default__KismetAnimationLibrary\"")), Hidden});
	}

	// Gives an input float pin that still holds its function's default. Where a row changes the
	// value it uses the two-argument Default instead, with the pin's value first and the
	// function's default second, as in 1.500000 against 1.000000 for InPlayRate.
	FFields FloatIn(const TCHAR* Value)
	{
		return FFields{Real, Float} + Default(Value);
	}

	// Output pins carry a default text too, here "0.0" and "false", so leaving it out would show
	// up as a difference when the records are compared.
	const FFields FloatOut = FFields{Output, Real, Float} + Default(TEXT("0.0"));
	const FFields BoolOut = FFields{Output, Bool} + Default(TEXT("false"));
	const FFields ConstVectorRef = FFields{Struct, SubObject(VectorStructPath), Reference, Const, Ignored} + Default(TEXT("0, 0, 0"));

	/** One engine-form text of a table and why it is there. */
	struct FTextCase
	{
		// Put into the failure trace, so that a broken row is identified by its purpose and not by
		// its index.
		const char* Why;
		// Used twice: it is pasted to make the node, and its pin records are what the exported
		// node must reproduce.
		FString Text;
	};

	/** The calls and events of the table: one row per shape of the added functions. */
	TArray<FTextCase> AnimationCallTexts()
	{
		// Completed with a class name in the rows whose function belongs to another class, where
		// the call head needs the full owner path instead of a self context.
		const TCHAR* const Engine = TEXT("/Script/Engine.");
		// Each row is a complete object block whose pins stand in the function's parameter order,
		// outputs last. In the Montage_Play row, InPlayRate holds 1.5 while the function's default
		// is 1.0, and ReturnValueType holds Duration while the default is MontageLength, so the
		// round trip has to keep both texts of a pin. Other rows leave the pin at its default, or
		// give an enum only a DefaultValue where the function declares none.
		return {
			{"an impure montage call on self: an enum default by value name, a float, a bool",
				SelfCallHead(TEXT("K2Node_CallFunction_0"), TEXT("Montage_Play"), false) + ImpureCallPins(TEXT("A10000000000000000000000000000"), AnimInstanceClass)
					+ EnginePin(TEXT("A1000000000000000000000000000004"), TEXT("MontageToPlay"), {Object, SubObject(MontageClass)})
					+ EnginePin(TEXT("A1000000000000000000000000000005"), TEXT("InPlayRate"), FFields{Real, Float} + Default(TEXT("1.500000"), TEXT("1.000000")))
					+ EnginePin(TEXT("A1000000000000000000000000000006"), TEXT("ReturnValueType"),
						FFields{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMontagePlayReturnType'\""))} + Default(TEXT("Duration"), TEXT("MontageLength")))
					+ EnginePin(TEXT("A1000000000000000000000000000007"), TEXT("InTimeToStartMontageAt"), FloatIn(TEXT("0.000000")))
					+ EnginePin(TEXT("A1000000000000000000000000000008"), TEXT("bStopAllMontages"), FFields{Bool} + Default(TEXT("true")))
					+ EnginePin(TEXT("A1000000000000000000000000000009"), TEXT("ReturnValue"), FloatOut) + EndObject},
			{"a const montage reference defaulting to none",
				SelfCallHead(TEXT("K2Node_CallFunction_1"), TEXT("Montage_Stop"), false) + ImpureCallPins(TEXT("A20000000000000000000000000000"), AnimInstanceClass)
					+ EnginePin(TEXT("A2000000000000000000000000000004"), TEXT("InBlendOutTime"), FFields{Real, Float} + Default(TEXT("0.250000"), TEXT("0.0")))
					+ EnginePin(TEXT("A2000000000000000000000000000005"), TEXT("Montage"), {Object, SubObject(MontageClass), Const, Field(TEXT("AutogeneratedDefaultValue"), TEXT("\"None\""))})
					+ EndObject},
			{"a section name and a montage",
				SelfCallHead(TEXT("K2Node_CallFunction_2"), TEXT("Montage_JumpToSection"), false) + ImpureCallPins(TEXT("A30000000000000000000000000000"), AnimInstanceClass)
					+ EnginePin(TEXT("A3000000000000000000000000000004"), TEXT("SectionName"), FFields{Name} + Default(TEXT("Attack2"), TEXT("None")))
					+ EnginePin(TEXT("A3000000000000000000000000000005"), TEXT("Montage"), {Object, SubObject(MontageClass), Const, Field(TEXT("AutogeneratedDefaultValue"), TEXT("\"None\""))})
					+ EndObject},
			{"a pure const query: its target is shown",
				SelfCallHead(TEXT("K2Node_CallFunction_3"), TEXT("Montage_IsPlaying"), true) + PureSelf(TEXT("A4000000000000000000000000000001"), true)
					+ EnginePin(TEXT("A4000000000000000000000000000002"), TEXT("Montage"), {Object, SubObject(MontageClass), Const})
					+ EnginePin(TEXT("A4000000000000000000000000000003"), TEXT("ReturnValue"), BoolOut) + EndObject},
			{"a pure non-const call: self is implied and its target hidden; an output parameter",
				SelfCallHead(TEXT("K2Node_CallFunction_4"), TEXT("GetCurveValueWithDefault"), true) + PureSelf(TEXT("A5000000000000000000000000000001"), false)
					+ EnginePin(TEXT("A5000000000000000000000000000002"), TEXT("CurveName"), FFields{Name} + Default(TEXT("Speed"), TEXT("None")))
					+ EnginePin(TEXT("A5000000000000000000000000000003"), TEXT("DefaultValue"), FloatIn(TEXT("0.0")))
					+ EnginePin(TEXT("A5000000000000000000000000000004"), TEXT("OutValue"), FloatOut)
					+ EnginePin(TEXT("A5000000000000000000000000000005"), TEXT("ReturnValue"), BoolOut) + EndObject},
			{"an int and a negative float default",
				SelfCallHead(TEXT("K2Node_CallFunction_5"), TEXT("PlaySlotAnimationAsDynamicMontage"), false)
					+ ImpureCallPins(TEXT("A60000000000000000000000000000"), AnimInstanceClass)
					+ EnginePin(TEXT("A6000000000000000000000000000004"), TEXT("Asset"), {Object, SubObject(TEXT("\"/Script/CoreUObject.Class'/Script/Engine.AnimSequenceBase'\""))})
					+ EnginePin(TEXT("A6000000000000000000000000000005"), TEXT("SlotNodeName"), FFields{Name} + Default(TEXT("DefaultSlot"), TEXT("None")))
					+ EnginePin(TEXT("A6000000000000000000000000000006"), TEXT("BlendInTime"), FloatIn(TEXT("0.250000")))
					+ EnginePin(TEXT("A6000000000000000000000000000007"), TEXT("BlendOutTime"), FloatIn(TEXT("0.250000")))
					+ EnginePin(TEXT("A6000000000000000000000000000008"), TEXT("InPlayRate"), FloatIn(TEXT("1.000000")))
					+ EnginePin(TEXT("A6000000000000000000000000000009"), TEXT("LoopCount"), FFields{Int} + Default(TEXT("1")))
					+ EnginePin(TEXT("A600000000000000000000000000000A"), TEXT("BlendOutTriggerTime"), FloatIn(TEXT("-1.000000")))
					+ EnginePin(TEXT("A600000000000000000000000000000B"), TEXT("InTimeToStartMontageAt"), FloatIn(TEXT("0.000000")))
					+ EnginePin(TEXT("A600000000000000000000000000000C"), TEXT("ReturnValue"), {Output, Object, SubObject(MontageClass)}) + EndObject},
			{"a blend structure passed by const reference",
				SelfCallHead(TEXT("K2Node_CallFunction_6"), TEXT("Montage_PlayWithBlendIn"), false) + ImpureCallPins(TEXT("A70000000000000000000000000000"), AnimInstanceClass)
					+ EnginePin(TEXT("A7000000000000000000000000000004"), TEXT("MontageToPlay"), {Object, SubObject(MontageClass)})
					+ EnginePin(TEXT("A7000000000000000000000000000005"), TEXT("BlendIn"),
						{Struct, SubObject(TEXT("\"/Script/CoreUObject.ScriptStruct'/Script/Engine.AlphaBlendArgs'\"")), Reference, Const, Ignored})
					+ EnginePin(TEXT("A7000000000000000000000000000006"), TEXT("InPlayRate"), FloatIn(TEXT("1.000000")))
					+ EnginePin(TEXT("A7000000000000000000000000000007"), TEXT("ReturnValueType"),
						FFields{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMontagePlayReturnType'\""))} + Default(TEXT("MontageLength")))
					+ EnginePin(TEXT("A7000000000000000000000000000008"), TEXT("InTimeToStartMontageAt"), FloatIn(TEXT("0.000000")))
					+ EnginePin(TEXT("A7000000000000000000000000000009"), TEXT("bStopAllMontages"), FFields{Bool} + Default(TEXT("true")))
					+ EnginePin(TEXT("A700000000000000000000000000000A"), TEXT("ReturnValue"), FloatOut) + EndObject},
			{"const parameters by value: a name, a double, two enumerations without defaults",
				SelfCallHead(TEXT("K2Node_CallFunction_7"), TEXT("RequestTransitionEvent"), false) + ImpureCallPins(TEXT("A80000000000000000000000000000"), AnimInstanceClass)
					+ EnginePin(TEXT("A8000000000000000000000000000004"), TEXT("EventName"), FFields{Name, Const} + Default(TEXT("Jump"), TEXT("None")))
					+ EnginePin(TEXT("A8000000000000000000000000000005"), TEXT("RequestTimeout"), FFields{Real, Double, Const} + Default(TEXT("0.5"), TEXT("0.0")))
					+ EnginePin(TEXT("A8000000000000000000000000000006"), TEXT("QueueMode"),
						{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ETransitionRequestQueueMode'\"")), Const, Field(TEXT("DefaultValue"), TEXT("\"Unique\""))})
					+ EnginePin(TEXT("A8000000000000000000000000000007"), TEXT("OverwriteMode"),
						{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ETransitionRequestOverwriteMode'\"")), Const, Field(TEXT("DefaultValue"), TEXT("\"Append\""))})
					+ EnginePin(TEXT("A8000000000000000000000000000008"), TEXT("ReturnValue"), BoolOut) + EndObject},
			{"an enumeration in and an array out of a pure const call",
				SelfCallHead(TEXT("K2Node_CallFunction_8"), TEXT("GetActiveCurveNames"), true) + PureSelf(TEXT("A9000000000000000000000000000001"), true)
					+ EnginePin(TEXT("A9000000000000000000000000000002"), TEXT("CurveType"),
						{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EAnimCurveType'\"")), Field(TEXT("DefaultValue"), TEXT("\"MorphTargetCurve\""))})
					+ EnginePin(TEXT("A9000000000000000000000000000003"), TEXT("OutNames"), {Output, Name, Array}) + EndObject},
			{"the animation library's direction: a static pure call with const vector and rotator references",
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_9"), AnimationLibrary, TEXT("CalculateDirection"), true) + LibrarySelf(TEXT("B1000000000000000000000000000001"))
					+ EnginePin(TEXT("B1000000000000000000000000000002"), TEXT("Velocity"), ConstVectorRef)
					+ EnginePin(TEXT("B1000000000000000000000000000003"), TEXT("BaseRotation"),
						FFields{Struct, SubObject(TEXT("\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.Rotator'\"")), Reference, Const, Ignored} + Default(TEXT("0, 0, 0")))
					+ EnginePin(TEXT("B1000000000000000000000000000004"), TEXT("ReturnValue"), FloatOut) + EndObject},
			{"defaults the function's metadata gives its parameters, as written there",
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_10"), AnimationLibrary, TEXT("K2_TwoBoneIK"), true) + LibrarySelf(TEXT("B2000000000000000000000000000001"))
					+ EnginePin(TEXT("B2000000000000000000000000000002"), TEXT("RootPos"), ConstVectorRef)
					+ EnginePin(TEXT("B2000000000000000000000000000003"), TEXT("JointPos"), ConstVectorRef)
					+ EnginePin(TEXT("B2000000000000000000000000000004"), TEXT("EndPos"), ConstVectorRef)
					+ EnginePin(TEXT("B2000000000000000000000000000005"), TEXT("JointTarget"), ConstVectorRef)
					+ EnginePin(TEXT("B2000000000000000000000000000006"), TEXT("Effector"), ConstVectorRef)
					+ EnginePin(TEXT("B2000000000000000000000000000007"), TEXT("OutJointPos"), FFields{Output, Struct, SubObject(VectorStructPath)} + Default(TEXT("0, 0, 0")))
					+ EnginePin(TEXT("B2000000000000000000000000000008"), TEXT("OutEndPos"), FFields{Output, Struct, SubObject(VectorStructPath)} + Default(TEXT("0, 0, 0")))
					+ EnginePin(TEXT("B2000000000000000000000000000009"), TEXT("bAllowStretching"), FFields{Bool} + Default(TEXT("false")))
					+ EnginePin(TEXT("B200000000000000000000000000000A"), TEXT("StartStretchRatio"), FloatIn(TEXT("1.0")))
					+ EnginePin(TEXT("B200000000000000000000000000000B"), TEXT("MaxStretchScale"), FloatIn(TEXT("1.2"))) + EndObject},
			{"a skeletal mesh component's call on a component target",
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_11"), *(FString(Engine) + TEXT("SkeletalMeshComponent")), TEXT("PlayAnimation"), false)
					+ ImpureCallPins(TEXT("B30000000000000000000000000000"), MeshComponentClass)
					+ EnginePin(TEXT("B3000000000000000000000000000004"), TEXT("NewAnimToPlay"), {Object, SubObject(TEXT("\"/Script/CoreUObject.Class'/Script/Engine.AnimationAsset'\""))})
					+ EnginePin(TEXT("B3000000000000000000000000000005"), TEXT("bLooping"), FFields{Bool} + Default(TEXT("true"), TEXT("false"))) + EndObject},
			{"an enum class default of the component",
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_12"), *(FString(Engine) + TEXT("SkeletalMeshComponent")), TEXT("ResetAnimInstanceDynamics"), false)
					+ ImpureCallPins(TEXT("B40000000000000000000000000000"), MeshComponentClass)
					+ EnginePin(TEXT("B4000000000000000000000000000004"), TEXT("InTeleportType"),
						FFields{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ETeleportType'\""))} + Default(TEXT("ResetPhysics"))) + EndObject},
			{"a montage's own pure function",
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_13"), *(FString(Engine) + TEXT("AnimMontage")), TEXT("GetSectionName"), true)
					+ EnginePin(TEXT("B5000000000000000000000000000001"), TEXT("self"), {Target, Object, SubObject(MontageClass)})
					+ EnginePin(TEXT("B5000000000000000000000000000002"), TEXT("SectionIndex"), FFields{Int} + Default(TEXT("0")))
					+ EnginePin(TEXT("B5000000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output, Name} + Default(TEXT("None"))) + EndObject},
			{"a class parameter of the anim instance's kind",
				SelfCallHead(TEXT("K2Node_CallFunction_14"), TEXT("GetLinkedAnimLayerInstanceByClass"), true) + PureSelf(TEXT("B6000000000000000000000000000001"), true)
					+ EnginePin(TEXT("B6000000000000000000000000000002"), TEXT("InClass"), {Field(TEXT("PinType.PinCategory"), TEXT("\"class\"")), Wrapper, SubObject(AnimInstanceClass)})
					+ EnginePin(TEXT("B6000000000000000000000000000003"), TEXT("bCheckForChildClass"), FFields{Bool} + Default(TEXT("false")))
					+ EnginePin(TEXT("B6000000000000000000000000000004"), TEXT("ReturnValue"), {Output, Object, SubObject(AnimInstanceClass)}) + EndObject},
			{"the owning component, which the anim instance's calls on its mesh start from",
				SelfCallHead(TEXT("K2Node_CallFunction_15"), TEXT("GetOwningComponent"), true) + PureSelf(TEXT("B7000000000000000000000000000001"), true)
					+ EnginePin(TEXT("B7000000000000000000000000000002"), TEXT("ReturnValue"), {Output, Object, SubObject(MeshComponentClass)}) + EndObject},
			{"a function 5.6.0 still reflects though deprecated, as old texts call it",
				SelfCallHead(TEXT("K2Node_CallFunction_16"), TEXT("GetLinkedAnimGraphInstancesByTag"), true) + PureSelf(TEXT("B8000000000000000000000000000001"), true)
					+ EnginePin(TEXT("B8000000000000000000000000000002"), TEXT("InTag"), FFields{Name} + Default(TEXT("None")))
					+ EnginePin(TEXT("B8000000000000000000000000000003"), TEXT("OutLinkedInstances"), {Output, Object, SubObject(AnimInstanceClass), Array}) + EndObject},
			{"the thread-safe update event the Blueprint implements",
				NodeTextTest::EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.AnimInstance"), TEXT("BlueprintThreadSafeUpdateAnimation"))
					+ EnginePin(TEXT("B9000000000000000000000000000001"), TEXT("OutputDelegate"),
						{Output, Field(TEXT("PinType.PinCategory"), TEXT("\"delegate\"")),
							Field(TEXT("PinType.PinSubCategoryMemberReference"),
								TEXT("(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.AnimInstance'\",MemberName=\"BlueprintThreadSafeUpdateAnimation\")"))})
					+ EnginePin(TEXT("B9000000000000000000000000000002"), TEXT("then"), {Output, Exec})
					+ EnginePin(TEXT("B9000000000000000000000000000003"), TEXT("DeltaTime"), FloatOut) + EndObject},
		};
	}
}

/**
 * An Animation Blueprint with a walk sequence: its anim graph, its event graph emptied, and (when built) a state
 * machine Idle -> Walk whose Idle state plays the walk:
 *
 *   [Entry] -> [Idle: Sequence Player 'A_Walk' -> Output] --(rule)--> [Walk]
 */
class AnimBlueprintCallsAndGettersTest : public testing::Test
{
protected:
	// A failed ASSERT here makes the test framework skip the test body, while TearDown still runs,
	// so the tests can use these members without checking them again.
	void SetUp() override
	{
		LoadEditorModules();
		// The parent class and the Blueprint class are both given: the asset has to be a
		// UAnimBlueprint to own an anim graph, and deriving from UAnimInstance is what lets self
		// calls find the montage and curve functions.
		Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Getters"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
		ASSERT_NE(Blueprint, nullptr);
		// The anim graph is taken as the first function graph. The tests rely on the same position
		// when they look for the state machine in a reloaded Blueprint.
		AnimGraph = Blueprint->FunctionGraphs[0];
		// The graph starts without nodes, so what a test later finds, exports or compiles there is
		// what it added itself.
		EventGraph = NodeTextTest::EmptyEventGraph(Blueprint);
		// The package path and object name matter: a pasted player refers to the sequence as
		// /Game/A_Walk.A_Walk. RF_Public allows the Blueprint to refer to it from another package,
		// and RF_Standalone keeps it from garbage collection while nothing else refers to it.
		Walk = NewObject<UAnimSequence>(CreatePackage(TEXT("/Game/A_Walk")), TEXT("A_Walk"), RF_Public | RF_Standalone);
	}

	// Every test uses the same package names, so they are unloaded for the next one to start
	// afresh. BP_UpperBody is made only by the blend profile test, but is unloaded by name here
	// after each test.
	void TearDown() override
	{
		UnloadTestPackage(TEXT("/Game/ABP_Getters"));
		UnloadTestPackage(TEXT("/Game/A_Walk"));
		UnloadTestPackage(TEXT("/Game/BP_UpperBody"));
	}

	// Fills Machine, Idle, Player, Transition and Rule, which are null until then. It is not part
	// of SetUp because the tests of plain calls and events work in the event graph alone.
	void BuildStateMachine()
	{
		Machine = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph);
		// Without this link the machine would not feed the output pose, and a compile drops what
		// nothing reads, so the rules inside it would go unchecked.
		Machine->FindPinChecked(TEXT("Pose"), EGPD_Output)->MakeLinkTo(FindTestNode<UAnimGraphNode_Root>(AnimGraph)->FindPinChecked(TEXT("Result")));
		UAnimationStateMachineGraph* MachineGraph = Machine->EditorStateMachineGraph;
		Idle = AddTestNode<UAnimStateNode>(MachineGraph);
		// The state names end up in getter titles and menu entries, such as "Get Relevant Anim
		// Time Remaining (Idle)" and "State Weight (Walk)", which the tests compare literally.
		Idle->OnRenameNode(TEXT("Idle"));
		UAnimStateNode* WalkState = AddTestNode<UAnimStateNode>(MachineGraph);
		WalkState->OnRenameNode(TEXT("Walk"));
		// The link from the entry node is what makes Idle the state the machine starts in.
		MachineGraph->EntryNode->Pins[0]->MakeLinkTo(Idle->GetInputPin());
		Player = AddTestNode<UAnimGraphNode_SequencePlayer>(Idle->GetBoundGraph());
		// The asset gives the player its name in getter titles, "A_Walk Asset" and "Time Remaining
		// (ratio) (A_Walk)". It is also what a time getter needs: one test removes it to get the
		// compile message.
		Player->SetAnimationAsset(Walk);
		Player->FindPinChecked(TEXT("Pose"), EGPD_Output)->MakeLinkTo(Cast<UAnimationStateGraph>(Idle->GetBoundGraph())->GetResultNode()->Pins[0]);
		Transition = AddTestNode<UAnimStateTransitionNode>(MachineGraph);
		// The order of the arguments is the direction: Idle is the previous state, which the save
		// test reads back through GetPreviousState, and the transition is titled "Idle to Walk".
		Transition->CreateConnections(Idle, WalkState);
		// The rule graph comes with the transition node. It is kept by its own class because the
		// tests need GetResultNode, which a plain UEdGraph does not have.
		Rule = Cast<UAnimationTransitionGraph>(Transition->GetBoundGraph());
		ASSERT_NE(Rule, nullptr);
	}

	// As a member it is constructed before SetUp and destroyed after TearDown, so every package of
	// a test is made and unloaded within its lifetime.
	FScopedTestProject Project;
	// The pointers below own nothing. A test that saves and reloads sets this one to the reloaded
	// asset; the others still point at the nodes from before the save and must not be used for the
	// reloaded Blueprint.
	UAnimBlueprint* Blueprint = nullptr;
	UEdGraph* AnimGraph = nullptr;
	UEdGraph* EventGraph = nullptr;
	UAnimSequence* Walk = nullptr;
	UAnimGraphNode_StateMachine* Machine = nullptr;
	UAnimStateNode* Idle = nullptr;
	UAnimGraphNode_SequencePlayer* Player = nullptr;
	UAnimStateTransitionNode* Transition = nullptr;
	UAnimationTransitionGraph* Rule = nullptr;
};

// Takes each row through text, node and text again, and compares only pin records, so other
// properties that the export may write on a node do not matter here.
TEST_F(AnimBlueprintCallsAndGettersTest, PastedAnimationCallsKeepEveryPinRecordTheEditorWrites)
{
	using namespace AnimBlueprintCallsAndGetters;
	for (const FTextCase& Case : AnimationCallTexts())
	{
		SCOPED_TRACE(Case.Why);
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(EventGraph, Case.Text);
		// A row that gives no node, or more than one, ends the whole test, because the line after
		// it dereferences the first element.
		ASSERT_EQ(Pasted.Num(), 1);
		UEdGraphNode* Node = *Pasted.CreateConstIterator();
		ASSERT_TRUE(Node->IsA<UK2Node_CallFunction>() || Node->IsA<UK2Node_Event>());
		// Null for the event row. The next check lets that through with !Call, while a call must
		// resolve its function: pins could be kept from the text even when the function is not
		// found.
		const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node);
		EXPECT_TRUE(!Call || Call->GetTargetFunction()) << "the call finds its function";
		// The difference text is empty when all records agree. Comparing it with "" as std::string
		// makes a failure print the differing fields in readable form.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Case.Text), RecordsOf(NodeTextTest::ExportText({Node}))))), "");
		// Leaves the graph empty for the next row, so no earlier node can influence its paste.
		Node->DestroyNode();
	}
}

namespace AnimBlueprintCallsAndGetters
{
	const TCHAR* const MathLibrary = TEXT("/Script/Engine.KismetMathLibrary");

	// Builds the field for one end of a link. Links is "node name, space, pin id", and the list
	// form keeps a comma after its entry: "K2Node_CallFunction_0 C2...02" becomes
	// "(K2Node_CallFunction_0 C2...02,)". The pin at the other end has to name this one in the
	// same way.
	TPair<FString, FString> LinkedTo(const TCHAR* Links)
	{
		return {TEXT("LinkedTo"), FString::Printf(TEXT("(%s,)"), Links)};
	}

	/** A node reference as the editor writes it: the class, then the path (a path relative to the copied nodes for one copied along). */
	FString NodeReference(const TCHAR* ClassName, const FString& Path)
	{
		// With AnimStateNode and a path P this gives "/Script/AnimGraph.AnimStateNode'P'", quotes
		// included. The class has to be one of the AnimGraph module, since that prefix is fixed.
		return FString::Printf(TEXT("\"/Script/AnimGraph.%s'%s'\""), ClassName, *Path);
	}

	/** "float < float" of the math library, its A linked from a getter, its B holding Limit, its result linked to the OR. */
	FString LessCall(const TCHAR* NodeName, const TCHAR* IdPrefix, const TCHAR* FromGetter, const TCHAR* Limit, const TCHAR* ToOr)
	{
		// Here the prefix lacks only the last digit of the pin id, unlike the two digits of
		// ImpureCallPins: the prefix ending in zeros plus "2" is the id of A, and "4" that of the
		// result. Callers write those full ids in the links that point back at this node.
		const auto Id = [IdPrefix](const TCHAR* Suffix) { return FString(IdPrefix) + Suffix; };
		return NodeTextTest::CallHead(NodeName, MathLibrary, TEXT("Less_DoubleDouble"), true)
			+ EnginePin(*Id(TEXT("1")), TEXT("self"),
				{Target, Object, SubObject(*ClassPath(MathLibrary)), Field(TEXT("DefaultObject"), TEXT("\"/Script/Engine.Default__KismetMathLibrary\"")), Hidden})
			+ EnginePin(*Id(TEXT("2")), TEXT("A"), FFields{Real, Double} + Default(TEXT("0.0")) + FFields{LinkedTo(FromGetter)})
			+ EnginePin(*Id(TEXT("3")), TEXT("B"), FFields{Real, Double} + Default(Limit, TEXT("0.0")))
			+ EnginePin(*Id(TEXT("4")), TEXT("ReturnValue"), FFields{Output, Bool} + Default(TEXT("false")) + FFields{LinkedTo(ToOr)}) + EndObject;
	}

	/**
	 * A transition rule as the editor writes it: the old time-remaining getter of the source state's player and the
	 * Anim Getter of the state's most relevant animation, each compared with a limit, either enough.
	 *
	 *   [A_Walk Asset: TimeRemaining (ratio)] -> [< 0.1] --\
	 *                                                      [OR] -> (result, wired after the paste)
	 *   [Get Relevant Anim Time Remaining (Idle)] -> [< 0.25] --/
	 */
	FString RuleText(const FString& PlayerPath, const FString& MachinePath, const FString& StatePath)
	{
		// Links are written at both ends, so the ids have to agree in pairs: C1..01 with C2..02,
		// C2..04 with C4..02, C3..04 with C5..02, and C5..04 with C4..03. A change to one id needs
		// the same change at its partner. Some links name a block that comes later in the text, so
		// they can be resolved only once all nodes exist. The OR's result carries no link because
		// the rule's result node is not among the copied nodes.
		return FString(TEXT("Begin Object Class=/Script/AnimGraph.K2Node_TransitionRuleGetter Name=\"K2Node_TransitionRuleGetter_0\"\n"))
			+ TEXT("   GetterType=AnimationAsset_GetTimeFromEndFraction\n")
			+ TEXT("   AssociatedAnimAssetPlayerNode=") + NodeReference(TEXT("AnimGraphNode_SequencePlayer"), PlayerPath) + TEXT("\n")
			+ TEXT("   NodeGuid=C0000000000000000000000000000001\n")
			+ EnginePin(TEXT("C1000000000000000000000000000001"), TEXT("Output"),
				{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"TransitionRuleGetter\", \"AnimationAssetFractionalTimeRemaining\", \"TimeRemaining (ratio)\")")), Output, Real,
					Float, LinkedTo(TEXT("K2Node_CallFunction_0 C2000000000000000000000000000002"))})
			+ EndObject
			+ LessCall(TEXT("K2Node_CallFunction_0"), TEXT("C200000000000000000000000000000"), TEXT("K2Node_TransitionRuleGetter_0 C1000000000000000000000000000001"),
				TEXT("0.1"), TEXT("K2Node_CallFunction_2 C4000000000000000000000000000002"))
			+ TEXT("Begin Object Class=/Script/AnimGraph.K2Node_AnimGetter Name=\"K2Node_AnimGetter_0\"\n")
			+ TEXT("   SourceNode=") + NodeReference(TEXT("AnimGraphNode_StateMachine"), MachinePath) + TEXT("\n")
			+ TEXT("   SourceStateNode=") + NodeReference(TEXT("AnimStateNode"), StatePath) + TEXT("\n")
			+ TEXT("   GetterClass=\"/Script/CoreUObject.Class'/Script/Engine.AnimInstance'\"\n")
			+ TEXT("   SourceAnimBlueprint=\"/Script/Engine.AnimBlueprint'/Game/ABP_Getters.ABP_Getters'\"\n")
			// The editor writes the title it formatted, in the form of a formatted text.
			+ TEXT("   CachedTitle=LOCGEN_FORMAT_ORDERED(NSLOCTEXT(\"K2Node_AnimGetter\", \"NodeTitle\", \"{0} ({1})\"), ")
			+ TEXT("\"Get Relevant Anim Time Remaining\", \"Idle\")\n")
			+ TEXT("   Contexts(0)=\"Transition\"\n")
			+ TEXT("   bDefaultsToPureFunc=True\n")
			+ TEXT("   FunctionReference=(MemberName=\"GetRelevantAnimTimeRemaining\",bSelfContext=True)\n")
			+ TEXT("   NodeGuid=C0000000000000000000000000000002\n")
			+ PureSelf(TEXT("C3000000000000000000000000000001"), false)
			+ EnginePin(TEXT("C3000000000000000000000000000002"), TEXT("MachineIndex"), FFields{Int, Hidden} + Default(TEXT("0")))
			+ EnginePin(TEXT("C3000000000000000000000000000003"), TEXT("StateIndex"), FFields{Int, Hidden} + Default(TEXT("0")))
			+ EnginePin(TEXT("C3000000000000000000000000000004"), TEXT("ReturnValue"), FloatOut + FFields{LinkedTo(TEXT("K2Node_CallFunction_1 C5000000000000000000000000000002"))})
			+ EndObject
			+ LessCall(TEXT("K2Node_CallFunction_1"), TEXT("C500000000000000000000000000000"), TEXT("K2Node_AnimGetter_0 C3000000000000000000000000000004"),
				TEXT("0.25"), TEXT("K2Node_CallFunction_2 C4000000000000000000000000000003"))
			+ NodeTextTest::CallHead(TEXT("K2Node_CallFunction_2"), MathLibrary, TEXT("BooleanOR"), true)
			+ EnginePin(TEXT("C4000000000000000000000000000001"), TEXT("self"),
				{Target, Object, SubObject(*ClassPath(MathLibrary)), Field(TEXT("DefaultObject"), TEXT("\"/Script/Engine.Default__KismetMathLibrary\"")), Hidden})
			+ EnginePin(TEXT("C4000000000000000000000000000002"), TEXT("A"), FFields{Bool} + Default(TEXT("false")) + FFields{LinkedTo(TEXT("K2Node_CallFunction_0 C2000000000000000000000000000004"))})
			+ EnginePin(TEXT("C4000000000000000000000000000003"), TEXT("B"), FFields{Bool} + Default(TEXT("false")) + FFields{LinkedTo(TEXT("K2Node_CallFunction_1 C5000000000000000000000000000004"))})
			+ EnginePin(TEXT("C4000000000000000000000000000004"), TEXT("ReturnValue"), FFields{Output, Bool} + Default(TEXT("false"))) + EndObject;
	}

	/** Each node of the graph as "title: pin <- linked node.pin, ...", sorted, for a comparison before and after a save. */
	FString DescribeGraph(const UEdGraph* Graph)
	{
		// Nodes are described by title and pin name, not by object name or id. A line reads "T: A
		// - U.Output, ReturnValue - V.A", and a link appears twice, once under each of its nodes.
		TArray<FString> Lines;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			TArray<FString> Links;
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					Links.Add(Pin->PinName.ToString() + TEXT(" - ") + Linked->GetOwningNode()->GetNodeTitle(ENodeTitleType::ListView).ToString() + TEXT(".") + Linked->PinName.ToString());
				}
			}
			Lines.Add(Node->GetNodeTitle(ENodeTitleType::ListView).ToString() + TEXT(": ") + FString::Join(Links, TEXT(", ")));
		}
		// Sorting makes the order of the nodes in the graph irrelevant. Nodes with the same title,
		// such as the two comparisons, are still told apart by what they are linked to.
		Lines.Sort();
		return FString::Join(Lines, TEXT("\n"));
	}
}

// Follows one rule through paste, export, compile, save and reload. The order matters: the export
// is compared before the test adds its own link, and the graph is described after that link so
// that the saved state is what gets compared.
TEST_F(AnimBlueprintCallsAndGettersTest, ATransitionRuleOfGettersPastesWholeCompilesAndSurvivesASave)
{
	using namespace AnimBlueprintCallsAndGetters;
	BuildStateMachine();
	// The player, the machine and the state are not in the pasted text, so they are named by their
	// full object paths, taken from the live nodes.
	const FString Text = RuleText(Player->GetPathName(), Machine->GetPathName(), Idle->GetPathName());
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Rule, Text);
	// Two getters, two comparisons and one OR.
	ASSERT_EQ(Pasted.Num(), 5) << "every block is a node";
	EXPECT_EQ(NodeTextTest::LinkEnds(Pasted), 8) << "four links, each seen from both ends";
	UK2Node_TransitionRuleGetter* OldGetter = Cast<UK2Node_TransitionRuleGetter>(NodeTextTest::FindNamed(Pasted, TEXT("K2Node_TransitionRuleGetter_0")));
	UK2Node_AnimGetter* Getter = Cast<UK2Node_AnimGetter>(NodeTextTest::FindNamed(Pasted, TEXT("K2Node_AnimGetter_0")));
	// Guards the dereferences below; a name that is not found, or a node of the wrong class, gives
	// null.
	ASSERT_TRUE(OldGetter && Getter);
	EXPECT_EQ(OldGetter->AssociatedAnimAssetPlayerNode.Get(), Player);
	EXPECT_EQ(Getter->SourceNode.Get(), Machine);
	EXPECT_EQ(Getter->SourceStateNode.Get(), Idle);
	// The two getters build their titles from different nodes: the old one names the asset of its
	// player, the new one fills "{0} ({1})" with the function's title and the source state.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*OldGetter->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "A_Walk Asset");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Getter->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "Get Relevant Anim Time Remaining (Idle)");

	// Written back: every pin record field by field, every member the text gave.
	TArray<UEdGraphNode*> PastedNodes = Pasted.Array();
	// Exported before the OR is wired to the rule's result: that link would add a LinkedTo field
	// to the OR's output which the pasted text does not have, and the comparison would fail.
	const FString Written = NodeTextTest::ExportText(PastedNodes);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Text), RecordsOf(Written)))), "");
	TArray<FString> Lines;
	Text.ParseIntoArrayLines(Lines);
	// Looks for the property lines of the text, such as GetterType, SourceNode and NodeGuid, in
	// the written text. The Begin and End lines are left out, and the CustomProperties lines hold
	// the pins, which were compared field by field above.
	for (const FString& Line : Lines)
	{
		// The cached title is read as what it displays and written so: the stand-in keeps no record of how a text was formatted.
		if (!Line.StartsWith(TEXT("Begin")) && !Line.StartsWith(TEXT("End")) && !Line.Contains(TEXT("CustomProperties")) && !Line.StartsWith(TEXT("   CachedTitle=")))
		{
			// The added line break makes the whole end of the line count, so a longer value with
			// the same beginning does not pass. The case option is needed because Contains ignores
			// case unless told otherwise.
			EXPECT_TRUE(Written.Contains(Line + TEXT("\n"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Line);
		}
	}
	EXPECT_TRUE(Written.Contains(TEXT("   CachedTitle=\"Get Relevant Anim Time Remaining (Idle)\"\n"), ESearchCase::CaseSensitive));

	// Makes the rule depend on the pasted nodes. Without it the compile would prune them, and an
	// empty message list would say nothing about the getters.
	NodeTextTest::FindNamed(Pasted, TEXT("K2Node_CallFunction_2"))->FindPinChecked(TEXT("ReturnValue"))->MakeLinkTo(Rule->GetResultNode()->FindPinChecked(TEXT("bCanEnterTransition")));
	// An empty string means that the compile reported nothing. It has to hold before the save, so
	// that a later message can be put down to the reload.
	ASSERT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))), "");
	const FString Described = DescribeGraph(Rule);

	UAnimBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	Blueprint = Reloaded;
	// Walks down from the reloaded asset, from machine to transition to rule graph, because the
	// members of the fixture belong to the nodes from before the save.
	const UAnimGraphNode_StateMachine* ReloadedMachine = FindTestNode<UAnimGraphNode_StateMachine>(Reloaded->FunctionGraphs[0]);
	ASSERT_NE(ReloadedMachine, nullptr);
	const UAnimStateTransitionNode* ReloadedTransition = FindTestNode<UAnimStateTransitionNode>(ReloadedMachine->EditorStateMachineGraph);
	ASSERT_NE(ReloadedTransition, nullptr);
	const UEdGraph* ReloadedRule = ReloadedTransition->GetBoundGraph();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeGraph(ReloadedRule))), std::string(TCHAR_TO_UTF8(*Described)));
	const UK2Node_TransitionRuleGetter* ReloadedOldGetter = FindTestNode<UK2Node_TransitionRuleGetter>(ReloadedRule);
	const UK2Node_AnimGetter* ReloadedGetter = FindTestNode<UK2Node_AnimGetter>(ReloadedRule);
	ASSERT_TRUE(ReloadedOldGetter && ReloadedGetter);
	// Found through the transition, so the checks below compare the getters' references with the
	// nodes of the reloaded graph itself. A reference that still led to the old Idle or its player
	// would differ here although its name is the same.
	const UAnimStateNode* ReloadedIdle = Cast<UAnimStateNode>(ReloadedTransition->GetPreviousState());
	ASSERT_NE(ReloadedIdle, nullptr);
	EXPECT_EQ(ReloadedOldGetter->AssociatedAnimAssetPlayerNode.Get(), FindTestNode<UAnimGraphNode_SequencePlayer>(ReloadedIdle->GetBoundGraph()));
	EXPECT_EQ(ReloadedOldGetter->GetterType, ETransitionGetter::AnimationAsset_GetTimeFromEndFraction);
	EXPECT_EQ(ReloadedGetter->SourceNode.Get(), ReloadedMachine);
	EXPECT_EQ(ReloadedGetter->SourceStateNode.Get(), ReloadedIdle);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(ReloadedGetter->Contexts, TEXT(",")))), "Transition");
	// A reference that was lost or restored only in part would show as an invalid getter in this
	// second compile.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Reloaded))), "");
}

// Covers references that do not lead outside the copied nodes: first getters pasted together with
// their player, then one getter whose player has no asset and one without any node, whose messages
// appear only when the rule reads them.
TEST_F(AnimBlueprintCallsAndGettersTest, GettersCopiedWithTheirPlayerReadTheCopyAndOnesWithoutANodeDoNotCompile)
{
	using namespace AnimBlueprintCallsAndGetters;
	BuildStateMachine();
	// A player copied with both getters of its time: the getters name it relative to the copied nodes.
	const FString Text = FString(TEXT("Begin Object Class=/Script/AnimGraph.AnimGraphNode_SequencePlayer Name=\"AnimGraphNode_SequencePlayer_0\"\n"))
		+ TEXT("   Node=(Sequence=\"/Script/Engine.AnimSequence'/Game/A_Walk.A_Walk'\")\n")
		+ EnginePin(TEXT("D1000000000000000000000000000001"), TEXT("Pose"), {Output, Struct, SubObject(TEXT("\"/Script/CoreUObject.ScriptStruct'/Script/Engine.PoseLink'\""))}) + EndObject
		+ TEXT("Begin Object Class=/Script/AnimGraph.K2Node_TransitionRuleGetter Name=\"K2Node_TransitionRuleGetter_0\"\n")
		+ TEXT("   GetterType=AnimationAsset_GetCurrentTime\n")
		+ TEXT("   AssociatedAnimAssetPlayerNode=") + NodeReference(TEXT("AnimGraphNode_SequencePlayer"), TEXT("AnimGraphNode_SequencePlayer_0")) + TEXT("\n")
		+ EnginePin(TEXT("D2000000000000000000000000000001"), TEXT("Output"),
			{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"TransitionRuleGetter\", \"AnimationAssetTimeElapsed\", \"CurrentTime\")")), Output, Real, Float})
		+ EndObject + TEXT("Begin Object Class=/Script/AnimGraph.K2Node_AnimGetter Name=\"K2Node_AnimGetter_0\"\n")
		+ TEXT("   SourceNode=") + NodeReference(TEXT("AnimGraphNode_SequencePlayer"), TEXT("AnimGraphNode_SequencePlayer_0")) + TEXT("\n")
		+ TEXT("   GetterClass=\"/Script/CoreUObject.Class'/Script/Engine.AnimInstance'\"\n   bDefaultsToPureFunc=True\n")
		+ TEXT("   FunctionReference=(MemberName=\"GetInstanceAssetPlayerTimeFromEndFraction\",bSelfContext=True)\n")
		+ PureSelf(TEXT("D3000000000000000000000000000001"), false)
		+ EnginePin(TEXT("D3000000000000000000000000000002"), TEXT("AssetPlayerIndex"), FFields{Int, Hidden} + Default(TEXT("0")))
		+ EnginePin(TEXT("D3000000000000000000000000000003"), TEXT("ReturnValue"), FloatOut) + EndObject;
	UEdGraph* IdleGraph = Idle->GetBoundGraph();
	// The second pass pastes the same names after the first copies were destroyed, so its getters
	// have to find the new player and not one left from the first pass.
	for (int32 Copy = 0; Copy < 2; ++Copy)
	{
		SCOPED_TRACE(Copy);
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(IdleGraph, Text);
		ASSERT_EQ(Pasted.Num(), 3);
		UAnimGraphNode_SequencePlayer* CopiedPlayer = nullptr;
		UK2Node_TransitionRuleGetter* OldGetter = nullptr;
		UK2Node_AnimGetter* Getter = nullptr;
		for (UEdGraphNode* Node : Pasted)
		{
			// A set gives no order to rely on, so the nodes are told apart by class. Each variable
			// keeps its first match, and a node of another class casts to null and leaves it
			// unchanged.
			CopiedPlayer = CopiedPlayer ? CopiedPlayer : Cast<UAnimGraphNode_SequencePlayer>(Node);
			OldGetter = OldGetter ? OldGetter : Cast<UK2Node_TransitionRuleGetter>(Node);
			Getter = Getter ? Getter : Cast<UK2Node_AnimGetter>(Node);
		}
		ASSERT_TRUE(CopiedPlayer && OldGetter && Getter);
		// Idle's graph already holds the original player, which plays the same asset. Comparing
		// the objects is therefore the only way to tell which of the two a getter reads.
		EXPECT_NE(CopiedPlayer, Player);
		EXPECT_EQ(OldGetter->AssociatedAnimAssetPlayerNode.Get(), CopiedPlayer) << "the player copied along is the one read";
		EXPECT_EQ(Getter->SourceNode.Get(), CopiedPlayer);
		// The text has no SourceAnimBlueprint line, so the value can only have been filled in by
		// the paste.
		EXPECT_EQ(Getter->SourceAnimBlueprint.Get(), Blueprint) << "a pasted getter belongs to the Blueprint it is pasted into";
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Getter->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "Time Remaining (ratio) (A_Walk)");
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*OldGetter->GetOutputPin()->PinFriendlyName.ToString())), "CurrentTime");
		for (UEdGraphNode* Node : Pasted)
		{
			// Restores Idle's graph to its original player, so that the compile messages checked
			// further down concern that player and the two getters added to the rule.
			Node->DestroyNode();
		}
	}

	// A time getter of a player without an asset, and an Anim Getter that lost its node, say so when compiled, once the
	// rule reads them: the compile prunes what nothing reads.
	Player->Node.SetSequence(nullptr);
	// Built by hand instead of pasted. The getter type and the player are set before
	// ReconstructNode, so that the rebuilt output pin matches the chosen getter.
	UK2Node_TransitionRuleGetter* OldGetter = AddTestNode<UK2Node_TransitionRuleGetter>(Rule);
	OldGetter->GetterType = ETransitionGetter::AnimationAsset_GetTimeFromEnd;
	OldGetter->AssociatedAnimAssetPlayerNode = Player;
	OldGetter->ReconstructNode();
	// The block names a function but neither a source node nor pins. The pins have to come from
	// the function, because the test links ReturnValue afterwards.
	const TSet<UEdGraphNode*> Orphan = NodeTextTest::Paste(Rule,
		FString(TEXT("Begin Object Class=/Script/AnimGraph.K2Node_AnimGetter Name=\"K2Node_AnimGetter_3\"\n   bDefaultsToPureFunc=True\n"))
			+ TEXT("   FunctionReference=(MemberName=\"GetInstanceAssetPlayerTimeFromEndFraction\",bSelfContext=True)\n") + EndObject);
	ASSERT_EQ(Orphan.Num(), 1);
	// Nothing reads the two getters yet, so only the player without an asset is reported. This
	// shows that the two extra messages below come from linking them and not from their mere
	// presence.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))), "Sequence Player  references an unknown Anim Sequence Base");
	UK2Node_CallFunction* Greater = AddTestNode<UK2Node_CallFunction>(Rule);
	// One comparison with two inputs brings both getters into the rule at once. The pins exist
	// only after the function is set and the node is reconstructed.
	Greater->SetFromFunction(FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetMathLibrary"))->FindFunctionByName(TEXT("Greater_DoubleDouble")));
	Greater->ReconstructNode();
	OldGetter->GetOutputPin()->MakeLinkTo(Greater->FindPinChecked(TEXT("A")));
	(*Orphan.CreateConstIterator())->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Greater->FindPinChecked(TEXT("B")));
	UEdGraphPin* CanEnter = Rule->GetResultNode()->FindPinChecked(TEXT("bCanEnterTransition"));
	// An input takes a single source, so whatever might be linked is removed before the comparison
	// becomes the one value the rule reads.
	CanEnter->BreakAllPinLinks();
	Greater->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(CanEnter);
	// The whole text is compared, so the order counts as well: first the player's message as
	// before, then the old getter's, then the one for the getter without a node, whose title shows
	// "(Invalid node)" in place of a source. The double spaces surround the node titles that the
	// messages insert.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))),
		"Sequence Player  references an unknown Anim Sequence Base\n"
		"Please replace  Animation Asset  with Get Relevant Anim Time Remaining.  Sequence Player  has no animation asset\n"
		"Time Remaining (ratio) (Invalid node)  contains invalid data. Please delete and recreate the node.");
}

// Counts the menu entries per Blueprint, then places some of them, to show that an entry carries
// the node it reads and refuses graphs where a getter has no place.
TEST_F(AnimBlueprintCallsAndGettersTest, TheMenuOffersEachAnimGetterOncePerNodeItReadsAndNoOldRuleGetter)
{
	BuildStateMachine();
	// A second Blueprint without a machine or a player serves as the base case: its entries can
	// only be getters that need no node.
	UBlueprint* Other = MakeTestBlueprint(TEXT("/Game/ABP_GettersOther"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
	// The argument asks for a synchronous search, so the registry is complete before the action
	// database is used.
	IAssetRegistry::GetChecked().SearchAllAssets(true);
	FBlueprintActionDatabase& Database = FBlueprintActionDatabase::Get();
	// The database is shared by the whole process. Both Blueprints were made in memory, and this
	// one got its nodes directly from the test, so their actions are collected again before they
	// are read.
	Database.RefreshAssetActions(Blueprint);
	Database.RefreshAssetActions(Other);
	// Entries groups the names by the asset that offers them, for the counts. ByName covers all
	// assets, and a later spawner replaces an earlier one of the same name. That happens with the
	// two getters that read no node, which both Blueprints offer, so ByName is used only for names
	// that contain a node of this Blueprint.
	TMap<const UObject*, TArray<FString>> Entries;
	TMap<FString, UBlueprintNodeSpawner*> ByName;
	for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : Database.GetAllActions())
	{
		for (UBlueprintNodeSpawner* Spawner : Entry.Value)
		{
			EXPECT_NE(Spawner->NodeClass.Get(), UK2Node_TransitionRuleGetter::StaticClass()) << "5.6.0 offers the old getter nowhere";
			if (Spawner->NodeClass.Get() == UK2Node_AnimGetter::StaticClass())
			{
				// The menu text is part of the spawner's UI description, which this call prepares
				// before it is read.
				const FString Name = Spawner->PrimeDefaultUiSpec().MenuName.ToString();
				Entries.FindOrAdd(Entry.Key.ResolveObjectPtr()).Add(Name);
				ByName.Add(Name, Spawner);
			}
		}
	}
	// Five asset player getters for the one player with an asset, six of the machine, nine per state (Idle, Walk),
	// five of the transition, two that read no node.
	ASSERT_TRUE(Entries.Contains(Blueprint));
	// The sum is 5 + 6 + 18 + 5 + 2 = 36. It is spelled out by kind so that another state or
	// player in BuildStateMachine can be followed here: one more state, for example, adds nine.
	EXPECT_EQ(Entries[Blueprint].Num(), 5 + 6 + 2 * 9 + 5 + 2);
	ASSERT_TRUE(Entries.Contains(Other));
	// Sorted because the order in which the database lists its spawners is not part of what is
	// tested.
	Entries[Other].Sort();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Entries[Other], TEXT("; ")))), "Was Anim Notify Name Triggered in Any State; Was Anim Notify Triggered in Any State")
		<< "a Blueprint without nodes to read is offered the getters that read none";
	// The machine is never renamed, so its title is read from the node instead of being written
	// into the expected text.
	const FString MachineTitle = Machine->GetNodeTitle(ENodeTitleType::ListView).ToString();
	// One name for each kind of source: a player, a state read for its relevant animation, a state
	// itself, a transition and the machine.
	for (const FString& Expected : {FString(TEXT("Time Remaining (ratio) (A_Walk)")), FString(TEXT("Get Relevant Anim Time Remaining (Idle)")),
			 FString(TEXT("State Weight (Walk)")), FString(TEXT("Get Transition Crossfade Duration (Idle to Walk)")), TEXT("Machine Weight (") + MachineTitle + TEXT(")")})
	{
		EXPECT_TRUE(ByName.Contains(Expected)) << TCHAR_TO_UTF8(*Expected);
	}

	// An entry places a getter bound to the node it names, its index pins hidden; the relevant-anim getters keep their context.
	ASSERT_TRUE(ByName.Contains(TEXT("Time Remaining (ratio) (A_Walk)")) && ByName.Contains(TEXT("Get Relevant Anim Time Remaining (Idle)")));
	// Invoke places a node in the rule graph, here without bindings and at the origin, and returns
	// it. The cast also catches a node of another class.
	const UK2Node_AnimGetter* TimeRemaining = Cast<UK2Node_AnimGetter>(ByName[TEXT("Time Remaining (ratio) (A_Walk)")]->Invoke(Rule, {}, FVector2D::ZeroVector));
	ASSERT_NE(TimeRemaining, nullptr);
	EXPECT_EQ(TimeRemaining->SourceNode.Get(), Player);
	EXPECT_EQ(TimeRemaining->GetterClass.Get(), UAnimInstance::StaticClass());
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribeDeclaredPins(TimeRemaining))), "in AssetPlayerIndex: int (hidden)\nout ReturnValue: real/float");
	const UK2Node_AnimGetter* Relevant = Cast<UK2Node_AnimGetter>(ByName[TEXT("Get Relevant Anim Time Remaining (Idle)")]->Invoke(Rule, {}, FVector2D::ZeroVector));
	ASSERT_NE(Relevant, nullptr);
	// A relevant-anim getter needs two references: the machine as its source node and the state
	// within it. The player getter above needs only the first.
	EXPECT_EQ(Relevant->SourceNode.Get(), Machine);
	EXPECT_EQ(Relevant->SourceStateNode.Get(), Idle);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Relevant->Contexts, TEXT(",")))), "Transition");
	// Both placed getters stay in the rule while it compiles, so placing them must not bring up a
	// message.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))), "");
	// Only anim graphs and transition rules take a getter.
	EXPECT_EQ(ByName[TEXT("Time Remaining (ratio) (A_Walk)")]->Invoke(Machine->EditorStateMachineGraph, {}, FVector2D::ZeroVector), nullptr);
	// A refused graph gives null and no node. The rule graph accepted the same spawner above, so
	// it is the kind of graph that decides.
	EXPECT_EQ(ByName[TEXT("Time Remaining (ratio) (A_Walk)")]->Invoke(EventGraph, {}, FVector2D::ZeroVector), nullptr);
	// TearDown does not list this package, so the test that made it unloads it.
	UnloadTestPackage(TEXT("/Game/ABP_GettersOther"));
}

// Goes through the reflected functions of four classes instead of a written list, builds one large
// event graph that uses each of them, and compares the complete compile output with the messages
// predicted from the functions' flags and metadata.
TEST_F(AnimBlueprintCallsAndGettersTest, EveryAddedFunctionPlacedInAnAnimBlueprintCompilesAsTheEngineWould)
{
	// The classes whose Blueprint-visible functions the catalogue declares, each with how many.
	const struct
	{
		const TCHAR* ClassPath;
		// An exact count, so a function that is missing or was added fails the test even if it
		// would compile. Inherited functions do not count for the class.
		int32 Functions;
	} Classes[] = {
		{TEXT("/Script/Engine.AnimInstance"), 110},
		{TEXT("/Script/Engine.SkeletalMeshComponent"), 93},
		{TEXT("/Script/Engine.AnimMontage"), 13},
		{TEXT("/Script/AnimGraphRuntime.KismetAnimationLibrary"), 10},
	};
	// Links below go through the schema, which may refuse a connection, where MakeLinkTo would
	// join any two pins. A pin with the wrong type therefore fails at the link.
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	// Every event is implemented; the calls run one after another from Blueprint Begin Play, and what a pure call
	// gives is set into a variable of its type, so that the compile keeps every call (it drops what nothing runs or reads).
	//   [Begin Play] -> [impure call] -> [Set Var_1 <- pure call] -> ...
	UEdGraphPin* Then = nullptr;
	// Appends a node to the chain: the last Then pin is linked to the node's execute pin, and the
	// node's own Then becomes the new end. Then is captured by reference so that the calls build
	// on each other. It is null until the Begin Play event has been found, which the first check
	// catches.
	const auto Run = [&Then, Schema](UEdGraphNode* Node)
	{
		ASSERT_NE(Then, nullptr);
		ASSERT_TRUE(Schema->TryCreateConnection(Then, Node->FindPinChecked(UEdGraphSchema_K2::PN_Execute)));
		Then = Node->FindPinChecked(UEdGraphSchema_K2::PN_Then);
	};
	const auto LinkInput = [Schema](UEdGraphPin* From, UEdGraphPin* To) { ASSERT_TRUE(Schema->TryCreateConnection(From, To)) << TCHAR_TO_UTF8(*To->PinName.ToString()); };
	// A variable of the pin's type, read into it or (for the result of a pure call) set from it.
	int32 Variables = 0;
	// Const and reference are properties of a parameter and not of a member variable, so they are
	// cleared from the copied type. The counter gives Var_0, Var_1 and so on, so names never
	// collide. The check is an EXPECT because an ASSERT cannot be used in a function that returns
	// a value.
	const auto AddVariable = [this, &Variables](const UEdGraphPin* Pin)
	{
		FEdGraphPinType Type = Pin->PinType;
		Type.bIsConst = false;
		Type.bIsReference = false;
		const FName Name(*FString::Printf(TEXT("Var_%d"), Variables++));
		EXPECT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, Name, Type));
		return Name;
	};
	// Calls are only collected during the walk over the classes and placed afterwards: the chain
	// starts at Begin Play, and that event may come up after functions that would need it.
	TArray<UFunction*> Calls;
	for (const auto& Owner : Classes)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Owner.ClassPath));
		UClass* Class = FindObject<UClass>(nullptr, Owner.ClassPath);
		ASSERT_NE(Class, nullptr);
		int32 Count = 0;
		// Without ExcludeSuper the functions of base classes would be counted and called as well,
		// for instance those a mesh component inherits.
		for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			// Tested before the callable flag, so a function that has both is implemented as an
			// event and not called. The count further down asks for either flag and counts such a
			// function once.
			if (It->HasAnyFunctionFlags(FUNC_BlueprintEvent))
			{
				UK2Node_Event* Event = AddTestNode<UK2Node_Event>(EventGraph);
				// The event has to know its function before it is reconstructed, since its pins
				// come from there. bOverrideFunction marks it as the implementation of the
				// parent's event.
				Event->EventReference.SetExternalMember(It->GetFName(), Class);
				Event->bOverrideFunction = true;
				Event->ReconstructNode();
				// Only Begin Play sets the start of the chain; any other event leaves Then as it
				// was.
				Then = It->GetFName() == TEXT("BlueprintBeginPlay") ? Event->FindPinChecked(UEdGraphSchema_K2::PN_Then) : Then;
			}
			else if (It->HasAnyFunctionFlags(FUNC_BlueprintCallable))
			{
				Calls.Add(*It);
			}
			Count += It->HasAnyFunctionFlags(FUNC_BlueprintEvent | FUNC_BlueprintCallable) ? 1 : 0;
		}
		EXPECT_EQ(Count, Owner.Functions);
	}
	TArray<FString> Expected;
	for (UFunction* Function : Calls)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Function->GetName()));
		UK2Node_CallFunction* Call = AddTestNode<UK2Node_CallFunction>(EventGraph);
		Call->SetFromFunction(Function);
		Call->ReconstructNode();
		// Stops at the first call that does not resolve, because its pins could not be trusted in
		// the steps below.
		ASSERT_EQ(Call->GetTargetFunction(), Function);
		// A call on a mesh component or a montage takes its target from the anim instance's owning component or current montage.
		const TCHAR* TargetFrom = Function->GetOwnerClass() == USkeletalMeshComponent::StaticClass() ? TEXT("GetOwningComponent")
			: Function->GetOwnerClass() == UAnimMontage::StaticClass()                              ? TEXT("GetCurrentActiveMontage")
																									  : nullptr;
		// Functions of the anim instance act on the Blueprint itself and the library's are static,
		// so for those TargetFrom is null. The source node is not put into the execution chain; it
		// is reached through the link to the target.
		if (TargetFrom)
		{
			UK2Node_CallFunction* Source = AddTestNode<UK2Node_CallFunction>(EventGraph);
			Source->SetFromFunction(UAnimInstance::StaticClass()->FindFunctionByName(TargetFrom));
			Source->ReconstructNode();
			LinkInput(Source->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue), Call->FindPinChecked(UEdGraphSchema_K2::PN_Self));
		}
		// A reference or an array needs a variable to work on, as the engine says of an unwired one.
		for (UEdGraphPin* Pin : TArray<UEdGraphPin*>(Call->Pins))
		{
			// The loop runs over a copy of the pin array, so linking cannot disturb it. Hidden
			// pins and the target linked above are skipped. CalculateDirection, for example, gets
			// two variables here: a vector for Velocity and a rotator for BaseRotation, both const
			// references.
			if (Pin->Direction == EGPD_Input && !Pin->bHidden && Pin->LinkedTo.IsEmpty() && (Pin->PinType.bIsReference || Pin->PinType.IsContainer()))
			{
				UK2Node_VariableGet* Get = AddTestNode<UK2Node_VariableGet>(EventGraph);
				// The variable is added first: the get node builds its pin from it, and that pin
				// bears the variable's name, which is how it is found below.
				const FName Variable = AddVariable(Pin);
				Get->VariableReference.SetSelfMember(Variable);
				Get->ReconstructNode();
				LinkInput(Get->FindPinChecked(Variable), Pin);
			}
		}
		// A pure call has no execution pins, so it cannot join the chain itself. It is kept by the
		// variable set node that reads it.
		if (!Call->IsNodePure())
		{
			Run(Call);
		}
		else
		{
			UEdGraphPin* Result = nullptr;
			for (UEdGraphPin* Pin : Call->Pins)
			{
				// Takes the first output in pin order, which need not be the return value:
				// K2_TwoBoneIK has only output parameters, and its OutJointPos serves. Reading one
				// output is enough to keep the call.
				Result = !Result && Pin->Direction == EGPD_Output ? Pin : Result;
			}
			ASSERT_NE(Result, nullptr);
			const FName Variable = AddVariable(Result);
			UK2Node_VariableSet* Set = AddTestNode<UK2Node_VariableSet>(EventGraph);
			Set->VariableReference.SetSelfMember(Variable);
			Set->ReconstructNode();
			LinkInput(Result, Set->FindPinChecked(Variable));
			// The set node has execution pins and takes the pure call's place in the chain.
			Run(Set);
		}
		// This condition and the next are independent, so a function may add one expected line,
		// two or none. The text is built from the function itself and must match the compiler's
		// wording exactly.
		if (Function->HasAnyFunctionFlags(FUNC_EditorOnly))
		{
			Expected.Add(FString::Printf(TEXT("Cannot use the editor function \"%s\" in this runtime Blueprint. Only for use in Editor Utility Blueprints and Blutilities."), *Function->GetName()));
		}
		if (Function->HasMetaData(TEXT("DeprecatedFunction")))
		{
			// The title comes from the placed node, while the name and the advice come from the
			// function and its metadata, as the warning shows all three.
			Expected.Add(FString::Printf(TEXT("%s : Usage of '%s' has been deprecated. %s"), *Call->GetNodeTitle(ENodeTitleType::ListView).ToString(), *Function->GetName(),
					*Function->GetMetaData(TEXT("DeprecationMessage"))));
		}
	}
	// Only the warnings the engine gives for a deprecated function: two linked-graph queries and the two AI resource locks;
	// and the error for the mesh component's one editor-only call, which a runtime Blueprint cannot run.
	EXPECT_EQ(Expected.Num(), 5);
	TArray<FString> Messages;
	NodeTextTest::Compile(Blueprint).ParseIntoArrayLines(Messages);
	// Both lists are sorted, so the order in which the compiler visits the nodes does not matter.
	// Any extra message still makes the texts differ.
	Messages.Sort();
	Expected.Sort();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Messages, TEXT("\n")))), std::string(TCHAR_TO_UTF8(*FString::Join(Expected, TEXT("\n")))));
}

// The profile sits on a transition deep inside the machine, so copying the machine alone has to
// carry it through the nested graphs, and saving has to keep it in the original and in the copy.
TEST_F(AnimBlueprintCallsAndGettersTest, ATransitionsBlendProfileIsCopiedPastedAndSaved)
{
	BuildStateMachine();
	// Made in a package of its own, like the walk sequence, because the copied text and the saved
	// Blueprint refer to it by path.
	UBlendProfile* UpperBody = NewObject<UBlendProfile>(CreatePackage(TEXT("/Game/BP_UpperBody")), TEXT("BP_UpperBody"), RF_Public | RF_Standalone);
	Transition->BlendProfileWrapper.SetSkeletonBlendProfile(UpperBody);

	// Copied with its machine: the wrapper writes only the profile (a skeleton's profile is its default kind).
	const FString Text = NodeTextTest::ExportText({Machine});
	// The full line up to its closing bracket is compared, so a second member written beside the
	// profile would fail the check.
	EXPECT_TRUE(Text.Contains(TEXT("   BlendProfileWrapper=(BlendProfile=\"/Script/Engine.BlendProfile'/Game/BP_UpperBody.BP_UpperBody'\")\n"), ESearchCase::CaseSensitive))
		<< TCHAR_TO_UTF8(*Text);
	// Created just before the paste, so that warnings logged earlier are not counted below.
	FLogCapture Log;
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(AnimGraph, Text);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "the transition reads its wrapper";
	// Only the machine itself is returned; the states and the transition inside it are reached
	// through its graph.
	ASSERT_EQ(Pasted.Num(), 1);
	const UAnimGraphNode_StateMachine* PastedMachine = Cast<UAnimGraphNode_StateMachine>(*Pasted.CreateConstIterator());
	ASSERT_NE(PastedMachine, nullptr);
	const UAnimStateTransitionNode* PastedTransition = FindTestNode<UAnimStateTransitionNode>(PastedMachine->EditorStateMachineGraph);
	ASSERT_NE(PastedTransition, nullptr);
	EXPECT_EQ(PastedTransition->BlendProfileWrapper.GetBlendProfile().Get(), UpperBody);

	UAnimBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	Blueprint = Reloaded;
	TArray<UAnimGraphNode_StateMachine*> Machines;
	Reloaded->FunctionGraphs[0]->GetNodesOfClass(Machines);
	// The original and the pasted copy, both saved in the same anim graph. The loop does not need
	// to know which is which, since both must hold the same profile.
	ASSERT_EQ(Machines.Num(), 2);
	for (const UAnimGraphNode_StateMachine* Each : Machines)
	{
		const UAnimStateTransitionNode* ReloadedTransition = FindTestNode<UAnimStateTransitionNode>(Each->EditorStateMachineGraph);
		ASSERT_NE(ReloadedTransition, nullptr);
		EXPECT_EQ(ReloadedTransition->BlendProfileWrapper.GetBlendProfile().Get(), UpperBody);
		// The text left the kind out because it is the default, so the copy has to arrive at it
		// without being told, and the save has to keep it.
		EXPECT_TRUE(ReloadedTransition->BlendProfileWrapper.UsesSkeletonBlendProfile());
	}
}
