/*
 * Pastes node text, in the forms older and current editors write it, into Blueprint, animation and
 * material graphs and checks that nodes, pins, links and settings arrive. A typical test builds
 * text or loads a fixture file, hands it to Paste while an FLogCapture records the log, then
 * inspects the nodes. Round-trip tests export the nodes again and compare the text; several
 * material tests also save, reload and rebuild the graph, so that links must come from the
 * expressions and not from pins. The fixture class supplies a Blueprint with an emptied event
 * graph and a counter for asset names.
 */
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_DynamicCast.h"
#include "K2Node_Event.h"
#include "K2Node_MakeStruct.h"
#include "K2Node_CommutativeAssociativeBinaryOperator.h"
#include "K2Node_Knot.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraphNode_Root.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/MaterialExpressionDynamicParameter.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionConstant.h"
#include "Materials/MaterialExpressionCollectionParameter.h"
#include "Materials/MaterialExpressionCustom.h"
#include "Materials/MaterialExpressionFunctionInput.h"
#include "Materials/MaterialExpressionFunctionOutput.h"
#include "Materials/MaterialExpressionGetMaterialAttributes.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionNamedReroute.h"
#include "Materials/MaterialExpressionSetMaterialAttributes.h"
#include "Materials/MaterialFunction.h"
#include "Materials/MaterialParameterCollection.h"
#include "Materials/MaterialExpressionTextureSample.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include <gtest/gtest.h>

/** A node whose copies the editor refuses, as nodes that must stay unique do. */
class UNodeTextTestUniqueNode : public UK2Node
{
	// The package given here and the class name without its U make up the path
	// /Script/OrlixTests.NodeTextTestUniqueNode, which a refusal case below writes as the class of
	// its block. Changing either one means changing that text too, or the case would meet an
	// unknown class and get a different warning.
	DECLARE_CLASS_INTRINSIC(UNodeTextTestUniqueNode, UK2Node, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UNodeTextTestUniqueNode() = default;
	// The refusal is the same for every instance, the class default included, so the paste can ask
	// before it makes a node. The refusal test expects the words "cannot be duplicated" from it.
	bool CanDuplicateNode() const override { return false; }
};

IMPLEMENT_CORE_INTRINSIC_CLASS(UNodeTextTestUniqueNode, UK2Node, {})

/** A node that refuses the graph it is pasted into. */
class UNodeTextTestPickyNode : public UK2Node
{
	// As with the node above, the path /Script/OrlixTests.NodeTextTestPickyNode in the refusal
	// test is put together from this package and the class name without its U.
	DECLARE_CLASS_INTRINSIC(UNodeTextTestPickyNode, UK2Node, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UNodeTextTestPickyNode() = default;
	// Answers no without looking at the target. CanDuplicateNode is left as inherited, so this
	// node gets past the question of copies and is turned down at the question of the graph, which
	// has a warning of its own: "cannot be pasted into graph".
	bool CanPasteHere(const UEdGraph* TargetGraph) const override { return false; }
};

IMPLEMENT_CORE_INTRINSIC_CLASS(UNodeTextTestPickyNode, UK2Node, {})

namespace
{
	using K2 = UEdGraphSchema_K2;

	// Reads a text from the T3D folder under ORLIX_FIXTURES_DIR, a path that has to be set by the
	// build. Only the file name is passed in, for example "SplitStructPins.t3d".
	FString LoadTextFixture(const TCHAR* Name)
	{
		FString Text;
		const bool bLoaded = FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D"), Name));
		// A file that cannot be read stops the run here. Without the check an empty text would be
		// pasted, and the failure would show up later as a wrong number of nodes with no hint of
		// the cause.
		check(bLoaded);
		return Text;
	}

	// Pastes the text and returns the nodes made. Tests pick them by index in the order of their
	// blocks, which works because a TSet that has had nothing removed iterates in the order of
	// insertion; it therefore also rests on the import adding nodes in the order of the text.
	TArray<UEdGraphNode*> Paste(UEdGraph* Graph, const FString& Text, int32* OutSkipped = nullptr)
	{
		TSet<UEdGraphNode*> Imported;
		int32 Skipped = 0;
		FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported, Skipped);
		// The count of skipped blocks is optional. Tests that want it start their variable at -1,
		// a value no count can have, so an expected 0 also proves that the count was written.
		if (OutSkipped)
		{
			*OutSkipped = Skipped;
		}
		return Imported.Array();
	}

	FString DescribeCompilerMessages(const FCompilerResultsLog& Log)
	{
		FString Text;
		for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
		{
			// The severity is printed as its bare enum number in brackets, one message to a line,
			// so a failed compile shows every message of the log and not just the resulting
			// status.
			Text += FString::Printf(TEXT("[%d] %s\n"), static_cast<int32>(Message->GetSeverity()), *Message->ToText().ToString());
		}
		return Text;
	}

	/** Every warning of the capture, one per line, for failure messages. */
	FString DescribeWarnings(const FLogCapture& Capture)
	{
		FString Text;
		for (const FLogCapture::FLine& Line : Capture.GetLines())
		{
			// Lower numbers are more severe in ELogVerbosity, so this comparison keeps errors
			// along with warnings and leaves out display and log lines. A failed warning count
			// therefore also shows an error that was logged at the same time.
			if (Line.Verbosity <= ELogVerbosity::Warning)
			{
				Text += Line.Category.ToString() + TEXT(": ") + Line.Message + TEXT("\n");
			}
		}
		return Text;
	}

	// Looks through the function graphs, where an animation Blueprint keeps its animation graph,
	// and compares names with GN_AnimGraph. A Blueprint without such a graph gives null, and the
	// callers below pass in animation Blueprints only.
	UEdGraph* FindAnimGraphOf(const UBlueprint* Blueprint)
	{
		for (UEdGraph* Graph : Blueprint->FunctionGraphs)
		{
			if (Graph->GetFName() == K2::GN_AnimGraph)
			{
				return Graph;
			}
		}
		return nullptr;
	}

	/** The linked pin of a pin with exactly one link, else null. */
	const UEdGraphPin* OnlyLink(const UEdGraphPin* Pin)
	{
		// Null comes back for a null pin, for no link and for two or more links. A test that
		// compares the result with an expected pin thus fails on an extra link as well as on a
		// lost one, and can pass the result of FindPin straight in.
		return Pin && Pin->LinkedTo.Num() == 1 ? Pin->LinkedTo[0] : nullptr;
	}

	// Holds what each test starts from: a project, a Blueprint derived from AActor and its event
	// graph. GoogleTest makes a new object of this class for every test, so nothing but the static
	// counter carries over from one test to the next.
	class NodeTextFormsTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The editor modules come first because making a Blueprint and its event graph depends
			// on classes and schemas they provide. The graph pointer is taken from the Blueprint
			// afterwards and lives as long as the Blueprint does.
			LoadEditorModules();
			// Each use of the counter takes a fresh number, so the first test of a run gets
			// /Game/BP_NodeText0 and a later one never asks for a package name that an earlier
			// test has already filled.
			Blueprint = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_NodeText%d"), Counter++), AActor::StaticClass());
			EventGraph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
			// The ghost BeginPlay a new Actor Blueprint starts with goes, so that a pasted BeginPlay is the only one.
			for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(EventGraph->Nodes))
			{
				// The loop walks a copy of the node array, because destroying a node takes it out
				// of EventGraph->Nodes; walking the array itself would change it in the middle of
				// the iteration.
				Node->DestroyNode();
			}
		}

		/** A material with its editor graph, empty. */
		UMaterialGraph* MakeMaterialGraph()
		{
			// Material names draw on the same counter as the Blueprints. When SetUp of the first
			// test has taken 0, the first material made in that test is M_NodeText1, so the
			// numbers of one kind have gaps but no name repeats.
			const FString Name = FString::Printf(TEXT("M_NodeText%d"), Counter++);
			// The package lies under /Temp and not /Game, which suits the materials made this way:
			// none of them is saved. Tests that save and reload make their material under /Game
			// themselves and call the overload below.
			return MakeMaterialGraph(NewObject<UMaterial>(CreatePackage(*(TEXT("/Temp/") + Name)), FName(*Name), RF_Public | RF_Standalone));
		}

		/** The editor graph of a material, built from its expressions. */
		static UMaterialGraph* MakeMaterialGraph(UMaterial* Material)
		{
			UMaterialGraph* Graph = Cast<UMaterialGraph>(FBlueprintEditorUtils::CreateNewGraph(Material, NAME_None, UMaterialGraph::StaticClass(), UMaterialGraphSchema::StaticClass()));
			// Graph and material have to point at each other before RebuildGraph, which reads the
			// expressions through the graph's Material. Tests also go from the graph to its
			// material, for example to compare an expression's outer.
			Graph->Material = Material;
			Material->MaterialGraph = Graph;
			// Besides one node per expression this gives the graph its root node, which the
			// attributes test later links to. Calling it on a reloaded material derives all pins
			// and links from the saved expressions, and that is what makes the checks after a save
			// meaningful.
			Graph->RebuildGraph();
			return Graph;
		}

		// Compiles the test's Blueprint and accepts only BS_UpToDate. A compile that ends with
		// warnings has a status of its own and so fails here too, with the compiler's messages in
		// the output. The check does not stop the test.
		void ExpectCompilesClean()
		{
			FCompilerResultsLog Log;
			FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
			EXPECT_EQ(Blueprint->Status, BS_UpToDate) << TCHAR_TO_UTF8(*DescribeCompilerMessages(Log));
		}

		// As a member it is constructed before SetUp runs and destroyed after the test body has
		// ended, so the packages a test creates, saves and reloads under /Game all fall within its
		// lifetime.
		FScopedTestProject Project;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* EventGraph = nullptr;
		// Static and never reset: the number keeps rising over all tests of the process. A counter
		// per test would give the same package names again and again, and CreatePackage returns an
		// existing package when the name is taken.
		static inline int32 Counter = 0;
	};
}

// Writes the same references in each quoting and reads them in two ways: as the type fields of a
// single pin record, and as node properties in pasted text. Both are needed, since a record has to
// find where a reference ends among its other fields, while a property value is read as a whole.
TEST_F(NodeTextFormsTest, ReferencesAreReadInEveryQuotingTheEngineReads)
{
	struct FQuoting
	{
		// The pattern is filled by plain replacement and not by a formatter. A pattern that leaves
		// out {0} or {1} simply ignores the class name it is given, which is how the bare path
		// forms work.
		const TCHAR* Format;
		const char* Why;
	};
	// {0} the class's short name, {1} its path, {2} the object's path.
	const FQuoting Quotings[] = {
		{TEXT("{0}'\"{2}\"'"), "short class, path in double quotes inside the single ones (older editors)"},
		{TEXT("{1}'\"{2}\"'"), "class path, path in double quotes inside the single ones"},
		{TEXT("\"{1}'{2}'\""), "the whole reference in double quotes (the editor today)"},
		{TEXT("{0}'{2}'"), "short class, plain path"},
		{TEXT("{2}"), "a bare path"},
		{TEXT("\"{2}\""), "a bare path in double quotes"},
	};
	auto Reference = [](const FQuoting& Quoting, const TCHAR* ShortClass, const TCHAR* ClassPath, const TCHAR* ObjectPath)
	{
		// For the first quoting with Class and /Script/Engine.Actor the result is
		// Class'"/Script/Engine.Actor"'; for the bare form it is /Script/Engine.Actor alone. None
		// of the inserted names contains a placeholder, so the order of the three replacements
		// does not matter.
		return FString(Quoting.Format).Replace(TEXT("{0}"), ShortClass).Replace(TEXT("{1}"), ClassPath).Replace(TEXT("{2}"), ObjectPath);
	};

	// Pin types: the type object of a pin record, for a class, a structure and an enumeration.
	struct FPinTypeCase
	{
		const TCHAR* ShortClass;
		const TCHAR* ClassPath;
		const TCHAR* ObjectPath;
	};
	// One entry for each kind of type object a pin can name. The category in the record stays
	// "object" for all three, because only finding the object is checked here, not whether
	// category and object suit each other.
	const FPinTypeCase PinTypeCases[] = {
		{TEXT("Class"), TEXT("/Script/CoreUObject.Class"), TEXT("/Script/Engine.Actor")},
		{TEXT("ScriptStruct"), TEXT("/Script/CoreUObject.ScriptStruct"), TEXT("/Script/CoreUObject.LinearColor")},
		{TEXT("Enum"), TEXT("/Script/CoreUObject.Enum"), TEXT("/Script/Engine.EDrawDebugTrace")},
	};
	// Loaded before anything is pasted, both so that the macro references have something to find
	// and so that the pointer can be compared with the Blueprint the macro node ends up with.
	UBlueprint* Macros = LoadObject<UBlueprint>(nullptr, TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros"));
	ASSERT_NE(Macros, nullptr);
	for (const FQuoting& Quoting : Quotings)
	{
		SCOPED_TRACE(Quoting.Why);
		for (const FPinTypeCase& Case : PinTypeCases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.ObjectPath));
			// The node is only constructed: its default pins are not made and it is not added to
			// the graph's node list. The one pin expected below therefore comes from the record,
			// and there is nothing to destroy after the check.
			UK2Node_Knot* Node = NewObject<UK2Node_Knot>(EventGraph);
			// A reference stands at two depths here, directly as the type object and inside the
			// parentheses of the member reference. For the bare path form only the comma tells the
			// reader where the value ends, so each reference is deliberately followed by further
			// fields.
			const FString Record = TEXT("CustomProperties Pin (PinId=0123456789ABCDEF0123456789ABCDEF,PinName=\"InputPin\",PinType.PinCategory=\"object\",PinType.PinSubCategoryObject=")
				+ Reference(Quoting, Case.ShortClass, Case.ClassPath, Case.ObjectPath) + TEXT(",PinType.PinSubCategoryMemberReference=(MemberParent=")
				+ Reference(Quoting, TEXT("Class"), TEXT("/Script/CoreUObject.Class"), TEXT("/Script/Engine.Actor")) + TEXT(",MemberName=\"K2_DestroyActor\"),)\n");
			Node->ImportCustomProperties(*Record, GWarn);
			ASSERT_EQ(Node->Pins.Num(), 1);
			const UObject* TypeObject = Node->Pins[0]->PinType.PinSubCategoryObject.Get();
			ASSERT_NE(TypeObject, nullptr);
			// FString's comparison ignores case, so this checks which object was found and not the
			// spelling of its path. The member parent is compared by pointer because AActor's
			// class is at hand in C++.
			EXPECT_EQ(TypeObject->GetPathName(), Case.ObjectPath);
			EXPECT_EQ(Node->Pins[0]->PinType.PinSubCategoryMemberReference.MemberParent, AActor::StaticClass());
		}

		// Three blocks without any pin record, covering a reference inside a function reference,
		// two inside a macro reference and one that is the whole value of a property. The four %s
		// are filled in that order, with the same quoting throughout.
		const FString Text = FString::Printf(TEXT(
			"Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_0\"\n"
			"   FunctionReference=(MemberParent=%s,MemberName=\"PrintString\")\n"
			"End Object\n"
			"Begin Object Class=/Script/BlueprintGraph.K2Node_MacroInstance Name=\"K2Node_MacroInstance_0\"\n"
			"   MacroGraphReference=(MacroGraph=%s,GraphBlueprint=%s,GraphGuid=99DBFD5540A796041F72A5A9DA655026)\n"
			"End Object\n"
			"Begin Object Class=/Script/BlueprintGraph.K2Node_DynamicCast Name=\"K2Node_DynamicCast_0\"\n"
			"   TargetType=%s\n"
			"End Object\n"),
			*Reference(Quoting, TEXT("Class"), TEXT("/Script/CoreUObject.Class"), TEXT("/Script/Engine.KismetSystemLibrary")),
			*Reference(Quoting, TEXT("EdGraph"), TEXT("/Script/Engine.EdGraph"), TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:ForEachLoop")),
			*Reference(Quoting, TEXT("Blueprint"), TEXT("/Script/Engine.Blueprint"), TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros")),
			*Reference(Quoting, TEXT("Class"), TEXT("/Script/CoreUObject.Class"), TEXT("/Script/Engine.Actor")));
		const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Text);
		ASSERT_EQ(Nodes.Num(), 3);
		// The function is resolved through the node, so this passes only if the owner class was
		// found and has a member called PrintString; a reference kept as mere text would not be
		// enough.
		const UFunction* Function = Cast<UK2Node_CallFunction>(Nodes[0])->GetTargetFunction();
		EXPECT_TRUE(Function && Function->GetName() == TEXT("PrintString")) << "function reference";
		const UK2Node_MacroInstance* Macro = Cast<UK2Node_MacroInstance>(Nodes[1]);
		EXPECT_TRUE(Macro->GetMacroGraph() && Macro->GetMacroGraph()->GetName() == TEXT("ForEachLoop")) << "macro graph reference";
		EXPECT_EQ(Macro->GetSourceBlueprint(), Macros) << "macro Blueprint reference";
		EXPECT_EQ(Cast<UK2Node_DynamicCast>(Nodes[2])->TargetType.Get(), AActor::StaticClass()) << "class property";
		// The text wrote no pins for the call, so more than five can only come from the parameters
		// of PrintString plus the execution pins. A call whose function was not found would have
		// nothing to make them from.
		EXPECT_GT(Nodes[0]->Pins.Num(), 5) << "the call made its pins from the function";
		for (UEdGraphNode* Node : Nodes)
		{
			// Clears the event graph for the next quoting, whose text uses the same three node
			// names again.
			Node->DestroyNode();
		}
	}
}

// Follows a rotator split into its members from the text to the node, through a compile, and
// through a second copy and paste. A split pin is a hidden parent with one sub-pin per member, so
// hierarchy, order, values and links all have to be restored together.
TEST_F(NodeTextFormsTest, SplitStructPinsComeInSplitWithTheirValuesAndLinksAndCompile)
{
	// The capture has to exist before the paste whose messages it counts. The same pattern is used
	// in the tests that follow.
	FLogCapture Capture;
	int32 Skipped = -1;
	const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, LoadTextFixture(TEXT("SplitStructPins.t3d")), &Skipped);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	EXPECT_EQ(Skipped, 0);
	ASSERT_EQ(Nodes.Num(), 3);
	const UK2Node_CallFunction* GetRotation = Cast<UK2Node_CallFunction>(Nodes[1]);
	const UK2Node_CallFunction* SetRotation = Cast<UK2Node_CallFunction>(Nodes[2]);
	ASSERT_TRUE(GetRotation && SetRotation);
	EXPECT_TRUE(GetRotation->bDefaultsToPureFunc);

	struct FSplitCase
	{
		// One split pin to look at: the node that has it, the parent's name and its direction. An
		// output and an input are both covered, because the fixture links a member of the first to
		// a member of the second.
		const UEdGraphNode* Node;
		const TCHAR* Parent;
		EEdGraphPinDirection Direction;
	};
	const FSplitCase Splits[] = {{GetRotation, TEXT("ReturnValue"), EGPD_Output}, {SetRotation, TEXT("NewRotation"), EGPD_Input}};
	for (const FSplitCase& Split : Splits)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Split.Parent));
		const UEdGraphPin* Parent = Split.Node->FindPin(Split.Parent, Split.Direction);
		ASSERT_NE(Parent, nullptr);
		EXPECT_TRUE(Parent->bHidden) << "a split parent is hidden";
		EXPECT_EQ(Parent->PinType.PinSubCategoryObject.Get(), TBaseStructure<FRotator>::Get());
		// Three is asserted and not just expected, since the loop below indexes SubPins up to 2.
		ASSERT_EQ(Parent->SubPins.Num(), 3);
		const int32 ParentIndex = Split.Node->Pins.IndexOfByKey(Parent);
		// The order in which the sub-pins are expected, which is not the order of FRotator's own
		// members (Pitch, Yaw, Roll). Sorting this list to match the structure would make both the
		// name and the position checks fail.
		const TCHAR* const Members[] = {TEXT("Roll"), TEXT("Pitch"), TEXT("Yaw")};
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const UEdGraphPin* SubPin = Parent->SubPins[Index];
			// A sub-pin's name is the parent's name, an underscore and the member, so the input
			// gives NewRotation_Roll, NewRotation_Pitch and NewRotation_Yaw.
			EXPECT_EQ(SubPin->PinName.ToString(), FString(Split.Parent) + TEXT("_") + Members[Index]);
			EXPECT_EQ(SubPin->ParentPin, Parent);
			EXPECT_EQ(SubPin->PinType.PinCategory, K2::PC_Real);
			EXPECT_FALSE(SubPin->bHidden);
			// With the parent at index 2, Roll has to be at 3, Pitch at 4 and Yaw at 5. Sub-pins
			// that were only appended to the end of the pin list would have the right parent and
			// still fail here.
			EXPECT_EQ(Split.Node->Pins.IndexOfByKey(SubPin), ParentIndex + 1 + Index) << "sub-pins follow their parent";
		}
	}
	const UEdGraphPin* Pitch = SetRotation->FindPin(TEXT("NewRotation_Pitch"));
	EXPECT_EQ(Pitch->DefaultValue, TEXT("15.0"));
	// The id comes from the fixture. Links in node text name pins by id, so pins that are made
	// again from the function must keep the written ids or the links below could not be matched
	// up.
	EXPECT_EQ(Pitch->PinId.ToString(EGuidFormats::Digits), TEXT("C1000000000000000000000000000006"));
	// Only the yaw is wired, member to member. The execution link is compared with the pin of the
	// first node, so the test covers a link on a sub-pin and one on an ordinary pin.
	EXPECT_EQ(OnlyLink(SetRotation->FindPin(TEXT("NewRotation_Yaw"))), GetRotation->FindPin(TEXT("ReturnValue_Yaw")));
	EXPECT_EQ(OnlyLink(SetRotation->GetExecPin()), Nodes[0]->FindPin(K2::PN_Then));
	ExpectCompilesClean();

	// Written out and pasted again, the split stays.
	TSet<UObject*> Selection;
	for (UEdGraphNode* Node : Nodes)
	{
		Selection.Add(Node);
	}
	FString Copied;
	FEdGraphUtilities::ExportNodesToText(Selection, Copied);
	// A sub-pin names its parent as node name and pin id, the same form that links use. The name
	// is asked from the node instead of being written out, and the id ending in 04 is that of the
	// NewRotation parent in the fixture.
	EXPECT_TRUE(Copied.Contains(FString::Printf(TEXT("ParentPin=%s C1000000000000000000000000000004,"), *SetRotation->GetName())));
	UBlueprint* OtherBlueprint = MakeTestBlueprint(TEXT("/Game/BP_NodeTextSplitCopy"), AActor::StaticClass());
	RemoveStartingEvents(OtherBlueprint);
	UEdGraph* Other = FBlueprintEditorUtils::FindEventGraph(OtherBlueprint);
	const TArray<UEdGraphNode*> Again = Paste(Other, Copied);
	ASSERT_EQ(Again.Num(), 3);
	// Index 2 is again the node that sets the rotation, provided the export keeps the order in
	// which the nodes were added to the selection. Asking for three sub-pins shows that the parent
	// fields in the exported text are enough to restore the split.
	EXPECT_EQ(Again[2]->FindPinChecked(TEXT("NewRotation"))->SubPins.Num(), 3);
}

// Covers text in which each pin is an object block inside its node, from the time when pins were
// objects. The paste has to turn those blocks into ordinary pins, with links and defaults, and the
// result must compile like any other.
TEST_F(NodeTextFormsTest, PinsWrittenAsSubObjectsByOlderEditorsAreReadAsPins)
{
	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, LoadTextFixture(TEXT("LegacyPinObjects.t3d")));
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Nodes.Num(), 2);
	const UK2Node_Event* BeginPlay = Cast<UK2Node_Event>(Nodes[0]);
	const UK2Node_CallFunction* Print = Cast<UK2Node_CallFunction>(Nodes[1]);
	ASSERT_TRUE(BeginPlay && Print);
	EXPECT_EQ(BeginPlay->EventReference.GetMemberParentClass(), AActor::StaticClass());
	ASSERT_NE(Print->GetTargetFunction(), nullptr);
	EXPECT_EQ(Print->GetTargetFunction()->GetName(), TEXT("PrintString"));
	for (const UEdGraphNode* Node : Nodes)
	{
		// Pins are no longer objects owned by a node, so a node made from this text should own
		// none. Anything found here would be something created from one of the pin blocks.
		TArray<UObject*> Inner;
		GetObjectsWithOuter(Node, Inner);
		EXPECT_TRUE(Inner.IsEmpty()) << "no pin objects are made";
	}
	EXPECT_EQ(OnlyLink(Print->GetExecPin()), BeginPlay->FindPin(K2::PN_Then));
	// The link is looked at from both ends, as each pin keeps its own list. A link entered on one
	// side only would pass the line above and fail this one.
	EXPECT_EQ(OnlyLink(BeginPlay->FindPin(K2::PN_Then)), Print->GetExecPin());
	EXPECT_EQ(Print->FindPinChecked(TEXT("InString"))->DefaultValue, TEXT("Legacy hello"));
	// Defaults that differ from what the function gives show that the written values win when the
	// pins are made, while Duration below shows the opposite case of a pin the text never
	// mentions.
	EXPECT_EQ(Print->FindPinChecked(TEXT("bPrintToScreen"))->DefaultValue, TEXT("false"));
	EXPECT_EQ(Print->FindPinChecked(TEXT("TextColor"))->PinType.PinSubCategoryObject.Get(), TBaseStructure<FLinearColor>::Get());
	EXPECT_NE(Print->FindPin(TEXT("Duration")), nullptr) << "pins the older text did not write are made";
	ExpectCompilesClean();
}

// Pastes a constant feeding a multiply. In the text each expression is nested in its graph node,
// so the paste has to move it into the material, register it there and turn the input's reference
// into a pointer to the pasted constant.
TEST_F(NodeTextFormsTest, AMaterialNodeBringsItsExpressionIntoTheMaterial)
{
	UMaterialGraph* Graph = MakeMaterialGraph();
	UMaterial* Material = Graph->Material;
	FLogCapture Capture;
	int32 Skipped = -1;
	const TArray<UEdGraphNode*> Nodes = Paste(Graph, LoadTextFixture(TEXT("MaterialNodes.t3d")), &Skipped);
	// The text names the material it was copied from, which this editor does not have: each expression's
	// reference to it is left out with a warning (the material the nodes are pasted into takes its place).
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 2) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	// Together with the total of 2 above, one match for each of the two expressions proves that
	// these are the only warnings and that neither expression was reported twice.
	for (const TCHAR* Expression : {TEXT("MaterialExpressionConstant_0"), TEXT("MaterialExpressionMultiply_0")})
	{
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, FString::Printf(TEXT("Paste: %s: the value of property 'Material' was not read: Material: Invalid object ")
																	   TEXT("'/Script/Engine.Material'/Engine/Transient.M_Source''"), Expression)),
			1);
	}
	EXPECT_EQ(Skipped, 0);
	ASSERT_EQ(Nodes.Num(), 2);
	const UMaterialGraphNode* ConstantNode = Cast<UMaterialGraphNode>(Nodes[0]);
	const UMaterialGraphNode* MultiplyNode = Cast<UMaterialGraphNode>(Nodes[1]);
	ASSERT_TRUE(ConstantNode && MultiplyNode);
	UMaterialExpressionConstant* Constant = Cast<UMaterialExpressionConstant>(ConstantNode->MaterialExpression);
	UMaterialExpressionMultiply* Multiply = Cast<UMaterialExpressionMultiply>(MultiplyNode->MaterialExpression);
	ASSERT_TRUE(Constant && Multiply);
	for (UMaterialExpression* Expression : {static_cast<UMaterialExpression*>(Constant), static_cast<UMaterialExpression*>(Multiply)})
	{
		// Three separate facts about ownership: the expression's outer, its back pointer and its
		// entry in the material's list. An expression that stayed under the graph node would still
		// look right on screen but would not belong to the material.
		EXPECT_EQ(Expression->GetOuter(), Material);
		EXPECT_EQ(Expression->Material, Material);
		EXPECT_TRUE(Material->GetExpressions().Contains(Expression));
	}
	EXPECT_FLOAT_EQ(Constant->R, 0.35f);
	EXPECT_FLOAT_EQ(Multiply->ConstB, 2.5f);
	EXPECT_EQ(Multiply->A.Expression, Constant) << "the input names the pasted constant";
	// The open input keeps a null expression, which is why the constant ConstB checked above
	// stands for it.
	EXPECT_EQ(Multiply->B.Expression, nullptr);
	EXPECT_EQ(Multiply->MaterialExpressionEditorX, -256);
	EXPECT_NE(Multiply->MaterialExpressionGuid.ToString(EGuidFormats::Digits), TEXT("4E5F60718293A4B5C6D7E8F90A1B2C3D")) << "a pasted expression is a new one";
	// The graph's pins and the expressions hold the same link separately. The checks above read
	// the expression side, this one the pin side, and a paste has to leave both in agreement.
	EXPECT_EQ(OnlyLink(MultiplyNode->GetInputPin(0)), ConstantNode->GetOutputPin(0));
	// Every pin is written back as the editor wrote it, the settings' pins included.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribePinsNotWrittenBack(LoadTextFixture(TEXT("MaterialNodes.t3d")), NodeTextTest::ExportText(Nodes)))), "");

	// Pasted again into the same material, the copies are expressions of their own.
	const TArray<UEdGraphNode*> Again = Paste(Graph, LoadTextFixture(TEXT("MaterialNodes.t3d")));
	// The text is the same as before, expression names included, so the second paste has to find
	// new names and must not reuse the objects of the first.
	ASSERT_EQ(Again.Num(), 2);
	// Two expressions from each paste. A count of 2 would mean that the second paste had written
	// over the first.
	EXPECT_EQ(Material->GetExpressions().Num(), 4);
	EXPECT_NE(Cast<UMaterialGraphNode>(Again[0])->MaterialExpression, Constant);
	// The reference inside the text names the constant by a name that now exists twice. The copy
	// of the multiply has to read the constant pasted along with it and not the one from the first
	// paste.
	EXPECT_EQ(Cast<UMaterialExpressionMultiply>(Cast<UMaterialGraphNode>(Again[1])->MaterialExpression)->A.Expression, Cast<UMaterialGraphNode>(Again[0])->MaterialExpression);
}

// A material input stores which output it reads and which channels of it, besides the expression.
// The test checks index and channel mask right after the paste and once more on a graph rebuilt
// from the saved material, where pin text can no longer help.
TEST_F(NodeTextFormsTest, MaterialLinksToChannelOutputsAndOptionalInputsPasteWholeAndSurviveASave)
{
	// Made under /Game, since the material is saved and loaded again at the end.
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_ChannelLinks")), TEXT("M_ChannelLinks"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeMaterialGraph(Material);
	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(Graph, LoadTextFixture(TEXT("MaterialChannelLinks.t3d")));
	// The editor copies from its transient copy of the material, which a paste cannot find: each expression's
	// reference to it is named in a warning, and the paste gives the expression this material instead.
	const FString TransientSource = TEXT("the value of property 'Material' was not read");
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TransientSource), 4);
	// The same number as the count above, which looks only for the material reference. Equal
	// totals mean that nothing else was warned about.
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 4) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Nodes.Num(), 4);
	for (const UEdGraphNode* Node : Nodes)
	{
		EXPECT_EQ(CastChecked<UMaterialGraphNode>(Node)->MaterialExpression->Material, Material);
	}
	// Every pin is written back as the editor wrote it: the channel outputs typed by their mask, the inputs by the
	// settings that stand in for them, and the settings shown as pins.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribePinsNotWrittenBack(LoadTextFixture(TEXT("MaterialChannelLinks.t3d")), NodeTextTest::ExportText(Nodes)))), "");
	// Finds an expression by the name of its class and returns the first match. This identifies it
	// only because the material holds each of the looked-up classes once; a second multiply in the
	// fixture would make the lookup ambiguous.
	const auto ExpressionOf = [](const UMaterial* Owner, const TCHAR* ClassName) -> UMaterialExpression*
	{
		for (UMaterialExpression* Expression : Owner->GetExpressions())
		{
			if (Expression && Expression->GetClass()->GetName() == ClassName)
			{
				return Expression;
			}
		}
		return nullptr;
	};
	// Each link: the reading expression and input, the read expression and output, and that output's channels.
	struct FLink
	{
		const TCHAR* Reader;
		int32 InputIndex;
		const TCHAR* InputPin;
		const TCHAR* Source;
		int32 OutputIndex;
		const TCHAR* OutputPin;
		// The values are the input's Mask, MaskR, MaskG, MaskB and MaskA in that order. {1, 0, 1,
		// 0, 0} is the green channel alone, {1, 0, 0, 0, 1} alpha alone, and all zeros an output
		// read whole.
		TArray<int32> Mask;
		const char* Why;
	};
	// Outputs without a label are named by position, counted from one: Output3 has index 2 and
	// Output5 index 4. Labelled ones such as A keep their label as the pin name, whatever their
	// index.
	const FLink Links[] = {
		{TEXT("MaterialExpressionMultiply"), 0, TEXT("A"), TEXT("MaterialExpressionVectorParameter"), 2, TEXT("Output3"), {1, 0, 1, 0, 0},
			"an unlabelled channel output to an optional input"},
		{TEXT("MaterialExpressionMultiply"), 1, TEXT("B"), TEXT("MaterialExpressionTextureSample"), 4, TEXT("A"), {1, 0, 0, 0, 1}, "a named channel output"},
		{TEXT("MaterialExpressionPower"), 0, TEXT("Base"), TEXT("MaterialExpressionMultiply"), 0, TEXT("Output"), {0, 0, 0, 0, 0}, "a plain output to a required input"},
		{TEXT("MaterialExpressionPower"), 1, TEXT("Exp"), TEXT("MaterialExpressionVectorParameter"), 4, TEXT("Output5"), {1, 0, 0, 0, 1},
			"a shortened input name of a catalogue expression"},
	};
	// Takes the material and its graph as arguments so that the same expectations serve the pasted
	// graph and the one rebuilt after loading. The captured lists are read only.
	const auto ExpectLinks = [&Links, &ExpressionOf](const UMaterial* Owner, const UMaterialGraph* OwnerGraph)
	{
		for (const FLink& Link : Links)
		{
			SCOPED_TRACE(Link.Why);
			UMaterialExpression* Reader = ExpressionOf(Owner, Link.Reader);
			UMaterialExpression* Source = ExpressionOf(Owner, Link.Source);
			ASSERT_TRUE(Reader && Source);
			const FExpressionInput* Input = Reader->GetInput(Link.InputIndex);
			ASSERT_NE(Input, nullptr);
			EXPECT_EQ(Input->Expression, Source);
			EXPECT_EQ(Input->OutputIndex, Link.OutputIndex);
			// Put into an array in the order of the table's Mask, so that a failure shows all five
			// values at once. The outer parentheses keep the macro from taking the commas of the
			// braces as argument separators.
			EXPECT_EQ((TArray<int32>{Input->Mask, Input->MaskR, Input->MaskG, Input->MaskB, Input->MaskA}), Link.Mask);
			const UMaterialGraphNode* ReaderNode = nullptr;
			for (UEdGraphNode* Node : OwnerGraph->Nodes)
			{
				const UMaterialGraphNode* ExpressionNode = Cast<UMaterialGraphNode>(Node);
				// Keeps the node found so far when the current one does not match; the root node
				// fails the cast and is passed over. The comparison is by expression pointer, so
				// the node is the one that shows exactly this reader.
				ReaderNode = ExpressionNode && ExpressionNode->MaterialExpression == Reader ? ExpressionNode : ReaderNode;
			}
			ASSERT_NE(ReaderNode, nullptr);
			const UEdGraphPin* Linked = OnlyLink(ReaderNode->FindPin(Link.InputPin, EGPD_Input));
			ASSERT_NE(Linked, nullptr);
			EXPECT_EQ(Linked->PinName, FName(Link.OutputPin));
			EXPECT_EQ(Cast<UMaterialGraphNode>(Linked->GetOwningNode())->MaterialExpression, Source);
		}
	};
	{
		SCOPED_TRACE("pasted");
		ExpectLinks(Material, Graph);
	}

	// Feeds the material from the power expression. Its inputs lead back through the multiply to
	// the vector parameter and the texture sample, so all four expressions take part in the
	// material that is saved.
	Material->EmissiveColor.Connect(0, ExpressionOf(Material, TEXT("MaterialExpressionPower")));
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	SCOPED_TRACE("saved and loaded again");
	// The graph is built anew from the loaded expressions. Links found on its pins can only stem
	// from the inputs' saved expression, output index and mask.
	ExpectLinks(Reloaded, MakeMaterialGraph(Reloaded));
	UnloadTestPackage(TEXT("/Game/M_ChannelLinks"));
}

namespace
{
	/** A material node as the editor copies it: the expression block with its properties, then the node's pins. */
	FString MaterialNodeText(int32 Node, const TCHAR* ExpressionClass, const TCHAR* ExpressionProperties, const TCHAR* Pins)
	{
		// The expression is declared with its class first and then opened again by name for its
		// properties, as the editor writes nested objects. Node 3 with
		// MaterialExpressionConstant2Vector becomes MaterialGraphNode_3 holding
		// MaterialExpressionConstant2Vector_0, both placed at X 600. Properties and pins must
		// bring their own indentation and line ends. The position line follows the properties,
		// which the comparison of copied text further down depends on.
		const FString Expression = FString::Printf(TEXT("%s_0"), ExpressionClass);
		return FString::Printf(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_%d\"\n")
								   TEXT("   Begin Object Class=/Script/Engine.%s Name=\"%s\"\n   End Object\n")
								   TEXT("   Begin Object Name=\"%s\"\n%s      MaterialExpressionEditorX=%d\n   End Object\n")
								   TEXT("   MaterialExpression=\"/Script/Engine.%s'%s'\"\n   NodePosX=%d\n%sEnd Object\n"),
			Node, ExpressionClass, *Expression, *Expression, ExpressionProperties, Node * 200, ExpressionClass, *Expression, Node * 200, Pins);
	}

	/** A pin line of a material node. */
	FString MaterialPin(int32 Node, int32 Pin, const TCHAR* Name, const TCHAR* Rest)
	{
		// Builds a 32-digit id from the node number in 8 digits, 21 zeros and the pin number in 3,
		// so pin 1 of node 5 is 00000005000000000000000000000001. Links are written by the same
		// rule, which is what makes them match. Rest must end with a comma after its last field.
		return FString::Printf(TEXT("   CustomProperties Pin (PinId=%08d000000000000000000000%03d,PinName=\"%s\",%s)\n"), Node, Pin, Name, Rest);
	}
}

// Some settings of an expression appear as pins that take no links and stand among the real inputs
// and outputs. The test makes sure such pins keep their values and do not shift the numbering by
// which links find inputs and outputs.
TEST_F(NodeTextFormsTest, PastedMaterialNodesKeepTheirPropertyPinsAndLinksToEveryOutputOfCatalogueExpressions)
{
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_PropertyPins")), TEXT("M_PropertyPins"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeMaterialGraph(Material);
	// An output the editor marks by its channels: by name for a single channel or all four, "mask" alone otherwise.
	const FString Mask = TEXT("Direction=\"EGPD_Output\",PinType.PinCategory=\"mask\",");
	// A channel of a component mask: a setting shown as an advanced pin.
	const auto Channel = [](const TCHAR* Value)
	{ return FString::Printf(TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"bool\",DefaultValue=\"%s\",bNotConnectable=True,bAdvancedView=True,"), Value); };
	// One link written as the node's name and the pin's id. Every link in the text below is given
	// at both ends, so Link(5, 1) on the XY output is answered by Link(1, 3) on the mask's input.
	const auto Link = [](int32 Node, int32 Pin) { return FString::Printf(TEXT("LinkedTo=(MaterialGraphNode_%d %08d000000000000000000000%03d,),"), Node, Node, Pin); };
	// World position XY feeds the component mask, and the constant and the pixel position feed the
	// multiply. Pin numbers only have to agree with the links, not with the order of the lines: in
	// node 5 the output is number 4 while the pins B and A before it are 5 and 6.
	const FString Text =
		MaterialNodeText(1, TEXT("MaterialExpressionWorldPosition"), TEXT("      WorldPositionShaderOffset=WPT_ExcludeAllShaderOffsets\n"),
			*(MaterialPin(1, 1, TEXT("Shader Offsets"), TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"byte\",")
														  TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/Engine.EWorldPositionIncludedOffsets'\",")
														  TEXT("DefaultValue=\"Absolute World Position (Excluding Material Shader Offsets)\",bNotConnectable=True,bAdvancedView=True,")) +
				MaterialPin(1, 2, TEXT("XYZ"), *Mask) + MaterialPin(1, 3, TEXT("XY"), *(Mask + Link(5, 1))) +
				MaterialPin(1, 4, TEXT("Z"), *(FString(Mask) + TEXT("PinType.PinSubCategory=\"blue\","))))) +
		MaterialNodeText(2, TEXT("MaterialExpressionScreenPosition"), TEXT(""),
			*(MaterialPin(2, 1, TEXT("ViewportUV"), *Mask) + MaterialPin(2, 2, TEXT("PixelPosition"), *(Mask + Link(4, 2))))) +
		MaterialNodeText(3, TEXT("MaterialExpressionConstant2Vector"), TEXT("      R=0.250000\n      G=0.750000\n"),
			*(MaterialPin(3, 1, TEXT("X"), TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"red\",DefaultValue=\"0.25\",bNotConnectable=True,")) +
				MaterialPin(3, 2, TEXT("Y"), TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"red\",DefaultValue=\"0.75\",bNotConnectable=True,")) +
				MaterialPin(3, 3, TEXT("Output"), *(Mask + Link(4, 1))) + MaterialPin(3, 4, TEXT("Output2"), *(Mask + TEXT("PinType.PinSubCategory=\"red\","))) +
				MaterialPin(3, 5, TEXT("Output3"), *(Mask + TEXT("PinType.PinSubCategory=\"green\","))))) +
		MaterialNodeText(4, TEXT("MaterialExpressionMultiply"),
			TEXT("      A=(Expression=\"/Script/Engine.MaterialExpressionConstant2Vector'MaterialGraphNode_3.MaterialExpressionConstant2Vector_0'\",Mask=1,MaskR=1,MaskG=1)\n")
			TEXT("      B=(Expression=\"/Script/Engine.MaterialExpressionScreenPosition'MaterialGraphNode_2.MaterialExpressionScreenPosition_0'\",OutputIndex=1,Mask=1,MaskR=1,MaskG=1)\n"),
			*(MaterialPin(4, 1, TEXT("A"), *(TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"red\",DefaultValue=\"0.0\",") + Link(3, 3))) +
				MaterialPin(4, 2, TEXT("B"), *(TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"red\",DefaultValue=\"1.0\",") + Link(2, 2))) +
				MaterialPin(4, 3, TEXT("Output"), TEXT("Direction=\"EGPD_Output\",")))) +
		MaterialNodeText(5, TEXT("MaterialExpressionComponentMask"),
			TEXT("      Input=(Expression=\"/Script/Engine.MaterialExpressionWorldPosition'MaterialGraphNode_1.MaterialExpressionWorldPosition_0'\",OutputIndex=1,Mask=1,MaskR=1,MaskG=1)\n")
			TEXT("      G=True\n"),
			*(MaterialPin(5, 1, TEXT("Input"), *(TEXT("PinType.PinCategory=\"required\",") + Link(1, 3))) + MaterialPin(5, 2, TEXT("R"), *Channel(TEXT("false"))) +
				MaterialPin(5, 3, TEXT("G"), *Channel(TEXT("true"))) + MaterialPin(5, 5, TEXT("B"), *Channel(TEXT("false"))) + MaterialPin(5, 6, TEXT("A"), *Channel(TEXT("false"))) +
				MaterialPin(5, 4, TEXT("Output"), TEXT("Direction=\"EGPD_Output\","))));

	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(Graph, Text);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Nodes.Num(), 5);
	// Searches the pasted nodes by the exact class name of their expression. Each class occurs
	// once in the text, so the answer is unique.
	const auto NodeNamed = [&Nodes](const TCHAR* ClassName) -> const UMaterialGraphNode*
	{
		for (const UEdGraphNode* Node : Nodes)
		{
			const UMaterialGraphNode* MaterialNode = Cast<UMaterialGraphNode>(Node);
			if (MaterialNode && MaterialNode->MaterialExpression->GetClass()->GetName().Equals(ClassName, ESearchCase::CaseSensitive))
			{
				return MaterialNode;
			}
		}
		return nullptr;
	};

	// Each link: the reading node and input pin, the read node and output pin, the output's index and channels.
	struct FExpectedLink
	{
		const TCHAR* Reader;
		const TCHAR* InputPin;
		int32 InputIndex;
		const TCHAR* Source;
		const TCHAR* OutputPin;
		int32 OutputIndex;
		TArray<int32> Mask;
		const char* Why;
	};
	// All three outputs carry two channels, hence Mask, MaskR and MaskG set and the rest clear. XY
	// has index 1 because the node's outputs are XYZ, XY and Z; its property pin is not an output
	// and does not count.
	const FExpectedLink Links[] = {
		{TEXT("MaterialExpressionComponentMask"), TEXT("Input"), 0, TEXT("MaterialExpressionWorldPosition"), TEXT("XY"), 1, {1, 1, 1, 0, 0},
			"the second output a catalogue expression declares"},
		{TEXT("MaterialExpressionMultiply"), TEXT("B"), 1, TEXT("MaterialExpressionScreenPosition"), TEXT("PixelPosition"), 1, {1, 1, 1, 0, 0},
			"a named output past the first"},
		{TEXT("MaterialExpressionMultiply"), TEXT("A"), 0, TEXT("MaterialExpressionConstant2Vector"), TEXT("Output"), 0, {1, 1, 1, 0, 0},
			"a node with property pins keeps its output link"},
	};
	for (const FExpectedLink& Expected : Links)
	{
		SCOPED_TRACE(Expected.Why);
		const UMaterialGraphNode* Reader = NodeNamed(Expected.Reader);
		const UMaterialGraphNode* Source = NodeNamed(Expected.Source);
		ASSERT_TRUE(Reader && Source);
		const UEdGraphPin* Linked = OnlyLink(Reader->FindPin(Expected.InputPin, EGPD_Input));
		ASSERT_NE(Linked, nullptr);
		EXPECT_EQ(Linked->PinName.ToString(), Expected.OutputPin);
		EXPECT_EQ(Linked->GetOwningNode(), Source);
		// The index counts the expression's inputs, not the node's pins, so property pins shown
		// beside an input leave it unchanged.
		const FExpressionInput* Input = Reader->MaterialExpression->GetInput(Expected.InputIndex);
		ASSERT_NE(Input, nullptr);
		EXPECT_EQ(Input->Expression, Source->MaterialExpression);
		EXPECT_EQ(Input->OutputIndex, Expected.OutputIndex);
		EXPECT_EQ((TArray<int32>{Input->Mask, Input->MaskR, Input->MaskG, Input->MaskB, Input->MaskA}), Expected.Mask);
	}
	const UMaterialGraphNode* WorldPosition = NodeNamed(TEXT("MaterialExpressionWorldPosition"));
	ASSERT_NE(WorldPosition, nullptr);
	const UEdGraphPin* Z = WorldPosition->FindPin(TEXT("Z"), EGPD_Output);
	ASSERT_NE(Z, nullptr) << "every output the catalogue declares is a pin";
	// The sub-category is how a single-channel output is marked. XYZ and XY have more than one
	// channel and carry only the "mask" category in the text.
	EXPECT_EQ(Z->PinType.PinSubCategory.ToString(), TEXT("blue"));

	// The property pins carry the pasted values and stay unlinked.
	struct FPropertyPin
	{
		const TCHAR* Node;
		const TCHAR* Pin;
		const TCHAR* Value;
	};
	const FPropertyPin PropertyPins[] = {
		{TEXT("MaterialExpressionConstant2Vector"), TEXT("X"), TEXT("0.25")},
		{TEXT("MaterialExpressionConstant2Vector"), TEXT("Y"), TEXT("0.75")},
		{TEXT("MaterialExpressionComponentMask"), TEXT("G"), TEXT("true")},
		{TEXT("MaterialExpressionComponentMask"), TEXT("R"), TEXT("false")},
		{TEXT("MaterialExpressionWorldPosition"), TEXT("Shader Offsets"), TEXT("Absolute World Position (Excluding Material Shader Offsets)")},
	};
	for (const FPropertyPin& Expected : PropertyPins)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Expected.Pin));
		// The lookup is used without a check because the nodes of all three classes in the table
		// have already been asserted above.
		const UEdGraphPin* Pin = NodeNamed(Expected.Node)->FindPin(Expected.Pin, EGPD_Input);
		ASSERT_NE(Pin, nullptr);
		// Compared as std::string because FString's own comparison ignores case; this way a
		// default written as "True" where the editor writes "true" is caught. Other tests below
		// convert their strings for the same reason.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Pin->DefaultValue)), std::string(TCHAR_TO_UTF8(Expected.Value)));
		EXPECT_TRUE(Pin->bNotConnectable);
	}

	// Connects output 0 of the multiply to the emissive colour before saving, so that the saved
	// material reads the constant and the screen position through it.
	Material->EmissiveColor.Connect(0, NodeNamed(TEXT("MaterialExpressionMultiply"))->MaterialExpression);
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	UMaterialGraph* ReloadedGraph = MakeMaterialGraph(Reloaded);
	for (const UEdGraphNode* Node : ReloadedGraph->Nodes)
	{
		const UMaterialGraphNode* MaterialNode = Cast<UMaterialGraphNode>(Node);
		if (MaterialNode && MaterialNode->MaterialExpression->GetClass()->GetName() == TEXT("MaterialExpressionComponentMask"))
		{
			const UEdGraphPin* Linked = OnlyLink(MaterialNode->FindPin(TEXT("Input"), EGPD_Input));
			ASSERT_NE(Linked, nullptr) << "saved and loaded again";
			// The rebuilt pin gets its name from the output index kept in the input. Index 1 leads
			// to XY; had the index been lost in the save, the link would lead to the first output,
			// XYZ.
			EXPECT_EQ(Linked->PinName.ToString(), TEXT("XY"));
		}
	}
	UnloadTestPackage(TEXT("/Game/M_PropertyPins"));
}

namespace
{
	/** The LinkedTo field of a material pin linked to those pins, each given by its node and pin number. */
	FString MaterialLinks(std::initializer_list<TPair<int32, int32>> Pins)
	{
		// {{3, 1}, {5, 3}} gives LinkedTo=( followed by MaterialGraphNode_3 with id
		// 00000003...001, then MaterialGraphNode_5 with id 00000005...003, each with a comma after
		// it, and a closing "),". The ids follow the same rule as MaterialPin, so the two have to
		// change together.
		FString Field = TEXT("LinkedTo=(");
		for (const TPair<int32, int32>& Pin : Pins)
		{
			Field += FString::Printf(TEXT("MaterialGraphNode_%d %08d000000000000000000000%03d,"), Pin.Key, Pin.Key, Pin.Value);
		}
		return Field + TEXT("),");
	}

	/** A reference to the expression of a node made by MaterialNodeText, as an input's Expression field. */
	FString MaterialExpressionField(int32 Node, const TCHAR* ExpressionClass)
	{
		// The path goes through the graph node, as the expression is nested in it in the text. No
		// parentheses are written, so a caller can add an output index and mask before closing the
		// value.
		return FString::Printf(TEXT("Expression=\"/Script/Engine.%s'MaterialGraphNode_%d.%s_0'\""), ExpressionClass, Node, ExpressionClass);
	}

	/** The first material node whose expression matches, if any. */
	const UMaterialGraphNode* FindMaterialNode(const UEdGraph* Graph, TFunctionRef<bool(const UMaterialExpression&)> Matches)
	{
		// Nodes of another kind, such as the material's root, fail the cast, and nodes without an
		// expression are passed over too. The predicate can therefore take a reference and needs
		// no null check.
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			const UMaterialGraphNode* MaterialNode = Cast<UMaterialGraphNode>(Node);
			if (MaterialNode && MaterialNode->MaterialExpression && Matches(*MaterialNode->MaterialExpression))
			{
				return MaterialNode;
			}
		}
		return nullptr;
	}

	/** The material node whose expression is of the class of that name. */
	const UMaterialGraphNode* FindMaterialNodeOfClass(const UEdGraph* Graph, const TCHAR* ClassName)
	{
		// Compares the exact name, so a derived class does not match: asking for
		// MaterialExpressionTextureSample does not return a node with a
		// MaterialExpressionTextureSampleParameter2D. With several nodes of one class the first in
		// the graph's order is returned.
		return FindMaterialNode(Graph, [ClassName](const UMaterialExpression& Expression) { return Expression.GetClass()->GetName().Equals(ClassName, ESearchCase::CaseSensitive); });
	}

	/** The names of a node's input pins that take links, in order, joined by " | ". */
	FString LinkableInputPinNames(const UEdGraphNode* Node)
	{
		TArray<FString> Names;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// Settings shown as pins are inputs as well and are told apart only by
			// bNotConnectable. Leaving them out makes the result the list of real inputs, in the
			// order in which the node shows them.
			if (Pin->Direction == EGPD_Input && !Pin->bNotConnectable)
			{
				Names.Add(Pin->PinName.ToString());
			}
		}
		return FString::Join(Names, TEXT(" | "));
	}
}

// Array properties are written as differences from the class default, so the text alone does not
// give the whole array. Each case is pasted, compared with the full list of names, copied out
// again, compared with the expected lines and pasted once more.
TEST_F(NodeTextFormsTest, ArrayElementsAreWrittenAndReadAsChangesToTheClassDefaultsArray)
{
	// A dynamic parameter's class default names its four outputs; the editor writes only the elements that differ,
	// "Name=" for an emptied array and a RemoveIndex for each default element past a shorter array's end.
	struct FArrayCase
	{
		// The whole array as it should be after the paste, with the unchanged default elements
		// included, whereas Lines holds only what the text says about it.
		TArray<FString> Names;
		TArray<FString> Lines;
		const char* Why;
	};
	// The shortened case shows the order that matters. The default has four names; element 1 is
	// replaced, then index 3 is removed and after it index 2, leaving Param1 and Twist. Removing
	// from the end keeps each remaining index valid when its turn comes.
	const FArrayCase Cases[] = {
		{{TEXT("Size"), TEXT("Param2"), TEXT("Param3"), TEXT("Param4")}, {TEXT("ParamNames(0)=\"Size\"")}, "one element changed"},
		{{TEXT("Param1"), TEXT("Param2"), TEXT("Param3"), TEXT("Param4"), TEXT("Extra")}, {TEXT("ParamNames(4)=\"Extra\"")}, "one element added"},
		{{TEXT("Param1"), TEXT("Twist")}, {TEXT("ParamNames(1)=\"Twist\""), TEXT("ParamNames.RemoveIndex(3)"), TEXT("ParamNames.RemoveIndex(2)")},
			"shortened"},
		{{}, {TEXT("ParamNames=")}, "emptied"},
	};
	{
		// An element past the next one is not made: the text cannot make arrays of any size.
		FLogCapture Log;
		// The import is called directly with a set of its own here, as this check needs no order
		// and no count of skipped blocks.
		TSet<UEdGraphNode*> Pasted;
		FEdGraphUtilities::ImportNodesFromText(MakeMaterialGraph(),
			MaterialNodeText(1, TEXT("MaterialExpressionDynamicParameter"), TEXT("      ParamNames(99999999)=\"Far\"\n"), TEXT("")), Pasted);
		ASSERT_EQ(Pasted.Num(), 1);
		const UMaterialExpressionDynamicParameter* Parameter =
			CastChecked<UMaterialExpressionDynamicParameter>(CastChecked<UMaterialGraphNode>(*Pasted.CreateConstIterator())->MaterialExpression);
		// The four names of the class default are still there, so the rejected line neither
		// enlarged the array nor disturbed its other elements.
		EXPECT_EQ(Parameter->ParamNames.Num(), 4);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("property 'ParamNames' has no element 99999999, nor is it the next; the line is skipped")), 1);
	}
	// Picks out the lines of the one property, in the order of the text, so that the position
	// line, the guid and other properties of the exported node do not enter the comparison. The
	// prefix also catches the RemoveIndex lines and the empty assignment.
	const auto ParamNameLines = [](const FString& Text)
	{
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		TArray<FString> Found;
		for (const FString& Line : Lines)
		{
			if (Line.TrimStart().StartsWith(TEXT("ParamNames"), ESearchCase::CaseSensitive))
			{
				Found.Add(Line.TrimStartAndEnd());
			}
		}
		return std::string(TCHAR_TO_UTF8(*FString::Join(Found, TEXT(" | "))));
	};
	// Joins the names for comparison. The text returned for a wrong kind of expression equals none
	// of the expected lists, the empty one included, so such a node cannot pass for an emptied
	// array.
	const auto NamesOf = [](const UEdGraphNode* Node)
	{
		const UMaterialExpressionDynamicParameter* Parameter = Cast<UMaterialExpressionDynamicParameter>(Cast<UMaterialGraphNode>(Node)->MaterialExpression);
		return Parameter ? std::string(TCHAR_TO_UTF8(*FString::Join(Parameter->ParamNames, TEXT(",")))) : std::string("(no dynamic parameter)");
	};
	for (const FArrayCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// For the emptied case this is an empty string, which is what joining no names gives.
		const std::string Expected = TCHAR_TO_UTF8(*FString::Join(Case.Names, TEXT(",")));
		FString Properties;
		for (const FString& Line : Case.Lines)
		{
			Properties += TEXT("      ") + Line + TEXT("\n");
		}
		// The editor's text, pasted: the elements it does not name are the class default's.
		const TArray<UEdGraphNode*> Pasted = Paste(MakeMaterialGraph(), MaterialNodeText(1, TEXT("MaterialExpressionDynamicParameter"), *Properties, TEXT("")));
		ASSERT_EQ(Pasted.Num(), 1);
		EXPECT_EQ(NamesOf(Pasted[0]), Expected);
		// Written back as the editor writes it, and read again to the same names.
		// Copied as the material editor copies a node: its expression moved under it for the text.
		UMaterialGraphNode* Copied = Cast<UMaterialGraphNode>(Pasted[0]);
		// PrepareForCopying and PostCopyNode form a pair around the export. The first puts the
		// expression under the node so that the text contains it, the second gives it back to the
		// material; without the second the material would lose its expression.
		Copied->PrepareForCopying();
		FString Written;
		FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{Copied}, Written);
		Copied->PostCopyNode();
		EXPECT_EQ(ParamNameLines(Written), std::string(TCHAR_TO_UTF8(*FString::Join(Case.Lines, TEXT(" | ")))));
		// Pasted into another new material, so that the names can only have come from the written
		// text and the class default.
		const TArray<UEdGraphNode*> Again = Paste(MakeMaterialGraph(), Written);
		ASSERT_EQ(Again.Num(), 1);
		EXPECT_EQ(NamesOf(Again[0]), Expected);
	}
}

// The inputs a texture sample shows depend on its mip setting, and with them the index of each
// input. The test pastes four samples with four different settings, three plain ones and one
// parameter, and follows links into inputs whose position shifts from one to the next.
TEST_F(NodeTextFormsTest, PastedTextureSamplesLinkEveryInputTheirMipSettingsShowAndKeepTheLinksWhenSaved)
{
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_TextureSamples")), TEXT("M_TextureSamples"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeMaterialGraph(Material);
	const TCHAR* const Optional = TEXT("PinType.PinCategory=\"optional\",");
	const FString Coordinates = MaterialExpressionField(1, TEXT("MaterialExpressionTextureCoordinate"));
	const FString Constant = MaterialExpressionField(2, TEXT("MaterialExpressionConstant"));
	// A sample's six channel outputs from pin number First on, the ones in Linked linked to those pins.
	const auto SampleOutputs = [](int32 Node, int32 First, const TMap<FString, FString>& Linked)
	{
		// First rises by one for each output, always in this order. Starting at 5 the alpha output
		// gets pin number 9, which is the number the multiply's A input links to; starting at 4
		// for the parameter, RGB gets number 4 for the B input.
		const TPair<const TCHAR*, const TCHAR*> Outputs[] = {
			{TEXT("RGB"), TEXT("rgb")}, {TEXT("R"), TEXT("red")}, {TEXT("G"), TEXT("green")}, {TEXT("B"), TEXT("blue")}, {TEXT("A"), TEXT("alpha")}, {TEXT("RGBA"), TEXT("rgba")}};
		FString Pins;
		for (const TPair<const TCHAR*, const TCHAR*>& Output : Outputs)
		{
			// Outputs not named in Linked get no LinkedTo field. Passing an empty map writes all
			// six outputs unlinked.
			const FString* Links = Linked.Find(Output.Key);
			Pins += MaterialPin(Node, First++, Output.Key,
				*FString::Printf(TEXT("Direction=\"EGPD_Output\",PinType.PinCategory=\"mask\",PinType.PinSubCategory=\"%s\",%s"), Output.Value, Links ? **Links : TEXT("")));
		}
		return Pins;
	};
	const FString MipValueModePin = TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"byte\",bNotConnectable=True,bAdvancedView=True,");
	// Node 1 supplies coordinates and node 2 a constant to the samples in nodes 3 to 6, and node 7
	// multiplies outputs of two samples. Node 3 writes no mip mode and so keeps the default
	// TMVM_None. No two samples share a mode, as the checks use the mode to tell them apart.
	const FString Text =
		MaterialNodeText(1, TEXT("MaterialExpressionTextureCoordinate"), TEXT("      UTiling=2.000000\n"),
			*MaterialPin(1, 1, TEXT("Output"), *(TEXT("Direction=\"EGPD_Output\",") + MaterialLinks({{3, 1}, {5, 3}, {5, 4}, {6, 1}})))) +
		MaterialNodeText(2, TEXT("MaterialExpressionConstant"), TEXT("      R=1.500000\n"),
			*MaterialPin(2, 1, TEXT("Output"), *(TEXT("Direction=\"EGPD_Output\",") + MaterialLinks({{3, 3}, {4, 3}, {6, 2}})))) +
		MaterialNodeText(3, TEXT("MaterialExpressionTextureSample"),
			*FString::Printf(TEXT("      Coordinates=(%s)\n      AutomaticViewMipBiasValue=(%s)\n"), *Coordinates, *Constant),
			*(MaterialPin(3, 1, TEXT("UVs"), *(Optional + MaterialLinks({{1, 1}}))) + MaterialPin(3, 2, TEXT("Tex"), Optional) +
				MaterialPin(3, 3, TEXT("Apply View MipBias"), *(Optional + MaterialLinks({{2, 1}}))) +
				MaterialPin(3, 4, TEXT("MipValueMode"), *(MipValueModePin + TEXT("DefaultValue=\"None (use computed mip level)\","))) +
				SampleOutputs(3, 5, {{TEXT("A"), MaterialLinks({{7, 1}})}}))) +
		MaterialNodeText(4, TEXT("MaterialExpressionTextureSample"), *FString::Printf(TEXT("      MipValue=(%s)\n      MipValueMode=TMVM_MipLevel\n"), *Constant),
			*(MaterialPin(4, 1, TEXT("UVs"), Optional) + MaterialPin(4, 2, TEXT("Tex"), Optional) + MaterialPin(4, 3, TEXT("Level"), *(Optional + MaterialLinks({{2, 1}}))) +
				MaterialPin(4, 4, TEXT("Apply View MipBias"), Optional) + SampleOutputs(4, 5, {}))) +
		MaterialNodeText(5, TEXT("MaterialExpressionTextureSample"),
			*FString::Printf(TEXT("      CoordinatesDX=(%s)\n      CoordinatesDY=(%s)\n      MipValueMode=TMVM_Derivative\n"), *Coordinates, *Coordinates),
			*(MaterialPin(5, 1, TEXT("UVs"), Optional) + MaterialPin(5, 2, TEXT("Tex"), Optional) +
				MaterialPin(5, 3, TEXT("DDX(UVs)"), *(TEXT("PinType.PinCategory=\"required\",") + MaterialLinks({{1, 1}}))) +
				MaterialPin(5, 4, TEXT("DDY(UVs)"), *(TEXT("PinType.PinCategory=\"required\",") + MaterialLinks({{1, 1}}))) +
				MaterialPin(5, 5, TEXT("Apply View MipBias"), Optional) + SampleOutputs(5, 6, {}))) +
		MaterialNodeText(6, TEXT("MaterialExpressionTextureSampleParameter2D"),
			*FString::Printf(TEXT("      ParameterName=\"Albedo\"\n      Coordinates=(%s)\n      MipValue=(%s)\n      MipValueMode=TMVM_MipBias\n"), *Coordinates, *Constant),
			*(MaterialPin(6, 1, TEXT("UVs"), *(Optional + MaterialLinks({{1, 1}}))) + MaterialPin(6, 2, TEXT("Bias"), *(Optional + MaterialLinks({{2, 1}}))) +
				MaterialPin(6, 3, TEXT("Apply View MipBias"), Optional) + SampleOutputs(6, 4, {{TEXT("RGB"), MaterialLinks({{7, 2}})}}))) +
		MaterialNodeText(7, TEXT("MaterialExpressionMultiply"),
			*FString::Printf(TEXT("      A=(%s,OutputIndex=4,Mask=1,MaskA=1)\n      B=(%s,Mask=1,MaskR=1,MaskG=1,MaskB=1)\n"),
				*MaterialExpressionField(3, TEXT("MaterialExpressionTextureSample")), *MaterialExpressionField(6, TEXT("MaterialExpressionTextureSampleParameter2D"))),
			*(MaterialPin(7, 1, TEXT("A"), *(Optional + MaterialLinks({{3, 9}}))) + MaterialPin(7, 2, TEXT("B"), *(Optional + MaterialLinks({{6, 4}}))) +
				MaterialPin(7, 3, TEXT("Output"), TEXT("Direction=\"EGPD_Output\","))));

	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(Graph, Text);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Nodes.Num(), 7);

	// The samples, told apart by their mip setting.
	const auto Sample = [](const UEdGraph* InGraph, ETextureMipValueMode Mode) -> const UMaterialGraphNode*
	{
		// The cast accepts derived classes too. That is needed here, since the sample with
		// TMVM_MipBias is a texture parameter and would be missed by a lookup on the exact class
		// name.
		return FindMaterialNode(InGraph, [Mode](const UMaterialExpression& Expression)
			{
				const UMaterialExpressionTextureSample* TextureSample = Cast<UMaterialExpressionTextureSample>(&Expression);
				return TextureSample && TextureSample->MipValueMode == Mode;
			});
	};
	struct FSampleInput
	{
		ETextureMipValueMode Mode;
		const TCHAR* Pin;
		int32 InputIndex;
		// A pointer to the member in which the link must be stored, applied to each sample found.
		// It lets the table tie a pin name and an input index to one particular field.
		FExpressionInput UMaterialExpressionTextureSample::*Member;
		const TCHAR* Source;
		const char* Why;
	};
	// An index counts only the inputs shown for that mode. The view bias is number 2 under
	// TMVM_None, after the coordinates and the texture object, but would be number 4 under
	// TMVM_Derivative, where the two derivatives come first.
	const FSampleInput Inputs[] = {
		{TMVM_None, TEXT("UVs"), 0, &UMaterialExpressionTextureSample::Coordinates, TEXT("MaterialExpressionTextureCoordinate"), "the coordinates, shortened"},
		{TMVM_None, TEXT("Apply View MipBias"), 2, &UMaterialExpressionTextureSample::AutomaticViewMipBiasValue, TEXT("MaterialExpressionConstant"),
			"the view bias input follows the texture object input"},
		{TMVM_MipLevel, TEXT("Level"), 2, &UMaterialExpressionTextureSample::MipValue, TEXT("MaterialExpressionConstant"), "a mip level is the mip value input"},
		{TMVM_Derivative, TEXT("DDX(UVs)"), 2, &UMaterialExpressionTextureSample::CoordinatesDX, TEXT("MaterialExpressionTextureCoordinate"),
			"explicit derivatives take two inputs"},
		{TMVM_Derivative, TEXT("DDY(UVs)"), 3, &UMaterialExpressionTextureSample::CoordinatesDY, TEXT("MaterialExpressionTextureCoordinate"), "the second derivative"},
		{TMVM_MipBias, TEXT("UVs"), 0, &UMaterialExpressionTextureSample::Coordinates, TEXT("MaterialExpressionTextureCoordinate"), "a parameter's coordinates"},
		{TMVM_MipBias, TEXT("Bias"), 1, &UMaterialExpressionTextureSample::MipValue, TEXT("MaterialExpressionConstant"),
			"a parameter has no texture object input, so the bias comes second"},
	};
	// What each sample's node shows: its linkable inputs, in order.
	const TPair<ETextureMipValueMode, const TCHAR*> ShownInputs[] = {
		{TMVM_None, TEXT("UVs | Tex | Apply View MipBias")},
		{TMVM_MipLevel, TEXT("UVs | Tex | Level | Apply View MipBias")},
		{TMVM_Derivative, TEXT("UVs | Tex | DDX(UVs) | DDY(UVs) | Apply View MipBias")},
		{TMVM_MipBias, TEXT("UVs | Bias | Apply View MipBias")},
	};
	// bNodesMadeAgain tells whether the graph was rebuilt from the material. The pasted text wrote
	// a setting pin for one sample only, so the full set of setting pins is required just for the
	// rebuilt graph.
	const auto ExpectSamples = [&](const UEdGraph* InGraph, bool bNodesMadeAgain)
	{
		for (const FSampleInput& Expected : Inputs)
		{
			SCOPED_TRACE(Expected.Why);
			const UMaterialGraphNode* Node = Sample(InGraph, Expected.Mode);
			const UMaterialGraphNode* Source = FindMaterialNodeOfClass(InGraph, Expected.Source);
			ASSERT_TRUE(Node && Source);
			UMaterialExpressionTextureSample* Expression = CastChecked<UMaterialExpressionTextureSample>(Node->MaterialExpression);
			// Compares addresses and not contents: the numbered input has to be the very field in
			// the table. Two inputs linked to the same source, like the two derivatives, would be
			// equal in content and could hide a swap.
			EXPECT_EQ(Expression->GetInput(Expected.InputIndex), &(Expression->*Expected.Member));
			EXPECT_EQ((Expression->*Expected.Member).Expression, Source->MaterialExpression);
			// The pin carries a shortened form of the input's name, for example UVs for the
			// coordinates. Computing it from the expression ties the name in the table to the
			// input index as well as to the pin.
			EXPECT_EQ(UMaterialGraphNode::GetShortenPinName(Expression->GetInputName(Expected.InputIndex)), Expected.Pin);
			const UEdGraphPin* Linked = OnlyLink(Node->FindPin(Expected.Pin, EGPD_Input));
			ASSERT_NE(Linked, nullptr);
			EXPECT_EQ(Linked->GetOwningNode(), Source);
		}
		for (const TPair<ETextureMipValueMode, const TCHAR*>& Shown : ShownInputs)
		{
			const UMaterialGraphNode* Node = Sample(InGraph, Shown.Key);
			ASSERT_NE(Node, nullptr);
			EXPECT_EQ(LinkableInputPinNames(Node), Shown.Value);
			if (bNodesMadeAgain)
			{
				// Settings the engine shows as pins of the advanced view, each named as the details panel names it.
				for (const TCHAR* Setting : {TEXT("MipValueMode"), TEXT("Sampler Source"), TEXT("Sampler Type")})
				{
					const UEdGraphPin* Pin = Node->FindPin(Setting, EGPD_Input);
					ASSERT_NE(Pin, nullptr) << TCHAR_TO_UTF8(Setting);
					// The setting pins count as inputs by direction; both flags together keep them
					// in the advanced view and out of reach of links, and bNotConnectable is also
					// why the list of names above does not contain them.
					EXPECT_TRUE(Pin->bAdvancedView && Pin->bNotConnectable);
				}
			}
		}
		// Links to the samples' named outputs.
		const UMaterialExpressionMultiply* Multiply = CastChecked<UMaterialExpressionMultiply>(FindMaterialNodeOfClass(InGraph, TEXT("MaterialExpressionMultiply"))->MaterialExpression);
		EXPECT_EQ(Multiply->A.Expression, Sample(InGraph, TMVM_None)->MaterialExpression);
		// Alpha is the fifth output after RGB, R, G and B, hence index 4. The B input reads RGB,
		// the first output, and has index 0.
		EXPECT_EQ(Multiply->A.OutputIndex, 4);
		EXPECT_EQ(Multiply->B.Expression, Sample(InGraph, TMVM_MipBias)->MaterialExpression);
		EXPECT_EQ(Multiply->B.OutputIndex, 0);
	};
	{
		SCOPED_TRACE("pasted");
		ExpectSamples(Graph, false);
	}

	Material->EmissiveColor.Connect(0, FindMaterialNodeOfClass(Graph, TEXT("MaterialExpressionMultiply"))->MaterialExpression);
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	SCOPED_TRACE("saved and loaded again");
	// Here every node is made from the loaded expressions, so the shown inputs, their names and
	// the setting pins come from the saved mip settings and no longer from the text.
	ExpectSamples(MakeMaterialGraph(Reloaded), true);
	UnloadTestPackage(TEXT("/Game/M_TextureSamples"));
}

// Covers two calls in one paste, one of a function that exists and one of a function that does
// not. The first must keep inputs, links and ids through a save; the second must lose its inputs,
// outputs, pins and every link that touched them.
TEST_F(NodeTextFormsTest, PastedFunctionCallsTakeTheirFunctionsInputsKeepingTheirLinksAndCallsOfAMissingFunctionLoseTheirPins)
{
	// MF_Blend: inputs Base and Amount (Amount falls back on its preview value), output Result.
	UMaterialFunction* Function = NewObject<UMaterialFunction>(CreatePackage(TEXT("/Game/MF_Blend")), TEXT("MF_Blend"), RF_Public | RF_Standalone);
	// Adds one input to the function. The id is derived from IdPart so that the pasted text can
	// name it, and the sort priority decides the input's place in the call.
	const auto AddInput = [Function](const TCHAR* Name, int32 IdPart, int32 SortPriority, bool bUsePreview)
	{
		UMaterialExpressionFunctionInput* Input = NewObject<UMaterialExpressionFunctionInput>(Function);
		Input->InputName = Name;
		// Printed as digits, FGuid(0xA, 0, 0, 2) is 0000000A000000000000000000000002, the form in
		// which the text below refers to the input Amount.
		Input->Id = FGuid(0xA, 0, 0, IdPart);
		Input->SortPriority = SortPriority;
		Input->bUsePreviewValueAsDefault = bUsePreview;
		Input->Function = Function;
		// The expression is registered by hand. Creating it with the function as outer does not
		// enter it in the list, and the call could not find an input that is not listed.
		Function->FunctionExpressions.Add(Input);
		return Input;
	};
	// Listed in the graph out of their sort order, which the call follows.
	UMaterialExpressionFunctionInput* Amount = AddInput(TEXT("Amount"), 2, 1, true);
	// Base is added second but has the lower priority, so the call lists it first. Its preview
	// value is not used as a default, which is what makes a link to it required.
	UMaterialExpressionFunctionInput* Base = AddInput(TEXT("Base"), 1, 0, false);
	UMaterialExpressionFunctionOutput* Result = NewObject<UMaterialExpressionFunctionOutput>(Function);
	Result->OutputName = TEXT("Result");
	Result->Id = FGuid(0xA, 0, 0, 3);
	Result->Function = Function;
	Function->FunctionExpressions.Add(Result);
	// The function has to be saved because the material refers to it by path and is itself loaded
	// again from its file later on.
	ASSERT_TRUE(SaveTestAsset(Function));

	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_FunctionCalls")), TEXT("M_FunctionCalls"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeMaterialGraph(Material);
	const FString Constant = MaterialExpressionField(1, TEXT("MaterialExpressionConstant"));
	const TCHAR* const CallClass = TEXT("MaterialExpressionMaterialFunctionCall");
	// Both calls read the constant and both feed the multiply, so the good call and the bad one
	// are wired alike. Whatever differs after the paste is due to the function alone.
	const FString Text =
		MaterialNodeText(1, TEXT("MaterialExpressionConstant"), TEXT("      R=0.500000\n"),
			*MaterialPin(1, 1, TEXT("Output"), *(TEXT("Direction=\"EGPD_Output\",") + MaterialLinks({{2, 1}, {3, 1}})))) +
		MaterialNodeText(2, CallClass,
			*FString::Printf(TEXT("      MaterialFunction=\"/Script/Engine.MaterialFunction'/Game/MF_Blend.MF_Blend'\"\n")
							 TEXT("      FunctionInputs(0)=(ExpressionInputId=0000000A000000000000000000000001,Input=(%s,InputName=\"Base\"))\n")
							 TEXT("      FunctionInputs(1)=(ExpressionInputId=0000000A000000000000000000000002,Input=(InputName=\"Amount\"))\n")
							 TEXT("      FunctionOutputs(0)=(ExpressionOutputId=0000000A000000000000000000000003,Output=(OutputName=\"Result\"))\n")
							 TEXT("      Outputs(0)=(OutputName=\"Result\")\n"),
				*Constant),
			*(MaterialPin(2, 1, TEXT("Base (V3)"), *(TEXT("PinType.PinCategory=\"required\",") + MaterialLinks({{1, 1}}))) +
				MaterialPin(2, 2, TEXT("Amount (V3)"), TEXT("PinType.PinCategory=\"optional\",")) +
				MaterialPin(2, 3, TEXT("Result"), *(TEXT("Direction=\"EGPD_Output\",") + MaterialLinks({{4, 1}}))))) +
		MaterialNodeText(3, CallClass,
			*FString::Printf(TEXT("      MaterialFunction=\"/Script/Engine.MaterialFunction'/Game/MF_Missing.MF_Missing'\"\n")
							 TEXT("      FunctionInputs(0)=(ExpressionInputId=0000000B000000000000000000000001,Input=(%s,InputName=\"Value\"))\n")
							 TEXT("      FunctionOutputs(0)=(ExpressionOutputId=0000000B000000000000000000000002,Output=(OutputName=\"Out\"))\n")
							 TEXT("      Outputs(0)=(OutputName=\"Out\")\n"),
				*Constant),
			*(MaterialPin(3, 1, TEXT("Value"), *(TEXT("PinType.PinCategory=\"required\",") + MaterialLinks({{1, 1}}))) +
				MaterialPin(3, 2, TEXT("Out"), *(TEXT("Direction=\"EGPD_Output\",") + MaterialLinks({{4, 2}}))))) +
		MaterialNodeText(4, TEXT("MaterialExpressionMultiply"),
			*FString::Printf(TEXT("      A=(%s)\n      B=(%s)\n"), *MaterialExpressionField(2, CallClass), *MaterialExpressionField(3, CallClass)),
			*(MaterialPin(4, 1, TEXT("A"), *(TEXT("PinType.PinCategory=\"optional\",") + MaterialLinks({{2, 3}}))) +
				MaterialPin(4, 2, TEXT("B"), *(TEXT("PinType.PinCategory=\"optional\",") + MaterialLinks({{3, 2}}))) +
				MaterialPin(4, 3, TEXT("Output"), TEXT("Direction=\"EGPD_Output\","))));

	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(Graph, Text);
	// The missing function is named once, as any reference the paste cannot find.
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TEXT("MF_Missing")), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Nodes.Num(), 4);

	// There are two calls of the same class in the graph, so a lookup by class would not do;
	// whether the function was found tells them apart.
	const auto CallOf = [](const UEdGraph* InGraph, bool bWithFunction) -> const UMaterialGraphNode*
	{
		return FindMaterialNode(InGraph, [bWithFunction](const UMaterialExpression& Expression)
			{
				const UMaterialExpressionMaterialFunctionCall* Call = Cast<UMaterialExpressionMaterialFunctionCall>(&Expression);
				return Call && (Call->MaterialFunction != nullptr) == bWithFunction;
			});
	};
	// Each input of the call of MF_Blend: its name, its pin while the function's input is found (the name and the
	// input's type), what the call passes, and whether it needs a link (known only while the function's input is found).
	struct FCallInput
	{
		const TCHAR* Name;
		// Made of the input's name and its type, as in "Base (V3)". The type is known only from
		// the function's own input, so a call that has not looked it up shows the plain name from
		// the Name field.
		const TCHAR* Pin;
		const TCHAR* LinkedFrom;
		bool bRequired;
	};
	const FCallInput CallInputs[] = {{TEXT("Base"), TEXT("Base (V3)"), TEXT("MaterialExpressionConstant"), true}, {TEXT("Amount"), TEXT("Amount (V3)"), nullptr, false}};
	// bFunctionInputsFound describes the state of the call: true after a paste or an update, when
	// each input points at the function's own input, and false straight after loading, when the
	// call has only what it saved.
	const auto ExpectCalls = [&](const UEdGraph* InGraph, bool bFunctionInputsFound)
	{
		const UMaterialGraphNode* CallNode = CallOf(InGraph, true);
		ASSERT_NE(CallNode, nullptr);
		UMaterialExpressionMaterialFunctionCall* Call = CastChecked<UMaterialExpressionMaterialFunctionCall>(CallNode->MaterialExpression);
		ASSERT_EQ(Call->FunctionInputs.Num(), 2);
		// Asserted along with the array's size because the loop below uses both the array and the
		// numbered inputs up to index 1.
		ASSERT_EQ(Call->CountInputs(), 2);
		for (int32 Index = 0; Index < 2; ++Index)
		{
			const FCallInput& Expected = CallInputs[Index];
			SCOPED_TRACE(TCHAR_TO_UTF8(Expected.Name));
			const FFunctionExpressionInput& Input = Call->FunctionInputs[Index];
			const TCHAR* const PinName = bFunctionInputsFound ? Expected.Pin : Expected.Name;
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Input.Input.InputName.ToString())), std::string(TCHAR_TO_UTF8(Expected.Name)));
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Call->GetInputName(Index).ToString())), std::string(TCHAR_TO_UTF8(PinName)));
			// The pointer to the function's own input is there only once the call has looked the
			// function up. Index 0 must be Base and index 1 Amount, the sort order and not the
			// order in which they were added.
			EXPECT_EQ(Input.ExpressionInput.Get(), bFunctionInputsFound ? (Index == 0 ? Base : Amount) : nullptr);
			// The ids were given out as 1 for Base and 2 for Amount, so the id at an index is the
			// index plus one. The id survives the save even when the pointer does not and is what
			// the update can match by.
			EXPECT_EQ(Input.ExpressionInputId, FGuid(0xA, 0, 0, Index + 1));
			// Without the function's input nothing says that a preview value may take the place of
			// a link, so even Amount counts as required until the call is updated.
			EXPECT_EQ(Call->IsInputConnectionRequired(Index), bFunctionInputsFound ? Expected.bRequired : true);
			const UEdGraphPin* Pin = CallNode->FindPin(PinName, EGPD_Input);
			ASSERT_NE(Pin, nullptr);
			// FindPin has matched the name already, but without regard to case; this compares the
			// exact spelling.
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Pin->PinName.ToString())), std::string(TCHAR_TO_UTF8(PinName)));
			if (Expected.LinkedFrom)
			{
				const UMaterialGraphNode* Source = FindMaterialNodeOfClass(InGraph, Expected.LinkedFrom);
				ASSERT_NE(Source, nullptr);
				EXPECT_EQ(Input.Input.Expression, Source->MaterialExpression);
				ASSERT_NE(OnlyLink(Pin), nullptr);
				EXPECT_EQ(OnlyLink(Pin)->GetOwningNode(), Source);
			}
			else
			{
				// Amount has no link in the text. It must stay open in the expression as well as
				// on the pin, even though the call now knows the function's input for it.
				EXPECT_EQ(Input.Input.Expression, nullptr);
				EXPECT_TRUE(Pin->LinkedTo.IsEmpty());
			}
		}
		ASSERT_EQ(Call->Outputs.Num(), 1);
		EXPECT_EQ(Call->Outputs[0].OutputName, TEXT("Result"));
		ASSERT_EQ(Call->FunctionOutputs.Num(), 1);
		EXPECT_EQ(Call->FunctionOutputs[0].ExpressionOutputId, FGuid(0xA, 0, 0, 3));
		const UMaterialGraphNode* MultiplyNode = FindMaterialNodeOfClass(InGraph, TEXT("MaterialExpressionMultiply"));
		ASSERT_NE(MultiplyNode, nullptr);
		const UEdGraphPin* ReadsCall = OnlyLink(MultiplyNode->FindPin(TEXT("A"), EGPD_Input));
		ASSERT_NE(ReadsCall, nullptr);
		EXPECT_EQ(ReadsCall->PinName, TEXT("Result"));
		EXPECT_EQ(CastChecked<UMaterialExpressionMultiply>(MultiplyNode->MaterialExpression)->A.Expression, Call);

		// The call of the missing function has no inputs, outputs or pins, and nothing reads it.
		const UMaterialGraphNode* Orphan = CallOf(InGraph, false);
		ASSERT_NE(Orphan, nullptr);
		const UMaterialExpressionMaterialFunctionCall* OrphanCall = CastChecked<UMaterialExpressionMaterialFunctionCall>(Orphan->MaterialExpression);
		EXPECT_TRUE(OrphanCall->FunctionInputs.IsEmpty() && OrphanCall->FunctionOutputs.IsEmpty() && OrphanCall->Outputs.IsEmpty());
		// The text wrote two pins for this call. They are dropped and not kept as leftovers,
		// because a call without a function has no inputs or outputs they could belong to.
		EXPECT_TRUE(Orphan->Pins.IsEmpty());
		EXPECT_EQ(Orphan->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Unspecified Function"));
		// The multiply is an ordinary node that was pasted whole, yet its B input named the call
		// that lost its output. The reference has to be cleared in the expression and the link on
		// the pin.
		EXPECT_EQ(CastChecked<UMaterialExpressionMultiply>(MultiplyNode->MaterialExpression)->B.Expression, nullptr);
		EXPECT_TRUE(MultiplyNode->FindPin(TEXT("B"), EGPD_Input)->LinkedTo.IsEmpty());
	};
	{
		SCOPED_TRACE("pasted");
		ExpectCalls(Graph, true);
		// In the text the constant's output lists two links, one to each call. One is left after
		// the paste, so the loss of the other is seen from this side too.
		EXPECT_EQ(FindMaterialNodeOfClass(Graph, TEXT("MaterialExpressionConstant"))->FindPin(TEXT("Output"), EGPD_Output)->LinkedTo.Num(), 1)
			<< "the link to the call of the missing function is gone";
	}
	{
		// A copy of the call, made as the material editor makes one, writes what it passes and the ids of the
		// function's inputs and outputs, in the form it was pasted from; the function's own expressions stay out of it.
		UMaterialGraphNode* CallNode = const_cast<UMaterialGraphNode*>(CallOf(Graph, true));
		CallNode->PrepareForCopying();
		FString Copied;
		FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{CallNode}, Copied);
		CallNode->PostCopyNode();
		// The first two entries are the beginning and end of one line. What lies between them is
		// the path of the constant, which depends on the owner at the time of the copy and is left
		// open on purpose.
		for (const TCHAR* Line : {TEXT("FunctionInputs(0)=(ExpressionInputId=0000000A000000000000000000000001,Input=(Expression="),
				 TEXT("MaterialExpressionConstant_0'\",InputName=\"Base\"))"),
				 TEXT("FunctionInputs(1)=(ExpressionInputId=0000000A000000000000000000000002,Input=(InputName=\"Amount\"))"),
				 TEXT("FunctionOutputs(0)=(ExpressionOutputId=0000000A000000000000000000000003,Output=(OutputName=\"Result\"))"),
				 TEXT("Outputs(0)=(OutputName=\"Result\")")})
		{
			EXPECT_TRUE(Copied.Contains(Line, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Line) << "\n" << TCHAR_TO_UTF8(*Copied);
		}
		// The pointer to the function's own input is working data of the call. Were it written,
		// the text would refer to objects inside the function, when the ids are enough to find
		// them again.
		EXPECT_FALSE(Copied.Contains(TEXT("ExpressionInput="), ESearchCase::CaseSensitive));
	}

	Material->EmissiveColor.Connect(0, FindMaterialNodeOfClass(Graph, TEXT("MaterialExpressionMultiply"))->MaterialExpression);
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	const UMaterialGraph* ReloadedGraph = MakeMaterialGraph(Reloaded);
	{
		// A loaded call keeps what it saved; the function's inputs are found again only when the call is updated.
		SCOPED_TRACE("saved and loaded again");
		ExpectCalls(ReloadedGraph, false);
	}
	// Looks the function up again, which restores the pointers, the typed names and the knowledge
	// that Amount needs no link. The links themselves have to come through unchanged.
	CastChecked<UMaterialExpressionMaterialFunctionCall>(CallOf(ReloadedGraph, true)->MaterialExpression)->UpdateFromFunctionResource();
	SCOPED_TRACE("updated from its function");
	// The graph is made again because pin names are fixed when a node is built: the earlier graph
	// still shows Base, while the updated call now names that input "Base (V3)".
	ExpectCalls(MakeMaterialGraph(Reloaded), true);
	UnloadTestPackage(TEXT("/Game/M_FunctionCalls"));
	UnloadTestPackage(TEXT("/Game/MF_Blend"));
}

namespace
{
	/** A pin of a material node in a hand-written text: its record's type fields and the pins (node, pin number) it links to. */
	struct FMaterialPinSpec
	{
		const TCHAR* Name;
		// The fields of the pin record after its name, ending in a comma. It also serves as a
		// marker: the link check recognises an output by this text and skips pins whose text holds
		// bNotConnectable.
		const TCHAR* Type;
		TArray<TPair<int32, int32>> Links;
	};

	/** A material node of a hand-written text: its expression's class, the expression's lines as the editor writes them, its pins. */
	struct FMaterialNodeSpec
	{
		// The number used in the node's name, in its pins' ids and in the links of other nodes. A
		// link is a pair of this number and the target pin's place in its node, counted from 1.
		int32 Node;
		const TCHAR* ExpressionClass;
		// Complete lines with their indentation of six spaces. An "@" may mark the place where the
		// position line goes when the block is written out; it has to be removed before the text
		// is pasted.
		FString Properties;
		TArray<FMaterialPinSpec> Pins;
	};

	const TCHAR* const RequiredPin = TEXT("PinType.PinCategory=\"required\",");
	const TCHAR* const OptionalPin = TEXT("PinType.PinCategory=\"optional\",");
	// The link check compares a pin's type with this text to decide that it is an output. An
	// output with further fields in its type would be taken for an input and counted wrongly.
	const TCHAR* const OutputPin = TEXT("Direction=\"EGPD_Output\",");

	/** The text of the nodes, each as MaterialNodeText writes it, with its pins numbered from 1. */
	FString MaterialNodesText(TConstArrayView<FMaterialNodeSpec> Nodes)
	{
		FString Text;
		for (const FMaterialNodeSpec& Node : Nodes)
		{
			// Pin numbers come from the position in the list, so inserting a pin into a node
			// shifts the numbers of those after it, and each link that names them has to be
			// adapted.
			FString Pins;
			for (int32 Index = 0; Index < Node.Pins.Num(); ++Index)
			{
				const FMaterialPinSpec& Pin = Node.Pins[Index];
				FString Links;
				// An unlinked pin gets no LinkedTo field at all instead of an empty list, as in
				// the editor's own text.
				if (!Pin.Links.IsEmpty())
				{
					Links = TEXT("LinkedTo=(");
					for (const TPair<int32, int32>& Link : Pin.Links)
					{
						Links += FString::Printf(TEXT("MaterialGraphNode_%d %08d000000000000000000000%03d,"), Link.Key, Link.Key, Link.Value);
					}
					Links += TEXT("),");
				}
				Pins += MaterialPin(Node.Node, Index + 1, Pin.Name, *(FString(Pin.Type) + Links));
			}
			Text += MaterialNodeText(Node.Node, Node.ExpressionClass, *Node.Properties, *Pins);
		}
		return Text;
	}

	/** The lines of the block of the expression of that name in an exported text, as the editor writes them (6 spaces in). */
	FString ExportedExpressionLines(const FString& Exported, const FString& ExpressionName)
	{
		// Looks for the second of the expression's two blocks, the one opened by name alone. The
		// first has Class= between "Begin Object" and the name and so does not match; it holds no
		// properties.
		const int32 Start = Exported.Find(FString::Printf(TEXT("   Begin Object Name=\"%s\""), *ExpressionName), ESearchCase::CaseSensitive);
		if (Start == INDEX_NONE)
		{
			// An empty result for an unknown name makes the comparison fail, since the expected
			// text always has at least the position line.
			return FString();
		}
		// The body begins after the line break that ends the header and runs up to the closing
		// line of the block, which is indented by three spaces like the header.
		const int32 BodyStart = Exported.Find(TEXT("\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start) + 1;
		const int32 End = Exported.Find(TEXT("   End Object\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, BodyStart);
		TArray<FString> Lines;
		Exported.Mid(BodyStart, End - BodyStart).ParseIntoArrayLines(Lines);
		FString Kept;
		for (const FString& Line : Lines)
		{
			// The paste gives the expression an id and its material, which the hand-written text has no lines for.
			if (!Line.StartsWith(TEXT("      MaterialExpressionGuid="), ESearchCase::CaseSensitive) && !Line.StartsWith(TEXT("      Material="), ESearchCase::CaseSensitive))
			{
				Kept += Line + TEXT("\n");
			}
		}
		return Kept;
	}

	/** An input field of an expression line reading the output of the expression of another node. */
	FString ReadsNode(int32 Node, const TCHAR* ExpressionClass, const TCHAR* Rest = TEXT(""))
	{
		// ReadsNode(9, "MaterialExpressionCustom", ",OutputIndex=1") gives a parenthesised value
		// with the expression's reference followed by the output index. Rest therefore has to
		// begin with a comma, and leaving it out means the first output, read whole.
		return FString::Printf(TEXT("(%s%s)"), *MaterialExpressionField(Node, ExpressionClass), Rest);
	}

	/** Every linked input pin of the text reads the output its link names, on the graph and in the expression (open ones are not looked at). */
	void ExpectLinksOfText(const UEdGraph* Graph, const TArray<FMaterialNodeSpec>& Nodes)
	{
		// Takes the specification as the expected result, so a test need not list its links twice.
		// Nodes are found by the class of their expression, which requires that no class appears
		// twice in the list or in the graph.
		for (const FMaterialNodeSpec& Node : Nodes)
		{
			const UMaterialGraphNode* Reader = FindMaterialNodeOfClass(Graph, Node.ExpressionClass);
			ASSERT_NE(Reader, nullptr) << TCHAR_TO_UTF8(Node.ExpressionClass);
			for (const FMaterialPinSpec& Pin : Node.Pins)
			{
				// Three kinds of pin are passed over: outputs, whose links are checked from the
				// reading side, settings that take no links, and inputs without a link.
				if (FCString::Strcmp(Pin.Type, OutputPin) == 0 || FCString::Strstr(Pin.Type, TEXT("bNotConnectable")) || Pin.Links.IsEmpty())
				{
					continue;
				}
				SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s"), Node.ExpressionClass, Pin.Name)));
				// Only the first link is followed, as an input reads a single output. The result
				// is used without a check, so each link must name a node that is in the list.
				const FMaterialNodeSpec& SourceSpec = *Nodes.FindByPredicate([&Pin](const FMaterialNodeSpec& Candidate) { return Candidate.Node == Pin.Links[0].Key; });
				const UMaterialGraphNode* Source = FindMaterialNodeOfClass(Graph, SourceSpec.ExpressionClass);
				ASSERT_NE(Source, nullptr);
				const FMaterialPinSpec& SourcePin = SourceSpec.Pins[Pin.Links[0].Value - 1];
				int32 OutputIndex = 0;
				for (int32 Index = 0; Index < Pin.Links[0].Value - 1; ++Index)
				{
					// Counts the outputs that stand before the linked pin. For pin 4 of the custom
					// node, Extra, the earlier pins are the inputs A and B and the output
					// "return", which gives index 1, the same as the OutputIndex in the reader's
					// property line.
					OutputIndex += FCString::Strcmp(SourceSpec.Pins[Index].Type, OutputPin) == 0 ? 1 : 0;
				}
				// The input the node names the pin after (an unlabelled one is found by its made-up name).
				int32 InputIndex = 0;
				// GetInput returns null past the last input, which ends the search. If no name
				// fits, the index stays there and the assertion on Input below reports it, so a
				// wrong pin name cannot pass unnoticed.
				for (; Reader->MaterialExpression->GetInput(InputIndex); ++InputIndex)
				{
					const FName Shown = UMaterialGraphNode::GetShortenPinName(Reader->MaterialExpression->GetInputName(InputIndex));
					if ((Shown.IsNone() ? FString(TEXT("Input")) : Shown.ToString()).Equals(Pin.Name, ESearchCase::CaseSensitive))
					{
						break;
					}
				}
				// Fetched again after the loop because the loop only moves the index. It holds
				// either the matching input or null.
				const FExpressionInput* Input = Reader->MaterialExpression->GetInput(InputIndex);
				ASSERT_NE(Input, nullptr);
				EXPECT_EQ(Input->Expression, Source->MaterialExpression);
				EXPECT_EQ(Input->OutputIndex, OutputIndex);
				const UEdGraphPin* Linked = OnlyLink(Reader->FindPin(Pin.Name, EGPD_Input));
				ASSERT_NE(Linked, nullptr);
				EXPECT_EQ(Linked->GetOwningNode(), Source);
				EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Linked->PinName.ToString())), std::string(TCHAR_TO_UTF8(*FString(SourcePin.Name))));
			}
		}
	}

	/** Copied again, each expression of the pasted nodes writes the lines it was pasted from ("@": where the position goes). */
	void ExpectCopiedAsWritten(const TArray<UEdGraphNode*>& Pasted, const TArray<FMaterialNodeSpec>& Nodes)
	{
		TSet<UObject*> Selection;
		for (UEdGraphNode* Node : Pasted)
		{
			// All nodes are prepared before the single export and restored after it, so the links
			// between them are written while every expression is under its own node.
			Node->PrepareForCopying();
			Selection.Add(Node);
		}
		FString Exported;
		FEdGraphUtilities::ExportNodesToText(Selection, Exported);
		for (UEdGraphNode* Node : Pasted)
		{
			CastChecked<UMaterialGraphNode>(Node)->PostCopyNode();
		}
		for (const FMaterialNodeSpec& Node : Nodes)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Node.ExpressionClass));
			FString Own;
			FString Base = Node.Properties;
			// Splits the lines at the marker. The lines before it belong to the expression's own
			// class and those after it to its base classes; the position is a base class property
			// and is written between them.
			if (!Node.Properties.Split(TEXT("@"), &Own, &Base, ESearchCase::CaseSensitive))
			{
				// Without a marker nothing follows the position, so all given lines come first and
				// the rest is empty.
				Own = Node.Properties;
				Base.Reset();
			}
			// For node 9 this is the custom expression's own lines, then
			// MaterialExpressionEditorX=1800, then the lines for the output names. Node 9 times
			// 200 is the position that MaterialNodeText wrote.
			const FString Expected = Own + FString::Printf(TEXT("      MaterialExpressionEditorX=%d\n"), Node.Node * 200) + Base;
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*ExportedExpressionLines(Exported, FString(Node.ExpressionClass) + TEXT("_0")))), std::string(TCHAR_TO_UTF8(*Expected)));
		}
	}
}

// Pastes one connected network of expressions with unusual inputs, outputs or names, such as
// switches, reroutes, parameters and custom code. The same list drives the pasted text, the link
// checks before and after a save, and the comparison with the text copied out again.
TEST_F(NodeTextFormsTest, PastedSwitchParameterRerouteAndCustomExpressionsKeepTheirSettingsAndEveryLinkThroughASave)
{
	// The collection the collection parameter reads, saved as the editor's asset would be.
	UMaterialParameterCollection* Collection =
		NewObject<UMaterialParameterCollection>(CreatePackage(TEXT("/Game/MPC_Wind")), TEXT("MPC_Wind"), RF_Public | RF_Standalone);
	// The reference points into the array and is good only until the array grows, so the parameter
	// is filled in right away.
	FCollectionScalarParameter& Strength = Collection->ScalarParameters.AddDefaulted_GetRef();
	Strength.ParameterName = TEXT("Strength");
	// As digits this is 000000C0000000000000000000000001, the ParameterId in node 12 of the text.
	// The id lets the expression find the parameter again after it has been renamed.
	Strength.Id = FGuid(0xC0, 0, 0, 1);
	ASSERT_TRUE(SaveTestAsset(Collection));

	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_Switches")), TEXT("M_Switches"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeMaterialGraph(Material);
	const TCHAR* const Constant = TEXT("MaterialExpressionConstant");
	const FString FromConstant = ReadsNode(1, Constant);
	const TCHAR* const Red = TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"red\",DefaultValue=\"0.0\",");
	// Nodes are numbered from 1 without gaps, so node N stands at index N - 1; the second paste
	// below picks nodes 10 and 11 that way. In node 1 the Value setting is pin 1 and the output
	// pin 2, hence the many {1, 2} links. Node 21 reads node 23, which comes after it in the text,
	// so references to later blocks have to work as well.
	const TArray<FMaterialNodeSpec> Nodes = {
		{1, Constant, TEXT("      R=0.500000\n"),
			{{TEXT("Value"), TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"red\",DefaultValue=\"0.5\",bNotConnectable=True,")},
				{TEXT("Output"), OutputPin,
					{{3, 1}, {3, 2}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {7, 1}, {7, 2},
						{8, 1}, {8, 2}, {8, 3}, {9, 1}, {14, 2}, {15, 1}, {16, 1}, {19, 1}, {20, 2}, {20, 3}, {20, 4}, {21, 2}, {22, 3}, {24, 1}}}}},
		{2, TEXT("MaterialExpressionStaticBool"), TEXT("      Value=True\n"),
			{{TEXT("Value"), TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"bool\",DefaultValue=\"true\",bNotConnectable=True,")},
				{TEXT("Output"), OutputPin, {{3, 3}}}}},
		{3, TEXT("MaterialExpressionStaticSwitch"),
			FString::Printf(TEXT("      DefaultValue=True\n      A=%s\n      B=%s\n      Value=%s\n"), *FromConstant, *FromConstant,
				*ReadsNode(2, TEXT("MaterialExpressionStaticBool"))),
			{{TEXT("True"), RequiredPin, {{1, 2}}}, {TEXT("False"), RequiredPin, {{1, 2}}},
				{TEXT("Value"), TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"bool\",DefaultValue=\"true\","), {{2, 2}}},
				{TEXT("Output"), OutputPin, {{4, 5}}}}},
		{4, TEXT("MaterialExpressionQualitySwitch"),
			FString::Printf(TEXT("      Default=%s\n      Inputs(0)=%s\n      Inputs(1)=%s\n      Inputs(2)=%s\n      Inputs(3)=%s\n"), *FromConstant, *FromConstant,
				*FromConstant, *FromConstant, *ReadsNode(3, TEXT("MaterialExpressionStaticSwitch"))),
			{{TEXT("Default"), RequiredPin, {{1, 2}}}, {TEXT("Low"), OptionalPin, {{1, 2}}}, {TEXT("High"), OptionalPin, {{1, 2}}},
				{TEXT("Medium"), OptionalPin, {{1, 2}}}, {TEXT("Epic"), OptionalPin, {{3, 4}}}, {TEXT("Output"), OutputPin, {{8, 4}}}}},
		{5, TEXT("MaterialExpressionFeatureLevelSwitch"),
			FString::Printf(TEXT("      Default=%s\n      Inputs(0)=%s\n      Inputs(1)=%s\n      Inputs(2)=%s\n      Inputs(3)=%s\n      Inputs(4)=%s\n"), *FromConstant,
				*FromConstant, *FromConstant, *FromConstant, *FromConstant, *FromConstant),
			{{TEXT("Default"), RequiredPin, {{1, 2}}}, {TEXT("ES2"), OptionalPin, {{1, 2}}}, {TEXT("ES3_1"), OptionalPin, {{1, 2}}},
				{TEXT("SM4_REMOVED"), OptionalPin, {{1, 2}}}, {TEXT("SM5"), OptionalPin, {{1, 2}}}, {TEXT("SM6"), OptionalPin, {{1, 2}}},
				{TEXT("Output"), OutputPin}}},
		{6, TEXT("MaterialExpressionShadingPathSwitch"),
			FString::Printf(TEXT("      Default=%s\n      Inputs(0)=%s\n      Inputs(1)=%s\n      Inputs(2)=%s\n"), *FromConstant, *FromConstant, *FromConstant, *FromConstant),
			{{TEXT("Default"), RequiredPin, {{1, 2}}}, {TEXT("Deferred"), OptionalPin, {{1, 2}}}, {TEXT("Forward"), OptionalPin, {{1, 2}}},
				{TEXT("Mobile"), OptionalPin, {{1, 2}}}, {TEXT("Output"), OutputPin}}},
		{7, TEXT("MaterialExpressionShaderStageSwitch"), FString::Printf(TEXT("      PixelShader=%s\n      VertexShader=%s\n"), *FromConstant, *FromConstant),
			{{TEXT("PixelShader"), RequiredPin, {{1, 2}}}, {TEXT("VertexShader"), RequiredPin, {{1, 2}}}, {TEXT("Output"), OutputPin}}},
		{8, TEXT("MaterialExpressionSwitch"),
			FString::Printf(TEXT("      Description=\"Pick\"\n      SwitchValue=%s\n      Default=%s\n")
							TEXT("      Inputs(0)=(InputName=\"First\",Input=%s)\n      Inputs(1)=(InputName=\"Second\",Input=%s)\n"),
				*FromConstant, *FromConstant, *FromConstant, *ReadsNode(4, TEXT("MaterialExpressionQualitySwitch"))),
			{{TEXT("SwitchValue"), Red, {{1, 2}}}, {TEXT("Default"), Red, {{1, 2}}}, {TEXT("First"), RequiredPin, {{1, 2}}},
				{TEXT("Second"), RequiredPin, {{4, 6}}}, {TEXT("Output"), OutputPin, {{9, 2}}}}},
		{9, TEXT("MaterialExpressionCustom"),
			FString::Printf(TEXT("      Code=\"return A * B;\"\n      OutputType=CMOT_Float1\n      Description=\"Blend\"\n")
							TEXT("      Inputs(0)=(InputName=\"A\",Input=%s)\n      Inputs(1)=(InputName=\"B\",Input=%s)\n")
							TEXT("      AdditionalOutputs(0)=(OutputName=\"Extra\",OutputType=CMOT_Float2)\n"),
				*FromConstant, *ReadsNode(8, TEXT("MaterialExpressionSwitch"))) +
				TEXT("@      bShowOutputNameOnPin=True\n      Outputs(0)=(OutputName=\"return\")\n      Outputs(1)=(OutputName=\"Extra\")\n"),
			{{TEXT("A"), RequiredPin, {{1, 2}}}, {TEXT("B"), RequiredPin, {{8, 5}}}, {TEXT("return"), OutputPin}, {TEXT("Extra"), OutputPin, {{10, 1}}}}},
		{10, TEXT("MaterialExpressionNamedRerouteDeclaration"),
			FString::Printf(TEXT("      Input=%s\n      Name=\"Blended\"\n      NodeColor=(R=0.200000,G=0.400000,B=0.600000,A=1.000000)\n")
							TEXT("      VariableGuid=000000D1000000000000000000000001\n"),
				*ReadsNode(9, TEXT("MaterialExpressionCustom"), TEXT(",OutputIndex=1"))),
			{{TEXT("Input"), RequiredPin, {{9, 4}}}, {TEXT("Output"), OutputPin}}},
		{11, TEXT("MaterialExpressionNamedRerouteUsage"),
			TEXT("      Declaration=\"/Script/Engine.MaterialExpressionNamedRerouteDeclaration'MaterialGraphNode_10.MaterialExpressionNamedRerouteDeclaration_0'\"\n")
			TEXT("      DeclarationGuid=000000D1000000000000000000000001\n"),
			{{TEXT("Output"), OutputPin, {{13, 1}}}}},
		{12, TEXT("MaterialExpressionCollectionParameter"),
			TEXT("      Collection=\"/Script/Engine.MaterialParameterCollection'/Game/MPC_Wind.MPC_Wind'\"\n      ParameterName=\"Strength\"\n")
			TEXT("      ParameterId=000000C0000000000000000000000001\n"),
			{{TEXT("Output"), OutputPin, {{13, 2}}}}},
		{13, TEXT("MaterialExpressionMultiply"),
			FString::Printf(TEXT("      A=%s\n      B=%s\n"), *ReadsNode(11, TEXT("MaterialExpressionNamedRerouteUsage")),
				*ReadsNode(12, TEXT("MaterialExpressionCollectionParameter"))),
			{{TEXT("A"), OptionalPin, {{11, 1}}}, {TEXT("B"), OptionalPin, {{12, 1}}}, {TEXT("Output"), OutputPin, {{14, 1}}}}},
		{14, TEXT("MaterialExpressionMakeMaterialAttributes"),
			FString::Printf(TEXT("      BaseColor=%s\n      CustomizedUVs(2)=%s\n"), *ReadsNode(13, TEXT("MaterialExpressionMultiply")), *FromConstant),
			{{TEXT("BaseColor"), RequiredPin, {{13, 3}}}, {TEXT("CustomizedUVs_2"), RequiredPin, {{1, 2}}}, {TEXT("Output"), OutputPin, {{22, 1}, {22, 2}}}}},
		{15, TEXT("MaterialExpressionChannelMaskParameter"),
			FString::Printf(TEXT("      MaskChannel=Blue\n      Input=%s\n      DefaultValue=(R=0.000000,G=0.000000,B=1.000000,A=0.000000)\n      ParameterName=\"Mask\"\n"),
				*FromConstant),
			{{TEXT("Input"), RequiredPin, {{1, 2}}}, {TEXT("Output"), OutputPin}}},
		{16, TEXT("MaterialExpressionStaticComponentMaskParameter"),
			FString::Printf(TEXT("      Input=%s\n      DefaultR=True\n      DefaultA=True\n      ParameterName=\"Channels\"\n"), *FromConstant),
			{{TEXT("Input"), RequiredPin, {{1, 2}}}, {TEXT("Output"), OutputPin}}},
		{17, TEXT("MaterialExpressionTextureObjectParameter"), TEXT("      ParameterName=\"Albedo\"\n"), {{TEXT("Output"), OutputPin, {{18, 1}}}}},
		{18, TEXT("MaterialExpressionTextureProperty"),
			FString::Printf(TEXT("      TextureObject=%s\n      Property=TMTM_TexelSize\n"), *ReadsNode(17, TEXT("MaterialExpressionTextureObjectParameter"))),
			{{TEXT("Tex"), OptionalPin, {{17, 1}}}, {TEXT("Output"), OutputPin, {{20, 1}}}}},
		{19, TEXT("MaterialExpressionVertexInterpolator"), FString::Printf(TEXT("      Input=%s\n"), *FromConstant),
			{{TEXT("VS"), RequiredPin, {{1, 2}}}, {TEXT("PS"), OutputPin}}},
		{20, TEXT("MaterialExpressionSingleLayerWaterMaterialOutput"),
			FString::Printf(TEXT("      ScatteringCoefficients=%s\n      AbsorptionCoefficients=%s\n      PhaseG=%s\n      ColorScaleBehindWater=%s\n"),
				*ReadsNode(18, TEXT("MaterialExpressionTextureProperty")), *FromConstant, *FromConstant, *FromConstant),
			{{TEXT("ScatteringCoefficients"), RequiredPin, {{18, 2}}}, {TEXT("AbsorptionCoefficients"), RequiredPin, {{1, 2}}},
				{TEXT("PhaseG"), RequiredPin, {{1, 2}}}, {TEXT("ColorScaleBehindWater"), RequiredPin, {{1, 2}}}}},
		{21, TEXT("MaterialExpressionThinTranslucentMaterialOutput"),
			FString::Printf(TEXT("      TransmittanceColor=%s\n      SurfaceCoverage=%s\n"),
				*ReadsNode(23, TEXT("MaterialExpressionBreakMaterialAttributes"), TEXT(",Mask=1,MaskR=1,MaskG=1,MaskB=1")), *FromConstant),
			{{TEXT("TransmittanceColor"), RequiredPin, {{23, 2}}}, {TEXT("SurfaceCoverage"), RequiredPin, {{1, 2}}}}},
		{22, TEXT("MaterialExpressionBlendMaterialAttributes"),
			FString::Printf(TEXT("      A=%s\n      B=%s\n      Alpha=%s\n      PixelAttributeBlendType=UseA\n"), *ReadsNode(14, TEXT("MaterialExpressionMakeMaterialAttributes")),
				*ReadsNode(14, TEXT("MaterialExpressionMakeMaterialAttributes")), *FromConstant),
			{{TEXT("A"), RequiredPin, {{14, 3}}}, {TEXT("B"), RequiredPin, {{14, 3}}}, {TEXT("Alpha"), RequiredPin, {{1, 2}}}, {TEXT("Output"), OutputPin, {{23, 1}}}}},
		{23, TEXT("MaterialExpressionBreakMaterialAttributes"), FString::Printf(TEXT("      MaterialAttributes=%s\n"), *ReadsNode(22, TEXT("MaterialExpressionBlendMaterialAttributes"))),
			{{TEXT("Attr"), RequiredPin, {{22, 4}}}, {TEXT("BaseColor"), OutputPin, {{21, 1}}}}},
		{24, TEXT("MaterialExpressionFunctionOutput"), FString::Printf(TEXT("      OutputName=\"Albedo\"\n      SortPriority=2\n      A=%s\n"), *FromConstant),
			{{TEXT("Input"), RequiredPin, {{1, 2}}}, {TEXT("Output"), OutputPin, {}}}},
	};
	// "@" marks where a block's own lines end and its base's begin: MaterialNodeText writes the position in between.
	TArray<FMaterialNodeSpec> Written = Nodes;
	for (FMaterialNodeSpec& Node : Written)
	{
		// The marker is taken out of the copy that gets pasted. Nodes keeps it, because the
		// comparison with the copied text still needs to know where the position belongs.
		Node.Properties.ReplaceInline(TEXT("@"), TEXT(""), ESearchCase::CaseSensitive);
	}

	FLogCapture Capture;
	const TArray<UEdGraphNode*> Pasted = Paste(Graph, MaterialNodesText(Written));
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Pasted.Num(), Nodes.Num());

	{
		SCOPED_TRACE("pasted");
		// Nodes and Written differ only in the marker, so either would serve here; the link check
		// does not read the properties.
		ExpectLinksOfText(Graph, Nodes);
	}
	const UMaterialGraphNode* DeclarationNode = FindMaterialNodeOfClass(Graph, TEXT("MaterialExpressionNamedRerouteDeclaration"));
	const UMaterialGraphNode* UsageNode = FindMaterialNodeOfClass(Graph, TEXT("MaterialExpressionNamedRerouteUsage"));
	ASSERT_TRUE(DeclarationNode && UsageNode);
	UMaterialExpressionNamedRerouteDeclaration* Declaration = CastChecked<UMaterialExpressionNamedRerouteDeclaration>(DeclarationNode->MaterialExpression);
	EXPECT_EQ(CastChecked<UMaterialExpressionNamedRerouteUsage>(UsageNode->MaterialExpression)->Declaration, Declaration) << "the usage reads the declaration pasted with it";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*UsageNode->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "Blended");
	const UMaterialExpressionCollectionParameter* CollectionParameter =
		CastChecked<UMaterialExpressionCollectionParameter>(FindMaterialNodeOfClass(Graph, TEXT("MaterialExpressionCollectionParameter"))->MaterialExpression);
	EXPECT_EQ(CollectionParameter->Collection, Collection);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FindMaterialNodeOfClass(Graph, TEXT("MaterialExpressionCollectionParameter"))->GetNodeTitle(ENodeTitleType::FullTitle).ToString())),
		"'Strength'\nMPC_Wind\n(float1) Collection Param");

	ExpectCopiedAsWritten(Pasted, Nodes);

	// The same pair pasted again beside the first (the declaration without its input, after its usage): a variable and
	// a name of its own, which its usage follows.
	FMaterialNodeSpec LoneDeclaration = Written[9];
	// Drops the first line, which is the Input of the declaration. It names node 9, which is not
	// part of this second paste, so this step relies on Input staying the first line of node 10.
	LoneDeclaration.Properties.Split(TEXT("\n"), nullptr, &LoneDeclaration.Properties);
	// The pin's link to node 9 goes with the property line, or the record would still name a pin
	// outside the pasted text. The usage below loses its link to node 13 for the same reason.
	LoneDeclaration.Pins[0].Links.Reset();
	FMaterialNodeSpec LoneUsage = Written[10];
	LoneUsage.Pins[0].Links.Reset();
	// The usage comes before the declaration it names, so the reference can be settled only after
	// both blocks have been read.
	const TArray<UEdGraphNode*> Again = Paste(Graph, MaterialNodesText(TArray<FMaterialNodeSpec>{LoneUsage, LoneDeclaration}));
	// The same capture has been running since the first paste, so the zero covers both pastes and
	// the copying in between.
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Again.Num(), 2);
	UMaterialExpressionNamedRerouteDeclaration* Copy = nullptr;
	UMaterialExpressionNamedRerouteUsage* CopyUsage = nullptr;
	for (const UEdGraphNode* Node : Again)
	{
		UMaterialExpression* Expression = CastChecked<UMaterialGraphNode>(Node)->MaterialExpression;
		// Keeps the first match of each kind while the loop runs, so the two may come in either
		// order.
		Copy = Copy ? Copy : Cast<UMaterialExpressionNamedRerouteDeclaration>(Expression);
		CopyUsage = CopyUsage ? CopyUsage : Cast<UMaterialExpressionNamedRerouteUsage>(Expression);
	}
	ASSERT_TRUE(Copy && CopyUsage);
	EXPECT_NE(Copy->VariableGuid, Declaration->VariableGuid);
	// "Blended" is taken by the first declaration in this material, so the copy gets the next free
	// name.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Copy->Name.ToString())), "Blended_1");
	EXPECT_EQ(CopyUsage->Declaration, Copy);
	// A usage holds the declaration both as a pointer and as an id. After the copy has received a
	// new id the usage has to take it over, or it would belong to the first declaration by id and
	// to the second by pointer.
	EXPECT_EQ(CopyUsage->DeclarationGuid, Copy->VariableGuid);
	EXPECT_EQ(Declaration->VariableGuid, FGuid(0xD1, 0, 0, 1)) << "the first declaration keeps its variable";

	// Saved and loaded again; the collection renamed its parameter meanwhile, which the loaded expression takes up by id.
	for (UEdGraphNode* Node : Again)
	{
		// The copies have to go before the save. The checks after loading find nodes by class and
		// expect a single declaration and a single usage.
		Node->DestroyNode();
	}
	// Removing the graph nodes is not relied on to clear the material's list of expressions, from
	// which the loaded graph is built, so both expressions are taken out by hand.
	Material->Expressions.Remove(Copy);
	Material->Expressions.Remove(CopyUsage);
	// Changed in memory after the material took over the name Strength. Only the id connects the
	// saved expression with the renamed parameter.
	Collection->ScalarParameters[0].ParameterName = TEXT("Gust");
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	const UMaterialGraph* ReloadedGraph = MakeMaterialGraph(Reloaded);
	{
		SCOPED_TRACE("saved and loaded again");
		ExpectLinksOfText(ReloadedGraph, Nodes);
		const UMaterialExpressionNamedRerouteUsage* Usage =
			CastChecked<UMaterialExpressionNamedRerouteUsage>(FindMaterialNodeOfClass(ReloadedGraph, TEXT("MaterialExpressionNamedRerouteUsage"))->MaterialExpression);
		ASSERT_NE(Usage->Declaration, nullptr);
		EXPECT_EQ(Usage->Declaration->VariableGuid, FGuid(0xD1, 0, 0, 1));
		EXPECT_EQ(Usage->Declaration->GetOuter(), Reloaded);
		const UMaterialExpressionCollectionParameter* Loaded = CastChecked<UMaterialExpressionCollectionParameter>(
			FindMaterialNodeOfClass(ReloadedGraph, TEXT("MaterialExpressionCollectionParameter"))->MaterialExpression);
		// The same pointer as before: only the material was unloaded and loaded again, while the
		// collection stayed in memory with its new parameter name.
		EXPECT_EQ(Loaded->Collection, Collection);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Loaded->ParameterName.ToString())), "Gust");
		const UMaterialExpressionCustom* Custom =
			CastChecked<UMaterialExpressionCustom>(FindMaterialNodeOfClass(ReloadedGraph, TEXT("MaterialExpressionCustom"))->MaterialExpression);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Custom->Code)), "return A * B;");
		ASSERT_EQ(Custom->AdditionalOutputs.Num(), 1);
		EXPECT_EQ(Custom->AdditionalOutputs[0].OutputType, CMOT_Float2);
	}
	UnloadTestPackage(TEXT("/Game/M_Switches"));
	UnloadTestPackage(TEXT("/Game/MPC_Wind"));
}

namespace
{
	/** A node's pins in order as "name:category", joined by " | "; an output is marked "out". */
	FString PinNamesAndCategories(const UEdGraphNode* Node)
	{
		TArray<FString> Pins;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// The direction, name and category of each pin in one string, so a single comparison
			// covers the number, order and kind of pins. An empty category is printed as None,
			// which is how plain outputs appear.
			Pins.Add(FString::Printf(TEXT("%s%s:%s"), Pin->Direction == EGPD_Output ? TEXT("out ") : TEXT(""), *Pin->PinName.ToString(), *Pin->PinType.PinCategory.ToString()));
		}
		return FString::Join(Pins, TEXT(" | "));
	}
}

// The two nodes have a variable list of attributes, each given by an id, and pins named after
// them. The test covers the links to these pins, the text when copied, and the renaming of a pin
// when the material's shading model gives an attribute another name.
TEST_F(NodeTextFormsTest, PastedGetAndSetMaterialAttributesKeepTheirAttributesAndLinksAndNameThemForTheMaterialWhenSaved)
{
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_GetSetAttributes")), TEXT("M_GetSetAttributes"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeMaterialGraph(Material);
	const TCHAR* const Constant = TEXT("MaterialExpressionConstant");
	const TCHAR* const Set = TEXT("MaterialExpressionSetMaterialAttributes");
	const TCHAR* const Get = TEXT("MaterialExpressionGetMaterialAttributes");
	// The engine's ids of the attributes, as the editor writes them.
	const TCHAR* const BaseColorId = TEXT("69B8D33616ED4D499AA497292F050F7A");
	// These ids are compared by the engine with its own, so they have to stay exactly as written;
	// the names in the text are only labels and are worked out from the id again on loading.
	const TCHAR* const RoughnessId = TEXT("D1DD967C4CAD47D39E6346FB08ECF210");
	const TCHAR* const SubsurfaceColorId = TEXT("5B8FC67951CE40829D777BEEF4F72C44");
	// The set node's Inputs(0) is the value to start from, so attribute N belongs to Inputs(N +
	// 1): AttributeSetTypes(0) is the base colour and Inputs(1) its input. The get node is shifted
	// the same way, its first output being the whole value, so the multiply's OutputIndex=1 reads
	// Roughness and 2 reads Base Color.
	const TArray<FMaterialNodeSpec> Nodes = {
		{1, Constant, TEXT("      R=0.500000\n"),
			{{TEXT("Value"), TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"red\",DefaultValue=\"0.5\",bNotConnectable=True,")},
				{TEXT("Output"), OutputPin, {{2, 1}, {3, 2}, {3, 3}}}}},
		{2, TEXT("MaterialExpressionMakeMaterialAttributes"), FString::Printf(TEXT("      BaseColor=%s\n"), *ReadsNode(1, Constant)),
			{{TEXT("BaseColor"), RequiredPin, {{1, 2}}}, {TEXT("Output"), OutputPin, {{3, 1}}}}},
		// The value to start from, two attributes set from the constant and one left open.
		{3, Set,
			FString::Printf(TEXT("      Inputs(0)=%s\n      Inputs(1)=%s\n      Inputs(2)=%s\n      Inputs(3)=(InputName=\"Subsurface Color\")\n")
							TEXT("      AttributeSetTypes(0)=%s\n      AttributeSetTypes(1)=%s\n      AttributeSetTypes(2)=%s\n"),
				*ReadsNode(2, TEXT("MaterialExpressionMakeMaterialAttributes")), *ReadsNode(1, Constant, TEXT(",InputName=\"Base Color\"")),
				*ReadsNode(1, Constant, TEXT(",InputName=\"Roughness\"")), BaseColorId, RoughnessId, SubsurfaceColorId),
			{{TEXT("MaterialAttributes"), RequiredPin, {{2, 2}}}, {TEXT("Base Color"), RequiredPin, {{1, 2}}}, {TEXT("Roughness"), RequiredPin, {{1, 2}}},
				{TEXT("Subsurface Color"), RequiredPin}, {TEXT("Output"), OutputPin, {{4, 1}}}}},
		// Three attributes read out in another order, after the whole value; the outputs' names are the base class's lines.
		{4, Get,
			FString::Printf(TEXT("      MaterialAttributes=%s\n      AttributeGetTypes(0)=%s\n      AttributeGetTypes(1)=%s\n      AttributeGetTypes(2)=%s\n")
							TEXT("@      Outputs(1)=(OutputName=\"Roughness\")\n      Outputs(2)=(OutputName=\"Base Color\")\n      Outputs(3)=(OutputName=\"Subsurface Color\")\n"),
				*ReadsNode(3, Set), RoughnessId, BaseColorId, SubsurfaceColorId),
			{{TEXT("Input"), RequiredPin, {{3, 5}}}, {TEXT("MaterialAttributes"), OutputPin}, {TEXT("Roughness"), OutputPin, {{5, 1}}},
				{TEXT("Base Color"), OutputPin, {{5, 2}}}, {TEXT("Subsurface Color"), OutputPin}}},
		{5, TEXT("MaterialExpressionMultiply"),
			FString::Printf(TEXT("      A=%s\n      B=%s\n"), *ReadsNode(4, Get, TEXT(",OutputIndex=1")), *ReadsNode(4, Get, TEXT(",OutputIndex=2"))),
			{{TEXT("A"), OptionalPin, {{4, 3}}}, {TEXT("B"), OptionalPin, {{4, 4}}}, {TEXT("Output"), OutputPin}}},
	};
	TArray<FMaterialNodeSpec> Written = Nodes;
	for (FMaterialNodeSpec& Node : Written)
	{
		// As in the test before, the marker for the position line stays in Nodes for the
		// comparison and is removed from the text to paste.
		Node.Properties.ReplaceInline(TEXT("@"), TEXT(""), ESearchCase::CaseSensitive);
	}

	FLogCapture Capture;
	const TArray<UEdGraphNode*> Pasted = Paste(Graph, MaterialNodesText(Written));
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Pasted.Num(), Nodes.Num());
	{
		SCOPED_TRACE("pasted");
		ExpectLinksOfText(Graph, Nodes);
	}
	const UMaterialGraphNode* SetNode = FindMaterialNodeOfClass(Graph, Set);
	const UMaterialGraphNode* GetNode = FindMaterialNodeOfClass(Graph, Get);
	ASSERT_TRUE(SetNode && GetNode);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*SetNode->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "SetMaterialAttributes");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*GetNode->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "GetMaterialAttributes");
	ExpectCopiedAsWritten(Pasted, Nodes);

	// The attributes set feed the material; a cloth material calls the subsurface colour the fuzz colour, which the saved
	// nodes take up when loaded again.
	ASSERT_TRUE(Graph->GetSchema()->TryCreateConnection(SetNode->FindPin(TEXT("Output"), EGPD_Output), Graph->RootNode->FindPin(TEXT("Material Attributes"), EGPD_Input)));
	// Making the link on the graph has to reach the material's own input as well, since it is the
	// input that gets saved.
	EXPECT_EQ(Material->MaterialAttributes.Expression, SetNode->MaterialExpression);
	// Set only after the pasted state and the copied text have been checked, because the change
	// affects the name of an attribute pin.
	Material->SetShadingModel(MSM_Cloth);
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	const UMaterialGraph* ReloadedGraph = MakeMaterialGraph(Reloaded);
	SCOPED_TRACE("saved and loaded again");
	// The same list still fits although a pin has a new name: the set node's Subsurface Color
	// input has no link and is passed over, and so are all outputs, the get node's renamed one
	// included.
	ExpectLinksOfText(ReloadedGraph, Nodes);
	const UMaterialGraphNode* LoadedSet = FindMaterialNodeOfClass(ReloadedGraph, Set);
	const UMaterialGraphNode* LoadedGet = FindMaterialNodeOfClass(ReloadedGraph, Get);
	ASSERT_TRUE(LoadedSet && LoadedGet);
	EXPECT_EQ(Reloaded->MaterialAttributes.Expression, LoadedSet->MaterialExpression);
	EXPECT_EQ(OnlyLink(ReloadedGraph->RootNode->FindPin(TEXT("Material Attributes"), EGPD_Input)), LoadedSet->FindPin(TEXT("Output"), EGPD_Output));
	// The fourth input and the last output now read Fuzz Color, while their places in the list
	// have not changed. Comparing the whole row also shows that no pin with the old name was left
	// beside the new one.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*PinNamesAndCategories(LoadedSet))),
		"MaterialAttributes:required | Base Color:required | Roughness:required | Fuzz Color:required | out Output:None");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*PinNamesAndCategories(LoadedGet))),
		"Input:required | out MaterialAttributes:None | out Roughness:None | out Base Color:None | out Fuzz Color:None");
	UnloadTestPackage(TEXT("/Game/M_GetSetAttributes"));
}

// Each case pastes a block that has to be refused, followed by one that is fine. A refusal must
// cost exactly the one block, leave nothing behind in the graph and say in a single warning which
// class was refused.
TEST_F(NodeTextFormsTest, BlocksTheEditorWouldNotPasteAreSkippedWithAWarningNamingTheClass)
{
	UBlueprint* AnimBlueprint = MakeTestBlueprint(TEXT("/Game/ABP_NodeTextRefusals"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
	UEdGraph* AnimGraph = FindAnimGraphOf(AnimBlueprint);
	UMaterialGraph* MaterialGraph = MakeMaterialGraph();
	struct FCase
	{
		UEdGraph* Graph;
		const TCHAR* Class;
		// A part of the expected warning. It is chosen to tell the reasons apart: unknown class,
		// no copies allowed, wrong schema, or the node turning down the graph.
		const TCHAR* Expected;
		const char* Why;
	};
	// The same class can be refused by one graph and suit another, so the graph is part of a case:
	// a state node is tried in a Blueprint graph and in an animation graph, and neither takes it.
	const FCase Cases[] = {
		{EventGraph, TEXT("/Script/BlueprintGraph.K2Node_NotInThisEngine"), TEXT("unknown class '/Script/BlueprintGraph.K2Node_NotInThisEngine'"), "unknown class"},
		{EventGraph, TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.Blueprint"), "not a node"},
		{EventGraph, TEXT("/Script/OrlixTests.NodeTextTestUniqueNode"), TEXT("cannot be duplicated"), "the class default refuses copies"},
		{EventGraph, TEXT("/Script/AnimGraph.AnimGraphNode_StateMachine"), TEXT("/Script/AnimGraph.AnimGraphNode_StateMachine cannot be placed in graph"), "anim node, K2 schema"},
		{EventGraph, TEXT("/Script/AnimGraph.AnimStateNode"), TEXT("/Script/AnimGraph.AnimStateNode cannot be placed"), "state, K2 schema"},
		{AnimGraph, TEXT("/Script/AnimGraph.AnimStateNode"), TEXT("/Script/AnimGraph.AnimStateNode cannot be placed"), "state, anim graph schema"},
		{MaterialGraph, TEXT("/Script/BlueprintGraph.K2Node_IfThenElse"), TEXT("/Script/BlueprintGraph.K2Node_IfThenElse cannot be placed"), "K2 node, material schema"},
		{MaterialGraph, TEXT("/Script/UnrealEd.MaterialGraphNode_Root"), TEXT("cannot be duplicated"), "a material has one root"},
		{EventGraph, TEXT("/Script/UnrealEd.MaterialGraphNode"), TEXT("/Script/UnrealEd.MaterialGraphNode cannot be placed"), "material node, K2 schema"},
		{EventGraph, TEXT("/Script/OrlixTests.NodeTextTestPickyNode"), TEXT("cannot be pasted into graph"), "the node refuses the graph"},
		{FBlueprintEditorUtils::FindEventGraph(AnimBlueprint) ? FBlueprintEditorUtils::FindEventGraph(AnimBlueprint) : EventGraph,
			TEXT("/Script/AnimGraph.AnimGraphNode_Root"), TEXT("nodes of class /Script/AnimGraph.AnimGraphNode_Root cannot be duplicated"), "an animation graph has one output pose"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Graphs are shared between cases and the material graph has a root node from the start,
		// so the count is compared with its earlier value and not with a fixed number.
		const int32 NodesBefore = Case.Graph->Nodes.Num();
		// The refused block holds a nested object, a property and a linked pin. The paste has to
		// skip all of it up to its own end; stopping at the inner "End Object" would leave the
		// rest to be read as if it stood on its own.
		const FString Text = FString::Printf(TEXT(
			"Begin Object Class=%s Name=\"Refused_0\"\n"
			"   Begin Object Class=/Script/AnimGraph.AnimationStateMachineGraph Name=\"Inner\"\n"
			"   End Object\n"
			"   NodePosX=10\n"
			"   CustomProperties Pin (PinId=0123456789ABCDEF0123456789ABCDEF,PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_Knot_0 FEDCBA9876543210FEDCBA9876543210,),)\n"
			"End Object\n"
			"Begin Object Class=/Script/UnrealEd.EdGraphNode_Comment Name=\"EdGraphNode_Comment_0\"\n"
			"End Object\n"),
			Case.Class);
		FLogCapture Capture;
		int32 Skipped = -1;
		const TArray<UEdGraphNode*> Nodes = Paste(Case.Graph, Text, &Skipped);
		EXPECT_EQ(Skipped, 1);
		ASSERT_EQ(Nodes.Num(), 1) << "the block after the refused one comes in";
		EXPECT_EQ(Case.Graph->Nodes.Num(), NodesBefore + 1);
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		// Read with the total of 1 above, this proves that the only warning is the expected one
		// and that the skipped pin and its link cause no further messages.
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, Case.Expected), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		EXPECT_EQ(FindObject<UObject>(Case.Graph, TEXT("Refused_0")), nullptr) << "nothing of the refused block is in the graph";
		// Removes the comment node that did come in, so the next case on the same graph can use
		// the same text.
		Nodes[0]->DestroyNode();
	}
}

// Text from a newer engine may hold properties this one does not know. Such lines are to be
// skipped with a warning while everything around them is read.
TEST_F(NodeTextFormsTest, UnknownPropertyLinesAreSkippedWithOneWarningNamingTheNodeAndTheProperty)
{
	// Known and unknown lines are mixed on purpose. Two names are unknown, one a flag and one an
	// array written on two lines, which makes two warnings in all. The macro node's
	// ResolvedWildcardType and the compiler message fields are known and must not be warned about.
	const FString Text = TEXT(
		"Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_4\"\n"
		"   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n"
		"   bDefaultsToPureFunc=False\n"
		"   bHasCompilerMessage=True\n"
		"   ErrorType=3\n"
		"   ErrorMsg=\"Deprecated\"\n"
		"   bFutureEngineFlag=True\n"
		"   FutureArray(0)=1\n"
		"   FutureArray(1)=2\n"
		"   NodePosX=48\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_MacroInstance Name=\"K2Node_MacroInstance_2\"\n"
		"   MacroGraphReference=(MacroGraph=\"/Script/Engine.EdGraph'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:ForEachLoop'\",GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros'\")\n"
		"   ResolvedWildcardType=(PinCategory=\"string\")\n"
		"End Object\n");
	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Text);
	ASSERT_EQ(Nodes.Num(), 2);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 2) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TEXT("K2Node_CallFunction_4 has no property 'bFutureEngineFlag'")), 1);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TEXT("K2Node_CallFunction_4 has no property 'FutureArray'")), 1) << "one warning for the whole array";
	EXPECT_TRUE(Nodes[0]->bHasCompilerMessage);
	EXPECT_EQ(Nodes[0]->ErrorType, 3);
	EXPECT_EQ(Nodes[0]->ErrorMsg, TEXT("Deprecated"));
	// NodePosX follows the unknown lines in the text, so its value shows that reading went on
	// after them.
	EXPECT_EQ(Nodes[0]->NodePosX, 48) << "lines after the unknown ones are read";
}

// Goes through values that cannot be taken over, one per case: a bad number, references that lead
// nowhere and fields of older pins that have no counterpart. The node must still arrive, and the
// warning must name the node, the property or pin and, where there is one, the offending value.
TEST_F(NodeTextFormsTest, ValuesThePasteLeavesOutAreEachNamedInAWarning)
{
	// Ends without "End Object", so that a case can add its own lines and then close the block
	// itself.
	const FString Print = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_5\"\n")
		TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n");
	const struct
	{
		FString Text;
		// The complete message and not just a part of it, since these warnings are the only trace
		// of what was left out. The node is called by its name in the text.
		FString Warning;
		const char* Why;
	} Cases[] = {
		{Print + TEXT("   NodePosY=not-a-number\nEnd Object\n"),
			TEXT("Paste: K2Node_CallFunction_5: the value of property 'NodePosY' was not read: NodePosY: Invalid number: not-a-number"), "a value that does not parse"},
		{Print.Replace(TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("/Script/Engine.NoSuchLibrary")) + TEXT("End Object\n"),
			TEXT("Paste: K2Node_CallFunction_5: the value of property 'FunctionReference' was not read: MemberParent: Invalid object ")
			TEXT("'/Script/CoreUObject.Class'/Script/Engine.NoSuchLibrary'' specified for property"),
			"an object reference that finds nothing"},
		{Print + TEXT("   CustomProperties Pin (PinId=C2000000000000000000000000000001,PinName=\"WorldContextObject\",PinType.PinCategory=\"object\",")
					 TEXT("DefaultObject=\"/Game/Nowhere.Nowhere\",)\nEnd Object\n"),
			TEXT("Paste: K2Node_CallFunction_5: the default object of pin WorldContextObject was not read: no object /Game/Nowhere.Nowhere"),
			"a pin's default object that finds nothing"},
		{TEXT("Begin Object Class=K2Node_Knot Name=\"K2Node_Knot_3\"\n   Begin Object Class=EdGraphPin Name=\"EdGraphPin_7\"\n   End Object\n")
		 TEXT("   Begin Object Name=\"EdGraphPin_7\"\n      PinName=\"InputPin\"\n      PinType=(PinCategory=\"wildcard\")\n")
		 TEXT("      SubPins(0)=EdGraphPin'K2Node_Knot_3.EdGraphPin_8'\n   End Object\n   Pins(0)=EdGraphPin'EdGraphPin_7'\nEnd Object\n"),
			TEXT("Paste: K2Node_Knot_3: the older pin line 'SubPins(0)' of pin EdGraphPin_7 is not read"), "a line of an older pin that has no field now"},
		{TEXT("Begin Object Class=K2Node_Knot Name=\"K2Node_Knot_3\"\n   Begin Object Class=EdGraphPin Name=\"EdGraphPin_7\"\n   End Object\n")
		 TEXT("   Begin Object Name=\"EdGraphPin_7\"\n      PinName=\"InputPin\"\n      PinType=(PinCategory=\"wildcard\")\n")
		 TEXT("      bFutureFlag=True\n   End Object\n   Pins(0)=EdGraphPin'EdGraphPin_7'\nEnd Object\n"),
			TEXT("Paste: K2Node_Knot_3: the older pin line 'bFutureFlag' of pin EdGraphPin_7 is not read"), "a line of an older pin the pin record does not know"},
		{TEXT("Begin Object Class=K2Node_Knot Name=\"K2Node_Knot_3\"\n   Begin Object Class=EdGraphPin Name=\"EdGraphPin_7\"\n   End Object\n")
		 TEXT("   Begin Object Name=\"EdGraphPin_7\"\n      PinName=\"InputPin\"\n      PinType=(PinCategory=\"wildcard\",bIsFutureType=True)\n")
		 TEXT("   End Object\n   Pins(0)=EdGraphPin'EdGraphPin_7'\nEnd Object\n"),
			TEXT("Paste: K2Node_Knot_3: the older pin type field 'bIsFutureType' of pin EdGraphPin_7 is not read"), "a pin type field the pin type does not have"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLogCapture Capture;
		const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Case.Text);
		ASSERT_EQ(Nodes.Num(), 1) << "the node is pasted without the value";
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		// One warning altogether, checked above, and this text in it: a value that fails is
		// reported once, even if it is met again while the pins are made.
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, Case.Warning), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		Nodes[0]->DestroyNode();
	}
}

// Checks the shortcut by which records without a default object are passed over quickly. Each case
// spells the key, the value or the text around them differently; the shortcut must neither miss a
// real reference nor be misled by quoted text that looks like the field.
TEST_F(NodeTextFormsTest, APinDefaultObjectThatFindsNothingIsWarnedAboutHoweverTheRecordSpellsIt)
{
	// Records that name no default object are passed over without reading their fields; these must still be read.
	const FString Print = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_6\"\n")
		TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n")
		TEXT("   CustomProperties Pin (PinId=C2000000000000000000000000000002,PinName=\"WorldContextObject\",PinType.PinCategory=\"object\",");
	const struct
	{
		// The rest of the pin record after the common fields, with its own closing parenthesis, so
		// a case can also make the field the last one without a comma.
		const TCHAR* Fields;
		// The number of warnings about the default object: 1 when an object is named that cannot
		// be found, 0 when none is named or the named one exists.
		int32 Warnings;
		const char* Why;
	} Cases[] = {
		{TEXT("DefaultObject=None,)"), 0, "the field naming no object, as older exports wrote it"},
		{TEXT("DEFAULTOBJECT=none)"), 0, "no object, in another case and as the last field"},
		{TEXT("DefaultObject=\"/Game/Nowhere.Nowhere\",)"), 1, "an object that does not exist"},
		{TEXT("DefaultObject = \"/Game/Nowhere.Nowhere\",)"), 1, "spaces around the equals sign"},
		{TEXT("defaultobject=\"/Game/Nowhere.Nowhere\",)"), 1, "the key in lower case"},
		{TEXT("DefaultObject=NoneSuch,)"), 1, "a name that only starts like None"},
		{TEXT("PinToolTip=\"DefaultObject=None\",DefaultObject=\"/Game/Nowhere.Nowhere\",)"), 1, "a quoted value that reads like no object, then the field"},
		{TEXT("PinToolTip=\"Object j J\",DefaultObject=\"/Game/Nowhere.Nowhere\",)"), 1, "letters of the key before it that start no key"},
		{TEXT("DefaultObject=None,PinToolTip=\"jDEFAULTOBJECTj\",)"), 0, "a second spelling of the key inside a quoted value"},
		{TEXT("PinToolTip=\"DefaultObjec\",DefaultObject=None)"), 0, "the key cut short before the field"},
		{TEXT("DefaultObject=\"/Script/Engine.Default__KismetSystemLibrary\",)"), 0, "an object that exists, which the pin has"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLogCapture Capture;
		// Print ends in the middle of the pin record, right after the category, so the case's
		// fields continue that same line.
		const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Print + Case.Fields + TEXT("\nEnd Object\n"));
		ASSERT_EQ(Nodes.Num(), 1);
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TEXT("the default object of pin WorldContextObject was not read")), Case.Warnings)
			<< TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		Nodes[0]->DestroyNode();
	}
	// The pin id may stand after the default object.
	FLogCapture Capture;
	// Here the id is the last field. The warning needs the pin's name and the object only, so it
	// must not depend on the id having been read before them.
	const TArray<UEdGraphNode*> Nodes = Paste(EventGraph,
		TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_6\"\n")
		TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n")
		TEXT("   CustomProperties Pin (PinName=\"WorldContextObject\",DefaultObject=\"/Game/Nowhere.Nowhere\",PinId=C2000000000000000000000000000002,)\n")
		TEXT("End Object\n"));
	ASSERT_EQ(Nodes.Num(), 1);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, TEXT("the default object of pin WorldContextObject was not read")), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
}

// A link whose other end was not copied along is normal when part of a graph is pasted. It is
// dropped and counted in one log line, which must not be a warning.
TEST_F(NodeTextFormsTest, LinksToNodesOutsideThePasteAreDroppedWithOneSummaryLine)
{
	// Three of the links lead outside: two from the input of the first knot to K2Node_Event_9 and
	// one from its output to K2Node_Gone_3. The link between the two knots is written at both ends
	// and has to stay.
	const FString Text = TEXT(
		"Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K2Node_Knot_0\"\n"
		"   CustomProperties Pin (PinId=11111111111111111111111111111111,PinName=\"InputPin\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_Event_9 99999999999999999999999999999991,K2Node_Event_9 99999999999999999999999999999992,),)\n"
		"   CustomProperties Pin (PinId=22222222222222222222222222222222,PinName=\"OutputPin\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_Knot_1 33333333333333333333333333333333,K2Node_Gone_3 99999999999999999999999999999993,),)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K2Node_Knot_1\"\n"
		"   CustomProperties Pin (PinId=33333333333333333333333333333333,PinName=\"InputPin\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_Knot_0 22222222222222222222222222222222,),)\n"
		"   CustomProperties Pin (PinId=44444444444444444444444444444444,PinName=\"OutputPin\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n"
		"End Object\n");
	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Text);
	ASSERT_EQ(Nodes.Num(), 2);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	EXPECT_EQ(Capture.Count(ELogVerbosity::Log, TEXT("links to pins outside the pasted nodes were dropped")), 1);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Log, TEXT(": 3 links")), 1);
	// The output pin had one good and one bad link in the same list, so dropping the bad entry
	// must not affect the one beside it.
	EXPECT_EQ(OnlyLink(Nodes[0]->FindPin(TEXT("OutputPin"))), Nodes[1]->FindPin(TEXT("InputPin")));
	EXPECT_TRUE(Nodes[0]->FindPin(TEXT("InputPin"))->LinkedTo.IsEmpty());
}

// Feeds a link list with irregular spacing and broken entries. Entries that give a node and a full
// id are used, all others are passed over without being counted as links that were lost.
TEST_F(NodeTextFormsTest, LinkEntriesAreReadWhateverTheSpaceAroundThemAndEntriesWithoutAnIdAreLeftOut)
{
	// The list holds five entries before its last comma: a padded but good one, a blank, a name
	// without an id, a name with an id of only four digits, and a good one between tabs. Two links
	// result. They are written on the output side only, so the paste also has to enter them at the
	// other end.
	const FString Text = TEXT(
		"Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K2Node_Knot_0\"\n"
		"   CustomProperties Pin (PinId=11111111111111111111111111111111,PinName=\"InputPin\",PinType.PinCategory=\"exec\",)\n"
		"   CustomProperties Pin (PinId=22222222222222222222222222222222,PinName=\"OutputPin\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\","
		"LinkedTo=( K2Node_Knot_1   33333333333333333333333333333333 , ,K2Node_Knot_1,K2Node_Knot_1 3333,\tK2Node_Knot_2 55555555555555555555555555555555\t),)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K2Node_Knot_1\"\n"
		"   CustomProperties Pin (PinId=33333333333333333333333333333333,PinName=\"InputPin\",PinType.PinCategory=\"exec\",)\n"
		"   CustomProperties Pin (PinId=44444444444444444444444444444444,PinName=\"OutputPin\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K2Node_Knot_2\"\n"
		"   CustomProperties Pin (PinId=55555555555555555555555555555555,PinName=\"InputPin\",PinType.PinCategory=\"exec\",)\n"
		"   CustomProperties Pin (PinId=66666666666666666666666666666666,PinName=\"OutputPin\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n"
		"End Object\n");
	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Text);
	ASSERT_EQ(Nodes.Num(), 3);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Log, TEXT("links to pins outside the pasted nodes were dropped")), 0) << "an entry without an id names no pin";
	const UEdGraphPin* Output = Nodes[0]->FindPin(TEXT("OutputPin"));
	// Asserted before the two entries are read by index. Their order is that of the list in the
	// text.
	ASSERT_EQ(Output->LinkedTo.Num(), 2);
	EXPECT_EQ(Output->LinkedTo[0], Nodes[1]->FindPin(TEXT("InputPin"))) << "spaces around an entry and between its name and id";
	EXPECT_EQ(Output->LinkedTo[1], Nodes[2]->FindPin(TEXT("InputPin"))) << "tabs around an entry";
}

// Text may list only some of a node's pins. The paste has to add the others from the node's own
// definition, keep the ids, values and links that were written, and leave nothing orphaned, in a
// graph that then compiles.
TEST_F(NodeTextFormsTest, APastedNodeEndsWithItsFullPinsKeepingTheWrittenIdsLinksAndValues)
{
	// A model writes the pins it cares about; the rest come from the node.
	const FString Text = TEXT(
		"Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"K2Node_Event_0\"\n"
		"   EventReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"ReceiveBeginPlay\")\n"
		"   bOverrideFunction=True\n"
		"   CustomProperties Pin (PinId=AAAAAAAA000000000000000000000001,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_CallFunction_0 AAAAAAAA000000000000000000000002,),)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_0\"\n"
		"   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n"
		"   CustomProperties Pin (PinId=AAAAAAAA000000000000000000000002,PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_Event_0 AAAAAAAA000000000000000000000001,),)\n"
		"   CustomProperties Pin (PinId=AAAAAAAA000000000000000000000003,PinName=\"InString\",PinType.PinCategory=\"string\",DefaultValue=\"Partial\",)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n"
		"   VariableReference=(MemberName=\"Targets\",bSelfContext=True)\n"
		"   CustomProperties Pin (PinId=AAAAAAAA000000000000000000000004,PinName=\"Targets\",Direction=\"EGPD_Output\",PinType.PinCategory=\"string\",PinType.ContainerType=Array,LinkedTo=(K2Node_MacroInstance_0 AAAAAAAA000000000000000000000005,),)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_MacroInstance Name=\"K2Node_MacroInstance_0\"\n"
		"   MacroGraphReference=(MacroGraph=\"/Script/Engine.EdGraph'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:ForEachLoop'\",GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros'\")\n"
		"   CustomProperties Pin (PinId=AAAAAAAA000000000000000000000005,PinName=\"Array\",PinType.PinCategory=\"wildcard\",PinType.ContainerType=Array,LinkedTo=(K2Node_VariableGet_0 AAAAAAAA000000000000000000000004,),)\n"
		"End Object\n");
	FEdGraphPinType Targets = MakeTestPinType(K2::PC_String);
	Targets.ContainerType = EPinContainerType::Array;
	// The variable must be on the Blueprint before the paste, because the getter refers to it as a
	// member of the Blueprint itself and takes its pin from it.
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Targets"), Targets);
	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Text);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Nodes.Num(), 4);
	// The text wrote only the "then" pin of the event, so this delegate pin can only have been
	// made by the node.
	EXPECT_NE(Nodes[0]->FindPin(TEXT("OutputDelegate")), nullptr);
	const UK2Node_CallFunction* Print = Cast<UK2Node_CallFunction>(Nodes[1]);
	EXPECT_NE(Print->FindPin(TEXT("bPrintToLog")), nullptr);
	EXPECT_NE(Print->FindPin(K2::PN_Then), nullptr);
	const UEdGraphPin* InString = Print->FindPin(TEXT("InString"));
	EXPECT_EQ(InString->DefaultValue, TEXT("Partial"));
	// The call's pins were made from the function, and the written one was matched to its
	// counterpart by name. Its id has to be the one from the text, or links that use it would find
	// nothing.
	EXPECT_EQ(InString->PinId.ToString(EGuidFormats::Digits), TEXT("AAAAAAAA000000000000000000000003"));
	EXPECT_EQ(OnlyLink(Print->GetExecPin()), Nodes[0]->FindPin(K2::PN_Then));
	for (const UEdGraphNode* Node : Nodes)
	{
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// An orphaned pin is one that was kept although the node no longer has it. One of them
			// here would mean that a written pin had not been matched to its counterpart.
			EXPECT_FALSE(Pin->bOrphanedPin) << TCHAR_TO_UTF8(*Pin->PinName.ToString());
		}
	}
	// The loop's wildcard pins take the type of the array wired into it, from the link: no resolved type is kept.
	const UK2Node_MacroInstance* Loop = Cast<UK2Node_MacroInstance>(Nodes[3]);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Loop->ResolvedWildcardType.PinCategory.ToString())), "None");
	// The text mentions only the Array pin of the loop and calls it a wildcard. That the element
	// pin is a string shows the type travelled from the linked variable to the macro's other pins.
	EXPECT_EQ(Loop->FindPinChecked(TEXT("Array Element"))->PinType.PinCategory, K2::PC_String);
	EXPECT_TRUE(Loop->FindPinChecked(TEXT("Array"))->PinType.IsArray());
	ExpectCompilesClean();
}

// State machines and states own graphs of their own. A pasted one needs its graph listed among the
// parent's sub-graphs and a name not yet used there, even when two blocks of the same paste ask
// for the same name.
TEST_F(NodeTextFormsTest, PastedStateMachinesAndStatesJoinTheSubGraphsUnderNamesOfTheirOwn)
{
	UBlueprint* AnimBlueprint = MakeTestBlueprint(TEXT("/Game/ABP_NodeTextMachines"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
	UEdGraph* AnimGraph = FindAnimGraphOf(AnimBlueprint);
	UAnimGraphNode_StateMachine* Machine = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph, -300, 0);
	UAnimationStateMachineGraph* MachineGraph = Machine->EditorStateMachineGraph;
	// The state is spawned through the schema's action from a template, which gives it a bound
	// graph and thereby its name. The last argument keeps it from being selected.
	UAnimStateNode* Idle = FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<UAnimStateNode>(MachineGraph, NewObject<UAnimStateNode>(MachineGraph), FVector2D(200, 0), false);
	const FString IdleName = Idle->GetStateName();

	FString MachineText;
	FEdGraphUtilities::ExportNodesToText({Machine}, MachineText);
	FLogCapture Capture;
	const TArray<UEdGraphNode*> Machines = Paste(AnimGraph, MachineText);
	ASSERT_EQ(Machines.Num(), 1);
	UAnimGraphNode_StateMachine* Copy = Cast<UAnimGraphNode_StateMachine>(Machines[0]);
	ASSERT_NE(Copy->EditorStateMachineGraph, nullptr);
	// The original machine is still in the graph under its name, so the copy gets the suffix _1.
	EXPECT_EQ(Copy->GetStateMachineName(), Machine->GetStateMachineName() + TEXT("_1"));
	EXPECT_TRUE(AnimGraph->SubGraphs.Contains(Copy->EditorStateMachineGraph)) << "the compiler and lookups see the copy";
	const UAnimStateNode* CopiedIdle = FindTestNode<UAnimStateNode>(Copy->EditorStateMachineGraph);
	ASSERT_NE(CopiedIdle, nullptr);
	// The nested graphs have to be registered at each level: the machine's graph with the
	// animation graph, and the state's graph with the machine's graph.
	EXPECT_TRUE(Copy->EditorStateMachineGraph->SubGraphs.Contains(CopiedIdle->GetBoundGraph()));

	FString StateText;
	FEdGraphUtilities::ExportNodesToText({Idle}, StateText);
	// One text with two states: the second half is the first again under another node name, while
	// the name of the state inside stays the same. The names therefore clash with the original and
	// with each other.
	const TArray<UEdGraphNode*> States = Paste(MachineGraph, StateText + StateText.Replace(*Idle->GetName(), TEXT("AnimStateNode_Second")));
	ASSERT_EQ(States.Num(), 2);
	TArray<FString> Names = {IdleName};
	for (const UEdGraphNode* State : States)
	{
		const UAnimStateNode* Pasted = Cast<UAnimStateNode>(State);
		ASSERT_NE(Pasted->GetBoundGraph(), nullptr);
		// Compared with all names collected so far and then added to them, so the second pasted
		// state is also checked against the first.
		EXPECT_FALSE(Names.Contains(Pasted->GetStateName())) << TCHAR_TO_UTF8(*Pasted->GetStateName());
		Names.Add(Pasted->GetStateName());
		EXPECT_TRUE(MachineGraph->SubGraphs.Contains(Pasted->GetBoundGraph()));
	}
	EXPECT_EQ(Names[1], IdleName + TEXT("_1"));
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));

	FCompilerResultsLog Log;
	FKismetEditorUtilities::CompileBlueprint(AnimBlueprint, EBlueprintCompileOptions::None, &Log);
	// Only an error fails the test here. The machine has states without any content, so warnings
	// from the compiler are let through, unlike in ExpectCompilesClean.
	EXPECT_NE(AnimBlueprint->Status, BS_Error) << TCHAR_TO_UTF8(*DescribeCompilerMessages(Log));
}

// A transition's rule lives in a graph whose name has to be unique in the machine. Two states and
// the transition between them are pasted twice into the machine they came from, so each round
// meets the names of the one before.
TEST_F(NodeTextFormsTest, PastedTransitionsTakeRuleNamesOfTheirOwnInTheMachine)
{
	UBlueprint* AnimBlueprint = MakeTestBlueprint(TEXT("/Game/ABP_NodeTextTransitions"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
	UAnimGraphNode_StateMachine* Machine = AddTestNode<UAnimGraphNode_StateMachine>(FindAnimGraphOf(AnimBlueprint), -300, 0);
	UAnimationStateMachineGraph* MachineGraph = Machine->EditorStateMachineGraph;
	UAnimStateNode* Idle = AddTestNode<UAnimStateNode>(MachineGraph, 200, 0);
	UAnimStateNode* Walk = AddTestNode<UAnimStateNode>(MachineGraph, 500, 0);
	UAnimStateTransitionNode* ToWalk = AddTestNode<UAnimStateTransitionNode>(MachineGraph, 350, 0);
	// The transition needs its links to both states before the export, since its title and its end
	// states are read from them after the paste.
	ToWalk->CreateConnections(Idle, Walk);
	FString Text;
	FEdGraphUtilities::ExportNodesToText({Idle, Walk, ToWalk}, Text);

	// Starts with the rule name of the original, which stays in the machine during both rounds.
	TSet<FString> RuleNames = {ToWalk->GetStateName()};
	for (int32 Round = 0; Round < 2; ++Round)
	{
		const TArray<UEdGraphNode*> Pasted = Paste(MachineGraph, Text);
		ASSERT_EQ(Pasted.Num(), 3);
		for (const UEdGraphNode* Node : Pasted)
		{
			if (const UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Node))
			{
				EXPECT_FALSE(RuleNames.Contains(Transition->GetStateName())) << TCHAR_TO_UTF8(*Transition->GetStateName());
				RuleNames.Add(Transition->GetStateName());
				EXPECT_TRUE(MachineGraph->SubGraphs.Contains(Transition->BoundGraph));
				// The title is made from the states the transition is linked to. It therefore fits
				// only if the pasted transition joins the pasted states under the names they were
				// given.
				EXPECT_EQ(Transition->GetNodeTitle(ENodeTitleType::FullTitle).ToString(),
					Transition->GetPreviousState()->GetStateName() + TEXT(" to ") + Transition->GetNextState()->GetStateName());
			}
		}
	}
	// The original's name and a new one from each of the two rounds. A smaller number would also
	// show a round in which no transition came in.
	EXPECT_EQ(RuleNames.Num(), 3);
}

// Goes from one material to another by way of copied text. The copy has to contain the
// expressions, must not change the source material, and has to arrive with the link between the
// two nodes intact.
TEST_F(NodeTextFormsTest, ACopiedMaterialNodeCarriesItsExpressionIntoAnotherMaterial)
{
	UMaterialGraph* Source = MakeMaterialGraph();
	const TArray<UEdGraphNode*> Originals = Paste(Source, LoadTextFixture(TEXT("MaterialNodes.t3d")));
	ASSERT_EQ(Originals.Num(), 2);
	// What the material editor's copy command does around the export.
	TSet<UObject*> Selection;
	for (UEdGraphNode* Node : Originals)
	{
		Node->PrepareForCopying();
		Selection.Add(Node);
	}
	FString Text;
	FEdGraphUtilities::ExportNodesToText(Selection, Text);
	for (UEdGraphNode* Node : Originals)
	{
		// Has to follow the export, because it gives each expression back to the source material.
		// The checks on the outer and on the number of expressions below look at exactly that.
		Cast<UMaterialGraphNode>(Node)->PostCopyNode();
	}
	EXPECT_TRUE(Text.Contains(TEXT("Begin Object Class=/Script/Engine.MaterialExpressionMultiply"))) << "the expression is written inside its node";
	for (const UEdGraphNode* Node : Originals)
	{
		EXPECT_EQ(Cast<UMaterialGraphNode>(Node)->MaterialExpression->GetOuter(), Source->Material) << "the copy leaves the source material as it was";
	}
	EXPECT_EQ(Source->Material->GetExpressions().Num(), 2);

	UMaterialGraph* Destination = MakeMaterialGraph();
	FLogCapture Capture;
	const TArray<UEdGraphNode*> Pasted = Paste(Destination, Text);
	// The fixture text itself causes warnings about its source material. This copy names a
	// material that exists in the process, so the same property is read without one.
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Pasted.Num(), 2);
	UMaterialExpressionConstant* Constant = nullptr;
	UMaterialExpressionMultiply* Multiply = nullptr;
	for (const UEdGraphNode* Node : Pasted)
	{
		UMaterialExpression* Expression = Cast<UMaterialGraphNode>(Node)->MaterialExpression;
		ASSERT_NE(Expression, nullptr);
		EXPECT_EQ(Expression->GetOuter(), Destination->Material);
		// Works whatever the order of the two nodes: a pointer once set is kept, and a cast to the
		// wrong class leaves it null.
		Constant = Constant ? Constant : Cast<UMaterialExpressionConstant>(Expression);
		Multiply = Multiply ? Multiply : Cast<UMaterialExpressionMultiply>(Expression);
	}
	ASSERT_TRUE(Constant && Multiply);
	EXPECT_FLOAT_EQ(Constant->R, 0.35f);
	EXPECT_FLOAT_EQ(Multiply->ConstB, 2.5f);
	EXPECT_EQ(Multiply->A.Expression, Constant);
	// Two and no more: the destination got its own expressions, and the source was counted
	// separately above.
	EXPECT_EQ(Destination->Material->GetExpressions().Num(), 2);
}

// Covers lines whose property name stands in quotes, with an array index either after the closing
// quote or inside it. Each case checks the node with a function of its own, as the properties have
// nothing in common.
TEST_F(NodeTextFormsTest, PropertyNamesTheEngineWritesInQuotesAreRead)
{
	const FString Print = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_8\"\n");
	const FString MakeVector = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MakeStruct Name=\"K2Node_MakeStruct_2\"\n");
	const FString AddInts = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CommutativeAssociativeBinaryOperator Name=\"K2Node_CommutativeAssociativeBinaryOperator_1\"\n")
		TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"Add_IntInt\")\n");
	const struct
	{
		FString Text;
		// Called once the number of nodes has been asserted. It returns nothing because an ASSERT
		// inside it leaves only the function itself and needs a void return for that.
		TFunction<void(const UEdGraphNode&)> Check;
		const char* Why;
	} Cases[] = {
		{Print + TEXT("   \"FunctionReference\"=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n")
			TEXT("   \"NodePosX\"=48\nEnd Object\n"),
			[](const UEdGraphNode& Node)
			{
				const UFunction* Function = Cast<UK2Node_CallFunction>(&Node)->GetTargetFunction();
				ASSERT_NE(Function, nullptr);
				EXPECT_EQ(Function->GetName(), TEXT("PrintString"));
				EXPECT_EQ(Node.NodePosX, 48);
			},
			"a call's reference and position"},
		{MakeVector + TEXT("   \"StructType\"=\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.Vector'\"\n")
			TEXT("   \"ShowPinForProperties\"(0)=(PropertyName=\"X\",bShowPin=False,bCanToggleVisibility=True)\n")
			TEXT("   \"ShowPinForProperties(1)\"=(PropertyName=\"Y\",bShowPin=True,bCanToggleVisibility=True)\nEnd Object\n"),
			[](const UEdGraphNode& Node)
			{
				const UK2Node_MakeStruct& Make = *Cast<UK2Node_MakeStruct>(&Node);
				EXPECT_EQ(Make.StructType.Get(), TBaseStructure<FVector>::Get());
				// The member X is switched off by element 0 and Y switched on by element 1. Both
				// ways of placing the index have to be understood for the two pins to come out
				// like this.
				EXPECT_EQ(Make.FindPin(TEXT("X")), nullptr) << "the hidden member has no pin";
				EXPECT_NE(Make.FindPin(TEXT("Y")), nullptr);
			},
			"Make Struct's members, the index outside the quotes and inside"},
		{AddInts + TEXT("   \"NumAdditionalInputs\"=1\nEnd Object\n"),
			[](const UEdGraphNode& Node) { EXPECT_EQ(Cast<UK2Node_CommutativeAssociativeBinaryOperator>(&Node)->NumAdditionalInputs, 1); },
			"an operator's added inputs"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLogCapture Capture;
		const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Case.Text);
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		ASSERT_EQ(Nodes.Num(), 1);
		Case.Check(*Nodes[0]);
		Nodes[0]->DestroyNode();
	}
}

// An axis event refers to a delegate signature that is a member of the Engine package and not of a
// class. The test checks that the signature exists, that a pasted event finds it, that the
// Blueprint compiles, and that an event placed directly refers to the same one.
TEST_F(NodeTextFormsTest, AxisAndVectorAxisEventsImplementTheEnginesHandlerSignatures)
{
	struct FCase
	{
		const TCHAR* Class;
		const TCHAR* Settings;
		const TCHAR* Signature;
		// The structure of the AxisValue parameter, or null when it is a plain number. It is
		// compared both with the signature's property and with the pin's type object.
		UScriptStruct* ValueStruct;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("K2Node_InputAxisEvent"), TEXT("InputAxisName=\"MoveForward\""), TEXT("InputAxisHandlerDynamicSignature__DelegateSignature"), nullptr, "axis mapping event"},
		{TEXT("K2Node_InputAxisKeyEvent"), TEXT("AxisKey=MouseX"), TEXT("InputAxisHandlerDynamicSignature__DelegateSignature"), nullptr, "axis key event"},
		{TEXT("K2Node_InputVectorAxisEvent"), TEXT("AxisKey=Mouse2D"), TEXT("InputVectorAxisHandlerDynamicSignature__DelegateSignature"), TBaseStructure<FVector>::Get(),
			"vector axis event"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Looked up by path without loading, so the engine module itself has to have declared it.
		// The pointer is then the reference for all later comparisons in this case.
		const UFunction* Signature = FindObject<UFunction>(nullptr, *(FString(TEXT("/Script/Engine.")) + Case.Signature));
		ASSERT_NE(Signature, nullptr) << "the engine declares the signature";
		const FProperty* Value = Signature->FindPropertyByName(TEXT("AxisValue"));
		ASSERT_NE(Value, nullptr);
		const FStructProperty* ValueStruct = CastField<FStructProperty>(Value);
		// The cast gives null for a property that is no structure, which matches the null in the
		// table for the two scalar events.
		EXPECT_EQ(ValueStruct ? ValueStruct->Struct : nullptr, Case.ValueStruct);

		// The member's parent is given as a package here, where the other event texts in these
		// tests name a class. The class name is used twice, for the block's class and for the
		// node's name.
		const FString Text = FString::Printf(TEXT(
			"Begin Object Class=/Script/BlueprintGraph.%s Name=\"%s_0\"\n"
			"   %s\n"
			"   EventReference=(MemberParent=\"/Script/CoreUObject.Package'/Script/Engine'\",MemberName=\"%s\")\n"
			"   bInternalEvent=True\n"
			"   CustomFunctionName=\"InpAxisEvt_Copied\"\n"
			"End Object\n"),
			Case.Class, Case.Class, Case.Settings, Case.Signature);
		FLogCapture Capture;
		const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Text);
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		ASSERT_EQ(Nodes.Num(), 1);
		const UK2Node_Event* Event = Cast<UK2Node_Event>(Nodes[0]);
		EXPECT_EQ(Event->EventReference.GetMemberName(), FName(Case.Signature));
		EXPECT_EQ(Event->EventReference.GetMemberParentPackage(), Signature->GetOuter()) << "the signature is a member of the Engine package";
		// Finding the function is a step further than holding its name: the event has to search
		// the package named as parent, as there is no class to ask.
		EXPECT_EQ(Event->FindEventSignatureFunction(), Signature) << "the event finds its signature in the package";
		const UEdGraphPin* AxisValue = Event->FindPin(TEXT("AxisValue"));
		ASSERT_NE(AxisValue, nullptr);
		EXPECT_EQ(AxisValue->PinType.PinSubCategoryObject.Get(), Case.ValueStruct);
		ExpectCompilesClean();

		UClass* EventClass = Nodes[0]->GetClass();
		// The class is taken from the pasted node, so the placed one is of the same kind but gets
		// its event reference from its own setup and not from any text.
		const UK2Node_Event* Placed = Cast<UK2Node_Event>(AddTestNode(EventGraph, EventClass, 0, 400));
		EXPECT_EQ(Placed->EventReference.GetMemberName(), FName(Case.Signature)) << "a placed node names the same signature";
		EXPECT_EQ(Placed->FindEventSignatureFunction(), Signature);
		Nodes[0]->DestroyNode();
		// Both events are removed, so the next case compiles a Blueprint that has only its own
		// event in it.
		const_cast<UK2Node_Event*>(Placed)->DestroyNode();
	}
}

// Each case refers to something that does not exist: a class, an enumeration, a structure, an
// asset or the owner of a function. The node has to come in without it, with one warning that
// names the path.
TEST_F(NodeTextFormsTest, ReferencesToWhatTheEngineLacksAreDroppedWithOneWarningEach)
{
	// The variable called Missing is not on the Blueprint either, yet that alone must not be
	// warned about: the cases allow one warning, and it has to name the type.
	const FString Head = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_7\"\n")
		TEXT("   VariableReference=(MemberName=\"Missing\",bSelfContext=True)\n");
	const auto PinOfType = [&Head](const TCHAR* Category, const TCHAR* TypeObject)
	{
		// Closes the block that Head leaves open, so the returned text is a whole node with the
		// one pin whose type is being tried.
		return Head
			+ FString::Printf(TEXT("   CustomProperties Pin (PinId=C3000000000000000000000000000001,PinName=\"Missing\",Direction=\"EGPD_Output\",PinType.PinCategory=\"%s\",")
								  TEXT("PinType.PinSubCategoryObject=%s,)\nEnd Object\n"),
				Category, TypeObject);
	};
	const struct
	{
		FString Text;
		const TCHAR* Reference;
		const char* Why;
	} Cases[] = {
		{PinOfType(TEXT("object"), TEXT("\"/Script/CoreUObject.Class'/Script/Engine.NoSuchActor'\"")), TEXT("/Script/Engine.NoSuchActor"), "a class"},
		{PinOfType(TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ENoSuchMode'\"")), TEXT("/Script/Engine.ENoSuchMode"), "an enumeration"},
		{PinOfType(TEXT("struct"), TEXT("\"/Script/CoreUObject.ScriptStruct'/Script/Engine.NoSuchStruct'\"")), TEXT("/Script/Engine.NoSuchStruct"), "a structure"},
		{PinOfType(TEXT("object"), TEXT("\"/Script/Engine.Blueprint'/Game/Nowhere/BP_Gone.BP_Gone'\"")), TEXT("/Game/Nowhere/BP_Gone.BP_Gone"), "an asset"},
		{FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_9\"\n"))
			+ TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/NoSuchModule.NoSuchLibrary'\",MemberName=\"DoIt\")\nEnd Object\n"),
			TEXT("/Script/NoSuchModule.NoSuchLibrary"), "a function's owner"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLogCapture Capture;
		const TArray<UEdGraphNode*> Nodes = Paste(EventGraph, Case.Text);
		ASSERT_EQ(Nodes.Num(), 1) << "the node is pasted without the reference";
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning, Case.Reference), 1) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
		Nodes[0]->DestroyNode();
	}
}

namespace
{
	/** A pin of a material node, as the editor writes its record. */
	struct FMaterialEnginePin
	{
		// The tables below fill this structure by position, so the order of its fields is part of
		// their meaning; a new field belongs at the end, with a default value.
		const TCHAR* Name;
		bool bOutput = false;
		const TCHAR* Category = TEXT("");
		const TCHAR* SubCategory = TEXT("");
		/** The enumeration a setting's pin picks from, as the editor writes it; "None" for none. */
		const TCHAR* TypeObject = TEXT("None");
		// Null writes no DefaultValue field at all, which differs from a field with an empty
		// value. Linked inputs without a constant and outputs leave it null.
		const TCHAR* Default = nullptr;
		/** The pins this one is linked to, as node and pin numbers. */
		TArray<TPair<int32, int32>> Links;
		/** A setting of the expression shown as a pin, and whether among the advanced ones. */
		bool bSetting = false;
		// Only has a meaning together with bSetting, since a setting may also be shown all the
		// time, like the light index in the table below.
		bool bAdvanced = false;
	};

	/** Every field the material editor writes for a pin of node Node, numbered Pin; an unnamed pin is labelled " ". */
	FString MaterialEngineRecord(int32 Node, int32 Pin, const FMaterialEnginePin& Spec)
	{
		// Pins called Output, Output2 and so on, and a pin called exactly Input, get their name
		// from the graph and not from the expression, so the editor labels them with a blank.
		// "Input Mode" is a real name and is not caught, as the second comparison wants the whole
		// name.
		const bool bUnlabelled = FString(Spec.Name).StartsWith(TEXT("Output")) || FCString::Strcmp(Spec.Name, TEXT("Input")) == 0;
		FString Links;
		for (const TPair<int32, int32>& Link : Spec.Links)
		{
			Links += FString::Printf(TEXT("MaterialGraphNode_%d %08d000000000000000000000%03d,"), Link.Key, Link.Key, Link.Value);
		}
		// The optional fields are passed as pointers into temporary strings, which last until the
		// end of this statement. Moving one of those calls into a variable of pointer type would
		// leave it pointing at freed memory.
		return FString::Printf(TEXT("   CustomProperties Pin (PinId=%08d000000000000000000000%03d,PinName=\"%s\",%s%sPinType.PinCategory=\"%s\",PinType.PinSubCategory=\"%s\",")
								   TEXT("PinType.PinSubCategoryObject=%s,PinType.PinSubCategoryMemberReference=(),PinType.PinValueType=(),PinType.ContainerType=None,")
								   TEXT("PinType.bIsReference=False,PinType.bIsConst=False,PinType.bIsWeakPointer=False,PinType.bIsUObjectWrapper=False,")
								   TEXT("PinType.bSerializeAsSinglePrecisionFloat=False,%s%sPersistentGuid=00000000000000000000000000000000,bHidden=False,bNotConnectable=%s,")
								   TEXT("bDefaultValueIsReadOnly=False,bDefaultValueIsIgnored=False,bAdvancedView=%s,bOrphanedPin=False,)\n"),
			Node, Pin, Spec.Name, bUnlabelled ? TEXT("PinFriendlyName=NSLOCTEXT(\"MaterialGraphNode\", \"Space\", \" \"),") : TEXT(""),
			Spec.bOutput ? TEXT("Direction=\"EGPD_Output\",") : TEXT(""), Spec.Category, Spec.SubCategory, Spec.TypeObject,
			Spec.Default ? *FString::Printf(TEXT("DefaultValue=\"%s\","), Spec.Default) : TEXT(""), Links.IsEmpty() ? TEXT("") : *FString::Printf(TEXT("LinkedTo=(%s),"), *Links),
			Spec.bSetting ? TEXT("True") : TEXT("False"), Spec.bAdvanced ? TEXT("True") : TEXT("False"));
	}

	/** The Key=Value fields of each pin record of a text, by pin id; a value keeps its quotes and parentheses. */
	TMap<FString, TMap<FString, FString>> MaterialPinRecords(const FString& Text)
	{
		TMap<FString, TMap<FString, FString>> Records;
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			// Lines that are no pin record are skipped, whatever their indentation, so the same
			// function reads the hand-made text and the exported one.
			const int32 Open = Line.Find(TEXT("CustomProperties Pin ("), ESearchCase::CaseSensitive);
			if (Open == INDEX_NONE)
			{
				continue;
			}
			TMap<FString, FString> Fields;
			// The 22 characters of "CustomProperties Pin (" are stepped over and the closing
			// parenthesis is left off. With the text found at 3 in a line of 100 characters, the
			// body starts at 25 and has 74 characters, up to but not including the last. The
			// record has to end with its line.
			const FString Body = Line.Mid(Open + 22, Line.Len() - Open - 23);
			int32 Depth = 0;
			bool bQuoted = false;
			FString Field;
			// The added comma closes the last field. Records that end in a comma already just
			// yield an empty field, which has no equals sign and is dropped.
			for (const TCHAR Char : Body + TEXT(","))
			{
				// A comma separates fields only outside quotes and parentheses. LinkedTo=(A 1,B
				// 2,) thus stays one field, as does a label with commas inside its parentheses.
				if (Char == TEXT(',') && Depth == 0 && !bQuoted)
				{
					FString Key, Value;
					// Splits at the first equals sign, so a value with further ones, such as a
					// nested structure, stays whole.
					if (Field.Split(TEXT("="), &Key, &Value))
					{
						Fields.Add(Key, Value);
					}
					Field.Reset();
					continue;
				}
				// The quote is handled before the parentheses, so one inside a quoted text does
				// not change the depth. Outside, an opening one adds 1 and a closing one takes 1
				// away.
				bQuoted = Char == TEXT('"') ? !bQuoted : bQuoted;
				Depth += bQuoted ? 0 : (Char == TEXT('(')) - (Char == TEXT(')'));
				Field.AppendChar(Char);
			}
			// The id is the key because it is kept when a node is pasted, while a name such as
			// Output appears on many nodes.
			Records.Add(Fields.FindRef(TEXT("PinId")), Fields);
		}
		return Records;
	}
}

// Sends a broad table of expressions through paste, copy and save, and compares at each stage. Pin
// records are compared field by field, settings line by line and links by name and index, so a
// wrong default, flag or order in the description of a single expression shows up.
TEST_F(NodeTextFormsTest, PastedEngineExpressionsOfEveryShapeWriteTheirPinsBackAndKeepTheirLinksAndSettingsWhenSaved)
{
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_EngineExpressions")), TEXT("M_EngineExpressions"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeMaterialGraph(Material);
	// Each node: its expression's class, the settings the editor writes (what differs from a new one), the inputs it
	// reads, and its pins. The nodes read each other, the last one feeding the material.
	struct FNodeCase
	{
		const TCHAR* Class;
		// One setting per line without indentation, in the order in which the expression writes
		// them, as the comparison later is of the whole text.
		const TCHAR* Settings;
		TArray<TPair<const TCHAR*, FString>> Inputs;
		// In the order the node shows them. The position gives the pin number used in links, and
		// the inputs among them have to follow the order of the expression's own inputs.
		TArray<FMaterialEnginePin> Pins;
		const char* Why;
	};
	const TCHAR* const Optional = TEXT("optional");
	const TCHAR* const Required = TEXT("required");
	const TCHAR* const Mask = TEXT("mask");
	// The value of an input property: the reference to another node's expression and, through
	// Rest, the output index and mask. The index has to agree with the linked pin; SphereMask's
	// link to pin 4 of node 1, for instance, is that node's fourth output and so OutputIndex=3.
	const auto Reads = [](int32 Node, const TCHAR* Class, const TCHAR* Rest = TEXT("")) { return FString::Printf(TEXT("(%s%s)"), *MaterialExpressionField(Node, Class), Rest); };
	// The entry at index N is node N + 1, and both the links and the references use that number,
	// so an entry put in the middle shifts all that follow. Each class may appear only once,
	// because the checks look nodes up by class.
	const FNodeCase Cases[] = {
		{TEXT("MaterialExpressionObjectLocalBounds"), TEXT(""), {},
			{{TEXT("Half Extents"), true, Mask}, {TEXT("Extents"), true, Mask, TEXT(""), TEXT("None"), nullptr, {{3, 1}}}, {TEXT("Min"), true, Mask},
				{TEXT("Max"), true, Mask, TEXT(""), TEXT("None"), nullptr, {{3, 2}}}},
			"several named outputs of one mask"},
		{TEXT("MaterialExpressionSceneColor"), TEXT("InputMode=OffsetFraction\nConstInput=(X=0.250000,Y=0.500000)\n"), {},
			{{TEXT("OffsetFraction"), false, Optional, TEXT("rg"), TEXT("None"), TEXT("X=0.250 Y=0.500")},
				{TEXT("Input Mode"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialSceneAttributeInputMode'\""), TEXT("Offset Fraction"), {},
					true, true},
				{TEXT("RGB"), true, Mask, TEXT(""), TEXT("None"), nullptr, {{4, 1}}}, {TEXT("A"), true, Mask, TEXT("alpha")}},
			"an input named by an enumerated setting, a vector constant standing for it"},
		{TEXT("MaterialExpressionSphereMask"), TEXT("AttenuationRadius=128.000000\n"),
			{{TEXT("A"), Reads(1, TEXT("MaterialExpressionObjectLocalBounds"), TEXT(",OutputIndex=1,Mask=1,MaskR=1,MaskG=1,MaskB=1"))},
				{TEXT("B"), Reads(1, TEXT("MaterialExpressionObjectLocalBounds"), TEXT(",OutputIndex=3,Mask=1,MaskR=1,MaskG=1,MaskB=1"))}},
			{{TEXT("A"), false, Required, TEXT(""), TEXT("None"), nullptr, {{1, 2}}}, {TEXT("B"), false, Required, TEXT(""), TEXT("None"), nullptr, {{1, 4}}},
				{TEXT("Radius"), false, Optional, TEXT("red"), TEXT("None"), TEXT("128.0")}, {TEXT("Hardness"), false, Optional, TEXT("red"), TEXT("None"), TEXT("100.0")},
				{TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{5, 1}}}},
			"constants that stand for open inputs"},
		{TEXT("MaterialExpressionTransform"), TEXT("TransformSourceType=TRANSFORMSOURCE_Local\n"),
			{{TEXT("Input"), Reads(2, TEXT("MaterialExpressionSceneColor"), TEXT(",Mask=1,MaskR=1,MaskG=1,MaskB=1"))}},
			{{TEXT("Input"), false, Required, TEXT(""), TEXT("None"), nullptr, {{2, 3}}},
				{TEXT("Source"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialVectorCoordTransformSource'\""), TEXT("Local Space"), {},
					true, true},
				{TEXT("Destination"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialVectorCoordTransform'\""), TEXT("World Space"), {},
					true, true},
				{TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{11, 1}}}},
			"enumerated settings shown as pins"},
		{TEXT("MaterialExpressionConstantBiasScale"), TEXT("Bias=0.250000\n"), {{TEXT("Input"), Reads(3, TEXT("MaterialExpressionSphereMask"))}},
			{{TEXT("Input"), false, Required, TEXT(""), TEXT("None"), nullptr, {{3, 5}}},
				{TEXT("Bias"), false, Optional, TEXT("red"), TEXT("None"), TEXT("0.25"), {}, true, true},
				{TEXT("Scale"), false, Optional, TEXT("red"), TEXT("None"), TEXT("0.5"), {}, true, true}, {TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{6, 1}}}},
			"scalar settings shown as advanced pins"},
		{TEXT("MaterialExpressionDepthFade"), TEXT("FadeDistanceDefault=50.000000\n"), {{TEXT("InOpacity"), Reads(5, TEXT("MaterialExpressionConstantBiasScale"))}},
			{{TEXT("Opacity"), false, Optional, TEXT("red"), TEXT("None"), TEXT("1.0"), {{5, 4}}}, {TEXT("FadeDistance"), false, Optional, TEXT("red"), TEXT("None"), TEXT("50.0")},
				{TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{11, 2}}}},
			"an input the expression names otherwise than its property"},
		{TEXT("MaterialExpressionPerInstanceCustomData"), TEXT("DataIndex=3\n"), {},
			{{TEXT("DefaultValue"), false, Optional, TEXT("red"), TEXT("None"), TEXT("0.0")},
				{TEXT("Data Index"), false, Optional, TEXT("int"), TEXT("None"), TEXT("3"), {}, true, true}, {TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{10, 2}}}},
			"an unsigned setting shown as an integer pin"},
		{TEXT("MaterialExpressionReflectionVectorWS"), TEXT("bNormalizeCustomWorldNormal=True\n"), {},
			{{TEXT("CustomWorldNormal"), false, Optional}, {TEXT("Normalize custom world normal"), false, Optional, TEXT("bool"), TEXT("None"), TEXT("true"), {}, true, true},
				{TEXT("Output"), true}},
			"a one-bit setting shown under its display name"},
		{TEXT("MaterialExpressionLightmapUVs"), TEXT(""), {}, {{TEXT("Output"), true, Mask, TEXT(""), TEXT("None"), nullptr, {{10, 1}}}},
			"an unnamed output of two channels"},
		{TEXT("MaterialExpressionBumpOffset"), TEXT("HeightRatio=0.100000\n"),
			{{TEXT("Coordinate"), Reads(9, TEXT("MaterialExpressionLightmapUVs"), TEXT(",Mask=1,MaskR=1,MaskG=1"))},
				{TEXT("Height"), Reads(7, TEXT("MaterialExpressionPerInstanceCustomData"))}},
			{{TEXT("Coordinate"), false, Optional, TEXT("int"), TEXT("None"), TEXT("0"), {{9, 1}}}, {TEXT("Height"), false, Required, TEXT(""), TEXT("None"), nullptr, {{7, 3}}},
				{TEXT("HeightRatioInput"), false, Optional, TEXT("red"), TEXT("None"), TEXT("0.1")}, {TEXT("Output"), true}},
			"a catalogue expression whose class default differs from the base's (its node starts expanded)"},
		{TEXT("MaterialExpressionArctangent2"), TEXT(""),
			{{TEXT("Y"), Reads(4, TEXT("MaterialExpressionTransform"))}, {TEXT("X"), Reads(6, TEXT("MaterialExpressionDepthFade"))}},
			{{TEXT("Y"), false, Required, TEXT(""), TEXT("None"), nullptr, {{4, 4}}}, {TEXT("X"), false, Required, TEXT(""), TEXT("None"), nullptr, {{6, 3}}},
				{TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{12, 1}}}},
			"two required inputs in the declared order"},
		{TEXT("MaterialExpressionInverseLinearInterpolate"), TEXT("ConstB=2.000000\nbClampResult=True\n"), {{TEXT("A"), Reads(11, TEXT("MaterialExpressionArctangent2"))}},
			{{TEXT("A"), false, Optional, TEXT("red"), TEXT("None"), TEXT("0.0"), {{11, 3}}}, {TEXT("B"), false, Optional, TEXT("red"), TEXT("None"), TEXT("2.0")},
				{TEXT("Value"), false, Optional, TEXT("red"), TEXT("None"), TEXT("0.0")}, {TEXT("Output"), true}},
			"three constants, one overridden by a link"},
		{TEXT("MaterialExpressionLocalPosition"), TEXT("LocalOrigin=Primitive\n"), {},
			{{TEXT("XYZ"), true, Mask, TEXT(""), TEXT("None"), nullptr, {{14, 1}}}, {TEXT("XY"), true, Mask}, {TEXT("Z"), true, Mask, TEXT("blue")}},
			"an enumeration of the enum-class kind, a setting shown as no pin; named outputs of three and two channels"},
		{TEXT("MaterialExpressionSkyAtmosphereLightIlluminance"), TEXT("LightIndex=1\nWorldPositionOriginType=CameraRelative\n"),
			{{TEXT("WorldPosition"), Reads(13, TEXT("MaterialExpressionLocalPosition"), TEXT(",Mask=1,MaskR=1,MaskG=1,MaskB=1"))}},
			{{TEXT("Translated World Position"), false, Required, TEXT(""), TEXT("None"), nullptr, {{13, 1}}},
				{TEXT("Light Index"), false, Optional, TEXT("int"), TEXT("None"), TEXT("1"), {}, true}, {TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{15, 1}}}},
			"an input named after the origin of the position it reads, a setting always shown"},
		{TEXT("MaterialExpressionVectorNoise"), TEXT("WorldPositionOriginType=CameraRelative\nNoiseFunction=VNF_VoronoiALU\nbTiling=True\n"),
			{{TEXT("Position"), Reads(14, TEXT("MaterialExpressionSkyAtmosphereLightIlluminance"))}},
			{{TEXT("Translated World Position"), false, Required, TEXT(""), TEXT("None"), nullptr, {{14, 3}}},
				{TEXT("Function"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EVectorNoiseFunction'\""), TEXT("Voronoi"), {}, true, true},
				{TEXT("Quality"), false, Optional, TEXT("int"), TEXT("None"), TEXT("1"), {}, true, true},
				{TEXT("Tiling"), false, Optional, TEXT("bool"), TEXT("None"), TEXT("true"), {}, true, true},
				{TEXT("Tile Size"), false, Optional, TEXT("int"), TEXT("None"), TEXT("300"), {}, true, true},
				{TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{16, 1}}}},
			"a required position input named after its origin, four settings of four kinds as advanced pins"},
		{TEXT("MaterialExpressionTransformPosition"), TEXT("TransformType=TRANSFORMPOSSOURCE_PeriodicWorld\nConstPeriodicWorldTileSize=64.000000\nbUsesPeriodicWorldPosition=True\n"),
			{{TEXT("Input"), Reads(15, TEXT("MaterialExpressionVectorNoise"))}},
			{{TEXT("Input"), false, Required, TEXT(""), TEXT("None"), nullptr, {{15, 6}}},
				{TEXT("Periodic World Tile Size"), false, Optional, TEXT("red"), TEXT("None"), TEXT("64.0")},
				{TEXT("Source"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialPositionTransformSource'\""), TEXT("Local Space"), {}, true, true},
				{TEXT("Destination"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialPositionTransformSource'\""), TEXT("Periodic World Space"), {}, true, true},
				{TEXT("Output"), true, TEXT(""), TEXT(""), TEXT("None"), nullptr, {{17, 1}}}},
			"an input there only for the chosen space"},
		{TEXT("MaterialExpressionSceneTexture"), TEXT("SceneTextureId=PPI_CustomDepth\nbFiltered=True\n"),
			{{TEXT("Coordinates"), Reads(16, TEXT("MaterialExpressionTransformPosition"))}},
			{{TEXT("UVs"), false, Optional, TEXT(""), TEXT("None"), nullptr, {{16, 5}}},
				{TEXT("Scene Texture Id"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ESceneTextureId'\""), TEXT("CustomDepth"), {}, true, true},
				{TEXT("Filtered"), false, Optional, TEXT("bool"), TEXT("None"), TEXT("true"), {}, true, true}, {TEXT("Color"), true, Mask, TEXT("rgba"), TEXT("None"), nullptr, {{18, 1}}},
				{TEXT("Size"), true}, {TEXT("InvSize"), true}},
			"named outputs with and without a mask"},
		{TEXT("MaterialExpressionParticleSubUV"), TEXT("bBlend=False\n"),
			{{TEXT("Coordinates"), Reads(17, TEXT("MaterialExpressionSceneTexture"), TEXT(",Mask=1,MaskR=1,MaskG=1,MaskB=1,MaskA=1"))}},
			{{TEXT("UVs"), false, Optional, TEXT("byte"), TEXT("None"), TEXT("0"), {{17, 4}}}, {TEXT("Tex"), false, Optional}, {TEXT("Apply View MipBias"), false, Optional},
				{TEXT("MipValueMode"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ETextureMipValueMode'\""), TEXT("None (use computed mip level)"), {}, true, true},
				{TEXT("Sampler Source"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ESamplerSourceMode'\""), TEXT("From texture asset"), {}, true, true},
				{TEXT("Sampler Type"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialSamplerType'\""), TEXT("Color"), {}, true, true}, {TEXT("RGB"), true, Mask},
				{TEXT("R"), true, Mask, TEXT("red")}, {TEXT("G"), true, Mask, TEXT("green")}, {TEXT("B"), true, Mask, TEXT("blue")},
				{TEXT("A"), true, Mask, TEXT("alpha"), TEXT("None"), nullptr, {{19, 1}}}, {TEXT("RGBA"), true, Mask, TEXT("rgba")}},
			"a texture sample of its own class"},
		{TEXT("MaterialExpressionAntialiasedTextureMask"), TEXT("Threshold=0.250000\nChannel=TCC_Red\nParameterName=\"Mask\"\n"),
			{{TEXT("Coordinates"), Reads(18, TEXT("MaterialExpressionParticleSubUV"), TEXT(",OutputIndex=4,Mask=1,MaskA=1"))}},
			{{TEXT("UVs"), false, Optional, TEXT("byte"), TEXT("None"), TEXT("0"), {{18, 11}}}, {TEXT("Apply View MipBias"), false, Optional},
				{TEXT("MipValueMode"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ETextureMipValueMode'\""), TEXT("None (use computed mip level)"), {}, true, true},
				{TEXT("Sampler Source"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.ESamplerSourceMode'\""), TEXT("From texture asset"), {}, true, true},
				{TEXT("Sampler Type"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialSamplerType'\""), TEXT("Color"), {}, true, true},
				{TEXT("Output"), true, Mask, TEXT("red"), TEXT("None"), nullptr, {{21, 1}}}},
			"a texture parameter of its own class with one unnamed output"},
		{TEXT("MaterialExpressionViewProperty"), TEXT("Property=MEVP_ViewSize\n"), {},
			{{TEXT("View Property"), false, Optional, TEXT("byte"), TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EMaterialExposedViewProperty'\""), TEXT("View Size"), {}, true, true}, {TEXT("Property"), true}, {TEXT("InvProperty"), true}},
			"an enumerated setting that names the value"},
		{TEXT("MaterialExpressionDistanceFieldGradient"), TEXT(""), {{TEXT("Position"), Reads(19, TEXT("MaterialExpressionAntialiasedTextureMask"))}},
			{{TEXT("World Position"), false, Optional, TEXT(""), TEXT("None"), nullptr, {{19, 6}}}, {TEXT("Output"), true}},
			"an optional position input named after its default origin"},
	};
	FString Text;
	for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FNodeCase& Case = Cases[Index];
		FString Properties;
		for (const TPair<const TCHAR*, FString>& Input : Case.Inputs)
		{
			// Inputs are written before the settings, whatever the expression's own order. That is
			// harmless for reading, and the later comparison takes the input lines out.
			Properties += FString::Printf(TEXT("      %s=%s\n"), Input.Key, *Input.Value);
		}
		TArray<FString> Settings;
		FString(Case.Settings).ParseIntoArrayLines(Settings);
		for (const FString& Setting : Settings)
		{
			Properties += TEXT("      ") + Setting + TEXT("\n");
		}
		FString Pins;
		for (int32 Pin = 0; Pin < Case.Pins.Num(); ++Pin)
		{
			// Both numbers are counted from 1, matching the pairs in the Links of the table.
			Pins += MaterialEngineRecord(Index + 1, Pin + 1, Case.Pins[Pin]);
		}
		Text += MaterialNodeText(Index + 1, Case.Class, *Properties, *Pins);
	}

	FLogCapture Capture;
	const TArray<UEdGraphNode*> Nodes = Paste(Graph, Text);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*DescribeWarnings(Capture));
	ASSERT_EQ(Nodes.Num(), static_cast<int32>(UE_ARRAY_COUNT(Cases)));

	// Copied again, each pin record has the pasted fields, and each expression its settings.
	TSet<UObject*> Selection;
	for (UEdGraphNode* Node : Nodes)
	{
		Node->PrepareForCopying();
		Selection.Add(Node);
	}
	FString Copied;
	FEdGraphUtilities::ExportNodesToText(Selection, Copied);
	for (UEdGraphNode* Node : Nodes)
	{
		Cast<UMaterialGraphNode>(Node)->PostCopyNode();
	}
	const TMap<FString, TMap<FString, FString>> Pasted = MaterialPinRecords(Text);
	const TMap<FString, TMap<FString, FString>> Written = MaterialPinRecords(Copied);
	// Equal numbers here and a match for every pasted id in the loop below together mean that no
	// pin was lost, added or given a new id.
	EXPECT_EQ(Written.Num(), Pasted.Num()) << "no pin more or less";
	// Left out: two fields the stand-in writes otherwise than the editor for every material pin, whatever its
	// expression (the blank label as culture-invariant text, an unset default object as None).
	const auto Compared = [](const FString& Key) { return Key != TEXT("PinFriendlyName") && Key != TEXT("DefaultObject"); };
	for (const TPair<FString, TMap<FString, FString>>& Record : Pasted)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*(Record.Value.FindRef(TEXT("PinName")) + TEXT(" ") + Record.Key)));
		const TMap<FString, FString>* Copy = Written.Find(Record.Key);
		ASSERT_NE(Copy, nullptr);
		for (const TPair<FString, FString>& Field : Record.Value)
		{
			// A field the copy lacks is looked up as an empty string and so fails against any
			// value that is not empty. The comparison respects case, and the message shows both
			// values.
			EXPECT_TRUE(!Compared(Field.Key) || Copy->FindRef(Field.Key).Equals(Field.Value, ESearchCase::CaseSensitive))
				<< TCHAR_TO_UTF8(*FString::Printf(TEXT("%s: pasted %s, copied %s"), *Field.Key, *Field.Value, *Copy->FindRef(Field.Key)));
		}
		for (const TPair<FString, FString>& Field : *Copy)
		{
			// The opposite direction: a field that appears only in the copy. Without this pass an
			// extra default or flag on a pin would go unseen.
			EXPECT_TRUE(!Compared(Field.Key) || Record.Value.Contains(Field.Key)) << "a field the text did not have: " << TCHAR_TO_UTF8(*(Field.Key + TEXT("=") + Field.Value));
		}
		// The label's text is exempt from the comparison, but whether there is one is not. A pin
		// that should show its name must not become blank, nor the other way round.
		EXPECT_EQ(Copy->Contains(TEXT("PinFriendlyName")), Record.Value.Contains(TEXT("PinFriendlyName"))) << "labelled as the text was";
	}
	// The settings lines of each expression, as the node wrote them, again and after a save.
	const auto ExpectSettings = [&Cases](const UEdGraph* InGraph)
	{
		for (const FNodeCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			UMaterialGraphNode* Node = const_cast<UMaterialGraphNode*>(FindMaterialNodeOfClass(InGraph, Case.Class));
			ASSERT_NE(Node, nullptr);
			// Taken before PrepareForCopying, which moves the expression under the node. It is
			// needed to put the expression back afterwards.
			UObject* Owner = Node->MaterialExpression->GetOuter();
			Node->PrepareForCopying();
			FString NodeText;
			FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{Node}, NodeText);
			// Returns the expression to its earlier owner without leaving a redirector or marking
			// the package as changed. The first call of this check comes before the save, so an
			// expression left under its graph node would then be outside the material.
			Node->MaterialExpression->Rename(nullptr, Owner, REN_DontCreateRedirectors | REN_DoNotDirty);
			TArray<FString> Lines;
			NodeText.ParseIntoArrayLines(Lines);
			FString Settings;
			for (const FString& Line : Lines)
			{
				const FString Trimmed = Line.TrimStart();
				// Six spaces mark lines inside the expression's block; the node's own properties
				// and its pins are indented by three. Position, guid and material are set by the
				// paste or the graph and are no settings, so they are dropped by their prefixes.
				const bool bExpressionLine = Line.StartsWith(TEXT("      ")) && !Trimmed.StartsWith(TEXT("MaterialExpression")) && !Trimmed.StartsWith(TEXT("Material="));
				// Linked inputs contain a reference and are covered by the link check. What
				// remains is exactly what the table lists as settings.
				const bool bInputLine = Trimmed.Contains(TEXT("=(Expression="));
				Settings += bExpressionLine && !bInputLine ? Trimmed + TEXT("\n") : FString();
			}
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Settings)), std::string(TCHAR_TO_UTF8(Case.Settings)));
		}
	};
	{
		SCOPED_TRACE("pasted");
		ExpectSettings(Graph);
	}

	// Each input reads the output its pin is linked to, in the material and once it is saved and loaded again.
	const auto ExpectLinks = [&Cases](const UEdGraph* InGraph)
	{
		for (const FNodeCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			const UMaterialGraphNode* Node = FindMaterialNodeOfClass(InGraph, Case.Class);
			ASSERT_NE(Node, nullptr);
			// Counts the real inputs only. In the light illuminance case the position is input 0,
			// and the Light Index pin after it is a setting and takes no number.
			int32 InputIndex = 0;
			for (const FMaterialEnginePin& Pin : Case.Pins)
			{
				if (Pin.bOutput || Pin.bSetting)
				{
					continue;
				}
				const FExpressionInput* Input = Node->MaterialExpression->GetInput(InputIndex++);
				ASSERT_NE(Input, nullptr) << TCHAR_TO_UTF8(Pin.Name);
				const UEdGraphPin* Linked = OnlyLink(Node->FindPin(Pin.Name, EGPD_Input));
				// Compares two yes-or-no answers, so it fails for a lost link and also for a link
				// on a pin the table leaves open.
				ASSERT_EQ(Linked != nullptr, !Pin.Links.IsEmpty()) << TCHAR_TO_UTF8(Pin.Name);
				if (!Linked)
				{
					// For an open input the expression must be null as well, otherwise the
					// material would read something the graph does not show.
					EXPECT_EQ(Input->Expression, nullptr);
					continue;
				}
				const UMaterialGraphNode* Source = Cast<UMaterialGraphNode>(Linked->GetOwningNode());
				// Link pairs count nodes and pins from 1, the arrays from 0. {1, 4} is therefore
				// the fourth pin of the first case, Max.
				const FMaterialEnginePin& SourcePin = Cases[Pin.Links[0].Key - 1].Pins[Pin.Links[0].Value - 1];
				EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Linked->PinName.ToString())), std::string(TCHAR_TO_UTF8(SourcePin.Name))) << TCHAR_TO_UTF8(Pin.Name);
				EXPECT_EQ(Input->Expression, Source->MaterialExpression) << TCHAR_TO_UTF8(Pin.Name);
				// The expected index is asked from the source node for the pin actually linked, so
				// the expression and the graph are checked against each other and not against a
				// number in the table.
				EXPECT_EQ(Input->OutputIndex, Source->GetOutputIndex(Linked)) << TCHAR_TO_UTF8(Pin.Name);
			}
		}
	};
	{
		SCOPED_TRACE("pasted");
		ExpectLinks(Graph);
	}
	Material->EmissiveColor.Connect(0, FindMaterialNodeOfClass(Graph, TEXT("MaterialExpressionInverseLinearInterpolate"))->MaterialExpression);
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	UMaterialGraph* ReloadedGraph = MakeMaterialGraph(Reloaded);
	SCOPED_TRACE("saved and loaded again");
	// The rebuilt pins get their names and order from the loaded expressions, so the table's pin
	// names are now tested against what the expressions declare and no longer against names that
	// came with the text.
	ExpectLinks(ReloadedGraph);
	ExpectSettings(ReloadedGraph);
	UnloadTestPackage(TEXT("/Game/M_EngineExpressions"));
}
