/*
 * Checks Blueprint graph nodes through their whole life: nodes are placed from the editor's action
 * database, added directly or pasted from text, then wired through the K2 schema, made again and,
 * in many tests, compiled. Helpers turn a node's pins into one string, so an expectation covers
 * pin order, names, types and visibility at once. The fixture sets up a new Actor Blueprint for a
 * test, and its event graph is where most nodes go. Nodes stay in that graph until destroyed, so a
 * compile late in a test covers what earlier steps left there.
 */
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "InputCoreTypes.h"
#include "K2Node_BreakStruct.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Composite.h"
#include "K2Node_CommutativeAssociativeBinaryOperator.h"
#include "K2Node_CreateDelegate.h"
#include "K2Node_EnumLiteral.h"
#include "K2Node_Event.h"
#include "K2Node_ForEachElementInEnum.h"
#include "K2Node_FormatText.h"
#include "K2Node_GetArrayItem.h"
#include "K2Node_GetSubsystem.h"
#include "K2Node_InputAction.h"
#include "K2Node_InputAxisEvent.h"
#include "K2Node_InputAxisKeyEvent.h"
#include "K2Node_InputKey.h"
#include "K2Node_InputVectorAxisEvent.h"
#include "K2Node_MakeArray.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_MakeStruct.h"
#include "K2Node_Message.h"
#include "K2Node_MultiGate.h"
#include "K2Node_PromotableOperator.h"
#include "K2Node_Select.h"
#include "K2Node_SpawnActorFromClass.h"
#include "K2Node_SwitchEnum.h"
#include "K2Node_SwitchInteger.h"
#include "K2Node_SwitchName.h"
#include "K2Node_SwitchString.h"
#include "K2Node_Tunnel.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Kismet2/StructureEditorUtils.h"
#include "LogCapture.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphNode_Comment.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/Material.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"
#include "StringPrinters.h"
#include "StructUtils/UserDefinedStruct.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	/** A pin as "<direction> <name>: <category>[/<sub-category>][ <type object>][ []]", e.g. "out Key: struct Key". */
	FString DescribePin(const UEdGraphPin* Pin)
	{
		const FEdGraphPinType& Type = Pin->PinType;
		// The category is printed even when it is unset, and an unset FName prints as "None". That
		// is how an untyped pin appears in the expected strings, as in "in ErrorTolerance: None
		// (hidden)".
		FString Text = FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Type.PinCategory.ToString();
		// Reals are where this matters most: a double reads "real/double" and a float
		// "real/float", so a change of precision fails a comparison. A select's untyped index
		// reads "wildcard/index".
		if (!Type.PinSubCategory.IsNone())
		{
			Text += TEXT("/") + Type.PinSubCategory.ToString();
		}
		// The type object is held weakly, so it is resolved here and left out when there is none.
		// Its short name is used, not its path: a Vector pin reads "struct Vector", whichever
		// module the structure is from.
		if (const UObject* Object = Type.PinSubCategoryObject.Get())
		{
			Text += TEXT(" ") + Object->GetName();
		}
		// Arrays are the one container marked. A set or map pin would be described by its element
		// type alone, so a test on those needs its own check of the container.
		if (Type.IsArray())
		{
			Text += TEXT(" []");
		}
		// The mark goes after the type and the array sign, and it is part of the compared text. A
		// pin that becomes hidden or shown therefore fails the test even when its type is
		// unchanged.
		if (Pin->bHidden)
		{
			Text += TEXT(" (hidden)");
		}
		return Text;
	}

	// Joins the descriptions in the order of the node's Pins array, one pin to a line, so
	// comparing two results checks order and number as well as content. A node without pins gives
	// an empty string.
	FString DescribePins(const UEdGraphNode* Node)
	{
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			Lines.Add(DescribePin(Pin));
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	/** The spawner the node class registered under that menu name. */
	UBlueprintNodeSpawner* FindNodeSpawner(UClass* NodeClass, const FString& MenuName)
	{
		// Null when nothing is registered under the class. The lookup is by class first, so the
		// same menu name can exist for one node class and be missing for another.
		const FBlueprintActionDatabase::FActionList* Actions = FBlueprintActionDatabase::Get().GetAllActions().Find(FObjectKey(NodeClass));
		// The conditional yields a temporary list, a copy of the registered one or an empty one,
		// which the range-based loop keeps alive until it ends. A class without entries thus falls
		// through to the null return.
		for (UBlueprintNodeSpawner* Spawner : Actions ? *Actions : FBlueprintActionDatabase::FActionList())
		{
			// The whole menu name must match, but FString's == ignores letter case. The first
			// match wins, so this helper can't tell apart two entries of one class that differ
			// only in case.
			if (Spawner->PrimeDefaultUiSpec().MenuName.ToString() == MenuName)
			{
				return Spawner;
			}
		}
		return nullptr;
	}

	// Picks the first node that casts to T, in the set's own order. Cast also accepts subclasses,
	// so T should fit just one of the pasted nodes; otherwise which one is returned depends on the
	// set.
	template <typename T>
	T* FindImported(const TSet<UEdGraphNode*>& Nodes)
	{
		for (UEdGraphNode* Node : Nodes)
		{
			if (T* Typed = Cast<T>(Node))
			{
				return Typed;
			}
		}
		return nullptr;
	}

	/** One pin record of the text: its id and the ids of the pins its LinkedTo list names. */
	struct FWrittenPin
	{
		FGuid PinId;
		// Stays empty for a pin whose record has no LinkedTo field, which is then compared with an
		// unwired pin's empty link list.
		TArray<FGuid> LinkedIds;
	};

	/** The pin records of node text, read from their "PinId=" and "LinkedTo=(Node Id,...)" fields. */
	TArray<FWrittenPin> ReadWrittenPins(const FString& Text)
	{
		// The text is read here by plain string search, apart from the importer, so the ids and
		// links a test expects don't come from the code it checks.
		TArray<FWrittenPin> Pins;
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			const int32 IdAt = Line.Find(TEXT("PinId="), ESearchCase::CaseSensitive);
			// The opening bracket in the prefix keeps out "CustomProperties UserDefinedPin ("
			// records, which hold no pin id. Leading spaces are trimmed for this test only; IdAt
			// remains an index into the untrimmed line, as the Mid below needs.
			if (!Line.TrimStart().StartsWith(TEXT("CustomProperties Pin ("), ESearchCase::CaseSensitive) || IdAt == INDEX_NONE)
			{
				continue;
			}
			// The reference stays good for the rest of the pass because the array grows again only
			// in the next one.
			FWrittenPin& Pin = Pins.AddDefaulted_GetRef();
			// "PinId=" is 6 characters long and an id in this form has 32 hexadecimal digits,
			// hence the offset and the length.
			Pin.PinId = FGuid(Line.Mid(IdAt + 6, 32));
			const int32 LinksAt = Line.Find(TEXT("LinkedTo=("), ESearchCase::CaseSensitive);
			if (LinksAt == INDEX_NONE)
			{
				continue;
			}
			// "LinkedTo=(" is 10 characters long. The search for the closing bracket starts at
			// LinksAt, so a bracket earlier in the record, such as the one ending an NSLOCTEXT
			// name, isn't taken for it. From "LinkedTo=(K2Node_VariableGet_0 D3...01,)" this cuts
			// "K2Node_VariableGet_0 D3...01,".
			const FString Links = Line.Mid(LinksAt + 10, Line.Find(TEXT(")"), ESearchCase::CaseSensitive, ESearchDir::FromStart, LinksAt) - LinksAt - 10);
			TArray<FString> Entries;
			// Empty pieces are dropped by default, so the comma that the editor's form puts after
			// the last link adds no entry.
			Links.ParseIntoArray(Entries, TEXT(","));
			for (const FString& Entry : Entries)
			{
				FString NodeName;
				FString Id;
				// An entry is a node name, a space and a pin id. The name is split off and not
				// used: the links are compared by pin id alone.
				if (Entry.Split(TEXT(" "), &NodeName, &Id))
				{
					Pin.LinkedIds.Add(FGuid(Id));
				}
			}
		}
		return Pins;
	}

	// Searches the nodes in order and returns the first pin with the id, or null. The result is
	// only meaningful while ids differ among the nodes passed in, as they do within each text that
	// is checked this way.
	UEdGraphPin* FindPinById(const TArray<UEdGraphNode*>& Nodes, const FGuid& PinId)
	{
		for (UEdGraphNode* Node : Nodes)
		{
			for (UEdGraphPin* Pin : Node->Pins)
			{
				if (Pin->PinId == PinId)
				{
					return Pin;
				}
			}
		}
		return nullptr;
	}

	// The hidden target of a variable node in self context, typed by the Blueprint's class.
	const TCHAR* const SelfTargetPin = TEXT("PinFriendlyName=NSLOCTEXT(\"K2Node\", \"Target\", \"Target\"),PinType.PinCategory=\"object\",")
		TEXT("PinType.PinSubCategoryObject=\"/Script/Engine.BlueprintGeneratedClass'/Game/BP_Nodes.BP_Nodes_C'\",bHidden=True,");

	// Copies nodes through their text form and pastes them into the given graph beside the
	// originals. The result is ordered by vertical position, so callers that index into it must
	// give the originals distinct Y values, rising in the order they are passed; then entry i is
	// the copy of Nodes[i].
	TArray<UEdGraphNode*> ExportAndPaste(UEdGraph* Graph, const TArray<UEdGraphNode*>& Nodes)
	{
		TSet<UObject*> Set;
		for (UEdGraphNode* Node : Nodes)
		{
			Set.Add(Node);
		}
		FString Text;
		FEdGraphUtilities::ExportNodesToText(Set, Text);
		TSet<UEdGraphNode*> Imported;
		FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
		TArray<UEdGraphNode*> Pasted = Imported.Array();
		// The import fills a set, whose order says nothing about the originals. TArray's Sort
		// hands the predicate references even for an array of pointers, and it isn't stable, so
		// two nodes at the same height could come back in either order.
		Pasted.Sort([](const UEdGraphNode& A, const UEdGraphNode& B) { return A.NodePosY < B.NodePosY; });
		return Pasted;
	}
}

/** A fresh Actor Blueprint whose event graph the nodes are placed in. */
class K2NodeClassesTest : public testing::Test
{
protected:
	// The editor modules are loaded before the first Blueprint is made. A failed ASSERT here makes
	// googletest skip the test body, so the tests use Blueprint and Graph without checking them
	// again; TearDown still runs.
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Nodes"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		ASSERT_NE(Graph, nullptr);
		// The schema's class default object: it is shared and const, and the tests use it just to
		// make, judge and break links and to set pin defaults.
		Schema = GetDefault<UEdGraphSchema_K2>();
	}

	// SetUp creates the Blueprint under this same package name for each test, so the package has
	// to be gone before the next one starts.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_Nodes")); }

	// Places a node the way the palette does, through the spawner registered under a menu name,
	// and gives null when the class offers no such entry. Y matters only to tests that later paste
	// the nodes and rely on their order.
	UEdGraphNode* Place(UClass* NodeClass, const FString& MenuName, int32 Y = 0)
	{
		UBlueprintNodeSpawner* Spawner = FindNodeSpawner(NodeClass, MenuName);
		return Spawner ? Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, Y)) : nullptr;
	}

	// Adds a member variable of the type and a Get node for it, and returns the node's value pin,
	// ready to wire. Each call adds a variable, so a test passes a new name each time; one that
	// reads a variable from several nodes adds it separately.
	UEdGraphPin* VariableGetter(const TCHAR* Name, const FEdGraphPinType& Type)
	{
		FBlueprintEditorUtils::AddMemberVariable(Blueprint, Name, Type);
		UK2Node_VariableGet* Get = AddTestNode<UK2Node_VariableGet>(Graph);
		Get->VariableReference.SetSelfMember(Name);
		// The variable and the reference to it must both be in place first: the node derives its
		// value pin's name and type from them when it is made again. FindPinChecked below then
		// halts if that pin is missing.
		Get->ReconstructNode();
		return Get->FindPinChecked(Name);
	}

	// Compiles the Blueprint and reports each message as a test failure, whatever its severity.
	// Expecting 0 from it therefore also demands a compile without warnings or notes, although the
	// returned number counts errors only. A test that expects messages has to run the compile
	// itself.
	int32 CompileErrors()
	{
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			ADD_FAILURE() << TCHAR_TO_UTF8(*Message->ToText().ToString());
		}
		return Results.NumErrors;
	}

	// A member of the fixture, so it is constructed before SetUp and destroyed after TearDown: the
	// test project is there for as long as the Blueprint's package is.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	const UEdGraphSchema_K2* Schema = nullptr;
};

TEST_F(K2NodeClassesTest, EachNodeComesFromItsMenuEntryWithTheEditorsTitleAndPins)
{
	const struct
	{
		UClass* NodeClass;
		const TCHAR* MenuName;
		// Kept apart from the menu name because the two can differ: "Get (a ref)" places a node
		// titled "GET", and "Spawn Actor from Class" one titled "SpawnActor NONE" while no class
		// is chosen.
		const TCHAR* Title;
		// In the form DescribePins gives, in the node's own pin order. The order differs by class:
		// a switch on an integer starts with its Default output, a switch on an enumeration with
		// its exec input.
		const TCHAR* Pins;
	} Cases[] = {
		{UK2Node_InputKey::StaticClass(), TEXT("Space Bar"), TEXT("Space Bar"),
			TEXT("out Pressed: exec\nout Released: exec\nout Key: struct Key")},
		{UK2Node_InputKey::StaticClass(), TEXT("Left Mouse Button"), TEXT("Left Mouse Button"),
			TEXT("out Pressed: exec\nout Released: exec\nout Key: struct Key")},
		// An operator's menu entry names the operation; the node, as any call, is titled by the function it calls.
		{UK2Node_PromotableOperator::StaticClass(), TEXT("Add"), TEXT("float + float"),
			TEXT("in A: wildcard\nin B: wildcard\nout ReturnValue: wildcard")},
		{UK2Node_PromotableOperator::StaticClass(), TEXT("Greater ( > )"), TEXT("float > float"),
			TEXT("in A: wildcard\nin B: wildcard\nout ReturnValue: bool")},
		{UK2Node_SwitchInteger::StaticClass(), TEXT("Switch on Int"), TEXT("Switch on Int"),
			TEXT("out Default: exec\nin execute: exec\nin Selection: int\nin NotEqual_IntInt: object KismetMathLibrary (hidden)")},
		{UK2Node_SwitchName::StaticClass(), TEXT("Switch on Name"), TEXT("Switch on Name"),
			TEXT("out Default: exec\nin execute: exec\nin Selection: name\nin NotEqual_NameName: object KismetMathLibrary (hidden)")},
		{UK2Node_SwitchString::StaticClass(), TEXT("Switch on String"), TEXT("Switch on String"),
			TEXT("out Default: exec\nin execute: exec\nin Selection: string\nin NotEqual_StriStri: object KismetStringLibrary (hidden)")},
		{UK2Node_SwitchEnum::StaticClass(), TEXT("Switch on EEndPlayReason"), TEXT("Switch on EEndPlayReason"),
			TEXT("in execute: exec\nin Selection: byte EEndPlayReason\nin NotEqual_ByteByte: object KismetMathLibrary (hidden)\nout Destroyed: exec\nout LevelTransition: exec\n"
				 "out EndPlayInEditor: exec\nout RemovedFromWorld: exec\nout Quit: exec")},
		{UK2Node_EnumLiteral::StaticClass(), TEXT("Literal enum EEndPlayReason"), TEXT("Literal enum EEndPlayReason"),
			TEXT("in Enum: byte EEndPlayReason\nout ReturnValue: byte EEndPlayReason")},
		{UK2Node_MultiGate::StaticClass(), TEXT("MultiGate"), TEXT("MultiGate"),
			TEXT("in execute: exec\nout Out 0: exec\nout Out 1: exec\nin Reset: exec\nin IsRandom: bool\nin Loop: bool\nin StartIndex: int")},
		{UK2Node_MakeArray::StaticClass(), TEXT("Make Array"), TEXT("Make Array"), TEXT("out Array: wildcard []\nin [0]: wildcard")},
		{UK2Node_GetArrayItem::StaticClass(), TEXT("Get (a ref)"), TEXT("GET"), TEXT("in Array: wildcard []\nin Dimension 1: int\nout Output: wildcard")},
		{UK2Node_GetArrayItem::StaticClass(), TEXT("Get (a copy)"), TEXT("GET"), TEXT("in Array: wildcard []\nin Dimension 1: int\nout Output: wildcard")},
		{UK2Node_Select::StaticClass(), TEXT("Select"), TEXT("Select"), TEXT("in Option 0: wildcard\nin Option 1: wildcard\nin Index: wildcard/index\nout ReturnValue: wildcard")},
		{UK2Node_ForEachElementInEnum::StaticClass(), TEXT("ForEach EEndPlayReason"), TEXT("ForEach EEndPlayReason"),
			TEXT("in execute: exec\nin SkipHidden: bool\nout LoopBody: exec\nout EnumValue: byte EEndPlayReason\nout then: exec")},
		{UK2Node_CreateDelegate::StaticClass(), TEXT("Create Event"), TEXT("Create Event"), TEXT("in self: object Object\nout OutputDelegate: delegate")},
		{UK2Node_FormatText::StaticClass(), TEXT("Format Text"), TEXT("Format Text"), TEXT("in Format: text\nout Result: text")},
		{UK2Node_InputAxisKeyEvent::StaticClass(), TEXT("Mouse X"), TEXT("Mouse X"), TEXT("out OutputDelegate: delegate\nout then: exec\nout AxisValue: real/float")},
		{UK2Node_InputVectorAxisEvent::StaticClass(), TEXT("Mouse XY 2D-Axis"), TEXT("Mouse XY 2D-Axis"),
			TEXT("out OutputDelegate: delegate\nout then: exec\nout AxisValue: struct Vector")},
		{UK2Node_SpawnActorFromClass::StaticClass(), TEXT("Spawn Actor from Class"), TEXT("SpawnActor NONE"),
			TEXT("in execute: exec\nout then: exec\nin Class: class Actor\nout ReturnValue: object Actor\nin SpawnTransform: struct Transform\n"
				 "in CollisionHandlingOverride: byte ESpawnActorCollisionHandlingMethod\nin TransformScaleMethod: byte ESpawnActorScaleMethod\nin Owner: object Actor")},
	};
	// The placed nodes pile up at the same spot in the event graph; nothing here wires or compiles
	// them. A missing entry ends the whole test at the ASSERT, since the checks after it need the
	// node.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
		UEdGraphNode* Node = Place(Case.NodeClass, Case.MenuName);
		ASSERT_NE(Node, nullptr) << "the class offers the entry";
		// Compares the exact class, where a cast would also let a subclass through.
		EXPECT_EQ(Node->GetClass(), Case.NodeClass);
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Case.Title);
		EXPECT_EQ(DescribePins(Node), Case.Pins);
	}
	// The table above finds "Mouse X" under the axis key event class, so the name itself exists;
	// it is the key event class that must not offer it.
	EXPECT_EQ(FindNodeSpawner(UK2Node_InputKey::StaticClass(), TEXT("Mouse X")), nullptr) << "analog axes have no key event";
	// A placed spawn node scales with the root component, though the pin is made to choose at run time.
	const UEdGraphNode* Spawn = Place(UK2Node_SpawnActorFromClass::StaticClass(), TEXT("Spawn Actor from Class"));
	ASSERT_NE(Spawn, nullptr);
	// Going through std::string makes the comparison exact. FString's == would accept the value in
	// other letter cases, and googletest prints a std::string readably when the check fails. The
	// same conversion serves this purpose throughout the tests below.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Spawn->FindPinChecked(TEXT("TransformScaleMethod"))->DefaultValue)), "MultiplyWithRoot");
}

TEST_F(K2NodeClassesTest, StructuresAreMadeAndBrokenMemberByMember)
{
	UScriptStruct* Transform = FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Transform"));
	ASSERT_NE(Transform, nullptr);
	UK2Node_MakeStruct* Make = AddTestNode<UK2Node_MakeStruct>(Graph);
	Make->StructType = Transform;
	// The member pins come from StructType, which was set after the node was added, so the node
	// has to be made again before it shows them.
	Make->ReconstructNode();
	EXPECT_EQ(Make->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Make Transform"));
	// Both nodes list the structure pin first, then the members in the order the structure
	// declares them; for the break the directions are simply reversed.
	EXPECT_EQ(DescribePins(Make), TEXT("out Transform: struct Transform\nin Rotation: struct Quat\nin Translation: struct Vector\nin Scale3D: struct Vector"));
	EXPECT_EQ(Make->FindPinChecked(TEXT("Scale3D"))->DefaultValue, TEXT("1.000000,1.000000,1.000000")) << "inputs start at the member defaults, in the editor's text form";

	UK2Node_BreakStruct* Break = AddTestNode<UK2Node_BreakStruct>(Graph);
	Break->StructType = Transform;
	Break->ReconstructNode();
	EXPECT_EQ(Break->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Break Transform"));
	EXPECT_EQ(DescribePins(Break), TEXT("in Transform: struct Transform\nout Rotation: struct Quat\nout Translation: struct Vector\nout Scale3D: struct Vector"));
	// The break only reads the structure, so its input is const. The connection below shows that
	// the make's non-const output is still accepted there.
	EXPECT_TRUE(Break->FindPinChecked(TEXT("Transform"))->PinType.bIsConst);
	ASSERT_TRUE(Schema->TryCreateConnection(Make->FindPinChecked(TEXT("Transform")), Break->FindPinChecked(TEXT("Transform"))));
	EXPECT_EQ(CompileErrors(), 0);
}

TEST_F(K2NodeClassesTest, ChainedOperatorsTakeAddedInputsOfTheirType)
{
	UClass* MathLibrary = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetMathLibrary"));
	ASSERT_NE(MathLibrary, nullptr);
	UBlueprintNodeSpawner* Spawner = nullptr;
	// Library functions are registered under the library's class, not under a node class.
	// FindChecked halts if the library has no entry at all.
	for (UBlueprintNodeSpawner* Candidate : FBlueprintActionDatabase::Get().GetAllActions().FindChecked(FObjectKey(MathLibrary)))
	{
		// Unlike FindNodeSpawner, this matches letter case exactly, so an entry spelled "Int +
		// Int" would not do. The loop runs to the end and keeps the last match.
		Spawner = Candidate->PrimeDefaultUiSpec().MenuName.ToString().Equals(TEXT("int + int"), ESearchCase::CaseSensitive) ? Candidate : Spawner;
	}
	ASSERT_NE(Spawner, nullptr);
	UK2Node_CommutativeAssociativeBinaryOperator* Add = Cast<UK2Node_CommutativeAssociativeBinaryOperator>(Spawner->Invoke(Graph, {}, FVector2D()));
	ASSERT_NE(Add, nullptr) << "a pure operator with chained inputs is placed as the node that takes added inputs";
	// The function brings A and B, so the two calls add C and D.
	Add->AddInputPin();
	Add->AddInputPin();
	const UEdGraphPin* C = Add->FindPin(TEXT("C"));
	ASSERT_NE(C, nullptr);
	EXPECT_EQ(C->PinType.PinCategory, K2::PC_Int);
	EXPECT_TRUE(C->DefaultValue.IsEmpty() && C->AutogeneratedDefaultValue.IsEmpty()) << "an added input holds no default, as the editor adds it";
	EXPECT_NE(Add->FindPin(TEXT("D")), nullptr);
	// Two added inputs become one: C goes, and the former D takes its letter. That is why C is
	// still found afterwards and D isn't.
	Add->RemoveInputPin(Add->FindPinChecked(TEXT("C")));
	EXPECT_EQ(Add->NumAdditionalInputs, 1);
	EXPECT_NE(Add->FindPin(TEXT("C")), nullptr) << "the inputs after a removed one move up a letter";
	EXPECT_EQ(Add->FindPin(TEXT("D")), nullptr);
	// A belongs to the called function and isn't an added input, so the request must change
	// nothing.
	Add->RemoveInputPin(Add->FindPinChecked(TEXT("A")));
	EXPECT_NE(Add->FindPin(TEXT("A")), nullptr) << "the function's own inputs stay";
	// With one added input left, the node made again must show A, B and C.
	Add->ReconstructNode();
	EXPECT_NE(Add->FindPin(TEXT("C")), nullptr) << "added inputs survive a reconstruction";
}

TEST_F(K2NodeClassesTest, OperatorEntriesNameTheirOperationsAsTheEditorDoes)
{
	const struct
	{
		// Plain char strings, because the checks convert the engine's text to std::string and
		// compare it exactly, letter case and signs included.
		const char* MenuName;
		const char* Keywords;
		// The internal name of the operation, which can differ from the label: "Equal ( == )"
		// stands for "EqualEqual" and "Less Equal ( <= )" for "LessEqual".
		const char* Operation;
		// What the unwired node returns. Arithmetic stays a wildcard until an operand gets a type,
		// while a comparison is Boolean from the start.
		FName Result;
	} Cases[] = {
		{"Add", "+ add plus", "Add", K2::PC_Wildcard},
		{"Multiply", "* multiply", "Multiply", K2::PC_Wildcard},
		{"Subtract", "- subtract minus", "Subtract", K2::PC_Wildcard},
		{"Divide", "/ divide division", "Divide", K2::PC_Wildcard},
		{"Greater ( > )", "> greater", "Greater", K2::PC_Boolean},
		{"Greater Equal ( >= )", ">= greater", "GreaterEqual", K2::PC_Boolean},
		{"Less ( < )", "< less", "Less", K2::PC_Boolean},
		{"Less Equal ( <= )", "<= less", "LessEqual", K2::PC_Boolean},
		{"Not Equal ( != )", "!= not equal", "NotEqual", K2::PC_Boolean},
		{"Equal ( == )", "== equal", "EqualEqual", K2::PC_Boolean},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.MenuName);
		UBlueprintNodeSpawner* Spawner = FindNodeSpawner(UK2Node_PromotableOperator::StaticClass(), UTF8_TO_TCHAR(Case.MenuName));
		ASSERT_NE(Spawner, nullptr);
		// The spec is filled on demand by the Prime call, so the keywords, tooltip and category
		// are read from its result.
		const FBlueprintActionUiSpec& Spec = Spawner->PrimeDefaultUiSpec();
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Spec.Keywords.ToString())), Case.Keywords);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Spec.Tooltip.ToString())), Case.MenuName) << "the tooltip names the operation too";
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Spec.Category.ToString())), "Utilities|Operators");
		const UK2Node_PromotableOperator* Node = Cast<UK2Node_PromotableOperator>(Place(UK2Node_PromotableOperator::StaticClass(), UTF8_TO_TCHAR(Case.MenuName)));
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->GetOperationName().ToString())), Case.Operation);
		EXPECT_EQ(Node->FindPinChecked(K2::PN_ReturnValue)->PinType.PinCategory, Case.Result) << "a comparison answers a Boolean";
	}
	// FindNodeSpawner compares whole names, so the entry "Greater ( > )" doesn't answer to
	// "Greater".
	EXPECT_EQ(FindNodeSpawner(UK2Node_PromotableOperator::StaticClass(), TEXT("Greater")), nullptr) << "the menu shows the operator's sign";
}

TEST_F(K2NodeClassesTest, WildcardNodesTakeTheTypeOfWhatIsWiredIntoThem)
{
	UK2Node_PromotableOperator* Add = Cast<UK2Node_PromotableOperator>(Place(UK2Node_PromotableOperator::StaticClass(), TEXT("Add")));
	ASSERT_NE(Add, nullptr);
	UEdGraphPin* Count = VariableGetter(TEXT("Count"), MakeTestPinType(K2::PC_Int));
	// One typed wire is enough: from the integer on A the node settles B and the result, and picks
	// the function for two integers.
	ASSERT_TRUE(Schema->TryCreateConnection(Count, Add->FindPinChecked(TEXT("A"))));
	EXPECT_EQ(Add->FindPinChecked(TEXT("B"))->PinType.PinCategory, K2::PC_Int);
	EXPECT_EQ(Add->FindPinChecked(K2::PN_ReturnValue)->PinType.PinCategory, K2::PC_Int);
	EXPECT_EQ(Add->GetFunctionName(), FName(TEXT("Add_IntInt"))) << "the node calls the integer function";
	EXPECT_EQ(Add->GetOperationName(), FName(TEXT("Add")));
	// The argument asks for the nodes at both ends to be told about the broken links. The operator
	// relies on that notice to go back to wildcards.
	Count->BreakAllPinLinks(true);
	EXPECT_EQ(Add->FindPinChecked(TEXT("A"))->PinType.PinCategory, K2::PC_Wildcard) << "with its last link gone the operator takes any type again";
	// Wired and unwired once more, so the next step starts from an operator that has had a type
	// and lost it, not from a newly placed one.
	ASSERT_TRUE(Schema->TryCreateConnection(Count, Add->FindPinChecked(TEXT("A"))));
	Count->BreakAllPinLinks(true);
	// The three pins are typed by hand, with no wire behind them. This is the state a pasted
	// operator is in, and a reconstruction that looked at links alone would lose it.
	Add->FindPinChecked(TEXT("A"))->PinType = MakeTestPinType(K2::PC_Int);
	Add->FindPinChecked(TEXT("B"))->PinType = MakeTestPinType(K2::PC_Int);
	Add->FindPinChecked(K2::PN_ReturnValue)->PinType = MakeTestPinType(K2::PC_Int);
	Add->ReconstructNode();
	EXPECT_EQ(Add->FindPinChecked(TEXT("B"))->PinType.PinCategory, K2::PC_Int) << "an unwired typed operator (as text gives it) keeps its type when made again";

	UK2Node_MakeArray* MakeArray = Cast<UK2Node_MakeArray>(Place(UK2Node_MakeArray::StaticClass(), TEXT("Make Array")));
	ASSERT_NE(MakeArray, nullptr);
	// The Add's result is an integer from the step above, so this wire is what types the array.
	// The element pin added next takes the integer type as well, with no wire of its own.
	ASSERT_TRUE(Schema->TryCreateConnection(Add->FindPinChecked(K2::PN_ReturnValue), MakeArray->FindPinChecked(TEXT("[0]"))));
	MakeArray->AddInputPin();
	EXPECT_EQ(DescribePins(MakeArray), TEXT("out Array: int []\nin [0]: int\nin [1]: int"));
	// Goes through the schema, which breaks the links of all pins of the node; with none left, the
	// element type has nothing to rest on.
	Schema->BreakNodeLinks(*MakeArray);
	EXPECT_EQ(MakeArray->GetOutputPin()->PinType.PinCategory, K2::PC_Wildcard) << "unwired, the array takes any type again";
}

TEST_F(K2NodeClassesTest, AComparisonGainsItsToleranceOnceItsOperandsHaveAType)
{
	UClass* MathLibrary = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetMathLibrary"));
	ASSERT_NE(MathLibrary, nullptr);
	const struct
	{
		// The function the operator is set to before anything is wired. It fixes the operation,
		// greater or equal, not the final operand types.
		const TCHAR* Function;
		const TCHAR* Variable;
		FEdGraphPinType Type;
		// The function in use after wiring. In the first row it is the same one; in the second, a
		// Vector on A turns EqualEqual_DoubleDouble into EqualEqual_VectorVector.
		const TCHAR* Called;
		// The tolerance pin in DescribePin's form. The first row expects a pin that is present but
		// hidden and untyped, which is not the same as no pin.
		const TCHAR* Tolerance;
		const char* Why;
	} Cases[] = {
		{TEXT("Greater_DoubleDouble"), TEXT("Speed"), MakeTestPinType(K2::PC_Real, K2::PC_Double), TEXT("Greater_DoubleDouble"), TEXT("in ErrorTolerance: None (hidden)"),
			"a comparison whose function takes no tolerance: hidden and of no type"},
		{TEXT("EqualEqual_DoubleDouble"), TEXT("Spot"), MakeTestPinType(K2::PC_Struct, NAME_None, TBaseStructure<FVector>::Get()), TEXT("EqualEqual_VectorVector"),
			TEXT("in ErrorTolerance: real/float"), "vector equality takes a tolerance, its third parameter, shown with its type"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Both rows start from the Greater entry. The row's function is set next, which turns the
		// second row's node into an equality before its operands get a type.
		UK2Node_PromotableOperator* Compare = Cast<UK2Node_PromotableOperator>(Place(UK2Node_PromotableOperator::StaticClass(), TEXT("Greater ( > )")));
		ASSERT_NE(Compare, nullptr);
		Compare->SetFromFunction(MathLibrary->FindFunctionByName(Case.Function));
		Compare->ReconstructNode();
		EXPECT_EQ(Compare->FindPin(UK2Node_PromotableOperator::TolerancePinName), nullptr) << "none while the operands take any type";
		// The wire gives A its type, and that is the moment the tolerance pin appears. The rows
		// use different variable names because VariableGetter adds a variable on each call.
		ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(Case.Variable, Case.Type), Compare->FindPinChecked(TEXT("A"))));
		EXPECT_STREQ(TCHAR_TO_UTF8(*Compare->GetFunctionName().ToString()), TCHAR_TO_UTF8(Case.Called));
		const UEdGraphPin* Tolerance = Compare->FindPin(UK2Node_PromotableOperator::TolerancePinName, EGPD_Input);
		ASSERT_NE(Tolerance, nullptr);
		EXPECT_STREQ(TCHAR_TO_UTF8(*DescribePin(Tolerance)), TCHAR_TO_UTF8(Case.Tolerance));
		// Copied out before the reconstruction, which may replace the pin objects. The old
		// Tolerance pointer isn't used after it; the pin is looked up again by name.
		const FGuid ToleranceId = Tolerance->PinId;
		Compare->ReconstructNode();
		ASSERT_NE(Compare->FindPin(UK2Node_PromotableOperator::TolerancePinName, EGPD_Input), nullptr);
		EXPECT_EQ(Compare->FindPin(UK2Node_PromotableOperator::TolerancePinName, EGPD_Input)->PinId, ToleranceId) << "made again, the node keeps it";
	}
	// Runs once after the loop, with the operators of both rows and their getters still in the
	// graph.
	EXPECT_EQ(CompileErrors(), 0);
}

TEST_F(K2NodeClassesTest, SwitchesAddCasesAsTheEditorNamesThem)
{
	UK2Node_SwitchName* Names = Cast<UK2Node_SwitchName>(Place(UK2Node_SwitchName::StaticClass(), TEXT("Switch on Name")));
	UK2Node_SwitchInteger* Integers = Cast<UK2Node_SwitchInteger>(Place(UK2Node_SwitchInteger::StaticClass(), TEXT("Switch on Int")));
	ASSERT_NE(Names, nullptr);
	ASSERT_NE(Integers, nullptr);
	// Names are numbered from zero: the first call gives Case_0, the second Case_1. They are kept
	// in PinNames, from which the cases can be made again.
	Names->AddPinToSwitchNode();
	Names->AddPinToSwitchNode();
	EXPECT_EQ(Names->PinNames, (TArray<FName>{TEXT("Case_0"), TEXT("Case_1")}));
	// Set before the cases are added, so the two calls give the pins "3" and "4".
	Integers->StartIndex = 3;
	Integers->AddPinToSwitchNode();
	Integers->AddPinToSwitchNode();
	EXPECT_NE(Integers->FindPin(TEXT("4")), nullptr) << "integer cases count from the start index";
	Names->ReconstructNode();
	Integers->ReconstructNode();
	// GetCasePins leaves out the Default output, so two added cases count as two.
	EXPECT_EQ(Names->GetCasePins().Num(), 2);
	EXPECT_EQ(Integers->GetCasePins().Num(), 2) << "added cases survive a reconstruction";
}

TEST_F(K2NodeClassesTest, ExportedNodesPasteBackWithTheSamePinsAndSettings)
{
	// The seven nodes get Y values from 0 to 600 in steps of 100, in the same order as in
	// Originals below. ExportAndPaste sorts its result by Y, and that alone is what lets
	// Pasted[Index] be compared with Originals[Index].
	UK2Node_InputKey* Key = Cast<UK2Node_InputKey>(Place(UK2Node_InputKey::StaticClass(), TEXT("Space Bar"), 0));
	UK2Node_SwitchEnum* SwitchEnum = Cast<UK2Node_SwitchEnum>(Place(UK2Node_SwitchEnum::StaticClass(), TEXT("Switch on EEndPlayReason"), 100));
	UK2Node_SwitchName* SwitchName = Cast<UK2Node_SwitchName>(Place(UK2Node_SwitchName::StaticClass(), TEXT("Switch on Name"), 200));
	UK2Node_EnumLiteral* Literal = Cast<UK2Node_EnumLiteral>(Place(UK2Node_EnumLiteral::StaticClass(), TEXT("Literal enum EEndPlayReason"), 300));
	UK2Node_MultiGate* Gate = Cast<UK2Node_MultiGate>(Place(UK2Node_MultiGate::StaticClass(), TEXT("MultiGate"), 400));
	UK2Node_CommutativeAssociativeBinaryOperator* And = AddTestNode<UK2Node_CommutativeAssociativeBinaryOperator>(Graph, 0, 500);
	UK2Node_MakeStruct* Make = AddTestNode<UK2Node_MakeStruct>(Graph, 0, 600);
	// Checks the nodes that went through a menu lookup and a cast, either of which can give null.
	ASSERT_TRUE(Key && SwitchEnum && SwitchName && Literal && Gate);
	// A setting that shows in the title: the pasted key must read "Shift Space Bar" further down,
	// so the modifier has to travel with the text.
	Key->bShift = true;
	SwitchName->AddPinToSwitchNode();
	Gate->AddInputPin();
	// An added output goes last until the gate is made again, which puts its outputs first.
	Gate->ReconstructNode();
	And->SetFromFunction(FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetMathLibrary"))->FindFunctionByName(TEXT("BooleanAND")));
	// Sets the count directly instead of calling AddInputPin; the reconstruction then makes C and
	// D to go with A and B.
	And->NumAdditionalInputs = 2;
	And->ReconstructNode();
	Make->StructType = FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Transform"));
	Make->ReconstructNode();
	// One exec wire and one data wire, both between nodes that are copied together, so the paste
	// can find both ends.
	ASSERT_TRUE(Schema->TryCreateConnection(Key->GetPressedPin(), Gate->GetExecPin()));
	ASSERT_TRUE(Schema->TryCreateConnection(Literal->FindPinChecked(K2::PN_ReturnValue), SwitchEnum->GetSelectionPin()));
	const TArray<UEdGraphNode*> Originals = {Key, SwitchEnum, SwitchName, Literal, Gate, And, Make};

	const TArray<UEdGraphNode*> Pasted = ExportAndPaste(Graph, Originals);
	ASSERT_EQ(Pasted.Num(), Originals.Num());
	for (int32 Index = 0; Index < Originals.Num(); ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Originals[Index]->GetName()));
		EXPECT_EQ(Pasted[Index]->GetClass(), Originals[Index]->GetClass());
		EXPECT_EQ(DescribePins(Pasted[Index]), DescribePins(Originals[Index]));
		EXPECT_EQ(Pasted[Index]->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Originals[Index]->GetNodeTitle(ENodeTitleType::FullTitle).ToString());
	}
	EXPECT_EQ(Cast<UK2Node_InputKey>(Pasted[0])->InputKey, EKeys::SpaceBar);
	EXPECT_EQ(Pasted[0]->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Shift Space Bar"));
	// EEndPlayReason gives five cases: Destroyed, LevelTransition, EndPlayInEditor,
	// RemovedFromWorld and Quit.
	EXPECT_EQ(Cast<UK2Node_SwitchEnum>(Pasted[1])->EnumEntries.Num(), 5);
	EXPECT_EQ(Cast<UK2Node_SwitchName>(Pasted[2])->PinNames, TArray<FName>{TEXT("Case_0")});
	EXPECT_EQ(Cast<UK2Node_CommutativeAssociativeBinaryOperator>(Pasted[5])->NumAdditionalInputs, 2);
	EXPECT_EQ(Cast<UK2Node_MakeStruct>(Pasted[6])->StructType, FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Transform")));
	EXPECT_EQ(Cast<UK2Node_InputKey>(Pasted[0])->GetPressedPin()->LinkedTo.Num(), 1) << "links among the pasted nodes come along";
}

TEST_F(K2NodeClassesTest, AGraphOfTheNewNodesCompilesClean)
{
	// Space Bar.Pressed -> Switch on Int(Selection = 1 + 2) -> [0] MultiGate
	UK2Node_InputKey* Key = Cast<UK2Node_InputKey>(Place(UK2Node_InputKey::StaticClass(), TEXT("Space Bar")));
	UK2Node_SwitchInteger* Switch = Cast<UK2Node_SwitchInteger>(Place(UK2Node_SwitchInteger::StaticClass(), TEXT("Switch on Int")));
	UK2Node_MultiGate* Gate = Cast<UK2Node_MultiGate>(Place(UK2Node_MultiGate::StaticClass(), TEXT("MultiGate")));
	UK2Node_PromotableOperator* Add = Cast<UK2Node_PromotableOperator>(Place(UK2Node_PromotableOperator::StaticClass(), TEXT("Add")));
	ASSERT_TRUE(Key && Switch && Gate && Add);
	// The start index is left alone, so the added case is the pin "0" that is wired to the
	// MultiGate below.
	Switch->AddPinToSwitchNode();
	ASSERT_TRUE(Schema->TryCreateConnection(Key->GetPressedPin(), Switch->FindPinChecked(K2::PN_Execute)));
	ASSERT_TRUE(Schema->TryCreateConnection(Switch->FindPinChecked(TEXT("0")), Gate->GetExecPin()));
	// Comes before the result is wired to the selection: Count turns the Add's wildcards into
	// integers, so the result already has the selection's type. B is left unwired and uses its own
	// default.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Count"), MakeTestPinType(K2::PC_Int)), Add->FindPinChecked(TEXT("A"))));
	ASSERT_TRUE(Schema->TryCreateConnection(Add->FindPinChecked(K2::PN_ReturnValue), Switch->GetSelectionPin()));
	EXPECT_EQ(CompileErrors(), 0);
	// Stricter than having no errors, since the engine has a separate status for a compile that
	// ended with warnings.
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(K2NodeClassesTest, TheCompilerChecksWhatTheNodesNeedSet)
{
	// Three nodes, each lacking something: the spawn has no class, the make no structure and the
	// key event gets a name no key has. The first two come from being left as they were placed.
	UK2Node_SpawnActorFromClass* Spawn = Cast<UK2Node_SpawnActorFromClass>(Place(UK2Node_SpawnActorFromClass::StaticClass(), TEXT("Spawn Actor from Class")));
	UK2Node_MakeStruct* Make = AddTestNode<UK2Node_MakeStruct>(Graph);
	UK2Node_InputKey* Key = AddTestNode<UK2Node_InputKey>(Graph);
	ASSERT_NE(Spawn, nullptr);
	Key->InputKey = FKey(TEXT("NoSuchKey"));
	// Puts the spawn on an execution path that starts at the event, so the compiler has to deal
	// with it. The make stays unwired.
	ASSERT_TRUE(Schema->TryCreateConnection(Key->GetPressedPin(), Spawn->GetExecPin()));
	// CompileErrors would turn the expected messages into test failures, so the log is kept and
	// read here.
	FCompilerResultsLog Results;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
	TArray<FString> Messages;
	for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
	{
		Messages.Add(Message->ToText().ToString());
	}
	// The make without a structure has no value a node that runs could read: the compile leaves it out.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Messages, TEXT("\n")))),
		"Spawn node  SpawnActor NONE  must have a  Class  specified.\nInputKey Event specifies invalid FKey'NoSuchKey' for  NoSuchKey");
	// The two messages above split into one error and one warning, so the counts also pin down
	// that nothing was reported about the make.
	EXPECT_EQ(Results.NumErrors, 1);
	EXPECT_EQ(Results.NumWarnings, 1);

	// With a class chosen the node spawns that class, and the Blueprint compiles.
	Make->DestroyNode();
	// With a real key in place and the make destroyed, what is left to settle is the spawn's
	// class.
	Key->InputKey = EKeys::Enter;
	UClass* Character = FindObject<UClass>(nullptr, TEXT("/Script/Engine.Character"));
	ASSERT_NE(Character, nullptr);
	// Setting the class pin's default must reach the result pin at once; the title and the result
	// type are checked before the node is made again.
	Schema->TrySetDefaultObject(*Spawn->GetClassPin(), Character);
	EXPECT_EQ(Spawn->GetResultPin()->PinType.PinSubCategoryObject.Get(), Character) << "the result is of the chosen class";
	EXPECT_EQ(Spawn->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("SpawnActor Character"));
	Spawn->ReconstructNode();
	EXPECT_EQ(Spawn->GetResultPin()->PinType.PinSubCategoryObject.Get(), Character) << "a reconstruction keeps the class";
	EXPECT_EQ(CompileErrors(), 0);
}

TEST_F(K2NodeClassesTest, NodeTextTheEditorWroteForKeysOperatorsAndSwitchesPastesWholeAndCompiles)
{
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D/EngineInputSwitchGraph.t3d"))));
	// Created before the import, so it sees what the import logs.
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	// The nodes are then found by class. That works because the five are of five different
	// classes, none derived from another in the list.
	ASSERT_EQ(Imported.Num(), 5) << "every block is a node";
	UK2Node_InputKey* Key = FindImported<UK2Node_InputKey>(Imported);
	UK2Node_PromotableOperator* Add = FindImported<UK2Node_PromotableOperator>(Imported);
	UK2Node_SwitchInteger* Switch = FindImported<UK2Node_SwitchInteger>(Imported);
	UK2Node_MultiGate* Gate = FindImported<UK2Node_MultiGate>(Imported);
	UK2Node_SwitchEnum* SwitchEnum = FindImported<UK2Node_SwitchEnum>(Imported);
	ASSERT_TRUE(Key && Add && Switch && Gate && SwitchEnum);

	EXPECT_EQ(Key->InputKey, EKeys::SpaceBar);
	// The engine's structure is found from the path written in the text, so the pin must point at
	// the very FKey structure and not just at one of that name.
	EXPECT_EQ(Key->FindPinChecked(TEXT("Key"))->PinType.PinSubCategoryObject.Get(), FKey::StaticStruct());
	EXPECT_EQ(Add->GetFunctionName(), FName(TEXT("Add_IntInt")));
	EXPECT_EQ(Add->FindPinChecked(TEXT("A"))->PinType.PinCategory, K2::PC_Int) << "a typed operator keeps the types the text gives";
	EXPECT_EQ(Add->FindPinChecked(TEXT("A"))->DefaultValue, TEXT("1"));
	EXPECT_EQ(SwitchEnum->Enum.Get(), FindObject<UEnum>(nullptr, TEXT("/Script/Engine.EEndPlayReason")));
	// The selection pin and the node name the enumeration separately in the text; both have to
	// lead to the same object.
	EXPECT_EQ(SwitchEnum->GetSelectionPin()->PinType.PinSubCategoryObject.Get(), SwitchEnum->Enum.Get());
	// The pin's name is the enumerator's identifier, while the friendly name is what the user sees
	// on it.
	EXPECT_EQ(SwitchEnum->FindPinChecked(TEXT("EndPlayInEditor"))->PinFriendlyName.ToString(), TEXT("End Play in Editor"));
	const struct
	{
		UEdGraphPin* From;
		UEdGraphPin* To;
	} Links[] = {
		{Key->GetPressedPin(), Switch->GetExecPin()},
		{Add->FindPinChecked(K2::PN_ReturnValue), Switch->GetSelectionPin()},
		{Switch->FindPinChecked(TEXT("0")), Gate->GetExecPin()},
		{Gate->FindPinChecked(TEXT("Out 0")), SwitchEnum->GetExecPin()},
	};
	for (const auto& Link : Links)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Link.From->PinName.ToString()));
		// Compares the whole link list, so an extra wire fails as well as a missing one. Together
		// the rows form a chain: key, integer switch, MultiGate, enumeration switch, with the Add
		// feeding the first switch's selection.
		EXPECT_EQ(Link.From->LinkedTo, TArray<UEdGraphPin*>{Link.To});
	}
	// Every pin is written back as the editor wrote it, the switches' hidden comparisons neither wired nor edited.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribePinsNotWrittenBack(Text, NodeTextTest::ExportText(Imported.Array())))), "");
	EXPECT_EQ(CompileErrors(), 0);
}

namespace
{
	// Wraps GetOptionPins, which fills an array passed to it, so that an option can be picked with
	// an index. The list is read anew on each call and so is right after a reconstruction;
	// indexing past the last option halts.
	TArray<UEdGraphPin*> OptionPinsOf(const UK2Node_Select* Select)
	{
		TArray<UEdGraphPin*> Options;
		Select->GetOptionPins(Options);
		return Options;
	}
}

TEST_F(K2NodeClassesTest, SelectArrayItemAndFormatTextFollowWhatIsWiredAndTyped)
{
	UK2Node_Select* Select = Cast<UK2Node_Select>(Place(UK2Node_Select::StaticClass(), TEXT("Select")));
	UK2Node_GetArrayItem* Item = Cast<UK2Node_GetArrayItem>(Place(UK2Node_GetArrayItem::StaticClass(), TEXT("Get (a copy)")));
	UK2Node_FormatText* Format = Cast<UK2Node_FormatText>(Place(UK2Node_FormatText::StaticClass(), TEXT("Format Text")));
	ASSERT_TRUE(Select && Item && Format);

	// A Boolean index has two values, so the two options a new Select has are enough: option 0 is
	// taken for false and option 1 for true.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("bOpen"), MakeTestPinType(K2::PC_Boolean)), Select->GetIndexPin()));
	EXPECT_EQ(Select->GetIndexPin()->PinType.PinCategory, K2::PC_Boolean) << "the index takes a boolean";
	// The names "False" and "True" are read after the node is made again with its index typed.
	Select->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*OptionPinsOf(Select)[0]->PinFriendlyName.ToString())), "False");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*OptionPinsOf(Select)[1]->PinFriendlyName.ToString())), "True");
	// Typing one option types the rest: the result and the unwired option 1 must both become text.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Label"), MakeTestPinType(K2::PC_Text)), OptionPinsOf(Select)[0]));
	EXPECT_EQ(Select->GetReturnValuePin()->PinType.PinCategory, K2::PC_Text) << "the result takes the options' type";
	EXPECT_EQ(OptionPinsOf(Select)[1]->PinType.PinCategory, K2::PC_Text);

	// The variable is an array of integers, and the item node takes the element type for its
	// output while the array pin keeps the container.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Scores"), MakeTestPinType(K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array)),
		Item->GetTargetArrayPin()));
	EXPECT_EQ(DescribePins(Item), TEXT("in Array: int []\nin Dimension 1: int\nout Output: int"));
	EXPECT_FALSE(Item->GetResultPin()->PinType.bIsReference) << "a copy is returned by value";

	// The names in braces become arguments in the order they occur, and each gets a wildcard input
	// after the two fixed pins. "{Name} has {Count} points" gives Name, then Count.
	Schema->TrySetDefaultText(*Format->GetFormatPin(), FText::FromString(TEXT("{Name} has {Count} points")));
	// The argument list is the node's own; its saved property shows it.
	const FArrayProperty* ArgumentsProperty = CastField<FArrayProperty>(Format->GetClass()->FindPropertyByName(TEXT("PinNames")));
	ASSERT_NE(ArgumentsProperty, nullptr);
	// A reference into the node's own memory, not a copy. The element type is stated here and not
	// checked by the cast above, so it has to agree with the property's declaration.
	const TArray<FName>& Arguments = *ArgumentsProperty->ContainerPtrToValuePtr<TArray<FName>>(Format);
	ASSERT_EQ(Arguments.Num(), 2);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Arguments[0].ToString())), "Name");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Arguments[1].ToString())), "Count");
	EXPECT_EQ(DescribePins(Format), TEXT("in Format: text\nout Result: text\nin Name: wildcard\nin Count: wildcard"));
	Format->ReconstructNode();
	EXPECT_NE(Format->FindPin(TEXT("Count")), nullptr) << "argument pins survive a reconstruction";
}

TEST_F(K2NodeClassesTest, ASelectOnAnEnumerationHasAnOptionPerShownEnumeratorNamedByItsDisplayName)
{
	UK2Node_Select* Select = Cast<UK2Node_Select>(Place(UK2Node_Select::StaticClass(), TEXT("Select")));
	ASSERT_NE(Select, nullptr);
	// CanCreateConnection only asks for the verdict and makes no link, so the Select is still
	// untyped afterwards. A real number can't be an index.
	EXPECT_EQ(Schema->CanCreateConnection(VariableGetter(TEXT("Ratio"), MakeTestPinType(K2::PC_Real, K2::PC_Double)), Select->GetIndexPin()).Response,
		CONNECT_RESPONSE_DISALLOW) << "the index takes only what can pick an option";
	// Gives the options a type and option 0 a wire before the index is known, so the next step has
	// something to carry over and something to drop.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Speed"), MakeTestPinType(K2::PC_Int)), OptionPinsOf(Select)[0]));
	UEnum* ScaleMethod = FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ESpawnActorScaleMethod"));
	ASSERT_NE(ScaleMethod, nullptr);

	// Wiring the enumeration in makes the options again once the editor tells the node its links changed (as a drag
	// of a wire does); the wired "Option 0" picks nothing now and goes.
	UEdGraphPin* ScaleMethodPin = VariableGetter(TEXT("ScaleMethod"), MakeTestPinType(K2::PC_Byte, NAME_None, ScaleMethod));
	ASSERT_TRUE(Schema->TryCreateConnection(ScaleMethodPin, Select->GetIndexPin()));
	// The enumeration is known as soon as the index is wired, before the options are made again;
	// those wait for the notice below.
	EXPECT_EQ(Select->GetEnum(), ScaleMethod);
	Select->NodeConnectionListChanged();
	// The enumeration has three enumerators and hides one, so two options remain, named by the
	// enumerators. They keep the integer type although the wire that brought it is gone.
	EXPECT_EQ(DescribePins(Select), TEXT("in OverrideRootScale: int\nin MultiplyWithRoot: int\nin Index: byte ESpawnActorScaleMethod\nout ReturnValue: int"))
		<< "the hidden SelectDefaultAtRuntime has no option";
	const TArray<UEdGraphPin*> Options = OptionPinsOf(Select);
	ASSERT_EQ(Options.Num(), 2);
	// The pin name is the enumerator's identifier and the friendly name its display text, which
	// here is worded differently: OverrideRootScale reads "Override Root Component Scale".
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Options[0]->PinFriendlyName.ToString())), "Override Root Component Scale");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Options[1]->PinFriendlyName.ToString())), "Multiply Scale With Root Component Scale");
	// The old wire must not be moved to the first new option just because it sat in the same
	// place.
	EXPECT_TRUE(Options[0]->LinkedTo.IsEmpty());

	// Copied and pasted, the options are listed from the enumeration again, with their display names.
	const TArray<UEdGraphNode*> Pasted = ExportAndPaste(Graph, {Select});
	ASSERT_EQ(Pasted.Num(), 1);
	EXPECT_EQ(DescribePins(Pasted[0]), DescribePins(Select));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*OptionPinsOf(Cast<UK2Node_Select>(Pasted[0]))[1]->PinFriendlyName.ToString())), "Multiply Scale With Root Component Scale");
}

TEST_F(K2NodeClassesTest, MappingEventsAreNamedByTheirMappingAndPasteBack)
{
	UK2Node_InputAction* Action = AddTestNode<UK2Node_InputAction>(Graph, 0, 0);
	// The action's name is a plain field that the title is built from, while the axis event goes
	// through Initialize, which also sets up the event it stands for.
	Action->InputActionName = TEXT("Jump");
	UK2Node_InputAxisEvent* Axis = AddTestNode<UK2Node_InputAxisEvent>(Graph, 0, 100);
	Axis->Initialize(TEXT("MoveForward"));
	EXPECT_EQ(Action->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("InputAction Jump"));
	EXPECT_EQ(DescribePins(Action), TEXT("out Pressed: exec\nout Released: exec\nout Key: struct Key"));
	EXPECT_EQ(Axis->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("InputAxis MoveForward"));
	EXPECT_EQ(DescribePins(Axis), TEXT("out OutputDelegate: delegate\nout then: exec\nout AxisValue: real/float"));
	// The member name is that of the delegate signature an axis handler must have, not that of the
	// mapping; the mapping is kept in InputAxisName.
	EXPECT_EQ(Axis->EventReference.GetMemberName(), FName(TEXT("InputAxisHandlerDynamicSignature__DelegateSignature")));
	EXPECT_TRUE(Axis->bInternalEvent);

	// The Y values 0 and 100 given above put the action first and the axis second in the result.
	const TArray<UEdGraphNode*> Pasted = ExportAndPaste(Graph, {Action, Axis});
	ASSERT_EQ(Pasted.Num(), 2);
	EXPECT_EQ(Cast<UK2Node_InputAction>(Pasted[0])->InputActionName, FName(TEXT("Jump")));
	EXPECT_EQ(Cast<UK2Node_InputAxisEvent>(Pasted[1])->InputAxisName, FName(TEXT("MoveForward")));
	EXPECT_EQ(DescribePins(Pasted[1]), DescribePins(Axis));
}

TEST_F(K2NodeClassesTest, SubsystemGettersReturnTheirClass)
{
	UClass* GameInstanceSubsystem = FindObject<UClass>(nullptr, TEXT("/Script/Engine.GameInstanceSubsystem"));
	ASSERT_NE(GameInstanceSubsystem, nullptr);
	// Checked as it was added, with no class set: the class is then chosen on an input pin and the
	// result has the general Subsystem type.
	UK2Node_GetSubsystem* Unset = AddTestNode<UK2Node_GetSubsystem>(Graph);
	EXPECT_EQ(DescribePins(Unset), TEXT("in Class: class Subsystem\nout ReturnValue: object Subsystem")) << "without a class the node takes one on a pin";
	UK2Node_GetSubsystem* Getter = AddTestNode<UK2Node_GetSubsystem>(Graph, 0, 100);
	Getter->Initialize(GameInstanceSubsystem);
	// Initialize sets the class, and making the node again drops the class input and narrows the
	// result to the class.
	Getter->ReconstructNode();
	EXPECT_EQ(DescribePins(Getter), TEXT("out ReturnValue: object GameInstanceSubsystem"));
	EXPECT_EQ(Getter->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Get Game Instance Subsystem"));
	// A single node is copied, so its position doesn't matter here. The pins depend on the class,
	// so matching pins show that the text carried it.
	const TArray<UEdGraphNode*> Pasted = ExportAndPaste(Graph, {Getter});
	ASSERT_EQ(Pasted.Num(), 1);
	EXPECT_EQ(DescribePins(Pasted[0]), DescribePins(Getter)) << "the pasted node gets the same subsystem";
}

TEST_F(K2NodeClassesTest, MaterialCommentsPasteIntoAMaterialGraph)
{
	// Comments of this kind belong to a material's graph, so the test builds a material of its own
	// and leaves the fixture's Blueprint alone.
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Temp/M_Comments")), TEXT("M_Comments"), RF_Public | RF_Standalone);
	UEdGraph* MaterialGraph = FBlueprintEditorUtils::CreateNewGraph(Material, NAME_None, UMaterialGraph::StaticClass(), UMaterialGraphSchema::StaticClass());
	// The export path names a material and graph that aren't the target, as text copied elsewhere
	// does. The paste has to go by the class and the properties and put the node in the graph it
	// is given.
	const FString Text = TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode_Comment Name=\"MaterialGraphNode_Comment_0\" ExportPath=\"/Script/UnrealEd.MaterialGraphNode_Comment'/Engine/Transient.M_Old:MaterialGraph_0.MaterialGraphNode_Comment_0'\"\n"
							  "   CommentColor=(R=0.200000,G=0.600000,B=1.000000,A=1.000000)\n"
							  "   NodePosX=-320\n"
							  "   NodePosY=-96\n"
							  "   NodeWidth=400\n"
							  "   NodeHeight=240\n"
							  "   NodeComment=\"Base colour\"\n"
							  "   NodeGuid=4C5B6A7988979695A4B3C2D1E0F01234\n"
							  "End Object\n");
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(MaterialGraph, Text, Imported);
	ASSERT_EQ(Imported.Num(), 1);
	const UMaterialGraphNode_Comment* Comment = Cast<UMaterialGraphNode_Comment>(Imported.Array()[0]);
	ASSERT_NE(Comment, nullptr);
	// A comment's title is its text, so this checks NodeComment as well.
	EXPECT_EQ(Comment->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Base colour"));
	EXPECT_EQ(Comment->NodeWidth, 400);
	EXPECT_FLOAT_EQ(Comment->CommentColor.G, 0.6f);
}

TEST_F(K2NodeClassesTest, InterfaceFunctionsAreOfferedAsMessagesToAnyObject)
{
	UBlueprint* Interface = FKismetEditorUtilities::CreateBlueprint(UInterface::StaticClass(), CreatePackage(TEXT("/Game/BPI_Usable")), TEXT("BPI_Usable"), BPTYPE_Interface,
		UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
	ASSERT_NE(Interface, nullptr);
	// Creating the object doesn't tell the registry about it. This call announces the new asset,
	// as the editor does after making one.
	FAssetRegistryModule::AssetCreated(Interface);
	UEdGraph* Use = FBlueprintEditorUtils::CreateNewGraph(Interface, TEXT("Use"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Interface, Use, true, nullptr);
	// The function graph is added first, so the compile gives the interface's class the function
	// "Use". The action lookup below comes after it.
	FKismetEditorUtilities::CompileBlueprint(Interface);
	ASSERT_EQ(Interface->Status, BS_UpToDate);

	UBlueprintNodeSpawner* Spawner = nullptr;
	// Actions of a Blueprint asset are filed under the asset itself, not under a node class, which
	// is why FindNodeSpawner can't be used.
	const FBlueprintActionDatabase::FActionList* InterfaceActions = FBlueprintActionDatabase::Get().GetAllActions().Find(FObjectKey(Interface));
	for (UBlueprintNodeSpawner* Candidate : InterfaceActions ? *InterfaceActions : FBlueprintActionDatabase::FActionList())
	{
		Spawner = Candidate->PrimeDefaultUiSpec().MenuName.ToString() == TEXT("Use (Message)") ? Candidate : Spawner;
	}
	ASSERT_NE(Spawner, nullptr);
	UK2Node_Message* Message = Cast<UK2Node_Message>(Spawner->Invoke(Graph, {}, FVector2D()));
	ASSERT_NE(Message, nullptr);
	// The second part of the title names the interface, with the asset name BPI_Usable shown as
	// "BPI Usable".
	EXPECT_EQ(Message->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Use (Message)\nTarget is BPI Usable"));
	EXPECT_EQ(Message->FindPinChecked(K2::PN_Self)->PinType.PinSubCategoryObject.Get(), UObject::StaticClass()) << "a message goes to any object";
	// AActor has nothing to do with the interface, and the wire must still be accepted, because
	// the target pin is typed as a plain object.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Other"), MakeTestPinType(K2::PC_Object, NAME_None, AActor::StaticClass())), Message->FindPinChecked(K2::PN_Self)));
	EXPECT_EQ(CompileErrors(), 0);
	// TearDown unloads the fixture's package and not this one, so the test does it itself, after
	// the compile that still needs the interface.
	UnloadTestPackage(TEXT("/Game/BPI_Usable"));
}

TEST_F(K2NodeClassesTest, StructMembersTheEditorHidGetNoPinAndComeBackWhenShown)
{
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D/EngineMakeBreakStructGraph.t3d"))));
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	// A hidden member has no pin record in the text, and that alone must not lead to a warning.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Imported.Num(), 2);
	UK2Node_MakeStruct* Make = FindImported<UK2Node_MakeStruct>(Imported);
	UK2Node_BreakStruct* Break = FindImported<UK2Node_BreakStruct>(Imported);
	ASSERT_TRUE(Make && Break);
	EXPECT_TRUE(Make->bMadeAfterOverridePinRemoval);
	EXPECT_TRUE(Break->bMadeAfterOverridePinRemoval);
	// The two nodes hide different members: the make lacks Scale3D and the break lacks Rotation. A
	// fault that mixed up the nodes' settings would show here.
	EXPECT_EQ(DescribePins(Make), TEXT("out Transform: struct Transform\nin Rotation: struct Quat\nin Translation: struct Vector"));
	EXPECT_EQ(DescribePins(Break), TEXT("in Transform: struct Transform\nout Translation: struct Vector\nout Scale3D: struct Vector"));
	// The structure is passed on whole, so the wire is valid although the two nodes show different
	// members.
	EXPECT_EQ(Make->FindPinChecked(TEXT("Transform"))->LinkedTo, TArray<UEdGraphPin*>{Break->FindPinChecked(TEXT("Transform"))});
	EXPECT_EQ(CompileErrors(), 0);

	// The choice travels with the node's text, and a member shown again gets its pin back with its default.
	const TArray<UEdGraphNode*> Pasted = ExportAndPaste(Graph, {Make});
	ASSERT_EQ(Pasted.Num(), 1);
	EXPECT_EQ(DescribePins(Pasted[0]), DescribePins(Make));
	UK2Node_MakeStruct* Copy = Cast<UK2Node_MakeStruct>(Pasted[0]);
	// There is one entry per member, shown or not, in the structure's order: Rotation,
	// Translation, Scale3D. Index 2 is thus the hidden Scale3D.
	ASSERT_EQ(Copy->ShowPinForProperties.Num(), 3);
	Copy->ShowPinForProperties[2].bShowPin = true;
	// Changing the flag alone makes no pin; the pins follow the flags when the node is made again.
	Copy->ReconstructNode();
	ASSERT_NE(Copy->FindPin(TEXT("Scale3D")), nullptr);
	EXPECT_EQ(Copy->FindPin(TEXT("Scale3D"))->DefaultValue, TEXT("1.000000,1.000000,1.000000")) << "a vector's default in the editor's text form";
	EXPECT_EQ(Copy->ShowPinForProperties.Num(), 3) << "entries are kept per member, not added again";
}

// Node text as the editor copies it, for nodes whose pins a paste must keep as written rather than make anew.
TEST_F(K2NodeClassesTest, EveryPinOfNodeTextInTheEditorsFormIsKeptWithItsIdTypeAndLinks)
{
	struct FCase
	{
		// One or more complete node blocks. Links between them are written at both ends and use
		// the ids in the text.
		FString Text;
		/** The pins of the node of this name after the paste. */
		const TCHAR* Node;
		// In DescribePins' form, for the named node only; other nodes of the row are checked
		// through their ids and links.
		const TCHAR* Pins;
		/** What the compile reports (errors only; empty for none). */
		const TCHAR* Errors;
		// Printed as the trace when the row fails.
		const char* Why;
	};
	// Each text starts as an FString so that the literals after it are joined with +. The ids
	// begin with D1 to D5 by row, so a pin found by id can be told to a row at a glance.
	const FCase Cases[] = {
		{FString(TEXT("Begin Object Class=/Script/InputBlueprintNodes.K2Node_InputDebugKey Name=\"K2Node_InputDebugKey_0\"\n"))
				+ TEXT("   InputKey=SpaceBar\n")
				+ TEXT("   CustomProperties Pin (PinId=D1000000000000000000000000000001,PinName=\"Pressed\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D1000000000000000000000000000002,PinName=\"Released\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D1000000000000000000000000000003,PinName=\"ActionValue\",Direction=\"EGPD_Output\",PinType.PinCategory=\"struct\",")
				+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'/Script/EnhancedInput.InputActionValue'\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D1000000000000000000000000000004,PinName=\"Key\",Direction=\"EGPD_Output\",PinType.PinCategory=\"struct\",")
				+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'/Script/InputCore.Key'\",)\n")
				+ TEXT("End Object\n"),
			TEXT("K2Node_InputDebugKey_0"), TEXT("out Pressed: exec\nout Released: exec\nout ActionValue: struct InputActionValue\nout Key: struct Key"), TEXT(""),
			"Debug Key gives the key it fired for"},
		{FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_ForEachElementInEnum Name=\"K2Node_ForEachElementInEnum_0\"\n"))
				+ TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/Engine.EEndPlayReason'\"\n")
				+ TEXT("   CustomProperties Pin (PinId=D2000000000000000000000000000001,PinName=\"execute\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D2000000000000000000000000000002,PinName=\"SkipHidden\",PinType.PinCategory=\"bool\",DefaultValue=\"false\",")
				+ TEXT("AutogeneratedDefaultValue=\"true\",bAdvancedView=True,)\n")
				+ TEXT("   CustomProperties Pin (PinId=D2000000000000000000000000000003,PinName=\"LoopBody\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D2000000000000000000000000000004,PinName=\"EnumValue\",Direction=\"EGPD_Output\",PinType.PinCategory=\"byte\",")
				+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/Engine.EEndPlayReason'\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D2000000000000000000000000000005,PinName=\"then\",PinFriendlyName=NSLOCTEXT(\"K2Node\", \"Completed\", \"Completed\"),")
				+ TEXT("Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("End Object\n"),
			TEXT("K2Node_ForEachElementInEnum_0"), TEXT("in execute: exec\nin SkipHidden: bool\nout LoopBody: exec\nout EnumValue: byte EEndPlayReason\nout then: exec"),
			TEXT(""), "For Each Element In Enum takes whether to skip the hidden enumerators"},
		{FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n"))
				+ TEXT("   VariableReference=(MemberName=\"Speed\",bSelfContext=True)\n")
				+ TEXT("   CustomProperties Pin (PinId=D3000000000000000000000000000001,PinName=\"Speed\",Direction=\"EGPD_Output\",PinType.PinCategory=\"real\",")
				+ TEXT("PinType.PinSubCategory=\"double\",LinkedTo=(K2Node_PromotableOperator_0 D3000000000000000000000000000012,),)\n")
				+ TEXT("   CustomProperties Pin (PinId=D3000000000000000000000000000002,PinName=\"self\",") + SelfTargetPin + TEXT(")\n")
				+ TEXT("End Object\n")
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_PromotableOperator Name=\"K2Node_PromotableOperator_0\"\n")
				+ TEXT("   bDefaultsToPureFunc=True\n")
				+ TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"Greater_DoubleDouble\")\n")
				+ TEXT("   CustomProperties Pin (PinId=D3000000000000000000000000000012,PinName=\"A\",PinType.PinCategory=\"real\",PinType.PinSubCategory=\"double\",")
				+ TEXT("LinkedTo=(K2Node_VariableGet_0 D3000000000000000000000000000001,),)\n")
				+ TEXT("   CustomProperties Pin (PinId=D3000000000000000000000000000013,PinName=\"B\",PinType.PinCategory=\"real\",PinType.PinSubCategory=\"double\",")
				+ TEXT("DefaultValue=\"0.0\",AutogeneratedDefaultValue=\"0.0\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D3000000000000000000000000000014,PinName=\"ReturnValue\",Direction=\"EGPD_Output\",PinType.PinCategory=\"bool\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D3000000000000000000000000000015,PinName=\"ErrorTolerance\",PinType.PinCategory=\"\",PinType.PinSubCategory=\"\",bHidden=True,)\n")
				+ TEXT("End Object\n"),
			TEXT("K2Node_PromotableOperator_0"),
			TEXT("in A: real/double\nin B: real/double\nout ReturnValue: bool\nin ErrorTolerance: None (hidden)"),
			TEXT(""),
			"a comparison keeps the tolerance the text wrote, of no type; the Get of a member the Blueprint lacks keeps its type"},
		{FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_1\"\n"))
				+ TEXT("   VariableReference=(MemberName=\"Slack\",bSelfContext=True)\n")
				+ TEXT("   CustomProperties Pin (PinId=D4000000000000000000000000000001,PinName=\"Slack\",Direction=\"EGPD_Output\",PinType.PinCategory=\"real\",")
				+ TEXT("PinType.PinSubCategory=\"float\",LinkedTo=(K2Node_PromotableOperator_1 D4000000000000000000000000000015,),)\n")
				+ TEXT("   CustomProperties Pin (PinId=D4000000000000000000000000000002,PinName=\"self\",") + SelfTargetPin + TEXT(")\n")
				+ TEXT("End Object\n")
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_PromotableOperator Name=\"K2Node_PromotableOperator_1\"\n")
				+ TEXT("   bDefaultsToPureFunc=True\n")
				+ TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"EqualEqual_VectorVector\")\n")
				+ TEXT("   CustomProperties Pin (PinId=D4000000000000000000000000000012,PinName=\"A\",PinType.PinCategory=\"struct\",")
				+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.Vector'\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D4000000000000000000000000000013,PinName=\"B\",PinType.PinCategory=\"struct\",")
				+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.Vector'\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D4000000000000000000000000000014,PinName=\"ReturnValue\",Direction=\"EGPD_Output\",PinType.PinCategory=\"bool\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D4000000000000000000000000000015,PinName=\"ErrorTolerance\",PinType.PinCategory=\"real\",PinType.PinSubCategory=\"float\",")
				+ TEXT("LinkedTo=(K2Node_VariableGet_1 D4000000000000000000000000000001,),)\n")
				+ TEXT("End Object\n"),
			TEXT("K2Node_PromotableOperator_1"),
			TEXT("in A: struct Vector\nin B: struct Vector\nout ReturnValue: bool\nin ErrorTolerance: real/float"),
			TEXT(""),
			"vector equality keeps its wired tolerance"},
		{FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableSet Name=\"K2Node_VariableSet_0\"\n"))
				+ TEXT("   VariableReference=(MemberName=\"Health\",bSelfContext=True)\n")
				+ TEXT("   CustomProperties Pin (PinId=D5000000000000000000000000000001,PinName=\"execute\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D5000000000000000000000000000002,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D5000000000000000000000000000003,PinName=\"Health\",PinType.PinCategory=\"int\",DefaultValue=\"5\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D5000000000000000000000000000004,PinName=\"Output_Get\",Direction=\"EGPD_Output\",PinType.PinCategory=\"int\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=D5000000000000000000000000000005,PinName=\"self\",") + SelfTargetPin + TEXT(")\n")
				+ TEXT("End Object\n"),
			TEXT("K2Node_VariableSet_0"), TEXT("in execute: exec\nout then: exec\nin Health: int\nout Output_Get: int\nin self: object BP_Nodes_C (hidden)"),
			TEXT(""),
			"the Set of a member the Blueprint lacks keeps the types of both its value pins"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A new capture for each row, so warnings of one import aren't counted against another.
		FLogCapture Log;
		TSet<UEdGraphNode*> Imported;
		// Starts at a value no count can have, so finding 0 afterwards shows that the import set
		// it.
		int32 Skipped = -1;
		FEdGraphUtilities::ImportNodesFromText(Graph, Case.Text, Imported, Skipped);
		EXPECT_EQ(Skipped, 0);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
		const TArray<UEdGraphNode*> Nodes = Imported.Array();
		// The paste must keep the names the text gives, since the node is found by its name.
		// FindByPredicate returns a pointer to the array element, itself a pointer, or null when
		// no node has the name.
		const UEdGraphNode* const* Node = Nodes.FindByPredicate([&Case](const UEdGraphNode* Each) { return Each->GetName() == Case.Node; });
		ASSERT_NE(Node, nullptr);
		EXPECT_STREQ(TCHAR_TO_UTF8(*DescribePins(*Node)), TCHAR_TO_UTF8(Case.Pins));

		const TArray<FWrittenPin> Written = ReadWrittenPins(Case.Text);
		int32 NumPins = 0;
		for (const UEdGraphNode* Each : Nodes)
		{
			NumPins += Each->Pins.Num();
		}
		// Taken together with the loop below, which finds a pin for each written id, equal numbers
		// mean that the text's records and the pasted pins match one to one.
		EXPECT_EQ(NumPins, Written.Num()) << "no pin the text lacks";
		for (const FWrittenPin& Pin : Written)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*Pin.PinId.ToString()));
			const UEdGraphPin* Pasted = FindPinById(Nodes, Pin.PinId);
			ASSERT_NE(Pasted, nullptr) << "the pin keeps the id the text gives it";
			// An orphaned pin is one the node holds on to although its class no longer makes it.
			// The pins here have to be proper pins of the node.
			EXPECT_FALSE(Pasted->bOrphanedPin);
			TArray<FGuid> LinkedIds;
			for (const UEdGraphPin* Linked : Pasted->LinkedTo)
			{
				LinkedIds.Add(Linked->PinId);
			}
			// Compares ids in order. The rows with wires write each link on both pins, so both
			// directions are covered.
			EXPECT_EQ(LinkedIds, Pin.LinkedIds);
		}
		// Nothing runs the pasted nodes: the compile leaves them out, those naming a member the Blueprint lacks too.
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		TArray<FString> Errors;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			// Only errors are collected, unlike in CompileErrors, so a warning about a pasted node
			// doesn't fail the row.
			if (Message->GetSeverity() == EMessageSeverity::Error)
			{
				Errors.Add(Message->ToText().ToString());
			}
		}
		EXPECT_STREQ(TCHAR_TO_UTF8(*FString::Join(Errors, TEXT("\n"))), TCHAR_TO_UTF8(Case.Errors));
		for (UEdGraphNode* Each : Nodes)
		{
			// Clears the graph for the next row, which would otherwise be compiled together with
			// these nodes. Nodes is an array of its own, so it is not disturbed while the graph
			// shrinks.
			Each->DestroyNode();
		}
	}
}

TEST_F(K2NodeClassesTest, ATunnelMakesItsUserPinsOnlyInTheDirectionsItCanHave)
{
	// Tunnels are the entry and exit nodes of such a graph, so they are pasted into a macro of the
	// Blueprint and not into its event graph.
	UEdGraph* Macro = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Relay"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddMacroGraph(Blueprint, Macro, true, nullptr);
	// Writes one user pin record of integer type. A null Direction leaves the DesiredPinDirection
	// field out altogether, which is the "no chosen direction" the cases speak of.
	const auto UserPin = [](const TCHAR* Name, const TCHAR* Direction) {
		return FString::Printf(TEXT("   CustomProperties UserDefinedPin (PinName=\"%s\",PinType=(PinCategory=\"int\")%s)\n"), Name,
			*FString(Direction ? FString(TEXT(",DesiredPinDirection=")) + Direction : FString()));
	};
	struct FCase
	{
		const char* Why;
		/** The tunnel's own lines, before its id. */
		const TCHAR* Settings;
		// The user pin records, in the order in which the pins are expected to be made.
		FString UserPins;
		/** The pins the tunnel has once made again, one a line. */
		const char* Pins;
	};
	// The last row shows the difference that bIsEditable makes. In the first row the input "Stray"
	// is left out; with the same two pins and editing off it is made, and as an output, since the
	// tunnel takes nothing else.
	const FCase Cases[] = {
		{"an entry takes outputs; an input the user asked for is not made", TEXT("   bCanHaveOutputs=True\n"),
			UserPin(TEXT("Count"), TEXT("EGPD_Output")) + UserPin(TEXT("Stray"), TEXT("EGPD_Input")), "out Count: int"},
		{"an exit takes inputs; an output the user asked for is not made", TEXT("   bCanHaveInputs=True\n"),
			UserPin(TEXT("Total"), TEXT("EGPD_Input")) + UserPin(TEXT("Stray"), TEXT("EGPD_Output")), "in Total: int"},
		{"a pin of no chosen direction is an input where the tunnel takes inputs, else an output", TEXT("   bCanHaveOutputs=True\n"),
			UserPin(TEXT("Count"), nullptr), "out Count: int"},
		{"a tunnel taking both makes a pin of no chosen direction an input", TEXT("   bCanHaveInputs=True\n   bCanHaveOutputs=True\n"),
			UserPin(TEXT("Count"), nullptr), "in Count: int"},
		{"a tunnel the user may not edit makes every pin, in the direction it can have", TEXT("   bCanHaveOutputs=True\n   bIsEditable=False\n"),
			UserPin(TEXT("Count"), TEXT("EGPD_Output")) + UserPin(TEXT("Stray"), TEXT("EGPD_Input")), "out Count: int\nout Stray: int"},
	};
	// Makes the node names, K2Node_Tunnel_10 to K2Node_Tunnel_14, and the last digit of the ids
	// differ between rows, because the tunnels stay in the macro. The id has room for one digit,
	// so the table can't go past ten rows.
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Tunnel Name=\"K2Node_Tunnel_%d\"\n"), 10 + Index) + Case.Settings
			+ FString::Printf(TEXT("   NodeGuid=F000000000000000000000000000000%d\n"), Index) + Case.UserPins + TEXT("End Object\n");
		++Index;
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Macro, Text);
		ASSERT_EQ(Pasted.Num(), 1);
		UK2Node_Tunnel* Tunnel = Cast<UK2Node_Tunnel>(*Pasted.CreateConstIterator());
		ASSERT_NE(Tunnel, nullptr);
		// Expectations are for the pins the tunnel makes from its settings, not for what the paste
		// alone leaves on it.
		Tunnel->ReconstructNode();
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(Tunnel))), Case.Pins);

		// Copied again, the tunnel's settings and every user pin are written as the text has them, those not made too.
		TArray<FString> Expected = NodeTextTest::LinesWithoutToolTips(Text).FilterByPredicate([](const FString& Line)
			{ return Line.StartsWith(TEXT("   "), ESearchCase::CaseSensitive) && !Line.Contains(TEXT("NodeGuid="), ESearchCase::CaseSensitive); });
		// Expected holds the indented lines of the text, that is the settings and user pins,
		// without the node's id. The Begin and End lines start at the margin and drop out. User
		// pins that got no real pin are still in it and must be written.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::LinesNotWrittenBack(Expected, NodeTextTest::ExportText({Tunnel})))), "");
	}
}

TEST_F(K2NodeClassesTest, AUserPinAddedInsideACollapsedGraphGivesItsNodeThePinOfTheOtherDirection)
{
	UK2Node_Composite* Collapsed = Cast<UK2Node_Composite>(AddTestNode<UK2Node_Composite>(Graph));
	ASSERT_NE(Collapsed, nullptr);
	// The argument chooses the side: true gives the tunnel where values come into the inner graph,
	// false the one where they leave it.
	UK2Node_Tunnel* Entry = Collapsed->GetBoundTunnel(true);
	UK2Node_Tunnel* Exit = Collapsed->GetBoundTunnel(false);
	ASSERT_TRUE(Entry && Exit);
	// An input asked of the entry, which takes outputs only, is made an output: the collapsed node takes it in.
	Entry->CreateUserDefinedPin(TEXT("Count"), MakeTestPinType(K2::PC_Int), EGPD_Input);
	// The exit takes inputs, so this request already has the direction the pin ends up with.
	Exit->CreateUserDefinedPin(TEXT("Total"), MakeTestPinType(K2::PC_Int), EGPD_Input);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(Entry))), "out Count: int");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(Exit))), "in Total: int");
	// Directions are mirrored across the border: the entry hands Count out into the inner graph,
	// so the outer node takes it in, and the Total that goes into the exit comes out of the node.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(Collapsed))), "in Count: int\nout Total: int") << "the node has the pins before it is made again";
	// The same pins must result when they are derived from the two tunnels afresh, with none lost
	// or doubled.
	Collapsed->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(Collapsed))), "in Count: int\nout Total: int");
}

TEST_F(K2NodeClassesTest, ASwitchOnEnumMatchesCasesWrittenUnderAnotherFormOfTheirNameByValue)
{
	// Writes the record of one exec output. Links is inserted as it stands, so it has to carry its
	// own closing comma.
	const auto CasePin = [](const TCHAR* Id, const TCHAR* Name, const TCHAR* Links) {
		return FString::Printf(TEXT("   CustomProperties Pin (PinId=%s,PinName=\"%s\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",%s)\n"), Id, Name, Links);
	};
	struct FCase
	{
		const char* Why;
		/** The wired case's name as the text writes it. */
		const TCHAR* WrittenName;
		/** The case that takes the wire once the node is made again. */
		const TCHAR* Case;
	};
	// Each row writes a name that differs from the plain pin name, so a match by pin name alone
	// would leave the wire behind on an orphan.
	const FCase Cases[] = {
		{"the enumerator's name with its enumeration's namespace", TEXT("EEndPlayReason::Quit"), TEXT("Quit")},
		{"a namespace the enumeration had under an older name", TEXT("EOldEndPlayReason::LevelTransition"), TEXT("LevelTransition")},
		{"an older namespace in other letter cases", TEXT("eoldendplayreason::removedfromworld"), TEXT("RemovedFromWorld")},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Names are numbered by row because earlier nodes stay in the graph; the links in the text
		// refer to nodes by these names.
		const FString Switch = FString::Printf(TEXT("K2Node_SwitchEnum_%d"), Index);
		const FString Gate = FString::Printf(TEXT("K2Node_MultiGate_%d"), Index);
		++Index;
		// Switch on EEndPlayReason, its case wired to a MultiGate's input
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_SwitchEnum Name=\"%s\"\n"), *Switch)
			+ TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/Engine.EEndPlayReason'\"\n   bHasDefaultPin=False\n   NodeGuid=E0000000000000000000000000000000\n")
			+ TEXT("   CustomProperties Pin (PinId=E0000000000000000000000000000001,PinName=\"execute\",PinType.PinCategory=\"exec\",)\n")
			+ TEXT("   CustomProperties Pin (PinId=E0000000000000000000000000000002,PinName=\"Selection\",PinType.PinCategory=\"byte\",")
			+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/Engine.EEndPlayReason'\",DefaultValue=\"Destroyed\",)\n")
			+ TEXT("   CustomProperties Pin (PinId=E0000000000000000000000000000003,PinName=\"NotEqual_ByteByte\",PinType.PinCategory=\"object\",")
			+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",DefaultObject=\"/Script/Engine.Default__KismetMathLibrary\",")
			+ TEXT("bHidden=True,bNotConnectable=True,bDefaultValueIsReadOnly=True,)\n")
			+ CasePin(TEXT("E0000000000000000000000000000004"), Case.WrittenName, *FString::Printf(TEXT("LinkedTo=(%s F0000000000000000000000000000001,),"), *Gate))
			+ TEXT("End Object\n")
			+ FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MultiGate Name=\"%s\"\n   NodeGuid=F0000000000000000000000000000000\n"), *Gate)
			+ FString::Printf(TEXT("   CustomProperties Pin (PinId=F0000000000000000000000000000001,PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(%s E0000000000000000000000000000004,),)\n"),
				*Switch)
			+ TEXT("End Object\n");
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
		UK2Node_SwitchEnum* SwitchNode = FindImported<UK2Node_SwitchEnum>(Pasted);
		UK2Node_MultiGate* GateNode = FindImported<UK2Node_MultiGate>(Pasted);
		ASSERT_TRUE(SwitchNode && GateNode);
		// The text gives the switch a single case, under its old name. Making the node again
		// creates the cases from the enumeration and has to move the wire to the right one.
		SwitchNode->ReconstructNode();
		const UEdGraphPin* Wired = SwitchNode->FindPinChecked(Case.Case);
		EXPECT_EQ(Wired->LinkedTo, TArray<UEdGraphPin*>{GateNode->GetExecPin()}) << "the wire moves to the case of that value";
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Wired->PinId.ToString())), "E0000000000000000000000000000004") << "and the case keeps the pin's id";
		EXPECT_FALSE(SwitchNode->Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->bOrphanedPin; })) << "no orphaned pin is left";
		// The text has bHasDefaultPin=False, so there is no Default output: 3 fixed pins and 5
		// cases make 8.
		EXPECT_EQ(SwitchNode->Pins.Num(), 8) << "the exec, selection and comparison pins and the five cases";
	}
}

TEST_F(K2NodeClassesTest, AFormatTextArgumentWrittenAsATextGetsItFromAMakeLiteralTextOnceMadeAgain)
{
	struct FCase
	{
		const char* Why;
		/** The "Name" argument's fields after its name, as an older editor wrote them. */
		const TCHAR* Argument;
		/** The text the Make Literal Text wired into the argument holds, or null when none is added. */
		const char* Literal;
		/** The argument's type once made again. */
		const char* Type;
	};
	// The two rows differ in DefaultTextValue alone. A text must be moved out of the argument into
	// a node of its own; without one there is nothing to keep, so no node is added and the
	// argument becomes a wildcard.
	const FCase Cases[] = {
		{"an unwired text argument holding a text", TEXT("PinType.PinCategory=\"text\",DefaultTextValue=NSLOCTEXT(\"Quests\", \"Hero\", \"Ayla\"),"), "Ayla", "text"},
		{"an unwired text argument with no text stays a wildcard", TEXT("PinType.PinCategory=\"text\","), nullptr, "wildcard"},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Index is raised here, within the name, as the Format Text of the first row is still in
		// the graph when the second is pasted.
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_FormatText Name=\"K2Node_FormatText_%d\"\n"), Index++)
			+ TEXT("   PinNames(0)=\"Name\"\n   NodePosX=400\n   NodePosY=200\n   NodeGuid=C1000000000000000000000000000000\n")
			+ TEXT("   CustomProperties Pin (PinId=C1000000000000000000000000000001,PinName=\"Format\",PinType.PinCategory=\"text\",DefaultTextValue=INVTEXT(\"Hello {Name}\"),)\n")
			+ TEXT("   CustomProperties Pin (PinId=C1000000000000000000000000000002,PinName=\"Result\",Direction=\"EGPD_Output\",PinType.PinCategory=\"text\",)\n")
			+ TEXT("   CustomProperties Pin (PinId=C1000000000000000000000000000003,PinName=\"Name\",") + Case.Argument + TEXT(")\n")
			+ TEXT("End Object\n");
		// Counted before the paste. Nodes of earlier rows are included, so the checks below look
		// at the growth and not at the total.
		const int32 NodesBefore = Graph->Nodes.Num();
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
		UK2Node_FormatText* Format = FindImported<UK2Node_FormatText>(Pasted);
		ASSERT_NE(Format, nullptr);
		// Made again twice on purpose: the second pass finds the argument already wired and must
		// not add another literal.
		Format->ReconstructNode();
		Format->ReconstructNode();
		const UEdGraphPin* Argument = Format->FindPinChecked(TEXT("Name"));
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Argument->PinType.PinCategory.ToString())), Case.Type);
		EXPECT_TRUE(Argument->DefaultTextValue.IsEmpty()) << "the argument gives up its text";
		if (!Case.Literal)
		{
			EXPECT_TRUE(Argument->LinkedTo.IsEmpty());
			// The one new node is the pasted Format Text itself.
			EXPECT_EQ(Graph->Nodes.Num(), NodesBefore + 1);
			continue;
		}
		EXPECT_EQ(Graph->Nodes.Num(), NodesBefore + 2) << "one Make Literal Text, however often the node is made again";
		ASSERT_EQ(Argument->LinkedTo.Num(), 1);
		// The literal is reached through the wire, which shows that it feeds the argument and
		// wasn't merely added to the graph.
		const UK2Node_CallFunction* Literal = Cast<UK2Node_CallFunction>(Argument->LinkedTo[0]->GetOwningNode());
		ASSERT_NE(Literal, nullptr);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Literal->GetFunctionName().ToString())), "MakeLiteralText");
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Argument->LinkedTo[0]->PinName.ToString())), "ReturnValue");
		// The text puts the Format Text at X 400 and Y 200, so the literal is expected 300 to the
		// left and 60 down: 100 and 260.
		EXPECT_EQ(Literal->NodePosX, 100) << "to the left of the Format Text";
		EXPECT_EQ(Literal->NodePosY, 260) << "a row below its top";
		const FText& Value = Literal->FindPinChecked(TEXT("Value"))->DefaultTextValue;
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Value.ToString())), Case.Literal);
	}
}

TEST_F(K2NodeClassesTest, MemberPinsOfABlueprintStructureCarryTheMembersIdAndKeepTheirWiresWhenItIsRenamed)
{
	// [Make S_Hero] -> [Break S_Hero] Health -> [Set Count]
	UUserDefinedStruct* Hero = FStructureEditorUtils::CreateUserDefinedStruct(Blueprint->GetOutermost(), TEXT("S_Hero"), RF_Public);
	// The structure is created in the Blueprint's own package, so the save and reload near the end
	// carries it along.
	ASSERT_TRUE(FStructureEditorUtils::AddVariable(Hero, MakeTestPinType(K2::PC_Int)));
	// Last() is the member just added. Its id is read before the renames because it is what stays
	// the same through them.
	const FGuid HealthId = FStructureEditorUtils::GetVarDesc(Hero).Last().VarGuid;
	ASSERT_TRUE(FStructureEditorUtils::RenameVariable(Hero, HealthId, TEXT("Health")));
	UK2Node_MakeStruct* Make = AddEmptyTestNode<UK2Node_MakeStruct>(Graph);
	UK2Node_BreakStruct* Break = AddEmptyTestNode<UK2Node_BreakStruct>(Graph);
	// These nodes are added without pins, so the structure can be set first and the pins made
	// once, with nothing to carry over from an earlier state.
	for (UK2Node_StructOperation* Node : TArray<UK2Node_StructOperation*>{Make, Break})
	{
		Node->StructType = Hero;
		Node->AllocateDefaultPins();
	}
	// Digits is the form without hyphens or braces, as ids are written in node text.
	const FString Id = HealthId.ToString(EGuidFormats::Digits);
	for (const UEdGraphNode* Node : TArray<const UEdGraphNode*>{Make, Break})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Node->GetName()));
		EXPECT_EQ(Node->FindPinChecked(TEXT("Health"))->PersistentGuid, HealthId);
		EXPECT_NE(NodeTextTest::ExportText({const_cast<UEdGraphNode*>(Node)}).Find(TEXT("PinName=\"Health\"")), INDEX_NONE);
		EXPECT_NE(NodeTextTest::ExportText({const_cast<UEdGraphNode*>(Node)}).Find(TEXT("PersistentGuid=") + Id, ESearchCase::CaseSensitive), INDEX_NONE)
			<< "the copy writes the member's id";
	}
	// The pin that carries the whole structure is named after the structure, not after a member,
	// so the rename below doesn't affect it.
	ASSERT_TRUE(Schema->TryCreateConnection(Make->FindPinChecked(TEXT("S_Hero")), Break->FindPinChecked(TEXT("S_Hero"))));
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Count"), MakeTestPinType(K2::PC_Int));
	UK2Node_VariableSet* Set = AddEmptyTestNode<UK2Node_VariableSet>(Graph);
	Set->VariableReference.SetSelfMember(TEXT("Count"));
	// The same order as for the structure nodes: the reference is set before the pins are made, so
	// the value pin is named Count and is an integer.
	Set->AllocateDefaultPins();
	ASSERT_TRUE(Schema->TryCreateConnection(Break->FindPinChecked(TEXT("Health")), Set->FindPinChecked(TEXT("Count"))));

	// Renamed, the member's pins take the new name and keep their ids and wires.
	ASSERT_TRUE(FStructureEditorUtils::RenameVariable(Hero, HealthId, TEXT("Vitality")));
	// Pins still carry the old name until their node is made again. The old Health pin and the new
	// Vitality pin share no name, so the member's id is what can link them and bring the wire
	// across.
	Make->ReconstructNode();
	Break->ReconstructNode();
	EXPECT_EQ(Break->FindPin(TEXT("Health")), nullptr) << "no orphan of the old name is kept";
	const UEdGraphPin* Vitality = Break->FindPinChecked(TEXT("Vitality"));
	// The wire still leads to the same pin of the Set node, which wasn't touched by the rename.
	EXPECT_EQ(Vitality->LinkedTo, TArray<UEdGraphPin*>{Set->FindPinChecked(TEXT("Count"))});
	EXPECT_EQ(Vitality->PersistentGuid, HealthId);
	EXPECT_EQ(Make->FindPinChecked(TEXT("Vitality"))->PersistentGuid, HealthId);

	// Saved and loaded, the pins keep the id, and made again they still have it and their wire.
	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	// From here on the nodes are looked up in the reloaded Blueprint; Make, Break and Set belong
	// to the one from before the save.
	UK2Node_BreakStruct* LoadedBreak = FindTestNode<UK2Node_BreakStruct>(FBlueprintEditorUtils::FindEventGraph(Reloaded));
	ASSERT_NE(LoadedBreak, nullptr);
	EXPECT_EQ(LoadedBreak->FindPinChecked(TEXT("Vitality"))->PersistentGuid, HealthId);
	// The id read from disk has to be as good as the one in memory: a reconstruction after loading
	// must again match the pin and keep its one wire.
	LoadedBreak->ReconstructNode();
	EXPECT_EQ(LoadedBreak->FindPinChecked(TEXT("Vitality"))->PersistentGuid, HealthId);
	EXPECT_EQ(LoadedBreak->FindPinChecked(TEXT("Vitality"))->LinkedTo.Num(), 1);
}

TEST_F(K2NodeClassesTest, APromotableOperatorTakesAddedInputsOfTheHighestTypeWiredUnlessItIsAComparison)
{
	// Added once before the loop, because two rows read Lives and VariableGetter would add the
	// variable each time.
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Lives"), MakeTestPinType(K2::PC_Int));
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Speed"), MakeTestPinType(K2::PC_Real, K2::PC_Double));
	const struct
	{
		const TCHAR* MenuName;
		/** The variables wired into A and B, none for an unwired input. */
		const TCHAR* IntoA;
		const TCHAR* IntoB;
		/** The added input's type ("category[/sub-category]"), empty when none is added. */
		const char* AddedType;
	} Cases[] = {
		{TEXT("Add"), nullptr, nullptr, "wildcard"},
		{TEXT("Add"), TEXT("Lives"), nullptr, "int"},
		{TEXT("Multiply"), nullptr, TEXT("Speed"), "real/double"},
		{TEXT("Greater ( > )"), TEXT("Lives"), nullptr, ""},
		{TEXT("Equal ( == )"), nullptr, nullptr, ""},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s %s %s"), Case.MenuName, Case.IntoA ? Case.IntoA : TEXT("-"), Case.IntoB ? Case.IntoB : TEXT("-"))));
		UK2Node_PromotableOperator* Operator = Cast<UK2Node_PromotableOperator>(Place(UK2Node_PromotableOperator::StaticClass(), Case.MenuName));
		ASSERT_NE(Operator, nullptr);
		// Pairs a variable name with the input it goes into. A null name stands for an input left
		// unwired and is skipped.
		for (const TPair<const TCHAR*, const TCHAR*> Wire : {TPair<const TCHAR*, const TCHAR*>(Case.IntoA, TEXT("A")), TPair<const TCHAR*, const TCHAR*>(Case.IntoB, TEXT("B"))})
		{
			if (Wire.Key)
			{
				UK2Node_VariableGet* Get = AddTestNode<UK2Node_VariableGet>(Graph);
				Get->VariableReference.SetSelfMember(Wire.Key);
				Get->ReconstructNode();
				ASSERT_TRUE(Schema->TryCreateConnection(Get->FindPinChecked(Wire.Key), Operator->FindPinChecked(Wire.Value)));
			}
		}
		// Rows that name a type expect an input to be added; the two comparisons expect to be
		// refused.
		const bool bAdds = *Case.AddedType != 0;
		EXPECT_EQ(Operator->CanAddPin(), bAdds);
		const int32 PinsBefore = Operator->Pins.Num();
		// Called even when CanAddPin says no, to show that a refused request leaves the pins as
		// they were.
		Operator->AddInputPin();
		ASSERT_EQ(Operator->Pins.Num(), PinsBefore + (bAdds ? 1 : 0));
		if (bAdds)
		{
			const UEdGraphPin* C = Operator->FindPinChecked(TEXT("C"));
			// Put together in the way the table writes it: "int" without a sub-category,
			// "real/double" with one.
			const FString Type = C->PinType.PinCategory.ToString() + (C->PinType.PinSubCategory.IsNone() ? FString() : TEXT("/") + C->PinType.PinSubCategory.ToString());
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Type)), Case.AddedType);
			EXPECT_EQ(Operator->NumAdditionalInputs, 1);
		}
	}

	// An Add of an integer and a real as the editor writes it (it calls Add_DoubleDouble): the added input is a real.
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph,
		FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_PromotableOperator Name=\"K2Node_PromotableOperator_9\"\n"))
			+ TEXT("   OperationName=\"Add\"\n   bDefaultsToPureFunc=True\n")
			+ TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"Add_DoubleDouble\")\n")
			+ TEXT("   NodeGuid=B9000000000000000000000000000000\n")
			+ TEXT("   CustomProperties Pin (PinId=B9000000000000000000000000000001,PinName=\"A\",PinType.PinCategory=\"int\",DefaultValue=\"2\",)\n")
			+ TEXT("   CustomProperties Pin (PinId=B9000000000000000000000000000002,PinName=\"B\",PinType.PinCategory=\"real\",PinType.PinSubCategory=\"double\",DefaultValue=\"0.5\",)\n")
			+ TEXT("   CustomProperties Pin (PinId=B9000000000000000000000000000003,PinName=\"ReturnValue\",Direction=\"EGPD_Output\",PinType.PinCategory=\"real\",")
			+ TEXT("PinType.PinSubCategory=\"double\",)\n")
			+ TEXT("End Object\n"));
	UK2Node_PromotableOperator* Mixed = FindImported<UK2Node_PromotableOperator>(Pasted);
	ASSERT_NE(Mixed, nullptr);
	// A precondition of the step below: if the paste had turned A into a real, the operator would
	// no longer be mixed and the added input would prove nothing.
	ASSERT_EQ(Mixed->FindPinChecked(TEXT("A"))->PinType.PinCategory, K2::PC_Int);
	Mixed->AddInputPin();
	// The inputs are an integer and a double, with no wires to go by. The added input must take
	// the wider of the two, the real, and not the type of the first input.
	const UEdGraphPin* C = Mixed->FindPinChecked(TEXT("C"));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*C->PinType.PinCategory.ToString())), "real");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*C->PinType.PinSubCategory.ToString())), "double");
}
