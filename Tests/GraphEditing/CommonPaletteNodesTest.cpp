/*
 * Checks Blueprint palette nodes by placing them the way the menu does, through a spawner found in
 * the action database, or by adding them straight to the graph, then wiring, rebuilding, compiling
 * and pasting them. Pins are turned into one line of text each, so a node's whole interface can be
 * compared with a literal. Each test gets its own Blueprint and emptied event graph from the
 * fixture, and connects pins through the schema so that the nodes hear of the change and adapt
 * their types. A compile covers the whole Blueprint, so tests that compile repeatedly destroy a
 * case's nodes before the next one.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Actor.h"
#include "K2Node_ActorBoundEvent.h"
#include "K2Node_AddComponent.h"
#include "K2Node_CallArrayFunction.h"
#include "K2Node_CallParentFunction.h"
#include "K2Node_CastByteToEnum.h"
#include "K2Node_ClassDynamicCast.h"
#include "K2Node_ComponentBoundEvent.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Composite.h"
#include "K2Node_Copy.h"
#include "K2Node_DoOnceMultiInput.h"
#include "K2Node_EaseFunction.h"
#include "K2Node_EnumEquality.h"
#include "K2Node_EnumInequality.h"
#include "K2Node_EnumLiteral.h"
#include "K2Node_GenericCreateObject.h"
#include "K2Node_GetClassDefaults.h"
#include "K2Node_GetDataTableRow.h"
#include "K2Node_GetEnumeratorName.h"
#include "K2Node_GetEnumeratorNameAsString.h"
#include "K2Node_InputTouch.h"
#include "K2Node_Literal.h"
#include "K2Node_LoadAsset.h"
#include "K2Node_BreakStruct.h"
#include "K2Node_MakeMap.h"
#include "K2Node_MakeSet.h"
#include "K2Node_SetFieldsInStruct.h"
#include "K2Node_TemporaryVariable.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSetRef.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "Nodes/K2Node_CreateWidget.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	// Builds the text from left to right: direction, name, category, then the optional parts in a
	// fixed order. A by-reference double input named Target gives "in Target: real/double &", and
	// a set of strings gives "out Set: string {}". The literals in the tests depend on this order
	// and spacing, so a change here means changing them too.
	FString DescribePalettePin(const UEdGraphPin* Pin)
	{
		const FEdGraphPinType& Type = Pin->PinType;
		FString Text = FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Type.PinCategory.ToString();
		// An unset subcategory is left out, so an integer reads "int" while a double reads
		// "real/double".
		if (!Type.PinSubCategory.IsNone())
		{
			Text += TEXT("/") + Type.PinSubCategory.ToString();
		}
		// The object is the class, struct or enumeration behind the type. Without one nothing is
		// added, which is how a literal node holding no object comes to read "out Unknown:
		// object".
		if (const UObject* Object = Type.PinSubCategoryObject.Get())
		{
			Text += TEXT(" ") + Object->GetName();
		}
		if (Type.IsArray())
		{
			Text += TEXT(" []");
		}
		if (Type.IsSet())
		{
			Text += TEXT(" {}");
		}
		// The category printed earlier is the key's, and this adds the value's: a map from string
		// to int reads "string => int". Of the value just the category is printed, so two maps
		// whose values are different structs read the same.
		if (Type.IsMap())
		{
			Text += TEXT(" => ") + Type.PinValueType.TerminalCategory.ToString();
		}
		// The reference mark follows the container mark, so an array passed by reference reads
		// "wildcard [] &".
		if (Type.bIsReference)
		{
			Text += TEXT(" &");
		}
		// Hidden pins are listed and marked rather than skipped, so a pin that changes its
		// visibility fails a comparison just as a missing pin does.
		if (Pin->bHidden)
		{
			Text += TEXT(" (hidden)");
		}
		return Text;
	}

	// Keeps the order of the node's pin array, which makes pin order part of what the tests
	// compare. A node without pins gives an empty string.
	FString DescribePalettePins(const UEdGraphNode* Node)
	{
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			Lines.Add(DescribePalettePin(Pin));
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	/** The spawner of that node class and menu name, under whatever key the database lists it. */
	UBlueprintNodeSpawner* FindPaletteSpawner(UClass* NodeClass, const FString& MenuName)
	{
		for (const auto& Pair : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Pair.Value)
			{
				// The class is compared first, so a spawner's menu text is primed only once its
				// class fits. The name has to match as a whole, and the first match wins.
				if (Spawner->NodeClass == NodeClass && Spawner->PrimeDefaultUiSpec().MenuName.ToString() == MenuName)
				{
					// Returned as the database holds it: callers invoke the spawner or compare it
					// with null, and do not own it.
					return Spawner;
				}
			}
		}
		return nullptr;
	}

	FString LoadPaletteFixture(const TCHAR* Name)
	{
		FString Text;
		// The name is taken relative to the T3D folder of the fixtures directory, which the build
		// passes in as a macro.
		const bool bLoaded = FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D"), Name));
		// A missing fixture stops the run here, rather than letting a test go on with empty text
		// and fail later for a reason that is harder to see.
		check(bLoaded);
		return Text;
	}
}

/** A fresh Actor Blueprint, its event graph emptied of the ghost events a new Blueprint starts with. */
class CommonPaletteNodesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Palette"), AActor::StaticClass());
		// A fatal failure in SetUp makes gtest skip the test body, so the tests can use Blueprint
		// without checking it again.
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		// Loops over a copy of the node array, because DestroyNode takes the node out of
		// Graph->Nodes and would change the array under the loop.
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
		// The class default object is enough, as the tests call the schema just for its rules on
		// pins and connections.
		Schema = GetDefault<UEdGraphSchema_K2>();
	}

	// Each test makes its Blueprint under this same path, so the package has to go before the next
	// SetUp runs.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_Palette")); }

	// Places a node as a click in the menu would, at the origin and with nothing bound. The event
	// graph is used unless another graph is given. Null means either that no entry has that class
	// and name or that the spawner made no node in this graph; a test that must tell the two apart
	// has to ask FindPaletteSpawner or try another graph.
	UEdGraphNode* Place(UClass* NodeClass, const FString& MenuName, UEdGraph* Target = nullptr)
	{
		UBlueprintNodeSpawner* Spawner = FindPaletteSpawner(NodeClass, MenuName);
		return Spawner ? Spawner->Invoke(Target ? Target : Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 0.0)) : nullptr;
	}

	// Gives a typed output pin to wire from. The variable is added before the getter is rebuilt,
	// since the rebuild makes the output pin, named after the variable and typed like it. Each
	// call adds a variable, so a test uses a name once and shares the returned pin if it needs it
	// twice.
	UEdGraphPin* VariableGetter(const TCHAR* Name, const FEdGraphPinType& Type)
	{
		FBlueprintEditorUtils::AddMemberVariable(Blueprint, Name, Type);
		UK2Node_VariableGet* Get = AddTestNode<UK2Node_VariableGet>(Graph);
		Get->VariableReference.SetSelfMember(Name);
		Get->ReconstructNode();
		return Get->FindPinChecked(Name);
	}

	/** The compiler's messages, one per line. */
	FString Compile()
	{
		FCompilerResultsLog Results;
		// The messages go into Results whatever their severity, so an empty string from this
		// method means that no error, warning or note was given, which is stricter than a compile
		// that merely succeeded.
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			Lines.Add(Message->ToText().ToString());
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	// As a member it is constructed before SetUp and destroyed after TearDown, so the project
	// outlasts the Blueprint made inside it.
	FScopedTestProject Project;
	// Set in SetUp and not owned by the fixture. Like Graph, it is good until TearDown unloads the
	// package.
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	const UEdGraphSchema_K2* Schema = nullptr;
};

// Runs one table through Place and compares class, title and pins of each fresh node. The nodes
// stay in the graph from case to case, which does no harm here because nothing is compiled. The
// last two checks cover entries that must not be offered or placed.
TEST_F(CommonPaletteNodesTest, EachPaletteNodeComesFromItsMenuEntryWithTheEditorsTitleAndPins)
{
	const struct
	{
		UClass* NodeClass;
		const TCHAR* MenuName;
		// Kept apart from the menu name because the two can differ: "Touch" places a node titled
		// "InputTouch", and "Create Widget" one titled "Construct NONE" as long as no class is
		// chosen.
		const TCHAR* Title;
		// The pin lines in pin order, joined by line breaks, exactly as DescribePalettePins
		// returns them.
		const TCHAR* Pins;
	} Cases[] = {
		{UK2Node_GetClassDefaults::StaticClass(), TEXT("Get Class Defaults"), TEXT("Get Class Defaults"), TEXT("in Class: class Object")},
		{UK2Node_MakeSet::StaticClass(), TEXT("Make Set"), TEXT("Make Set"), TEXT("out Set: wildcard {}\nin [0]: wildcard")},
		{UK2Node_MakeMap::StaticClass(), TEXT("Make Map"), TEXT("Make Map"), TEXT("out Map: wildcard => wildcard\nin Key 0: wildcard\nin Value 0: wildcard")},
		{UK2Node_ClassDynamicCast::StaticClass(), TEXT("Cast To Pawn Class"), TEXT("Cast To Pawn Class"),
			TEXT("in execute: exec\nout then: exec\nout CastFailed: exec\nin Class: class Object\nout AsPawn: class Pawn\nout bSuccess: bool (hidden)")},
		{UK2Node_CastByteToEnum::StaticClass(), TEXT("Byte to Enum EEndPlayReason"), TEXT("Byte to Enum EEndPlayReason"),
			TEXT("in Byte: byte\nout ReturnValue: byte EEndPlayReason")},
		{UK2Node_GetEnumeratorName::StaticClass(), TEXT("Enum to Name"), TEXT("Enum to Name"), TEXT("in Enumerator: byte\nout ReturnValue: name")},
		{UK2Node_GetEnumeratorNameAsString::StaticClass(), TEXT("Enum to String"), TEXT("Enum to String"), TEXT("in Enumerator: byte\nout ReturnValue: string")},
		{UK2Node_EnumEquality::StaticClass(), TEXT("Equal (Enum)"), TEXT("Equal (Enum)"), TEXT("out ReturnValue: bool\nin A: wildcard\nin B: wildcard")},
		{UK2Node_EnumInequality::StaticClass(), TEXT("Not Equal (Enum)"), TEXT("Not Equal (Enum)"), TEXT("out ReturnValue: bool\nin A: wildcard\nin B: wildcard")},
		{UK2Node_DoOnceMultiInput::StaticClass(), TEXT("DoOnce MultiInput"), TEXT("DoOnce MultiInput"),
			TEXT("in A In: exec\nout A Out: exec\nin Reset In: exec\nout Reset Out: exec")},
		{UK2Node_Copy::StaticClass(), TEXT("Copy"), TEXT("Copy"), TEXT("in Item: wildcard\nout ReturnValue: wildcard")},
		{UK2Node_VariableSetRef::StaticClass(), TEXT("Set By-Ref Var"), TEXT("Set By-Ref Var"),
			TEXT("in execute: exec\nout then: exec\nin Target: wildcard &\nin Value: wildcard")},
		{UK2Node_InputTouch::StaticClass(), TEXT("Touch"), TEXT("InputTouch"),
			TEXT("out Pressed: exec\nout Released: exec\nout Moved: exec\nout Location: struct Vector\nout FingerIndex: byte ETouchIndex")},
		{UK2Node_GenericCreateObject::StaticClass(), TEXT("Construct Object from Class"), TEXT("Construct NONE"),
			TEXT("in execute: exec\nout then: exec\nin Class: class Object\nout ReturnValue: object Object\nin self: object Object")},
		{UK2Node_LoadAsset::StaticClass(), TEXT("Async Load Asset"), TEXT("Async Load Asset"),
			TEXT("in execute: exec\nout then: exec\nout Completed: exec\nin Asset: softobject Object\nout Object: object Object")},
		{UK2Node_LoadAssetClass::StaticClass(), TEXT("Async Load Class Asset"), TEXT("Async Load Class Asset"),
			TEXT("in execute: exec\nout then: exec\nout Completed: exec\nin AssetClass: softclass Object\nout Class: class Object")},
		{UK2Node_AddComponent::StaticClass(), TEXT("Add Static Mesh Component"), TEXT("Add Static Mesh Component"),
			TEXT("in execute: exec\nout then: exec\nin self: object Actor\nin TemplateName: name (hidden)\nin bManualAttachment: bool\n"
				 "in RelativeTransform: struct Transform\nin ComponentTemplateContext: object Object (hidden)\nin bDeferredFinish: bool (hidden)\n"
				 "out ReturnValue: object StaticMeshComponent")},
		{UK2Node_CreateWidget::StaticClass(), TEXT("Create Widget"), TEXT("Construct NONE"),
			TEXT("in execute: exec\nout then: exec\nin Class: class UserWidget\nout ReturnValue: object UserWidget\nin OwningPlayer: object PlayerController")},
		{UK2Node_EaseFunction::StaticClass(), TEXT("Ease"), TEXT("Ease"),
			TEXT("in Function: byte EEasingFunc\nin Alpha: real/double\nin A: wildcard\nin B: wildcard\nout Result: wildcard\nin ShortestPath: bool (hidden)\n"
				 "in BlendExp: real/double (hidden)\nin Steps: int (hidden)")},
		{UK2Node_GetDataTableRow::StaticClass(), TEXT("Get Data Table Row"), TEXT("Get Data Table Row"),
			TEXT("in execute: exec\nout then: exec\nout RowNotFound: exec\nin DataTable: object DataTable\nin RowName: name\nout ReturnValue: wildcard")},
		{UK2Node_SetFieldsInStruct::StaticClass(), TEXT("Set members in Transform"), TEXT("Set members in Transform"),
			TEXT("in execute: exec\nout then: exec\nin StructRef: struct Transform &\nout StructOut: struct Transform &")},
	};
	for (const auto& Case : Cases)
	{
		// All cases fail on the same lines of code, so the menu name is attached to each failure
		// to tell which case it was.
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
		UEdGraphNode* Node = Place(Case.NodeClass, Case.MenuName);
		// The checks below read through Node, so a missing entry has to end the test here.
		ASSERT_NE(Node, nullptr) << "the menu offers the entry";
		EXPECT_EQ(Node->GetClass(), Case.NodeClass);
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Case.Title);
		EXPECT_EQ(DescribePalettePins(Node), Case.Pins);
	}
	// This entry does exist: the macro test further down places it in a macro graph. Null here
	// therefore comes from the event graph being the wrong place for it.
	EXPECT_EQ(Place(UK2Node_TemporaryVariable::StaticClass(), TEXT("Local Integer")), nullptr) << "macro locals belong in macros";
	// Asks the database directly instead of calling Place, so that null proves the entry itself is
	// absent and not merely turned down by the graph.
	EXPECT_EQ(FindPaletteSpawner(UK2Node_CallParentFunction::StaticClass(), TEXT("Parent: BeginPlay")), nullptr) << "parent calls come from an override's own menu";
}

// Imports a saved graph in one go, then checks it from several sides: the number of nodes, the
// types and links of their pins, titles, the text exported again, and finally a compile.
TEST_F(CommonPaletteNodesTest, NodeTextTheEditorWroteForThePalettePastesWholeAndCompiles)
{
	// Starts before the import so that the warning count below covers what the import logs.
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	// Starts at -1, so the check for 0 also fails if the import never writes the count.
	int32 Skipped = -1;
	const FString Text = LoadPaletteFixture(TEXT("EnginePaletteGraph.t3d"));
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported, Skipped);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	EXPECT_EQ(Skipped, 0);
	ASSERT_EQ(Imported.Num(), 15) << "every block is a node";
	TMap<FString, UEdGraphNode*> ByClass;
	for (UEdGraphNode* Node : Imported)
	{
		// The class name is enough as a key because the checks below look up fifteen different
		// classes, one for each imported node. A second node of one class would replace the first
		// in the map.
		ByClass.Add(Node->GetClass()->GetName(), Node);
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*(Node->GetName() + TEXT(".") + Pin->PinName.ToString())));
			EXPECT_NE(Pin->PinType.PinCategory, K2::PC_Wildcard) << "every wildcard took the type wired to it";
			// An orphaned pin is one the rebuilt node no longer has but keeps because of its link
			// or value, so finding one would mean that the text and the node class disagree about
			// the pins.
			EXPECT_FALSE(Pin->bOrphanedPin);
		}
	}
	// Null stands for a missing node as well as a missing pin. The link loop asserts on both ends
	// before using them, so it reports either case as a failure of that link.
	auto PinOf = [&ByClass](const TCHAR* NodeClass, const TCHAR* PinName) -> UEdGraphPin*
	{
		UEdGraphNode* const* Node = ByClass.Find(NodeClass);
		return Node ? (*Node)->FindPin(PinName) : nullptr;
	};
	// One row for each link to be found, read from the output side to the input side. Execution
	// and data links are mixed, since both are held in LinkedTo.
	const struct
	{
		const TCHAR* FromNode;
		const TCHAR* FromPin;
		const TCHAR* ToNode;
		const TCHAR* ToPin;
	} Links[] = {
		{TEXT("K2Node_InputTouch"), TEXT("Pressed"), TEXT("K2Node_DoOnceMultiInput"), TEXT("A In")},
		{TEXT("K2Node_DoOnceMultiInput"), TEXT("A Out"), TEXT("K2Node_LoadAsset"), TEXT("execute")},
		{TEXT("K2Node_LoadAsset"), TEXT("Completed"), TEXT("K2Node_GenericCreateObject"), TEXT("execute")},
		{TEXT("K2Node_InputTouch"), TEXT("Released"), TEXT("K2Node_CallParentFunction"), TEXT("execute")},
		{TEXT("K2Node_LoadAssetClass"), TEXT("Class"), TEXT("K2Node_ClassDynamicCast"), TEXT("Class")},
		{TEXT("K2Node_CastByteToEnum"), TEXT("ReturnValue"), TEXT("K2Node_EnumEquality"), TEXT("B")},
		{TEXT("K2Node_GetEnumeratorName"), TEXT("ReturnValue"), TEXT("K2Node_MakeMap"), TEXT("Key 0")},
		{TEXT("K2Node_EnumEquality"), TEXT("ReturnValue"), TEXT("K2Node_MakeMap"), TEXT("Value 0")},
		{TEXT("K2Node_GetEnumeratorNameAsString"), TEXT("ReturnValue"), TEXT("K2Node_MakeSet"), TEXT("[0]")},
		{TEXT("K2Node_InputTouch"), TEXT("Location"), TEXT("K2Node_Copy"), TEXT("Item")},
	};
	for (const auto& Link : Links)
	{
		// Names the whole link, for example "K2Node_InputTouch.Pressed ->
		// K2Node_DoOnceMultiInput.A In", as a bare false from the checks below would not say which
		// row failed.
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s -> %s.%s"), Link.FromNode, Link.FromPin, Link.ToNode, Link.ToPin)));
		UEdGraphPin* From = PinOf(Link.FromNode, Link.FromPin);
		UEdGraphPin* To = PinOf(Link.ToNode, Link.ToPin);
		ASSERT_TRUE(From && To);
		EXPECT_TRUE(From->LinkedTo.Contains(To));
	}
	UEnum* TouchIndex = FindObject<UEnum>(nullptr, TEXT("/Script/InputCore.ETouchIndex"));
	EXPECT_EQ(Cast<UK2Node_GetEnumeratorName>(ByClass.FindRef(TEXT("K2Node_GetEnumeratorName")))->GetEnum(), TouchIndex);
	EXPECT_EQ(PinOf(TEXT("K2Node_EnumEquality"), TEXT("A"))->PinType.PinSubCategoryObject.Get(), TouchIndex);
	// Compared as std::string so that case matters, which FString's own == ignores, and so that
	// gtest prints both texts readably on a failure.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(PinOf(TEXT("K2Node_MakeMap"), TEXT("Map"))))), "out Map: name => bool");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(PinOf(TEXT("K2Node_MakeSet"), TEXT("Set"))))), "out Set: string {}");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(PinOf(TEXT("K2Node_Copy"), TEXT("ReturnValue"))))), "out ReturnValue: struct Vector");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(PinOf(TEXT("K2Node_GenericCreateObject"), TEXT("ReturnValue"))))), "out ReturnValue: object DamageType");
	EXPECT_EQ(ByClass.FindRef(TEXT("K2Node_CallParentFunction"))->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Parent: BeginPlay"));
	EXPECT_EQ(ByClass.FindRef(TEXT("K2Node_GenericCreateObject"))->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Construct Damage Type"));
	EXPECT_EQ(DescribePalettePins(ByClass.FindRef(TEXT("K2Node_GetClassDefaults"))),
		TEXT("in Class: class Object\nout InitialLifeSpan: real/float\nout bCanBeDamaged: bool\nout Instigator: object Pawn"))
		<< "the member the editor hid has no pin";
	// Every pin is written back as the editor wrote it. The enumeration comparison's second operand is left out: the
	// paste gives it the first enumerator as a default when the node is made again before its link is.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribePinsNotWrittenBack(Text, NodeTextTest::ExportText(Imported.Array()), {TEXT("649119D338BE4779841057FEC704C259")}))),
		"");
	EXPECT_EQ(Compile(), FString());
	// The status is checked next to the messages: a compile that raised a warning would leave
	// another status than this one.
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(CommonPaletteNodesTest, NodesThatNeedATypeOrASettingDoNotCompileWithoutItOnceTheyRun)
{
	// The engine's compiler checks only what runs and the values that reads: a pure node nothing reads is left out,
	// an impure one counts once an event runs it. Enum to Name's input is checked of every node.
	const struct
	{
		// One row per node: where it comes from, whether an event has to run it, and the entire
		// text the compile must give.
		UClass* NodeClass;
		const TCHAR* MenuName;
		// True wires a custom event to the node's execute pin, so it can be set just for nodes
		// that have one. Pure nodes such as Make Set stay at false.
		bool bRun;
		// Holds all messages of the compile, one per line. An empty text stands for a compile
		// without messages and also decides which Blueprint status is expected.
		const TCHAR* Message;
	} Cases[] = {
		{UK2Node_MakeSet::StaticClass(), TEXT("Make Set"), false, TEXT("")},
		{UK2Node_MakeMap::StaticClass(), TEXT("Make Map"), false, TEXT("")},
		{UK2Node_Copy::StaticClass(), TEXT("Copy"), false, TEXT("")},
		{UK2Node_VariableSetRef::StaticClass(), TEXT("Set By-Ref Var"), true,
			TEXT("The type of  Target  is undetermined.  Connect something to  Set By-Ref Var  to imply a specific type.\n"
				 "The type of  Value  is undetermined.  Connect something to  Set By-Ref Var  to imply a specific type.")},
		{UK2Node_GetEnumeratorName::StaticClass(), TEXT("Enum to Name"), false, TEXT("Enum to Name  Must have non-default Enum input")},
		{UK2Node_GetClassDefaults::StaticClass(), TEXT("Get Class Defaults"), false, TEXT("")},
		{UK2Node_EaseFunction::StaticClass(), TEXT("Ease"), false, TEXT("")},
		{UK2Node_GetDataTableRow::StaticClass(), TEXT("Get Data Table Row"), true,
			TEXT("No DataTable in  Get Data Table Row\nGetDataTableRow must have a DataTable specified.")},
		{UK2Node_SetFieldsInStruct::StaticClass(), TEXT("Set members in Transform"), true,
			TEXT("The  Struct Ref  pin must be connected to the struct that you wish to set.")},
		{UK2Node_CreateWidget::StaticClass(), TEXT("Create Widget"), true, TEXT("Spawn node  Construct NONE  must have a class specified.")},
		// Checked of every such node, whether anything runs it or not.
		{UK2Node_GenericCreateObject::StaticClass(), TEXT("Construct Object from Class"), false, TEXT("Cannot construct objects of type 'None' in  Construct NONE")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
		UEdGraphNode* Node = Place(Case.NodeClass, Case.MenuName);
		ASSERT_NE(Node, nullptr);
		// Stays null for cases that run nothing, and the clean-up at the end of the loop relies on
		// that.
		UK2Node_CustomEvent* Event = nullptr;
		if (Case.bRun)
		{
			Event = AddTestNode<UK2Node_CustomEvent>(Graph);
			// The same name can serve in case after case because the event is destroyed before the
			// next one is made.
			Event->CustomFunctionName = TEXT("Run");
			ASSERT_TRUE(Schema->TryCreateConnection(Event->FindPinChecked(UEdGraphSchema_K2::PN_Then), Node->FindPinChecked(UEdGraphSchema_K2::PN_Execute)));
		}
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Compile())), TCHAR_TO_UTF8(Case.Message));
		// Looks at the first character of the expected text. For an empty text that is the
		// terminator, so BS_UpToDate is expected; for "No DataTable in ..." it is 'N', so BS_Error
		// is.
		EXPECT_EQ(Blueprint->Status, *Case.Message ? BS_Error : BS_UpToDate);
		// Removed before the next round, since each compile covers the whole graph and a node left
		// here would add its messages to the next case.
		Node->DestroyNode();
		if (Event)
		{
			Event->DestroyNode();
		}
	}
	// Added directly rather than through the menu, whose entry would already set the class to cast
	// to. Here the target stays unset, which is the case to be reported.
	UK2Node_ClassDynamicCast* Untargeted = AddTestNode<UK2Node_ClassDynamicCast>(Graph);
	UK2Node_CustomEvent* CastEvent = AddTestNode<UK2Node_CustomEvent>(Graph);
	CastEvent->CustomFunctionName = TEXT("RunCast");
	ASSERT_TRUE(Schema->TryCreateConnection(CastEvent->FindPinChecked(UEdGraphSchema_K2::PN_Then), Untargeted->FindPinChecked(UEdGraphSchema_K2::PN_Execute)));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Compile())), "Node  Cast To Unknown Class  has an invalid target type, please delete and recreate it");
	Untargeted->DestroyNode();
	CastEvent->DestroyNode();

	// Wired to typed pins, the same nodes take those types and compile.
	UK2Node_MakeMap* Map = Cast<UK2Node_MakeMap>(Place(UK2Node_MakeMap::StaticClass(), TEXT("Make Map")));
	// Place may return null, and Cast passes null on, so the single assert below covers both a
	// missing entry and a node of another class.
	UK2Node_VariableSetRef* SetRef = Cast<UK2Node_VariableSetRef>(Place(UK2Node_VariableSetRef::StaticClass(), TEXT("Set By-Ref Var")));
	UK2Node_EnumInequality* NotEqual = Cast<UK2Node_EnumInequality>(Place(UK2Node_EnumInequality::StaticClass(), TEXT("Not Equal (Enum)")));
	UK2Node_EnumLiteral* Literal = Cast<UK2Node_EnumLiteral>(Place(UK2Node_EnumLiteral::StaticClass(), TEXT("Literal enum EEndPlayReason")));
	ASSERT_TRUE(Map && SetRef && NotEqual && Literal);
	// The map starts with wildcards. Wiring a string into the first key and, next, an int into the
	// first value settles the type of the map and of all its keys and values.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Label"), MakeTestPinType(K2::PC_String)), Map->FindPinChecked(TEXT("Key 0"))));
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Count"), MakeTestPinType(K2::PC_Int)), Map->FindPinChecked(TEXT("Value 0"))));
	// Called after the types are settled, to show that the new pair takes them at once: Key 1
	// comes in as string and Value 1 as int without a wire of its own.
	Map->AddInputPin();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePins(Map))), "out Map: string => int\nin Key 0: string\nin Value 0: int\nin Key 1: string\nin Value 1: int");
	// Wires the value pin alone. The target pin takes the same type, keeps its by-reference mark,
	// and the title changes to name the type.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Health"), MakeTestPinType(K2::PC_Real, K2::PC_Double)), SetRef->GetValuePin()));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(SetRef->GetTargetPin()))), "in Target: real/double &");
	EXPECT_EQ(SetRef->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Set Float (double-precision)"));
	// Wires the second input, so that the next check on the first input shows the enumeration
	// passing from one side to the other.
	ASSERT_TRUE(Schema->TryCreateConnection(Literal->FindPinChecked(K2::PN_ReturnValue), NotEqual->GetInput2Pin()));
	EXPECT_EQ(NotEqual->GetInput1Pin()->PinType.PinSubCategoryObject.Get(), Literal->Enum.Get()) << "both sides take the enumeration wired to either";
	SetRef->DestroyNode();
	EXPECT_EQ(Compile(), FString());
	// True asks for the nodes at both ends to be told. The comparison has to hear of the lost link
	// to go back to an open type.
	Literal->FindPinChecked(K2::PN_ReturnValue)->BreakAllPinLinks(true);
	EXPECT_EQ(NotEqual->GetInput1Pin()->PinType.PinSubCategoryObject.Get(), nullptr) << "unwired, the comparison takes any enumeration again";
}

// Follows one node through its ways of getting a class: chosen on the pin, carried along in copied
// text, and wired in from another node.
TEST_F(CommonPaletteNodesTest, ClassDefaultsFollowTheChosenClassAndKeepWhatTheUserHid)
{
	UK2Node_GetClassDefaults* Defaults = Cast<UK2Node_GetClassDefaults>(Place(UK2Node_GetClassDefaults::StaticClass(), TEXT("Get Class Defaults")));
	ASSERT_NE(Defaults, nullptr);
	// Set through the schema, not by writing to the pin, because the schema tells the node of the
	// new value and the node makes its outputs in response.
	Schema->TrySetDefaultObject(*Defaults->FindClassPin(), AActor::StaticClass());
	EXPECT_EQ(DescribePalettePins(Defaults),
		TEXT("in Class: class Object\nout Tags: name []\nout InitialLifeSpan: real/float\nout bReplicates: bool\nout bCanBeDamaged: bool\nout Instigator: object Pawn"))
		<< "the root component, an instanced object, is no default to hand out";
	// The list of shown members is the node's own: the details panel, as this test, edits it through its property.
	const FArrayProperty* ShownProperty = CastField<FArrayProperty>(Defaults->GetClass()->FindPropertyByName(TEXT("ShowPinForProperties")));
	// Null if the property is missing or is no array. The pointer arithmetic below needs both to
	// hold.
	ASSERT_NE(ShownProperty, nullptr);
	// A reference into the node's own memory, not a copy, so the change to bShowPin below alters
	// the node itself.
	TArray<FOptionalPinFromProperty>& Shown = *ShownProperty->ContainerPtrToValuePtr<TArray<FOptionalPinFromProperty>>(Defaults);
	// One entry for each of the five outputs listed above and in the same order, so index 0 is
	// Tags.
	ASSERT_EQ(Shown.Num(), 5);
	Shown[0].bShowPin = false;
	// The flag alone leaves the existing pins as they are. They follow it when the node is
	// rebuilt, and then the Tags pin is gone rather than hidden.
	Defaults->ReconstructNode();
	EXPECT_EQ(Defaults->FindPin(TEXT("Tags")), nullptr);

	// The export takes a set of objects, here just the one node whose hidden member is to be seen
	// again after the paste.
	TSet<UObject*> Selection = {Defaults};
	FString Text;
	FEdGraphUtilities::ExportNodesToText(Selection, Text);
	TSet<UEdGraphNode*> Pasted;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Pasted);
	ASSERT_EQ(Pasted.Num(), 1);
	EXPECT_EQ(DescribePalettePins(Pasted.Array()[0]), DescribePalettePins(Defaults)) << "the class and the hidden member travel with the text";

	// A class wired in instead of chosen gives the outputs of the wired class.
	UK2Node_LoadAssetClass* Load = Cast<UK2Node_LoadAssetClass>(Place(UK2Node_LoadAssetClass::StaticClass(), TEXT("Async Load Class Asset")));
	UK2Node_ClassDynamicCast* CastToPawn = Cast<UK2Node_ClassDynamicCast>(Place(UK2Node_ClassDynamicCast::StaticClass(), TEXT("Cast To Pawn Class")));
	ASSERT_TRUE(Load && CastToPawn);
	// Builds a chain of three: the loaded class goes into the cast, and the cast's Pawn class goes
	// into the defaults node. The wired type now counts, although the pin was given Actor before.
	ASSERT_TRUE(Schema->TryCreateConnection(Load->FindPinChecked(TEXT("Class")), CastToPawn->GetCastSourcePin()));
	ASSERT_TRUE(Schema->TryCreateConnection(CastToPawn->GetCastResultPin(), Defaults->FindClassPin()));
	EXPECT_EQ(Defaults->GetInputClass(), FindObject<UClass>(nullptr, TEXT("/Script/Engine.Pawn")));
	// An Actor member that Pawn inherits, so the output is still there after the class has changed
	// from Actor to Pawn.
	EXPECT_NE(Defaults->FindPin(TEXT("bCanBeDamaged")), nullptr);
}

// Checks the names of the added pairs, the highest letter that can be reached, and that a pasted
// node has as many pairs as the copied one.
TEST_F(CommonPaletteNodesTest, DoOnceMultiInputAddsLetteredPairsThatSurviveAPaste)
{
	UK2Node_DoOnceMultiInput* Once = Cast<UK2Node_DoOnceMultiInput>(Place(UK2Node_DoOnceMultiInput::StaticClass(), TEXT("DoOnce MultiInput")));
	ASSERT_NE(Once, nullptr);
	// A new node has the pair A and the Reset pair. Each call adds the next letter after what is
	// there, so two calls put B and C behind Reset.
	Once->AddInputPin();
	Once->AddInputPin();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePins(Once))), "in A In: exec\nout A Out: exec\nin Reset In: exec\nout Reset Out: exec\nin B In: exec\nout B Out: exec\nin C In: exec\nout C Out: exec");
	// Asks for far more pairs than there are letters: with the two calls above that makes 32. The
	// additional ones run from B to Y, which is 24, and the calls beyond that add nothing.
	for (int32 Index = 0; Index < 30; ++Index)
	{
		Once->AddInputPin();
	}
	EXPECT_EQ(Once->NumAdditionalInputs, 24) << "one pair per letter up to Y: the editor cannot name a Z pair";
	EXPECT_NE(Once->FindPin(TEXT("Y Out")), nullptr);
	EXPECT_EQ(Once->FindPin(TEXT("Z In")), nullptr);

	// A fresh node with a single extra pair keeps the text short, yet its B pair exists after the
	// paste only if the number of added inputs travels with the text.
	UK2Node_DoOnceMultiInput* Small = AddTestNode<UK2Node_DoOnceMultiInput>(Graph);
	Small->AddInputPin();
	TSet<UObject*> Selection = {Small};
	FString Text;
	FEdGraphUtilities::ExportNodesToText(Selection, Text);
	TSet<UEdGraphNode*> Pasted;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Pasted);
	ASSERT_EQ(Pasted.Num(), 1);
	EXPECT_EQ(DescribePalettePins(Pasted.Array()[0]), DescribePalettePins(Small));
}

TEST_F(CommonPaletteNodesTest, MacroLocalsArePlacedInMacrosOnly)
{
	UEdGraph* Macro = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Counter"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	// True marks the graph as made by the user, and null means that no class supplies a signature
	// for the macro.
	FBlueprintEditorUtils::AddMacroGraph(Blueprint, Macro, true, nullptr);
	const struct
	{
		const TCHAR* MenuName;
		// For the vector the type holds the struct's name as its subcategory and the struct as its
		// object, and the description prints both: "struct/Vector Vector".
		const TCHAR* Pins;
	} Cases[] = {
		{TEXT("Local Integer"), TEXT("out Variable: int")},
		{TEXT("Persistent Local Boolean"), TEXT("out Variable: bool")},
		{TEXT("Local Vector Structure"), TEXT("out Variable: struct/Vector Vector")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
		// Tried in the event graph first. The same entry is then placed in the macro, which shows
		// that null here is due to the kind of graph and not to a wrong menu name.
		EXPECT_EQ(Place(UK2Node_TemporaryVariable::StaticClass(), Case.MenuName), nullptr) << "not in the event graph";
		UEdGraphNode* Local = Place(UK2Node_TemporaryVariable::StaticClass(), Case.MenuName, Macro);
		ASSERT_NE(Local, nullptr);
		EXPECT_EQ(Local->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Case.MenuName);
		EXPECT_EQ(DescribePalettePins(Local), Case.Pins);
	}
}

TEST_F(CommonPaletteNodesTest, ObjectLiteralsAreTypedAndTitledByTheirObject)
{
	UK2Node_Literal* Literal = AddTestNode<UK2Node_Literal>(Graph);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePins(Literal))), "out Unknown: object") << "without an object, named as titled and of no class";
	UClass* Pawn = FindObject<UClass>(nullptr, TEXT("/Script/Engine.Pawn"));
	// The class default object of Pawn serves as the object, as it exists without a world or a
	// level.
	Literal->SetObjectRef(Pawn->GetDefaultObject());
	EXPECT_EQ(Literal->GetValuePin()->PinType.PinSubCategoryObject.Get(), Pawn);
	// Taken from the object instead of written out, since the title, the pin's name and the pin's
	// friendly name must all follow it.
	const std::string ObjectName = TCHAR_TO_UTF8(*Pawn->GetDefaultObject()->GetName());
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Literal->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), ObjectName);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Literal->GetValuePin()->PinName.ToString())), ObjectName) << "the output is named after the object";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Literal->GetValuePin()->PinFriendlyName.ToString())), ObjectName);
	Literal->ReconstructNode();
	// The pin is named after its object, so a rebuild that failed to match old and new pin could
	// leave two. One pin means it was replaced cleanly.
	ASSERT_EQ(Literal->Pins.Num(), 1);
	EXPECT_EQ(Literal->GetValuePin()->PinType.PinSubCategoryObject.Get(), Pawn) << "the type follows the object when made again";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Literal->GetValuePin()->PinName.ToString())), ObjectName);
}

TEST_F(CommonPaletteNodesTest, EaseTakesTheTypeWiredInAndShowsTheInputsItsFunctionUses)
{
	UK2Node_EaseFunction* Ease = Cast<UK2Node_EaseFunction>(Place(UK2Node_EaseFunction::StaticClass(), TEXT("Ease")));
	ASSERT_NE(Ease, nullptr);
	UScriptStruct* Rotator = FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Rotator"));
	// A struct type needs the struct object next to the category, and has no subcategory. Wiring
	// it into A alone must type B and Result as well.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Aim"), MakeTestPinType(K2::PC_Struct, NAME_None, Rotator)), Ease->FindPinChecked(TEXT("A"))));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(Ease->FindPinChecked(TEXT("B"))))), "in B: struct Rotator");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(Ease->GetResultPin()))), "out Result: struct Rotator");
	FString Text;
	FEdGraphUtilities::ExportNodesToText({Ease}, Text);
	// Searches for the whole line with its indentation and line breaks, so a longer name or a
	// nested property cannot match. Case counts, which Contains would ignore unless told
	// otherwise.
	EXPECT_TRUE(Text.Contains(TEXT("\n   EaseFunctionName=\"REase\"\n"), ESearchCase::CaseSensitive)) << "the editor's text names the function the type calls:\n" << TCHAR_TO_UTF8(*Text);
	// For each easing function, tells which of the optional inputs are shown. The expected flags
	// say "shown" while the pins store "hidden", hence the negations in the checks.
	const struct
	{
		const TCHAR* Function;
		bool bBlendExpShown;
		bool bStepsShown;
	} Cases[] = {
		{TEXT("Linear"), false, false},
		{TEXT("EaseInOut"), true, false},
		{TEXT("Step"), false, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Function));
		// The function is chosen by enumerator name through the schema, so the node learns of the
		// change and updates which pins are hidden.
		Schema->TrySetDefaultValue(*Ease->FindPinChecked(TEXT("Function")), Case.Function);
		// Expected in each case because it depends on the wired type being a rotator and not on
		// the function. On a fresh, untyped Ease node the same pin is hidden.
		EXPECT_FALSE(Ease->FindPinChecked(TEXT("ShortestPath"))->bHidden) << "a rotation may take the short way round";
		EXPECT_EQ(!Ease->FindPinChecked(TEXT("BlendExp"))->bHidden, Case.bBlendExpShown);
		EXPECT_EQ(!Ease->FindPinChecked(TEXT("Steps"))->bHidden, Case.bStepsShown);
	}
	EXPECT_EQ(Compile(), FString());
}

TEST_F(CommonPaletteNodesTest, EaseKeepsItsTypeWhenItsLastWireGoesWhileAOrBHoldsAValue)
{
	const struct
	{
		// The value left in B when the wire on A goes. Empty text means that B holds none.
		const TCHAR* BValue;
		const char* Type;
		// The exported line to look for. Null means that the text must not mention the function at
		// all.
		const TCHAR* FunctionLine;
		const char* Why;
	} Cases[] = {
		{TEXT("5.0"), "real/double", TEXT("\n   EaseFunctionName=\"Ease\"\n"), "the value typed into B keeps the type it was typed as"},
		{TEXT(""), "wildcard", nullptr, "with no value held the pins take any type again"},
	};
	// Made once, outside the loop, because the call adds a member variable. Both cases wire from
	// this same pin.
	UEdGraphPin* Start = VariableGetter(TEXT("Start"), MakeTestPinType(K2::PC_Real, K2::PC_Double));
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UK2Node_EaseFunction* Ease = Cast<UK2Node_EaseFunction>(Place(UK2Node_EaseFunction::StaticClass(), TEXT("Ease")));
		ASSERT_NE(Ease, nullptr);
		UEdGraphPin* A = Ease->FindPinChecked(TEXT("A"));
		ASSERT_TRUE(Schema->TryCreateConnection(Start, A));
		// Set while A is still wired, so B is already a double and takes "5.0" as a number of that
		// type.
		Schema->TrySetDefaultValue(*Ease->FindPinChecked(TEXT("B")), Case.BValue);
		// True sends the notification to the nodes. On it the Ease node decides whether to keep
		// its type: with "5.0" in B it stays real/double, with B empty it returns to wildcard.
		Schema->BreakPinLinks(*A, true);
		for (const TCHAR* PinName : {TEXT("A"), TEXT("B"), TEXT("Result")})
		{
			const FEdGraphPinType& Type = Ease->FindPinChecked(PinName)->PinType;
			// Uses the same form as DescribePalettePin but without direction and name, so one
			// expected type can serve all three pins.
			const FString Described = Type.PinCategory.ToString() + (Type.PinSubCategory.IsNone() ? FString() : TEXT("/") + Type.PinSubCategory.ToString());
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Described)), Case.Type) << TCHAR_TO_UTF8(PinName);
		}
		FString Text;
		FEdGraphUtilities::ExportNodesToText({Ease}, Text);
		// With a line given, exactly that line must occur. Without one the bare property name is
		// searched for and must not be found, so the expected result is in both cases whether a
		// line was given.
		EXPECT_EQ(Text.Contains(Case.FunctionLine ? Case.FunctionLine : TEXT("EaseFunctionName"), ESearchCase::CaseSensitive), Case.FunctionLine != nullptr)
			<< "the node keeps the function for the type it keeps:\n" << TCHAR_TO_UTF8(*Text);
		Ease->DestroyNode();
	}
}

TEST_F(CommonPaletteNodesTest, AnAddComponentNodeCopiedNamesItsBlueprintAndThePasteLetsGoOfIt)
{
	UK2Node_AddComponent* Add = Cast<UK2Node_AddComponent>(Place(UK2Node_AddComponent::StaticClass(), TEXT("Add Static Mesh Component")));
	ASSERT_NE(Add, nullptr);
	// What the editor's copy command does around the export.
	Add->PrepareForCopying();
	FString Text;
	FEdGraphUtilities::ExportNodesToText({Add}, Text);
	// The path is taken from the Blueprint itself. The three spaces place the property directly in
	// the node's block.
	const FString Line = FString::Printf(TEXT("\n   TemplateBlueprint=\"%s\"\n"), *Blueprint->GetPathName());
	EXPECT_TRUE(Text.Contains(Line, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);

	// Starts after the export, so the count covers the import alone.
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Imported.Num(), 1);
	// A set has no index, so its single element is read through an iterator; the assert on the
	// count above makes sure there is one.
	const UK2Node_AddComponent* Pasted = Cast<UK2Node_AddComponent>(*Imported.CreateConstIterator());
	ASSERT_NE(Pasted, nullptr);
	EXPECT_TRUE(Pasted->TemplateBlueprint.IsEmpty()) << "the source Blueprint only serves the paste";
}

TEST_F(CommonPaletteNodesTest, SetMembersShowsOnlyTheMembersThePasteOrTheUserPicked)
{
	UK2Node_SetFieldsInStruct* Unset = AddTestNode<UK2Node_SetFieldsInStruct>(Graph);
	EXPECT_TRUE(Unset->Pins.IsEmpty()) << "without a structure the node has no pins, not even exec";
	Unset->DestroyNode();

	UK2Node_SetFieldsInStruct* SetFields = Cast<UK2Node_SetFieldsInStruct>(Place(UK2Node_SetFieldsInStruct::StaticClass(), TEXT("Set members in Transform")));
	ASSERT_NE(SetFields, nullptr);
	UScriptStruct* Transform = FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Transform"));
	// Wired before the member is shown, so that the rebuild below has a link it must preserve.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Spot"), MakeTestPinType(K2::PC_Struct, NAME_None, Transform)), SetFields->FindPin(TEXT("StructRef"), EGPD_Input)));
	ASSERT_EQ(SetFields->ShowPinForProperties.Num(), 3);
	// Transform has three members and index 1 is Translation, as the pin list below confirms. The
	// pin appears with the rebuild, not with the flag.
	SetFields->ShowPinForProperties[1].bShowPin = true;
	SetFields->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePins(SetFields))), "in execute: exec\nout then: exec\nin StructRef: struct Transform &\nout StructOut: struct Transform &\nin Translation: struct Vector");
	EXPECT_EQ(SetFields->FindPin(TEXT("StructRef"), EGPD_Input)->LinkedTo.Num(), 1) << "the reference keeps its link through the reconstruction";
	EXPECT_EQ(Compile(), FString());

	// The saved node passes the structure wired in through to its output, as the file has it.
	UBlueprint* Loaded = SaveAndReload(Blueprint);
	ASSERT_NE(Loaded, nullptr);
	// Looks in the reloaded Blueprint's graph. From here on the test works with the loaded objects
	// and no longer with those it placed.
	const UK2Node_SetFieldsInStruct* Saved = FindTestNode<UK2Node_SetFieldsInStruct>(FBlueprintEditorUtils::FindEventGraph(Loaded));
	ASSERT_NE(Saved, nullptr);
	// Searched by direction as well as name, as the input and the output are the two ends of the
	// pass-through checked below.
	UEdGraphPin* StructRef = Saved->FindPin(TEXT("StructRef"), EGPD_Input);
	UEdGraphPin* StructOut = Saved->FindPin(TEXT("StructOut"), EGPD_Output);
	ASSERT_TRUE(StructRef && StructOut);
	// The connection is stored on both pins, each naming the other, so both sides are checked.
	EXPECT_EQ(StructRef->ReferencePassThroughConnection, StructOut);
	EXPECT_EQ(StructOut->ReferencePassThroughConnection, StructRef);
}

TEST_F(CommonPaletteNodesTest, MakeBreakAndSetMembersRunFromAnEventCompileWithoutLookingForAVariable)
{
	// The struct nodes are variable nodes that name no variable: run from an event, they are checked as the editor
	// checks them, without the variable nodes' search for their property.
	UScriptStruct* Transform = FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Transform"));
	UK2Node_MakeStruct* Make = AddTestNode<UK2Node_MakeStruct>(Graph);
	UK2Node_BreakStruct* Break = AddTestNode<UK2Node_BreakStruct>(Graph);
	// The list needs elements of a single type, so both nodes are cast to their shared base, which
	// is also where StructType is set.
	for (UK2Node_StructOperation* Node : {static_cast<UK2Node_StructOperation*>(Make), static_cast<UK2Node_StructOperation*>(Break)})
	{
		// Set before the rebuild, because the pins are made from the structure.
		Node->StructType = Transform;
		Node->ReconstructNode();
	}
	UK2Node_SetFieldsInStruct* SetFields = Cast<UK2Node_SetFieldsInStruct>(Place(UK2Node_SetFieldsInStruct::StaticClass(), TEXT("Set members in Transform")));
	ASSERT_NE(SetFields, nullptr);
	ASSERT_EQ(SetFields->ShowPinForProperties.Num(), 3);
	SetFields->ShowPinForProperties[1].bShowPin = true;
	SetFields->ReconstructNode();
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph);
	Event->CustomFunctionName = TEXT("Run");
	// The event runs Set Members, which reads Break, which in turn reads Make. Because of this
	// chain the two pure nodes take part in the compile and are not left out as unread.
	ASSERT_TRUE(Schema->TryCreateConnection(Event->FindPinChecked(K2::PN_Then), SetFields->FindPinChecked(K2::PN_Execute)));
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Spot"), MakeTestPinType(K2::PC_Struct, NAME_None, Transform)), SetFields->FindPinChecked(TEXT("StructRef"))));
	ASSERT_TRUE(Schema->TryCreateConnection(Make->FindPinChecked(TEXT("Transform")), Break->FindPinChecked(TEXT("Transform"))));
	ASSERT_TRUE(Schema->TryCreateConnection(Break->FindPinChecked(TEXT("Translation")), SetFields->FindPinChecked(TEXT("Translation"))));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Compile())), "");
}

TEST_F(CommonPaletteNodesTest, MakeBreakAndSetMembersNodesReportAMissingStructure)
{
	// Asked directly: without a structure none of them has pins, so a compile leaves the pure ones out. Set Members
	// names the pin it lacks: a missing pin leaves its place in the message empty.
	const struct
	{
		UClass* NodeClass;
		// All messages of the node joined by line breaks. Empty text means that the node must
		// report nothing, as with the last two.
		const char* Message;
	} Cases[] = {
		{UK2Node_MakeStruct::StaticClass(), "No Struct in  Make <unknown struct>"},
		{UK2Node_BreakStruct::StaticClass(), "No Struct in  Break <unknown struct>"},
		{UK2Node_SetFieldsInStruct::StaticClass(), "No Struct in  Set members in <unknown struct>\nThe   pin must be connected to the struct that you wish to set."},
		{UK2Node_StructMemberGet::StaticClass(), ""},
		{UK2Node_StructMemberSet::StaticClass(), ""},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.NodeClass->GetName()));
		// Takes the class at run time and leaves the structure unset, which is the state each case
		// is about.
		UEdGraphNode* Node = AddTestNode(Graph, Case.NodeClass);
		// A new log for each case, so messages of an earlier node cannot show up in the next
		// comparison.
		FCompilerResultsLog Results;
		Node->ValidateNodeDuringCompilation(Results);
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			Lines.Add(Message->ToText().ToString());
		}
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Lines, TEXT("\n")))), Case.Message);
		Node->DestroyNode();
	}
}

// Follows a component's event and an actor's event through binding, compiling, pasting into the
// same and into another Blueprint, and losing what they are bound to. Later steps build on the
// state left by earlier ones, so their order matters.
TEST_F(CommonPaletteNodesTest, BoundEventsTakeTheDelegatesSignatureAndAPastedCopyKeepsItsFunctionName)
{
	UClass* Box = FindObject<UClass>(nullptr, TEXT("/Script/Engine.BoxComponent"));
	UClass* Primitive = FindObject<UClass>(nullptr, TEXT("/Script/Engine.PrimitiveComponent"));
	ASSERT_TRUE(Box && Primitive);
	// The component is added before the event is bound, as the event refers to it by this name and
	// the compiler looks for a component that matches.
	Blueprint->SimpleConstructionScript->AddNode(Blueprint->SimpleConstructionScript->CreateNode(Box, TEXT("Trigger")));
	// Looked up on PrimitiveComponent, whose member it is; the box component inherits it.
	FMulticastDelegateProperty* BeginOverlap = CastField<FMulticastDelegateProperty>(Primitive->FindPropertyByName(TEXT("OnComponentBeginOverlap")));
	FMulticastDelegateProperty* ActorOverlap = CastField<FMulticastDelegateProperty>(AActor::StaticClass()->FindPropertyByName(TEXT("OnActorBeginOverlap")));
	ASSERT_TRUE(BeginOverlap && ActorOverlap);

	UK2Node_ComponentBoundEvent* OnTrigger = AddTestNode<UK2Node_ComponentBoundEvent>(Graph);
	OnTrigger->InitializeComponentBoundEventParams(TEXT("Trigger"), BeginOverlap);
	// Binding names the delegate, and the rebuild then makes one output for each of its
	// parameters.
	OnTrigger->ReconstructNode();
	EXPECT_EQ(OnTrigger->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("On Component Begin Overlap (Trigger)"));
	EXPECT_EQ(DescribePalettePins(OnTrigger),
		TEXT("out OutputDelegate: delegate\nout then: exec\nout OverlappedComponent: object PrimitiveComponent\nout OtherActor: object Actor\n"
			 "out OtherComp: object PrimitiveComponent\nout OtherBodyIndex: int\nout bFromSweep: bool\nout SweepResult: struct HitResult &"));
	// The expected name strings together the Blueprint BP_Palette, the component Trigger, the
	// node's name and the delegate's signature. The actor's event checked further down has the
	// actor's name, Door, in place of the first two.
	EXPECT_EQ(OnTrigger->CustomFunctionName, FName(TEXT("BndEvt__BP_Palette_Trigger_K2Node_ComponentBoundEvent_0_ComponentBeginOverlapSignature__DelegateSignature")));

	// Placed in the transient package, so no level is needed. Its name is what the title and the
	// function name of the event show.
	AActor* Door = NewObject<AActor>(GetTransientPackage(), TEXT("Door"));
	UK2Node_ActorBoundEvent* OnDoor = AddTestNode<UK2Node_ActorBoundEvent>(Graph, 0, 300);
	OnDoor->InitializeActorBoundEventParams(Door, ActorOverlap);
	OnDoor->ReconstructNode();
	EXPECT_EQ(OnDoor->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("On Actor Begin Overlap (Door)"));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePins(OnDoor))), "out OutputDelegate: delegate\nout then: exec\nout OverlappedActor: object Actor\nout OtherActor: object Actor");
	EXPECT_EQ(Compile(), FString());
	// Remade once compiled, each types its delegate output by the function the Blueprint made for it, named by the
	// generated class; the Blueprint gives that function no id, as no event of it implements a function of that name.
	for (UK2Node_Event* Event : TArray<UK2Node_Event*>{OnTrigger, OnDoor})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Event->GetName()));
		Event->ReconstructNode();
		// Read after the rebuild, because the pin found before it may have been replaced.
		const FSimpleMemberReference& Reference = Event->FindPinChecked(UK2Node_Event::DelegateOutputName)->PinType.PinSubCategoryMemberReference;
		EXPECT_EQ(Reference.MemberParent.Get(), Blueprint->GeneratedClass.Get());
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Reference.MemberName.ToString())), std::string(TCHAR_TO_UTF8(*Event->CustomFunctionName.ToString())));
		EXPECT_FALSE(Reference.MemberGuid.IsValid());
	}

	// As in the editor, a copy keeps the function name its text holds, whatever its node and Blueprint are called. A
	// Blueprint binds a component's delegate once, so the copy of that event comes in as a custom event with the
	// event's parameters; the actor's is pasted, and the compiler finds the one function twice.
	FString Text;
	FEdGraphUtilities::ExportNodesToText({OnTrigger, OnDoor}, Text);
	TSet<UEdGraphNode*> Pasted;
	int32 Skipped = 0;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Pasted, Skipped);
	EXPECT_EQ(Skipped, 0);
	ASSERT_EQ(Pasted.Num(), 2);
	UK2Node_ActorBoundEvent* DoorCopy = nullptr;
	UK2Node_CustomEvent* TriggerCopy = nullptr;
	for (UEdGraphNode* Node : Pasted)
	{
		// The order within the pasted set is not relied on: each variable keeps the first node of
		// its type, and the assert below requires both to be found.
		DoorCopy = DoorCopy ? DoorCopy : Cast<UK2Node_ActorBoundEvent>(Node);
		TriggerCopy = TriggerCopy ? TriggerCopy : Cast<UK2Node_CustomEvent>(Node);
	}
	ASSERT_TRUE(DoorCopy && TriggerCopy);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*TriggerCopy->CustomFunctionName.ToString())), "CustomEvent");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePins(TriggerCopy))), std::string(TCHAR_TO_UTF8(*DescribePalettePins(OnTrigger))));
	// Taken out before the compile, so that the messages below concern the actor's event alone.
	TriggerCopy->DestroyNode();
	// The copy gets a node name of its own while its function name stays the same, and that is
	// what the compiler then objects to.
	EXPECT_NE(DoorCopy->GetFName(), OnDoor->GetFName());
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePins(DoorCopy))), std::string(TCHAR_TO_UTF8(*DescribePalettePins(OnDoor))));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DoorCopy->CustomFunctionName.ToString())), "BndEvt__Door_K2Node_ActorBoundEvent_0_ActorBeginOverlapSignature__DelegateSignature");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Compile())),
		"Found more than one function with the same name BndEvt__Door_K2Node_ActorBoundEvent_0_ActorBeginOverlapSignature__DelegateSignature; second occurance at  "
		"On Actor Begin Overlap (Door)");
	// Without the copy the function name is unique again, which the final compile of this
	// Blueprint needs to report just the lost bindings.
	DoorCopy->DestroyNode();

	UBlueprint* Other = MakeTestBlueprint(TEXT("/Game/BP_PaletteOther"), AActor::StaticClass());
	ASSERT_NE(Other, nullptr);
	// The second Blueprint has a component of the same name, so the pasted event finds its match
	// there and stays a component event.
	Other->SimpleConstructionScript->AddNode(Other->SimpleConstructionScript->CreateNode(Box, TEXT("Trigger")));
	UEdGraph* OtherGraph = NodeTextTest::EmptyEventGraph(Other);
	FEdGraphUtilities::ExportNodesToText({OnTrigger}, Text);
	const TSet<UEdGraphNode*> Moved = NodeTextTest::Paste(OtherGraph, Text);
	ASSERT_EQ(Moved.Num(), 1);
	const UK2Node_ComponentBoundEvent* MovedTrigger = Cast<UK2Node_ComponentBoundEvent>(*Moved.CreateConstIterator());
	ASSERT_NE(MovedTrigger, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*MovedTrigger->CustomFunctionName.ToString())),
		"BndEvt__BP_Palette_Trigger_K2Node_ComponentBoundEvent_0_ComponentBeginOverlapSignature__DelegateSignature");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Other))), "");
	// TearDown unloads just the fixture's own package, so this one has to be unloaded here.
	UnloadTestPackage(TEXT("/Game/BP_PaletteOther"));

	// Without the component, the event can never be called: the compiler says so.
	Blueprint->SimpleConstructionScript->RemoveNode(Blueprint->SimpleConstructionScript->FindSCSNode(TEXT("Trigger")));
	Door->MarkAsGarbage();
	// With the owner cleared the event has no actor to name, which is why the title in the message
	// reads "(None)".
	OnDoor->EventOwner = nullptr;
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Compile())),
		"On Component Begin Overlap (Trigger)  does not have a valid matching component!\n"
		"On Actor Begin Overlap (None)  is referencing an Actor that no longer exists. Attached logic will never execute.");
	// Both lost bindings count as warnings, so the Blueprint still compiles and ends in this
	// status rather than in BS_Error.
	EXPECT_EQ(Blueprint->Status, BS_UpToDateWithWarnings);
}

TEST_F(CommonPaletteNodesTest, ArrayFunctionsTakeTheElementTypeOfWhatIsWiredIn)
{
	UClass* ArrayLibrary = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetArrayLibrary"));
	ASSERT_NE(ArrayLibrary, nullptr);
	// Searches under the array library's key alone, as another class could offer an entry of the
	// same name. The result is null when no entry fits and also when the placed node is not an
	// array call, so the assert below proves the node class too.
	auto PlaceArrayCall = [this, ArrayLibrary](const TCHAR* MenuName) -> UK2Node_CallArrayFunction*
	{
		// FindChecked stops the run if the database lists nothing for the library, so an empty
		// palette is not mistaken for a missing entry.
		for (UBlueprintNodeSpawner* Spawner : FBlueprintActionDatabase::Get().GetAllActions().FindChecked(FObjectKey(ArrayLibrary)))
		{
			if (Spawner->PrimeDefaultUiSpec().MenuName.ToString() == MenuName)
			{
				return Cast<UK2Node_CallArrayFunction>(Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D()));
			}
		}
		return nullptr;
	};
	UK2Node_CallArrayFunction* Add = PlaceArrayCall(TEXT("Add"));
	// The engine offers no call of Array_Get (its "Get" is a node of its own); a random item reads an element the same way.
	UK2Node_CallArrayFunction* Random = PlaceArrayCall(TEXT("Random Array Item"));
	ASSERT_TRUE(Add && Random) << "array library functions are placed as array calls";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(Add->FindPinChecked(TEXT("TargetArray"))))), "in TargetArray: wildcard [] &");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(Add->FindPinChecked(TEXT("NewItem"))))), "in NewItem: wildcard &");
	// Run from an event, the add is checked; the random item, whose value nothing reads, is left out of the compile. Its
	// types are checked as its function is precompiled, its array's own value as its nets are registered, after that.
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph);
	Event->CustomFunctionName = TEXT("Run");
	ASSERT_TRUE(Schema->TryCreateConnection(Event->FindPinChecked(K2::PN_Then), Add->FindPinChecked(K2::PN_Execute)));
	// The first two messages concern the types and the third the unwired array. They come in that
	// order, and the comparison depends on it.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Compile())),
		"The type of  Target Array  is undetermined.  Connect something to  Add  to imply a specific type.\n"
		"The type of  New Item  is undetermined.  Connect something to  Add  to imply a specific type.\n"
		"The current value of the ' Target Array ' pin is invalid: Array inputs (like 'Target Array') must have an input wired into them (try connecting a MakeArray node).");

	// One getter feeds both array nodes. From an array of names the array pins take "name []",
	// while the item pins take the element type, "name".
	UEdGraphPin* Names = VariableGetter(TEXT("Names"), MakeTestPinType(K2::PC_Name, NAME_None, nullptr, EPinContainerType::Array));
	ASSERT_TRUE(Schema->TryCreateConnection(Names, Add->FindPinChecked(TEXT("TargetArray"))));
	ASSERT_TRUE(Schema->TryCreateConnection(Names, Random->FindPinChecked(TEXT("TargetArray"))));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(Add->FindPinChecked(TEXT("NewItem"))))), "in NewItem: name &");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(Random->FindPinChecked(TEXT("OutItem"))))), "out OutItem: name");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(Random->FindPinChecked(TEXT("TargetArray"))))), "in TargetArray: name [] &");
	// The output's type is worked out from the wired array, so the rebuild must find it again
	// instead of falling back to a wildcard.
	Random->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePin(Random->FindPinChecked(TEXT("OutItem"))))), "out OutItem: name") << "the type is kept when the node is made again";
	EXPECT_EQ(Compile(), FString());
}

TEST_F(CommonPaletteNodesTest, ACollapsedGraphShowsItsTunnelsAsPinsAndPastesWithItsGraph)
{
	// Collapsed Graph:  Inputs.Count -> Outputs.Count
	UK2Node_Composite* Collapsed = AddTestNode<UK2Node_Composite>(Graph);
	ASSERT_NE(Collapsed->BoundGraph, nullptr);
	EXPECT_EQ(Collapsed->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Collapsed Graph"));
	EXPECT_TRUE(Graph->SubGraphs.Contains(Collapsed->BoundGraph));
	// True asks for the tunnel through which values enter the collapsed graph, false for the one
	// through which they leave.
	UK2Node_Tunnel* Entry = Collapsed->GetBoundTunnel(true);
	UK2Node_Tunnel* Exit = Collapsed->GetBoundTunnel(false);
	ASSERT_TRUE(Entry && Exit);
	// The direction is seen from inside: the entry hands the value to the inner graph, so its pin
	// is an output, yet it appears as an input on the outer node. The exit is the mirror image.
	Entry->CreateUserDefinedPin(TEXT("Count"), MakeTestPinType(K2::PC_Int), EGPD_Output);
	Exit->CreateUserDefinedPin(TEXT("Count"), MakeTestPinType(K2::PC_Int), EGPD_Input);
	ASSERT_TRUE(Schema->TryCreateConnection(Entry->FindPinChecked(TEXT("Count")), Exit->FindPinChecked(TEXT("Count"))));
	// The outer node makes its pins from those of its tunnels, so pins added inside show up
	// outside after a rebuild.
	Collapsed->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePalettePins(Collapsed))), "in Count: int\nout Count: int");
	// The outer node has an input and an output both called Count, so the direction is needed to
	// pick the right one.
	ASSERT_TRUE(Schema->TryCreateConnection(VariableGetter(TEXT("Lives"), MakeTestPinType(K2::PC_Int)), Collapsed->FindPinChecked(TEXT("Count"), EGPD_Input)));

	// The references run crosswise. The outer node's input ends at the entry and its output starts
	// at the exit, and each tunnel points back to the outer node.
	EXPECT_EQ(Collapsed->InputSinkNode, Entry);
	EXPECT_EQ(Collapsed->OutputSourceNode, Exit);
	EXPECT_EQ(Entry->OutputSourceNode, Collapsed);
	EXPECT_EQ(Exit->InputSinkNode, Collapsed);

	FString Text;
	FEdGraphUtilities::ExportNodesToText({Collapsed}, Text);
	// The node names its tunnels inside it, and each tunnel the node in the copied graph, as the editor writes them.
	for (const FString& Line : {
			 // Three spaces mark a property of the outer node itself, nine a property of a tunnel,
			 // which lies two blocks deeper inside the graph.
			 FString::Printf(TEXT("\n   OutputSourceNode=\"/Script/BlueprintGraph.K2Node_Tunnel'Collapsed Graph.%s'\"\n"), *Exit->GetName()),
			 FString::Printf(TEXT("\n   InputSinkNode=\"/Script/BlueprintGraph.K2Node_Tunnel'Collapsed Graph.%s'\"\n"), *Entry->GetName()),
			 FString::Printf(TEXT("\n         OutputSourceNode=\"/Script/BlueprintGraph.K2Node_Composite'%s'\"\n"), *Collapsed->GetName()),
			 FString::Printf(TEXT("\n         InputSinkNode=\"/Script/BlueprintGraph.K2Node_Composite'%s'\"\n"), *Collapsed->GetName())})
	{
		EXPECT_TRUE(Text.Contains(Line, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Line) << " in\n" << TCHAR_TO_UTF8(*Text);
	}
	// The leading three spaces limit the search to the outer node, so the same property written
	// for a tunnel inside would not count.
	EXPECT_FALSE(Text.Contains(TEXT("\n   bIsEditable="), ESearchCase::CaseSensitive)) << "a collapsed graph's pins are the user's to edit, as on every one";
	FLogCapture Log;
	TSet<UEdGraphNode*> Pasted;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Pasted);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Pasted.Num(), 1);
	const UK2Node_Composite* Copy = Cast<UK2Node_Composite>(Pasted.Array()[0]);
	ASSERT_TRUE(Copy && Copy->BoundGraph);
	EXPECT_TRUE(Copy->bIsEditable);
	// The copy must own a graph of its own; if both nodes shared one, editing the copy would
	// change the original.
	EXPECT_NE(Copy->BoundGraph, Collapsed->BoundGraph);
	EXPECT_EQ(Copy->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Collapsed Graph_1")) << "the pasted graph takes a name of its own";
	EXPECT_TRUE(Graph->SubGraphs.Contains(Copy->BoundGraph));
	EXPECT_EQ(DescribePalettePins(Copy), DescribePalettePins(Collapsed));
	const UK2Node_Tunnel* CopiedEntry = Copy->GetBoundTunnel(true);
	// Checked before the pins are read, because the inner link and the references below are all
	// followed from this tunnel.
	ASSERT_NE(CopiedEntry, nullptr);
	EXPECT_EQ(CopiedEntry->FindPinChecked(TEXT("Count"))->LinkedTo.Num(), 1) << "the inner link comes along";
	// Leads to the copy's own exit, so the inner link was made anew between the pasted tunnels.
	EXPECT_EQ(CopiedEntry->FindPinChecked(TEXT("Count"))->LinkedTo[0]->GetOwningNode(), Copy->GetBoundTunnel(false));
	EXPECT_EQ(Copy->InputSinkNode, CopiedEntry) << "the copy's tunnels, not the original's";
	EXPECT_EQ(Copy->OutputSourceNode, Copy->GetBoundTunnel(false));
	EXPECT_EQ(CopiedEntry->OutputSourceNode, Copy);
	// The original and the copy are compiled together, so names or references shared by the two
	// would show up here as messages.
	EXPECT_EQ(Compile(), FString());
}
