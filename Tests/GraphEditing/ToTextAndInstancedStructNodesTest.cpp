/*
 * Tests the To Text node and the nodes that make, set and get an instanced struct: their palette
 * entries, the types their wildcard pins take and lose, and how a wired graph compiles. SetUp adds
 * variables of the types the tests link, and helpers place nodes through palette spawners and link
 * pins through the schema, as the editor does. DescribeType and Refusal turn pin types and refused
 * links into strings to compare. The last test points Blueprint and Graph at reloaded objects, so
 * it looks up its nodes again after the save.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_GenericToText.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include <gtest/gtest.h>

/** An Actor Blueprint with an instanced struct "Payload", a vector "Aim", a float "Steer", a text "Label", an integer "Count" and a colour "Tint". */
class ToTextAndInstancedStructNodesTest : public testing::Test
{
protected:
	// Helpers as members: the suite's sources are built together, so free helpers would clash by name.
	using K2 = UEdGraphSchema_K2;

	// As std::string the comparison is exact down to letter case, and gtest prints both sides when
	// it fails.
	static std::string Utf8(const FString& Text)
	{
		return TCHAR_TO_UTF8(*Text);
	}

	/** The node class of the instanced struct calls: the engine exports nothing of it, so it is found by its path. */
	static UClass* InstancedStructNodeClass()
	{
		// FindObject sees only what is already loaded, so this depends on LoadEditorModules having
		// run and gives null otherwise.
		return FindObject<UClass>(nullptr, TEXT("/Script/BlueprintGraph.K2Node_InstancedStruct"));
	}

	/** The palette entries of the node class. */
	static TArray<UBlueprintNodeSpawner*> SpawnersOf(const UClass* NodeClass)
	{
		// The database files its entries under the class that offers them. Find gives null for a
		// class with none, which becomes an empty array.
		const FBlueprintActionDatabase::FActionList* Actions = FBlueprintActionDatabase::Get().GetAllActions().Find(FObjectKey(NodeClass));
		// Returns a copy, so callers that place nodes while looping do not walk the database's own
		// list.
		return Actions ? TArray<UBlueprintNodeSpawner*>(*Actions) : TArray<UBlueprintNodeSpawner*>();
	}

	/** "category[/subcategory object name]" of a pin, what its wildcard typing decides. */
	static std::string DescribeType(const UEdGraphPin* Pin)
	{
		const UObject* Object = Pin->PinType.PinSubCategoryObject.Get();
		// Gives "int", "struct/Vector" or "wildcard". The subcategory name is left out, so a float
		// and a double both read "real".
		return Utf8(Pin->PinType.PinCategory.ToString() + (Object ? TEXT("/") + Object->GetName() : FString()));
	}

	/** Why the schema refuses the link, or "" when it makes it. */
	static std::string Refusal(const UEdGraphPin* A, const UEdGraphPin* B)
	{
		// Only asks and changes neither pin. Answers other than a refusal, such as one that would
		// replace an existing link, also give an empty string.
		const FPinConnectionResponse Response = GetDefault<K2>()->CanCreateConnection(A, B);
		return Response.Response == CONNECT_RESPONSE_DISALLOW ? Utf8(Response.Message.ToString()) : std::string();
	}

	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_ToTextAndInstancedStruct"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
		// Looked up by path like the node class, and checked before it is used as a variable's
		// type.
		UScriptStruct* InstancedStruct = FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.InstancedStruct"));
		ASSERT_NE(InstancedStruct, nullptr);
		// The assertions here end SetUp at the first variable that cannot be added, and gtest then
		// skips the test body.
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Payload"), MakeTestPinType(K2::PC_Struct, NAME_None, InstancedStruct)));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Aim"), MakeTestPinType(K2::PC_Struct, NAME_None, TBaseStructure<FVector>::Get())));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Steer"), MakeTestPinType(K2::PC_Real, K2::PC_Double)));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Label"), MakeTestPinType(K2::PC_Text)));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Count"), MakeTestPinType(K2::PC_Int)));
		// An FColor and not an FLinearColor: To Text converts the linear colour but refuses this
		// one, which the wildcard test depends on.
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Tint"), MakeTestPinType(K2::PC_Struct, NAME_None, TBaseStructure<FColor>::Get())));
	}

	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_ToTextAndInstancedStruct")); }

	// For getters and setters alike, since both node classes keep the variable in
	// VariableReference.
	template <typename T>
	T* AddVariableNode(const TCHAR* Variable, int32 X, int32 Y)
	{
		T* Node = AddTestNode<T>(Graph, X, Y);
		Node->VariableReference.SetSelfMember(Variable);
		// The pins are made from the variable, so the reference has to be set first; before this
		// call there is no pin named after it.
		Node->ReconstructNode();
		return Node;
	}

	// Places a new getter on each call, so two uses of Aim are two nodes. The output pin bears the
	// variable's name, and FindPinChecked halts if it is absent.
	UEdGraphPin* VariableOutput(const TCHAR* Variable, int32 X, int32 Y) { return AddVariableNode<UK2Node_VariableGet>(Variable, X, Y)->FindPinChecked(Variable); }

	/** Places the palette entry of that name of the node class. */
	UK2Node* PlaceFromPalette(const UClass* NodeClass, const char* MenuName, int32 X, int32 Y)
	{
		// The menu name has to match exactly. Null means that no entry has it or that the spawner
		// made no node, so tests check the result before using it.
		for (UBlueprintNodeSpawner* Spawner : SpawnersOf(NodeClass))
		{
			if (Utf8(Spawner->PrimeDefaultUiSpec().MenuName.ToString()) == MenuName)
			{
				return Cast<UK2Node>(Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(X, Y)));
			}
		}
		return nullptr;
	}

	UK2Node* PlaceToText(int32 X, int32 Y) { return PlaceFromPalette(UK2Node_GenericToText::StaticClass(), "To Text", X, Y); }

	// A failed assertion leaves only this helper and the test goes on, with the schema's reason in
	// the message.
	void Link(UEdGraphPin* A, UEdGraphPin* B) { ASSERT_TRUE(GetDefault<K2>()->TryCreateConnection(A, B)) << Refusal(A, B); }

	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

TEST_F(ToTextAndInstancedStructNodesTest, ThePaletteOffersToTextAndOneInstancedStructNodePerFunctionWithTheEditorsTexts)
{
	const TArray<UBlueprintNodeSpawner*> ToText = SpawnersOf(UK2Node_GenericToText::StaticClass());
	// Ends the test unless there is exactly one entry, which also makes the index 0 below valid.
	ASSERT_EQ(ToText.Num(), 1);
	EXPECT_EQ(Utf8(ToText[0]->PrimeDefaultUiSpec().MenuName.ToString()), "To Text");
	EXPECT_EQ(Utf8(ToText[0]->PrimeDefaultUiSpec().Category.ToString()), "Utilities|Text");
	EXPECT_EQ(Utf8(ToText[0]->PrimeDefaultUiSpec().Tooltip.ToString()),
		"Converts numeric value, enum, string, name and some basic structure to text.\n  \u2022 The basic type are Vector, Vector2D, Rotator, Transform, LinearColor, DateTime.");

	// Each entry makes a node of the instanced struct class calling its function (for this node only, so no plain call offers it).
	ASSERT_NE(InstancedStructNodeClass(), nullptr);
	const struct
	{
		const char* MenuName;
		const TCHAR* Function;
		bool bPure;
	} Cases[] = {
		{"Make Instanced Struct", TEXT("MakeInstancedStruct"), false},
		{"Set Instanced Struct Value", TEXT("SetInstancedStructValue"), false},
		{"Get Instanced Struct Value", TEXT("GetInstancedStructValue"), false},
	};
	// With the three rows each found by name, this count shows that the class offers nothing
	// further.
	EXPECT_EQ(SpawnersOf(InstancedStructNodeClass()).Num(), 3);
	int32 Y = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.MenuName);
		// Y grows before each use, which puts the nodes at 200, 400 and 600 so that they do not
		// overlap.
		UK2Node_CallFunction* Node = Cast<UK2Node_CallFunction>(PlaceFromPalette(InstancedStructNodeClass(), Case.MenuName, 0, Y += 200));
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(Node->GetClass(), InstancedStructNodeClass());
		EXPECT_EQ(Utf8(Node->GetFunctionName().ToString()), Utf8(Case.Function));
		EXPECT_EQ(Utf8(Node->GetMenuCategory().ToString()), "Utilities|Instanced Struct");
		EXPECT_EQ(Node->IsNodePure(), Case.bPure);
		EXPECT_EQ(DescribeType(Node->FindPinChecked(TEXT("Value"))), "wildcard");
	}
}

TEST_F(ToTextAndInstancedStructNodesTest, TheWildcardsTakeTheLinkedTypeAndRefuseWhatTheEditorRefuses)
{
	UK2Node* ToText = PlaceToText(300, 0);
	UK2Node* Make = PlaceFromPalette(InstancedStructNodeClass(), "Make Instanced Struct", 300, 300);
	ASSERT_TRUE(ToText && Make);
	// The direction is given so that only an input of that name is accepted.
	UEdGraphPin* ToTextValue = ToText->FindPinChecked(TEXT("Value"), EGPD_Input);
	UEdGraphPin* MakeValue = Make->FindPinChecked(TEXT("Value"), EGPD_Input);
	EXPECT_EQ(DescribeType(ToTextValue), "wildcard");
	EXPECT_EQ(DescribeType(ToText->FindPinChecked(K2::PN_ReturnValue)), "text");

	// To Text takes numbers, strings, names and a few structures, not text, other structures or objects.
	const std::string ToTextRefusal = "To Text arguments may only be Byte, Integer, Int64, Float, Double, Text, String, Name, Boolean, Enum, and basic struct.";
	UEdGraphPin* Label = VariableOutput(TEXT("Label"), 0, 0);
	UEdGraphPin* Tint = VariableOutput(TEXT("Tint"), 0, 100);
	UEdGraphPin* Count = VariableOutput(TEXT("Count"), 0, 200);
	UEdGraphPin* Aim = VariableOutput(TEXT("Aim"), 0, 300);
	EXPECT_EQ(Refusal(Label, ToTextValue), ToTextRefusal);
	EXPECT_EQ(Refusal(Tint, ToTextValue), ToTextRefusal);
	// Asked with the input first, to show that the answer does not depend on which pin comes
	// first.
	EXPECT_EQ(Refusal(ToTextValue, Count), "");
	EXPECT_EQ(Refusal(Aim, ToTextValue), "");
	Link(Count, ToTextValue);
	EXPECT_EQ(DescribeType(ToTextValue), "int");
	// Passing true notifies the node, which is what lets it turn the pin back into a wildcard. The
	// link to Aim below needs that, as an int pin would not take a vector.
	GetDefault<K2>()->BreakPinLinks(*ToTextValue, true);
	EXPECT_EQ(DescribeType(ToTextValue), "wildcard");
	Link(Aim, ToTextValue);
	EXPECT_EQ(DescribeType(ToTextValue), "struct/Vector");

	// An instanced struct's wildcard value takes structures only; once typed it is held to its type.
	EXPECT_EQ(Refusal(Count, MakeValue), "Value must be a struct.");
	EXPECT_EQ(Refusal(MakeValue, Label), "Value must be a struct.");
	// Once Value is a Color, the same Count pin is refused for not matching that type and no
	// longer for not being a structure.
	Link(Tint, MakeValue);
	EXPECT_EQ(DescribeType(MakeValue), "struct/Color");
	EXPECT_EQ(Refusal(Count, MakeValue), "Integer is not compatible with Color Structure.");
	GetDefault<K2>()->BreakPinLinks(*MakeValue, true);
	EXPECT_EQ(DescribeType(MakeValue), "wildcard");
	// Going back to a wildcard must also clear the flags a typed pin can carry, or they would
	// restrict the next link.
	EXPECT_FALSE(MakeValue->PinType.bIsReference || MakeValue->PinType.bIsConst);
}

TEST_F(ToTextAndInstancedStructNodesTest, AWiredGraphCompilesCleanlyKeepsThroughASaveAndGivesTheEditorsErrorsWhenUnwired)
{
	// Store: Payload = Make(Aim); Set Payload's value to Aim; Get its value: when valid, Aim = the value, Label = To Text(Steer).
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph, -300, 0);
	// The name is set before ReconstructNode so that the rebuilt event already carries it.
	Event->CustomFunctionName = TEXT("Store");
	Event->ReconstructNode();
	UK2Node* Make = PlaceFromPalette(InstancedStructNodeClass(), "Make Instanced Struct", 0, 0);
	UK2Node* SetValue = PlaceFromPalette(InstancedStructNodeClass(), "Set Instanced Struct Value", 600, 0);
	UK2Node* GetValue = PlaceFromPalette(InstancedStructNodeClass(), "Get Instanced Struct Value", 900, 0);
	UK2Node* ToText = PlaceToText(1200, 300);
	ASSERT_TRUE(Make && SetValue && GetValue && ToText);
	UK2Node_VariableSet* SetPayload = AddVariableNode<UK2Node_VariableSet>(TEXT("Payload"), 300, 0);
	UK2Node_VariableSet* SetAim = AddVariableNode<UK2Node_VariableSet>(TEXT("Aim"), 1200, 0);
	UK2Node_VariableSet* SetLabel = AddVariableNode<UK2Node_VariableSet>(TEXT("Label"), 1500, 0);
	// Execution runs from the event through Make, the Payload setter, Set, Get, the Aim setter and
	// the Label setter. To Text is on no execution link and is reached only through the value that
	// Label reads.
	Link(Event->FindPinChecked(K2::PN_Then), Make->GetExecPin());
	// This link gives Make's wildcard its type, Vector.
	Link(VariableOutput(TEXT("Aim"), -300, 200), Make->FindPinChecked(TEXT("Value")));
	Link(Make->GetThenPin(), SetPayload->GetExecPin());
	Link(Make->FindPinChecked(K2::PN_ReturnValue), SetPayload->FindPinChecked(TEXT("Payload"), EGPD_Input));
	Link(SetPayload->GetThenPin(), SetValue->GetExecPin());
	Link(VariableOutput(TEXT("Payload"), 300, 200), SetValue->FindPinChecked(TEXT("InstancedStruct")));
	Link(VariableOutput(TEXT("Aim"), 300, 300), SetValue->FindPinChecked(TEXT("Value")));
	Link(SetValue->GetThenPin(), GetValue->GetExecPin());
	Link(VariableOutput(TEXT("Payload"), 600, 200), GetValue->FindPinChecked(TEXT("InstancedStruct")));
	// Continues from Valid, so Aim and Label are written only when the struct held a value of the
	// asked type.
	Link(GetValue->FindPinChecked(TEXT("Valid")), SetAim->GetExecPin());
	// Value is an output on this node, so its type comes from the pin that reads it: the Aim
	// setter makes it a Vector.
	Link(SetAim->FindPinChecked(TEXT("Aim"), EGPD_Input), GetValue->FindPinChecked(TEXT("Value")));
	Link(SetAim->GetThenPin(), SetLabel->GetExecPin());
	Link(VariableOutput(TEXT("Steer"), 900, 300), ToText->FindPinChecked(TEXT("Value")));
	Link(ToText->FindPinChecked(K2::PN_ReturnValue), SetLabel->FindPinChecked(TEXT("Label"), EGPD_Input));
	EXPECT_EQ(DescribeType(GetValue->FindPinChecked(TEXT("Value"))), "struct/Vector");
	EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");

	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	// The members now refer to the loaded objects, so the later compile and lookups do not touch
	// the Blueprint that was saved.
	Blueprint = Reloaded;
	Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	ToText = FindTestNode<UK2Node_GenericToText>(Graph);
	TArray<UK2Node_CallFunction*> Calls;
	// Finds nodes of derived classes too, which is how the instanced struct nodes turn up. To Text
	// is no function call and is looked up separately.
	Graph->GetNodesOfClass(Calls);
	TMap<FString, UK2Node_CallFunction*> ByFunction;
	for (UK2Node_CallFunction* Call : Calls)
	{
		EXPECT_EQ(Call->GetClass(), InstancedStructNodeClass());
		ByFunction.Add(Call->GetFunctionName().ToString(), Call);
	}
	// Three different function names, so no call was lost and none replaced another in the map.
	ASSERT_EQ(ByFunction.Num(), 3);
	ASSERT_NE(ToText, nullptr);
	Make = ByFunction.FindRef(TEXT("MakeInstancedStruct"));
	GetValue = ByFunction.FindRef(TEXT("GetInstancedStructValue"));
	ASSERT_TRUE(Make && GetValue);
	// The types are read before anything is linked again, so they must have come from the saved
	// package.
	EXPECT_EQ(DescribeType(Make->FindPinChecked(TEXT("Value"))), "struct/Vector");
	EXPECT_EQ(DescribeType(ByFunction.FindRef(TEXT("SetInstancedStructValue"))->FindPinChecked(TEXT("Value"))), "struct/Vector");
	EXPECT_EQ(DescribeType(GetValue->FindPinChecked(TEXT("Value"))), "struct/Vector");
	EXPECT_EQ(GetValue->FindPinChecked(TEXT("Valid"))->LinkedTo.Num(), 1);
	// Steer is a double, which DescribeType gives by its category alone.
	EXPECT_EQ(DescribeType(ToText->FindPinChecked(TEXT("Value"))), "real");
	EXPECT_EQ(ToText->FindPinChecked(K2::PN_ReturnValue)->LinkedTo.Num(), 1);
	EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");

	// Unwired, the value types are undetermined and To Text has nothing to convert. The types are checked as the function
	// is compiled, after To Text is expanded; its failed expansion leaves it read by the setter, where no handler compiles
	// it, as the function is precompiled and again as its nets are registered.
	GetDefault<K2>()->BreakPinLinks(*Make->FindPinChecked(TEXT("Value")), true);
	// Only Make and To Text lose their input. Set and Get keep their links and types, so they must
	// not appear among the errors.
	GetDefault<K2>()->BreakPinLinks(*ToText->FindPinChecked(TEXT("Value")), true);
	// Compared as a whole, so the order of the messages and the repeated last line are part of
	// what is expected.
	EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)),
		"Input pin is not linked to a value.\n"
		"The type of  Value  is undetermined.  Connect something to  Make Instanced Struct  to imply a specific type.\n"
		"The type of  Value  is undetermined.  Connect something to  To Text  to imply a specific type.\n"
		"Unexpected node type K2Node_GenericToText encountered at  To Text\n"
		"Unexpected node type K2Node_GenericToText encountered at  To Text");
}
