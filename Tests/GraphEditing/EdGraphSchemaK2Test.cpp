/*
 * Exercises the Blueprint graph schema: which pins may be linked, which links replace others, when
 * a conversion node is inserted, which defaults a pin accepts, and how reroute knots pass types
 * along. The fixture builds a throwaway actor Blueprint in SetUp, and the tests ask for pins
 * through small helpers that place a fresh node per call in its event graph. Most tests walk a
 * table of cases, first asking the schema for its answer and then, where the graph or pin may
 * change, applying the operation and comparing the state. One test needs no graph and compares
 * bare pin types on the schema's default object.
 */
#include "AssetTestUtils.h"
#include "Components/ActorComponent.h"
#include "Components/StaticMeshComponent.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Event.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Knot.h"
#include "K2Node_Self.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;
}

/**
 * An actor Blueprint whose variables cover the types the rules tell apart. Getters give output pins and
 * setters input pins named after the variable; BeginPlay, Print String and Branch give execution pins.
 */
class K2SchemaTest : public testing::Test
{
protected:
	// A failed ASSERT here returns from SetUp at once, and GoogleTest then skips the test body but
	// still runs TearDown. The order matters: variables need the Blueprint, the nodes need the
	// graph, and the null checks come before the pointers are used.
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Schema"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		// The names are the contract with Get and Set, which look up a pin by the same name, so a
		// test that uses a new variable needs a row here. Arguments of MakeTestPinType are
		// category, subcategory, type object and container: Speed and Distance share the category
		// PC_Real and differ by subcategory alone, while structures and objects differ by their
		// type object.
		const struct
		{
			const TCHAR* Name;
			FEdGraphPinType Type;
		} Variables[] = {
			{TEXT("bFlag"), MakeTestPinType(K2::PC_Boolean)},
			{TEXT("Speed"), MakeTestPinType(K2::PC_Real, K2::PC_Float)},
			{TEXT("Distance"), MakeTestPinType(K2::PC_Real, K2::PC_Double)},
			{TEXT("Count"), MakeTestPinType(K2::PC_Int)},
			{TEXT("Level"), MakeTestPinType(K2::PC_Byte)},
			{TEXT("Label"), MakeTestPinType(K2::PC_Text)},
			{TEXT("Mesh"), MakeTestPinType(K2::PC_Object, NAME_None, UStaticMeshComponent::StaticClass())},
			{TEXT("Component"), MakeTestPinType(K2::PC_Object, NAME_None, UActorComponent::StaticClass())},
			{TEXT("Target"), MakeTestPinType(K2::PC_Object, NAME_None, AActor::StaticClass())},
			{TEXT("Tint"), MakeTestPinType(K2::PC_Struct, NAME_None, TBaseStructure<FLinearColor>::Get())},
			{TEXT("Place"), MakeTestPinType(K2::PC_Struct, NAME_None, TBaseStructure<FVector>::Get())},
			{TEXT("Turn"), MakeTestPinType(K2::PC_Struct, NAME_None, TBaseStructure<FRotator>::Get())},
			{TEXT("Drift"), MakeTestPinType(K2::PC_Struct, NAME_None, FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Vector3f")))},
			{TEXT("Pose"), MakeTestPinType(K2::PC_Struct, NAME_None, FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Transform")))},
			{TEXT("Numbers"), MakeTestPinType(K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array)},
			{TEXT("Title"), MakeTestPinType(K2::PC_String)},
			{TEXT("Total"), MakeTestPinType(K2::PC_Int64)},
			{TEXT("Tag"), MakeTestPinType(K2::PC_Name)},
			{TEXT("TargetClass"), MakeTestPinType(K2::PC_Class, NAME_None, AActor::StaticClass())},
			{TEXT("Hit"), MakeTestPinType(K2::PC_Struct, NAME_None, FindObject<UScriptStruct>(nullptr, TEXT("/Script/Engine.HitResult")))},
		};
		for (const auto& Variable : Variables)
		{
			ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, Variable.Name, Variable.Type));
		}
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		// Cast gives null when the graph uses a schema of another class, which the next line turns
		// into a failure before any test calls it.
		Schema = Cast<UEdGraphSchema_K2>(Graph->GetSchema());
		ASSERT_NE(Schema, nullptr);
		// The event is looked up, not placed, so the new Blueprint's event graph must already hold
		// one. Its execution output is the starting point of the execution links in the tests.
		BeginPlay = FindTestNode<UK2Node_Event>(Graph);
		ASSERT_NE(BeginPlay, nullptr);
		PrintA = AddPrint();
		PrintB = AddPrint();
		// Unlike AddEmptyTestNode, AddTestNode hands back a node that already has its pins, so
		// these three can be used straight away.
		Branch = AddTestNode<UK2Node_IfThenElse>(Graph);
		Knot = AddTestNode<UK2Node_Knot>(Graph);
		Self = AddTestNode<UK2Node_Self>(Graph);
	}

	// Uses the same package path as SetUp, so each test can create the Blueprint under that name
	// afresh.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_Schema")); }

	// Places an unconnected Print String node. The function is set before the pins are allocated
	// because the parameter pins, such as InString and Duration, come from the function's
	// signature.
	UK2Node_CallFunction* AddPrint()
	{
		UK2Node_CallFunction* Print = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
		// FindObject finds a class that is already in memory and loads nothing, so the Engine
		// script package has to be loaded before this runs.
		Print->SetFromFunction(FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("PrintString")));
		Print->CreateNewGuid();
		Print->AllocateDefaultPins();
		return Print;
	}

	// Adds a getter or setter for a member of the Blueprint itself and returns the pin named after
	// the variable. Each call adds another node, so two calls with one name give two separate
	// pins, and a caller that counts nodes must count after calling it.
	template <typename NodeType>
	UEdGraphPin* VariablePin(const TCHAR* Name)
	{
		NodeType* Node = AddEmptyTestNode<NodeType>(Graph);
		// Must come before AllocateDefaultPins: the node takes the name and type of its value pin
		// from the variable it refers to.
		Node->VariableReference.SetSelfMember(Name);
		Node->AllocateDefaultPins();
		// A checked lookup, so a misspelt variable name stops here instead of giving the tests a
		// null pin.
		return Node->FindPinChecked(Name);
	}
	UEdGraphPin* Get(const TCHAR* Name) { return VariablePin<UK2Node_VariableGet>(Name); }
	UEdGraphPin* Set(const TCHAR* Name) { return VariablePin<UK2Node_VariableSet>(Name); }

	UEdGraphPin* Then(UEdGraphNode* Node) const { return Node->FindPinChecked(K2::PN_Then, EGPD_Output); }
	UEdGraphPin* Execute(UEdGraphNode* Node) const { return Node->FindPinChecked(K2::PN_Execute, EGPD_Input); }

	// As a member it is constructed before SetUp and destroyed after TearDown, so the project is
	// still there when the package is unloaded.
	FScopedTestProject Project;
	// These pointers own nothing. They refer to objects in the test package and must not be used
	// once TearDown has unloaded it. GoogleTest builds a new fixture for each test, so each starts
	// from null.
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	const UEdGraphSchema_K2* Schema = nullptr;
	UK2Node_Event* BeginPlay = nullptr;
	UK2Node_CallFunction* PrintA = nullptr;
	UK2Node_CallFunction* PrintB = nullptr;
	UK2Node_IfThenElse* Branch = nullptr;
	UK2Node_Knot* Knot = nullptr;
	UK2Node_Self* Self = nullptr;
};

TEST_F(K2SchemaTest, AnswersEachPairOfPinsByTheRulesOfBlueprintGraphs)
{
	// Shared by two rows below. That is harmless because this test asks questions and makes no
	// links, so no row can influence another.
	UEdGraphPin* SetFlag = Set(TEXT("bFlag"));
	const struct
	{
		UEdGraphPin* A;
		UEdGraphPin* B;
		// The answer is checked together with its text: a plain permitted link carries an empty
		// message, and a refusal carries the reason shown to the user.
		ECanCreateConnectionResponse Expected;
		const TCHAR* Message;
		const char* Why;
	} Cases[] = {
		{Then(BeginPlay), Execute(PrintA), CONNECT_RESPONSE_MAKE, TEXT(""), "execution output to execution input"},
		{Execute(PrintA), Then(BeginPlay), CONNECT_RESPONSE_MAKE, TEXT(""), "either order of the pair"},
		{Get(TEXT("bFlag")), SetFlag, CONNECT_RESPONSE_MAKE, TEXT(""), "same data type"},
		{Get(TEXT("Speed")), Set(TEXT("Distance")), CONNECT_RESPONSE_MAKE, TEXT(""), "single into double precision"},
		{Get(TEXT("Distance")), Set(TEXT("Speed")), CONNECT_RESPONSE_MAKE, TEXT(""), "double into single precision"},
		{Get(TEXT("Mesh")), Set(TEXT("Component")), CONNECT_RESPONSE_MAKE, TEXT(""), "an object of a subclass into a base class reference"},
		{Self->FindPinChecked(K2::PN_Self), Set(TEXT("Target")), CONNECT_RESPONSE_MAKE, TEXT(""), "self is the Blueprint's class, an actor"},
		{Get(TEXT("Level")), Get(TEXT("Count")), CONNECT_RESPONSE_DISALLOW, TEXT("Directions are not compatible"), "output to output"},
		{Then(PrintA), Execute(PrintA), CONNECT_RESPONSE_DISALLOW, TEXT("Both are on the same node"), "pins of one node"},
		{Get(TEXT("Component")), Set(TEXT("Mesh")), CONNECT_RESPONSE_DISALLOW,
			TEXT("Actor Component Object Reference is not compatible with Static Mesh Component Object Reference."), "a base class object into a subclass reference"},
		{Get(TEXT("Label")), Set(TEXT("Speed")), CONNECT_RESPONSE_DISALLOW, TEXT("Text is not compatible with Float (single-precision)."), "different data types"},
		{Then(BeginPlay), SetFlag, CONNECT_RESPONSE_DISALLOW, TEXT("Exec is not compatible with Boolean."), "execution into data"},
		{Get(TEXT("Hit")), Set(TEXT("Place")), CONNECT_RESPONSE_DISALLOW, TEXT("Only exactly matching structures are considered compatible."), "different structures"},
		{Get(TEXT("Numbers")), Set(TEXT("Count")), CONNECT_RESPONSE_DISALLOW, TEXT("Array of Integers is not compatible with Integer."), "an array into a single value"},
		{Get(TEXT("Mesh")), Self->FindPinChecked(K2::PN_Self), CONNECT_RESPONSE_DISALLOW, TEXT("Directions are not compatible"), "self pins are outputs here"},
		{Get(TEXT("Speed")), Knot->GetInputPin(), CONNECT_RESPONSE_MAKE, TEXT(""), "a knot takes data"},
		{Then(PrintB), Knot->GetInputPin(), CONNECT_RESPONSE_MAKE, TEXT(""), "a knot takes execution"},
		{Knot->GetOutputPin(), Set(TEXT("Numbers")), CONNECT_RESPONSE_MAKE, TEXT(""), "a knot feeds a container"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Either pin may come first, as the first two rows show by asking the same question both
		// ways round.
		const FPinConnectionResponse Response = Schema->CanCreateConnection(Case.A, Case.B);
		EXPECT_EQ(Response.Response, Case.Expected);
		EXPECT_EQ(Response.Message.ToString(), Case.Message);
	}
}

TEST_F(K2SchemaTest, ExecutionOutputsAndDataInputsHoldOneLinkWhileExecutionInputsAndDataOutputsTakeMany)
{
	// Two outputs now go into one input: BeginPlay and PrintB both lead to PrintA, so its
	// execution input ends with two links and neither displaces the other.
	ASSERT_TRUE(Schema->TryCreateConnection(Then(BeginPlay), Execute(PrintA)));
	EXPECT_EQ(Blueprint->Status, BS_Dirty) << "a new link marks the Blueprint modified";
	ASSERT_TRUE(Schema->TryCreateConnection(Then(PrintB), Execute(PrintA)));
	EXPECT_EQ(Execute(PrintA)->LinkedTo.Num(), 2) << "an execution input takes many links";

	// The suffix of the response names the argument that loses its links, not a direction. Here
	// the occupied output is the second argument, hence B; further down the occupied Condition
	// input is passed first, hence A.
	EXPECT_EQ(Schema->CanCreateConnection(Execute(Branch), Then(BeginPlay)),
		FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_B, TEXT("Replace existing output connections")));
	// Moves BeginPlay from PrintA to Branch. PrintA's input drops from two links to the one from
	// PrintB, which shows that the replaced link is removed from the far pin's list as well.
	ASSERT_TRUE(Schema->TryCreateConnection(Then(BeginPlay), Execute(Branch)));
	EXPECT_EQ(Then(BeginPlay)->LinkedTo, TArray<UEdGraphPin*>{Execute(Branch)}) << "the new link replaced the output's old one";
	EXPECT_EQ(Execute(PrintA)->LinkedTo, TArray<UEdGraphPin*>{Then(PrintB)}) << "the replaced link is gone on both ends";

	UEdGraphPin* FirstFlag = Get(TEXT("bFlag"));
	UEdGraphPin* SecondFlag = Get(TEXT("bFlag"));
	UEdGraphPin* Condition = Branch->FindPinChecked(K2::PN_Condition);
	// FirstFlag feeds both Condition and a new setter, giving it two links. When SecondFlag later
	// takes over Condition, FirstFlag keeps the setter's link and drops to one.
	ASSERT_TRUE(Schema->TryCreateConnection(FirstFlag, Condition));
	ASSERT_TRUE(Schema->TryCreateConnection(FirstFlag, Set(TEXT("bFlag"))));
	EXPECT_EQ(FirstFlag->LinkedTo.Num(), 2) << "a data output takes many links";
	EXPECT_EQ(Schema->CanCreateConnection(Condition, SecondFlag),
		FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_A, TEXT("Replace existing input connections")));
	ASSERT_TRUE(Schema->TryCreateConnection(Condition, SecondFlag));
	EXPECT_EQ(Condition->LinkedTo, TArray<UEdGraphPin*>{SecondFlag});
	EXPECT_EQ(FirstFlag->LinkedTo.Num(), 1);

	// Condition already holds SecondFlag here, so a refusal has to be decided before any old link
	// is broken; otherwise the wire would be lost with nothing in its place.
	EXPECT_FALSE(Schema->TryCreateConnection(Get(TEXT("Speed")), Condition)) << "a refused link changes nothing";
	EXPECT_EQ(Condition->LinkedTo, TArray<UEdGraphPin*>{SecondFlag});
}

TEST_F(K2SchemaTest, OffersAConversionNodeForThePairsTheEditorConvertsAndInsertsItOnConnect)
{
	const struct
	{
		const TCHAR* From;
		const TCHAR* To;
		const TCHAR* Message;
		// Null marks a pair that is refused, and Message then holds the refusal instead of the
		// conversion's description. The loop derives the expected response, the result of
		// connecting and the node count from this one field.
		const TCHAR* Function;
		const char* Why;
	} Cases[] = {
		{TEXT("Count"), TEXT("Distance"), TEXT("Convert Integer to Float (double-precision)"), TEXT("Conv_IntToDouble"), "integer widens to float"},
		{TEXT("Count"), TEXT("Speed"), TEXT("Convert Integer to Float (single-precision)"), TEXT("Conv_IntToDouble"), "single precision takes the double conversion"},
		{TEXT("Distance"), TEXT("Count"), TEXT("Convert Float (double-precision) to Integer"), TEXT("FTrunc"), "float narrows to integer by truncation"},
		{TEXT("Count"), TEXT("Level"), TEXT("Convert Integer to Byte"), TEXT("Conv_IntToByte"), "integer narrows to byte"},
		{TEXT("Level"), TEXT("Count"), TEXT("Convert Byte to Integer"), TEXT("Conv_ByteToInt"), "byte widens to integer"},
		{TEXT("Count"), TEXT("Total"), TEXT("Convert Integer to Integer64"), TEXT("Conv_IntToInt64"), "integer widens to 64 bits"},
		{TEXT("bFlag"), TEXT("Count"), TEXT("Convert Boolean to Integer"), TEXT("Conv_BoolToInt"), "boolean to integer"},
		{TEXT("Count"), TEXT("Title"), TEXT("Convert Integer to String"), TEXT("Conv_IntToString"), "number to string"},
		{TEXT("Speed"), TEXT("Title"), TEXT("Convert Float (single-precision) to String"), TEXT("Conv_DoubleToString"), "single precision to string"},
		{TEXT("Place"), TEXT("Title"), TEXT("Convert Vector Structure to String"), TEXT("Conv_VectorToString"), "vector to string"},
		{TEXT("Title"), TEXT("Label"), TEXT("Convert String to Text"), TEXT("Conv_StringToText"), "string to text"},
		{TEXT("Label"), TEXT("Title"), TEXT("Convert Text to String"), TEXT("Conv_TextToString"), "text to string"},
		{TEXT("Tag"), TEXT("Title"), TEXT("Convert Name to String"), TEXT("Conv_NameToString"), "name to string"},
		{TEXT("Target"), TEXT("Title"), TEXT("Convert Actor Object Reference to String"), TEXT("GetDisplayName"), "an object shows as its display name"},
		{TEXT("Mesh"), TEXT("TargetClass"), TEXT("Static Mesh Component Object Reference is not compatible with Actor Class Reference."), nullptr, "an object's class must fit the class pin"},
		{TEXT("Target"), TEXT("TargetClass"), TEXT("Convert Actor Object Reference to Actor Class Reference"), TEXT("GetObjectClass"), "an object to its class"},
		{TEXT("Title"), TEXT("Count"), TEXT("Convert String to Integer"), TEXT("Conv_StringToInt"), "a string reads as a number through the string library's autocast"},
		{TEXT("Target"), TEXT("Label"), TEXT("Actor Object Reference is not compatible with Text."), nullptr, "objects convert to string only"},
		{TEXT("Numbers"), TEXT("Title"), TEXT("Array of Integers is not compatible with String."), nullptr, "containers are not converted"},
	};
	// The function need not end in the exact type of the target. Count into Speed uses
	// Conv_IntToDouble although Speed is single precision, because a double output may be linked
	// straight into a single precision input.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Fresh nodes for every row, so links made for one pair cannot turn the next answer into a
		// replacement.
		UEdGraphPin* From = Get(Case.From);
		UEdGraphPin* To = Set(Case.To);
		const FPinConnectionResponse Response = Schema->CanCreateConnection(From, To);
		EXPECT_EQ(Response.Message.ToString(), Case.Message);
		EXPECT_EQ(Response.Response, Case.Function ? CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE : CONNECT_RESPONSE_DISALLOW);
		// Taken after Get and Set have added their own nodes, so any difference afterwards comes
		// from the connection alone.
		const int32 NodesBefore = Graph->Nodes.Num();
		EXPECT_EQ(Schema->TryCreateConnection(From, To), Case.Function != nullptr);
		if (!Case.Function)
		{
			EXPECT_EQ(Graph->Nodes.Num(), NodesBefore) << "a refused pair places nothing";
			continue;
		}
		ASSERT_EQ(Graph->Nodes.Num(), NodesBefore + 1);
		// New nodes are appended to the graph's list, so with the count up by exactly one the last
		// entry is the conversion.
		const UK2Node_CallFunction* Conversion = Cast<UK2Node_CallFunction>(Graph->Nodes.Last());
		ASSERT_NE(Conversion, nullptr);
		EXPECT_EQ(Conversion->GetFunctionName(), FName(Case.Function));
		// A pure call has no execution pins, so it can sit in the middle of a data wire without
		// needing a place in the execution flow.
		EXPECT_TRUE(Conversion->IsNodePure());
		// One link at each end, together with the owner checks below, proves that the pins meet
		// through the conversion and have no direct link beside it.
		ASSERT_EQ(From->LinkedTo.Num(), 1);
		ASSERT_EQ(To->LinkedTo.Num(), 1);
		EXPECT_EQ(From->LinkedTo[0]->GetOwningNode(), Conversion) << "the output feeds the conversion";
		EXPECT_EQ(To->LinkedTo[0]->GetOwningNode(), Conversion) << "the conversion feeds the input";
		EXPECT_EQ(To->LinkedTo[0]->PinName, K2::PN_ReturnValue);
	}
}

TEST_F(K2SchemaTest, PlacesTheConversionHalfwayAndTheBlueprintCompilesClean)
{
	// AddTestNode builds pins before the variable is known, so the node is reconstructed after the
	// reference is set; the pin named Count exists from then on.
	UK2Node_VariableGet* Count = AddTestNode<UK2Node_VariableGet>(Graph, 0, 0);
	Count->VariableReference.SetSelfMember(TEXT("Count"));
	Count->ReconstructNode();
	// Puts PrintA on an execution path. The compiler drops nodes that execution does not reach,
	// and then the data wires under test would not be checked.
	ASSERT_TRUE(Schema->TryCreateConnection(Then(BeginPlay), Execute(PrintA)));
	// Must be set before the data link is made, since the conversion gets its position at that
	// moment. With Count at (0, 0) and PrintA at (400, 200), the midpoint is (200, 100).
	PrintA->NodePosX = 400;
	PrintA->NodePosY = 200;
	ASSERT_TRUE(Schema->TryCreateConnection(Count->FindPinChecked(TEXT("Count")), PrintA->FindPinChecked(TEXT("InString"))));
	const UK2Node_CallFunction* Conversion = Cast<UK2Node_CallFunction>(Graph->Nodes.Last());
	ASSERT_NE(Conversion, nullptr);
	EXPECT_EQ(Conversion->NodePosX, 200);
	EXPECT_EQ(Conversion->NodePosY, 100);
	FCompilerResultsLog Results;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
	EXPECT_EQ(Results.NumErrors, 0);
	// Stricter than the error count: a compile that ends with warnings leaves a different status.
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);

	// A direct link between pins that need a conversion (text can hold one) does not compile: each end reports it.
	UEdGraphPin* Converted = PrintA->FindPinChecked(TEXT("InString"));
	// Removes the wire from the conversion, whose node stays in the graph. MakeLinkTo then joins
	// the pins without asking the schema, which would have inserted a conversion again.
	Converted->BreakAllPinLinks();
	Count->FindPinChecked(TEXT("Count"))->MakeLinkTo(Converted);
	// A second log, so that its count of two, one for the integer output and one for the string
	// input, holds nothing from the first compile.
	FCompilerResultsLog Direct;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Direct);
	EXPECT_EQ(Direct.NumErrors, 2);
}

// Contrasts two member calls: SetVisibility returns nothing, so it can be run once per target,
// while K2_GetComponentLocation has a result that can belong to one target alone.
TEST_F(K2SchemaTest, TheTargetOfACallThatReturnsNothingTakesSeveralObjects)
{
	UClass* SceneComponent = FindObject<UClass>(nullptr, TEXT("/Script/Engine.SceneComponent"));
	ASSERT_NE(SceneComponent, nullptr);
	UK2Node_CallFunction* Show = static_cast<UK2Node_CallFunction*>(AddTestNode(Graph, UK2Node_CallFunction::StaticClass()));
	// The node got its pins when it was placed, before it had a function, so it has to be
	// reconstructed to gain the target pin of SetVisibility.
	Show->SetFromFunction(SceneComponent->FindFunctionByName(TEXT("SetVisibility")));
	Show->ReconstructNode();
	UEdGraphPin* Target = Show->FindPinChecked(K2::PN_Self);
	ASSERT_TRUE(Schema->TryCreateConnection(Get(TEXT("Mesh")), Target));
	// Asked while Target already holds one link. An ordinary data input would answer that the old
	// link must go, so a plain MAKE is what shows the exception.
	EXPECT_EQ(Schema->CanCreateConnection(Get(TEXT("Mesh")), Target).Response, CONNECT_RESPONSE_MAKE) << "an impure call without a result runs on each";
	ASSERT_TRUE(Schema->TryCreateConnection(Get(TEXT("Mesh")), Target));
	EXPECT_EQ(Target->LinkedTo.Num(), 2);
	// Copies the type of the single reference and changes the container alone, so the array's
	// elements are certain to match Mesh. The variable has to be added before Get can place a
	// getter for it.
	FEdGraphPinType Meshes = Get(TEXT("Mesh"))->PinType;
	Meshes.ContainerType = EPinContainerType::Array;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Meshes"), Meshes));
	EXPECT_EQ(Schema->CanCreateConnection(Get(TEXT("Meshes")), Target).Response, CONNECT_RESPONSE_MAKE) << "such a target also takes an array of objects";

	UK2Node_CallFunction* Location = static_cast<UK2Node_CallFunction*>(AddTestNode(Graph, UK2Node_CallFunction::StaticClass()));
	Location->SetFromFunction(SceneComponent->FindFunctionByName(TEXT("K2_GetComponentLocation")));
	Location->ReconstructNode();
	UEdGraphPin* PureTarget = Location->FindPinChecked(K2::PN_Self);
	// This first link is needed for the next check: on an empty pin the answer would be a plain
	// MAKE, not a replacement. PureTarget is the second argument, hence B.
	ASSERT_TRUE(Schema->TryCreateConnection(Get(TEXT("Mesh")), PureTarget));
	EXPECT_EQ(Schema->CanCreateConnection(Get(TEXT("Mesh")), PureTarget).Response, CONNECT_RESPONSE_BREAK_OTHERS_B) << "a call with a result has one target";
	EXPECT_EQ(Schema->CanCreateConnection(Get(TEXT("Meshes")), PureTarget).Response, CONNECT_RESPONSE_DISALLOW);
}

TEST_F(K2SchemaTest, ChecksPinDefaultsAgainstThePinTypeAndSetsOnlyValidOnes)
{
	const FString Tint = TEXT("(R=0.000000,G=1.000000,B=0.000000,A=1.000000)");
	const struct
	{
		UEdGraphPin* Pin;
		FString Value;
		// An empty text means the value is valid. The loop also reads it to decide whether the
		// value should have been stored.
		const TCHAR* Error;
	} Cases[] = {
		{PrintA->FindPinChecked(TEXT("Duration")), TEXT("0.75"), TEXT("")},
		{PrintA->FindPinChecked(TEXT("Duration")), TEXT("-1e3"), TEXT("")},
		{PrintA->FindPinChecked(TEXT("Duration")), TEXT("abc"), TEXT("Expected a valid number for an float property")},
		{PrintA->FindPinChecked(TEXT("TextColor")), Tint, TEXT("")},
		{PrintA->FindPinChecked(TEXT("TextColor")), TEXT("not-a-color"), TEXT("Invalid value for an FLinearColor")},
		{PrintA->FindPinChecked(TEXT("InString")), TEXT("any text at all"), TEXT("")},
		{Set(TEXT("Count")), TEXT("-12"), TEXT("")},
		{Set(TEXT("Count")), TEXT("1.5"), TEXT("Expected a valid number for an integer property")},
		{Set(TEXT("Level")), TEXT("300"), TEXT("Expected a value between 0 and 255 for a byte property")},
		{Set(TEXT("Distance")), TEXT("2.5"), TEXT("")},
		{Set(TEXT("Numbers")), TEXT(""), TEXT("Array inputs (like 'Numbers') must have an input wired into them (try connecting a MakeArray node).")},
		{Set(TEXT("Mesh")), TEXT("Cube"), TEXT("String NewDefaultValue 'Cube' specified on object pin 'Mesh'")},
	};
	// Rows that share a pin build on each other. Duration takes 0.75, then -1e3, and after the
	// refused abc it must still hold -1e3, which is why Before is read anew in each row.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*(Case.Pin->PinName.ToString() + TEXT(" = ") + Case.Value)));
		// Checking and setting are tested separately: IsPinDefaultValid reports the error as text
		// and leaves the pin alone, while TrySetDefaultValue applies the same judgement and gives
		// the caller no error.
		EXPECT_EQ(Schema->IsPinDefaultValid(Case.Pin, Case.Value, nullptr, FText::GetEmpty()), Case.Error);
		const FString Before = Case.Pin->DefaultValue;
		Schema->TrySetDefaultValue(*Case.Pin, Case.Value);
		EXPECT_EQ(Case.Pin->DefaultValue, FString(Case.Error).IsEmpty() ? Case.Value : Before) << "a valid value is stored as given, a bad one not at all";
	}
}

// A vector or rotator is exactly three numbers separated by commas, and a transform is three such
// groups separated by bars. For example, 1,2,3|0,90,0 fails for having two groups, and
// 1,2,3|0,90|1,1,1 fails because its middle group has two numbers.
TEST_F(K2SchemaTest, VectorRotatorAndTransformDefaultsTakeTheEditorsTextForms)
{
	const struct
	{
		const TCHAR* Variable;
		const TCHAR* Value;
		const TCHAR* Error;
		const char* Why;
	} Cases[] = {
		{TEXT("Place"), TEXT("100.000000,-20.500000,3.000000"), TEXT(""), "three numbers"},
		{TEXT("Place"), TEXT("0, 0, 0"), TEXT(""), "the editor's own zero, with spaces"},
		{TEXT("Place"), TEXT("(X=1.000000,Y=2.000000,Z=3.000000)"), TEXT("Invalid value for an FVector"), "a structure's property text is not a pin's"},
		{TEXT("Place"), TEXT("1,2"), TEXT("Invalid value for an FVector"), "two numbers"},
		{TEXT("Place"), TEXT("1,2,3,4"), TEXT("Invalid value for an FVector"), "four numbers"},
		{TEXT("Place"), TEXT("1,two,3"), TEXT("Invalid value for an FVector"), "a word"},
		{TEXT("Drift"), TEXT("1.500000,-2.000000,0.250000"), TEXT(""), "a float vector takes the vector's form"},
		{TEXT("Drift"), TEXT("(X=1.000000,Y=2.000000,Z=3.000000)"), TEXT("Invalid value for an FVector"), "a float vector is judged, and named, as a vector"},
		{TEXT("Turn"), TEXT("0.000000,90.000000,0.000000"), TEXT(""), "pitch, yaw and roll"},
		{TEXT("Turn"), TEXT("(Pitch=0,Yaw=90,Roll=0)"), TEXT("Invalid value for an FRotator"), "a rotator's property text"},
		{TEXT("Pose"), TEXT("0.000000,0.000000,0.000000|0.000000,0.000000,0.000000|1.000000,1.000000,1.000000"), TEXT(""), "translation, rotation and scale"},
		{TEXT("Pose"), TEXT("1,2,3|0,90,0"), TEXT("Invalid value for an FTransform"), "no scale"},
		{TEXT("Pose"), TEXT("1,2,3|0,90|1,1,1"), TEXT("Invalid value for an FTransform"), "a rotation of two numbers"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A fresh setter per row, so Before is the pin's own initial default and not a value left
		// by an earlier row.
		UEdGraphPin* Pin = Set(Case.Variable);
		EXPECT_EQ(Schema->IsPinDefaultValid(Pin, Case.Value, nullptr, FText::GetEmpty()), Case.Error);
		const FString Before = Pin->DefaultValue;
		Schema->TrySetDefaultValue(*Pin, Case.Value);
		// The text is kept exactly as typed, not normalised: "0, 0, 0" keeps its spaces.
		EXPECT_EQ(Pin->DefaultValue, FString(Case.Error).IsEmpty() ? FString(Case.Value) : Before) << "a valid value is stored as given, a bad one not at all";
	}
}

TEST_F(K2SchemaTest, SetsObjectAndTextDefaultsOnlyOnPinsThatTakeThem)
{
	UEdGraphPin* Mesh = Set(TEXT("Mesh"));
	// Created inside the Blueprint and of the pin's own class, so it is both a valid default and
	// an object that can be found again by its path.
	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Blueprint, TEXT("TestMesh"));
	// The Blueprint asset is itself an object, but not a static mesh component. The refusal names
	// it by full path, so the expected text is built from the path at run time.
	EXPECT_EQ(Schema->IsPinDefaultValid(Mesh, FString(), Blueprint, FText::GetEmpty()),
		FString::Printf(TEXT("%s isn't a StaticMeshComponent (specified on pin Mesh)"), *Blueprint->GetPathName()));
	Schema->TrySetDefaultObject(*Mesh, Blueprint);
	EXPECT_EQ(Mesh->DefaultObject, nullptr);
	Schema->TrySetDefaultObject(*Mesh, Component);
	EXPECT_EQ(Mesh->DefaultObject, Component);
	// Component is still set at this point, so the check shows that None clears an existing
	// default. The path set next must lead back to the very same object.
	Schema->TrySetDefaultValue(*Mesh, TEXT("None"));
	EXPECT_EQ(Mesh->DefaultObject, nullptr) << "an object pin reads its text as an object path";
	Schema->TrySetDefaultValue(*Mesh, Component->GetPathName());
	EXPECT_EQ(Mesh->DefaultObject, Component);

	UEdGraphPin* Label = Set(TEXT("Label"));
	Schema->TrySetDefaultValue(*Label, TEXT("Ready"));
	EXPECT_EQ(Label->DefaultTextValue.ToString(), TEXT("Ready")) << "a text pin keeps text as localised text";
	EXPECT_TRUE(Label->DefaultValue.IsEmpty());
	Schema->TrySetDefaultText(*Label, FText::FromString(TEXT("Go")));
	EXPECT_EQ(Label->GetDefaultAsString(), TEXT("Go"));
	UEdGraphPin* InString = PrintA->FindPinChecked(TEXT("InString"));
	// InString is a string pin, not a text pin. The Hello it keeps is the default that Print
	// String's own parameter supplied when the node's pins were allocated.
	Schema->TrySetDefaultText(*InString, FText::FromString(TEXT("Go")));
	EXPECT_EQ(InString->GetDefaultAsString(), TEXT("Hello")) << "other pins take no localised text";
}

// Works on pin types alone, so the schema's default object is enough and no Blueprint is set up.
TEST(K2SchemaTypes, MatchContainersMapValuesAndEnumerationsByTheirTerminalTypes)
{
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	UEnum* Enum = FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ECollisionChannel"));
	ASSERT_NE(Enum, nullptr);
	// For a map, the main category is the key type and PinValueType is the value type. IntToText
	// is copied from IntToBool and changed in its value alone, so the refusal of that pair can
	// come from nothing but the value.
	FEdGraphPinType IntToBool = MakeTestPinType(K2::PC_Int, NAME_None, nullptr, EPinContainerType::Map);
	IntToBool.PinValueType.TerminalCategory = K2::PC_Boolean;
	FEdGraphPinType IntToText = IntToBool;
	IntToText.PinValueType.TerminalCategory = K2::PC_Text;
	const struct
	{
		// Order matters here, unlike when two pins are compared: an enumeration fits a plain byte
		// input, but a plain byte does not fit an enumeration input.
		FEdGraphPinType Output;
		FEdGraphPinType Input;
		bool bCompatible;
		const char* Why;
	} Cases[] = {
		{IntToBool, IntToBool, true, "same map"},
		{IntToBool, IntToText, false, "map values differ"},
		{MakeTestPinType(K2::PC_Int, NAME_None, nullptr, EPinContainerType::Set), MakeTestPinType(K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array), false, "set into array"},
		{MakeTestPinType(K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array), MakeTestPinType(K2::PC_Wildcard), true, "a plain wildcard takes a container"},
		{MakeTestPinType(K2::PC_Int), MakeTestPinType(K2::PC_Wildcard, NAME_None, nullptr, EPinContainerType::Array), false, "an array wildcard wants an array"},
		{MakeTestPinType(K2::PC_Byte, NAME_None, Enum), MakeTestPinType(K2::PC_Byte), true, "an enumeration into a byte"},
		{MakeTestPinType(K2::PC_Byte), MakeTestPinType(K2::PC_Byte, NAME_None, Enum), false, "a byte into an enumeration"},
		{MakeTestPinType(K2::PC_Class, NAME_None, UStaticMeshComponent::StaticClass()), MakeTestPinType(K2::PC_Class, NAME_None, UActorComponent::StaticClass()), true, "subclass of a class reference"},
		{MakeTestPinType(K2::PC_Class, NAME_None, UActorComponent::StaticClass()), MakeTestPinType(K2::PC_Object, NAME_None, UActorComponent::StaticClass()), false, "a class is no object"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(Schema->ArePinTypesCompatible(Case.Output, Case.Input), Case.bCompatible);
	}
	EXPECT_EQ(K2::TypeToText(IntToText).ToString(), TEXT("Map of Integers to Texts"));
}

TEST_F(K2SchemaTest, KnotsTakeTheTypeWiredIntoThemAndHandItOnToTheirChain)
{
	UK2Node_Knot* Second = AddTestNode<UK2Node_Knot>(Graph);
	// The knots are joined while both are still untyped, so Second can get its type later only by
	// Knot passing it on.
	ASSERT_TRUE(Schema->TryCreateConnection(Knot->GetOutputPin(), Second->GetInputPin()));
	ASSERT_TRUE(Schema->TryCreateConnection(Get(TEXT("Speed")), Knot->GetInputPin()));
	// Single precision is a subcategory of PC_Real, so the subcategory is the part that tells
	// Speed's type from Distance's.
	EXPECT_EQ(Second->GetOutputPin()->PinType.PinSubCategory, K2::PC_Float) << "the type runs down the chain";
	EXPECT_EQ(Schema->CanCreateConnection(Second->GetOutputPin(), Set(TEXT("bFlag"))).Message.ToString(), TEXT("Float (single-precision) is not compatible with Boolean."));
	EXPECT_EQ(Schema->CanCreateConnection(Second->GetOutputPin(), Set(TEXT("Distance"))).Response, CONNECT_RESPONSE_MAKE);
	// Rebuilding replaces the pins, so the type has to be worked out again from the links that
	// were carried over.
	Second->ReconstructNode();
	EXPECT_EQ(Second->GetOutputPin()->PinType.PinSubCategory, K2::PC_Float) << "a knot made again keeps the type of its wires";
	// Cuts Knot off on both sides, from Speed and from Second. With no typed wire left on either
	// knot, both fall back to the wildcard.
	Schema->BreakNodeLinks(*Knot);
	EXPECT_EQ(Knot->GetOutputPin()->PinType.PinCategory, K2::PC_Wildcard) << "an unwired knot takes any type again";
	EXPECT_EQ(Second->GetInputPin()->PinType.PinCategory, K2::PC_Wildcard);

	UK2Node_Knot* Exec = AddTestNode<UK2Node_Knot>(Graph);
	ASSERT_TRUE(Schema->TryCreateConnection(Then(PrintA), Exec->GetInputPin()));
	// The first link gave the knot the execution type, and that type decides how many links its
	// input holds. A knot carrying data would have had its first link replaced here.
	ASSERT_TRUE(Schema->TryCreateConnection(Then(PrintB), Exec->GetInputPin()));
	EXPECT_EQ(Exec->GetInputPin()->LinkedTo.Num(), 2) << "an execution knot's input takes many links, as any execution input";
}

TEST_F(K2SchemaTest, APinLinkedOrUnlinkedDirectlyTellsNeitherNodeUntilTheCallerDoes)
{
	UEdGraphPin* Speed = Get(TEXT("Speed"));
	// MakeLinkTo records the link in both pins' lists and does nothing more. Code that links this
	// way has to call PinConnectionListChanged itself, as is done below for the knot.
	Speed->MakeLinkTo(Knot->GetInputPin());
	EXPECT_TRUE(Speed->LinkedTo.Contains(Knot->GetInputPin()));
	EXPECT_TRUE(Knot->GetInputPin()->LinkedTo.Contains(Speed)) << "a link goes both ways";
	EXPECT_EQ(Knot->GetOutputPin()->PinType.PinCategory, K2::PC_Wildcard) << "linking alone does not retype the knot";
	Knot->PinConnectionListChanged(Knot->GetInputPin());
	EXPECT_EQ(Knot->GetOutputPin()->PinType.PinSubCategory, K2::PC_Float) << "told of its new link, the knot takes its type";

	// Leaves the knot with no wire but still typed as Float, since it has not been told. The
	// schema's link and break that follow do notify it, so it ends up as a wildcard.
	Speed->BreakLinkTo(Knot->GetInputPin());
	EXPECT_TRUE(Knot->GetInputPin()->LinkedTo.IsEmpty());
	EXPECT_FALSE(Speed->LinkedTo.Contains(Knot->GetInputPin()));
	EXPECT_EQ(Knot->GetOutputPin()->PinType.PinSubCategory, K2::PC_Float) << "unlinking alone does not retype it either";
	ASSERT_TRUE(Schema->TryCreateConnection(Speed, Knot->GetInputPin()));
	Schema->BreakSinglePinLink(Speed, Knot->GetInputPin());
	EXPECT_EQ(Knot->GetOutputPin()->PinType.PinCategory, K2::PC_Wildcard) << "the schema's break tells both nodes";
}

TEST_F(K2SchemaTest, ATypeRunsDownAChainOfKnotsFarLongerThanTheCallStackCouldFollow)
{
	// Knot -> 100,000 knots, linked as a file links them (no notification); then one typed wire into the first.
	UEdGraphPin* Previous = Knot->GetOutputPin();
	UK2Node_Knot* Last = nullptr;
	// The links are made without notification, so no type is passed along while the chain grows.
	// The single typed wire afterwards has to travel the whole chain in one go, and a walk that
	// recursed once per knot would need about 100,000 nested calls.
	for (int32 Index = 0; Index < 100000; ++Index)
	{
		Last = AddEmptyTestNode<UK2Node_Knot>(Graph);
		Last->AllocateDefaultPins();
		Previous->MakeLinkTo(Last->GetInputPin());
		Previous = Last->GetOutputPin();
	}
	ASSERT_TRUE(Schema->TryCreateConnection(Get(TEXT("Count")), Knot->GetInputPin()));
	// Checks the far end of the chain, which the type can reach only by passing through every knot
	// before it.
	EXPECT_EQ(Last->GetOutputPin()->PinType.PinCategory, K2::PC_Int);
}

TEST_F(K2SchemaTest, EachOfTheSchemasBreaksMarksTheBlueprintModified)
{
	const struct
	{
		const TCHAR* Name;
		// Gives the three calls one shape, though they start from different things: a pair of
		// pins, the output pin alone, or the node that owns the input. Each lambda ignores the
		// parameter it does not need.
		TFunction<void(UEdGraphPin& Output, UEdGraphPin& Input)> Break;
	} Breaks[] = {
		{TEXT("BreakSinglePinLink"), [this](UEdGraphPin& Output, UEdGraphPin& Input) { Schema->BreakSinglePinLink(&Output, &Input); }},
		{TEXT("BreakPinLinks"), [this](UEdGraphPin& Output, UEdGraphPin&) { Schema->BreakPinLinks(Output, true); }},
		{TEXT("BreakNodeLinks"), [this](UEdGraphPin&, UEdGraphPin& Input) { Schema->BreakNodeLinks(*Input.GetOwningNode()); }},
	};
	for (const auto& Case : Breaks)
	{
		UEdGraphPin* Output = Then(BeginPlay);
		UEdGraphPin* Input = Execute(PrintA);
		ASSERT_TRUE(Schema->TryCreateConnection(Output, Input));
		// Making the link has just marked the Blueprint dirty. Without this reset the status check
		// below would pass even if the break marked nothing.
		Blueprint->Status = BS_UpToDate;
		Case.Break(*Output, *Input);
		EXPECT_TRUE(Output->LinkedTo.IsEmpty()) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Input->LinkedTo.IsEmpty()) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Blueprint->Status, BS_Dirty) << TCHAR_TO_UTF8(Case.Name) << " marks the Blueprint modified, as the editor's does";
	}
}
