/*
 * Checks that node text in the editor's form, once pasted and copied again, gives the same pin
 * records field by field. Tests write their texts as tables of cases, built from helpers that turn
 * an id, a name and a list of fields into one pin line. ExpectRecordsComeBack empties a graph,
 * pastes a case, may have the nodes make their pins again, exports them and compares the records
 * with the text or with a second text the case gives. Variables, functions and interfaces that a
 * text refers to must be added first, and compiled where the generated class has to know them. The
 * remaining tests read pins directly: their order, shown names, tool tips and settings.
 */
#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphUtilities.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_EaseFunction.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_GetDataTableRow.h"
#include "K2Node_Knot.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_SwitchName.h"
#include "K2Node_SwitchString.h"
#include "K2Node_VariableSet.h"
#include "Components/ActorComponent.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/Material.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "UObject/Interface.h"
#include <gtest/gtest.h>

// Node text in the editor's form is pasted and copied again: every field of every pin record must come back as the
// editor wrote it, so that a flag, a default or a sub-category the stand-in's pin building drops or makes up fails.
namespace PinRecordFields
{
	using namespace PinRecords;

	const FString VectorStruct = StructPath(TEXT("/Script/CoreUObject.Vector"));

	/** The hidden target of a static function of that library: its default object. */
	FString StaticTarget(const TCHAR* Id, const TCHAR* Library, const TCHAR* DefaultObject)
	{
		// Library is the class the pin is typed by, and DefaultObject is the object that stands in
		// the pin, written in quotes. A member function has an object to act on, so the tables
		// write its target by hand instead: typed by the class and marked as the target, but with
		// no default object and, as a rule, not hidden.
		return EnginePin(Id, TEXT("self"), {Object, SubObject(*ClassPath(Library)), Target, Field(TEXT("DefaultObject"), Quoted(DefaultObject)), Hidden});
	}

	const FString EndObject = TEXT("End Object\n");

	FString CallHead(const TCHAR* NodeName, const TCHAR* Owner, const TCHAR* Function, bool bPure)
	{
		// Forwards to the shared helper so that tests using this namespace can write CallHead
		// without qualifying it. A pure call is written without execution pins in the tables
		// below, and one that is not pure with them, so bPure and the pins that follow a head have
		// to agree.
		return NodeTextTest::CallHead(NodeName, Owner, Function, bPure);
	}

	/** One text of a table: nodes in the editor's form and what its records hold; Expected, when given, is what the copy holds instead. */
	struct FCase
	{
		// Why goes into the trace, so it is what tells a failed row from its neighbours. An empty
		// Expected means that Text is its own expectation; a row fills it in when the paste is
		// meant to change something, such as a wire that has to go.
		const TCHAR* Why;
		FString Text;
		FString Expected;
	};

	/** Print String in the editor's form: its world context has the fields WorldContext gives beyond its type. */
	FString PrintStringCall(const FFields& WorldContext)
	{
		// The node name and pin ids are fixed, so a test can wire something to the world context
		// by naming K2Node_CallFunction_1 and the id ending in 4. WorldContext is added after the
		// pin's type and const mark: Hidden for a Blueprint that knows its world, nothing for a
		// shown pin, or a LinkedTo field for a wired one. Two calls of this helper in one text
		// would repeat both names and ids.
		const TCHAR* const SystemLibrary = TEXT("/Script/Engine.KismetSystemLibrary");
		return CallHead(TEXT("K2Node_CallFunction_1"), SystemLibrary, TEXT("PrintString"), false)
			+ EnginePin(TEXT("B0000000000000000000000000000001"), TEXT("execute"), {Exec})
			+ EnginePin(TEXT("B0000000000000000000000000000002"), TEXT("then"), {Output, Exec})
			+ StaticTarget(TEXT("B0000000000000000000000000000003"), SystemLibrary, TEXT("/Script/Engine.Default__KismetSystemLibrary"))
			+ EnginePin(TEXT("B0000000000000000000000000000004"), TEXT("WorldContextObject"), FFields{Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Const} + WorldContext)
			+ EnginePin(TEXT("B0000000000000000000000000000005"), TEXT("InString"), FFields{String} + Default(TEXT("Hello")))
			+ EnginePin(TEXT("B0000000000000000000000000000006"), TEXT("bPrintToScreen"), FFields{Bool, Advanced} + Default(TEXT("true")))
			+ EnginePin(TEXT("B0000000000000000000000000000007"), TEXT("bPrintToLog"), FFields{Bool, Advanced} + Default(TEXT("true")))
			+ EnginePin(TEXT("B0000000000000000000000000000008"), TEXT("TextColor"),
				FFields{Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.LinearColor"))), Advanced} + Default(TEXT("(R=0.000000,G=0.660000,B=1.000000,A=1.000000)")))
			+ EnginePin(TEXT("B0000000000000000000000000000009"), TEXT("Duration"), FFields{Real, Float, Advanced} + Default(TEXT("2.000000")))
			+ EnginePin(TEXT("B000000000000000000000000000000A"), TEXT("Key"), FFields{Name, Const, Advanced} + Default(TEXT("None")))
			+ EndObject;
	}
}

/** An Actor Blueprint whose event graph starts empty. */
class PinRecordFieldsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Runs before the Blueprint is made, as the node classes and the graph schema the tests
		// use belong to editor modules. The same order is kept in the other fixtures and tests
		// that make Blueprints.
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_PinRecordFields%d"), Counter++), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		// Takes the starting events out, so the tests that read the whole graph or paste events
		// begin with no nodes of the Blueprint's own.
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
	}

	void TearDown() override
	{
		// TearDown also runs when SetUp stopped at a failed ASSERT, and then there is no Blueprint
		// to unload. Tests that make further Blueprints, interfaces or libraries unload those
		// themselves before they end.
		if (Blueprint)
		{
			UnloadTestPackage(*Blueprint->GetOutermost()->GetName());
		}
	}

	/** What happens to the pasted nodes before they are copied. */
	enum class EAfterPaste
	{
		// The pins are copied as the paste left them. This mode shows what the paste itself does
		// with the fields; the two others show what the nodes' own pin making produces.
		Nothing,
		/** The pasted values are cleared and the nodes make their pins again: the records show the values the nodes make. */
		MadeAgain,
		/** The nodes make their pins again, each taking over the value its pasted pin held unless that was the one it was made with. */
		Reconstructed,
	};

	/** Pastes each case's text into the emptied graph, copies the pasted nodes and checks every pin record field by field. */
	static void ExpectRecordsComeBack(UEdGraph* Into, const TArray<PinRecordFields::FCase>& Cases, EAfterPaste After = EAfterPaste::Nothing)
	{
		// Static and given a graph, so that tests can run cases in a function graph, a macro, a
		// material graph or the event graph of another Blueprint. The cases of a table run one
		// after the other in the same graph, and a failed comparison does not keep the next case
		// from running.
		for (const PinRecordFields::FCase& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			// Walks a copy of the list, because DestroyNode takes the node out of Into->Nodes and
			// would change the list under the loop. Emptying the graph first lets cases reuse node
			// names and pin ids without meeting nodes of the case before.
			for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Into->Nodes))
			{
				Node->DestroyNode();
			}
			const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Into, Case.Text);
			TSet<UObject*> Objects;
			for (UEdGraphNode* Node : Pasted)
			{
				// The conditional gives a temporary copy of the pin list, which is empty unless
				// the mode is MadeAgain. The copy holds the same pins, so clearing a value here
				// changes the node. It has to happen before ReconstructNode, which may carry an
				// old pin's value over to the new pin and would then hide the value the node makes
				// by itself.
				for (UEdGraphPin* Pin : After == EAfterPaste::MadeAgain ? Node->Pins : TArray<UEdGraphPin*>())
				{
					Pin->DefaultValue.Empty();
				}
				if (After != EAfterPaste::Nothing)
				{
					// Runs node by node while the pasted links are in place, so a node that types
					// its pins from a wire can still read what it is wired to.
					Node->ReconstructNode();
				}
				Objects.Add(Node);
			}
			FString Copied;
			FEdGraphUtilities::ExportNodesToText(Objects, Copied);
			// A row without an Expected text is compared with the text that was pasted, which
			// makes the usual check a round trip. Otherwise the copy is compared with the second
			// text, and the pasted one serves as input alone.
			const TMap<FString, PinRecordFields::FRecord> PastedRecords = PinRecordFields::RecordsOf(Case.Expected.IsEmpty() ? Case.Text : Case.Expected);
			// Without this, a text whose pin lines could not be read would give no records, and
			// the comparison below would have nothing to find a difference in.
			ASSERT_FALSE(PastedRecords.IsEmpty());
			// An empty description means no difference. Comparing it as a string makes a failure
			// print the fields that differ, not just that something did.
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*PinRecordFields::DescribeDifferences(PastedRecords, PinRecordFields::RecordsOf(Copied)))), "");
		}
	}

	// For the usual case of the fixture's own event graph, with the pins left as pasted. Tests
	// that want another graph or another mode call the static overload.
	void ExpectRecordsComeBack(const TArray<PinRecordFields::FCase>& Cases) { ExpectRecordsComeBack(Graph, Cases); }

	// Blueprint and Graph are set by SetUp for each test, Graph being the Blueprint's event graph.
	// Counter is shared by the tests of this fixture and by the extra assets they make, so a
	// number is used once whichever kind of asset takes it.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	static inline int32 Counter = 0;
};

// Covers calls to engine functions whose parameters are taken in different ways: by value, by
// const reference, as arrays, as objects and as outputs. In these tables Default with one text is
// a pin that still holds the value it was made with; with two texts the first is the value set by
// hand and the second the one the pin was made with.
TEST_F(PinRecordFieldsTest, PinsRecordTheDefaultTheyAreMadeWithAndTheFlagsOfTheirParameters)
{
	using namespace PinRecordFields;
	const TCHAR* const MathLibrary = TEXT("/Script/Engine.KismetMathLibrary");
	const TCHAR* const MathTarget = TEXT("/Script/Engine.Default__KismetMathLibrary");
	// Y of Make Vector holds 2.5 over a made value of 0.0, while X and Z hold 0.0 for both. A
	// number's spelling shows its source: a type's default reads 0.0, a declared one 1.000000.
	// Names, structures and arrays taken by const reference are marked Reference, Const and
	// Ignored, but a string taken that way is a plain input. Vectors and rotators still record 0,
	// 0, 0 there; other structures, such as the montage's blend settings, record nothing. A
	// declared object default of none is recorded as None without a value.
	const TArray<FCase> Cases = {
		{TEXT("a pure call: each input has its type's default, the output too, and one set by hand keeps the one it was made with"),
			CallHead(TEXT("K2Node_CallFunction_0"), MathLibrary, TEXT("MakeVector"), true) + StaticTarget(TEXT("A0000000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("A0000000000000000000000000000002"), TEXT("X"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("A0000000000000000000000000000003"), TEXT("Y"), FFields{Real, Double} + Default(TEXT("2.5"), TEXT("0.0")))
				+ EnginePin(TEXT("A0000000000000000000000000000004"), TEXT("Z"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("A0000000000000000000000000000005"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject},
		{TEXT("Print String in an Actor's Blueprint: declared defaults, the hidden const world context, the advanced inputs after the second, the const key"),
			PrintStringCall({Hidden})},
		{TEXT("an array passed by const reference holds no default; the outputs hold their type's"),
			CallHead(TEXT("K2Node_CallFunction_12"), MathLibrary, TEXT("MaxOfIntArray"), true) + StaticTarget(TEXT("C0000000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("C0000000000000000000000000000002"), TEXT("IntArray"), {Int, Array, Reference, Const, Ignored})
				+ EnginePin(TEXT("C0000000000000000000000000000003"), TEXT("IndexOfMaxValue"), FFields{Output, Int} + Default(TEXT("0")))
				+ EnginePin(TEXT("C0000000000000000000000000000004"), TEXT("MaxValue"), FFields{Output, Int} + Default(TEXT("0")))
				+ EndObject},
		{TEXT("a vector passed by const reference: its type's default, but none of its own"),
			CallHead(TEXT("K2Node_CallFunction_3"), MathLibrary, TEXT("FTruncVector"), true) + StaticTarget(TEXT("D0000000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("D0000000000000000000000000000002"), TEXT("InVector"), FFields{Struct, SubObject(*VectorStruct), Reference, Const, Ignored} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("D0000000000000000000000000000003"), TEXT("ReturnValue"),
					{Output, Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.IntVector")))})
				+ EndObject},
		{TEXT("a rotator passed by const reference to a function of another class: its type's default, none of its own, the target shown"),
			CallHead(TEXT("K2Node_CallFunction_4"), TEXT("/Script/Engine.Controller"), TEXT("SetControlRotation"), false)
				+ EnginePin(TEXT("D1000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("D1000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("D1000000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.Controller"))), Target})
				+ EnginePin(TEXT("D1000000000000000000000000000004"), TEXT("NewRotation"),
					FFields{Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Rotator"))), Reference, Const, Ignored} + Default(TEXT("0, 0, 0")))
				+ EndObject},
		{TEXT("a blackboard key: a name passed by const reference"),
			CallHead(TEXT("K2Node_CallFunction_5"), TEXT("/Script/AIModule.BlackboardComponent"), TEXT("GetValueAsBool"), true)
				+ EnginePin(TEXT("D2000000000000000000000000000001"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/AIModule.BlackboardComponent"))), Target})
				+ EnginePin(TEXT("D2000000000000000000000000000002"), TEXT("KeyName"), FFields{Name, Reference, Const, Ignored} + Default(TEXT("None")))
				+ EnginePin(TEXT("D2000000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output, Bool} + Default(TEXT("false")))
				+ EndObject},
		{TEXT("a skeletal mesh's bone and velocity both passed by const reference, the target shown"),
			CallHead(TEXT("K2Node_CallFunction_6"), TEXT("/Script/Engine.SkeletalMeshComponent"), TEXT("SetAllBodiesBelowLinearVelocity"), false)
				+ EnginePin(TEXT("D3000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("D3000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("D3000000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.SkeletalMeshComponent"))), Target})
				+ EnginePin(TEXT("D3000000000000000000000000000004"), TEXT("InBoneName"), FFields{Name, Reference, Const, Ignored} + Default(TEXT("None")))
				+ EnginePin(TEXT("D3000000000000000000000000000005"), TEXT("LinearVelocity"), FFields{Struct, SubObject(*VectorStruct), Reference, Const, Ignored} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("D3000000000000000000000000000006"), TEXT("bIncludeSelf"), FFields{Bool} + Default(TEXT("true")))
				+ EndObject},
		{TEXT("a montage made by the montage class's static function: the blend settings by const reference, the slot's name by value"),
			CallHead(TEXT("K2Node_CallFunction_7"), TEXT("/Script/Engine.AnimMontage"), TEXT("CreateSlotAnimationAsDynamicMontage_WithBlendSettings"), false)
				+ EnginePin(TEXT("D4000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("D4000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ StaticTarget(TEXT("D4000000000000000000000000000003"), TEXT("/Script/Engine.AnimMontage"), TEXT("/Script/Engine.Default__AnimMontage"))
				+ EnginePin(TEXT("D4000000000000000000000000000004"), TEXT("Asset"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.AnimSequenceBase")))})
				+ EnginePin(TEXT("D4000000000000000000000000000005"), TEXT("SlotNodeName"), FFields{Name} + Default(TEXT("DefaultSlot"), TEXT("None")))
				+ EnginePin(TEXT("D4000000000000000000000000000006"), TEXT("BlendInSettings"),
					{Struct, SubObject(*StructPath(TEXT("/Script/Engine.MontageBlendSettings"))), Reference, Const, Ignored})
				+ EnginePin(TEXT("D4000000000000000000000000000007"), TEXT("BlendOutSettings"),
					{Struct, SubObject(*StructPath(TEXT("/Script/Engine.MontageBlendSettings"))), Reference, Const, Ignored})
				+ EnginePin(TEXT("D4000000000000000000000000000008"), TEXT("InPlayRate"), FFields{Real, Float} + Default(TEXT("1.000000")))
				+ EnginePin(TEXT("D4000000000000000000000000000009"), TEXT("LoopCount"), FFields{Int} + Default(TEXT("1")))
				+ EnginePin(TEXT("D400000000000000000000000000000A"), TEXT("InBlendOutTriggerTime"), FFields{Real, Float} + Default(TEXT("-1.000000")))
				+ EnginePin(TEXT("D400000000000000000000000000000B"), TEXT("ReturnValue"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.AnimMontage")))})
				+ EndObject},
		{TEXT("projecting to the screen: the world position by const reference, the player a plain object (the header's const follows the type)"),
			CallHead(TEXT("K2Node_CallFunction_8"), TEXT("/Script/Engine.GameplayStatics"), TEXT("ProjectWorldToScreen"), true)
				+ StaticTarget(TEXT("D5000000000000000000000000000001"), TEXT("/Script/Engine.GameplayStatics"), TEXT("/Script/Engine.Default__GameplayStatics"))
				+ EnginePin(TEXT("D5000000000000000000000000000002"), TEXT("Player"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.PlayerController")))})
				+ EnginePin(TEXT("D5000000000000000000000000000003"), TEXT("WorldPosition"), FFields{Struct, SubObject(*VectorStruct), Reference, Const, Ignored} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("D5000000000000000000000000000004"), TEXT("ScreenPosition"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Vector2D")))})
				+ EnginePin(TEXT("D5000000000000000000000000000005"), TEXT("bPlayerViewportRelative"), FFields{Bool} + Default(TEXT("false")))
				+ EnginePin(TEXT("D5000000000000000000000000000006"), TEXT("ReturnValue"), FFields{Output, Bool} + Default(TEXT("false")))
				+ EndObject},
		{TEXT("a string passed by const reference is a plain input that holds a default"),
			CallHead(TEXT("K2Node_CallFunction_9"), TEXT("/Script/Engine.HUD"), TEXT("GetTextSize"), true)
				+ EnginePin(TEXT("D6000000000000000000000000000001"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.HUD"))), Target})
				+ EnginePin(TEXT("D6000000000000000000000000000002"), TEXT("Text"), {String, Field(TEXT("DefaultValue"), Quoted(TEXT("Score")))})
				+ EnginePin(TEXT("D6000000000000000000000000000003"), TEXT("OutWidth"), FFields{Output, Real, Float} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("D6000000000000000000000000000004"), TEXT("OutHeight"), FFields{Output, Real, Float} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("D6000000000000000000000000000005"), TEXT("Font"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.Font"))), Field(TEXT("AutogeneratedDefaultValue"), Quoted(TEXT("None")))})
				+ EnginePin(TEXT("D6000000000000000000000000000006"), TEXT("Scale"), FFields{Real, Float} + Default(TEXT("1.000000")))
				+ EndObject},
		{TEXT("stopping a montage: the blend by const reference, the montage a const object defaulting to none"),
			CallHead(TEXT("K2Node_CallFunction_10"), TEXT("/Script/Engine.AnimInstance"), TEXT("Montage_StopWithBlendOut"), false)
				+ EnginePin(TEXT("D7000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("D7000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("D7000000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.AnimInstance"))), Target})
				+ EnginePin(TEXT("D7000000000000000000000000000004"), TEXT("BlendOut"),
					{Struct, SubObject(*StructPath(TEXT("/Script/Engine.AlphaBlendArgs"))), Reference, Const, Ignored})
				+ EnginePin(TEXT("D7000000000000000000000000000005"), TEXT("Montage"),
					{Object, SubObject(*ClassPath(TEXT("/Script/Engine.AnimMontage"))), Const, Field(TEXT("AutogeneratedDefaultValue"), Quoted(TEXT("None")))})
				+ EndObject},
		{TEXT("a knot's input passes on what is wired in: no default of its own"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K2Node_Knot_0\"\n"))
				+ EnginePin(TEXT("E0000000000000000000000000000001"), TEXT("InputPin"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard"))), Ignored})
				+ EnginePin(TEXT("E0000000000000000000000000000002"), TEXT("OutputPin"), {Output, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard")))})
				+ EndObject},
	};
	// No mode is given, so the records are those of the paste itself. Changing a row means
	// changing the input and the expectation together, as the text is both.
	ExpectRecordsComeBack(Cases);
}

// Vector3f is a structure of its own beside the vector of doubles, yet its pins are expected to
// start from the same 0, 0, 0. The test looks at it as an input left alone, as an input set by
// hand and as an output.
TEST_F(PinRecordFieldsTest, FloatVectorPinsAreMadeWithTheVectorsDefault)
{
	using namespace PinRecordFields;
	const TCHAR* const StringLibrary = TEXT("/Script/Engine.KismetStringLibrary");
	const TCHAR* const StringTarget = TEXT("/Script/Engine.Default__KismetStringLibrary");
	const FString FloatVector = StructPath(TEXT("/Script/CoreUObject.Vector3f"));
	// Writes a call that turns a float vector into a string. IdPrefix is a pin id without its last
	// digit, and the helper adds 1, 2 and 3 for the target, the input and the result; two cases
	// need two prefixes just to keep their ids apart. Value is what the input records beyond its
	// type.
	const auto ToString = [&](const TCHAR* NodeName, const TCHAR* IdPrefix, const FFields& Value) {
		return CallHead(NodeName, StringLibrary, TEXT("Conv_Vector3fToString"), true)
			+ StaticTarget(*(FString(IdPrefix) + TEXT("1")), StringLibrary, StringTarget)
			+ EnginePin(*(FString(IdPrefix) + TEXT("2")), TEXT("InVec"), FFields{Struct, SubObject(*FloatVector)} + Value)
			+ EnginePin(*(FString(IdPrefix) + TEXT("3")), TEXT("ReturnValue"), {Output, String}) + EndObject;
	};
	// The first row has the zero vector both as value and as made value. The second has
	// 1.500000,-2.000000,0.250000 over 0, 0, 0, so it would fail if the paste put the zero back or
	// recorded the typed value as the made one.
	ExpectRecordsComeBack(Graph,
		{{TEXT("a float vector taken by value: the vector's zero"), ToString(TEXT("K2Node_CallFunction_0"), TEXT("A800000000000000000000000000000"), Default(TEXT("0, 0, 0")))},
			{TEXT("a float vector set by hand keeps its value and the zero it was made with"),
				ToString(TEXT("K2Node_CallFunction_1"), TEXT("A810000000000000000000000000000"), Default(TEXT("1.500000,-2.000000,0.250000"), TEXT("0, 0, 0")))}});
	// The mode clears the pasted values before the pins are made again, so the 0, 0, 0 of the
	// output and the false of the Boolean have to come from the node and cannot be left over from
	// the text.
	ExpectRecordsComeBack(Graph,
		{{TEXT("a float vector given back, made again: the vector's zero"),
			CallHead(TEXT("K2Node_CallFunction_12"), StringLibrary, TEXT("Conv_StringToVector3f"), true)
				+ StaticTarget(TEXT("A8200000000000000000000000000001"), StringLibrary, StringTarget)
				+ EnginePin(TEXT("A8200000000000000000000000000002"), TEXT("InString"), {String})
				+ EnginePin(TEXT("A8200000000000000000000000000003"), TEXT("OutConvertedVector"), FFields{Output, Struct, SubObject(*FloatVector)} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("A8200000000000000000000000000004"), TEXT("OutIsValid"), FFields{Output, Bool} + Default(TEXT("false")))
				+ EndObject}},
		EAfterPaste::MadeAgain);
}

// Goes through calls of the system, string, text, material and widget libraries whose parameters
// carry something special: a latent action, an enumeration, a delegate, inputs folded into the
// advanced part, or a world context. They are pasted into an Actor's Blueprint, which knows its
// world, so the world contexts are written as hidden.
TEST_F(PinRecordFieldsTest, CallsOfTheEverydayLibrariesComeBackWithEveryFieldTheEditorWrites)
{
	using namespace PinRecordFields;
	// Pairs of a field's name and its value, used beside the shared ones for categories that these
	// rows need: a byte, which is also how an enumeration is written, and a text.
	const TPair<FString, FString> Byte{TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))};
	const TPair<FString, FString> Text{TEXT("PinType.PinCategory"), Quoted(TEXT("text"))};
	const TCHAR* const SystemLibrary = TEXT("/Script/Engine.KismetSystemLibrary");
	const TCHAR* const SystemTarget = TEXT("/Script/Engine.Default__KismetSystemLibrary");
	const TCHAR* const StringLibrary = TEXT("/Script/Engine.KismetStringLibrary");
	const TCHAR* const TextLibrary = TEXT("/Script/Engine.KismetTextLibrary");
	const TCHAR* const MaterialLibrary = TEXT("/Script/Engine.KismetMaterialLibrary");
	const TCHAR* const WidgetLibrary = TEXT("/Script/UMG.WidgetBlueprintLibrary");
	// Writes the object of an enumeration pin, a quoted reference: for
	// /Script/Engine.EQuitPreference it gives
	// "/Script/CoreUObject.Enum'/Script/Engine.EQuitPreference'". The byte category alone would
	// make the pin a plain number.
	const auto EnumObject = [](const TCHAR* Path) { return SubObject(*FString::Printf(TEXT("\"/Script/CoreUObject.Enum'%s'\""), Path)); };
	// The execution pair of a call that is not pure. It uses up the ids ending in 1 and 2, so the
	// rows that use it number their target from 3. Id is the pin id without its last digit.
	const auto Calls = [](const TCHAR* Id) {
		return EnginePin(*(FString(Id) + TEXT("1")), TEXT("execute"), {Exec}) + EnginePin(*(FString(Id) + TEXT("2")), TEXT("then"), {Output, Exec});
	};
	// A const object pin that is hidden. The two material library rows write theirs out without
	// Const, because those functions take the world context as a pointer that is not const; using
	// this constant there would make them fail.
	const FFields HiddenWorld{Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Const, Hidden};
	// Three ways of recording an enumeration's default stand side by side. Quit Game holds
	// Background with no made value, the string replace has CaseSensitive set over IgnoreCase, and
	// the date style holds Default for both. The delay's 0.2 is written as the metadata spells it,
	// not padded to six decimals as the timer's start delays are. Inputs marked Advanced are the
	// ones the editor folds away, as with the digits of a number turned into text.
	const TArray<FCase> Cases = {
		{TEXT("a latent delay: then reads Completed, its world hidden, its duration from the metadata named after it, its latent info hidden"),
			CallHead(TEXT("K2Node_CallFunction_0"), SystemLibrary, TEXT("RetriggerableDelay"), false)
				+ EnginePin(TEXT("E0000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E0000000000000000000000000000002"), TEXT("then"), {Field(TEXT("PinFriendlyName"), Quoted(TEXT("Completed"))), Output, Exec})
				+ StaticTarget(TEXT("E0000000000000000000000000000003"), SystemLibrary, SystemTarget)
				+ EnginePin(TEXT("E0000000000000000000000000000004"), TEXT("WorldContextObject"), HiddenWorld)
				+ EnginePin(TEXT("E0000000000000000000000000000005"), TEXT("Duration"), FFields{Real, Float} + Default(TEXT("0.2")))
				+ EnginePin(TEXT("E0000000000000000000000000000006"), TEXT("LatentInfo"),
					FFields{Struct, SubObject(*StructPath(TEXT("/Script/Engine.LatentActionInfo"))), Hidden} + Default(TEXT("LatentInfo")))
				+ EndObject},
		{TEXT("quitting: a namespaced enumeration set by hand (made with no value), a player controller"),
			CallHead(TEXT("K2Node_CallFunction_1"), SystemLibrary, TEXT("QuitGame"), false) + Calls(TEXT("E100000000000000000000000000000"))
				+ StaticTarget(TEXT("E1000000000000000000000000000003"), SystemLibrary, SystemTarget)
				+ EnginePin(TEXT("E1000000000000000000000000000004"), TEXT("WorldContextObject"), HiddenWorld)
				+ EnginePin(TEXT("E1000000000000000000000000000005"), TEXT("SpecificPlayer"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.PlayerController")))})
				+ EnginePin(TEXT("E1000000000000000000000000000006"), TEXT("QuitPreference"),
					{Byte, EnumObject(TEXT("/Script/Engine.EQuitPreference")), Field(TEXT("DefaultValue"), Quoted(TEXT("Background")))})
				+ EnginePin(TEXT("E1000000000000000000000000000007"), TEXT("bIgnorePlatformRestrictions"), FFields{Bool} + Default(TEXT("false")))
				+ EndObject},
		{TEXT("a timer by event: the delegate input labelled as the engine's parameter says, the delays advanced"),
			CallHead(TEXT("K2Node_CallFunction_2"), SystemLibrary, TEXT("K2_SetTimerDelegate"), false) + Calls(TEXT("E200000000000000000000000000000"))
				+ StaticTarget(TEXT("E2000000000000000000000000000003"), SystemLibrary, SystemTarget)
				+ EnginePin(TEXT("E2000000000000000000000000000004"), TEXT("Delegate"),
					{Field(TEXT("PinFriendlyName"), TEXT("INVTEXT(\"Event\")")),
						Field(TEXT("PinType.PinCategory"), Quoted(TEXT("delegate"))),
						Field(TEXT("PinType.PinSubCategoryMemberReference"),
							TEXT("(MemberParent=\"/Script/CoreUObject.Package'/Script/Engine'\",MemberName=\"TimerDynamicDelegate__DelegateSignature\")"))})
				+ EnginePin(TEXT("E2000000000000000000000000000005"), TEXT("Time"), FFields{Real, Float} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("E2000000000000000000000000000006"), TEXT("bLooping"), FFields{Bool} + Default(TEXT("false")))
				+ EnginePin(TEXT("E2000000000000000000000000000007"), TEXT("bMaxOncePerFrame"), FFields{Bool} + Default(TEXT("false")))
				+ EnginePin(TEXT("E2000000000000000000000000000008"), TEXT("InitialStartDelay"), FFields{Real, Float, Advanced} + Default(TEXT("0.000000")))
				+ EnginePin(TEXT("E2000000000000000000000000000009"), TEXT("InitialStartDelayVariance"), FFields{Real, Float, Advanced} + Default(TEXT("0.000000")))
				+ EnginePin(TEXT("E200000000000000000000000000000A"), TEXT("ReturnValue"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/Engine.TimerHandle")))})
				+ EndObject},
		{TEXT("a pure string replace: the search case by its value name"),
			CallHead(TEXT("K2Node_CallFunction_3"), StringLibrary, TEXT("Replace"), true)
				+ StaticTarget(TEXT("E3000000000000000000000000000001"), StringLibrary, TEXT("/Script/Engine.Default__KismetStringLibrary"))
				+ EnginePin(TEXT("E3000000000000000000000000000002"), TEXT("SourceString"), {String})
				+ EnginePin(TEXT("E3000000000000000000000000000003"), TEXT("From"), {String})
				+ EnginePin(TEXT("E3000000000000000000000000000004"), TEXT("To"), {String})
				+ EnginePin(TEXT("E3000000000000000000000000000005"), TEXT("SearchCase"),
					FFields{Byte, EnumObject(TEXT("/Script/CoreUObject.ESearchCase"))} + Default(TEXT("CaseSensitive"), TEXT("IgnoreCase")))
				+ EnginePin(TEXT("E3000000000000000000000000000006"), TEXT("ReturnValue"), {Output, String})
				+ EndObject},
		{TEXT("a number as text: the rounding mode and the digits advanced, with the engine's defaults"),
			CallHead(TEXT("K2Node_CallFunction_4"), TextLibrary, TEXT("Conv_DoubleToText"), true)
				+ StaticTarget(TEXT("E4000000000000000000000000000001"), TextLibrary, TEXT("/Script/Engine.Default__KismetTextLibrary"))
				+ EnginePin(TEXT("E4000000000000000000000000000002"), TEXT("Value"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("E4000000000000000000000000000003"), TEXT("RoundingMode"),
					{Byte, EnumObject(TEXT("/Script/Engine.ERoundingMode")), Field(TEXT("DefaultValue"), Quoted(TEXT("HalfToEven"))), Advanced})
				+ EnginePin(TEXT("E4000000000000000000000000000004"), TEXT("bAlwaysSign"), FFields{Bool, Advanced} + Default(TEXT("false")))
				+ EnginePin(TEXT("E4000000000000000000000000000005"), TEXT("bUseGrouping"), FFields{Bool, Advanced} + Default(TEXT("true")))
				+ EnginePin(TEXT("E4000000000000000000000000000006"), TEXT("MinimumIntegralDigits"), FFields{Int, Advanced} + Default(TEXT("1")))
				+ EnginePin(TEXT("E4000000000000000000000000000007"), TEXT("MaximumIntegralDigits"), FFields{Int, Advanced} + Default(TEXT("324")))
				+ EnginePin(TEXT("E4000000000000000000000000000008"), TEXT("MinimumFractionalDigits"), FFields{Int, Advanced} + Default(TEXT("0")))
				+ EnginePin(TEXT("E4000000000000000000000000000009"), TEXT("MaximumFractionalDigits"), FFields{Int, Advanced} + Default(TEXT("3")))
				+ EnginePin(TEXT("E400000000000000000000000000000A"), TEXT("ReturnValue"), {Output, Text})
				+ EndObject},
		{TEXT("a date as text: the date by const reference, its style advanced"),
			CallHead(TEXT("K2Node_CallFunction_5"), TextLibrary, TEXT("AsDate_DateTime"), true)
				+ StaticTarget(TEXT("E5000000000000000000000000000001"), TextLibrary, TEXT("/Script/Engine.Default__KismetTextLibrary"))
				+ EnginePin(TEXT("E5000000000000000000000000000002"), TEXT("InDateTime"), {Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.DateTime"))), Reference, Const, Ignored})
				+ EnginePin(TEXT("E5000000000000000000000000000003"), TEXT("InDateStyle"), FFields{Byte, EnumObject(TEXT("/Script/Engine.EDateTimeStyle")), Advanced} + Default(TEXT("Default")))
				+ EnginePin(TEXT("E5000000000000000000000000000004"), TEXT("ReturnValue"), {Output, Text})
				+ EndObject},
		{TEXT("a material collection's scalar, read on the execution path as the engine declares it; its world context is not const"),
			CallHead(TEXT("K2Node_CallFunction_6"), MaterialLibrary, TEXT("GetScalarParameterValue"), false) + Calls(TEXT("E600000000000000000000000000000"))
				+ StaticTarget(TEXT("E6000000000000000000000000000003"), MaterialLibrary, TEXT("/Script/Engine.Default__KismetMaterialLibrary"))
				+ EnginePin(TEXT("E6000000000000000000000000000004"), TEXT("WorldContextObject"), {Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Hidden})
				+ EnginePin(TEXT("E6000000000000000000000000000005"), TEXT("Collection"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.MaterialParameterCollection")))})
				+ EnginePin(TEXT("E6000000000000000000000000000006"), TEXT("ParameterName"), FFields{Name} + Default(TEXT("None")))
				+ EnginePin(TEXT("E6000000000000000000000000000007"), TEXT("ReturnValue"), FFields{Output, Real, Float} + Default(TEXT("0.0")))
				+ EndObject},
		{TEXT("a dynamic material: an enumeration class default by its value name"),
			CallHead(TEXT("K2Node_CallFunction_7"), MaterialLibrary, TEXT("CreateDynamicMaterialInstance"), false) + Calls(TEXT("E700000000000000000000000000000"))
				+ StaticTarget(TEXT("E7000000000000000000000000000003"), MaterialLibrary, TEXT("/Script/Engine.Default__KismetMaterialLibrary"))
				+ EnginePin(TEXT("E7000000000000000000000000000004"), TEXT("WorldContextObject"), {Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Hidden})
				+ EnginePin(TEXT("E7000000000000000000000000000005"), TEXT("Parent"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.MaterialInterface")))})
				+ EnginePin(TEXT("E7000000000000000000000000000006"), TEXT("OptionalName"), FFields{Name} + Default(TEXT("None")))
				+ EnginePin(TEXT("E7000000000000000000000000000007"), TEXT("CreationFlags"), FFields{Byte, EnumObject(TEXT("/Script/Engine.EMIDCreationFlags"))} + Default(TEXT("None")))
				+ EnginePin(TEXT("E7000000000000000000000000000008"), TEXT("ReturnValue"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.MaterialInstanceDynamic")))})
				+ EndObject},
		{TEXT("a widget's event reply: the reply in and out by reference, the capturing widget an object"),
			CallHead(TEXT("K2Node_CallFunction_8"), WidgetLibrary, TEXT("CaptureMouse"), true)
				+ StaticTarget(TEXT("E8000000000000000000000000000001"), WidgetLibrary, TEXT("/Script/UMG.Default__WidgetBlueprintLibrary"))
				+ EnginePin(TEXT("E8000000000000000000000000000002"), TEXT("Reply"), {Struct, SubObject(*StructPath(TEXT("/Script/UMG.EventReply"))), Reference})
				+ EnginePin(TEXT("E8000000000000000000000000000003"), TEXT("CapturingWidget"), {Object, SubObject(*ClassPath(TEXT("/Script/UMG.Widget")))})
				+ EnginePin(TEXT("E8000000000000000000000000000004"), TEXT("ReturnValue"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/UMG.EventReply")))})
				+ EndObject},
	};
	// Pasted and copied without making the pins again, so labels such as Completed on the delay's
	// then output must survive the paste as well as the values.
	ExpectRecordsComeBack(Cases);
}

// Looks at two things a call must take from the function it names: whether a number is a float or
// a double, and whether the node has execution pins at all.
TEST_F(PinRecordFieldsTest, CallsComeBackWithTheTypesAndTheExecutionPathTheEngineDeclares)
{
	using namespace PinRecordFields;
	const TCHAR* const MathLibrary = TEXT("/Script/Engine.KismetMathLibrary");
	const TCHAR* const MathTarget = TEXT("/Script/Engine.Default__KismetMathLibrary");
	const TCHAR* const LayoutLibrary = TEXT("/Script/UMG.WidgetLayoutLibrary");
	const FString Timespan = StructPath(TEXT("/Script/CoreUObject.Timespan"));
	// Seconds holds 90.125 over 0.0 as a double, so both its type and its digits must survive. The
	// mouse position only reads something, but its function is not declared pure, so its record
	// has execute and then. The random integer's bound is called Max and shown as Exclusive Max,
	// and both names are in its record.
	const TArray<FCase> Cases = {
		{TEXT("a timespan from seconds: the seconds a double, its value kept as written"),
			CallHead(TEXT("K2Node_CallFunction_0"), MathLibrary, TEXT("FromSeconds"), true) + StaticTarget(TEXT("F0000000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("F0000000000000000000000000000002"), TEXT("Seconds"), FFields{Real, Double} + Default(TEXT("90.125"), TEXT("0.0")))
				+ EnginePin(TEXT("F0000000000000000000000000000003"), TEXT("ReturnValue"), {Output, Struct, SubObject(*Timespan)})
				+ EndObject},
		{TEXT("a timespan's total seconds: a double"),
			CallHead(TEXT("K2Node_CallFunction_1"), MathLibrary, TEXT("GetTotalSeconds"), true) + StaticTarget(TEXT("F1000000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("F1000000000000000000000000000002"), TEXT("A"), {Struct, SubObject(*Timespan)})
				+ EnginePin(TEXT("F1000000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output, Real, Double} + Default(TEXT("0.0")))
				+ EndObject},
		{TEXT("the mouse on the viewport is read on the execution path, as the engine declares it (callable, not pure)"),
			CallHead(TEXT("K2Node_CallFunction_2"), LayoutLibrary, TEXT("GetMousePositionOnViewport"), false)
				+ EnginePin(TEXT("F2000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("F2000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ StaticTarget(TEXT("F2000000000000000000000000000003"), LayoutLibrary, TEXT("/Script/UMG.Default__WidgetLayoutLibrary"))
				+ EnginePin(TEXT("F2000000000000000000000000000004"), TEXT("WorldContextObject"), {Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Hidden})
				+ EnginePin(TEXT("F2000000000000000000000000000005"), TEXT("ReturnValue"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Vector2D")))})
				+ EndObject},
		{TEXT("a random integer's bound is labelled as the engine's parameter says"),
			CallHead(TEXT("K2Node_CallFunction_3"), MathLibrary, TEXT("RandomInteger"), true) + StaticTarget(TEXT("F3000000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("F3000000000000000000000000000002"), TEXT("Max"), FFields{Field(TEXT("PinFriendlyName"), TEXT("INVTEXT(\"Exclusive Max\")")), Int} + Default(TEXT("6"), TEXT("0")))
				+ EnginePin(TEXT("F3000000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output, Int} + Default(TEXT("0")))
				+ EndObject},
	};
	// The texts are their own expectation, so a number that came back with the other precision or
	// an execution pin too many would be reported as a difference.
	ExpectRecordsComeBack(Cases);
}

// The wrapper mark tells a TSubclassOf, a soft class or a weak pointer from a raw pointer to the
// same class. The pin's category and class can be equal in both cases, so this flag is the
// record's one trace of how the parameter was declared.
TEST_F(PinRecordFieldsTest, PinsOfWrapperTypesCarryTheWrapperMarkAndPlainPointersDoNot)
{
	using namespace PinRecordFields;
	const TCHAR* const SystemLibrary = TEXT("/Script/Engine.KismetSystemLibrary");
	const TCHAR* const SystemTarget = TEXT("/Script/Engine.Default__KismetSystemLibrary");
	const TCHAR* const Statics = TEXT("/Script/Engine.GameplayStatics");
	const FString ObjectClass = ClassPath(TEXT("/Script/CoreUObject.Object"));
	const FString ActorClass = ClassPath(TEXT("/Script/Engine.Actor"));
	// The two class categories: a class that is loaded, and a soft reference that names one by
	// path. Both are pointed at the class they are limited to through the pin's object field.
	const TPair<FString, FString> Class{TEXT("PinType.PinCategory"), TEXT("\"class\"")};
	const TPair<FString, FString> SoftClass{TEXT("PinType.PinCategory"), TEXT("\"softclass\"")};
	// Loading a class asset has both sides in one node: the soft class going in is a wrapper, the
	// plain class coming out is not. The weak member of the projectile movement component carries
	// two marks, one for the weak pointer and one for the wrapper. An array of actor pointers and
	// a const class pointer carry neither.
	const TArray<FCase> Cases = {
		{TEXT("a TSubclassOf input is a wrapper; an array of plain actor pointers is not"),
			CallHead(TEXT("K2Node_CallFunction_0"), Statics, TEXT("GetAllActorsOfClass"), false)
				+ EnginePin(TEXT("E0000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E0000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ StaticTarget(TEXT("E0000000000000000000000000000003"), Statics, TEXT("/Script/Engine.Default__GameplayStatics"))
				+ EnginePin(TEXT("E0000000000000000000000000000004"), TEXT("WorldContextObject"), {Object, SubObject(*ObjectClass), Const, Hidden})
				+ EnginePin(TEXT("E0000000000000000000000000000005"), TEXT("ActorClass"), {Class, SubObject(*ActorClass), Wrapper})
				+ EnginePin(TEXT("E0000000000000000000000000000006"), TEXT("OutActors"), {Output, Object, SubObject(*ActorClass), Array})
				+ EndObject},
		{TEXT("a soft class input is a wrapper; the plain class it loads is not"),
			CallHead(TEXT("K2Node_CallFunction_1"), SystemLibrary, TEXT("LoadClassAsset_Blocking"), false)
				+ EnginePin(TEXT("E1000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E1000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ StaticTarget(TEXT("E1000000000000000000000000000003"), SystemLibrary, SystemTarget)
				+ EnginePin(TEXT("E1000000000000000000000000000004"), TEXT("AssetClass"), {SoftClass, SubObject(*ObjectClass), Wrapper})
				+ EnginePin(TEXT("E1000000000000000000000000000005"), TEXT("ReturnValue"), {Output, Class, SubObject(*ObjectClass)})
				+ EndObject},
		{TEXT("a member held by a weak pointer is a weak wrapper"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n"))
				+ TEXT("   VariableReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.ProjectileMovementComponent'\",MemberName=\"HomingTargetComponent\")\n")
				+ EnginePin(TEXT("E3000000000000000000000000000001"), TEXT("HomingTargetComponent"),
					{Field(TEXT("PinFriendlyName"), TEXT("INVTEXT(\"Homing Target Component\")")), Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.SceneComponent"))),
						Field(TEXT("PinType.bIsWeakPointer"), TEXT("True")), Wrapper})
				+ EnginePin(TEXT("E3000000000000000000000000000002"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.ProjectileMovementComponent"))), Target})
				+ EndObject},
		{TEXT("a const UClass pointer is no wrapper"),
			CallHead(TEXT("K2Node_CallFunction_2"), SystemLibrary, TEXT("GetClassDisplayName"), true)
				+ StaticTarget(TEXT("E2000000000000000000000000000001"), SystemLibrary, SystemTarget)
				+ EnginePin(TEXT("E2000000000000000000000000000002"), TEXT("Class"), {Class, SubObject(*ObjectClass), Const})
				+ EnginePin(TEXT("E2000000000000000000000000000003"), TEXT("ReturnValue"), {Output, String})
				+ EndObject},
	};
	// A mark that was added to a plain pointer fails just as one that was dropped, since the
	// comparison runs over the records' fields and the text says which pins have it.
	ExpectRecordsComeBack(Cases);
}

// Declares a function and a custom event with container parameters, then pastes calls of them. An
// array parameter turns into a reference on the call even though the user's pin did not ask for
// it, while a set stays a value.
TEST_F(PinRecordFieldsTest, ABlueprintFunctionTakesItsArraysByReference)
{
	using namespace PinRecordFields;
	// The template argument is spelled out because the null signature gives the compiler nothing
	// to deduce it from. Null with the flag true stands for a function the user made, with no
	// inherited signature to follow.
	UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Tally"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Function, true, nullptr);
	TArray<UK2Node_FunctionEntry*> Entries;
	Function->GetNodesOfClass(Entries);
	ASSERT_EQ(Entries.Num(), 1);
	// Parameters are outputs on an entry node, since inside the function the entry is what hands
	// them on; the same names become inputs on the call.
	Entries[0]->CreateUserDefinedPin(TEXT("Scores"), MakeTestPinType(UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array), EGPD_Output);
	Entries[0]->CreateUserDefinedPin(TEXT("Labels"), MakeTestPinType(UEdGraphSchema_K2::PC_Name, NAME_None, nullptr, EPinContainerType::Set), EGPD_Output);
	// The editor makes a custom event's array inputs const.
	UK2Node_CustomEvent* Scored = AddTestNode<UK2Node_CustomEvent>(Graph);
	Scored->CustomFunctionName = TEXT("OnScored");
	// The const mark is set on the type before the pin is made from it. It is what makes the
	// call's input a const reference, and with that one that takes no value of its own.
	FEdGraphPinType ConstScores = MakeTestPinType(UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array);
	ConstScores.bIsConst = true;
	Scored->CreateUserDefinedPin(TEXT("Scores"), ConstScores, EGPD_Output);
	// Lets the Blueprint's class take up the new function and event before calls of them are
	// pasted. The calls below refer to both by name on the Blueprint itself, and their parameter
	// pins come from what that name leads to.
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);

	// A call of the Blueprint's own function: the reference has a name and the self mark but no
	// class, and the target's subcategory is self where other calls name a class. The ids ending
	// in 01 to 03 are used here, so the parameters in the rows start at 04.
	const auto OwnCall = [](const TCHAR* NodeName, const TCHAR* FunctionName, const TCHAR* IdPrefix) {
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"%s\"\n   FunctionReference=(MemberName=\"%s\",bSelfContext=True)\n"),
				   NodeName, FunctionName)
			+ EnginePin(*(FString(IdPrefix) + TEXT("01")), TEXT("execute"), {Exec}) + EnginePin(*(FString(IdPrefix) + TEXT("02")), TEXT("then"), {Output, Exec})
			+ EnginePin(*(FString(IdPrefix) + TEXT("03")), TEXT("self"), {Object, Field(TEXT("PinType.PinSubCategory"), Quoted(TEXT("self"))), Target});
	};
	const TPair<FString, FString> Set{TEXT("PinType.ContainerType"), TEXT("Set")};
	// Makes the pins again after the paste, so Reference on the arrays has to come from the
	// function the call finds and not from the flags in the text.
	ExpectRecordsComeBack(Graph,
		{{TEXT("a function's array input is passed by reference, its set by value"),
			 OwnCall(TEXT("K2Node_CallFunction_0"), TEXT("Tally"), TEXT("A90000000000000000000000000000"))
				 + EnginePin(TEXT("A9000000000000000000000000000004"), TEXT("Scores"), {Int, Array, Reference})
				 + EnginePin(TEXT("A9000000000000000000000000000005"), TEXT("Labels"), {Name, Set}) + EndObject},
			{TEXT("a custom event's const array input is passed by const reference, which takes no value of its own"),
				OwnCall(TEXT("K2Node_CallFunction_1"), TEXT("OnScored"), TEXT("A91000000000000000000000000000"))
					+ EnginePin(TEXT("A9100000000000000000000000000004"), TEXT("Scores"), {Int, Array, Reference, Const, Ignored}) + EndObject}},
		EAfterPaste::MadeAgain);
}

// Pastes the same call into Blueprints of different parents and looks at its world context. Where
// self can tell the world the pin must be hidden and unwired; where it cannot, the pin must be
// shown and keep a wire. Three texts, wired, shown and hidden, serve as input and as expectation
// in different pairings.
TEST_F(PinRecordFieldsTest, AWorldContextIsHiddenWhereSelfGivesAWorld)
{
	using namespace PinRecordFields;
	// Print String with a self node: a plain object's Blueprint shows the world context (here wired from self), an
	// Actor's hides it and lets "self" stand for it.
	const TCHAR* const WorldContextId = TEXT("B0000000000000000000000000000004");
	// Both ids are named so that the two ends of the wire can refer to each other: each pin's link
	// holds the other's node name and id.
	const TCHAR* const SelfId = TEXT("C1000000000000000000000000000001");
	// A self node with extra fields for its one pin. The field is empty when the node stands
	// unwired and a link when it feeds the world context. SelfId is captured because the lambda
	// uses it when it is called.
	const auto SelfNode = [SelfId](const FFields& Fields)
	{
		return FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Self Name=\"K2Node_Self_0\"\n"))
			+ EnginePin(SelfId, TEXT("self"), FFields{Output, Object, Field(TEXT("PinType.PinSubCategory"), Quoted(TEXT("self")))} + Fields) + EndObject;
	};
	// The call's world context links to the self node and the self node's pin links back. When a
	// row expects the wire to go, both ends must be clear in the copy, which is why the hidden
	// text has an unwired self node too.
	const FString WiredText = PrintStringCall({Field(TEXT("LinkedTo"), FString::Printf(TEXT("(K2Node_Self_0 %s,)"), SelfId))})
		+ SelfNode({Field(TEXT("LinkedTo"), FString::Printf(TEXT("(K2Node_CallFunction_1 %s,)"), WorldContextId))});
	const FString ShownText = PrintStringCall({}) + SelfNode({});
	const FString HiddenText = PrintStringCall({Hidden}) + SelfNode({});

	// Pasted and Copied are references to the texts above, so a row must be given those named
	// strings and not a temporary one. A null Parent stands for the class of the fixture's own
	// Blueprint.
	struct FWorldCase
	{
		const TCHAR* Parent;
		const FString& Pasted;
		const FString& Copied;
		const TCHAR* Why;
	};
	// The Actor rows give the hidden text for hidden and for wired input. The rows of the plain
	// object do the reverse: a hidden pin is brought out and a wired one keeps its wire. The
	// parents after them are found to know their world through different routes, and they share
	// one expectation, the wired text turned into the hidden one.
	const FWorldCase Cases[] = {
		{TEXT("/Script/Engine.Actor"), HiddenText, HiddenText, TEXT("an Actor tells its world: the context stays hidden")},
		{TEXT("/Script/Engine.Actor"), WiredText, HiddenText, TEXT("a plain object's text in an Actor's Blueprint: the context is hidden and loses its wire")},
		{TEXT("/Script/CoreUObject.Object"), HiddenText, ShownText, TEXT("a plain object tells no world: the context an Actor's text hid is shown")},
		{TEXT("/Script/CoreUObject.Object"), WiredText, WiredText, TEXT("a plain object's own text: the shown context keeps its wire")},
		{TEXT("/Script/Engine.GameModeBase"), WiredText, HiddenText, TEXT("a game mode has the Actor's C++ behind it")},
		{TEXT("/Script/Engine.SceneComponent"), WiredText, HiddenText, TEXT("a component tells the world of its actor")},
		{TEXT("/Script/Engine.AnimInstance"), WiredText, HiddenText, TEXT("an animation instance tells the world of its mesh")},
		{TEXT("/Script/UMG.UserWidget"), WiredText, HiddenText, TEXT("a user widget tells the world of what holds it")},
		{TEXT("/Script/Engine.GameInstance"), WiredText, HiddenText, TEXT("a game instance tells the world of the running game")},
		{TEXT("/Script/AIModule.BTTask_BlueprintBase"), WiredText, HiddenText, TEXT("a behavior tree task tells the world of what runs it")},
		{nullptr, WiredText, HiddenText, TEXT("a Blueprint of an Actor's Blueprint: its native parent tells")},
	};
	for (const FWorldCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		// FindObject finds classes that are already in memory and does not load them, so the
		// module of a listed parent has to be loaded by now. The ASSERT below turns a parent that
		// was not found into a failure with the row's name.
		UClass* Parent = Case.Parent ? FindObject<UClass>(nullptr, Case.Parent) : Blueprint->GeneratedClass.Get();
		ASSERT_NE(Parent, nullptr);
		// A new Blueprint per row, numbered by the shared counter, since the parent class is what
		// the row is about and is fixed when the Blueprint is made.
		UBlueprint* Into = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_WorldContext%d"), Counter++), Parent);
		ASSERT_NE(Into, nullptr);
		UEdGraph* IntoGraph = NodeTextTest::EmptyEventGraph(Into);
		ASSERT_NE(IntoGraph, nullptr);
		// Wraps the row as a single case. Its Expected text is always given, so even the rows that
		// change nothing compare with a text named for the purpose.
		ExpectRecordsComeBack(IntoGraph, {{Case.Why, Case.Pasted, Case.Copied}});
		// Unloaded in the loop, so that the rows do not pile up Blueprints until the test ends.
		// The fixture's TearDown knows nothing of them.
		UnloadTestPackage(*Into->GetOutermost()->GetName());
	}
}

// These nodes need a world but are not calls with a world context parameter; they add the pin
// themselves when self cannot tell the world. The test pastes them into a Blueprint of a class
// without one and then pastes the subsystem getter into an Actor's Blueprint, where the pin has to
// go.
TEST_F(PinRecordFieldsTest, InABlueprintOfAClassWithoutAWorldSubsystemGettersAndConstructorsBesidesTheGenericOneTakeAWorldContext)
{
	using namespace PinRecordFields;
	const TPair<FString, FString> ClassPin{TEXT("PinType.PinCategory"), Quoted(TEXT("class"))};
	const FString ObjectClass = ClassPath(TEXT("/Script/CoreUObject.Object"));
	const FString UserWidget = ClassPath(TEXT("/Script/UMG.UserWidget"));
	// Takes the whole class path, unlike helpers elsewhere that fill in the BlueprintGraph module,
	// because Create Widget comes from the UMG editor module.
	const auto Head = [](const TCHAR* Class, const TCHAR* Name) { return FString::Printf(TEXT("Begin Object Class=%s Name=\"%s\"\n"), Class, Name); };
	// Where the pin stands differs by node: it comes first on the subsystem getter and after the
	// execution pair on Create Widget. Construct Object from Class has none; its object lives in
	// the outer that the self pin gives, and that pin is labelled Outer. The world context here is
	// a plain shown object pin, without the const and hidden marks of a library call.
	const TArray<FCase> Cases = {
		{TEXT("Get <subsystem>: the world context first, shown"),
			Head(TEXT("/Script/BlueprintGraph.K2Node_GetSubsystem"), TEXT("K2Node_GetSubsystem_0"))
				+ TEXT("   CustomClass=\"/Script/CoreUObject.Class'/Script/Engine.WorldSubsystem'\"\n")
				+ EnginePin(TEXT("F3000000000000000000000000000001"), TEXT("WorldContext"), {Object, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("F3000000000000000000000000000002"), TEXT("ReturnValue"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.WorldSubsystem")))})
				+ EndObject},
		{TEXT("Create Widget: the world context after the execution pins"),
			Head(TEXT("/Script/UMGEditor.K2Node_CreateWidget"), TEXT("K2Node_CreateWidget_0"))
				+ EnginePin(TEXT("F3100000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("F3100000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("F3100000000000000000000000000003"), TEXT("WorldContextObject"), {Object, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("F3100000000000000000000000000004"), TEXT("Class"), {ClassPin, SubObject(*UserWidget)})
				+ EnginePin(TEXT("F3100000000000000000000000000005"), TEXT("ReturnValue"), {Output, Object, SubObject(*UserWidget)})
				+ EnginePin(TEXT("F3100000000000000000000000000006"), TEXT("OwningPlayer"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.PlayerController")))})
				+ EndObject},
		{TEXT("Construct Object from Class: the new object lives in its outer and takes no world context"),
			Head(TEXT("/Script/BlueprintGraph.K2Node_GenericCreateObject"), TEXT("K2Node_GenericCreateObject_0"))
				+ EnginePin(TEXT("F3200000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("F3200000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("F3200000000000000000000000000003"), TEXT("Class"), {ClassPin, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("F3200000000000000000000000000004"), TEXT("ReturnValue"), {Output, Object, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("F3200000000000000000000000000005"), TEXT("self"), {Field(TEXT("PinFriendlyName"), Quoted(TEXT("Outer"))), Object, SubObject(*ObjectClass)})
				+ EndObject},
	};
	// An animation notify state marks itself as having no world of its own.
	UBlueprint* Notify = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_NotifyState%d"), Counter++), FindObject<UClass>(nullptr, TEXT("/Script/Engine.AnimNotifyState")));
	ASSERT_NE(Notify, nullptr);
	UEdGraph* NotifyGraph = NodeTextTest::EmptyEventGraph(Notify);
	ASSERT_NE(NotifyGraph, nullptr);
	// Given the other Blueprint's graph. The fixture's own graph belongs to an Actor and is used
	// for the last check of the test instead.
	ExpectRecordsComeBack(NotifyGraph, Cases);
	UnloadTestPackage(*Notify->GetOutermost()->GetName());

	// In an Actor's Blueprint the same getter finds the subsystem from self's world.
	FString ActorText = Cases[0].Text;
	// Builds the expectation by cutting one pin line out of the getter's text. The line is made
	// again from the same id, name and fields as in the table, so a change to that row has to be
	// made here too; otherwise nothing would be replaced and the pin would still be expected.
	ActorText.ReplaceInline(*EnginePin(TEXT("F3000000000000000000000000000001"), TEXT("WorldContext"), {Object, SubObject(*ObjectClass)}), TEXT(""), ESearchCase::CaseSensitive);
	// Pastes the text that has the world context and expects the copy without it, so the paste has
	// to drop a pin that the text gives.
	ExpectRecordsComeBack({{TEXT("Get <subsystem> in an Actor's Blueprint: no world context"), Cases[0].Text, ActorText}});
}

// Groups pins whose type is set by the node and not by a plain parameter: targets, delegates, an
// event's outputs, a switch's comparison function and the operands of a promotable operator.
TEST_F(PinRecordFieldsTest, TargetsAndEventsAreTypedAsTheEngineTypesThem)
{
	using namespace PinRecordFields;
	const FString PrimitiveComponent = ClassPath(TEXT("/Script/Engine.PrimitiveComponent"));
	// A delegate pin names its signature by the owner and the function: the package for a
	// signature declared outside a class, the class for an event of its own. The delegate taken by
	// Bind Event is a const reference but is not marked Ignored. The hit result that an event
	// passes on is a const reference as an output. The switch keeps its comparison function as a
	// hidden pin that holds the math library's default object, can be neither wired nor edited and
	// is named after the function.
	const TArray<FCase> Cases = {
		{TEXT("a call of the Actor's own function from an Actor Blueprint: the target names the class, shown on a const function"),
			CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.Actor"), TEXT("K2_GetActorLocation"), true)
				+ EnginePin(TEXT("F0000000000000000000000000000001"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.Actor"))), Target})
				+ EnginePin(TEXT("F0000000000000000000000000000002"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject},
		{TEXT("Bind Event: the event is taken by const reference"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_AddDelegate Name=\"K2Node_AddDelegate_0\"\n"))
				+ TEXT("   DelegateReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.PrimitiveComponent'\",MemberName=\"OnComponentBeginOverlap\")\n")
				+ EnginePin(TEXT("A1000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A1000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("A1000000000000000000000000000003"), TEXT("self"), {Object, SubObject(*PrimitiveComponent), Target})
				+ EnginePin(TEXT("A1000000000000000000000000000004"), TEXT("Delegate"),
					{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"K2Node\", \"PinFriendlyDelegatetName\", \"Event\")")),
						Field(TEXT("PinType.PinCategory"), Quoted(TEXT("delegate"))),
						Field(TEXT("PinType.PinSubCategoryMemberReference"),
							TEXT("(MemberParent=\"/Script/CoreUObject.Package'/Script/Engine'\",MemberName=\"ComponentBeginOverlapSignature__DelegateSignature\")")),
						Reference, Const})
				+ EndObject},
		{TEXT("Bind Event on an animation data model: the model's dispatcher, whose signature the engine declares outside any class"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_AddDelegate Name=\"K2Node_AddDelegate_1\"\n"))
				+ TEXT("   DelegateReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.AnimDataModel'\",MemberName=\"ModifiedEventDynamic\")\n")
				+ EnginePin(TEXT("A1200000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A1200000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("A1200000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.AnimDataModel"))), Target})
				+ EnginePin(TEXT("A1200000000000000000000000000004"), TEXT("Delegate"),
					{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"K2Node\", \"PinFriendlyDelegatetName\", \"Event\")")),
						Field(TEXT("PinType.PinCategory"), Quoted(TEXT("delegate"))),
						Field(TEXT("PinType.PinSubCategoryMemberReference"),
							TEXT("(MemberParent=\"/Script/CoreUObject.Package'/Script/Engine'\",MemberName=\"AnimDataModelModifiedDynamicEvent__DelegateSignature\")")),
						Reference, Const})
				+ EndObject},
		{TEXT("an event's delegate names the function it implements; a hit result it passes on is a const reference"),
			NodeTextTest::EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveHit"))
				+ EnginePin(TEXT("A1100000000000000000000000000001"), TEXT("OutputDelegate"),
					{Output, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("delegate"))),
						Field(TEXT("PinType.PinSubCategoryMemberReference"), TEXT("(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"ReceiveHit\")"))})
				+ EnginePin(TEXT("A1100000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("A1100000000000000000000000000003"), TEXT("MyComp"), {Output, Object, SubObject(*PrimitiveComponent)})
				+ EnginePin(TEXT("A1100000000000000000000000000004"), TEXT("Other"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.Actor")))})
				+ EnginePin(TEXT("A1100000000000000000000000000005"), TEXT("OtherComp"), {Output, Object, SubObject(*PrimitiveComponent)})
				+ EnginePin(TEXT("A1100000000000000000000000000006"), TEXT("bSelfMoved"), FFields{Output, Bool} + Default(TEXT("false")))
				+ EnginePin(TEXT("A1100000000000000000000000000007"), TEXT("HitLocation"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("A1100000000000000000000000000008"), TEXT("HitNormal"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("A1100000000000000000000000000009"), TEXT("NormalImpulse"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("A110000000000000000000000000000A"), TEXT("Hit"),
					{Output, Struct, SubObject(*StructPath(TEXT("/Script/Engine.HitResult"))), Reference, Const})
				+ EndObject},
		{TEXT("Switch on Int: the comparison it calls is a hidden pin no one wires or edits"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_SwitchInteger Name=\"K2Node_SwitchInteger_0\"\n"))
				+ EnginePin(TEXT("A2000000000000000000000000000001"), TEXT("Default"), {Output, Exec})
				+ EnginePin(TEXT("A2000000000000000000000000000002"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A2000000000000000000000000000003"), TEXT("Selection"), FFields{Int} + Default(TEXT("0")))
				+ EnginePin(TEXT("A2000000000000000000000000000004"), TEXT("NotEqual_IntInt"),
					{Object, SubObject(*ClassPath(TEXT("/Script/Engine.KismetMathLibrary"))),
						Field(TEXT("DefaultObject"), Quoted(TEXT("/Script/Engine.Default__KismetMathLibrary"))), Hidden,
						Field(TEXT("bNotConnectable"), TEXT("True")), Field(TEXT("bDefaultValueIsReadOnly"), TEXT("True"))})
				+ EndObject},
		{TEXT("a promotable comparison: its operands and Boolean result, no target"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_PromotableOperator Name=\"K2Node_PromotableOperator_0\"\n"))
				+ TEXT("   bDefaultsToPureFunc=True\n")
				+ TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"Greater_DoubleDouble\")\n")
				+ EnginePin(TEXT("A3000000000000000000000000000001"), TEXT("A"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard")))})
				+ EnginePin(TEXT("A3000000000000000000000000000002"), TEXT("B"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard")))})
				+ EnginePin(TEXT("A3000000000000000000000000000003"), TEXT("ReturnValue"), {Output, Bool})
				+ EndObject},
	};
	// None of the rows gives a second text. The operator that nothing wires is already written
	// with wildcards, which is the form it keeps; the case of typed operands is tested with the
	// promotable operators further down.
	ExpectRecordsComeBack(Cases);
}

// Material nodes make pins for the inputs of their expression and also for some of its settings. A
// setting turned into a pin cannot be wired, and its text is the setting's value in a form that
// depends on its type. The table is run as pasted and again with the values cleared.
TEST_F(PinRecordFieldsTest, MaterialPinsAreTypedByTheSettingsTheyStandFor)
{
	using namespace PinRecordFields;
	// Made in a package of its own under /Temp, so it does not touch the fixture's Blueprint. The
	// graph's schema and class are the material ones, as the Blueprint graph cannot hold these
	// nodes.
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Temp/M_PinRecordFields")), TEXT("M_PinRecordFields"), RF_Public | RF_Standalone);
	UMaterialGraph* MaterialGraph =
		Cast<UMaterialGraph>(FBlueprintEditorUtils::CreateNewGraph(Material, NAME_None, UMaterialGraph::StaticClass(), UMaterialGraphSchema::StaticClass()));
	// The graph and the material are pointed at each other before RebuildGraph runs, since the
	// graph is rebuilt from the material it belongs to. An expression pasted later needs the same
	// pair to find its material.
	MaterialGraph->Material = Material;
	Material->MaterialGraph = MaterialGraph;
	MaterialGraph->RebuildGraph();
	// Material pins use the category for the kind of pin, optional, required or a channel mask,
	// and the subcategory for the type or the channel. That is why a single float reads optional
	// with the subcategory red.
	const TPair<FString, FString> Optional{TEXT("PinType.PinCategory"), Quoted(TEXT("optional"))};
	const TPair<FString, FString> Red{TEXT("PinType.PinSubCategory"), Quoted(TEXT("red"))};
	const TPair<FString, FString> Mask{TEXT("PinType.PinCategory"), Quoted(TEXT("mask"))};
	// A pin the editor shows without a name is labelled with a single space, not with an empty
	// text. The label is written as a localized text with its namespace and key, and the record
	// has to keep all three parts.
	const TPair<FString, FString> Unlabelled{TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"MaterialGraphNode\", \"Space\", \" \")")};
	const TPair<FString, FString> NotConnectable{TEXT("bNotConnectable"), TEXT("True")};
	const auto SubCategory = [](const TCHAR* Name) { return Field(TEXT("PinType.PinSubCategory"), Quoted(Name)); };
	const TPair<FString, FString> Wildcard{TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard"))};
	// A setting shown as a pin: it takes no wire, and an advanced one is folded away.
	const auto MaskChannel = [&](const TCHAR* Value) { return FFields{Optional, SubCategory(TEXT("bool")), Field(TEXT("DefaultValue"), Quoted(Value)), NotConnectable, Advanced}; };
	// An enumeration among the settings: a byte with the enumeration as its object. Entry is the
	// name the editor shows, as in Shared: Wrap for the setting SSM_Wrap_WorldGroupSettings, not
	// the identifier. It is marked as advanced, so a setting that is shown at once, like the
	// shading model, writes its fields out in its row.
	const auto EnumSetting = [&](const TCHAR* Enum, const TCHAR* Entry)
	{
		return FFields{Optional, SubCategory(TEXT("byte")), SubObject(*FString::Printf(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.%s'\""), Enum)),
			Field(TEXT("DefaultValue"), Quoted(Entry)), NotConnectable, Advanced};
	};
	// A node of an expression of that kind, its settings written as the editor writes them.
	const auto MaterialNode = [](const TCHAR* Kind, const TCHAR* Settings, const TCHAR* Package = TEXT("/Script/Engine"))
	{
		// Builds the node in the order the importer needs: the expression is first declared with
		// its class and name, then opened again by name to receive its settings, and last named as
		// the node's MaterialExpression. For the kind Sine the expression is
		// MaterialExpressionSine_0 and the node MaterialGraphNode_Sine. The node is left open, so
		// a row adds its pins and EndObject.
		const FString Class = FString::Printf(TEXT("%s.MaterialExpression%s"), Package, Kind);
		const FString Expression = FString::Printf(TEXT("MaterialExpression%s_0"), Kind);
		return FString::Printf(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_%s\"\n"), Kind)
			+ FString::Printf(TEXT("   Begin Object Class=%s Name=\"%s\"\n   End Object\n"), *Class, *Expression)
			+ FString::Printf(TEXT("   Begin Object Name=\"%s\"\n%s   End Object\n"), *Expression, Settings)
			+ FString::Printf(TEXT("   MaterialExpression=\"%s'%s'\"\n"), *Class, *Expression);
	};
	const TPair<FString, FString> Required{TEXT("PinType.PinCategory"), Quoted(TEXT("required"))};
	// A texture sample's settings shown as pins, then its six outputs by channel; Id numbers the pins from First.
	const auto SampleSettingsAndOutputs = [&](const TCHAR* Id, int32 First, const TCHAR* MipValueMode)
	{
		// Appends the running number to the prefix, padded to three digits, so 5 gives 005 and 12
		// gives 012. The number is decimal, unlike the ids written by hand, which go on with A
		// after 9. First is captured by reference, so it moves on with each call.
		const auto PinId = [Id, &First]() { return FString::Printf(TEXT("%s%03d"), Id, First++); };
		// The three-channel output has no subcategory, as it picks no single channel, while the
		// four-channel one is named rgba. Null in the second place marks the output without one.
		const TPair<const TCHAR*, const TCHAR*> Channels[] = {
			{TEXT("RGB"), nullptr}, {TEXT("R"), TEXT("red")}, {TEXT("G"), TEXT("green")}, {TEXT("B"), TEXT("blue")}, {TEXT("A"), TEXT("alpha")}, {TEXT("RGBA"), TEXT("rgba")}};
		FString Text = EnginePin(*PinId(), TEXT("MipValueMode"), EnumSetting(TEXT("ETextureMipValueMode"), MipValueMode))
			+ EnginePin(*PinId(), TEXT("Sampler Source"), EnumSetting(TEXT("ESamplerSourceMode"), TEXT("From texture asset")))
			+ EnginePin(*PinId(), TEXT("Sampler Type"), EnumSetting(TEXT("EMaterialSamplerType"), TEXT("Color")));
		// One output per channel entry, in the table's order and with the ids that follow those of
		// the settings. The test rows then need to write just the inputs of their sample node,
		// which is where they differ.
		for (const TPair<const TCHAR*, const TCHAR*>& Channel : Channels)
		{
			Text += EnginePin(*PinId(), Channel.Key, Channel.Value ? FFields{Output, Mask, SubCategory(Channel.Value)} : FFields{Output, Mask});
		}
		return Text;
	};
	// The pin's text follows from the setting: ConstA=3.000000 reads 3.0, R=0.250000 reads 0.25
	// and a colour without alpha 0.5,0.25,1.0. A pair of speeds reads X=0.500 Y=0.000, while
	// luminance factors keep the long form with names. The texture rows show that an input's
	// category goes by its place in the declaration: with a mip level chosen, the view mip bias
	// moves to a place that is required, though the same input is optional in the plain sample.
	// The custom and reroute nodes have node classes of their own.
	const TArray<FCase> Cases = {
		{TEXT("Subtract: each open input is one channel, as the constant that stands for it; the output has no type"),
			FString(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_0\"\n"))
				+ TEXT("   Begin Object Class=/Script/Engine.MaterialExpressionSubtract Name=\"MaterialExpressionSubtract_0\"\n   End Object\n")
				+ TEXT("   Begin Object Name=\"MaterialExpressionSubtract_0\"\n      ConstA=3.000000\n   End Object\n")
				+ TEXT("   MaterialExpression=\"/Script/Engine.MaterialExpressionSubtract'MaterialExpressionSubtract_0'\"\n")
				+ EnginePin(TEXT("A4000000000000000000000000000001"), TEXT("A"), {Optional, Red, Field(TEXT("DefaultValue"), Quoted(TEXT("3.0")))})
				+ EnginePin(TEXT("A4000000000000000000000000000002"), TEXT("B"), {Optional, Red, Field(TEXT("DefaultValue"), Quoted(TEXT("1.0")))})
				+ EnginePin(TEXT("A4000000000000000000000000000003"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Constant2Vector: its two settings are one channel each; the output of both channels names none, those of one name it"),
			FString(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_1\"\n"))
				+ TEXT("   Begin Object Class=/Script/Engine.MaterialExpressionConstant2Vector Name=\"MaterialExpressionConstant2Vector_0\"\n   End Object\n")
				+ TEXT("   Begin Object Name=\"MaterialExpressionConstant2Vector_0\"\n   End Object\n")
				+ TEXT("   MaterialExpression=\"/Script/Engine.MaterialExpressionConstant2Vector'MaterialExpressionConstant2Vector_0'\"\n")
				+ EnginePin(TEXT("A5000000000000000000000000000001"), TEXT("X"),
					{Optional, Red, Field(TEXT("DefaultValue"), Quoted(TEXT("0.0"))), Field(TEXT("bNotConnectable"), TEXT("True"))})
				+ EnginePin(TEXT("A5000000000000000000000000000002"), TEXT("Y"),
					{Optional, Red, Field(TEXT("DefaultValue"), Quoted(TEXT("0.0"))), Field(TEXT("bNotConnectable"), TEXT("True"))})
				+ EnginePin(TEXT("A5000000000000000000000000000003"), TEXT("Output"), {Unlabelled, Output, Mask})
				+ EnginePin(TEXT("A5000000000000000000000000000004"), TEXT("Output2"), {Unlabelled, Output, Mask, Red})
				+ EnginePin(TEXT("A5000000000000000000000000000005"), TEXT("Output3"), {Unlabelled, Output, Mask, Field(TEXT("PinType.PinSubCategory"), Quoted(TEXT("green")))})
				+ EndObject},
		{TEXT("Constant3Vector: its colour setting without alpha is one three-channel pin; the output of three channels names none"),
			MaterialNode(TEXT("Constant3Vector"), TEXT("      Constant=(R=0.500000,G=0.250000,B=1.000000,A=0.000000)\n"))
				+ EnginePin(TEXT("A6000000000000000000000000000001"), TEXT("Constant"), {Optional, SubCategory(TEXT("rgb")), Field(TEXT("DefaultValue"), Quoted(TEXT("0.5,0.25,1.0"))), NotConnectable})
				+ EnginePin(TEXT("A6000000000000000000000000000002"), TEXT("Output"), {Unlabelled, Output, Mask})
				+ EnginePin(TEXT("A6000000000000000000000000000003"), TEXT("Output2"), {Unlabelled, Output, Mask, Red})
				+ EnginePin(TEXT("A6000000000000000000000000000004"), TEXT("Output3"), {Unlabelled, Output, Mask, SubCategory(TEXT("green"))})
				+ EnginePin(TEXT("A6000000000000000000000000000005"), TEXT("Output4"), {Unlabelled, Output, Mask, SubCategory(TEXT("blue"))})
				+ EndObject},
		{TEXT("Constant: its value is one optional channel, a pin of its own"),
			MaterialNode(TEXT("Constant"), TEXT("      R=0.250000\n"))
				+ EnginePin(TEXT("A7000000000000000000000000000001"), TEXT("Value"), {Optional, Red, Field(TEXT("DefaultValue"), Quoted(TEXT("0.25"))), NotConnectable})
				+ EnginePin(TEXT("A7000000000000000000000000000002"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Temporal Sobol: the index stands for an unsigned integer, the seed for a 2D vector"),
			MaterialNode(TEXT("TemporalSobol"), TEXT("      ConstIndex=7\n"))
				+ EnginePin(TEXT("A8000000000000000000000000000001"), TEXT("Index"), {Optional, SubCategory(TEXT("int")), Field(TEXT("DefaultValue"), Quoted(TEXT("7")))})
				+ EnginePin(TEXT("A8000000000000000000000000000002"), TEXT("Seed"), {Optional, SubCategory(TEXT("rg")), Field(TEXT("DefaultValue"), Quoted(TEXT("X=0.000 Y=0.000")))})
				+ EnginePin(TEXT("A8000000000000000000000000000003"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("ComponentMask: the channels it keeps are advanced Boolean pins"),
			MaterialNode(TEXT("ComponentMask"), TEXT("      R=True\n      B=True\n"))
				+ EnginePin(TEXT("A9000000000000000000000000000001"), TEXT("Input"), {Unlabelled, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("A9000000000000000000000000000002"), TEXT("R"), MaskChannel(TEXT("true")))
				+ EnginePin(TEXT("A9000000000000000000000000000003"), TEXT("G"), MaskChannel(TEXT("false")))
				+ EnginePin(TEXT("A9000000000000000000000000000004"), TEXT("B"), MaskChannel(TEXT("true")))
				+ EnginePin(TEXT("A9000000000000000000000000000005"), TEXT("A"), MaskChannel(TEXT("false")))
				+ EnginePin(TEXT("A9000000000000000000000000000006"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Absolute World Position: its shader offsets are an advanced byte pin of their enumeration, shown by the entry's display name"),
			MaterialNode(TEXT("WorldPosition"), TEXT(""))
				+ EnginePin(TEXT("AA000000000000000000000000000001"), TEXT("Shader Offsets"),
					EnumSetting(TEXT("EWorldPositionIncludedOffsets"), TEXT("Absolute World Position (Including Material Shader Offsets)")))
				+ EnginePin(TEXT("AA000000000000000000000000000002"), TEXT("XYZ"), {Output, Mask})
				+ EnginePin(TEXT("AA000000000000000000000000000003"), TEXT("XY"), {Output, Mask})
				+ EnginePin(TEXT("AA000000000000000000000000000004"), TEXT("Z"), {Output, Mask, SubCategory(TEXT("blue"))})
				+ EndObject},
		{TEXT("Texture Sample: the coordinate index an open UVs input reads is a byte of no enumeration; its mode, sampler source and type are advanced enumeration pins"),
			MaterialNode(TEXT("TextureSample"), TEXT("      SamplerSource=SSM_Wrap_WorldGroupSettings\n"))
				+ EnginePin(TEXT("AB000000000000000000000000000001"), TEXT("UVs"), {Optional, SubCategory(TEXT("byte")), Field(TEXT("DefaultValue"), Quoted(TEXT("0")))})
				+ EnginePin(TEXT("AB000000000000000000000000000002"), TEXT("Tex"), {Optional})
				+ EnginePin(TEXT("AB000000000000000000000000000003"), TEXT("Apply View MipBias"), {Optional})
				+ EnginePin(TEXT("AB000000000000000000000000000004"), TEXT("MipValueMode"), EnumSetting(TEXT("ETextureMipValueMode"), TEXT("None (use computed mip level)")))
				+ EnginePin(TEXT("AB000000000000000000000000000005"), TEXT("Sampler Source"), EnumSetting(TEXT("ESamplerSourceMode"), TEXT("Shared: Wrap")))
				+ EnginePin(TEXT("AB000000000000000000000000000006"), TEXT("Sampler Type"), EnumSetting(TEXT("EMaterialSamplerType"), TEXT("Color")))
				+ EnginePin(TEXT("AB000000000000000000000000000007"), TEXT("RGB"), {Output, Mask})
				+ EnginePin(TEXT("AB000000000000000000000000000008"), TEXT("R"), {Output, Mask, Red})
				+ EnginePin(TEXT("AB000000000000000000000000000009"), TEXT("G"), {Output, Mask, SubCategory(TEXT("green"))})
				+ EnginePin(TEXT("AB00000000000000000000000000000A"), TEXT("B"), {Output, Mask, SubCategory(TEXT("blue"))})
				+ EnginePin(TEXT("AB00000000000000000000000000000B"), TEXT("A"), {Output, Mask, SubCategory(TEXT("alpha"))})
				+ EnginePin(TEXT("AB00000000000000000000000000000C"), TEXT("RGBA"), {Output, Mask, SubCategory(TEXT("rgba"))})
				+ EndObject},
		{TEXT("Texture Sample reading a mip level: each input takes its category from the input declared in its place, so the view mip bias, "
			  "shown where the derivative is declared, must be linked"),
			MaterialNode(TEXT("TextureSample"), TEXT("      MipValueMode=TMVM_MipLevel\n"))
				+ EnginePin(TEXT("C1000000000000000000000000000001"), TEXT("UVs"), {Optional, SubCategory(TEXT("byte")), Field(TEXT("DefaultValue"), Quoted(TEXT("0")))})
				+ EnginePin(TEXT("C1000000000000000000000000000002"), TEXT("Tex"), {Optional})
				+ EnginePin(TEXT("C1000000000000000000000000000003"), TEXT("Level"), {Optional})
				+ EnginePin(TEXT("C1000000000000000000000000000004"), TEXT("Apply View MipBias"), {Required})
				+ SampleSettingsAndOutputs(TEXT("C1000000000000000000000000000"), 5, TEXT("MipLevel (absolute, 0 is full resolution)"))
				+ EndObject},
		{TEXT("Texture parameter with explicit derivatives: without a texture input the derivatives stand where optional inputs are declared, "
			  "the view mip bias where the first derivative is"),
			MaterialNode(TEXT("TextureSampleParameter2D"), TEXT("      MipValueMode=TMVM_Derivative\n      ParameterName=\"Detail\"\n"))
				+ EnginePin(TEXT("C2000000000000000000000000000001"), TEXT("UVs"), {Optional, SubCategory(TEXT("byte")), Field(TEXT("DefaultValue"), Quoted(TEXT("0")))})
				+ EnginePin(TEXT("C2000000000000000000000000000002"), TEXT("DDX(UVs)"), {Optional})
				+ EnginePin(TEXT("C2000000000000000000000000000003"), TEXT("DDY(UVs)"), {Optional})
				+ EnginePin(TEXT("C2000000000000000000000000000004"), TEXT("Apply View MipBias"), {Required})
				+ SampleSettingsAndOutputs(TEXT("C2000000000000000000000000000"), 5, TEXT("Derivative (explicit derivative to compute mip level)"))
				+ EndObject},
		{TEXT("Function Output: its input goes unnamed, and the output the node hides is still a pin"),
			MaterialNode(TEXT("FunctionOutput"), TEXT("      OutputName=\"Albedo\"\n"))
				+ EnginePin(TEXT("C3000000000000000000000000000001"), TEXT("Input"), {Unlabelled, Required})
				+ EnginePin(TEXT("C3000000000000000000000000000002"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Shading Model: the model is a primary pin of its enumeration, shown by its display name"),
			MaterialNode(TEXT("ShadingModel"), TEXT("      ShadingModel=MSM_ClearCoat\n"))
				+ EnginePin(TEXT("C4000000000000000000000000000001"), TEXT("Shading Model"),
					{Optional, SubCategory(TEXT("byte")), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialShadingModel'\"")),
						Field(TEXT("DefaultValue"), Quoted(TEXT("Clear Coat"))), NotConnectable})
				+ EnginePin(TEXT("C4000000000000000000000000000002"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Panner: its open coordinate reads an unsigned index, its open speed the two speeds as a 2D vector"),
			MaterialNode(TEXT("Panner"), TEXT("      SpeedX=0.500000\n      ConstCoordinate=2\n"))
				+ EnginePin(TEXT("AD000000000000000000000000000001"), TEXT("Coordinate"), {Optional, SubCategory(TEXT("int")), Field(TEXT("DefaultValue"), Quoted(TEXT("2")))})
				+ EnginePin(TEXT("AD000000000000000000000000000002"), TEXT("Time"), {Optional})
				+ EnginePin(TEXT("AD000000000000000000000000000003"), TEXT("Speed"), {Optional, SubCategory(TEXT("rg")), Field(TEXT("DefaultValue"), Quoted(TEXT("X=0.500 Y=0.000")))})
				+ EnginePin(TEXT("AD000000000000000000000000000004"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Desaturation: its fraction must be linked; its luminance factors are an advanced colour pin"),
			MaterialNode(TEXT("Desaturation"), TEXT("      LuminanceFactors=(R=0.250000,G=0.500000,B=0.250000,A=0.000000)\n"))
				+ EnginePin(TEXT("AE000000000000000000000000000001"), TEXT("Input"), {Unlabelled, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("AE000000000000000000000000000002"), TEXT("Fraction"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("AE000000000000000000000000000003"), TEXT("Luminance Factors"),
					{Optional, SubCategory(TEXT("rgba")), Field(TEXT("DefaultValue"), Quoted(TEXT("(R=0.250000,G=0.500000,B=0.250000,A=0.000000)"))), NotConnectable, Advanced})
				+ EnginePin(TEXT("AE000000000000000000000000000004"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("If: the comparison inputs by their short names, the threshold an advanced pin"),
			MaterialNode(TEXT("If"), TEXT("      EqualsThreshold=0.010000\n      ConstB=0.500000\n"))
				+ EnginePin(TEXT("AF000000000000000000000000000001"), TEXT("A"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("AF000000000000000000000000000002"), TEXT("B"), {Optional, Red, Field(TEXT("DefaultValue"), Quoted(TEXT("0.5")))})
				+ EnginePin(TEXT("AF000000000000000000000000000003"), TEXT("A > B"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("AF000000000000000000000000000004"), TEXT("A == B"), {Optional})
				+ EnginePin(TEXT("AF000000000000000000000000000005"), TEXT("A < B"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("AF000000000000000000000000000006"), TEXT("Equals Threshold"), {Optional, Red, Field(TEXT("DefaultValue"), Quoted(TEXT("0.01"))), NotConnectable, Advanced})
				+ EnginePin(TEXT("AF000000000000000000000000000007"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Sine: its period is an advanced pin"),
			MaterialNode(TEXT("Sine"), TEXT("      Period=2.000000\n"))
				+ EnginePin(TEXT("B0000000000000000000000000000001"), TEXT("Input"), {Unlabelled, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("B0000000000000000000000000000002"), TEXT("Period"), {Optional, Red, Field(TEXT("DefaultValue"), Quoted(TEXT("2.0"))), NotConnectable, Advanced})
				+ EnginePin(TEXT("B0000000000000000000000000000003"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Pixel Depth: its one output is the red channel"),
			MaterialNode(TEXT("PixelDepth"), TEXT("")) + EnginePin(TEXT("B1000000000000000000000000000001"), TEXT("Output"), {Unlabelled, Output, Mask, Red}) + EndObject},
		{TEXT("Object Position: its origin, an enumeration class, is no pin"),
			MaterialNode(TEXT("ObjectPositionWS"), TEXT("      OriginType=CameraRelative\n"))
				+ EnginePin(TEXT("B2000000000000000000000000000001"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Reroute: a knot node of two wildcard pins named for the wire, its input holding no value"),
			FString(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode_Knot Name=\"MaterialGraphNode_Knot_0\"\n"))
				+ TEXT("   Begin Object Class=/Script/Engine.MaterialExpressionReroute Name=\"MaterialExpressionReroute_0\"\n   End Object\n")
				+ TEXT("   Begin Object Name=\"MaterialExpressionReroute_0\"\n   End Object\n")
				+ TEXT("   MaterialExpression=\"/Script/Engine.MaterialExpressionReroute'MaterialExpressionReroute_0'\"\n")
				+ EnginePin(TEXT("B3000000000000000000000000000001"), TEXT("InputPin"), {Wildcard, Ignored})
				+ EnginePin(TEXT("B3000000000000000000000000000002"), TEXT("OutputPin"), {Output, Wildcard})
				+ EndObject},
		{TEXT("Custom: a node of its own class, with its inputs' and output's pins"),
			FString(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode_Custom Name=\"MaterialGraphNode_Custom_0\"\n"))
				+ TEXT("   Begin Object Class=/Script/Engine.MaterialExpressionCustom Name=\"MaterialExpressionCustom_0\"\n   End Object\n")
				+ TEXT("   Begin Object Name=\"MaterialExpressionCustom_0\"\n      Code=\"return Input * 2;\"\n      ShowCode=True\n   End Object\n")
				+ TEXT("   MaterialExpression=\"/Script/Engine.MaterialExpressionCustom'MaterialExpressionCustom_0'\"\n")
				+ EnginePin(TEXT("B4000000000000000000000000000001"), TEXT("Input"), {Unlabelled, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("B4000000000000000000000000000002"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
		{TEXT("Ln written by the import plug-in of an earlier engine: its class has moved to the engine, its one input kept"),
			MaterialNode(TEXT("Logarithm"), TEXT(""), TEXT("/Script/InterchangeImport"))
				+ EnginePin(TEXT("AC000000000000000000000000000001"), TEXT("Input"), {Unlabelled, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("required")))})
				+ EnginePin(TEXT("AC000000000000000000000000000002"), TEXT("Output"), {Unlabelled, Output})
				+ EndObject},
	};
	// Tests the paste alone: the values in the text must be kept. The second run below clears them
	// first, so the same texts must then come from the expressions' settings, which ties the pins
	// to the settings and not to what was pasted.
	ExpectRecordsComeBack(MaterialGraph, Cases);
	// The values come from the expression's settings: a float in its shortest form.
	ExpectRecordsComeBack(MaterialGraph, Cases, EAfterPaste::MadeAgain);
}

// Covers nodes that decide on their own which value a pin starts with, whether that value is also
// recorded as the made one, and what class a target names. The differences are small, often one
// field, and easy to lose when the code that makes pins is shared.
TEST_F(PinRecordFieldsTest, NodesMakeTheDefaultsFlagsAndTargetsOfTheirOwnPinsAsTheEngineDoes)
{
	using namespace PinRecordFields;
	// The getter in the table refers to this variable through self, so it has to exist before the
	// text is pasted.
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Health"), MakeTestPinType(UEdGraphSchema_K2::PC_Int)));
	// The reference to the Blueprint's own generated class in the quoted form pin records use. It
	// is built at run time because the Blueprint's name contains the fixture's counter.
	const FString OwnClass = FString::Printf(TEXT("\"/Script/Engine.BlueprintGeneratedClass'%s'\""), *Blueprint->GeneratedClass->GetPathName());
	const FString CollisionChannel = TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionChannel'\"");
	const TPair<FString, FString> Byte{TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))};
	// Enumeration inputs hold their first value but record no made value, whereas the integer
	// options of Select record both. Select on an enumeration names its options by the enumerators
	// and labels them with the display names. A variable's hidden target and the dispatcher's
	// shown one name the Blueprint's class even though the reference says self. Message has a
	// target of any object that takes no default, and is written with execution pins although its
	// head has the pure setting.
	const TArray<FCase> Cases = {
		{TEXT("an enumeration literal: its input holds the first value and records no default it was made with"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_EnumLiteral Name=\"K2Node_EnumLiteral_0\"\n"))
				+ TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionChannel'\"\n")
				+ EnginePin(TEXT("A6000000000000000000000000000001"), TEXT("Enum"), {Byte, SubObject(*CollisionChannel), Field(TEXT("DefaultValue"), Quoted(TEXT("ECC_WorldStatic")))})
				+ EnginePin(TEXT("A6000000000000000000000000000002"), TEXT("ReturnValue"), {Output, Byte, SubObject(*CollisionChannel)})
				+ EndObject},
		{TEXT("a call's enumeration parameter with no declared default: its first value, none recorded"),
			CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.PrimitiveComponent"), TEXT("SetCollisionEnabled"), false)
				+ EnginePin(TEXT("A6100000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A6100000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("A6100000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.PrimitiveComponent"))), Target})
				+ EnginePin(TEXT("A6100000000000000000000000000004"), TEXT("NewType"),
					{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionEnabled'\"")), Field(TEXT("DefaultValue"), Quoted(TEXT("NoCollision")))})
				+ EndObject},
		{TEXT("Byte to Enum: its byte input has no default at all"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CastByteToEnum Name=\"K2Node_CastByteToEnum_0\"\n"))
				+ TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionChannel'\"\n")
				+ EnginePin(TEXT("A6200000000000000000000000000001"), TEXT("Byte"), {Byte})
				+ EnginePin(TEXT("A6200000000000000000000000000002"), TEXT("ReturnValue"), {Output, Byte, SubObject(*CollisionChannel)})
				+ EndObject},
		{TEXT("Select on an integer: the options keep the result's type unwired, each with its type's default, as the index"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Select Name=\"K2Node_Select_0\"\n"))
				+ TEXT("   IndexPinType=(PinCategory=\"int\",PinSubCategory=\"\")\n")
				+ EnginePin(TEXT("A6300000000000000000000000000001"), TEXT("Option 0"), FFields{Real, Double} + Default(TEXT("1.5"), TEXT("0.0")))
				+ EnginePin(TEXT("A6300000000000000000000000000002"), TEXT("Option 1"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("A6300000000000000000000000000003"), TEXT("Index"), FFields{Int} + Default(TEXT("0")))
				+ EnginePin(TEXT("A6300000000000000000000000000004"), TEXT("ReturnValue"), {Output, Real, Double})
				+ EndObject},
		{TEXT("Select with nothing wired: wildcard options and an index that takes only what can pick one"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Select Name=\"K2Node_Select_2\"\n"))
				+ EnginePin(TEXT("A6320000000000000000000000000001"), TEXT("Option 0"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard")))})
				+ EnginePin(TEXT("A6320000000000000000000000000002"), TEXT("Option 1"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard")))})
				+ EnginePin(TEXT("A6320000000000000000000000000003"), TEXT("Index"),
					{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard"))), Field(TEXT("PinType.PinSubCategory"), Quoted(TEXT("index")))})
				+ EnginePin(TEXT("A6320000000000000000000000000004"), TEXT("ReturnValue"), {Output, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard")))})
				+ EndObject},
		{TEXT("Select on an enumeration: an option per enumerator the editor shows, named by its display name; a hidden one is not made"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Select Name=\"K2Node_Select_1\"\n"))
				+ TEXT("   IndexPinType=(PinCategory=\"byte\",PinSubCategory=\"\",PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/Engine.ESpawnActorScaleMethod'\")\n")
				+ TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/Engine.ESpawnActorScaleMethod'\"\n")
				+ TEXT("   EnumEntries(0)=\"OverrideRootScale\"\n   EnumEntries(1)=\"MultiplyWithRoot\"\n")
				+ EnginePin(TEXT("A6310000000000000000000000000001"), TEXT("OverrideRootScale"),
					FFields{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"UObjectDisplayNames\", \"ESpawnActorScaleMethod.OverrideRootScale\", \"Override Root Component Scale\")")), Int}
					+ Default(TEXT("2"), TEXT("0")))
				+ EnginePin(TEXT("A6310000000000000000000000000002"), TEXT("MultiplyWithRoot"),
					FFields{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"UObjectDisplayNames\", \"ESpawnActorScaleMethod.MultiplyWithRoot\", \"Multiply Scale With Root Component Scale\")")), Int}
					+ Default(TEXT("0")))
				+ EnginePin(TEXT("A6310000000000000000000000000003"), TEXT("Index"),
					{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ESpawnActorScaleMethod'\"")), Field(TEXT("DefaultValue"), Quoted(TEXT("MultiplyWithRoot")))})
				+ EnginePin(TEXT("A6310000000000000000000000000004"), TEXT("ReturnValue"), {Output, Int})
				+ EndObject},
		{TEXT("Add Component: the template's name is hidden, not wired and not edited; the transform takes no default and no reference"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_AddComponent Name=\"K2Node_AddComponent_0\"\n"))
				+ TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"AddComponent\")\n")
				+ EnginePin(TEXT("A6400000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A6400000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("A6400000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.Actor"))), Target})
				+ EnginePin(TEXT("A6400000000000000000000000000004"), TEXT("TemplateName"),
					FFields{Name, Hidden, Field(TEXT("bNotConnectable"), TEXT("True")), Field(TEXT("bDefaultValueIsReadOnly"), TEXT("True"))} + Default(TEXT("None")))
				+ EnginePin(TEXT("A6400000000000000000000000000005"), TEXT("bManualAttachment"), FFields{Bool} + Default(TEXT("false")))
				+ EnginePin(TEXT("A6400000000000000000000000000006"), TEXT("RelativeTransform"),
					{Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Transform"))), Const, Ignored})
				+ EnginePin(TEXT("A6400000000000000000000000000007"), TEXT("ComponentTemplateContext"),
					{Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Const, Hidden, Field(TEXT("bNotConnectable"), TEXT("True"))})
				+ EnginePin(TEXT("A6400000000000000000000000000008"), TEXT("bDeferredFinish"), FFields{Bool, Hidden, Field(TEXT("bNotConnectable"), TEXT("True"))} + Default(TEXT("false")))
				+ EnginePin(TEXT("A6400000000000000000000000000009"), TEXT("ReturnValue"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.ActorComponent")))})
				+ EndObject},
		{TEXT("a variable of the Blueprint's own: the hidden target names the Blueprint's class, not self"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n"))
				+ TEXT("   VariableReference=(MemberName=\"Health\",bSelfContext=True)\n")
				+ EnginePin(TEXT("A6500000000000000000000000000001"), TEXT("Health"), FFields{Output, Int} + Default(TEXT("0")))
				+ EnginePin(TEXT("A6500000000000000000000000000002"), TEXT("self"), {Object, SubObject(*OwnClass), Target, Hidden})
				+ EndObject},
		{TEXT("a message: its target is any object, wired in, with no default of its own"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Message Name=\"K2Node_Message_0\"\n"))
				+ TEXT("   bDefaultsToPureFunc=True\n")
				+ TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/GameplayTags.GameplayTagAssetInterface'\",MemberName=\"HasMatchingGameplayTag\")\n")
				+ EnginePin(TEXT("A6700000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A6700000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("A6700000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Target, Ignored})
				+ EnginePin(TEXT("A6700000000000000000000000000004"), TEXT("TagToCheck"), {Struct, SubObject(*StructPath(TEXT("/Script/GameplayTags.GameplayTag")))})
				+ EnginePin(TEXT("A6700000000000000000000000000005"), TEXT("ReturnValue"), FFields{Output, Bool} + Default(TEXT("false")))
				+ EndObject},
		{TEXT("a dispatcher reached through self: the target names the Blueprint's class, not self"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_ClearDelegate Name=\"K2Node_ClearDelegate_0\"\n"))
				+ TEXT("   DelegateReference=(MemberName=\"OnDestroyed\",bSelfContext=True)\n")
				+ EnginePin(TEXT("A6600000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A6600000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("A6600000000000000000000000000003"), TEXT("self"), {Object, SubObject(*OwnClass), Target})
				+ EndObject},
	};
	// The rows run in the Blueprint that has Health and the class named by OwnClass, so they
	// cannot be moved to a Blueprint with another name as they stand.
	ExpectRecordsComeBack(Cases);
}

// A result node makes its pins from the user's pin declarations. The text gives both the pin
// records and the declarations they come from, and the two have to agree after the paste.
TEST_F(PinRecordFieldsTest, AFunctionsResultMakesItsOutputsFromTheirTypesWhereTheUserGaveNoDefault)
{
	using namespace PinRecordFields;
	// The result node has to go into the graph of the function it names, so the function is made
	// first and its graph is what the case is run in. The graph is emptied before the paste, so a
	// result node it may already have does not get in the way.
	UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("ComputeScore"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Function, true, nullptr);
	const FString CollisionChannel = TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionChannel'\"");
	// Three ways to a default: Score has none declared and takes the integer's 0, Channel takes
	// the first enumerator without recording it as a made value, and bWon takes the declared true
	// for both. The pins are inputs of this node, which is also the direction the declarations
	// give.
	ExpectRecordsComeBack(Function,
		{{TEXT("an integer takes its type's default, an enumeration its first value with none recorded, a given default stays"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_FunctionResult Name=\"K2Node_FunctionResult_0\"\n"))
				+ TEXT("   FunctionReference=(MemberName=\"ComputeScore\")\n   bIsEditable=True\n")
				+ EnginePin(TEXT("A7000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A7000000000000000000000000000002"), TEXT("Score"), FFields{Int} + Default(TEXT("0")))
				+ EnginePin(TEXT("A7000000000000000000000000000003"), TEXT("Channel"),
					{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))), SubObject(*CollisionChannel), Field(TEXT("DefaultValue"), Quoted(TEXT("ECC_WorldStatic")))})
				+ EnginePin(TEXT("A7000000000000000000000000000004"), TEXT("bWon"), FFields{Bool} + Default(TEXT("true")))
				+ TEXT("   CustomProperties UserDefinedPin (PinName=\"Score\",PinType=(PinCategory=\"int\"),DesiredPinDirection=EGPD_Input)\n")
				+ TEXT("   CustomProperties UserDefinedPin (PinName=\"Channel\",PinType=(PinCategory=\"byte\",PinSubCategoryObject=") + CollisionChannel
				+ TEXT("),DesiredPinDirection=EGPD_Input)\n")
				+ TEXT("   CustomProperties UserDefinedPin (PinName=\"bWon\",PinType=(PinCategory=\"bool\"),DesiredPinDirection=EGPD_Input,PinDefaultValue=\"true\")\n")
				+ EndObject}});
}

// Pastes a Make Struct node that has nothing but its structure, so the pins and the folding come
// from the node. The description is one line per input, with marks for an ignored default and for
// a pin in the advanced part.
TEST_F(PinRecordFieldsTest, AMadeStructureFoldsAwayAllButTwoOfManyMembersAndTakesNoDefaultForAContainer)
{
	struct FMakeCase
	{
		// Pins holds the expected lines in the order of the node's inputs. bFolded says whether
		// the node as a whole hides its advanced pins, which is a setting of the node and separate
		// from the marks on the pins.
		const TCHAR* Struct;
		const TCHAR* Pins;
		bool bFolded;
		const char* Why;
	};
	// Three members give three plain lines and an unfolded node. With five members the first two
	// stay and the remaining three are marked as advanced. In the key selector the array of
	// allowed types is one of the two that stay, so it shows that the missing default and the
	// folding are independent marks.
	const FMakeCase Cases[] = {
		{TEXT("/Script/CoreUObject.Vector"), TEXT("X\nY\nZ"), false, "three members all show"},
		{TEXT("/Script/SlateCore.SlateBrushOutlineSettings"), TEXT("CornerRadii\nColor\nWidth (advanced)\nRoundingType (advanced)\nbUseBrushTransparency (advanced)"), true,
			"five members: the first two show"},
		{TEXT("/Script/AIModule.BlackboardKeySelector"),
			TEXT("AllowedTypes (no default)\nSelectedKeyName\nSelectedKeyType (advanced)\nSelectedKeyID (advanced)\nbNoneIsAllowedValue (advanced)"), true,
			"a container member takes no default"},
	};
	for (const FMakeCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The rows use the same node name, so the node of the row before has to go first. The loop
		// runs over a copy, as destroying a node changes the graph's list.
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
		// The text has no pin lines, which leaves the node to make them from StructType. With pins
		// in the text, the check could pass on what was written there.
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph,
			FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MakeStruct Name=\"K2Node_MakeStruct_0\"\n")
							TEXT("   StructType=\"/Script/CoreUObject.ScriptStruct'%s'\"\nEnd Object\n"), Case.Struct));
		ASSERT_EQ(Pasted.Num(), 1);
		// The set has one element, as asserted above, so its first entry is the node.
		const UEdGraphNode* Make = *Pasted.CreateConstIterator();
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Make->Pins)
		{
			// The made structure itself is an output and would add a line that the table does not
			// list.
			if (Pin->Direction == EGPD_Input)
			{
				Lines.Add(Pin->PinName.ToString() + (Pin->bDefaultValueIsIgnored ? TEXT(" (no default)") : TEXT("")) + (Pin->bAdvancedView ? TEXT(" (advanced)") : TEXT("")));
			}
		}
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Lines, TEXT("\n")))), std::string(TCHAR_TO_UTF8(Case.Pins)));
		// Compares two truths, so a node that folds when it should not fails as well as one that
		// does not fold when it should.
		EXPECT_EQ(Make->AdvancedPinDisplay == ENodeAdvancedPins::Hidden, Case.bFolded);
	}
}

// The enumerations come from modules other than the engine's core ones. A literal whose
// enumeration could not be found would lose the object field of its two pins, which the comparison
// would report.
TEST_F(PinRecordFieldsTest, LiteralsOfTheEnumerationsOfFurtherModulesKeepTheirType)
{
	using namespace PinRecordFields;
	const struct
	{
		// FirstEntry is the value the literal's input starts with, by its short name without the
		// enumeration in front.
		const TCHAR* Enum;
		const TCHAR* FirstEntry;
	} Enums[] = {
		{TEXT("/Script/AugmentedReality.EARLineTraceChannels"), TEXT("None")},
		{TEXT("/Script/AudioSynesthesia.EConstantQFFTSizeEnum"), TEXT("Min")},
		{TEXT("/Script/Niagara.ENiagaraOrientationAxis"), TEXT("XAxis")},
	};
	TArray<FCase> Cases;
	// Builds one case per enumeration. The node name and pin ids repeat from case to case, which
	// works because the graph is emptied before each paste. The path of the enumeration serves as
	// the case's name in the trace.
	for (const auto& Entry : Enums)
	{
		// The same quoted reference is used three times in a text: as the node's Enum setting and
		// as the object of both pins.
		const FString EnumObject = FString::Printf(TEXT("\"/Script/CoreUObject.Enum'%s'\""), Entry.Enum);
		const TPair<FString, FString> Byte{TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))};
		Cases.Add({Entry.Enum,
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_EnumLiteral Name=\"K2Node_EnumLiteral_0\"\n")) + TEXT("   Enum=") + EnumObject + TEXT("\n")
				+ EnginePin(TEXT("AD000000000000000000000000000001"), TEXT("Enum"), {Byte, SubObject(*EnumObject), Field(TEXT("DefaultValue"), Quoted(Entry.FirstEntry))})
				+ EnginePin(TEXT("AD000000000000000000000000000002"), TEXT("ReturnValue"), {Output, Byte, SubObject(*EnumObject)})
				+ EndObject});
	}
	ExpectRecordsComeBack(Cases);
}

namespace PinRecordFields
{
	/** The head of a promotable operator as the editor writes it; a null Operation leaves its line out. */
	FString OperatorHead(int32 Index, const TCHAR* Operation, const TCHAR* Function)
	{
		// OperationName stands before the settings inherited from the call node, which is the
		// place the editor writes it. Leaving the line out for a null Operation gives the text of
		// a node that does not say what it does, so the paste has to work it out from the
		// function. The head has no end, so pins and EndObject are added by the caller.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_PromotableOperator Name=\"K2Node_PromotableOperator_%d\"\n"), Index)
			+ (Operation ? FString::Printf(TEXT("   OperationName=\"%s\"\n"), Operation) : FString())
			+ FString::Printf(TEXT("   bDefaultsToPureFunc=True\n   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"%s\")\n"),
				Function);
	}

	/** The node's first line after its head: the setting the class itself declares comes ahead of those of the classes it derives from. */
	FString FirstSettingLine(const FString& Text)
	{
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		return Lines.Num() > 1 ? Lines[1] : FString();
	}
}

// A promotable operator takes its types from its wires. Pasted with typed pins but without wires
// that decide a type, it has to fall back to wildcards and drop the values, so here the copy is
// expected to differ from the text and the rows give both.
TEST_F(PinRecordFieldsTest, PromotableOperatorsThatNothingTypesPasteAsWildcards)
{
	using namespace PinRecordFields;
	// Wildcard and Vector are whole lists of fields, so they can be joined to Output or to a
	// default with a plus. The links and labels below are single fields that go inside the braces
	// of a list.
	const FFields Wildcard{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard")))};
	const FFields Vector{Struct, SubObject(*VectorStruct)};
	const auto Linked = [](const TCHAR* Node, const TCHAR* Id) { return Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), Node, Id)); };
	// Uses the name both as the key and as the shown text, which fits the two outputs of a branch,
	// true and false. A label whose key and text differ could not be written with it.
	const auto FriendlyName = [](const TCHAR* Name) { return Field(TEXT("PinFriendlyName"), FString::Printf(TEXT("NSLOCTEXT(\"K2Node\", \"%s\", \"%s\")"), Name, Name)); };
	// The node that reads the comparison's result. Its condition links to the result pin of
	// K2Node_PromotableOperator_1, and the operator's result links back. The text is part of both
	// the pasted and the expected side, as the wire must survive.
	const FString Branch = FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"K2Node_IfThenElse_0\"\n"))
		+ EnginePin(TEXT("B2000000000000000000000000000011"), TEXT("execute"), {Exec})
		+ EnginePin(TEXT("B2000000000000000000000000000012"), TEXT("Condition"),
			FFields{Bool} + Default(TEXT("true")) + FFields{Linked(TEXT("K2Node_PromotableOperator_1"), TEXT("B2000000000000000000000000000003"))})
		+ EnginePin(TEXT("B2000000000000000000000000000013"), TEXT("then"), {FriendlyName(TEXT("true")), Output, Exec})
		+ EnginePin(TEXT("B2000000000000000000000000000014"), TEXT("else"), {FriendlyName(TEXT("false")), Output, Exec})
		+ EndObject;
	// Used in both texts of the comparison row. The result stays Boolean while the operands turn
	// to wildcards, since a comparison gives a Boolean whatever it compares.
	const FFields GreaterResult{Output, Bool, Linked(TEXT("K2Node_IfThenElse_0"), TEXT("B2000000000000000000000000000012"))};
	// The integer Add loses its type on all three pins together with the zeros. The comparison has
	// its result wired and still loses the type of its operands, and the empty tolerance pin is
	// dropped. The vector equality keeps its tolerance pin because its function has such a
	// parameter, and the pin becomes hidden though the text did not say so. The heads are the same
	// on both sides: the function the node names does not change.
	const TArray<FCase> Cases = {
		{TEXT("an Add of integers that nothing wires, holding the values it was made with: every pin takes any type again, and no value"),
			OperatorHead(0, TEXT("Add"), TEXT("Add_IntInt"))
				+ EnginePin(TEXT("B1000000000000000000000000000001"), TEXT("A"), FFields{Int} + Default(TEXT("0")))
				+ EnginePin(TEXT("B1000000000000000000000000000002"), TEXT("B"), FFields{Int} + Default(TEXT("0")))
				+ EnginePin(TEXT("B1000000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output, Int} + Default(TEXT("0")))
				+ EndObject,
			OperatorHead(0, TEXT("Add"), TEXT("Add_IntInt"))
				+ EnginePin(TEXT("B1000000000000000000000000000001"), TEXT("A"), Wildcard)
				+ EnginePin(TEXT("B1000000000000000000000000000002"), TEXT("B"), Wildcard)
				+ EnginePin(TEXT("B1000000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output} + Wildcard)
				+ EndObject},
		{TEXT("a comparison whose result alone is wired: its inputs decide its type, so its operands take any type again and its empty tolerance goes"),
			OperatorHead(1, TEXT("Greater"), TEXT("Greater_DoubleDouble"))
				+ EnginePin(TEXT("B2000000000000000000000000000001"), TEXT("A"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("B2000000000000000000000000000002"), TEXT("B"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("B2000000000000000000000000000003"), TEXT("ReturnValue"), GreaterResult)
				+ EnginePin(TEXT("B2000000000000000000000000000004"), TEXT("ErrorTolerance"), {Hidden})
				+ EndObject + Branch,
			OperatorHead(1, TEXT("Greater"), TEXT("Greater_DoubleDouble"))
				+ EnginePin(TEXT("B2000000000000000000000000000001"), TEXT("A"), Wildcard)
				+ EnginePin(TEXT("B2000000000000000000000000000002"), TEXT("B"), Wildcard)
				+ EnginePin(TEXT("B2000000000000000000000000000003"), TEXT("ReturnValue"), GreaterResult)
				+ EndObject + Branch},
		{TEXT("vector equality that nothing wires keeps its tolerance, as its function takes one: hidden, of the parameter's type"),
			OperatorHead(2, TEXT("EqualEqual"), TEXT("EqualEqual_VectorVector"))
				+ EnginePin(TEXT("B3000000000000000000000000000001"), TEXT("A"), Vector + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("B3000000000000000000000000000002"), TEXT("B"), Vector + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("B3000000000000000000000000000003"), TEXT("ReturnValue"), {Output, Bool})
				+ EnginePin(TEXT("B3000000000000000000000000000004"), TEXT("ErrorTolerance"), {Real, Float})
				+ EndObject,
			OperatorHead(2, TEXT("EqualEqual"), TEXT("EqualEqual_VectorVector"))
				+ EnginePin(TEXT("B3000000000000000000000000000001"), TEXT("A"), Wildcard)
				+ EnginePin(TEXT("B3000000000000000000000000000002"), TEXT("B"), Wildcard)
				+ EnginePin(TEXT("B3000000000000000000000000000003"), TEXT("ReturnValue"), {Output, Bool})
				+ EnginePin(TEXT("B3000000000000000000000000000004"), TEXT("ErrorTolerance"), {Real, Float, Hidden})
				+ EndObject},
	};
	// In these rows a plain round trip would be a failure, since the text still has the types that
	// the paste must take away.
	ExpectRecordsComeBack(Cases);
	// The graph still holds the nodes of the last row, as the graph is emptied before a paste and
	// not after it. An operator with wildcard pins must therefore not stop the Blueprint from
	// compiling.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))), "") << "operators that nothing reads are not compiled";
}

// OperationName can agree with the function, be absent or contradict it, and the function has the
// last word in all three. The test reads the first setting of the copied text, so it checks the
// line's place as well as its content.
TEST_F(PinRecordFieldsTest, APromotableOperatorWritesTheOperationItsFunctionPerforms)
{
	using namespace PinRecordFields;
	// Shared by the three rows. A holds 3 over a made value of 0, so the node has a typed value in
	// it, and neither pin is wired.
	const FString Operands = EnginePin(TEXT("B4000000000000000000000000000001"), TEXT("A"), FFields{Int} + Default(TEXT("3"), TEXT("0")))
		+ EnginePin(TEXT("B4000000000000000000000000000002"), TEXT("B"), FFields{Int} + Default(TEXT("0")));
	// Operation is what the text says and Function what it calls. In the last row Subtract stands
	// beside Greater_IntInt, and Greater must be written. Written includes the three spaces of the
	// indentation, because FirstSettingLine does not trim.
	const struct
	{
		const char* Why;
		const TCHAR* Operation;
		const TCHAR* Function;
		const char* Written;
	} Cases[] = {
		{"the operation the text gives, ahead of the call's settings", TEXT("Add"), TEXT("Add_IntInt"), "   OperationName=\"Add\""},
		{"a text without the line: the operation its function performs", nullptr, TEXT("Multiply_IntInt"), "   OperationName=\"Multiply\""},
		{"a text whose line another function contradicts: the function's", TEXT("Subtract"), TEXT("Greater_IntInt"), "   OperationName=\"Greater\""},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
		// Puts the text together from the head, the two operands and the end. There is no result
		// pin in it, which leaves that one to the node.
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, OperatorHead(0, Case.Operation, Case.Function) + Operands + EndObject);
		ASSERT_EQ(Pasted.Num(), 1);
		// Pasted holds one node, so the first setting line of the whole text is that node's.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FirstSettingLine(NodeTextTest::ExportText(Pasted.Array())))), Case.Written);
	}
}

namespace PinRecordFields
{
	/** The id the pin of that name has on the node, as its text writes it. */
	FString PinIdOf(const UEdGraphNode* Node, const TCHAR* PinName)
	{
		// FindPinChecked stops the program when the pin does not exist, so tests that are not sure
		// of a pin look for it with FindPin first. Ids of pins made by the nodes are new in each
		// run, which is why an expectation has to read them from the node.
		return Node->FindPinChecked(PinName)->PinId.ToString();
	}

	/** Declares Tally(Scores: array of integers) -> Total: an integer, on the entry and result of a function graph. */
	void DeclareTally(UEdGraph* Function)
	{
		// The parameter goes on the entry as an output and the return value on the result as an
		// input, both seen from inside the function. The entry must exist already; the result node
		// is found or added.
		FindTestNode<UK2Node_FunctionEntry>(Function)->CreateUserDefinedPin(TEXT("Scores"),
			MakeTestPinType(UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array), EGPD_Output);
		FindOrAddTestFunctionResult(Function)->CreateUserDefinedPin(TEXT("Total"), MakeTestPinType(UEdGraphSchema_K2::PC_Int), EGPD_Input);
	}

	UEdGraph* AddUserFunction(UBlueprint* Blueprint, const TCHAR* Name)
	{
		// The graph has to be registered as a function before DeclareTally runs, since that looks
		// for the entry node. The function is always declared with the same signature, and just
		// its name and Blueprint differ. The Blueprint is not compiled here; a caller that needs
		// the function on the generated class does that next.
		UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Blueprint, Name, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Function, true, nullptr);
		DeclareTally(Function);
		return Function;
	}
}

// Entry and result nodes are shared by three kinds of function: the user's own, one from an
// interface and an override. The three have the same signature here, so what differs in the
// records is due to where the function was declared: the class the nodes name and whether the
// array is a reference.
TEST_F(PinRecordFieldsTest, AFunctionsEntryAndResultTakeTheParametersOfTheFunctionTheyImplementFirst)
{
	using namespace PinRecordFields;
	// The Blueprint's own function: its parameters are the user's pins alone, an array input by value.
	UEdGraph* Own = AddUserFunction(Blueprint, TEXT("Sum"));
	// An interface that declares the same, implemented by the Blueprint; a Blueprint of its class overriding its function.
	const FString InterfaceName = FString::Printf(TEXT("BPI_Tally%d"), Counter++);
	// The interface is a Blueprint of its own type in its own package, and the name is numbered so
	// that a second run in the same process does not meet it. It has to be unloaded by the test.
	UBlueprint* Interface = FKismetEditorUtilities::CreateBlueprint(UInterface::StaticClass(), CreatePackage(*(TEXT("/Game/") + InterfaceName)), FName(*InterfaceName),
		BPTYPE_Interface, UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
	ASSERT_NE(Interface, nullptr);
	AddUserFunction(Interface, TEXT("Tally"));
	// The Blueprint can implement the interface once its generated class has the function, so the
	// compile comes between declaring and implementing. The status check also rules out a compile
	// that ended with warnings.
	FKismetEditorUtilities::CompileBlueprint(Interface);
	ASSERT_EQ(Interface->Status, BS_UpToDate);
	ASSERT_TRUE(FBlueprintEditorUtils::ImplementNewInterface(Blueprint, Interface->GeneratedClass->GetClassPathName()));
	// Gives the Blueprint's class its function Sum before the child is made from that class. The
	// override below takes its signature from there, so without this compile it would have nothing
	// to follow.
	EXPECT_EQ(NodeTextTest::Compile(Blueprint), TEXT("")) << "a function taking an array compiles";
	UBlueprint* Child = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_TallyChild%d"), Counter++), Blueprint->GeneratedClass.Get());
	ASSERT_NE(Child, nullptr);
	UEdGraph* Override = FBlueprintEditorUtils::CreateNewGraph(Child, TEXT("Sum"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	// False and a class instead of true and null: the graph is not a function the user made but
	// takes its signature from the parent's generated class.
	FBlueprintEditorUtils::AddFunctionGraph(Child, Override, false, Blueprint->GeneratedClass.Get());
	// The loop below reads the first interface's first graph by index, and these checks make sure
	// both exist.
	ASSERT_EQ(Blueprint->ImplementedInterfaces.Num(), 1);
	ASSERT_EQ(Blueprint->ImplementedInterfaces[0].Graphs.Num(), 1);

	// DeclaredBy is compared as a pointer and Scores is the list of fields expected on the entry's
	// array pin. The other pins are the same in the three cases and so are not part of the row.
	struct FTerminatorCase
	{
		const TCHAR* Why;
		const UEdGraph* Function;
		/** The class the terminators name the function in: none for the Blueprint's own, which is no self member either. */
		const UClass* DeclaredBy;
		FFields Scores;
	};
	const FFields ScoresByReference{Output, Int, Array, Reference};
	// The user's own function names no class and gives the array by value. The interface's
	// function and the override name the class that declares them and give the array by reference,
	// because there the pin is made from the compiled function and not from the user's
	// declaration.
	const FTerminatorCase Cases[] = {
		{TEXT("the Blueprint's own function names no class: the pins are the user's, the array by value"), Own, nullptr, {Output, Int, Array}},
		{TEXT("an interface's function: the interface's parameters, the array by reference as the compiled function takes it"),
			Blueprint->ImplementedInterfaces[0].Graphs[0], Interface->GeneratedClass.Get(), ScoresByReference},
		{TEXT("an override of the parent Blueprint's function: the parent's parameters"), Override, Blueprint->GeneratedClass.Get(), ScoresByReference},
	};
	for (const FTerminatorCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		UK2Node_FunctionEntry* Entry = FindTestNode<UK2Node_FunctionEntry>(Case.Function);
		UK2Node_FunctionResult* Result = FindTestNode<UK2Node_FunctionResult>(Case.Function);
		ASSERT_TRUE(Entry && Result);
		// As a load or a refresh makes them.
		Entry->ReconstructNode();
		// The entry has just been made again as well. Both are done before the ids are read below,
		// as making pins again may give new ones.
		Result->ReconstructNode();
		ASSERT_TRUE(Entry->FindPin(TEXT("Scores")) && Result->FindPin(TEXT("Total")));
		// The result node comes wired from the entry, made with the function's first output or for the outputs it implements.
		const auto LinkedTo = [](const UEdGraphNode* Node, const FString& PinId) { return Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), *Node->GetName(), *PinId)); };
		// Built from the live nodes: the ids and object names are read from them, while the types,
		// flags and links are written down here. The execution wire is expected in both
		// directions, from the entry's then to the result's execute and back.
		const FString Expected = EnginePin(*PinIdOf(Entry, TEXT("then")), TEXT("then"), {Output, Exec, LinkedTo(Result, PinIdOf(Result, TEXT("execute")))})
			+ EnginePin(*PinIdOf(Entry, TEXT("Scores")), TEXT("Scores"), Case.Scores)
			+ EnginePin(*PinIdOf(Result, TEXT("execute")), TEXT("execute"), {Exec, LinkedTo(Entry, PinIdOf(Entry, TEXT("then")))})
			+ EnginePin(*PinIdOf(Result, TEXT("Total")), TEXT("Total"), FFields{Int} + Default(TEXT("0")));
		const FString Copied = NodeTextTest::ExportText({Entry, Result});
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Expected), RecordsOf(Copied)))), "");
		// The casts bring the two pointers to their common base, without which the list in braces
		// would have no single type.
		for (const UK2Node_FunctionTerminator* Terminator : {static_cast<UK2Node_FunctionTerminator*>(Entry), static_cast<UK2Node_FunctionTerminator*>(Result)})
		{
			// The own function names no class and is still not a self member, so both values have
			// to be checked; a null class alone would also fit a reference to self.
			EXPECT_EQ(Terminator->FunctionReference.GetMemberParentClass(), Case.DeclaredBy);
			EXPECT_FALSE(Terminator->FunctionReference.IsSelfContext());
			EXPECT_STREQ(TCHAR_TO_UTF8(*Terminator->FunctionReference.GetMemberName().ToString()), TCHAR_TO_UTF8(*Case.Function->GetName()));
		}
		// Two is the then output and Scores. A user pin left over beside the one made from the
		// declared function would make it three.
		EXPECT_EQ(Entry->Pins.Num(), 2) << "a user pin the function gives already makes no second pin";
	}
	// Compiled again after the nodes were made anew, which shows that the rebuilt terminators
	// still fit their functions.
	EXPECT_EQ(NodeTextTest::Compile(Blueprint), TEXT("")) << "the interface's function compiles";
	EXPECT_EQ(NodeTextTest::Compile(Child), TEXT("")) << "the override compiles";
	// The child goes first, as its class derives from the fixture's Blueprint, and the interface
	// after it. The fixture unloads its own Blueprint in TearDown.
	UnloadTestPackage(*Child->GetOutermost()->GetName());
	UnloadTestPackage(*Interface->GetOutermost()->GetName());
}

// When a node makes its pins again it must decide whether an old value was set by hand. A
// comparison of the texts would take 0 for a change from 0.0 and keep it, so numbers are compared
// as numbers and vectors and rotators part by part.
TEST_F(PinRecordFieldsTest, AValueWrittenOtherwiseThanTheOneThePinWasMadeWithIsComparedByWhatItReads)
{
	using namespace PinRecordFields;
	const TCHAR* const MathLibrary = TEXT("/Script/Engine.KismetMathLibrary");
	const TCHAR* const MathTarget = TEXT("/Script/Engine.Default__KismetMathLibrary");
	const FString RotatorStruct = StructPath(TEXT("/Script/CoreUObject.Rotator"));
	// The zero vector in the long form with six decimals. It is spelled differently from the 0, 0,
	// 0 that the pins are made with, but reads as the same value.
	const TCHAR* const Zeros = TEXT("0.000000,0.000000,0.000000");
	// Made again, a pin at the value it was made with takes the new pin's; a pin set by hand keeps its own.
	const TArray<FCase> Cases = {
		{TEXT("reals read as numbers: \"0\" and \"0.000000\" are the \"0.0\" the pins were made with"),
			CallHead(TEXT("K2Node_CallFunction_0"), MathLibrary, TEXT("MakeVector"), true) + StaticTarget(TEXT("AE000000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("AE000000000000000000000000000002"), TEXT("X"), FFields{Real, Double} + Default(TEXT("0"), TEXT("0.0")))
				+ EnginePin(TEXT("AE000000000000000000000000000003"), TEXT("Y"), FFields{Real, Double} + Default(TEXT("2.5"), TEXT("0.0")))
				+ EnginePin(TEXT("AE000000000000000000000000000004"), TEXT("Z"), FFields{Real, Double} + Default(TEXT("0.000000"), TEXT("0.0")))
				+ EnginePin(TEXT("AE000000000000000000000000000005"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject,
			CallHead(TEXT("K2Node_CallFunction_0"), MathLibrary, TEXT("MakeVector"), true) + StaticTarget(TEXT("AE000000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("AE000000000000000000000000000002"), TEXT("X"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("AE000000000000000000000000000003"), TEXT("Y"), FFields{Real, Double} + Default(TEXT("2.5"), TEXT("0.0")))
				+ EnginePin(TEXT("AE000000000000000000000000000004"), TEXT("Z"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("AE000000000000000000000000000005"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject},
		{TEXT("vectors read by their parts: zeros written in full are the zero vector"),
			CallHead(TEXT("K2Node_CallFunction_1"), MathLibrary, TEXT("Subtract_VectorVector"), true)
				+ StaticTarget(TEXT("AE100000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("AE100000000000000000000000000002"), TEXT("A"), FFields{Struct, SubObject(*VectorStruct)} + Default(Zeros, TEXT("0, 0, 0")))
				+ EnginePin(TEXT("AE100000000000000000000000000003"), TEXT("B"), FFields{Struct, SubObject(*VectorStruct)} + Default(TEXT("1.000000,0.000000,0.000000"), TEXT("0, 0, 0")))
				+ EnginePin(TEXT("AE100000000000000000000000000004"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject,
			CallHead(TEXT("K2Node_CallFunction_1"), MathLibrary, TEXT("Subtract_VectorVector"), true)
				+ StaticTarget(TEXT("AE100000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("AE100000000000000000000000000002"), TEXT("A"), FFields{Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("AE100000000000000000000000000003"), TEXT("B"), FFields{Struct, SubObject(*VectorStruct)} + Default(TEXT("1.000000,0.000000,0.000000"), TEXT("0, 0, 0")))
				+ EnginePin(TEXT("AE100000000000000000000000000004"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject},
		{TEXT("rotators read by their parts"),
			CallHead(TEXT("K2Node_CallFunction_12"), MathLibrary, TEXT("NegateRotator"), true) + StaticTarget(TEXT("AE200000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("AE200000000000000000000000000002"), TEXT("A"), FFields{Struct, SubObject(*RotatorStruct)} + Default(Zeros, TEXT("0, 0, 0")))
				+ EnginePin(TEXT("AE200000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*RotatorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject,
			CallHead(TEXT("K2Node_CallFunction_12"), MathLibrary, TEXT("NegateRotator"), true) + StaticTarget(TEXT("AE200000000000000000000000000001"), MathLibrary, MathTarget)
				+ EnginePin(TEXT("AE200000000000000000000000000002"), TEXT("A"), FFields{Struct, SubObject(*RotatorStruct)} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("AE200000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*RotatorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject},
	};
	// Reconstructed keeps the pasted values in place when the pins are made again. X at 0 over 0.0
	// is equal as a number, so the new pin's 0.0 wins, while Y at 2.5 differs and is kept. In the
	// vector row, 1.000000,0.000000,0.000000 differs in its first part and keeps its spelling too.
	ExpectRecordsComeBack(Graph, Cases, EAfterPaste::Reconstructed);
}

// Looks at the names shown for pins, which differ from the names in the records. The nodes are
// made in the different ways a graph gets them: by pasting, by placing, and by changing the
// settings of a placed node and making it again.
TEST_F(PinRecordFieldsTest, PinsAreNamedAsTheEditorShowsThem)
{
	using namespace PinRecordFields;
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, PrintStringCall({Hidden}));
	// Makes sure that the set has an entry before its first one is read.
	ASSERT_EQ(Pasted.Num(), 1);
	const UEdGraphNode* PrintString = *Pasted.CreateConstIterator();
	const UK2Node_Knot* Knot = AddTestNode<UK2Node_Knot>(Graph);
	// The case is added to the node's list of names and gets its pin from ReconstructNode; without
	// that call the search for myCase below would find nothing.
	UK2Node_SwitchName* OnName = AddTestNode<UK2Node_SwitchName>(Graph);
	OnName->PinNames.Add(TEXT("myCase"));
	OnName->ReconstructNode();
	// A string switch's cases, made with the node and added to it, show the strings they match.
	UK2Node_SwitchString* OnString = AddTestNode<UK2Node_SwitchString>(Graph);
	// Adds one case through the list and one through the node's own function, which names it
	// Case_0. Both must be shown as they are spelled, whereas the switch on names turns myCase
	// into My Case.
	OnString->PinNames.Add(TEXT("myCase"));
	OnString->ReconstructNode();
	OnString->AddPinToSwitchNode();
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bIsAlive"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean)));
	// Left without pins until the variable is known. The reference is set first and the pins are
	// made from it, as a setter needs its variable to make the value pin.
	UK2Node_VariableSet* Setter = AddEmptyTestNode<UK2Node_VariableSet>(Graph);
	Setter->VariableReference.SetSelfMember(TEXT("bIsAlive"));
	Setter->AllocateDefaultPins();

	// The rules that the table holds: execution pins, a knot's pins and the setter's output show
	// nothing, self is shown as Target, names are split into words with capitals, and the b in
	// front of a Boolean's name is dropped, as in bIsAlive shown as Is Alive.
	const struct
	{
		const UEdGraphNode* Node;
		const TCHAR* Pin;
		const TCHAR* Shown;
	} Cases[] = {
		{PrintString, TEXT("execute"), TEXT("")},
		{PrintString, TEXT("then"), TEXT("")},
		{PrintString, TEXT("self"), TEXT("Target")},
		{PrintString, TEXT("InString"), TEXT("In String")},
		{PrintString, TEXT("WorldContextObject"), TEXT("World Context Object")},
		{Knot, TEXT("InputPin"), TEXT("")},
		{Knot, TEXT("OutputPin"), TEXT("")},
		{OnName, TEXT("myCase"), TEXT("My Case")},
		{OnString, TEXT("myCase"), TEXT("myCase")},
		{OnString, TEXT("Case_0"), TEXT("Case_0")},
		{Setter, TEXT("bIsAlive"), TEXT("Is Alive")},
		{Setter, TEXT("Output_Get"), TEXT("")},
		{Setter, TEXT("execute"), TEXT("")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Pin));
		// Looked up with FindPin and not the checked version, so that a pin that was not made
		// fails the row and not the whole program.
		const UEdGraphPin* Pin = Case.Node->FindPin(Case.Pin);
		ASSERT_NE(Pin, nullptr);
		EXPECT_STREQ(TCHAR_TO_UTF8(*Pin->GetDisplayName().ToString()), TCHAR_TO_UTF8(Case.Shown));
	}
}

// A function library's functions are static, so no self could tell them their world. The test
// follows the hidden world context from the entry node to the compiled function and on to a call
// placed in an Actor's Blueprint.
TEST_F(PinRecordFieldsTest, AStaticFunctionsEntryHandsOnItsCallersWorld)
{
	using namespace PinRecordFields;
	// The library is a Blueprint of the function library type with its own parent class, numbered
	// and unloaded like the other extra assets.
	const FString LibraryName = FString::Printf(TEXT("BFL_Tally%d"), Counter++);
	UBlueprint* Library = FKismetEditorUtilities::CreateBlueprint(UBlueprintFunctionLibrary::StaticClass(), CreatePackage(*(TEXT("/Game/") + LibraryName)),
		FName(*LibraryName), BPTYPE_FunctionLibrary, UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
	ASSERT_NE(Library, nullptr);
	const UEdGraph* Function = AddUserFunction(Library, TEXT("Tally"));
	// The compile must succeed for the function to be found on the generated class further down.
	// The entry is made again after it, as a load would do.
	EXPECT_EQ(NodeTextTest::Compile(Library), TEXT(""));
	UK2Node_FunctionEntry* Entry = FindTestNode<UK2Node_FunctionEntry>(Function);
	Entry->ReconstructNode();
	// The entry's own pins, then the hidden world after them.
	const UK2Node_FunctionResult* Result = FindTestNode<UK2Node_FunctionResult>(Function);
	// Written from the entry's own view: then is wired to the result node, Scores is an array by
	// value since this is the user's own function, and the world context is a hidden output. Just
	// the entry is exported, so the result's record is not part of the expectation.
	const FString Expected = EnginePin(*PinIdOf(Entry, TEXT("then")), TEXT("then"),
								 {Output, Exec, Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), *Result->GetName(), *PinIdOf(Result, TEXT("execute"))))})
		+ EnginePin(*PinIdOf(Entry, TEXT("Scores")), TEXT("Scores"), {Output, Int, Array})
		+ EnginePin(*PinIdOf(Entry, TEXT("__WorldContext")), TEXT("__WorldContext"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Hidden});
	// Checks the fields of the pins. Their order is checked on its own below, so that the place of
	// the world context after the user's parameters is stated too.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Expected), RecordsOf(NodeTextTest::ExportText({Entry}))))), "");
	TArray<FString> PinNames;
	for (const UEdGraphPin* Pin : Entry->Pins)
	{
		PinNames.Add(Pin->PinName.ToString());
	}
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(PinNames, TEXT(",")))), "then,Scores,__WorldContext");

	// The function takes the world after its inputs and names it its world context, which an Actor's call hides.
	const UFunction* Compiled = Library->GeneratedClass->FindFunctionByName(TEXT("Tally"));
	ASSERT_NE(Compiled, nullptr);
	TArray<FString> Parameters;
	// Stops at the first property that is not a parameter, relying on a function's parameters
	// coming before its local variables.
	for (TFieldIterator<FProperty> It(Compiled); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		Parameters.Add(It->GetName());
	}
	// The world context stands between the input and the output: the inputs come from the entry
	// node, which has it last, and Total follows from the result node.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Parameters, TEXT(",")))), "Scores,__WorldContext,Total");
	// The metadata is what makes a caller treat the parameter as a world context. Without it, the
	// call below would have a plain object input with an odd name.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compiled->GetMetaData(TEXT("WorldContext"))), "__WorldContext");
	// The node is added without pins, then told its function and then asked for its pins, in that
	// order, because the pins are made from the function.
	UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
	Call->SetFromFunction(Compiled);
	Call->AllocateDefaultPins();
	const UEdGraphPin* World = Call->FindPin(TEXT("__WorldContext"));
	ASSERT_NE(World, nullptr);
	// The graph belongs to an Actor's Blueprint, which knows its world, so the pin exists but is
	// hidden.
	EXPECT_TRUE(World->bHidden);
	UnloadTestPackage(*Library->GetOutermost()->GetName());
}

// Puts together nodes that type their pins from a wire, from a class picked on the node or from a
// setting. The pins are made again after the paste, and a second pass over the cases checks the
// settings that are not part of the pin records.
TEST_F(PinRecordFieldsTest, ContainerLoopsAddComponentByClassAndAxisValueGettersPasteAndCopyAsTheEditorWritesThem)
{
	using namespace PinRecordFields;
	// A map pin has two types: the key is the pin's own category and the value sits in
	// PinValueType. The container alone would leave the value without a type, so the terminal
	// category is set before the variable is made.
	FEdGraphPinType ScoresType = MakeTestPinType(UEdGraphSchema_K2::PC_Name, NAME_None, nullptr, EPinContainerType::Map);
	ScoresType.PinValueType.TerminalCategory = UEdGraphSchema_K2::PC_Int;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Scores"), ScoresType));
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Labels"), MakeTestPinType(UEdGraphSchema_K2::PC_Name, NAME_None, nullptr, EPinContainerType::Set)));
	// A component Blueprint whose Speed is exposed on spawn (which makes it editable on instances too).
	UBlueprint* Mover = MakeTestBlueprint(TEXT("/Game/BP_PinRecordMover"), UActorComponent::StaticClass());
	ASSERT_NE(Mover, nullptr);
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Mover, TEXT("Speed"), MakeTestPinType(UEdGraphSchema_K2::PC_Int)));
	// Sets the flag that exposes the variable on spawn and clears the one that keeps it from being
	// edited on instances. The node makes an input for a class's variable when both hold.
	// AddMemberVariable puts the new variable at the end of the list, which is what Last relies
	// on.
	Mover->NewVariables.Last().PropertyFlags = (Mover->NewVariables.Last().PropertyFlags | CPF_ExposeOnSpawn) & ~CPF_DisableEditOnInstance;
	// Both compiles are needed before the texts are built: the first gives the getters their
	// variables on the class, and the second puts Speed and its flags on the component class the
	// node reads.
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	FKismetEditorUtilities::CompileBlueprint(Mover);

	const FString OwnClass = FString::Printf(TEXT("\"/Script/Engine.BlueprintGeneratedClass'%s'\""), *Blueprint->GeneratedClass->GetPathName());
	const FString ActorClass = ClassPath(TEXT("/Script/Engine.Actor"));
	const FString ComponentClass = ClassPath(TEXT("/Script/Engine.ActorComponent"));
	// Container and value type are fields of their own in a record. The key's type is the pin's
	// category, so a map from names to integers is Name, IntValue and Map together.
	const TPair<FString, FString> Map{TEXT("PinType.ContainerType"), TEXT("Map")};
	const TPair<FString, FString> Set{TEXT("PinType.ContainerType"), TEXT("Set")};
	const TPair<FString, FString> IntValue{TEXT("PinType.PinValueType"), TEXT("(TerminalCategory=\"int\")")};
	const TPair<FString, FString> ClassCategory{TEXT("PinType.PinCategory"), Quoted(TEXT("class"))};
	auto Label = [](const TCHAR* Text) { return Field(TEXT("PinFriendlyName"), FString::Printf(TEXT("INVTEXT(\"%s\")"), Text)); };
	auto Links = [](const TCHAR* Node, const TCHAR* PinId) { return Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), Node, PinId)); };
	// Add Component by Class of that class, its result (of the class) wired to Is Valid; Extra are the class's own inputs.
	auto AddComponentCase = [&](const TCHAR* Prefix, const TCHAR* NodeName, const TCHAR* IsValidName, const FString& Class, const FString& ResultClass, bool bScene,
								const FString& Extra)
	{
		// The prefix is a whole id but for its last two digits. Numbers up to 07 are the node's
		// own pins, 08 is left for an exposed variable and 11 to 13 belong to the Is Valid call.
		const FString Id = FString(Prefix) + TEXT("0000000000000000000000000000");
		// The attachment inputs are always there; for a component that is no scene component they
		// are hidden, not left out.
		const FFields Attachment = bScene ? FFields() : FFields{Hidden};
		const TCHAR* const SystemLibrary = TEXT("/Script/Engine.KismetSystemLibrary");
		// The class picked on the node is the default object of its Class pin, and the result pin
		// is typed by it, while the Class pin itself stays limited to actor components. Wiring the
		// result into Is Valid gives the result a user, and the link is written on both nodes.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_AddComponentByClass Name=\"%s\"\n"), NodeName)
			+ EnginePin(*(Id + TEXT("01")), TEXT("execute"), {Exec})
			+ EnginePin(*(Id + TEXT("02")), TEXT("self"), {Object, SubObject(*ActorClass), Target})
			+ EnginePin(*(Id + TEXT("03")), TEXT("then"), {Output, Exec})
			+ EnginePin(*(Id + TEXT("04")), TEXT("Class"), {ClassCategory, SubObject(*ComponentClass), Field(TEXT("DefaultObject"), Class)})
			+ EnginePin(*(Id + TEXT("05")), TEXT("ReturnValue"), {Output, Object, SubObject(*ResultClass), Links(IsValidName, *(Id + TEXT("12")))})
			+ EnginePin(*(Id + TEXT("06")), TEXT("bManualAttachment"), FFields{Bool} + Attachment)
			+ EnginePin(*(Id + TEXT("07")), TEXT("RelativeTransform"), FFields{Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Transform")))} + Attachment)
			+ Extra + EndObject
			+ CallHead(IsValidName, SystemLibrary, TEXT("IsValid"), true)
			+ StaticTarget(*(Id + TEXT("11")), SystemLibrary, TEXT("/Script/Engine.Default__KismetSystemLibrary"))
			+ EnginePin(*(Id + TEXT("12")), TEXT("Object"),
				{Object, SubObject(*ClassPath(TEXT("/Script/CoreUObject.Object"))), Const, Links(NodeName, *(Id + TEXT("05")))})
			+ EnginePin(*(Id + TEXT("13")), TEXT("ReturnValue"), FFields{Output, Bool} + Default(TEXT("false")))
			+ EndObject;
	};
	// KeyName is Player, so the key pin is labelled Player while its name stays KeyPin; the value
	// has no such setting and keeps the label Map Value. The Break input is the one folded away in
	// both loops. For the component Blueprint, Speed comes after the attachment inputs with the
	// integer's default. The axis getter's head is that of a plain call with its class name
	// replaced, and its hidden name pin holds MoveForward over a made value of None.
	const TArray<FCase> Cases = {
		{TEXT("For Each Loop (Map) wired to a map: the map, key and value pins take its types; a renamed key keeps its label"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n"))
				+ TEXT("   VariableReference=(MemberName=\"Scores\",bSelfContext=True)\n")
				+ EnginePin(TEXT("E1000000000000000000000000000001"), TEXT("Scores"), {Output, Name, IntValue, Map, Links(TEXT("K2Node_MapForEach_0"), TEXT("E1000000000000000000000000000012"))})
				+ EnginePin(TEXT("E1000000000000000000000000000002"), TEXT("self"), {Object, SubObject(*OwnClass), Target, Hidden})
				+ EndObject
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MapForEach Name=\"K2Node_MapForEach_0\"\n")
				+ TEXT("   KeyName=\"Player\"\n   AdvancedPinDisplay=Hidden\n")
				+ EnginePin(TEXT("E1000000000000000000000000000011"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E1000000000000000000000000000012"), TEXT("MapPin"),
					{Label(TEXT("Map")), Name, IntValue, Map, Reference, Const, Links(TEXT("K2Node_VariableGet_0"), TEXT("E1000000000000000000000000000001"))})
				+ EnginePin(TEXT("E1000000000000000000000000000013"), TEXT("BreakPin"), {Label(TEXT("Break")), Exec, Advanced})
				+ EnginePin(TEXT("E1000000000000000000000000000014"), TEXT("then"), {Label(TEXT("Loop Body")), Output, Exec})
				+ EnginePin(TEXT("E1000000000000000000000000000015"), TEXT("KeyPin"), {Label(TEXT("Player")), Output, Name})
				+ EnginePin(TEXT("E1000000000000000000000000000016"), TEXT("ValuePin"), {Label(TEXT("Map Value")), Output, Int})
				+ EnginePin(TEXT("E1000000000000000000000000000017"), TEXT("CompletedPin"), {Label(TEXT("Completed")), Output, Exec})
				+ EndObject},
		{TEXT("For Each Loop (Set) wired to a set: the set and value pins take its type"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_1\"\n"))
				+ TEXT("   VariableReference=(MemberName=\"Labels\",bSelfContext=True)\n")
				+ EnginePin(TEXT("E2000000000000000000000000000001"), TEXT("Labels"), {Output, Name, Set, Links(TEXT("K2Node_SetForEach_0"), TEXT("E2000000000000000000000000000012"))})
				+ EnginePin(TEXT("E2000000000000000000000000000002"), TEXT("self"), {Object, SubObject(*OwnClass), Target, Hidden})
				+ EndObject
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_SetForEach Name=\"K2Node_SetForEach_0\"\n")
				+ TEXT("   ValueName=\"Tag\"\n   AdvancedPinDisplay=Hidden\n")
				+ EnginePin(TEXT("E2000000000000000000000000000011"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E2000000000000000000000000000012"), TEXT("SetPin"),
					{Label(TEXT("Set")), Name, Set, Reference, Const, Links(TEXT("K2Node_VariableGet_1"), TEXT("E2000000000000000000000000000001"))})
				+ EnginePin(TEXT("E2000000000000000000000000000013"), TEXT("BreakPin"), {Label(TEXT("Break")), Exec, Advanced})
				+ EnginePin(TEXT("E2000000000000000000000000000014"), TEXT("then"), {Label(TEXT("Loop Body")), Output, Exec})
				+ EnginePin(TEXT("E2000000000000000000000000000015"), TEXT("ValuePin"), {Label(TEXT("Tag")), Output, Name})
				+ EnginePin(TEXT("E2000000000000000000000000000016"), TEXT("CompletedPin"), {Label(TEXT("Completed")), Output, Exec})
				+ EndObject},
		{TEXT("Add Component by Class of a scene component: the attachment inputs show, plain, with no default"),
			AddComponentCase(TEXT("E3"), TEXT("K2Node_AddComponentByClass_0"), TEXT("K2Node_CallFunction_10"), Quoted(TEXT("/Script/Engine.SceneComponent")),
				ClassPath(TEXT("/Script/Engine.SceneComponent")), true, FString())},
		{TEXT("Add Component by Class of a component Blueprint: the attachment inputs hidden, the class's exposed variable an input after them"),
			AddComponentCase(TEXT("E4"), TEXT("K2Node_AddComponentByClass_1"), TEXT("K2Node_CallFunction_11"), Quoted(*Mover->GeneratedClass->GetPathName()),
				FString::Printf(TEXT("\"/Script/Engine.BlueprintGeneratedClass'%s'\""), *Mover->GeneratedClass->GetPathName()), false,
				EnginePin(TEXT("E4000000000000000000000000000008"), TEXT("Speed"), FFields{Int} + Default(TEXT("0"))))},
		{TEXT("Get <axis>: the hidden axis name holds the node's axis, the target is hidden"),
			CallHead(TEXT("K2Node_GetInputAxisValue_0"), TEXT("/Script/Engine.Actor"), TEXT("GetInputAxisValue"), true)
					.Replace(TEXT("K2Node_CallFunction Name"), TEXT("K2Node_GetInputAxisValue Name"))
				+ TEXT("   InputAxisName=\"MoveForward\"\n   bExecuteWhenPaused=True\n")
				+ EnginePin(TEXT("E5000000000000000000000000000001"), TEXT("self"),
					{Object, SubObject(*ActorClass), Target, Hidden, Field(TEXT("bNotConnectable"), TEXT("True"))})
				+ EnginePin(TEXT("E5000000000000000000000000000002"), TEXT("InputAxisName"), FFields{Name, Const, Hidden} + Default(TEXT("MoveForward"), TEXT("None")))
				+ EnginePin(TEXT("E5000000000000000000000000000003"), TEXT("ReturnValue"),
					FFields{Output, Real, Float, Links(TEXT("K2Node_CallFunction_12"), TEXT("E5000000000000000000000000000012"))} + Default(TEXT("0.0")))
				+ EndObject
				+ CallHead(TEXT("K2Node_CallFunction_12"), TEXT("/Script/Engine.KismetMathLibrary"), TEXT("MakeVector"), true)
				+ StaticTarget(TEXT("E5000000000000000000000000000011"), TEXT("/Script/Engine.KismetMathLibrary"), TEXT("/Script/Engine.Default__KismetMathLibrary"))
				+ EnginePin(TEXT("E5000000000000000000000000000012"), TEXT("X"),
					FFields{Real, Double, Links(TEXT("K2Node_GetInputAxisValue_0"), TEXT("E5000000000000000000000000000003"))} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("E5000000000000000000000000000013"), TEXT("Y"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("E5000000000000000000000000000014"), TEXT("Z"), FFields{Real, Double} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("E5000000000000000000000000000015"), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
				+ EndObject},
	};
	// The wires have to be in place when the pins are made again, since the loops take their types
	// from the variable they are wired to.
	ExpectRecordsComeBack(Graph, Cases, EAfterPaste::Reconstructed);
	// The nodes' own settings come back too.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
		// Pasted once more because the comparison above looks at pin records and leaves the
		// settings of the nodes aside.
		const FString Copied = NodeTextTest::ExportText(NodeTextTest::Paste(Graph, Case.Text).Array());
		TArray<FString> Lines;
		Case.Text.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			// Trimmed, so that the search in the copy does not depend on the indentation. The
			// names that are looked for are the settings that these nodes have beyond an ordinary
			// call or getter; lines of other kinds are passed over.
			const FString Setting = Line.TrimStart();
			if (Setting.StartsWith(TEXT("KeyName")) || Setting.StartsWith(TEXT("ValueName")) || Setting.StartsWith(TEXT("InputAxisName"))
				|| Setting.StartsWith(TEXT("bExecuteWhenPaused")) || Setting.StartsWith(TEXT("AdvancedPinDisplay")))
			{
				EXPECT_TRUE(Copied.Contains(Setting, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Setting);
			}
		}
	}
	// The component Blueprint has a fixed name and no number, so it must be gone before the test
	// can run again in the same process.
	UnloadTestPackage(TEXT("/Game/BP_PinRecordMover"));
}

// To Text and the instanced structure nodes have a Value pin that is a wildcard until something is
// wired to it. The cases wire it from a vector, leave it open and pass a value from one instanced
// structure node to another, and then have the nodes make their pins again.
TEST_F(PinRecordFieldsTest, ToTextAndTheInstancedStructNodesPasteAndCopyAsTheEditorWritesThem)
{
	using namespace PinRecordFields;
	const TCHAR* const MathLibrary = TEXT("/Script/Engine.KismetMathLibrary");
	const TCHAR* const StructLibrary = TEXT("/Script/Engine.BlueprintInstancedStructLibrary");
	const FString InstancedStruct = StructPath(TEXT("/Script/CoreUObject.InstancedStruct"));
	const TPair<FString, FString> Text{TEXT("PinType.PinCategory"), Quoted(TEXT("text"))};
	const TPair<FString, FString> Wildcard{TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard"))};
	// A link to one pin, in the form the editor writes, with a comma before the closing bracket.
	// Several tests define the same small helper for themselves.
	auto Links = [](const TCHAR* Node, const TCHAR* PinId) { return Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), Node, PinId)); };
	// Make Vector, its result wired to the pin Into of node IntoNode.
	auto MakeVectorInto = [&](const TCHAR* NodeName, const TCHAR* Prefix, const TCHAR* IntoNode, const TCHAR* Into)
	{
		// Completes a prefix with a two-digit suffix. The call made here takes 01 to 05, and the
		// nodes it is wired to start at 11 for that reason.
		const auto Id = [Prefix](const TCHAR* Suffix) { return FString(Prefix) + Suffix; };
		return CallHead(NodeName, MathLibrary, TEXT("MakeVector"), true)
			+ StaticTarget(*Id(TEXT("01")), MathLibrary, TEXT("/Script/Engine.Default__KismetMathLibrary"))
			+ EnginePin(*Id(TEXT("02")), TEXT("X"), FFields{Real, Double} + Default(TEXT("0.0")))
			+ EnginePin(*Id(TEXT("03")), TEXT("Y"), FFields{Real, Double} + Default(TEXT("0.0")))
			+ EnginePin(*Id(TEXT("04")), TEXT("Z"), FFields{Real, Double} + Default(TEXT("0.0")))
			+ EnginePin(*Id(TEXT("05")), TEXT("ReturnValue"), FFields{Output, Struct, SubObject(*VectorStruct), Links(IntoNode, Into)} + Default(TEXT("0, 0, 0")))
			+ EndObject;
	};
	auto InstancedStructHead = [&](const TCHAR* NodeName, const TCHAR* Function)
	{
		// An instanced structure node is written like a call and differs in its class, so the head
		// of a call is made and the class name in it replaced. The trailing word Name in the
		// search text keeps the replacement to the Begin Object line.
		return CallHead(NodeName, StructLibrary, Function, false).Replace(TEXT("K2Node_CallFunction Name"), TEXT("K2Node_InstancedStruct Name"));
	};
	const FString StructTarget = TEXT("/Script/Engine.Default__BlueprintInstancedStructLibrary");
	// Make Instanced Struct and Set Instanced Struct Value ignore the default of their Value even
	// when the vector gives it a type, whereas To Text does not. The getter has Valid and NotValid
	// outputs instead of then, made from its result parameter, which stays as a hidden output
	// holding Valid. The setting that asks for this has to stand before FunctionReference, so it
	// is put there by replacing that line's start.
	const TArray<FCase> Cases = {
		{TEXT("To Text wired from a vector: its Value takes the vector's type"),
			MakeVectorInto(TEXT("K2Node_CallFunction_20"), TEXT("D10000000000000000000000000000"), TEXT("K2Node_GenericToText_0"), TEXT("D1000000000000000000000000000011"))
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_GenericToText Name=\"K2Node_GenericToText_0\"\n")
				+ EnginePin(TEXT("D1000000000000000000000000000011"), TEXT("Value"),
					{Struct, SubObject(*VectorStruct), Links(TEXT("K2Node_CallFunction_20"), TEXT("D1000000000000000000000000000005"))})
				+ EnginePin(TEXT("D1000000000000000000000000000012"), TEXT("ReturnValue"), {Output, Text})
				+ EndObject},
		{TEXT("To Text wired to nothing: its Value is a wildcard"),
			FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_GenericToText Name=\"K2Node_GenericToText_1\"\n"))
				+ EnginePin(TEXT("D2000000000000000000000000000011"), TEXT("Value"), {Wildcard})
				+ EnginePin(TEXT("D2000000000000000000000000000012"), TEXT("ReturnValue"), {Output, Text})
				+ EndObject},
		{TEXT("Make Instanced Struct wired from a vector: its Value takes the vector's type (a const reference, its default ignored)"),
			MakeVectorInto(TEXT("K2Node_CallFunction_21"), TEXT("D30000000000000000000000000000"), TEXT("K2Node_InstancedStruct_0"), TEXT("D3000000000000000000000000000014"))
				+ InstancedStructHead(TEXT("K2Node_InstancedStruct_0"), TEXT("MakeInstancedStruct"))
				+ EnginePin(TEXT("D3000000000000000000000000000011"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("D3000000000000000000000000000012"), TEXT("then"), {Output, Exec})
				+ StaticTarget(TEXT("D3000000000000000000000000000013"), StructLibrary, *StructTarget)
				+ EnginePin(TEXT("D3000000000000000000000000000014"), TEXT("Value"),
					{Struct, SubObject(*VectorStruct), Ignored, Links(TEXT("K2Node_CallFunction_21"), TEXT("D3000000000000000000000000000005"))})
				+ EnginePin(TEXT("D3000000000000000000000000000015"), TEXT("ReturnValue"), {Output, Struct, SubObject(*InstancedStruct)})
				+ EndObject},
		{TEXT("Get Instanced Struct Value's Valid and Not Valid in place of then (its result hidden, holding its first value), its value wired into Set Instanced Struct Value's"),
			InstancedStructHead(TEXT("K2Node_InstancedStruct_1"), TEXT("GetInstancedStructValue"))
					.Replace(TEXT("   FunctionReference="), TEXT("   bWantsEnumToExecExpansion=True\n   FunctionReference="))
				+ EnginePin(TEXT("D4000000000000000000000000000001"), TEXT("Valid"), {Output, Exec})
				+ EnginePin(TEXT("D4000000000000000000000000000002"), TEXT("NotValid"), {Output, Exec})
				+ EnginePin(TEXT("D4000000000000000000000000000003"), TEXT("execute"), {Exec})
				+ StaticTarget(TEXT("D4000000000000000000000000000004"), StructLibrary, *StructTarget)
				+ EnginePin(TEXT("D4000000000000000000000000000005"), TEXT("ExecResult"),
					{Output, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EStructUtilsResult'\"")), Hidden,
						Field(TEXT("DefaultValue"), Quoted(TEXT("Valid")))})
				+ EnginePin(TEXT("D4000000000000000000000000000006"), TEXT("InstancedStruct"), {Struct, SubObject(*InstancedStruct), Reference, Const, Ignored})
				+ EnginePin(TEXT("D4000000000000000000000000000007"), TEXT("Value"),
					{Output, Struct, SubObject(*VectorStruct), Links(TEXT("K2Node_InstancedStruct_2"), TEXT("D4000000000000000000000000000015"))})
				+ EndObject
				+ InstancedStructHead(TEXT("K2Node_InstancedStruct_2"), TEXT("SetInstancedStructValue"))
				+ EnginePin(TEXT("D4000000000000000000000000000011"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("D4000000000000000000000000000012"), TEXT("then"), {Output, Exec})
				+ StaticTarget(TEXT("D4000000000000000000000000000013"), StructLibrary, *StructTarget)
				+ EnginePin(TEXT("D4000000000000000000000000000014"), TEXT("InstancedStruct"), {Struct, SubObject(*InstancedStruct), Reference})
				+ EnginePin(TEXT("D4000000000000000000000000000015"), TEXT("Value"),
					{Struct, SubObject(*VectorStruct), Ignored, Links(TEXT("K2Node_InstancedStruct_1"), TEXT("D4000000000000000000000000000007"))})
				+ EndObject},
	};
	// The values of Make Vector stay in place in this mode, and the Value pins must find their
	// type again from the wire after they were made as wildcards.
	ExpectRecordsComeBack(Graph, Cases, EAfterPaste::Reconstructed);
}

namespace PinRecordFields
{
	/**
	 * Move Component To as the editor writes it: its MoveAction becomes the Move, Stop and Return inputs, its then
	 * output reads Completed, and the parameter itself (holding its first enumerator, the one it was made with being
	 * none) and the latent info (its name for a default, from the function's metadata) are hidden. Stop and then take
	 * the fields given.
	 */
	FString MoveComponentToCall(const TCHAR* NodeName, const TCHAR* IdPrefix, const FFields& StopFields, const FFields& ThenFields)
	{
		// Writes the whole node, so a test gives just a name, an id prefix and what it wires.
		const TCHAR* const SystemLibrary = TEXT("/Script/Engine.KismetSystemLibrary");
		// Suffixes run from 01 to 0E in hexadecimal, one for each pin in the order the node has
		// them. A test that links to a pin has to use the same suffix: 02 is Stop and 04 is then.
		const auto Id = [IdPrefix](const TCHAR* Suffix) { return FString(IdPrefix) + Suffix; };
		// The setting bWantsEnumToExecExpansion is slipped in ahead of FunctionReference, where
		// the editor writes it. OverTime holds 0.2 as spelled in the metadata, and the hidden
		// MoveAction has the value Move without a made one. The pins that replace the parameter
		// stand first, where a call otherwise has execute.
		return NodeTextTest::CallHead(NodeName, SystemLibrary, TEXT("MoveComponentTo"), false).Replace(TEXT("   FunctionReference="), TEXT("   bWantsEnumToExecExpansion=True\n   FunctionReference="))
			+ EnginePin(*Id(TEXT("01")), TEXT("Move"), {Exec})
			+ EnginePin(*Id(TEXT("02")), TEXT("Stop"), FFields{Exec} + StopFields)
			+ EnginePin(*Id(TEXT("03")), TEXT("Return"), {Exec})
			+ EnginePin(*Id(TEXT("04")), TEXT("then"), FFields{Field(TEXT("PinFriendlyName"), Quoted(TEXT("Completed"))), Output, Exec} + ThenFields)
			+ StaticTarget(*Id(TEXT("05")), SystemLibrary, TEXT("/Script/Engine.Default__KismetSystemLibrary"))
			+ EnginePin(*Id(TEXT("06")), TEXT("Component"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.SceneComponent")))})
			+ EnginePin(*Id(TEXT("07")), TEXT("TargetRelativeLocation"), FFields{Struct, SubObject(*VectorStruct)} + Default(TEXT("0, 0, 0")))
			+ EnginePin(*Id(TEXT("08")), TEXT("TargetRelativeRotation"), FFields{Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Rotator")))} + Default(TEXT("0, 0, 0")))
			+ EnginePin(*Id(TEXT("09")), TEXT("bEaseOut"), FFields{Bool} + Default(TEXT("false")))
			+ EnginePin(*Id(TEXT("0A")), TEXT("bEaseIn"), FFields{Bool} + Default(TEXT("false")))
			+ EnginePin(*Id(TEXT("0B")), TEXT("OverTime"), FFields{Real, Float} + Default(TEXT("0.2")))
			+ EnginePin(*Id(TEXT("0C")), TEXT("bForceShortestRotationPath"), FFields{Bool} + Default(TEXT("false")))
			+ EnginePin(*Id(TEXT("0D")), TEXT("MoveAction"),
				FFields{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMoveComponentAction'\"")), Hidden,
					Field(TEXT("DefaultValue"), Quoted(TEXT("Move")))})
			+ EnginePin(*Id(TEXT("0E")), TEXT("LatentInfo"), FFields{Struct, SubObject(*StructPath(TEXT("/Script/Engine.LatentActionInfo"))), Hidden} + Default(TEXT("LatentInfo")))
			+ EndObject;
	}
}

// Pastes two expanded calls wired to each other. The records are compared first, and then the
// nodes are read for what the records do not tell: the setting that asks for the expansion, the
// absence of an execute pin and the shown name of the then output.
TEST_F(PinRecordFieldsTest, AnExpandedEnumPastesAsItsExecutionPinsWithItsParameterHiddenAndComesBackWhole)
{
	using namespace PinRecordFields;
	// One move runs another's Stop once it completes.
	const TCHAR* const ThenId = TEXT("F1000000000000000000000000000004");
	// The ids follow from the prefixes passed below and the suffixes the helper adds, 04 for then
	// and 02 for Stop. Changing a prefix means changing its constant too.
	const TCHAR* const StopId = TEXT("F2000000000000000000000000000002");
	// The wire runs from the first call's then to the second call's Stop and is written in both
	// directions. The second call's then and the first one's Stop get no extra fields.
	const FString Text = MoveComponentToCall(TEXT("K2Node_CallFunction_0"), TEXT("F10000000000000000000000000000"), {},
							 {Field(TEXT("LinkedTo"), FString::Printf(TEXT("(K2Node_CallFunction_1 %s,)"), StopId))})
		+ MoveComponentToCall(TEXT("K2Node_CallFunction_1"), TEXT("F20000000000000000000000000000"),
			{Field(TEXT("LinkedTo"), FString::Printf(TEXT("(K2Node_CallFunction_0 %s,)"), ThenId))}, {});
	ExpectRecordsComeBack({{TEXT("two moves, the first's Completed wired to the second's Stop"), Text, FString()}});

	// The node's own setting comes back, and the parameter is set through the pins, not shown.
	for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
	{
		// The comparison above left its nodes in the graph, and the text would be pasted beside
		// nodes of the same names.
		Node->DestroyNode();
	}
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	const FString Copied = NodeTextTest::ExportText(Pasted.Array());
	int32 Settings = 0;
	// Counts the setting as a whole line, with its indentation and both line breaks. Each search
	// starts one character after the last hit, which keeps it from finding the same place again;
	// it ends when Find gives INDEX_NONE.
	for (int32 At = Copied.Find(TEXT("\n   bWantsEnumToExecExpansion=True\n"), ESearchCase::CaseSensitive); At != INDEX_NONE;
		 At = Copied.Find(TEXT("\n   bWantsEnumToExecExpansion=True\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, At + 1))
	{
		++Settings;
	}
	// One per node: both calls must write the setting back.
	EXPECT_EQ(Settings, 2);
	ASSERT_EQ(Pasted.Num(), 2);
	// Whichever of the two calls comes first will do, as what is checked below holds for both.
	const UK2Node_CallFunction* First = Cast<UK2Node_CallFunction>(*Pasted.CreateConstIterator());
	ASSERT_NE(First, nullptr);
	EXPECT_TRUE(First->bWantsEnumToExecExpansion);
	// Move, Stop and Return take the place of execute, so a node that had both would offer one way
	// in too many.
	EXPECT_EQ(First->FindPin(UEdGraphSchema_K2::PN_Execute), nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*First->FindPinChecked(TEXT("then"))->GetDisplayName().ToString())), "Completed");
}

// Goes over the common flow nodes: sequences, gates, switches, casts, spawning, knots, setters,
// comparisons, loops and easing. Two rows give an out-of-step name and expect it corrected; the
// others must come back as they are written.
TEST_F(PinRecordFieldsTest, EverydayNodesComeBackWithThePinsTheEditorMakesInItsOrder)
{
	using namespace PinRecordFields;
	// Shown is the advanced mark written out as False. It stands for a pin that would be folded
	// away by default and that the user has brought out, so it has to be written, unlike the mark
	// of a pin that is not advanced in the first place.
	const TPair<FString, FString> Byte{TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))};
	const TPair<FString, FString> Wildcard{TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard"))};
	const TPair<FString, FString> Class{TEXT("PinType.PinCategory"), Quoted(TEXT("class"))};
	const TPair<FString, FString> NotConnectable{TEXT("bNotConnectable"), TEXT("True")};
	const TPair<FString, FString> ReadOnly{TEXT("bDefaultValueIsReadOnly"), TEXT("True")};
	const TPair<FString, FString> Shown{TEXT("bAdvancedView"), TEXT("False")};
	const FString MathLibrary = ClassPath(TEXT("/Script/Engine.KismetMathLibrary"));
	const FString ObjectClass = ClassPath(TEXT("/Script/CoreUObject.Object"));
	const FString MovementMode = TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMovementMode'\"");
	const FString CollisionChannel = TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionChannel'\"");
	const auto Head = [](const TCHAR* Class, const TCHAR* Name) { return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.%s Name=\"%s\"\n"), Class, Name); };
	// The hidden pin on which a switch keeps its comparison function. It is named after that
	// function, so the pin's name differs between a switch on integers and one on an enumeration.
	const auto Comparison = [&](const TCHAR* Id, const TCHAR* Function)
	{
		return EnginePin(Id, Function, {Object, SubObject(*MathLibrary), Field(TEXT("DefaultObject"), Quoted(TEXT("/Script/Engine.Default__KismetMathLibrary"))), Hidden, NotConnectable, ReadOnly});
	};
	// Key and text are separate here, as several of the editor's keys do not read like the label
	// they stand for.
	const auto Label = [](const TCHAR* Key, const TCHAR* Text) { return Field(TEXT("PinFriendlyName"), FString::Printf(TEXT("NSLOCTEXT(\"K2Node\", \"%s\", \"%s\")"), Key, Text)); };
	// The label of a lettered pin is not a plain text but a format with two arguments, the letter
	// and a direction that is a localized text of its own. For A going in it reads A In, yet the
	// record has to keep the format and its arguments.
	const auto Lettered = [](const TCHAR* Letter, bool bIn)
	{
		return Field(TEXT("PinFriendlyName"), FString::Printf(TEXT("LOCGEN_FORMAT_NAMED(NSLOCTEXT(\"K2Node\", \"DoOnceMultiInputPinName\", \"{Identifier} {Direction}\"), ")
			TEXT("\"Identifier\", \"%s\", \"Direction\", NSLOCTEXT(\"K2Node\", \"%s\", \"%s\"))"), Letter, bIn ? TEXT("DoOnceMultiIn") : TEXT("DoOnceMultiOut"), bIn ? TEXT("In") : TEXT("Out")));
	};
	// The display name of an enumerator as the label of its case: the key is the enumeration's
	// name, a dot and the enumerator. The text is given as well because it often differs, as in
	// Navmesh Walking for MOVE_NavWalking.
	const auto Mode = [](const TCHAR* Name, const TCHAR* Display)
	{
		return Field(TEXT("PinFriendlyName"), FString::Printf(TEXT("NSLOCTEXT(\"UObjectDisplayNames\", \"EMovementMode.%s\", \"%s\")"), Name, Display));
	};
	const TPair<FString, FString> WalkSpeedLabel = Field(TEXT("PinFriendlyName"),
		TEXT("NSLOCTEXT(\"UObjectDisplayNames\", \"CharacterMovementComponent:MaxWalkSpeed\", \"Max Walk Speed\")"));
	// Kept as constants because the wire between the self node and the cast's input is written at
	// both ends in the table.
	const TCHAR* const SelfId = TEXT("E7000000000000000000000000000001");
	const TCHAR* const CastInputId = TEXT("E7100000000000000000000000000004");
	// Everything of the sequence but its last output and its end, so that the pasted and the
	// expected text can share it and differ in one line.
	const FString SequenceHead = Head(TEXT("K2Node_ExecutionSequence"), TEXT("K2Node_ExecutionSequence_0"))
		+ EnginePin(TEXT("E1000000000000000000000000000001"), TEXT("execute"), {Exec})
		+ EnginePin(TEXT("E1000000000000000000000000000002"), TEXT("then_0"), {Output, Exec})
		+ EnginePin(TEXT("E1000000000000000000000000000003"), TEXT("then_1"), {Output, Exec});
	// The switch's fixed pins and its first two cases, left open in the same way. The case that
	// follows is 5 in the pasted text and 2 in the expected one.
	const FString SwitchIntHead = Head(TEXT("K2Node_SwitchInteger"), TEXT("K2Node_SwitchInteger_0"))
		+ EnginePin(TEXT("E6000000000000000000000000000001"), TEXT("Default"), {Output, Exec})
		+ EnginePin(TEXT("E6000000000000000000000000000002"), TEXT("execute"), {Exec})
		+ EnginePin(TEXT("E6000000000000000000000000000003"), TEXT("Selection"), FFields{Int} + Default(TEXT("0")))
		+ Comparison(TEXT("E6000000000000000000000000000004"), TEXT("NotEqual_IntInt"))
		+ EnginePin(TEXT("E6000000000000000000000000000005"), TEXT("0"), {Output, Exec})
		+ EnginePin(TEXT("E6000000000000000000000000000006"), TEXT("1"), {Output, Exec});
	// The sequence's then_4 follows then_0 and then_1 and must become then_2. In the enumeration
	// switch with seven cases, the first three are plain, and Swimming is written as brought out
	// among the folded ones. A cast's wired input is an object, and an open one a wildcard. The
	// knot copies the type of the input it feeds, reference and const included. In Ease the
	// function's pin holds Linear with no made value, Alpha holds nothing, and the three options
	// are hidden but keep their defaults.
	const TArray<FCase> Cases = {
		{TEXT("a sequence's outputs are numbered again in their order, an out-of-step name included"),
			SequenceHead + EnginePin(TEXT("E1000000000000000000000000000004"), TEXT("then_4"), {Output, Exec}) + EndObject,
			SequenceHead + EnginePin(TEXT("E1000000000000000000000000000004"), TEXT("then_2"), {Output, Exec}) + EndObject},
		{TEXT("a MultiGate made again puts all its outputs before the inputs that steer it"),
			Head(TEXT("K2Node_MultiGate"), TEXT("K2Node_MultiGate_0"))
				+ EnginePin(TEXT("E2000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E2000000000000000000000000000002"), TEXT("Out 0"), {Output, Exec})
				+ EnginePin(TEXT("E2000000000000000000000000000003"), TEXT("Out 1"), {Output, Exec})
				+ EnginePin(TEXT("E2000000000000000000000000000004"), TEXT("Out 2"), {Output, Exec})
				+ EnginePin(TEXT("E2000000000000000000000000000005"), TEXT("Reset"), {Exec})
				+ EnginePin(TEXT("E2000000000000000000000000000006"), TEXT("IsRandom"), {Bool})
				+ EnginePin(TEXT("E2000000000000000000000000000007"), TEXT("Loop"), {Bool})
				+ EnginePin(TEXT("E2000000000000000000000000000008"), TEXT("StartIndex"), FFields{Int} + Default(TEXT("-1")))
				+ EndObject},
		{TEXT("DoOnce MultiInput: each pin labelled, the reset pair after the first pair, an added pair last"),
			Head(TEXT("K2Node_DoOnceMultiInput"), TEXT("K2Node_DoOnceMultiInput_0")) + TEXT("   NumAdditionalInputs=1\n")
				+ EnginePin(TEXT("E3000000000000000000000000000001"), TEXT("A In"), {Lettered(TEXT("A"), true), Exec})
				+ EnginePin(TEXT("E3000000000000000000000000000002"), TEXT("A Out"), {Lettered(TEXT("A"), false), Output, Exec})
				+ EnginePin(TEXT("E3000000000000000000000000000003"), TEXT("Reset In"), {Label(TEXT("DoOnceResetIn"), TEXT("Reset In")), Exec})
				+ EnginePin(TEXT("E3000000000000000000000000000004"), TEXT("Reset Out"), {Label(TEXT("DoOnceResetOut"), TEXT("Reset Out")), Output, Exec})
				+ EnginePin(TEXT("E3000000000000000000000000000005"), TEXT("B In"), {Lettered(TEXT("B"), true), Exec})
				+ EnginePin(TEXT("E3000000000000000000000000000006"), TEXT("B Out"), {Lettered(TEXT("B"), false), Output, Exec})
				+ EndObject},
		{TEXT("a switch on an enumeration of more than five cases folds all but three away; a case the user brought out stays out"),
			Head(TEXT("K2Node_SwitchEnum"), TEXT("K2Node_SwitchEnum_0")) + TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/Engine.EMovementMode'\"\n")
				+ TEXT("   EnumEntries(0)=\"MOVE_None\"\n   EnumEntries(1)=\"MOVE_Walking\"\n   EnumEntries(2)=\"MOVE_NavWalking\"\n   EnumEntries(3)=\"MOVE_Falling\"\n")
				+ TEXT("   EnumEntries(4)=\"MOVE_Swimming\"\n   EnumEntries(5)=\"MOVE_Flying\"\n   EnumEntries(6)=\"MOVE_Custom\"\n")
				+ TEXT("   AdvancedPinDisplay=Hidden\n")
				+ EnginePin(TEXT("E4000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E4000000000000000000000000000002"), TEXT("Selection"), {Byte, SubObject(*MovementMode), Field(TEXT("DefaultValue"), Quoted(TEXT("MOVE_None")))})
				+ Comparison(TEXT("E4000000000000000000000000000003"), TEXT("NotEqual_ByteByte"))
				+ EnginePin(TEXT("E4000000000000000000000000000004"), TEXT("MOVE_None"), {Mode(TEXT("MOVE_None"), TEXT("None")), Output, Exec})
				+ EnginePin(TEXT("E4000000000000000000000000000005"), TEXT("MOVE_Walking"), {Mode(TEXT("MOVE_Walking"), TEXT("Walking")), Output, Exec})
				+ EnginePin(TEXT("E4000000000000000000000000000006"), TEXT("MOVE_NavWalking"), {Mode(TEXT("MOVE_NavWalking"), TEXT("Navmesh Walking")), Output, Exec})
				+ EnginePin(TEXT("E4000000000000000000000000000007"), TEXT("MOVE_Falling"), {Mode(TEXT("MOVE_Falling"), TEXT("Falling")), Output, Exec, Advanced})
				+ EnginePin(TEXT("E4000000000000000000000000000008"), TEXT("MOVE_Swimming"), {Mode(TEXT("MOVE_Swimming"), TEXT("Swimming")), Output, Exec, Shown})
				+ EnginePin(TEXT("E4000000000000000000000000000009"), TEXT("MOVE_Flying"), {Mode(TEXT("MOVE_Flying"), TEXT("Flying")), Output, Exec, Advanced})
				+ EnginePin(TEXT("E400000000000000000000000000000A"), TEXT("MOVE_Custom"), {Mode(TEXT("MOVE_Custom"), TEXT("Custom")), Output, Exec, Advanced})
				+ EndObject},
		{TEXT("a switch on an integer numbers its cases again from its start, an out-of-step case included"),
			SwitchIntHead + EnginePin(TEXT("E6000000000000000000000000000007"), TEXT("5"), {Output, Exec}) + EndObject,
			SwitchIntHead + EnginePin(TEXT("E6000000000000000000000000000007"), TEXT("2"), {Output, Exec}) + EndObject},
		{TEXT("casts: a wired object input is any object, an unwired one a wildcard; the result is named by the class's display name"),
			Head(TEXT("K2Node_Self"), TEXT("K2Node_Self_0"))
				+ EnginePin(SelfId, TEXT("self"), {Output, Object, Field(TEXT("PinType.PinSubCategory"), Quoted(TEXT("self"))),
					Field(TEXT("LinkedTo"), FString::Printf(TEXT("(K2Node_DynamicCast_0 %s,)"), CastInputId))})
				+ EndObject
				+ Head(TEXT("K2Node_DynamicCast"), TEXT("K2Node_DynamicCast_0")) + TEXT("   TargetType=\"/Script/CoreUObject.Class'/Script/Engine.PlayerController'\"\n")
				+ EnginePin(TEXT("E7100000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E7100000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("E7100000000000000000000000000003"), TEXT("CastFailed"), {Output, Exec})
				+ EnginePin(CastInputId, TEXT("Object"), {Object, SubObject(*ObjectClass), Field(TEXT("LinkedTo"), FString::Printf(TEXT("(K2Node_Self_0 %s,)"), SelfId))})
				+ EnginePin(TEXT("E7100000000000000000000000000005"), TEXT("AsPlayer Controller"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.PlayerController")))})
				+ EnginePin(TEXT("E7100000000000000000000000000006"), TEXT("bSuccess"), {Output, Bool, Hidden})
				+ EndObject
				+ Head(TEXT("K2Node_DynamicCast"), TEXT("K2Node_DynamicCast_1")) + TEXT("   TargetType=\"/Script/CoreUObject.Class'/Script/Engine.PlayerCameraManager'\"\n")
				+ EnginePin(TEXT("E7200000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E7200000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("E7200000000000000000000000000003"), TEXT("CastFailed"), {Output, Exec})
				+ EnginePin(TEXT("E7200000000000000000000000000004"), TEXT("Object"), {Wildcard})
				+ EnginePin(TEXT("E7200000000000000000000000000005"), TEXT("AsPlayer Camera Manager"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.PlayerCameraManager")))})
				+ EnginePin(TEXT("E7200000000000000000000000000006"), TEXT("bSuccess"), {Output, Bool, Hidden})
				+ EndObject
				+ Head(TEXT("K2Node_ClassDynamicCast"), TEXT("K2Node_ClassDynamicCast_0")) + TEXT("   TargetType=\"/Script/CoreUObject.Class'/Script/Engine.PlayerController'\"\n")
				+ EnginePin(TEXT("E7300000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E7300000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("E7300000000000000000000000000003"), TEXT("CastFailed"), {Output, Exec})
				+ EnginePin(TEXT("E7300000000000000000000000000004"), TEXT("Class"), {Class, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("E7300000000000000000000000000005"), TEXT("AsPlayer Controller"), {Output, Class, SubObject(*ClassPath(TEXT("/Script/Engine.PlayerController")))})
				+ EnginePin(TEXT("E7300000000000000000000000000006"), TEXT("bSuccess"), {Output, Bool, Hidden})
				+ EndObject},
		{TEXT("Spawn Actor: the collision and scale methods hold a value but record none they were made with; the scale and owner are advanced"),
			Head(TEXT("K2Node_SpawnActorFromClass"), TEXT("K2Node_SpawnActorFromClass_0")) + TEXT("   AdvancedPinDisplay=Hidden\n")
				+ EnginePin(TEXT("E8000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E8000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("E8000000000000000000000000000003"), TEXT("Class"), {Class, SubObject(*ClassPath(TEXT("/Script/Engine.Actor")))})
				+ EnginePin(TEXT("E8000000000000000000000000000004"), TEXT("ReturnValue"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.Actor")))})
				+ EnginePin(TEXT("E8000000000000000000000000000005"), TEXT("SpawnTransform"), {Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Transform")))})
				+ EnginePin(TEXT("E8000000000000000000000000000006"), TEXT("CollisionHandlingOverride"),
					{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ESpawnActorCollisionHandlingMethod'\"")), Field(TEXT("DefaultValue"), Quoted(TEXT("Undefined")))})
				+ EnginePin(TEXT("E8000000000000000000000000000007"), TEXT("TransformScaleMethod"),
					{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ESpawnActorScaleMethod'\"")), Field(TEXT("DefaultValue"), Quoted(TEXT("MultiplyWithRoot"))), Advanced})
				+ EnginePin(TEXT("E8000000000000000000000000000008"), TEXT("Owner"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.Actor"))), Advanced})
				+ EndObject},
		{TEXT("a knot takes the whole type of the input it feeds, reference and const included"),
			Head(TEXT("K2Node_Knot"), TEXT("K2Node_Knot_0"))
				+ EnginePin(TEXT("EC000000000000000000000000000001"), TEXT("InputPin"), {Struct, SubObject(*VectorStruct), Reference, Const, Ignored})
				+ EnginePin(TEXT("EC000000000000000000000000000002"), TEXT("OutputPin"),
					{Output, Struct, SubObject(*VectorStruct), Reference, Const, Field(TEXT("LinkedTo"), TEXT("(K2Node_CallFunction_0 EC000000000000000000000000000004,)"))})
				+ EndObject
				+ CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.KismetMathLibrary"), TEXT("FTruncVector"), true)
				+ StaticTarget(TEXT("EC000000000000000000000000000003"), TEXT("/Script/Engine.KismetMathLibrary"), TEXT("/Script/Engine.Default__KismetMathLibrary"))
				+ EnginePin(TEXT("EC000000000000000000000000000004"), TEXT("InVector"),
					FFields{Struct, SubObject(*VectorStruct), Reference, Const, Ignored, Field(TEXT("LinkedTo"), TEXT("(K2Node_Knot_0 EC000000000000000000000000000002,)"))} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("EC000000000000000000000000000005"), TEXT("ReturnValue"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.IntVector")))})
				+ EndObject},
		{TEXT("a variable of a native class is labelled with its display name, on its input and on its output"),
			Head(TEXT("K2Node_VariableSet"), TEXT("K2Node_VariableSet_0"))
				+ TEXT("   VariableReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.CharacterMovementComponent'\",MemberName=\"MaxWalkSpeed\")\n")
				+ EnginePin(TEXT("ED000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("ED000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("ED000000000000000000000000000003"), TEXT("MaxWalkSpeed"), FFields{WalkSpeedLabel, Real, Float} + Default(TEXT("600.0"), TEXT("0.0")))
				+ EnginePin(TEXT("ED000000000000000000000000000004"), TEXT("Output_Get"), FFields{WalkSpeedLabel, Output, Real, Float} + Default(TEXT("0.0")))
				+ EnginePin(TEXT("ED000000000000000000000000000005"), TEXT("self"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.CharacterMovementComponent"))), Target})
				+ EndObject},
		{TEXT("an enumeration comparison: its result first, both operands of the enumeration wired into one, the other at its first value"),
			Head(TEXT("K2Node_EnumLiteral"), TEXT("K2Node_EnumLiteral_0")) + TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionChannel'\"\n")
				+ EnginePin(TEXT("EE000000000000000000000000000001"), TEXT("Enum"), {Byte, SubObject(*CollisionChannel), Field(TEXT("DefaultValue"), Quoted(TEXT("ECC_Pawn")))})
				+ EnginePin(TEXT("EE000000000000000000000000000002"), TEXT("ReturnValue"),
					{Output, Byte, SubObject(*CollisionChannel), Field(TEXT("LinkedTo"), TEXT("(K2Node_EnumEquality_0 EE000000000000000000000000000004,)"))})
				+ EndObject
				+ Head(TEXT("K2Node_EnumEquality"), TEXT("K2Node_EnumEquality_0"))
				+ EnginePin(TEXT("EE000000000000000000000000000003"), TEXT("ReturnValue"), {Output, Bool})
				+ EnginePin(TEXT("EE000000000000000000000000000004"), TEXT("A"),
					{Byte, SubObject(*CollisionChannel), Field(TEXT("LinkedTo"), TEXT("(K2Node_EnumLiteral_0 EE000000000000000000000000000002,)"))})
				+ EnginePin(TEXT("EE000000000000000000000000000005"), TEXT("B"), {Byte, SubObject(*CollisionChannel), Field(TEXT("DefaultValue"), Quoted(TEXT("ECC_WorldStatic")))})
				+ EndObject
				+ Head(TEXT("K2Node_EnumInequality"), TEXT("K2Node_EnumInequality_0"))
				+ EnginePin(TEXT("EE000000000000000000000000000006"), TEXT("ReturnValue"), {Output, Bool})
				+ EnginePin(TEXT("EE000000000000000000000000000007"), TEXT("A"), {Wildcard})
				+ EnginePin(TEXT("EE000000000000000000000000000008"), TEXT("B"), {Wildcard})
				+ EndObject},
		{TEXT("a loop over an enumeration: its option to skip hidden values folded away with no value of its own"),
			Head(TEXT("K2Node_ForEachElementInEnum"), TEXT("K2Node_ForEachElementInEnum_0")) + TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionChannel'\"\n")
				+ TEXT("   AdvancedPinDisplay=Hidden\n")
				+ EnginePin(TEXT("EF000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("EF000000000000000000000000000002"), TEXT("SkipHidden"), {Bool, Advanced})
				+ EnginePin(TEXT("EF000000000000000000000000000003"), TEXT("LoopBody"), {Output, Exec})
				+ EnginePin(TEXT("EF000000000000000000000000000004"), TEXT("EnumValue"), {Output, Byte, SubObject(*CollisionChannel)})
				+ EnginePin(TEXT("EF000000000000000000000000000005"), TEXT("then"), {Label(TEXT("Completed"), TEXT("Completed")), Output, Exec})
				+ EndObject},
		{TEXT("Ease: the function at its first value, recorded as none, the alpha with no value, the options the function does not use hidden"),
			Head(TEXT("K2Node_EaseFunction"), TEXT("K2Node_EaseFunction_0"))
				+ EnginePin(TEXT("F0000000000000000000000000000001"), TEXT("Function"),
					{Byte, SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EEasingFunc'\"")), Field(TEXT("DefaultValue"), Quoted(TEXT("Linear")))})
				+ EnginePin(TEXT("F0000000000000000000000000000002"), TEXT("Alpha"), {Real, Double})
				+ EnginePin(TEXT("F0000000000000000000000000000003"), TEXT("A"), {Wildcard})
				+ EnginePin(TEXT("F0000000000000000000000000000004"), TEXT("B"), {Wildcard})
				+ EnginePin(TEXT("F0000000000000000000000000000005"), TEXT("Result"), {Output, Wildcard})
				+ EnginePin(TEXT("F0000000000000000000000000000006"), TEXT("ShortestPath"), FFields{Bool, Hidden} + Default(TEXT("true")))
				+ EnginePin(TEXT("F0000000000000000000000000000007"), TEXT("BlendExp"), FFields{Real, Double, Hidden} + Default(TEXT("2.0")))
				+ EnginePin(TEXT("F0000000000000000000000000000008"), TEXT("Steps"), FFields{Int, Hidden} + Default(TEXT("2")))
				+ EndObject},
		{TEXT("Create Event: its object labelled Object, its delegate Event"),
			Head(TEXT("K2Node_CreateDelegate"), TEXT("K2Node_CreateDelegate_0"))
				+ EnginePin(TEXT("F1000000000000000000000000000001"), TEXT("self"),
					{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"K2Node\", \"CreateDelegate_ObjectInputName\", \"Object\")")), Object, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("F1000000000000000000000000000002"), TEXT("OutputDelegate"),
					{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"K2Node\", \"CreateDelegate_DelegateOutName\", \"Event\")")), Output,
						Field(TEXT("PinType.PinCategory"), Quoted(TEXT("delegate")))})
				+ EndObject},
		{TEXT("Construct Object from Class: the outer is the self pin, labelled Outer"),
			Head(TEXT("K2Node_GenericCreateObject"), TEXT("K2Node_GenericCreateObject_0"))
				+ EnginePin(TEXT("E9000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("E9000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("E9000000000000000000000000000003"), TEXT("Class"), {Class, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("E9000000000000000000000000000004"), TEXT("ReturnValue"), {Output, Object, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("E9000000000000000000000000000005"), TEXT("self"), {Field(TEXT("PinFriendlyName"), Quoted(TEXT("Outer"))), Object, SubObject(*ObjectClass)})
				+ EndObject},
	};
	// Works on the paste alone. The names of the out-of-step pins have to be corrected by the
	// paste itself, as the nodes are not made again afterwards.
	ExpectRecordsComeBack(Cases);

	// The switch keeps its cases folded away and writes its entries, not their display names, which it makes again.
	for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
	{
		Node->DestroyNode();
	}
	// Index 3 is the switch on an enumeration, after the sequence, the gate and the one with
	// several inputs. A row added above it would shift the index and make this part look at
	// another node.
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Cases[3].Text);
	ASSERT_EQ(Pasted.Num(), 1);
	// The folding is a setting of the node and not of a pin, so the comparison of the pin records
	// does not cover it.
	EXPECT_EQ((*Pasted.CreateConstIterator())->AdvancedPinDisplay, ENodeAdvancedPins::Hidden);
	const FString Copied = NodeTextTest::ExportText(Pasted.Array());
	// Looks for the last entry followed directly by the folding, so the place of the setting is
	// checked along with its presence. The line breaks at both ends keep a longer line from
	// matching.
	EXPECT_TRUE(Copied.Contains(TEXT("\n   EnumEntries(6)=\"MOVE_Custom\"\n   AdvancedPinDisplay=Hidden\n"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Copied);
	// The display names belong to the enumeration and are looked up again when the node is made,
	// so writing them would store a copy that could grow stale.
	EXPECT_FALSE(Copied.Contains(TEXT("EnumFriendlyNames"), ESearchCase::CaseSensitive));
}

// Ease hides the options its function or type has no use for, and code can have wired a hidden
// one. The text wires all three options; the copy must keep the wire of the used one and clear
// both ends of the others.
TEST_F(PinRecordFieldsTest, AnEaseOptionItsFunctionOrTypeDoesNotUseLosesItsWireOnPaste)
{
	using namespace PinRecordFields;
	const TCHAR* const SystemLibrary = TEXT("/Script/Engine.KismetSystemLibrary");
	const TCHAR* const SystemTarget = TEXT("/Script/Engine.Default__KismetSystemLibrary");
	// One end of a wire, as node name and pin id. Links joins several of them, because the
	// literal's result feeds two pins of the same node.
	const auto To = [](const FString& Node, const TCHAR* Id) { return FString::Printf(TEXT("%s %s"), *Node, Id); };
	// Takes a list, since an output can feed several inputs. The ends are joined by commas and
	// followed by one more, the way the editor writes them: (N1 P1,N2 P2,).
	const auto Links = [](const TArray<FString>& Ends) { return Field(TEXT("LinkedTo"), TEXT("(") + FString::Join(Ends, TEXT(",")) + TEXT(",)")); };
	// Literals wired into A (a float) and into the blend exponent, the steps and the shortest path option, as code may
	// wire a hidden option; the function is Step or EaseIn. An option the function and the type leave out is hidden,
	// wired in the pasted text and unwired in the copy.
	// Each text's nodes have names of their own, as a paste renames a node whose name a node pasted before holds.
	const auto EaseText = [&](int32 Case, const TCHAR* Function, bool bForExpected)
	{
		// Case numbers the nodes: case 0 uses the calls 0 to 2 and case 1 the calls 3 to 5. The
		// pin ids are the same in both, as they have to be unique just within a text.
		const FString Ease = FString::Printf(TEXT("K2Node_EaseFunction_%d"), Case);
		const FString DoubleLiteral = FString::Printf(TEXT("K2Node_CallFunction_%d"), Case * 3);
		const FString IntLiteral = FString::Printf(TEXT("K2Node_CallFunction_%d"), Case * 3 + 1);
		const FString BoolLiteral = FString::Printf(TEXT("K2Node_CallFunction_%d"), Case * 3 + 2);
		// The two functions in the table use one option each: EaseIn the blend exponent and Step
		// the steps. A third function would need a rule of its own here, as the second flag is
		// simply the reverse of the first.
		const bool bBlendExpUsed = FCString::Strcmp(Function, TEXT("EaseIn")) == 0;
		const bool bStepsUsed = !bBlendExpUsed;
		// Adds what the state of an option calls for. The pasted text has a wire on it whether it
		// is used or not; the expected one just if it is used. The hidden mark goes by use alone
		// and is the same in both texts. For Step, the blend exponent is wired and hidden in the
		// text and merely hidden in the expectation.
		const auto Option = [&](bool bUsed, const FString& SourceEnd, FFields Fields)
		{
			if (!bForExpected || bUsed)
			{
				Fields.Add(Links({SourceEnd}));
			}
			if (!bUsed)
			{
				Fields.Add(Hidden);
			}
			return Fields;
		};
		// The literal always feeds A and, where the blend exponent's wire is there, that one too.
		// The list has to follow the same rule as the option's own link, or the two ends of the
		// wire would disagree.
		TArray<FString> DoubleEnds = {To(Ease, TEXT("F2000000000000000000000000000003"))};
		if (!bForExpected || bBlendExpUsed)
		{
			DoubleEnds.Add(To(Ease, TEXT("F2000000000000000000000000000007")));
		}
		// Three literals and then the Ease node, each result linked to its pin on the node. The
		// shortest path option is passed as unused in both cases, since the type here is a float,
		// and so the Boolean literal loses its wire in either expectation.
		return CallHead(*DoubleLiteral, SystemLibrary, TEXT("MakeLiteralDouble"), true)
			+ StaticTarget(TEXT("F2100000000000000000000000000001"), SystemLibrary, SystemTarget)
			+ EnginePin(TEXT("F2100000000000000000000000000002"), TEXT("Value"), FFields{Real, Double} + Default(TEXT("0.5"), TEXT("0.0")))
			+ EnginePin(TEXT("F2100000000000000000000000000003"), TEXT("ReturnValue"), FFields{Output, Real, Double, Links(DoubleEnds)} + Default(TEXT("0.0")))
			+ EndObject
			+ CallHead(*IntLiteral, SystemLibrary, TEXT("MakeLiteralInt"), true)
			+ StaticTarget(TEXT("F2200000000000000000000000000001"), SystemLibrary, SystemTarget)
			+ EnginePin(TEXT("F2200000000000000000000000000002"), TEXT("Value"), FFields{Int} + Default(TEXT("4"), TEXT("0")))
			+ EnginePin(TEXT("F2200000000000000000000000000003"), TEXT("ReturnValue"),
				(!bForExpected || bStepsUsed ? FFields{Output, Int, Links({To(Ease, TEXT("F2000000000000000000000000000008"))})} : FFields{Output, Int}) + Default(TEXT("0")))
			+ EndObject
			+ CallHead(*BoolLiteral, SystemLibrary, TEXT("MakeLiteralBool"), true)
			+ StaticTarget(TEXT("F2300000000000000000000000000001"), SystemLibrary, SystemTarget)
			+ EnginePin(TEXT("F2300000000000000000000000000002"), TEXT("Value"), FFields{Bool} + Default(TEXT("true"), TEXT("false")))
			+ EnginePin(TEXT("F2300000000000000000000000000003"), TEXT("ReturnValue"),
				(bForExpected ? FFields{Output, Bool} : FFields{Output, Bool, Links({To(Ease, TEXT("F2000000000000000000000000000006"))})}) + Default(TEXT("false")))
			+ EndObject
			+ FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_EaseFunction Name=\"%s\"\n   EaseFunctionName=\"Ease\"\n"), *Ease)
			+ EnginePin(TEXT("F2000000000000000000000000000001"), TEXT("Function"),
				{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EEasingFunc'\"")),
					Field(TEXT("DefaultValue"), Quoted(Function))})
			+ EnginePin(TEXT("F2000000000000000000000000000002"), TEXT("Alpha"), {Real, Double})
			+ EnginePin(TEXT("F2000000000000000000000000000003"), TEXT("A"), {Real, Double, Links({To(DoubleLiteral, TEXT("F2100000000000000000000000000003"))})})
			+ EnginePin(TEXT("F2000000000000000000000000000004"), TEXT("B"), {Real, Double})
			+ EnginePin(TEXT("F2000000000000000000000000000005"), TEXT("Result"), {Output, Real, Double})
			+ EnginePin(TEXT("F2000000000000000000000000000006"), TEXT("ShortestPath"),
				Option(false, To(BoolLiteral, TEXT("F2300000000000000000000000000003")), FFields{Bool} + Default(TEXT("true"))))
			+ EnginePin(TEXT("F2000000000000000000000000000007"), TEXT("BlendExp"),
				Option(bBlendExpUsed, To(DoubleLiteral, TEXT("F2100000000000000000000000000003")), FFields{Real, Double} + Default(TEXT("2.0"))))
			+ EnginePin(TEXT("F2000000000000000000000000000008"), TEXT("Steps"),
				Option(bStepsUsed, To(IntLiteral, TEXT("F2200000000000000000000000000003")), FFields{Int} + Default(TEXT("2"))))
			+ EndObject;
	};
	// Both rows call the helper twice with the same case number and function, once for the text to
	// paste and once for what is left of it.
	ExpectRecordsComeBack({
		{TEXT("the step function: the blend exponent's wire goes, the steps' stays; a float ease loses the shortest path's"), EaseText(0, TEXT("Step"), false), EaseText(0, TEXT("Step"), true)},
		{TEXT("an ease in: the steps' wire goes, the blend exponent's stays"), EaseText(1, TEXT("EaseIn"), false), EaseText(1, TEXT("EaseIn"), true)},
	});
}

// An Ease that nothing wires goes back to wildcard value pins even though the text gives them a
// type. What the user typed into A must survive that, along with the name of the function the node
// calls.
TEST_F(PinRecordFieldsTest, AnUnwiredEasePastedWithATypedValueMakesItsValuePinsWildcardsAndKeepsTheValueAndItsFunction)
{
	using namespace PinRecordFields;
	// The editor makes A, B and Result again as wildcards and types them from their wires only: unwired they come
	// back as wildcards, A keeps the value typed into it, and the node the math library's function it names.
	const auto EaseText = [](const FFields& ValueType)
	{
		// ValueType is the type given to A, B and the result, and the rest of the node is fixed.
		// That lets one helper write the pasted text with doubles and the expected one with
		// wildcards. Alpha is always a double, as it does not follow the type of the values.
		return FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_EaseFunction Name=\"K2Node_EaseFunction_0\"\n   EaseFunctionName=\"Ease\"\n"))
			+ EnginePin(TEXT("F3000000000000000000000000000001"), TEXT("Function"),
				{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EEasingFunc'\"")),
					Field(TEXT("DefaultValue"), Quoted(TEXT("EaseIn")))})
			+ EnginePin(TEXT("F3000000000000000000000000000002"), TEXT("Alpha"), {Real, Double})
			+ EnginePin(TEXT("F3000000000000000000000000000003"), TEXT("A"), ValueType + FFields{Field(TEXT("DefaultValue"), Quoted(TEXT("1.5")))})
			+ EnginePin(TEXT("F3000000000000000000000000000004"), TEXT("B"), ValueType)
			+ EnginePin(TEXT("F3000000000000000000000000000005"), TEXT("Result"), FFields{Output} + ValueType)
			+ EnginePin(TEXT("F3000000000000000000000000000006"), TEXT("ShortestPath"), FFields{Bool, Hidden} + Default(TEXT("true")))
			+ EnginePin(TEXT("F3000000000000000000000000000007"), TEXT("BlendExp"), FFields{Real, Double} + Default(TEXT("2.0")))
			+ EnginePin(TEXT("F3000000000000000000000000000008"), TEXT("Steps"), FFields{Int, Hidden} + Default(TEXT("2")))
			+ EndObject;
	};
	// Pasted as doubles. A holds 1.5 with no made value recorded, which is also how the expected
	// text has it.
	const FString Text = EaseText({Real, Double});
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 1);
	const FString Copied = NodeTextTest::ExportText(Pasted.Array());
	// Compared by hand and not through ExpectRecordsComeBack, because the copied text is needed
	// once more for the line that follows.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(EaseText({Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard")))})), RecordsOf(Copied)))), "");
	// EaseFunctionName is a setting of the node and not a field of a pin. LinesNotWrittenBack
	// gives the lines that the copy lacks, so an empty text means that the line is there.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::LinesNotWrittenBack({TEXT("   EaseFunctionName=\"Ease\"")}, Copied))), "");
}

// Get on an array can hand out the item itself or a copy of it. An array of actors gives a copy
// and an array of integers a reference, and the mark on the output pin is what tells them apart.
TEST_F(PinRecordFieldsTest, AnArrayItemIsHandedOutByReferenceOnlyWhereItsTypeAllowsIt)
{
	using namespace PinRecordFields;
	// Two variables with the same container and different items, so that the two cases differ in
	// nothing but the item's type.
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Targets"), MakeTestPinType(UEdGraphSchema_K2::PC_Object, NAME_None, AActor::StaticClass(), EPinContainerType::Array)));
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Scores"), MakeTestPinType(UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array)));
	// Names the class for the hidden target of the variable getters; the reference in their text
	// says self.
	const FString OwnClass = FString::Printf(TEXT("\"/Script/Engine.BlueprintGeneratedClass'%s'\""), *Blueprint->GeneratedClass->GetPathName());
	const FString ActorClass = ClassPath(TEXT("/Script/Engine.Actor"));
	const auto Linked = [](const TCHAR* Node, const TCHAR* Id) { return Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), Node, Id)); };
	// A variable's array wired into a Get (a ref): the array is taken as it is, not by reference.
	const auto GetItem = [&](const TCHAR* Variable, const TCHAR* Prefix, const FFields& Value, const FFields& Item)
	{
		// Writes a getter of the variable wired into a Get node. The variable's name is part of
		// both node names, and Prefix keeps the ids apart. Value is the item's type and is put on
		// the array and on the output alike; Item has the extra fields of the output, empty for a
		// copy and the reference mark for a reference. The array pin itself has no such mark in
		// either case.
		const FString GetName = FString::Printf(TEXT("K2Node_VariableGet_%s"), Variable);
		const FString ItemName = FString::Printf(TEXT("K2Node_GetArrayItem_%s"), Variable);
		const FString VariableId = FString(Prefix) + TEXT("01");
		const FString ArrayId = FString(Prefix) + TEXT("03");
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"%s\"\n"), *GetName)
			+ FString::Printf(TEXT("   VariableReference=(MemberName=\"%s\",bSelfContext=True)\n"), Variable)
			+ EnginePin(*VariableId, Variable, FFields{Output, Array, Linked(*ItemName, *ArrayId)} + Value)
			+ EnginePin(*(FString(Prefix) + TEXT("02")), TEXT("self"), {Object, SubObject(*OwnClass), Target, Hidden})
			+ EndObject
			+ FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_GetArrayItem Name=\"%s\"\n"), *ItemName)
			+ EnginePin(*ArrayId, TEXT("Array"), FFields{Array, Linked(*GetName, *VariableId)} + Value)
			+ EnginePin(*(FString(Prefix) + TEXT("04")), TEXT("Dimension 1"), FFields{Int} + Default(TEXT("0")))
			+ EnginePin(*(FString(Prefix) + TEXT("05")), TEXT("Output"), FFields{Output} + Value + Item)
			+ EndObject;
	};
	// The pins are compared as pasted. The integers' array is expected without the reference mark
	// on the input and with it on the output, so a mark that was copied from one to the other
	// would show.
	ExpectRecordsComeBack({
		{TEXT("an actor is handed out as a copy"), GetItem(TEXT("Targets"), TEXT("EA0000000000000000000000000000"), {Object, SubObject(*ActorClass)}, {})},
		{TEXT("an integer is handed out by reference"), GetItem(TEXT("Scores"), TEXT("EB0000000000000000000000000000"), {Int}, {Reference})},
	});
}

// Local variables of a macro are nodes of their own with one output. That output is a plain value,
// even though the local can be written to elsewhere in the macro.
TEST_F(PinRecordFieldsTest, AMacroLocalIsTakenAsItsTypeNotByReference)
{
	using namespace PinRecordFields;
	// Such nodes belong in a macro, so a macro graph is made and registered with the Blueprint
	// before the texts are pasted into it.
	UEdGraph* Macro = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Counter"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddMacroGraph(Blueprint, Macro, true, nullptr);
	const auto Local = [](const TCHAR* Name, const TCHAR* Type, const TCHAR* Persistent, const FFields& Pin)
	{
		// Type is the value of VariableType in its bracketed form, and Persistent is either a
		// whole line or empty. The pin id is fixed, as a text has one node with one pin.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_TemporaryVariable Name=\"%s\"\n   VariableType=%s\n%s"), Name, Type, Persistent)
			+ EnginePin(TEXT("F2000000000000000000000000000001"), TEXT("Variable"), Pin) + EndObject;
	};
	// The two rows differ in type and in the persistent setting; neither may put a reference mark
	// on the pin.
	ExpectRecordsComeBack(Macro, {
		{TEXT("a local integer"), Local(TEXT("K2Node_TemporaryVariable_0"), TEXT("(PinCategory=\"int\")"), TEXT(""), {Output, Int})},
		{TEXT("a persistent local boolean"), Local(TEXT("K2Node_TemporaryVariable_1"), TEXT("(PinCategory=\"bool\")"), TEXT("   bIsPersistent=True\n"), {Output, Bool})},
	});
}

// The same setter has its pins in two orders, depending on whether it was just placed or has been
// made again. The editor's own text differs in the same way, so both orders are fixed here.
TEST_F(PinRecordFieldsTest, ASetterPlacedNewHasItsTargetBeforeItsOutputAndMadeAgainAfterIt)
{
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bIsAlive"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean)));
	// Puts the variable on the generated class before a setter of it is placed.
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	UK2Node_VariableSet* Setter = AddEmptyTestNode<UK2Node_VariableSet>(Graph);
	Setter->VariableReference.SetSelfMember(TEXT("bIsAlive"));
	// The first making of the pins. The node was added empty, so that its reference could be set
	// before this call.
	Setter->AllocateDefaultPins();
	// Reads the pins anew on each call, so the same lambda serves before and after they are made
	// again.
	const auto PinNames = [Setter]
	{
		TArray<FString> Names;
		for (const UEdGraphPin* Pin : Setter->Pins)
		{
			Names.Add(Pin->PinName.ToString());
		}
		return std::string(TCHAR_TO_UTF8(*FString::Join(Names, TEXT(", "))));
	};
	// On a node placed new, self stands ahead of the output that hands the value on.
	EXPECT_EQ(PinNames(), "execute, then, bIsAlive, self, Output_Get");
	Setter->ReconstructNode();
	// Made again, the two have changed places: the output follows the value and self is last.
	EXPECT_EQ(PinNames(), "execute, then, bIsAlive, Output_Get, self");
}

// These nodes have no fixed pins: they look at a wire, an object or a class and make pins to
// match. The class in the last case is a Blueprint made here with three exposed variables, of
// which two are to become inputs.
TEST_F(PinRecordFieldsTest, NodesMakeTheirPinsFromWhatTheyAreWiredToOrReferToAsTheEditorDoes)
{
	using namespace PinRecordFields;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Health"), MakeTestPinType(UEdGraphSchema_K2::PC_Int)));
	// An object Blueprint with an offset and a level exposed on spawn (the level among the advanced inputs) and a
	// seed exposed on spawn but not editable on instances.
	UBlueprint* Spawned = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_PinRecordSpawned%d"), Counter++), UObject::StaticClass());
	ASSERT_NE(Spawned, nullptr);
	// Adds a variable with a default and then changes its flags. The exposed mark is always added;
	// Add and Remove are for what differs. The ASSERT leaves the lambda and not the test, so a
	// variable that could not be added makes the next steps fail too.
	const auto AddExposed = [Spawned](const TCHAR* Name, const FEdGraphPinType& Type, EPropertyFlags Add, EPropertyFlags Remove, const TCHAR* Value)
	{
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Spawned, Name, Type, Value));
		// Works on the last variable, the one just added. Remove is applied after the additions,
		// so a flag named in both would end up cleared.
		Spawned->NewVariables.Last().PropertyFlags = (Spawned->NewVariables.Last().PropertyFlags | CPF_ExposeOnSpawn | Add) & ~Remove;
	};
	// Offset and Level have the flag against editing on instances removed and so qualify as
	// inputs. Seed gets that flag added and must not become one although it is exposed. Level is
	// also marked for the advanced part.
	AddExposed(TEXT("Offset"), MakeTestPinType(UEdGraphSchema_K2::PC_Struct, NAME_None, TBaseStructure<FVector>::Get()), CPF_None, CPF_DisableEditOnInstance,
		TEXT("(X=1.000000,Y=2.000000,Z=3.000000)"));
	AddExposed(TEXT("Seed"), MakeTestPinType(UEdGraphSchema_K2::PC_Int), CPF_DisableEditOnInstance, CPF_None, TEXT("7"));
	AddExposed(TEXT("Level"), MakeTestPinType(UEdGraphSchema_K2::PC_Int), CPF_AdvancedDisplay, CPF_DisableEditOnInstance, TEXT("4"));
	// After the variables and their flags are complete, since the node reads them from the
	// compiled class, defaults included.
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	FKismetEditorUtilities::CompileBlueprint(Spawned);

	const FString OwnClass = FString::Printf(TEXT("\"/Script/Engine.BlueprintGeneratedClass'%s'\""), *Blueprint->GeneratedClass->GetPathName());
	const FString SpawnedClass = FString::Printf(TEXT("\"/Script/Engine.BlueprintGeneratedClass'%s'\""), *Spawned->GeneratedClass->GetPathName());
	const FString ObjectClass = ClassPath(TEXT("/Script/CoreUObject.Object"));
	const TPair<FString, FString> Text{TEXT("PinType.PinCategory"), Quoted(TEXT("text"))};
	const TPair<FString, FString> Wildcard{TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard"))};
	const TPair<FString, FString> Class{TEXT("PinType.PinCategory"), Quoted(TEXT("class"))};
	// The same form of link as in the other tests, for a single pin at the other end.
	const auto Links = [](const TCHAR* Node, const TCHAR* PinId) { return Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), Node, PinId)); };
	const auto Head = [](const TCHAR* Class, const TCHAR* Name) { return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.%s Name=\"%s\"\n"), Class, Name); };
	// Feeds the Count argument of the text format. It is used in the pasted and in the expected
	// text, as the wire and the integer type are to stay.
	const FString HealthGetter = Head(TEXT("K2Node_VariableGet"), TEXT("K2Node_VariableGet_0"))
		+ TEXT("   VariableReference=(MemberName=\"Health\",bSelfContext=True)\n")
		+ EnginePin(TEXT("C0000000000000000000000000000001"), TEXT("Health"), FFields{Output, Int, Links(TEXT("K2Node_FormatText_0"), TEXT("C0000000000000000000000000000013"))} + Default(TEXT("0")))
		+ EnginePin(TEXT("C0000000000000000000000000000002"), TEXT("self"), {Object, SubObject(*OwnClass), Target, Hidden})
		+ EndObject;
	// Unwired is the type of the argument that nothing feeds. It is a text in the pasted form and
	// a wildcard in the expected one. The pins for the arguments are named by PinNames, and the
	// same names stand in braces in the format. Name comes before Count, though its id is the
	// higher one.
	const auto FormatText = [&](const FFields& Unwired)
	{
		return Head(TEXT("K2Node_FormatText"), TEXT("K2Node_FormatText_0")) + TEXT("   PinNames(0)=\"Name\"\n   PinNames(1)=\"Count\"\n")
			+ EnginePin(TEXT("C0000000000000000000000000000011"), TEXT("Format"), {Text, Field(TEXT("DefaultTextValue"), TEXT("INVTEXT(\"{Name} has {Count}\")"))})
			+ EnginePin(TEXT("C0000000000000000000000000000012"), TEXT("Result"), {Output, Text})
			+ EnginePin(TEXT("C0000000000000000000000000000014"), TEXT("Name"), Unwired)
			+ EnginePin(TEXT("C0000000000000000000000000000013"), TEXT("Count"), {Int, Links(TEXT("K2Node_VariableGet_0"), TEXT("C0000000000000000000000000000001"))})
			+ EndObject;
	};
	// The literal's pin is named after the object it refers to, so the name is used for the pin as
	// well as for its label.
	const FString PawnDefaults = TEXT("Default__Pawn");
	// Copy takes the type of the input that its result feeds, without the reference mark: the
	// vector is const on both of its pins and a const reference on the input. Offset's default is
	// declared as (X=1.000000,Y=2.000000,Z=3.000000) and shows as 1.000000,2.000000,3.000000 on
	// the pin. Level is 4 and folded away. There is no pin for Seed.
	const TArray<FCase> Cases = {
		{TEXT("Format Text: a wired argument takes the whole type of what feeds it, an unwired one is a wildcard whatever it was written as"),
			HealthGetter + FormatText({Text}), HealthGetter + FormatText({Wildcard})},
		{TEXT("Copy: both pins take the whole type of what the result feeds, const included, as values"),
			Head(TEXT("K2Node_Copy"), TEXT("K2Node_Copy_0"))
				+ EnginePin(TEXT("C0100000000000000000000000000001"), TEXT("Item"), {Struct, SubObject(*VectorStruct), Const})
				+ EnginePin(TEXT("C0100000000000000000000000000002"), TEXT("ReturnValue"),
					{Output, Struct, SubObject(*VectorStruct), Const, Links(TEXT("K2Node_CallFunction_0"), TEXT("C0100000000000000000000000000004"))})
				+ EndObject
				+ CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.KismetMathLibrary"), TEXT("FTruncVector"), true)
				+ StaticTarget(TEXT("C0100000000000000000000000000003"), TEXT("/Script/Engine.KismetMathLibrary"), TEXT("/Script/Engine.Default__KismetMathLibrary"))
				+ EnginePin(TEXT("C0100000000000000000000000000004"), TEXT("InVector"),
					FFields{Struct, SubObject(*VectorStruct), Reference, Const, Ignored, Links(TEXT("K2Node_Copy_0"), TEXT("C0100000000000000000000000000002"))} + Default(TEXT("0, 0, 0")))
				+ EnginePin(TEXT("C0100000000000000000000000000005"), TEXT("ReturnValue"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.IntVector")))})
				+ EndObject},
		{TEXT("a loop over no enumeration: only its execution and its completion"),
			Head(TEXT("K2Node_ForEachElementInEnum"), TEXT("K2Node_ForEachElementInEnum_0"))
				+ EnginePin(TEXT("C0200000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("C0200000000000000000000000000002"), TEXT("then"),
					{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"K2Node\", \"Completed\", \"Completed\")")), Output, Exec})
				+ EndObject},
		{TEXT("an object literal: its one output named and labelled after its object and of the object's class"),
			Head(TEXT("K2Node_Literal"), TEXT("K2Node_Literal_0")) + TEXT("   ObjectRef=\"/Script/Engine.Pawn'/Script/Engine.Default__Pawn'\"\n")
				+ EnginePin(TEXT("C1000000000000000000000000000001"), *PawnDefaults,
					{Field(TEXT("PinFriendlyName"), Quoted(*PawnDefaults)), Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.Pawn")))})
				+ EndObject},
		{TEXT("Construct Object of a Blueprint class: after the outer, an input per variable editable on instances and exposed on spawn, at the class's default, "
			  "a vector's in the form the editor writes a property for a pin, an advanced one folded away"),
			Head(TEXT("K2Node_GenericCreateObject"), TEXT("K2Node_GenericCreateObject_0")) + TEXT("   AdvancedPinDisplay=Hidden\n")
				+ EnginePin(TEXT("C2000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("C2000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("C2000000000000000000000000000003"), TEXT("Class"), {Class, SubObject(*ObjectClass), Field(TEXT("DefaultObject"), Quoted(*Spawned->GeneratedClass->GetPathName()))})
				+ EnginePin(TEXT("C2000000000000000000000000000004"), TEXT("ReturnValue"), {Output, Object, SubObject(*SpawnedClass)})
				+ EnginePin(TEXT("C2000000000000000000000000000005"), TEXT("self"), {Field(TEXT("PinFriendlyName"), Quoted(TEXT("Outer"))), Object, SubObject(*ObjectClass)})
				+ EnginePin(TEXT("C2000000000000000000000000000006"), TEXT("Offset"), FFields{Struct, SubObject(*VectorStruct)} + Default(TEXT("1.000000,2.000000,3.000000")))
				+ EnginePin(TEXT("C2000000000000000000000000000007"), TEXT("Level"), FFields{Int, Advanced} + Default(TEXT("4")))
				+ EndObject},
	};
	// The pasted values are left in place, and the pins are made from the wires, objects and
	// classes once more.
	ExpectRecordsComeBack(Graph, Cases, EAfterPaste::Reconstructed);

	// The node writes that it folds its advanced inputs away, and a seed not editable on instances has no input.
	for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
	{
		Node->DestroyNode();
	}
	// Takes the last row, the Construct Object node, so a row added after it would change what is
	// looked at here.
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Cases.Last().Text);
	ASSERT_EQ(Pasted.Num(), 1);
	const UEdGraphNode* Construct = *Pasted.CreateConstIterator();
	// A record for Seed would already fail the comparison above; this says directly that the pin
	// does not exist.
	EXPECT_EQ(Construct->FindPin(TEXT("Seed")), nullptr);
	EXPECT_TRUE(NodeTextTest::ExportText(Pasted.Array()).Contains(TEXT("\n   AdvancedPinDisplay=Hidden\n"), ESearchCase::CaseSensitive));
	UnloadTestPackage(*Spawned->GetOutermost()->GetName());
}

// Tool tips are not written in the tables of the other tests, so they are read from the pins here.
// Execution pins are listed with an empty text, which means that they are expected to have none.
TEST_F(PinRecordFieldsTest, NodesThatDescribeTheirPinsDescribeThemAsTheEditorDoes)
{
	// Each pin's tool tip in the editor's order: its type and name, then what it is for; none where the editor gives none.
	struct FToolTipCase
	{
		// Pins are pairs of name and tool tip in the node's order. The number of pairs must equal
		// the number of pins, so a pin without a tool tip still needs its entry.
		UClass* NodeClass;
		TArray<TPair<const char*, const char*>> Pins;
	};
	// A tool tip begins with the type as the editor names it, followed by the pin's shown name,
	// and has its purpose after a line break. The texts are compared in full, the editor's own
	// spelling included, so they must not be tidied up.
	const FToolTipCase Cases[] = {
		{UK2Node_GetDataTableRow::StaticClass(),
			{{"execute", ""}, {"then", ""}, {"RowNotFound", ""},
				{"DataTable", "Data Table Object Reference Data Table\nThe DataTable you want to retreive a row from"},
				{"RowName", "Name Row Name\nThe name of the row to retrieve from the DataTable"},
				{"ReturnValue", "Wildcard Out Row\nThe returned TableRow, if found"}}},
		{UK2Node_EaseFunction::StaticClass(),
			{{"Function", "EEasingFunc Enum Function\nSpecifies the desired ease function to be applied. If connected no customization is possible."},
				{"Alpha", "Float (double-precision) Alpha\nAlpha value used to specify the easing in time."},
				{"A", "Wildcard A\nEasing start value"},
				{"B", "Wildcard B\nEasing end value"},
				{"Result", "Wildcard Result\nEasing result value"},
				{"ShortestPath", "Boolean Shortest Path\nWhen interpolating the shortest path should be taken."},
				{"BlendExp", "Float (double-precision) Blend Exp\nBlend Exponent for basic ease functions"},
				{"Steps", "Integer Steps\nNumber of steps required to go from A to B"}}},
	};
	for (const FToolTipCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.NodeClass->GetName()));
		// Made by class and not pasted, so the tool tips are those the node gives itself when it
		// is placed.
		const UEdGraphNode* Node = AddTestNode(Graph, Case.NodeClass);
		// Checked before the loop, which reads both lists with the same index.
		ASSERT_EQ(Node->Pins.Num(), Case.Pins.Num());
		for (int32 Index = 0; Index < Node->Pins.Num(); ++Index)
		{
			SCOPED_TRACE(Case.Pins[Index].Key);
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->Pins[Index]->PinName.ToString())), Case.Pins[Index].Key) << "in the editor's order";
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->Pins[Index]->PinToolTip)), Case.Pins[Index].Value);
		}
	}
}

// Settings at their default are left out of the text, and a paste has to put them back. The first
// half does this for custom events and their flags, the second for the const setting of function
// entries.
TEST_F(PinRecordFieldsTest, CustomEventsAndFunctionEntriesWriteOnlyTheSettingsThatDifferFromTheEditorsDefaults)
{
	struct FEventCase
	{
		// FlagsLine is part of the pasted text and also what the copy is searched for; an empty
		// one means that no such line may appear. Flags is the number the node must hold in the
		// end.
		const TCHAR* Why;
		const TCHAR* FlagsLine;
		uint32 Flags;
	};
	// The flags an event has when its text names none. They are the ones the editor gives a new
	// custom event, and they are the base of the second row too.
	const uint32 Callable = FUNC_BlueprintCallable | FUNC_BlueprintEvent | FUNC_Public;
	// The written number is the sum of the flags: 201457664 for the callable event, 16384 for
	// multicast, 64 for the net flag and 128 for reliable, 201474240 together.
	const FEventCase EventCases[] = {
		{TEXT("an event callable from any Blueprint: the editor writes no flags, and the pasted event is editable"), TEXT(""), Callable},
		{TEXT("a reliable multicast event writes its flags"), TEXT("   FunctionFlags=201474240\n"), Callable | FUNC_Net | FUNC_NetMulticast | FUNC_NetReliable},
	};
	for (const FEventCase& Case : EventCases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
		// The line goes between the event's name and the end of the object. The text has no pins,
		// as the settings alone are looked at.
		const FString Text = FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\"\n   CustomFunctionName=\"OnOpened\"\n"))
			+ Case.FlagsLine + TEXT("End Object\n");
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
		ASSERT_EQ(Pasted.Num(), 1);
		const UK2Node_CustomEvent* Event = Cast<UK2Node_CustomEvent>(*Pasted.CreateConstIterator());
		ASSERT_NE(Event, nullptr);
		EXPECT_EQ(Event->FunctionFlags, Case.Flags);
		// The text does not say that the event is editable, so this must come from the class's
		// default, and the copy must in turn not write it.
		EXPECT_TRUE(Event->bIsEditable);
		const FString Copied = NodeTextTest::ExportText(Pasted.Array());
		EXPECT_FALSE(Copied.Contains(TEXT("bIsEditable"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Copied);
		// True when the line has a first character, that is, when it is not the empty string.
		if (*Case.FlagsLine)
		{
			EXPECT_TRUE(Copied.Contains(Case.FlagsLine, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Copied);
		}
		else
		{
			EXPECT_FALSE(Copied.Contains(TEXT("FunctionFlags"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Copied);
		}
	}

	// A function's entry holds its graph to const-correctness unless it came from an older asset, which it then writes.
	struct FEntryCase
	{
		// Written is the whole line expected in the copy, with its line break, or an empty text
		// when the setting has its default.
		const TCHAR* Function;
		bool bOlderAsset;
		const char* Written;
	};
	const FEntryCase EntryCases[] = {
		{TEXT("Ping"), false, ""},
		{TEXT("LegacyPing"), true, "   bEnforceConstCorrectness=False\n"},
	};
	for (const FEntryCase& Case : EntryCases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Function));
		// A new function for each row, made in the same Blueprint, so the rows need different
		// names.
		UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Blueprint, Case.Function, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Function, true, nullptr);
		TArray<UK2Node_FunctionEntry*> Entries;
		Function->GetNodesOfClass(Entries);
		ASSERT_EQ(Entries.Num(), 1);
		EXPECT_TRUE(Entries[0]->bEnforceConstCorrectness) << "a new function's entry enforces it";
		// The value of an older asset is put in by hand, as a new entry always starts with it set.
		Entries[0]->bEnforceConstCorrectness = !Case.bOlderAsset;
		const FString Copied = NodeTextTest::ExportText({Entries[0]});
		FString Written;
		// The search text begins with the indentation, so it finds the setting at the start of its
		// line.
		int32 At = Copied.Find(TEXT("   bEnforceConstCorrectness"), ESearchCase::CaseSensitive);
		if (At != INDEX_NONE)
		{
			// Cuts out the line with its line break: from At up to one past the next newline. Were
			// the line to start at 10 and the newline to be at 42, the length would be 42 + 1 - 10
			// = 33. Without a hit, Written stays empty, which is what the first row expects.
			Written = Copied.Mid(At, Copied.Find(TEXT("\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, At) + 1 - At);
		}
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Written)), Case.Written);
	}
}

// Covers arrays made on the spot and the standard loop over an array. Both take types from what
// they are wired to, and the loop used to store the type it found as well, which must not come
// back in the copy.
TEST_F(PinRecordFieldsTest, MadeArraysMacroLoopsAndSettersComeBackWithThePinsAndMembersTheEditorWrites)
{
	using namespace PinRecordFields;
	FEdGraphPinType Scores = MakeTestPinType(UEdGraphSchema_K2::PC_Int);
	// An array is the element's type with the container set. The same can be done in the call that
	// makes the type, as other tests do.
	Scores.ContainerType = EPinContainerType::Array;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Scores"), Scores));
	const FString OwnClass = FString::Printf(TEXT("\"/Script/Engine.BlueprintGeneratedClass'%s'\""), *Blueprint->GeneratedClass->GetPathName());
	const TCHAR* const MathLibrary = TEXT("/Script/Engine.KismetMathLibrary");
	const auto Head = [](const TCHAR* Class, const TCHAR* Name) { return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.%s Name=\"%s\"\n"), Class, Name); };
	const auto Linked = [](const TCHAR* Node, const TCHAR* Id) { return Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), Node, Id)); };
	// The loop is an instance of a macro in the engine's standard library, named by the path of
	// its graph and of the Blueprint it lives in. Its pins are named as in that macro, so the
	// execution input is Exec and the element's pin has a blank in its name.
	const FString ForEachLoop = Head(TEXT("K2Node_MacroInstance"), TEXT("K2Node_MacroInstance_0"))
		+ TEXT("   MacroGraphReference=(MacroGraph=\"/Script/Engine.EdGraph'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:ForEachLoop'\",")
		+ TEXT("GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros'\")\n")
		+ EnginePin(TEXT("F3000000000000000000000000000003"), TEXT("Exec"), {Exec})
		+ EnginePin(TEXT("F3000000000000000000000000000004"), TEXT("Array"), {Int, Array, Linked(TEXT("K2Node_VariableGet_0"), TEXT("F3000000000000000000000000000001"))})
		+ EnginePin(TEXT("F3000000000000000000000000000005"), TEXT("LoopBody"), {Output, Exec})
		+ EnginePin(TEXT("F3000000000000000000000000000006"), TEXT("Array Element"), {Output, Int})
		+ EnginePin(TEXT("F3000000000000000000000000000007"), TEXT("Array Index"), {Output, Int})
		+ EnginePin(TEXT("F3000000000000000000000000000008"), TEXT("Completed"), {Output, Exec})
		+ EndObject;
	// In the first row the made array takes reference and const from the input it feeds, while its
	// element [0] remains a plain integer. In the second, nothing is wired, and the 5 typed over 0
	// in the first element is what holds the integer type. In the third, the loop's element
	// follows the array of integers; its outputs record no default.
	const TArray<FCase> Cases = {
		{TEXT("Make Array wired into an array taken by const reference: the array takes its link's whole type, the element stays a plain value"),
			Head(TEXT("K2Node_MakeArray"), TEXT("K2Node_MakeArray_0"))
				+ EnginePin(TEXT("F1000000000000000000000000000001"), TEXT("Array"),
					{Output, Int, Array, Reference, Const, Linked(TEXT("K2Node_CallFunction_0"), TEXT("F1000000000000000000000000000004"))})
				+ EnginePin(TEXT("F1000000000000000000000000000002"), TEXT("[0]"), FFields{Int} + Default(TEXT("0")))
				+ EndObject
				+ CallHead(TEXT("K2Node_CallFunction_0"), MathLibrary, TEXT("MaxOfIntArray"), true)
				+ StaticTarget(TEXT("F1000000000000000000000000000003"), MathLibrary, TEXT("/Script/Engine.Default__KismetMathLibrary"))
				+ EnginePin(TEXT("F1000000000000000000000000000004"), TEXT("IntArray"),
					{Int, Array, Reference, Const, Ignored, Linked(TEXT("K2Node_MakeArray_0"), TEXT("F1000000000000000000000000000001"))})
				+ EnginePin(TEXT("F1000000000000000000000000000005"), TEXT("IndexOfMaxValue"), FFields{Output, Int} + Default(TEXT("0")))
				+ EnginePin(TEXT("F1000000000000000000000000000006"), TEXT("MaxValue"), FFields{Output, Int} + Default(TEXT("0")))
				+ EndObject},
		{TEXT("Make Array wired to nothing keeps the type of an element given a value"),
			Head(TEXT("K2Node_MakeArray"), TEXT("K2Node_MakeArray_1")) + TEXT("   NumInputs=2\n")
				+ EnginePin(TEXT("F2000000000000000000000000000001"), TEXT("Array"), {Output, Int, Array})
				+ EnginePin(TEXT("F2000000000000000000000000000002"), TEXT("[0]"), FFields{Int} + Default(TEXT("5"), TEXT("0")))
				+ EnginePin(TEXT("F2000000000000000000000000000003"), TEXT("[1]"), FFields{Int} + Default(TEXT("0")))
				+ EndObject},
		{TEXT("a loop over an array variable: its wildcards take the array's element type"),
			Head(TEXT("K2Node_VariableGet"), TEXT("K2Node_VariableGet_0")) + TEXT("   VariableReference=(MemberName=\"Scores\",bSelfContext=True)\n")
				+ EnginePin(TEXT("F3000000000000000000000000000001"), TEXT("Scores"), {Output, Int, Array, Linked(TEXT("K2Node_MacroInstance_0"), TEXT("F3000000000000000000000000000004"))})
				+ EnginePin(TEXT("F3000000000000000000000000000002"), TEXT("self"), {Object, SubObject(*OwnClass), Target, Hidden})
				+ EndObject
				+ ForEachLoop},
	};
	// The rows need Scores on the Blueprint, which was added above. The getter's target is written
	// with the Blueprint's own class.
	ExpectRecordsComeBack(Cases);

	// The loop's types come from its links: it keeps no resolved type, which the editor no longer writes.
	for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
	{
		Node->DestroyNode();
	}
	// Index 2 is the loop over the array variable. The pin records have been compared by now; this
	// is about a setting of the node.
	const FString Copied = NodeTextTest::ExportText(NodeTextTest::Paste(Graph, Cases[2].Text).Array());
	// Shows that the loop is in the copied text at all. Without it the next check could pass on an
	// empty text.
	EXPECT_TRUE(Copied.Contains(TEXT("Array Element"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Copied);
	EXPECT_FALSE(Copied.Contains(TEXT("ResolvedWildcardType"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Copied);
}

// The output of a setter has a tool tip that must be there on each way of making the node. The
// three ways run through different code: placing makes the pins once, making again replaces them,
// and pasting starts from a text that has no pins here.
TEST_F(PinRecordFieldsTest, ASettersValueOutSaysWhatItIsForHoweverTheSetterIsMade)
{
	// Just the head and the reference. The pins are left to the node, so the tool tip cannot have
	// come from the text.
	const FString SetterText = FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableSet Name=\"K2Node_VariableSet_0\"\n"))
		+ TEXT("   VariableReference=(MemberName=\"Health\",bSelfContext=True)\n") + PinRecordFields::EndObject;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Health"), MakeTestPinType(UEdGraphSchema_K2::PC_Int)));
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	UK2Node_VariableSet* Placed = AddEmptyTestNode<UK2Node_VariableSet>(Graph);
	Placed->VariableReference.SetSelfMember(TEXT("Health"));
	Placed->AllocateDefaultPins();
	// A second setter of the same variable, so that the first one stays as it was placed.
	UK2Node_VariableSet* Rebuilt = AddEmptyTestNode<UK2Node_VariableSet>(Graph);
	Rebuilt->VariableReference.SetSelfMember(TEXT("Health"));
	Rebuilt->AllocateDefaultPins();
	// Cleared by hand, so that the text found afterwards must have been made by ReconstructNode
	// and not carried along.
	Rebuilt->FindPinChecked(UK2Node_VariableSet::OutputPinName)->PinToolTip.Empty();
	Rebuilt->ReconstructNode();
	// The paste happens while the table is being built. It takes the first pasted node by index,
	// so a paste that gave none would stop here.
	const struct
	{
		UEdGraphNode* Node;
		const char* Why;
	} Cases[] = {
		{Placed, "placed new"},
		{Rebuilt, "made again"},
		{NodeTextTest::Paste(Graph, SetterText).Array()[0], "pasted from text that gives no tool tip"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Copied = NodeTextTest::ExportText({Case.Node});
		// The search text joins the pin's name and its tool tip, so it also fixes that the tool
		// tip follows the name directly in the record.
		EXPECT_TRUE(Copied.Contains(TEXT("PinName=\"Output_Get\",PinToolTip=\"Retrieves the value of the variable, can use instead of a separate Get node\","),
			ESearchCase::CaseSensitive))
			<< TCHAR_TO_UTF8(*Copied);
	}
}

// Follows one loop through three states: placed, wired and unwired again. The steps build on each
// other and cannot be reordered or run alone.
TEST_F(PinRecordFieldsTest, ALoopWiredToAnArrayTakesItsElementTypeAndUnwiredGoesBackToWildcards)
{
	FEdGraphPinType Scores = MakeTestPinType(UEdGraphSchema_K2::PC_Int);
	Scores.ContainerType = EPinContainerType::Array;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Scores"), Scores));
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	// Pasted without pins, so the getter makes its output from the variable, which is why the
	// variable has to be compiled into the class first.
	const TArray<UEdGraphNode*> Getter = NodeTextTest::Paste(Graph,
		TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n")
		TEXT("   VariableReference=(MemberName=\"Scores\",bSelfContext=True)\nEnd Object\n")).Array();
	// The reference to the macro is enough for the node to make its pins; unwired, they are
	// wildcards.
	const TArray<UEdGraphNode*> Loop = NodeTextTest::Paste(Graph,
		TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MacroInstance Name=\"K2Node_MacroInstance_0\"\n")
		TEXT("   MacroGraphReference=(MacroGraph=\"/Script/Engine.EdGraph'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:ForEachLoop'\",")
		TEXT("GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros'\")\nEnd Object\n")).Array();
	ASSERT_EQ(Getter.Num(), 1);
	ASSERT_EQ(Loop.Num(), 1);
	UK2Node_MacroInstance* ForEach = CastChecked<UK2Node_MacroInstance>(Loop[0]);
	// Looked up once for the second step. The last step looks the pin up again by name, as the
	// node may have made new pins in between.
	UEdGraphPin* ArrayPin = ForEach->FindPinChecked(TEXT("Array"));
	// Describes the array's pin, the element's pin and the type stored on the node in one line, as
	// in Array: int [], Array Element: int, resolved: None. The pins are found by name at each
	// call, so the lambda keeps working after they were made again.
	const auto Types = [ForEach]
	{
		TArray<FString> Lines;
		for (const TCHAR* Name : {TEXT("Array"), TEXT("Array Element")})
		{
			const FEdGraphPinType& Type = ForEach->FindPinChecked(Name)->PinType;
			Lines.Add(FString::Printf(TEXT("%s: %s%s"), Name, *Type.PinCategory.ToString(), Type.IsArray() ? TEXT(" []") : TEXT("")));
		}
		Lines.Add(TEXT("resolved: ") + ForEach->ResolvedWildcardType.PinCategory.ToString());
		return std::string(TCHAR_TO_UTF8(*FString::Join(Lines, TEXT(", "))));
	};
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	// Act changes the graph and Expected is the description afterwards. The stored type stays None
	// throughout, also while the loop is wired, because the types come from the link. The lambdas
	// capture by reference and use the pins and the schema declared above them.
	const struct
	{
		TFunction<void()> Act;
		const char* Expected;
		const char* Why;
	} Steps[] = {
		{[] {}, "Array: wildcard [], Array Element: wildcard, resolved: None", "placed unwired"},
		{[&] { ASSERT_TRUE(Schema->TryCreateConnection(Getter[0]->FindPinChecked(TEXT("Scores")), ArrayPin)); },
			"Array: int [], Array Element: int, resolved: None", "wired to an array of integers: the element follows, from the link"},
		{[&] { Schema->BreakPinLinks(*ForEach->FindPinChecked(TEXT("Array")), true); }, "Array: wildcard [], Array Element: wildcard, resolved: None",
			"unwired: made again as wildcards"},
	};
	for (const auto& Step : Steps)
	{
		SCOPED_TRACE(Step.Why);
		// An ASSERT inside a step leaves that step and not the test, so the description is still
		// compared and shows what state the loop was left in.
		Step.Act();
		EXPECT_EQ(Types(), Step.Expected);
	}
}

// Wires one pin of a Select and looks at what the others become. The type spreads in both
// directions, from an option to the result and from the result to the options, with container,
// reference and const included.
TEST_F(PinRecordFieldsTest, ASelectsOptionsAndResultTakeTheWiredTypeWholeAndItsDefault)
{
	FEdGraphPinType Scores = MakeTestPinType(UEdGraphSchema_K2::PC_Int);
	Scores.ContainerType = EPinContainerType::Array;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Scores"), Scores));
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	// Gives null when the text does not make exactly one node, so the caller can check it and fail
	// with the row's name.
	const auto PasteOne = [this](const FString& Text)
	{
		const TArray<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text).Array();
		return Pasted.Num() == 1 ? Pasted[0] : nullptr;
	};
	// One entry per pin as name: type=value, with marks for an array, a reference and const. The
	// index is left out, since it does not take part in the exchange of types.
	const auto Describe = [](const UEdGraphNode* Select)
	{
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Select->Pins)
		{
			if (Pin->PinName != TEXT("Index"))
			{
				const FEdGraphPinType& Type = Pin->PinType;
				Lines.Add(FString::Printf(TEXT("%s: %s%s%s%s=%s"), *Pin->PinName.ToString(), *Type.PinCategory.ToString(), Type.IsArray() ? TEXT(" []") : TEXT(""),
					Type.bIsReference ? TEXT(" ref") : TEXT(""), Type.bIsConst ? TEXT(" const") : TEXT(""), *Pin->DefaultValue));
			}
		}
		return std::string(TCHAR_TO_UTF8(*FString::Join(Lines, TEXT(", "))));
	};
	// For an array the value after the equals sign is empty. For the rotator the two options get
	// 0, 0, 0 while the result has none, as an output is not given a value here.
	const struct
	{
		FString Source;
		const TCHAR* SourcePin;
		const TCHAR* SelectPin;
		const char* Expected;
		const char* Why;
	} Cases[] = {
		{TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n")
			TEXT("   VariableReference=(MemberName=\"Scores\",bSelfContext=True)\nEnd Object\n"),
			TEXT("Scores"), TEXT("Option 0"), "Option 0: int []=, Option 1: int []=, ReturnValue: int []=", "an array wired into an option: all of them arrays"},
		{NodeTextTest::CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.Controller"), TEXT("SetControlRotation"), false) + TEXT("End Object\n"),
			TEXT("NewRotation"), TEXT("ReturnValue"), "Option 0: struct ref const=0, 0, 0, Option 1: struct ref const=0, 0, 0, ReturnValue: struct ref const=",
			"the result wired into a rotator taken by const reference: all take it so, the options with the rotator's default"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UEdGraphNode* Source = PasteOne(Case.Source);
		UEdGraphNode* Select = PasteOne(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Select Name=\"K2Node_Select_0\"\nEnd Object\n"));
		ASSERT_NE(Source, nullptr);
		ASSERT_NE(Select, nullptr);
		// The first pin belongs to the other node and the second to the Select. In the first row
		// the source is an output and in the second an input, so the connection is made from
		// either side.
		ASSERT_TRUE(Schema->TryCreateConnection(Source->FindPinChecked(Case.SourcePin), Select->FindPinChecked(Case.SelectPin)));
		// As the graph editor tells a node once a wire is dropped on it.
		Select->NodeConnectionListChanged();
		EXPECT_EQ(Describe(Select), Case.Expected);
		// Both nodes go at the end of the row, so the next one can use the same names and does not
		// meet a Select that is still wired.
		Source->DestroyNode();
		Select->DestroyNode();
	}
}

// A reference to a variable that does not exist gives the node nothing to make a value pin from.
// What its text says about the pins is then all there is to go by, and the node must neither
// invent a type nor drop the one it was given.
TEST_F(PinRecordFieldsTest, AVariableTheClassLacksKeepsOnlyThePinsItsTextGaveIt)
{
	// Pins is inserted as it is, so an empty text gives a node without any pin lines.
	const auto Node = [](const TCHAR* Class, const TCHAR* Name, const FString& Pins)
	{
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.%s Name=\"%s\"\n   VariableReference=(MemberName=\"Missing\",bSelfContext=True)\n"), Class, Name)
			+ Pins + PinRecordFields::EndObject;
	};
	// The value pin the text gives the second getter: an integer output under the variable's name.
	const FString IntPin = PinRecordFields::EnginePin(TEXT("F4000000000000000000000000000001"), TEXT("Missing"), {PinRecordFields::Output, PinRecordFields::Int});
	// The two kinds of node differ when the text has no pins: the getter stays empty, while the
	// setter gets its execution pair, which does not depend on the variable. Given a value pin,
	// the getter keeps it and adds its target.
	const struct
	{
		FString Text;
		const char* Pins;
		const char* Why;
	} Cases[] = {
		{Node(TEXT("K2Node_VariableGet"), TEXT("K2Node_VariableGet_0"), TEXT("")), "", "a getter written without pins gets none"},
		{Node(TEXT("K2Node_VariableGet"), TEXT("K2Node_VariableGet_1"), IntPin), "Missing int, self", "a getter keeps its value pin's type and gets its target"},
		{Node(TEXT("K2Node_VariableSet"), TEXT("K2Node_VariableSet_0"), TEXT("")), "execute exec, then exec", "a setter written without pins gets its execution pins only"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TArray<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Case.Text).Array();
		ASSERT_EQ(Pasted.Num(), 1);
		TArray<FString> Pins;
		for (const UEdGraphPin* Pin : Pasted[0]->Pins)
		{
			// The target is listed by its name alone, as its type is not what this test is about.
			// Other pins have their category after the name.
			Pins.Add(Pin->PinName.ToString() + (Pin->PinName == UEdGraphSchema_K2::PN_Self ? FString() : TEXT(" ") + Pin->PinType.PinCategory.ToString()));
		}
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Pins, TEXT(", ")))), Case.Pins);
		// Removed before the next row, so that the graph holds one of these nodes at a time.
		Pasted[0]->DestroyNode();
	}
}

// An index pin may be written as a wildcard with a value in it. The value can just be a number, so
// the paste takes the index for an integer and records 0 as the value it was made with.
TEST_F(PinRecordFieldsTest, ASelectWrittenWithoutItsIndexTypeReadsAnIndexGivenAValueAsANumber)
{
	using namespace PinRecordFields;
	const FString Head = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Select Name=\"K2Node_Select_0\"\n");
	// The two options of the Select, both integers at their default. Prefix is an id without its
	// last digit; the options take 1 and 2, the index 3 and the result 4.
	const auto Options = [](const TCHAR* Prefix)
	{
		return EnginePin(*(FString(Prefix) + TEXT("1")), TEXT("Option 0"), FFields{Int} + Default(TEXT("0")))
			+ EnginePin(*(FString(Prefix) + TEXT("2")), TEXT("Option 1"), FFields{Int} + Default(TEXT("0")));
	};
	const auto Result = [](const TCHAR* Prefix) { return EnginePin(*(FString(Prefix) + TEXT("4")), TEXT("ReturnValue"), {Output, Int}); };
	// The text and the expectation share head, options and result and differ in the index alone: a
	// wildcard of the subcategory index holding 1 becomes an integer with 1 over 0. The type of
	// the options has no part in this; it is given so that the node is otherwise complete.
	ExpectRecordsComeBack({
		{TEXT("an index with a value"), Head + Options(TEXT("F500000000000000000000000000000"))
				+ EnginePin(TEXT("F5000000000000000000000000000003"), TEXT("Index"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("wildcard"))),
					Field(TEXT("PinType.PinSubCategory"), Quoted(TEXT("index"))), Field(TEXT("DefaultValue"), Quoted(TEXT("1")))})
				+ Result(TEXT("F500000000000000000000000000000")) + EndObject,
			Head + Options(TEXT("F500000000000000000000000000000"))
				+ EnginePin(TEXT("F5000000000000000000000000000003"), TEXT("Index"), FFields{Int} + Default(TEXT("1"), TEXT("0")))
				+ Result(TEXT("F500000000000000000000000000000")) + EndObject},
	});
}
