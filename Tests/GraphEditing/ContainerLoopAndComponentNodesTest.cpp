/*
 * Checks how Blueprint nodes that loop over, build or set containers, add components and read an
 * input axis behave inside the editor: palette titles, pin types, copy and paste, save and reload,
 * and compile messages. The fixture builds a fresh Actor Blueprint for each test, and the tests
 * fill its event graph from the palette, by direct creation or by pasting node text. Links and pin
 * defaults go through the K2 schema, since its notifications make the nodes retype or hide their
 * pins. Results are then read back as plain strings and compared with the editor's wording.
 * Blueprint and Graph are the shared state, so a test that reloads the asset has to replace both
 * before going on.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "Components/SceneComponent.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "K2Node_AddComponentByClass.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_GetInputAxisValue.h"
#include "K2Node_MakeMap.h"
#include "K2Node_MakeSet.h"
#include "K2Node_MapForEach.h"
#include "K2Node_SetForEach.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "K2Node_VariableSetRef.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	/** The one palette entry of the node class, or null. */
	UBlueprintNodeSpawner* FindOnlySpawner(const UClass* NodeClass)
	{
		// Palette actions are keyed by node class, so the lookup gives null for a class that
		// registered nothing.
		const FBlueprintActionDatabase::FActionList* Actions = FBlueprintActionDatabase::Get().GetAllActions().Find(FObjectKey(NodeClass));
		// Exactly one entry is required: none and several both give null, so a caller's null check
		// also catches a node listed twice.
		return Actions && Actions->Num() == 1 ? (*Actions)[0] : nullptr;
	}

	/** "category[/subcategory] [<value category>] [container]" of a pin, what its wildcard typing decides. */
	std::string DescribeType(const UEdGraphPin* Pin)
	{
		// A map pin keeps its key type in PinCategory and its value type apart in PinValueType.
		// The Scores pin has category name, terminal category int and container Map, which prints
		// as "name <int> map"; a double pin prints as "real/double".
		const FEdGraphPinType& Type = Pin->PinType;
		FString Text = Type.PinCategory.ToString();
		Text += Type.PinSubCategory.IsNone() ? FString() : TEXT("/") + Type.PinSubCategory.ToString();
		// Printed whatever the container is, so a value type left on a plain pin shows up too, as
		// in "wildcard <wildcard>".
		Text += Type.PinValueType.TerminalCategory.IsNone() ? FString() : TEXT(" <") + Type.PinValueType.TerminalCategory.ToString() + TEXT(">");
		// Only maps and sets get a suffix; an array would print like its element type alone.
		Text += Type.IsMap() ? TEXT(" map") : Type.IsSet() ? TEXT(" set") : TEXT("");
		return TCHAR_TO_UTF8(*Text);
	}

	// Lets gtest compare with plain literals and print readable text on failure. The converted
	// buffer lives only until the end of the statement, so it is copied into the std::string at
	// once.
	std::string Utf8(const FString& Text)
	{
		return TCHAR_TO_UTF8(*Text);
	}

	/** The head of a node of that class, as the editor writes it in the Blueprint BP_Loops. */
	FString NodeHead(const TCHAR* Class, const TCHAR* Name)
	{
		// The path repeats the package, asset and graph name that the text claims to come from.
		// The head ends with a newline so that property and pin lines can be appended directly.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.%s Name=\"%s\" ExportPath=\"/Script/BlueprintGraph.%s'/Game/BP_Loops.BP_Loops:EventGraph.%s'\"\n"),
			Class, Name, Class, Name);
	}

	/**
	 * A Make Map of names to integers, a Make Set of strings and a Set By-Ref Var of an integer, as the editor writes
	 * them once values are typed into their inputs: nothing wired, the types held by the values and the targets.
	 */
	FString TypedContainerNodesText()
	{
		using namespace PinRecords;
		// The map's output pin has the key type as its main category, so the value type needs this
		// field of its own.
		const TPair<FString, FString> IntValues{TEXT("PinType.PinValueType"), TEXT("(TerminalCategory=\"int\")")};
		const TPair<FString, FString> MapContainer{TEXT("PinType.ContainerType"), TEXT("Map")};
		const TPair<FString, FString> SetContainer{TEXT("PinType.ContainerType"), TEXT("Set")};
		// NumInputs counts pairs for the map, so 2 goes with four input pins, Key 0 to Value 1;
		// for the set it counts elements, so 2 goes with [0] and [1]. Keep the number and the pin
		// records in step when editing the text.
		return NodeHead(TEXT("K2Node_MakeMap"), TEXT("K2Node_MakeMap_0"))
			+ TEXT("   NumInputs=2\n   NodePosX=200\n   NodeGuid=7A1D0C5E3B2F4A6C8D9E0F1A2B3C4D5E\n")
			+ EnginePin(TEXT("C1000000000000000000000000000001"), TEXT("Map"), {Output, Name, IntValues, MapContainer})
			+ EnginePin(TEXT("C1000000000000000000000000000002"), TEXT("Key 0"), FFields{Name} + Default(TEXT("Alice"), TEXT("None")))
			+ EnginePin(TEXT("C1000000000000000000000000000003"), TEXT("Value 0"), FFields{Int} + Default(TEXT("3"), TEXT("0")))
			+ EnginePin(TEXT("C1000000000000000000000000000004"), TEXT("Key 1"), FFields{Name} + Default(TEXT("Bob"), TEXT("None")))
			+ EnginePin(TEXT("C1000000000000000000000000000005"), TEXT("Value 1"), FFields{Int} + Default(TEXT("0")))
			+ TEXT("End Object\n")
			+ NodeHead(TEXT("K2Node_MakeSet"), TEXT("K2Node_MakeSet_0"))
			+ TEXT("   NumInputs=2\n   NodePosY=200\n   NodeGuid=8B2E1D6F4C3A5B7D9E0F1A2B3C4D5E6F\n")
			+ EnginePin(TEXT("C2000000000000000000000000000001"), TEXT("Set"), {Output, String, SetContainer})
			+ EnginePin(TEXT("C2000000000000000000000000000002"), TEXT("[0]"), {String, Field(TEXT("DefaultValue"), Quoted(TEXT("Red")))})
			+ EnginePin(TEXT("C2000000000000000000000000000003"), TEXT("[1]"), {String, Field(TEXT("DefaultValue"), Quoted(TEXT("Blue")))})
			+ TEXT("End Object\n")
			+ NodeHead(TEXT("K2Node_VariableSetRef"), TEXT("K2Node_VariableSetRef_0"))
			+ TEXT("   NodePosY=400\n   NodeGuid=9C3F2E7A5D4B6C8E0F1A2B3C4D5E6F70\n")
			+ EnginePin(TEXT("C3000000000000000000000000000001"), TEXT("execute"), {Exec})
			+ EnginePin(TEXT("C3000000000000000000000000000002"), TEXT("then"), {Output, Exec})
			+ EnginePin(TEXT("C3000000000000000000000000000003"), TEXT("Target"), {Int, Reference})
			+ EnginePin(TEXT("C3000000000000000000000000000004"), TEXT("Value"), {Int, Field(TEXT("DefaultValue"), Quoted(TEXT("7")))})
			+ TEXT("End Object\n");
	}

	/** The reflected string member of a node (the loops' pin labels are private, as in the engine). */
	FString StringMember(const UObject* Node, const TCHAR* Name)
	{
		// Reflection reaches the member despite its C++ access. CastField gives null both for a
		// missing property and for one that is not a string, and the placeholder text then makes
		// the caller's comparison fail readably instead of crashing. Node itself must not be null.
		const FStrProperty* Property = CastField<FStrProperty>(Node->GetClass()->FindPropertyByName(Name));
		return Property ? *Property->ContainerPtrToValuePtr<FString>(Node) : FString(TEXT("(no member)"));
	}
}

/** An Actor Blueprint with a map of names to integers "Scores", a set of names "Labels", an integer "Total" and a float "Steer". */
class ContainerLoopAndComponentNodesTest : public testing::Test
{
protected:
	// A fatal assertion here makes gtest skip the test body, so the tests use Blueprint and its
	// variables without checking them again.
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Loops"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
		// The helper is given only the key type; the value type has to be filled in on the next
		// line before the variable is added, or the map would have no int side for the loop to
		// take over.
		FEdGraphPinType ScoresType = MakeTestPinType(K2::PC_Name, NAME_None, nullptr, EPinContainerType::Map);
		ScoresType.PinValueType.TerminalCategory = K2::PC_Int;
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Scores"), ScoresType));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Labels"), MakeTestPinType(K2::PC_Name, NAME_None, nullptr, EPinContainerType::Set)));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Total"), MakeTestPinType(K2::PC_Int)));
		// A Blueprint float is category real with subcategory double, so both parts are given.
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Steer"), MakeTestPinType(K2::PC_Real, K2::PC_Double)));
	}

	// Unloads by path rather than through the Blueprint pointer, so it also fits a test that has
	// reloaded the asset. Every test creates the same package path, so the last one must be gone
	// first.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_Loops")); }

	template <typename T>
	T* AddVariableNode(const TCHAR* Variable, int32 X, int32 Y)
	{
		// The node exists before it knows its variable. Reconstructing it once the reference is
		// set is what gives it the pin named after the variable, which callers then fetch with
		// FindPinChecked.
		T* Node = AddTestNode<T>(Graph, X, Y);
		Node->VariableReference.SetSelfMember(Variable);
		Node->ReconstructNode();
		return Node;
	}

	template <typename T>
	T* PlaceFromPalette(int32 X, int32 Y)
	{
		// Goes through the palette's own spawner, so the node is set up as when a user picks it
		// from the menu. The result is null if the palette lacks a single entry for the class or
		// spawns another type, so callers assert on it.
		UBlueprintNodeSpawner* Spawner = FindOnlySpawner(T::StaticClass());
		return Spawner ? Cast<T>(Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(X, Y))) : nullptr;
	}

	/** A Get MoveForward node, pasted as the editor writes one (its setter is not exported, as in the engine). */
	UK2Node_GetInputAxisValue* PasteMoveForwardGetter()
	{
		// The text has no pin records: the node has to build its pins itself from the axis name
		// and the function reference.
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph,
			TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_GetInputAxisValue Name=\"K2Node_GetInputAxisValue_0\"\n")
			TEXT("   InputAxisName=\"MoveForward\"\n   bDefaultsToPureFunc=True\n")
			TEXT("   FunctionReference=(MemberName=\"GetInputAxisValue\",bSelfContext=True)\nEnd Object\n"));
		// The count is tested first because the iterator of an empty set must not be dereferenced.
		return Pasted.Num() == 1 ? Cast<UK2Node_GetInputAxisValue>(*Pasted.CreateConstIterator()) : nullptr;
	}

	// ASSERT_TRUE returns from this helper only. A refused link marks the test as failed, but the
	// calling test carries on with its next statement.
	void Link(UEdGraphPin* A, UEdGraphPin* B) { ASSERT_TRUE(GetDefault<K2>()->TryCreateConnection(A, B)); }

	// Being a member, it is set up before SetUp and torn down after TearDown, so the project
	// surrounds the whole life of the Blueprint.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

TEST_F(ContainerLoopAndComponentNodesTest, ThePaletteOffersTheLoopsAndAddComponentByClassWithTheEditorsTitles)
{
	const struct
	{
		const UClass* NodeClass;
		const char* MenuName;
		const char* Category;
	} Cases[] = {
		{UK2Node_MapForEach::StaticClass(), "For Each Loop (Map)", "Utilities|Map"},
		{UK2Node_SetForEach::StaticClass(), "For Each Loop (Set)", "Utilities|Set"},
		{UK2Node_AddComponentByClass::StaticClass(), "Add Component by Class", "Game"},
	};
	for (const auto& Case : Cases)
	{
		// Names the case in any failure message, since the assertions in the loop are the same for
		// each row.
		SCOPED_TRACE(Case.MenuName);
		UBlueprintNodeSpawner* Spawner = FindOnlySpawner(Case.NodeClass);
		ASSERT_NE(Spawner, nullptr);
		EXPECT_EQ(Utf8(Spawner->PrimeDefaultUiSpec().MenuName.ToString()), Case.MenuName);
		EXPECT_EQ(Utf8(Spawner->PrimeDefaultUiSpec().Category.ToString()), Case.Category);
	}

	// A chosen component class names the node and shows the attachment inputs, for a scene component only.
	UK2Node_AddComponentByClass* Add = PlaceFromPalette<UK2Node_AddComponentByClass>(0, 0);
	ASSERT_NE(Add, nullptr);
	EXPECT_EQ(Utf8(Add->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Add Component by Class");
	// These pin pointers are used across both class changes below, so the test also relies on the
	// node updating the pins in place rather than recreating them.
	UEdGraphPin* ClassPin = Add->GetClassPin();
	UEdGraphPin* Transform = Add->FindPinChecked(TEXT("RelativeTransform"));
	UEdGraphPin* Manual = Add->FindPinChecked(TEXT("bManualAttachment"));
	EXPECT_TRUE(Transform->bHidden && Manual->bHidden);
	// Setting the default through the schema notifies the node, which then shows the attachment
	// pins, changes its title and retypes its result pin.
	GetDefault<K2>()->TrySetDefaultObject(*ClassPin, USceneComponent::StaticClass());
	// Both pins must be visible here, and both hidden in the checks before and after; one of each
	// fails either form.
	EXPECT_FALSE(Transform->bHidden || Manual->bHidden);
	EXPECT_EQ(Utf8(Add->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Add Scene Component");
	EXPECT_EQ(Add->GetResultPin()->PinType.PinSubCategoryObject.Get(), USceneComponent::StaticClass());
	// A plain actor component has no transform or attachment, so the pins must hide again: the
	// choice works in both directions.
	GetDefault<K2>()->TrySetDefaultObject(*ClassPin, UActorComponent::StaticClass());
	EXPECT_TRUE(Transform->bHidden && Manual->bHidden);

	// The axis getter is named after its axis mapping.
	UK2Node_GetInputAxisValue* Axis = PasteMoveForwardGetter();
	ASSERT_NE(Axis, nullptr);
	EXPECT_EQ(Utf8(Axis->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Get MoveForward");
	EXPECT_EQ(Utf8(Axis->GetNodeTitle(ENodeTitleType::MenuTitle).ToString()), "MoveForward");
	EXPECT_EQ(Utf8(Axis->GetMenuCategory().ToString()), "Input|Axis Values");
}

TEST_F(ContainerLoopAndComponentNodesTest, TheLoopsPinsTakeTheTypesOfTheContainerWiredInAndGoBackToWildcardsWhenItIsUnwired)
{
	UK2Node_MapForEach* MapLoop = PlaceFromPalette<UK2Node_MapForEach>(200, 0);
	UK2Node_SetForEach* SetLoop = PlaceFromPalette<UK2Node_SetForEach>(200, 300);
	ASSERT_TRUE(MapLoop && SetLoop);
	EXPECT_EQ(DescribeType(MapLoop->GetMapPin()), "wildcard <wildcard> map");
	EXPECT_EQ(DescribeType(MapLoop->GetKeyPin()), "wildcard");
	EXPECT_EQ(DescribeType(SetLoop->GetSetPin()), "wildcard <wildcard> set");

	// Wiring the map in passes its types on: the key category name goes to the key pin, and int,
	// held in the map's PinValueType, becomes the value pin's own category.
	Link(AddVariableNode<UK2Node_VariableGet>(TEXT("Scores"), 0, 0)->FindPinChecked(TEXT("Scores")), MapLoop->GetMapPin());
	Link(AddVariableNode<UK2Node_VariableGet>(TEXT("Labels"), 0, 300)->FindPinChecked(TEXT("Labels")), SetLoop->GetSetPin());
	EXPECT_EQ(DescribeType(MapLoop->GetMapPin()), "name <int> map");
	// Taking over the variable's type must not cost the pin its const reference flags.
	EXPECT_TRUE(MapLoop->GetMapPin()->PinType.bIsReference && MapLoop->GetMapPin()->PinType.bIsConst);
	EXPECT_EQ(DescribeType(MapLoop->GetKeyPin()), "name");
	EXPECT_EQ(DescribeType(MapLoop->GetValuePin()), "int");
	EXPECT_EQ(DescribeType(SetLoop->GetSetPin()), "name set");
	EXPECT_EQ(DescribeType(SetLoop->GetValuePin()), "name");

	// Unwired, every part of the types is a wildcard again, as the editor resets them.
	GetDefault<K2>()->BreakPinLinks(*MapLoop->GetMapPin(), true);
	// The argument true notifies the node of the broken link, and that notification is what lets
	// it reset its types.
	GetDefault<K2>()->BreakPinLinks(*SetLoop->GetSetPin(), true);
	EXPECT_EQ(DescribeType(MapLoop->GetMapPin()), "wildcard <wildcard> map");
	// The reset writes the value part of the type as well, so the key pin reads differently from a
	// freshly placed loop, where it is just "wildcard".
	EXPECT_EQ(DescribeType(MapLoop->GetKeyPin()), "wildcard <wildcard>");
	EXPECT_EQ(DescribeType(MapLoop->GetValuePin()), "wildcard <wildcard>");
	EXPECT_EQ(DescribeType(SetLoop->GetValuePin()), "wildcard <wildcard>");

	// The key and value labels are the node's settings; an edited one shows on its pin.
	EXPECT_EQ(Utf8(MapLoop->GetKeyPin()->PinFriendlyName.ToString()), "Map Key");
	EXPECT_EQ(Utf8(SetLoop->GetValuePin()->PinFriendlyName.ToString()), "Set Value");
	FProperty* KeyName = MapLoop->GetClass()->FindPropertyByName(TEXT("KeyName"));
	ASSERT_NE(KeyName, nullptr);
	*KeyName->ContainerPtrToValuePtr<FString>(MapLoop) = TEXT("Player");
	// Writing through the property pointer tells the node nothing. The change event, naming the
	// edited property, makes it refresh the label on the pin.
	FPropertyChangedEvent Changed(KeyName);
	MapLoop->PostEditChangeProperty(Changed);
	EXPECT_EQ(Utf8(MapLoop->GetKeyPin()->PinFriendlyName.ToString()), "Player");
}

TEST_F(ContainerLoopAndComponentNodesTest, AWiredGraphOfTheNodesCompilesCleanlyKeepsThroughASaveAndGivesTheEditorsErrorsWhenUnwired)
{
	// Event -> For Each (Map) over Scores: the loop body adds a scene component, then runs For Each (Set) over Labels;
	// once done the value of the last pair and the MoveForward axis are stored.
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph, -300, 0);
	Event->CustomFunctionName = TEXT("Tally");
	Event->ReconstructNode();
	UK2Node_MapForEach* MapLoop = PlaceFromPalette<UK2Node_MapForEach>(0, 0);
	UK2Node_AddComponentByClass* Add = PlaceFromPalette<UK2Node_AddComponentByClass>(300, 0);
	UK2Node_SetForEach* SetLoop = PlaceFromPalette<UK2Node_SetForEach>(600, 0);
	ASSERT_TRUE(MapLoop && Add && SetLoop);
	UK2Node_VariableSet* SetTotal = AddVariableNode<UK2Node_VariableSet>(TEXT("Total"), 300, 300);
	UK2Node_VariableSet* SetSteer = AddVariableNode<UK2Node_VariableSet>(TEXT("Steer"), 600, 300);
	UK2Node_GetInputAxisValue* Axis = PasteMoveForwardGetter();
	ASSERT_NE(Axis, nullptr);
	// A pure node has no execution pins; it is evaluated when Steer is set, so only its return
	// value needs a wire.
	EXPECT_TRUE(Axis->IsNodePure());
	// The pasted text gives the axis name only as a node property, so this shows that it also
	// reached the pin that feeds the function call.
	ASSERT_EQ(Utf8(Axis->FindPinChecked(TEXT("InputAxisName"))->DefaultValue), "MoveForward");
	Link(Event->FindPinChecked(K2::PN_Then), MapLoop->GetExecPin());
	// Wired before the value pin is linked to Total further down, so that pin is already an int by
	// then.
	Link(AddVariableNode<UK2Node_VariableGet>(TEXT("Scores"), -300, 200)->FindPinChecked(TEXT("Scores")), MapLoop->GetMapPin());
	Link(MapLoop->GetForEachPin(), Add->GetExecPin());
	GetDefault<K2>()->TrySetDefaultObject(*Add->GetClassPin(), USceneComponent::StaticClass());
	Link(Add->GetThenPin(), SetLoop->GetExecPin());
	Link(AddVariableNode<UK2Node_VariableGet>(TEXT("Labels"), 300, 200)->FindPinChecked(TEXT("Labels")), SetLoop->GetSetPin());
	Link(MapLoop->GetCompletedPin(), SetTotal->GetExecPin());
	Link(MapLoop->GetValuePin(), SetTotal->FindPinChecked(TEXT("Total"), EGPD_Input));
	Link(SetTotal->GetThenPin(), SetSteer->GetExecPin());
	Link(Axis->FindPinChecked(K2::PN_ReturnValue), SetSteer->FindPinChecked(TEXT("Steer"), EGPD_Input));
	// Compile gives the messages as one string, so an empty string means that nothing was
	// reported.
	EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");

	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	// The reload yields new objects, so every pointer used from here on is fetched again. Event,
	// SetTotal and SetSteer still refer to the old graph and must not be used below.
	Blueprint = Reloaded;
	Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	// Finding a node by class is enough because the graph holds one node of each class looked up
	// here. A second loop of the same kind would make the lookup ambiguous.
	MapLoop = FindTestNode<UK2Node_MapForEach>(Graph);
	SetLoop = FindTestNode<UK2Node_SetForEach>(Graph);
	Add = FindTestNode<UK2Node_AddComponentByClass>(Graph);
	Axis = FindTestNode<UK2Node_GetInputAxisValue>(Graph);
	ASSERT_TRUE(MapLoop && SetLoop && Add && Axis);
	EXPECT_EQ(DescribeType(MapLoop->GetKeyPin()), "name");
	EXPECT_EQ(DescribeType(MapLoop->GetValuePin()), "int");
	EXPECT_EQ(DescribeType(SetLoop->GetValuePin()), "name");
	EXPECT_EQ(Utf8(StringMember(MapLoop, TEXT("KeyName"))), "Map Key");
	EXPECT_EQ(Utf8(StringMember(SetLoop, TEXT("ValueName"))), "Set Value");
	// Must hold before element 0 is read on the next line.
	ASSERT_EQ(MapLoop->GetForEachPin()->LinkedTo.Num(), 1);
	EXPECT_EQ(MapLoop->GetForEachPin()->LinkedTo[0]->GetOwningNode(), Add);
	EXPECT_EQ(Add->GetClassToSpawn(), USceneComponent::StaticClass());
	EXPECT_FALSE(Add->FindPinChecked(TEXT("RelativeTransform"))->bHidden);
	EXPECT_EQ(Utf8(Axis->InputAxisName.ToString()), "MoveForward");
	EXPECT_TRUE(Axis->bConsumeInput) << "the engine's default";
	EXPECT_EQ(Axis->FindPinChecked(K2::PN_ReturnValue)->LinkedTo.Num(), 1);
	// Compiling again shows that the saved nodes kept what the compiler needs, beyond the members
	// checked above.
	EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), "");

	// Unwired, the engine refuses the loops and a component of no class.
	GetDefault<K2>()->BreakPinLinks(*MapLoop->GetMapPin(), true);
	// Only the container links and the class are removed. The execution wires stay, so the nodes
	// are still reached from the event and each one reports its own error.
	GetDefault<K2>()->BreakPinLinks(*SetLoop->GetSetPin(), true);
	GetDefault<K2>()->TrySetDefaultObject(*Add->GetClassPin(), nullptr);
	// One string fixes both wording and order: map loop, component, set loop, as they follow each
	// other on the execution path. The middle node has its general title again because it no
	// longer has a class.
	EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)),
		"For Each (Map) node  For Each Loop (Map)  must have a Map to iterate.\n"
		"Spawn node  Add Component by Class  must have a class specified.\n"
		"For Each (Set) node  For Each Loop (Set)  must have a Set to iterate.");
}

TEST_F(ContainerLoopAndComponentNodesTest, TypedMakeMapMakeSetAndSetByRefNodesPasteWholeAndKeepTheirTypesUnwired)
{
	// Kept in a variable because the copied text is compared with it after the round trip.
	const FString Text = TypedContainerNodesText();
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 3);
	UK2Node_MakeMap* Map = Cast<UK2Node_MakeMap>(NodeTextTest::FindNamed(Pasted, TEXT("K2Node_MakeMap_0")));
	UK2Node_MakeSet* Set = Cast<UK2Node_MakeSet>(NodeTextTest::FindNamed(Pasted, TEXT("K2Node_MakeSet_0")));
	UK2Node_VariableSetRef* SetRef = Cast<UK2Node_VariableSetRef>(NodeTextTest::FindNamed(Pasted, TEXT("K2Node_VariableSetRef_0")));
	ASSERT_TRUE(Map && Set && SetRef);
	EXPECT_EQ(Map->NumInputs, 2);
	EXPECT_EQ(Set->NumInputs, 2);
	EXPECT_EQ(Utf8(SetRef->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Set Integer");
	const FString Copied = NodeTextTest::ExportText({Map, Set, SetRef});
	// The pin records of the original and of the copy must match, with types, defaults and flags
	// intact although nothing is wired.
	EXPECT_EQ(Utf8(PinRecords::DescribeDifferences(PinRecords::RecordsOf(Text), PinRecords::RecordsOf(Copied))), "");
	// The line is listed twice because the Make Map and the Make Set each write their own.
	EXPECT_EQ(Utf8(NodeTextTest::LinesNotWrittenBack({TEXT("   NumInputs=2"), TEXT("   NumInputs=2")}, Copied)), "");

	// A pair added to the typed map takes its key and value types, each with its type's default.
	Map->AddInputPin();
	// One call adds a whole pair, numbered on from the last: after Key 1 and Value 1 come Key 2,
	// empty as None, and Value 2, empty as 0.
	EXPECT_EQ(Utf8(NodeTextTest::DescribePins(Map)), "out Map 'Map', in Key 0 'Key 0'=Alice, in Value 0 'Value 0'=3, in Key 1 'Key 1'=Bob, "
		"in Value 1 'Value 1'=0, in Key 2 'Key 2'=None, in Value 2 'Value 2'=0");
	EXPECT_EQ(DescribeType(Map->FindPinChecked(TEXT("Key 2"))), "name");
	EXPECT_EQ(DescribeType(Map->FindPinChecked(TEXT("Value 2"))), "int");
	EXPECT_EQ(Utf8(Map->FindPinChecked(TEXT("Value 2"))->AutogeneratedDefaultValue), "0");

	// Once no input holds a value of its own, the map goes back to a wildcard on both sides.
	for (UEdGraphPin* Pin : Map->Pins)
	{
		// The output pin takes no typed-in value, so only inputs are reset: Alice and Bob become
		// None and 3 becomes 0, while the others are there already.
		if (Pin->Direction == EGPD_Input)
		{
			// Passing false leaves out the change callbacks, so the node does not react while its
			// Pins array is being walked.
			GetDefault<K2>()->ResetPinToAutogeneratedDefaultValue(Pin, false);
		}
	}
	// The types are worked out again here, once every input is at its default. The pins are
	// rebuilt, so the checks below look them up by name.
	Map->ReconstructNode();
	EXPECT_EQ(DescribeType(Map->GetOutputPin()), "wildcard <wildcard> map");
	EXPECT_EQ(DescribeType(Map->FindPinChecked(TEXT("Value 2"))), "wildcard");
}

TEST_F(ContainerLoopAndComponentNodesTest, MakeSetAndMakeMapInputsRefuseContainersAndExecutionWires)
{
	// Fresh nodes have wildcard inputs, so a refusal below comes from the rule against containers
	// and execution wires, not from a clash of types.
	UK2Node_MakeSet* Set = AddTestNode<UK2Node_MakeSet>(Graph, 300, 0);
	UK2Node_MakeMap* Map = AddTestNode<UK2Node_MakeMap>(Graph, 300, 300);
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph, -300, 0);
	Event->CustomFunctionName = TEXT("Tally");
	Event->ReconstructNode();
	UEdGraphPin* Labels = AddVariableNode<UK2Node_VariableGet>(TEXT("Labels"), 0, 0)->FindPinChecked(TEXT("Labels"));
	const struct
	{
		UEdGraphPin* From;
		UEdGraphPin* To;
		const char* Reason;
	} Cases[] = {
		{Labels, Set->FindPinChecked(TEXT("[0]")), "Cannot make a container with an input of a container!"},
		{Labels, Map->FindPinChecked(TEXT("Value 0")), "Cannot make a container with an input of a container!"},
		{Event->FindPinChecked(K2::PN_Then), Map->FindPinChecked(TEXT("Key 0")), "Cannot make a container with an execution input!"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// Only asks whether the link is allowed and makes none, so the cases do not affect each
		// other.
		const FPinConnectionResponse Response = GetDefault<K2>()->CanCreateConnection(Case.From, Case.To);
		EXPECT_EQ(Response.Response, CONNECT_RESPONSE_DISALLOW);
		EXPECT_EQ(Utf8(Response.Message.ToString()), Case.Reason);
	}
	// The counterpart to the refusals: the output is itself a set, so it may feed the setter of
	// the set variable. Nothing is linked there yet, so the answer is a plain make, with no other
	// link to break.
	EXPECT_EQ(GetDefault<K2>()->CanCreateConnection(Set->GetOutputPin(), AddVariableNode<UK2Node_VariableSet>(TEXT("Labels"), 600, 0)->FindPinChecked(TEXT("Labels"), EGPD_Input)).Response,
		CONNECT_RESPONSE_MAKE)
		<< "the output is the container";
}
