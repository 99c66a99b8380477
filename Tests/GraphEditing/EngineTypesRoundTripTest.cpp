/*
 * Pastes node text into a graph, checks the nodes it yields, then exports them and compares the
 * new text with the written one. The helpers cut a node text into pin records and a record into
 * its type fields, so the comparison covers what a pin is and leaves out fields such as its
 * identifier. Two tests paste calls and an interface message into an emptied event graph; the
 * third builds a material graph and pastes expression nodes. Each test works in its own package
 * and unloads it at its end.
 */
#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Message.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "LogCapture.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/Material.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace EngineTypesRoundTrip
{
	using namespace NodeTextTest;

	// The type fields of an execution pin, ready to be passed to PinLine.
	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	// Closes a node block. The call and message texts below append it after their last property or
	// pin.
	const FString EndObject = TEXT("End Object\n");

	/** The fields of a pin record that say what the pin is (its kind and type), by field name. */
	TMap<FString, FString> TypeFieldsOf(const FString& Record)
	{
		// Fields not listed here are not compared, so a field must be added to this table before a
		// difference in it can fail a test.
		static const TCHAR* const Fields[] = {TEXT("PinName"), TEXT("Direction"), TEXT("PinType.PinCategory"), TEXT("PinType.PinSubCategory"),
			TEXT("PinType.PinSubCategoryObject"), TEXT("PinType.ContainerType"), TEXT("bNotConnectable"), TEXT("bAdvancedView")};
		TMap<FString, FString> Found;
		for (const TCHAR* Field : Fields)
		{
			// The equals sign belongs to the key so that "PinType.PinSubCategory" does not match
			// "PinType.PinSubCategoryObject".
			const FString Key = FString(Field) + TEXT("=");
			int32 At = INDEX_NONE;
			// A hit inside a longer name is passed over by searching again one character further
			// on. The loop ends with At on a whole field, or at INDEX_NONE when the record has
			// none.
			for (int32 From = 0; (At = Record.Find(Key, ESearchCase::CaseSensitive, ESearchDir::FromStart, From)) != INDEX_NONE; From = At + 1)
			{
				// A whole field: at the record's start or after a comma or parenthesis.
				if (At == 0 || Record[At - 1] == TEXT(',') || Record[At - 1] == TEXT('('))
				{
					break;
				}
			}
			if (At == INDEX_NONE)
			{
				// An absent field gets no entry at all, so a written record makes demands just for
				// the fields it spells out.
				continue;
			}
			const int32 Start = At + Key.Len();
			bool bQuoted = false;
			int32 End = Start;
			// A comma ends the value unless it stands between quotes. For a record beginning with
			// PinName="Value", the key is 8 characters long, the scan runs from 8 to the comma at
			// 15, and the result is the 7 characters "Value" with its quotes.
			for (; End < Record.Len() && (bQuoted || Record[End] != TEXT(',')); ++End)
			{
				bQuoted = Record[End] == TEXT('"') ? !bQuoted : bQuoted;
			}
			Found.Add(Field, Record.Mid(Start, End - Start));
		}
		return Found;
	}

	/** The pin records of a node text, in order: the text between "CustomProperties Pin (" and the line's end. */
	TArray<FString> PinRecordsOf(const FString& Text)
	{
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		TArray<FString> Records;
		for (const FString& Line : Lines)
		{
			const int32 At = Line.Find(TEXT("CustomProperties Pin ("), ESearchCase::CaseSensitive);
			if (At != INDEX_NONE)
			{
				// The 22 is the length of "CustomProperties Pin (", so the record starts at its
				// first field. That is why TypeFieldsOf accepts a field at position 0.
				Records.Add(Line.Mid(At + 22));
			}
		}
		return Records;
	}

	/**
	 * Expects the exported text to have the written pins in the written order, each with the type fields the written
	 * record gives (and no type field the written record leaves at its default).
	 */
	void ExpectPinsWrittenBack(const FString& Written, const FString& Exported)
	{
		const TArray<FString> WrittenPins = PinRecordsOf(Written);
		const TArray<FString> ExportedPins = PinRecordsOf(Exported);
		// The counts must agree before the loop, which uses one index for both arrays. A fatal
		// failure here leaves this helper but not the test that called it.
		ASSERT_EQ(ExportedPins.Num(), WrittenPins.Num()) << TCHAR_TO_UTF8(*Exported);
		for (int32 Index = 0; Index < WrittenPins.Num(); ++Index)
		{
			const TMap<FString, FString> Expected = TypeFieldsOf(WrittenPins[Index]);
			const TMap<FString, FString> Actual = TypeFieldsOf(ExportedPins[Index]);
			// Names the pin by its written name, so a failure further down tells which record
			// differs.
			SCOPED_TRACE(TCHAR_TO_UTF8(*Expected.FindRef(TEXT("PinName"))));
			for (const TPair<FString, FString>& Field : Expected)
			{
				// FindRef gives an empty string for a field the export lacks, so a missing field
				// fails against its written value. EXPECT_STREQ compares the characters exactly,
				// letter case included.
				EXPECT_STREQ(TCHAR_TO_UTF8(*Actual.FindRef(Field.Key)), TCHAR_TO_UTF8(*Field.Value)) << TCHAR_TO_UTF8(*Field.Key);
			}
		}
	}

	/** The editor graph of a material, built from its expressions. */
	UMaterialGraph* MakeMaterialGraph(UMaterial* Material)
	{
		UMaterialGraph* Graph = Cast<UMaterialGraph>(FBlueprintEditorUtils::CreateNewGraph(Material, NAME_None, UMaterialGraph::StaticClass(), UMaterialGraphSchema::StaticClass()));
		// Graph and material must refer to each other before RebuildGraph, which creates the nodes
		// from the expressions of the graph's material.
		Graph->Material = Material;
		Material->MaterialGraph = Graph;
		Graph->RebuildGraph();
		return Graph;
	}

}

// Holds the project the tests create their packages in. There is no TearDown, so each test unloads
// the package it made.
class EngineTypesRoundTripTest : public testing::Test
{
protected:
	void SetUp() override { LoadEditorModules(); }

	/** The emptied event graph of a new actor Blueprint. */
	static UEdGraph* NewEventGraph(const TCHAR* BlueprintPath)
	{
		UBlueprint* Blueprint = MakeTestBlueprint(BlueprintPath, AActor::StaticClass());
		// Null is passed on when the Blueprint could not be made, for the test to assert on.
		// Emptying the graph leaves the pasted nodes as its only ones.
		return Blueprint ? EngineTypesRoundTrip::EmptyEventGraph(Blueprint) : nullptr;
	}

	// Lives as long as the fixture object, so it outlasts the unloading at the end of a test body.
	FScopedTestProject Project;
};

TEST_F(EngineTypesRoundTripTest, ACallsPurityComesFromItsFunctionUnlessTheUserChoseOtherwiseAndIsWrittenAsTheEngineWritesIt)
{
	using namespace EngineTypesRoundTrip;
	UEdGraph* Graph = NewEventGraph(TEXT("/Game/RoundTrip/BP_Purity"));
	ASSERT_NE(Graph, nullptr);
	// Each row pairs what the text says (function, its purity, the override) with what must
	// follow: whether the node ends up pure, and which override is written. The last two rows use
	// the same "Pure" override but differ in the result, because K2_DestroyActor has no outputs.
	const struct
	{
		const TCHAR* Function;
		bool bPureFunction;
		const TCHAR* Override;
		bool bPureNode;
		const TCHAR* WrittenOverride;
		const char* Why;
	} Cases[] = {
		{TEXT("K2_GetActorLocation"), true, TEXT(""), true, TEXT(""), "a pure function's call shows no execution pins"},
		{TEXT("K2_GetActorLocation"), true, TEXT("Impure"), false, TEXT("Impure"), "the user showed a pure call's execution pins"},
		{TEXT("K2_SetActorLocation"), false, TEXT("Pure"), true, TEXT("Pure"), "the user hid the execution pins of a call with outputs"},
		{TEXT("K2_DestroyActor"), false, TEXT("Pure"), false, TEXT(""), "a call without outputs cannot stay pure: it would never run"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The override line is added just when the row gives one, so the other rows test a text
		// without the property.
		const FString Override = *Case.Override ? FString::Printf(TEXT("   NodePurityOverride=%s\n"), Case.Override) : FString();
		const FString Text = CallHead(TEXT("K2Node_CallFunction_0"), TEXT("/Script/Engine.Actor"), Case.Function, Case.bPureFunction) + Override + EndObject;
		const TSet<UEdGraphNode*> Pasted = Paste(Graph, Text);
		ASSERT_EQ(Pasted.Num(), 1);
		UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(*Pasted.CreateConstIterator());
		ASSERT_NE(Call, nullptr);
		// The loop adds no pin records to the text, so the pins looked up below come from this
		// reconstruction, which decides on execution pins by the node's purity.
		Call->ReconstructNode();
		// The function's purity and the node's are separate: in the "Impure" row the first stays
		// true while the second is false.
		EXPECT_EQ(Call->bDefaultsToPureFunc, Case.bPureFunction);
		EXPECT_EQ(Call->IsNodePure(), Case.bPureNode);
		// Both execution pins must be present exactly when the node is not pure; one without the
		// other fails.
		EXPECT_EQ(Call->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input) != nullptr, !Case.bPureNode);
		EXPECT_EQ(Call->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output) != nullptr, !Case.bPureNode);

		const FString Exported = ExportText({Call});
		// The searched text spans two lines, so it checks the order as well: the purity flag has
		// to come directly before the function reference, both indented by three spaces.
		EXPECT_EQ(Exported.Contains(TEXT("   bDefaultsToPureFunc=True\n   FunctionReference="), ESearchCase::CaseSensitive), Case.bPureFunction)
			<< TCHAR_TO_UTF8(*Exported);
		const FString WrittenOverride = *Case.WrittenOverride ? FString::Printf(TEXT("   NodePurityOverride=%s\n"), Case.WrittenOverride) : FString();
		// First whether the property is written at all, then its exact line. For K2_DestroyActor
		// the pasted "Pure" must be gone from the export, not just ignored by the node.
		EXPECT_EQ(Exported.Contains(TEXT("NodePurityOverride"), ESearchCase::CaseSensitive), !WrittenOverride.IsEmpty()) << TCHAR_TO_UTF8(*Exported);
		EXPECT_TRUE(WrittenOverride.IsEmpty() || Exported.Contains(WrittenOverride, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Exported);
		// Every row pastes a node called K2Node_CallFunction_0 into the same graph, so this one is
		// removed before the next row.
		Call->DestroyNode();
	}
	UnloadTestPackage(TEXT("/Game/RoundTrip/BP_Purity"));
}

TEST_F(EngineTypesRoundTripTest, AnInterfaceMessageOfAPureFunctionRunsOnExecWiresAndIsWrittenBackAsTheEngineWritesIt)
{
	using namespace EngineTypesRoundTrip;
	UEdGraph* Graph = NewEventGraph(TEXT("/Game/RoundTrip/BP_Tagged"));
	ASSERT_NE(Graph, nullptr);
	// The flag says the function is pure, yet the pins include "execute" and "then". Those two
	// would be missing or orphaned if the node took its purity from the function, as a plain call
	// does.
	const FString Text = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Message Name=\"K2Node_Message_0\"\n")
		TEXT("   bDefaultsToPureFunc=True\n")
		TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/GameplayTags.GameplayTagAssetInterface'\",MemberName=\"HasMatchingGameplayTag\")\n")
		+ PinLine(TEXT("B1000000000000000000000000000001"), TEXT("execute"), TEXT(""), Exec)
		+ PinLine(TEXT("B1000000000000000000000000000002"), TEXT("then"), TEXT("EGPD_Output"), Exec)
		+ PinLine(TEXT("B1000000000000000000000000000003"), TEXT("self"), TEXT(""), ObjectType(TEXT("/Script/CoreUObject.Object")))
		+ PinLine(TEXT("B1000000000000000000000000000004"), TEXT("TagToCheck"), TEXT(""), StructType(TEXT("/Script/GameplayTags.GameplayTag")))
		+ PinLine(TEXT("B1000000000000000000000000000005"), TEXT("ReturnValue"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"bool\""))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 1);
	const UK2Node_Message* Message = Cast<UK2Node_Message>(*Pasted.CreateConstIterator());
	ASSERT_NE(Message, nullptr);
	EXPECT_FALSE(Message->IsNodePure()) << "a message is sent at a point of the flow, whatever its function";
	for (const TCHAR* ExecPin : {TEXT("execute"), TEXT("then")})
	{
		// The lookup by name would also find a pin kept just because the text mentions it, so the
		// orphan flag is checked as well.
		const UEdGraphPin* Pin = Message->FindPin(ExecPin);
		ASSERT_NE(Pin, nullptr) << TCHAR_TO_UTF8(ExecPin);
		EXPECT_FALSE(Pin->bOrphanedPin) << TCHAR_TO_UTF8(ExecPin) << " is one of the node's own pins";
	}

	// The export takes nodes that can be modified, while the test holds the message as const;
	// hence the cast.
	const FString Exported = ExportText({const_cast<UK2Node_Message*>(Message)});
	EXPECT_TRUE(Exported.Contains(TEXT("   bDefaultsToPureFunc=True\n   FunctionReference="), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Exported);
	// These names must not appear anywhere in the text, whatever value they might carry.
	for (const TCHAR* Unwritten : {TEXT("bIsPureFunc"), TEXT("bIsConstFunc"), TEXT("bIsInterfaceCall"), TEXT("NodePurityOverride")})
	{
		EXPECT_FALSE(Exported.Contains(Unwritten, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Unwritten) << " is not a property of the engine's node";
	}
	// The order counts here: execute, then, self, TagToCheck and ReturnValue must come back in the
	// sequence written above.
	ExpectPinsWrittenBack(Text, Exported);
	UnloadTestPackage(TEXT("/Game/RoundTrip/BP_Tagged"));
}

TEST_F(EngineTypesRoundTripTest, MaterialSettingPinsOfAnEnumerationAndTheConstantsValueAreWrittenBackAsTheEngineTypesThem)
{
	using namespace EngineTypesRoundTrip;
	// Made directly, as the fixture's helper makes Blueprints. RF_Standalone keeps the material
	// from being garbage collected while nothing else refers to it.
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/RoundTrip/M_Settings")), TEXT("M_Settings"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeMaterialGraph(Material);
	ASSERT_NE(Graph, nullptr);
	// Builds one node block with its expression nested inside: the first inner block declares the
	// expression with its class, the second names it again to set its properties, and
	// MaterialExpression then points to it. For index 2 and MaterialExpressionConstant the node is
	// MaterialGraphNode_2 and the expression MaterialExpressionConstant_0.
	const auto Node = [](int32 Index, const TCHAR* Class, const TCHAR* Properties, const FString& Pins)
	{
		const FString Expression = FString::Printf(TEXT("%s_0"), Class);
		return FString::Printf(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_%d\"\n")
								   TEXT("   Begin Object Class=/Script/Engine.%s Name=\"%s\"\n   End Object\n")
								   TEXT("   Begin Object Name=\"%s\"\n%s   End Object\n")
								   TEXT("   MaterialExpression=\"/Script/Engine.%s'%s'\"\n"),
				   Index, Class, *Expression, *Expression, Properties, Class, *Expression)
			+ Pins + TEXT("End Object\n");
	};
	// The type fields of a setting pin that holds an enumeration. The result ends in a comma so
	// that further fields can follow directly.
	const auto Setting = [](const TCHAR* Enum)
	{
		return FString(TEXT("PinType.PinCategory=\"optional\",PinType.PinSubCategory=\"byte\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'")) + Enum
			+ TEXT("'\",");
	};
	// The first node has an enumeration setting and three outputs, the second a numeric setting
	// and one output. The constant's R=0.500000 agrees with its pin's default, which is checked
	// after the paste.
	const FString Text =
		Node(1, TEXT("MaterialExpressionWorldPosition"), TEXT("      WorldPositionShaderOffset=WPT_ExcludeAllShaderOffsets\n"),
			PinLine(TEXT("C1000000000000000000000000000001"), TEXT("Shader Offsets"), TEXT(""),
				Setting(TEXT("/Script/Engine.EWorldPositionIncludedOffsets")) + TEXT("bNotConnectable=True,bAdvancedView=True"))
				+ PinLine(TEXT("C1000000000000000000000000000002"), TEXT("XYZ"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"mask\",PinType.PinSubCategory=\"\""))
				+ PinLine(TEXT("C1000000000000000000000000000003"), TEXT("XY"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"mask\",PinType.PinSubCategory=\"\""))
				+ PinLine(TEXT("C1000000000000000000000000000004"), TEXT("Z"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"mask\",PinType.PinSubCategory=\"blue\"")))
		+ Node(2, TEXT("MaterialExpressionConstant"), TEXT("      R=0.500000\n"),
			PinLine(TEXT("C2000000000000000000000000000001"), TEXT("Value"), TEXT(""), TEXT("PinType.PinCategory=\"optional\",DefaultValue=\"0.500000\",bNotConnectable=True"))
				+ PinLine(TEXT("C2000000000000000000000000000002"), TEXT("Output"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"\"")));
	// Started before the import so that a warning about an unknown pin, property or class would be
	// counted.
	FLogCapture Capture;
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Imported.Num(), 2);
	// The import returns a set, whose order is not relied on: the loops below pick a node by its
	// expression's class or by its name.
	const TArray<UEdGraphNode*> Nodes = Imported.Array();
	for (const UEdGraphNode* Pasted : Nodes)
	{
		const UMaterialGraphNode* MaterialNode = Cast<UMaterialGraphNode>(Pasted);
		ASSERT_NE(MaterialNode, nullptr);
		if (MaterialNode->MaterialExpression->GetClass()->GetName() == TEXT("MaterialExpressionConstant"))
		{
			const UEdGraphPin* Value = MaterialNode->FindPin(TEXT("Value"), EGPD_Input);
			ASSERT_NE(Value, nullptr) << "the constant shows its value as a pin";
			EXPECT_FALSE(Value->bOrphanedPin);
			EXPECT_STREQ(TCHAR_TO_UTF8(*Value->PinType.PinCategory.ToString()), "optional");
			EXPECT_TRUE(Value->bNotConnectable);
			// The default is compared as text, so the six decimals matter as well as the number.
			EXPECT_STREQ(TCHAR_TO_UTF8(*Value->DefaultValue), "0.500000");
		}
	}

	// Written back node by node: the enumeration's pin keeps its enumeration.
	for (int32 Index = 1; Index <= 2; ++Index)
	{
		const FString Name = FString::Printf(TEXT("MaterialGraphNode_%d"), Index);
		// The result points to an element of Nodes, or is null when no node kept that name; it is
		// dereferenced after the assertion.
		UEdGraphNode* const* Pasted = Nodes.FindByPredicate([&Name](const UEdGraphNode* Candidate) { return Candidate->GetName() == Name; });
		ASSERT_NE(Pasted, nullptr) << TCHAR_TO_UTF8(*Name);
		// Begin lies behind the node's own header, so the search for the next header cannot find
		// this one again. For node 1 the slice ends at node 2's header; for node 2 there is none,
		// and the slice runs to the end of the text.
		const int32 Begin = Text.Find(FString::Printf(TEXT("Name=\"%s\""), *Name), ESearchCase::CaseSensitive);
		const int32 Next = Text.Find(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Begin);
		const FString Written = Text.Mid(Begin, Next == INDEX_NONE ? Text.Len() - Begin : Next - Begin);
		SCOPED_TRACE(TCHAR_TO_UTF8(*Name));
		const FString Exported = ExportText({*Pasted});
		if (Index == 1)
		{
			// The full comparison includes PinSubCategoryObject, the field that names the
			// enumeration.
			ExpectPinsWrittenBack(Written, Exported);
		}
		else
		{
			// The constant's value pin: its name, kind and settings (its sub-category follows the shared rule for
			// floating-point settings).
			const TArray<FString> Pins = PinRecordsOf(Exported);
			ASSERT_EQ(Pins.Num(), 2) << TCHAR_TO_UTF8(*Exported);
			// Record 0 is the value pin because the export lists "Value" before "Output", as the
			// text does.
			const TMap<FString, FString> Fields = TypeFieldsOf(Pins[0]);
			// TypeFieldsOf keeps the quotes of a quoted value, so they are part of the expected
			// text here; True is written without quotes.
			EXPECT_STREQ(TCHAR_TO_UTF8(*Fields.FindRef(TEXT("PinName"))), "\"Value\"");
			EXPECT_STREQ(TCHAR_TO_UTF8(*Fields.FindRef(TEXT("PinType.PinCategory"))), "\"optional\"");
			EXPECT_STREQ(TCHAR_TO_UTF8(*Fields.FindRef(TEXT("bNotConnectable"))), "True");
		}
	}
	UnloadTestPackage(TEXT("/Game/RoundTrip/M_Settings"));
}
