/*
 * Tests the Blueprint nodes that call the engine's array, map, set and data table libraries. A
 * table of node texts is built from small helpers that write pin records; one test pastes each
 * text and compares its export with it, another chains three of them behind Begin Play and
 * compiles. Two more place nodes directly, to follow pin types through wiring and unwiring and to
 * cover every function of the four libraries. All tests share a fixture whose Blueprint holds the
 * variables that the getters in the texts read, so the variable names must agree in both places.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintFunctionNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallArrayFunction.h"
#include "K2Node_CallDataTableFunction.h"
#include "K2Node_CallFunction.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace ContainerLibraryCalls
{
	using namespace PinRecords;
	using K2 = UEdGraphSchema_K2;

	// These paths serve both to find the class in memory and to write pin records. LibrarySelf
	// cuts "/Script/Engine." off the front by length, so a library from another module would need
	// a change there.
	const TCHAR* const ArrayLibrary = TEXT("/Script/Engine.KismetArrayLibrary");
	const TCHAR* const MapLibrary = TEXT("/Script/Engine.BlueprintMapLibrary");
	const TCHAR* const SetLibrary = TEXT("/Script/Engine.BlueprintSetLibrary");
	const TCHAR* const TableLibrary = TEXT("/Script/Engine.DataTableFunctionLibrary");
	// Each pair is one field of a pin record, with its value spelled as in the exported text,
	// quotes and brackets included.
	const TPair<FString, FString> Wildcard{TEXT("PinType.PinCategory"), TEXT("\"wildcard\"")};
	const TPair<FString, FString> Map{TEXT("PinType.ContainerType"), TEXT("Map")};
	const TPair<FString, FString> Set{TEXT("PinType.ContainerType"), TEXT("Set")};
	// A map pin keeps its key type in PinType.PinCategory and its value type in this separate
	// field, so a map needs a category, a value type and the Map container together.
	const TPair<FString, FString> IntValues{TEXT("PinType.PinValueType"), TEXT("(TerminalCategory=\"int\")")};
	const TPair<FString, FString> WildcardValues{TEXT("PinType.PinValueType"), TEXT("(TerminalCategory=\"wildcard\")")};
	const FString EndObject = TEXT("End Object\n");

	/** The head of a call node of that class, as the editor writes it. */
	FString Head(const TCHAR* NodeClass, const TCHAR* NodeName, const TCHAR* Owner, const TCHAR* Function, bool bPure)
	{
		// Matching the class together with the " Name" after it ties the replacement to the class
		// in the head. Other uses of K2Node_CallFunction in the text, such as a node name with a
		// number behind it, do not match.
		return NodeTextTest::CallHead(NodeName, Owner, Function, bPure).Replace(TEXT("K2Node_CallFunction Name"), *FString::Printf(TEXT("%s Name"), NodeClass));
	}

	/** The execution pins of an impure call. */
	FString ImpurePins(const TCHAR* IdPrefix)
	{
		// The prefix is a pin id without its last two digits: 01 makes the id of execute and 02
		// that of then. The compile test writes these ids out in its links, so the numbering must
		// stay as it is.
		return EnginePin(*FString::Printf(TEXT("%s01"), IdPrefix), TEXT("execute"), {Exec}) + EnginePin(*FString::Printf(TEXT("%s02"), IdPrefix), TEXT("then"), {Output, Exec});
	}

	/** The hidden target of a library's call: the library's default object. */
	FString LibrarySelf(const TCHAR* Id, const TCHAR* Library)
	{
		// For "/Script/Engine.KismetArrayLibrary" this leaves "KismetArrayLibrary", and the
		// default object below becomes "/Script/Engine.Default__KismetArrayLibrary".
		const FString Name = FString(Library).RightChop(FString(TEXT("/Script/Engine.")).Len());
		return EnginePin(Id, TEXT("self"),
			{Target, Object, SubObject(*ClassPath(Library)), Field(TEXT("DefaultObject"), FString::Printf(TEXT("\"/Script/Engine.Default__%s\""), *Name)), Hidden});
	}

	// Builds the link field of a pin from "NodeName PinId". The comma before the closing bracket
	// belongs to the format, which ends each link with one. The pin at the other end has to name
	// this pin in the same way, as the rows of the table do.
	TPair<FString, FString> LinkedTo(const TCHAR* Links)
	{
		return {TEXT("LinkedTo"), FString::Printf(TEXT("(%s,)"), Links)};
	}

	/** A getter of the Blueprint's variable, its value pin typed and wired as given. */
	FString Getter(const TCHAR* NodeName, const TCHAR* Variable, const TCHAR* Id, const FFields& Type, const TCHAR* Links)
	{
		// The member is looked up on the Blueprint that receives the paste, so Variable must be
		// one that SetUp adds. The value pin bears the variable's name, which is why Variable is
		// used again for the pin record.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"%s\"\n   VariableReference=(MemberName=\"%s\",bSelfContext=True)\n"),
				   NodeName, Variable)
			+ EnginePin(Id, Variable, FFields{Output} + Type + FFields{LinkedTo(Links)}) + EndObject;
	}

	/** A row of the table: the variables' getters the call is wired to, the call, and the node class it pastes as. */
	struct FTextCase
	{
		// Shown as the trace of a failed check, so that the failing row can be told from the
		// others.
		const char* Why;
		// Empty for a row whose call has no wire. Getters are pasted along with the call but are
		// not compared.
		FString Getters;
		// The first Name=" in this text has to be the call's own, since CallIn reads the node's
		// name from there.
		FString Call;
		UClass* NodeClass;
	};

	// Builds the rows afresh on each call. Their order is part of the contract: the compile test
	// takes rows 0, 4 and 10 by index for the map add, the set add and the curve table row, so new
	// rows belong at the end. Node names and pin ids differ from row to row, which lets several
	// rows be pasted together and still find their own links.
	TArray<FTextCase> ContainerCallTexts()
	{
		// Has the same type as the Scores variable made in SetUp: names as keys, ints as values.
		const FFields NameMap = {Field(TEXT("PinType.PinCategory"), TEXT("\"name\"")), IntValues, Map};
		const FFields NameSet = {Name, Set};
		const FFields NameArray = {Name, Array};
		// Key, value and new item pins of the calls are const references, even though they hold
		// single values.
		const FFields ConstRef = {Reference, Const};
		// What the container inputs carry on top of their type. The name sort does not use it,
		// because it changes its array in place and its pin is a reference without const.
		const FFields ConstContainer = {Reference, Const, Ignored};
		// The table object itself is const here, but the pin is not a reference.
		const FFields TablePin = {Object, SubObject(*ClassPath(TEXT("/Script/Engine.DataTable"))), Const};
		// In a wired row both ends state the link: in the first one the getter's pin ending in F01
		// names the call's pin ending in 04, and that pin names F01 in return. Pins without a wire
		// of their own, such as Key and Value there, are written with the types the wire has given
		// them, because the export is compared with exactly this text.
		return {
			{"a map's add wired to a map of names to ints: the key takes the map's keys, the value its values",
				Getter(TEXT("K2Node_VariableGet_0"), TEXT("Scores"), TEXT("C1000000000000000000000000000F01"), NameMap, TEXT("K2Node_CallFunction_0 C1000000000000000000000000000004")),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_0"), MapLibrary, TEXT("Map_Add"), false) + ImpurePins(TEXT("C10000000000000000000000000000"))
					+ LibrarySelf(TEXT("C1000000000000000000000000000003"), MapLibrary)
					+ EnginePin(TEXT("C1000000000000000000000000000004"), TEXT("TargetMap"), NameMap + ConstContainer + FFields{LinkedTo(TEXT("K2Node_VariableGet_0 C1000000000000000000000000000F01"))})
					+ EnginePin(TEXT("C1000000000000000000000000000005"), TEXT("Key"), FFields{Name} + ConstRef)
					+ EnginePin(TEXT("C1000000000000000000000000000006"), TEXT("Value"), FFields{Int} + ConstRef) + EndObject,
				UK2Node_CallFunction::StaticClass()},
			{"an unwired map add: every container pin is a wildcard, the map's values too",
				FString(),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_1"), MapLibrary, TEXT("Map_Add"), false) + ImpurePins(TEXT("C20000000000000000000000000000"))
					+ LibrarySelf(TEXT("C2000000000000000000000000000003"), MapLibrary)
					+ EnginePin(TEXT("C2000000000000000000000000000004"), TEXT("TargetMap"), FFields{Wildcard, WildcardValues, Map} + ConstContainer)
					+ EnginePin(TEXT("C2000000000000000000000000000005"), TEXT("Key"), FFields{Wildcard} + ConstRef)
					+ EnginePin(TEXT("C2000000000000000000000000000006"), TEXT("Value"), FFields{Wildcard} + ConstRef) + EndObject,
				UK2Node_CallFunction::StaticClass()},
			{"a pure find: the value it gives out takes the map's values",
				Getter(TEXT("K2Node_VariableGet_2"), TEXT("Scores"), TEXT("C3000000000000000000000000000F01"), NameMap, TEXT("K2Node_CallFunction_2 C3000000000000000000000000000002")),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_2"), MapLibrary, TEXT("Map_Find"), true) + LibrarySelf(TEXT("C3000000000000000000000000000001"), MapLibrary)
					+ EnginePin(TEXT("C3000000000000000000000000000002"), TEXT("TargetMap"), NameMap + ConstContainer + FFields{LinkedTo(TEXT("K2Node_VariableGet_2 C3000000000000000000000000000F01"))})
					+ EnginePin(TEXT("C3000000000000000000000000000003"), TEXT("Key"), FFields{Name} + ConstRef + FFields{Field(TEXT("DefaultValue"), TEXT("\"Gold\""))})
					+ EnginePin(TEXT("C3000000000000000000000000000004"), TEXT("Value"), {Output, Int})
					+ EnginePin(TEXT("C3000000000000000000000000000005"), TEXT("ReturnValue"), FFields{Output, Bool} + Default(TEXT("false"))) + EndObject,
				UK2Node_CallFunction::StaticClass()},
			{"the keys of a map: an array of its key type",
				Getter(TEXT("K2Node_VariableGet_3"), TEXT("Scores"), TEXT("C4000000000000000000000000000F01"), NameMap, TEXT("K2Node_CallFunction_3 C4000000000000000000000000000004")),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_3"), MapLibrary, TEXT("Map_Keys"), false) + ImpurePins(TEXT("C40000000000000000000000000000"))
					+ LibrarySelf(TEXT("C4000000000000000000000000000003"), MapLibrary)
					+ EnginePin(TEXT("C4000000000000000000000000000004"), TEXT("TargetMap"), NameMap + ConstContainer + FFields{LinkedTo(TEXT("K2Node_VariableGet_3 C4000000000000000000000000000F01"))})
					+ EnginePin(TEXT("C4000000000000000000000000000005"), TEXT("Keys"), {Output, Name, Array}) + EndObject,
				UK2Node_CallFunction::StaticClass()},
			{"a set's add wired to a set of names",
				Getter(TEXT("K2Node_VariableGet_4"), TEXT("Labels"), TEXT("C5000000000000000000000000000F01"), NameSet, TEXT("K2Node_CallFunction_4 C5000000000000000000000000000004")),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_4"), SetLibrary, TEXT("Set_Add"), false) + ImpurePins(TEXT("C50000000000000000000000000000"))
					+ LibrarySelf(TEXT("C5000000000000000000000000000003"), SetLibrary)
					+ EnginePin(TEXT("C5000000000000000000000000000004"), TEXT("TargetSet"), NameSet + ConstContainer + FFields{LinkedTo(TEXT("K2Node_VariableGet_4 C5000000000000000000000000000F01"))})
					+ EnginePin(TEXT("C5000000000000000000000000000005"), TEXT("NewItem"), FFields{Name} + ConstRef + FFields{Field(TEXT("DefaultValue"), TEXT("\"Boss\""))}) + EndObject,
				UK2Node_CallFunction::StaticClass()},
			{"a union wired on one side: the other side and the result take its type",
				Getter(TEXT("K2Node_VariableGet_5"), TEXT("Labels"), TEXT("C6000000000000000000000000000F01"), NameSet, TEXT("K2Node_CallFunction_5 C6000000000000000000000000000004")),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_5"), SetLibrary, TEXT("Set_Union"), false) + ImpurePins(TEXT("C60000000000000000000000000000"))
					+ LibrarySelf(TEXT("C6000000000000000000000000000003"), SetLibrary)
					+ EnginePin(TEXT("C6000000000000000000000000000004"), TEXT("A"), NameSet + ConstContainer + FFields{LinkedTo(TEXT("K2Node_VariableGet_5 C6000000000000000000000000000F01"))})
					+ EnginePin(TEXT("C6000000000000000000000000000005"), TEXT("B"), NameSet + ConstContainer)
					+ EnginePin(TEXT("C6000000000000000000000000000006"), TEXT("Result"), FFields{Output} + NameSet) + EndObject,
				UK2Node_CallFunction::StaticClass()},
			{"an unwired set to array: a wildcard set and array",
				FString(),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_6"), SetLibrary, TEXT("Set_ToArray"), false) + ImpurePins(TEXT("C70000000000000000000000000000"))
					+ LibrarySelf(TEXT("C7000000000000000000000000000003"), SetLibrary)
					+ EnginePin(TEXT("C7000000000000000000000000000004"), TEXT("A"), FFields{Wildcard, Set} + ConstContainer)
					+ EnginePin(TEXT("C7000000000000000000000000000005"), TEXT("Result"), {Output, Wildcard, Array}) + EndObject,
				UK2Node_CallFunction::StaticClass()},
			{"an array's add unique wired to an array of names",
				Getter(TEXT("K2Node_VariableGet_7"), TEXT("Names"), TEXT("C8000000000000000000000000000F01"), NameArray, TEXT("K2Node_CallArrayFunction_0 C8000000000000000000000000000004")),
				Head(TEXT("K2Node_CallArrayFunction"), TEXT("K2Node_CallArrayFunction_0"), ArrayLibrary, TEXT("Array_AddUnique"), false)
					+ ImpurePins(TEXT("C80000000000000000000000000000")) + LibrarySelf(TEXT("C8000000000000000000000000000003"), ArrayLibrary)
					+ EnginePin(TEXT("C8000000000000000000000000000004"), TEXT("TargetArray"), NameArray + ConstContainer + FFields{LinkedTo(TEXT("K2Node_VariableGet_7 C8000000000000000000000000000F01"))})
					+ EnginePin(TEXT("C8000000000000000000000000000005"), TEXT("NewItem"), FFields{Name} + ConstRef)
					+ EnginePin(TEXT("C8000000000000000000000000000006"), TEXT("ReturnValue"), FFields{Output, Int} + Default(TEXT("0"))) + EndObject,
				UK2Node_CallArrayFunction::StaticClass()},
			{"an unwired random item from a stream: the stream by reference, the item a wildcard",
				FString(),
				Head(TEXT("K2Node_CallArrayFunction"), TEXT("K2Node_CallArrayFunction_1"), ArrayLibrary, TEXT("Array_RandomFromStream"), true)
					+ LibrarySelf(TEXT("C9000000000000000000000000000001"), ArrayLibrary)
					+ EnginePin(TEXT("C9000000000000000000000000000002"), TEXT("TargetArray"), FFields{Wildcard, Array} + ConstContainer)
					+ EnginePin(TEXT("C9000000000000000000000000000003"), TEXT("RandomStream"),
						{Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.RandomStream"))), Reference})
					+ EnginePin(TEXT("C9000000000000000000000000000004"), TEXT("OutItem"), {Output, Wildcard})
					+ EnginePin(TEXT("C9000000000000000000000000000005"), TEXT("OutIndex"), FFields{Output, Int} + Default(TEXT("0"))) + EndObject,
				UK2Node_CallArrayFunction::StaticClass()},
			{"a name sort: its array by reference, the stable, lexical and order options advanced with their defaults",
				Getter(TEXT("K2Node_VariableGet_9"), TEXT("Names"), TEXT("CA000000000000000000000000000F01"), NameArray, TEXT("K2Node_CallFunction_9 CA000000000000000000000000000004")),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_9"), ArrayLibrary, TEXT("SortNameArray"), false) + TEXT("   AdvancedPinDisplay=Hidden\n")
					+ ImpurePins(TEXT("CA0000000000000000000000000000")) + LibrarySelf(TEXT("CA000000000000000000000000000003"), ArrayLibrary)
					+ EnginePin(TEXT("CA000000000000000000000000000004"), TEXT("TargetArray"), NameArray + FFields{Reference, LinkedTo(TEXT("K2Node_VariableGet_9 CA000000000000000000000000000F01"))})
					+ EnginePin(TEXT("CA000000000000000000000000000005"), TEXT("bStableSort"), FFields{Bool, Advanced} + Default(TEXT("false")))
					+ EnginePin(TEXT("CA000000000000000000000000000006"), TEXT("bLexicalSort"), FFields{Bool, Advanced} + Default(TEXT("false"), TEXT("true")))
					+ EnginePin(TEXT("CA000000000000000000000000000007"), TEXT("SortOrder"),
						FFields{Field(TEXT("PinType.PinCategory"), TEXT("\"byte\"")), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EArraySortOrder'\"")), Advanced}
							+ Default(TEXT("Descending"), TEXT("Ascending")))
					+ EndObject,
				UK2Node_CallFunction::StaticClass()},
			{"a curve table row: the data table call node, the result as execution pins, the curve table wired in",
				Getter(TEXT("K2Node_VariableGet_10"), TEXT("Curves"), TEXT("CB000000000000000000000000000F01"), {Object, SubObject(*ClassPath(TEXT("/Script/Engine.CurveTable")))},
					TEXT("K2Node_CallDataTableFunction_0 CB000000000000000000000000000005")),
				Head(TEXT("K2Node_CallDataTableFunction"), TEXT("K2Node_CallDataTableFunction_0"), TableLibrary, TEXT("EvaluateCurveTableRow"), false)
					+ TEXT("   bWantsEnumToExecExpansion=True\n")
					+ EnginePin(TEXT("CB000000000000000000000000000001"), TEXT("RowFound"), {Output, Exec})
					+ EnginePin(TEXT("CB000000000000000000000000000002"), TEXT("RowNotFound"), {Output, Exec})
					+ EnginePin(TEXT("CB000000000000000000000000000003"), TEXT("execute"), {Exec}) + LibrarySelf(TEXT("CB000000000000000000000000000004"), TableLibrary)
					+ EnginePin(TEXT("CB000000000000000000000000000005"), TEXT("CurveTable"),
						{Object, SubObject(*ClassPath(TEXT("/Script/Engine.CurveTable"))), LinkedTo(TEXT("K2Node_VariableGet_10 CB000000000000000000000000000F01"))})
					+ EnginePin(TEXT("CB000000000000000000000000000006"), TEXT("RowName"), FFields{Name} + Default(TEXT("Health"), TEXT("None")))
					+ EnginePin(TEXT("CB000000000000000000000000000007"), TEXT("InXY"), FFields{Real, Float} + Default(TEXT("2.5"), TEXT("0.0")))
					+ EnginePin(TEXT("CB000000000000000000000000000008"), TEXT("OutResult"),
						{Output, Field(TEXT("PinType.PinCategory"), TEXT("\"byte\"")), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Engine.EEvaluateCurveTableResult'\"")),
							Field(TEXT("DefaultValue"), TEXT("\"RowFound\"")), Hidden})
					+ EnginePin(TEXT("CB000000000000000000000000000009"), TEXT("OutXY"), FFields{Output, Real, Float} + Default(TEXT("0.0")))
					+ EnginePin(TEXT("CB00000000000000000000000000000A"), TEXT("ContextString"), FFields{String} + FFields{Field(TEXT("DefaultValue"), TEXT("\"Damage\""))})
					+ EndObject,
				UK2Node_CallDataTableFunction::StaticClass()},
			{"a data table's row names: a const table in, an array of names out",
				FString(),
				NodeTextTest::CallHead(TEXT("K2Node_CallFunction_11"), TableLibrary, TEXT("GetDataTableRowNames"), false) + ImpurePins(TEXT("CC0000000000000000000000000000"))
					+ LibrarySelf(TEXT("CC000000000000000000000000000003"), TableLibrary) + EnginePin(TEXT("CC000000000000000000000000000004"), TEXT("Table"), TablePin)
					+ EnginePin(TEXT("CC000000000000000000000000000005"), TEXT("OutRowNames"), {Output, Name, Array}) + EndObject,
				UK2Node_CallFunction::StaticClass()},
		};
	}

	/** The pasted node the call's text names. */
	UEdGraphNode* CallIn(const TSet<UEdGraphNode*>& Pasted, const FString& CallText)
	{
		// Adds 6, the length of Name=", to land on the first character of the name. Only the first
		// match is right, because MemberName and PinName further down end in the same letters.
		const int32 Start = CallText.Find(TEXT("Name=\""), ESearchCase::CaseSensitive) + 6;
		// The search begins at Start, behind the opening quote, and so finds the closing one. A
		// text with Name="K2Node_CallFunction_0" yields K2Node_CallFunction_0.
		const int32 End = CallText.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		return NodeTextTest::FindNamed(Pasted, *CallText.Mid(Start, End - Start));
	}
}

/** An Actor Blueprint with a map, a set, an array and a curve table for the calls to work on. */
class ContainerLibraryCallsTest : public testing::Test
{
protected:
	// A failed assertion here ends SetUp and keeps the test body from running, so the tests can
	// use Blueprint and Graph without checking them again.
	void SetUp() override
	{
		using namespace ContainerLibraryCalls;
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Containers"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
		// MakeTestPinType sets the key type only. The value type is filled in on the next line,
		// which gives a map of names to ints.
		FEdGraphPinType Scores = MakeTestPinType(K2::PC_Name, NAME_None, nullptr, EPinContainerType::Map);
		Scores.PinValueType.TerminalCategory = K2::PC_Int;
		// Scores, Labels, Names and Curves are the names that the getters ask for, both in the
		// pasted texts and in the wiring test. Renaming one here breaks those getters.
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Scores"), Scores));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Labels"), MakeTestPinType(K2::PC_Name, NAME_None, nullptr, EPinContainerType::Set)));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Names"), MakeTestPinType(K2::PC_Name, NAME_None, nullptr, EPinContainerType::Array)));
		// FindObject only finds classes that are already loaded, hence the check before the class
		// becomes the type of a variable.
		UClass* CurveTable = FindObject<UClass>(nullptr, TEXT("/Script/Engine.CurveTable"));
		ASSERT_NE(CurveTable, nullptr);
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Curves"), MakeTestPinType(K2::PC_Object, NAME_None, CurveTable)));
	}

	// Every test makes its Blueprint under this same path, so the package has to go before the
	// next SetUp.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_Containers")); }

	// Being a member, the project exists before SetUp runs and is destroyed after TearDown, so it
	// outlives the Blueprint made within it.
	FScopedTestProject Project;
	// Both pointers are set in SetUp and are meant for use only until TearDown unloads the
	// package.
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

// Pastes each row and exports the call again. A pin that is lost, gets another type or drops its
// link on the way shows up as a difference between the two sets of records.
TEST_F(ContainerLibraryCallsTest, PastedContainerAndTableCallsKeepEveryPinRecordAndTheTypesOfTheirWires)
{
	using namespace ContainerLibraryCalls;
	for (const FTextCase& Case : ContainerCallTexts())
	{
		SCOPED_TRACE(Case.Why);
		// Getters and call go in as one text, so that the links between them can be resolved
		// within a single paste. All rows land in the same graph, one after the other.
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Case.Getters + Case.Call);
		UEdGraphNode* Node = CallIn(Pasted, Case.Call);
		// Ends the whole test at the first row whose call is not found, since the checks below use
		// the node.
		ASSERT_NE(Node, nullptr);
		EXPECT_STREQ(TCHAR_TO_UTF8(*Node->GetClass()->GetName()), TCHAR_TO_UTF8(*Case.NodeClass->GetName()));
		// The cast holds for all three node classes in the table, because the array and data table
		// nodes derive from the plain call node.
		EXPECT_NE(CastChecked<UK2Node_CallFunction>(Node)->GetTargetFunction(), nullptr) << "the call finds its function";
		// Only the call is exported, without its getters, yet its link to a getter still has to
		// appear in the record. An empty description means that the records agree.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Case.Call), RecordsOf(NodeTextTest::ExportText({Node}))))), "");
	}
}

namespace ContainerLibraryCalls
{
	/** "category[ => value category][ {container}]" of a pin: what a wire gives a container call's pins. */
	FString DescribeType(const UEdGraphPin* Pin)
	{
		// A map of names to ints reads "name => int", a set of names "name {}", an array "name []"
		// and a single name just "name". A pin has one container type at most, so a map gets no
		// suffix.
		const FEdGraphPinType& Type = Pin->PinType;
		FString Text = Type.PinCategory.ToString();
		if (Type.IsMap())
		{
			Text += TEXT(" => ") + Type.PinValueType.TerminalCategory.ToString();
		}
		return Text + (Type.IsArray() ? TEXT(" []") : Type.IsSet() ? TEXT(" {}") : TEXT(""));
	}

	/** The types of the named pins of a node, one after the other. */
	FString DescribeTypes(const UEdGraphNode* Node, std::initializer_list<const TCHAR*> PinNames)
	{
		TArray<FString> Types;
		for (const TCHAR* PinName : PinNames)
		{
			// FindPinChecked stops the run on a name the node does not have, so a missing pin
			// cannot pass as an empty type.
			Types.Add(DescribeType(Node->FindPinChecked(PinName)));
		}
		return FString::Join(Types, TEXT(", "));
	}

	/** Every function a library declares for Blueprints. */
	TArray<const UFunction*> FunctionsOf(const TCHAR* Library)
	{
		TArray<const UFunction*> Functions;
		// ExcludeSuper leaves out functions inherited from parent classes, which would otherwise
		// be counted once for each library and spoil the total in the last test.
		for (TFieldIterator<UFunction> It(FindObject<UClass>(nullptr, Library), EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			Functions.Add(*It);
		}
		return Functions;
	}
}

// Follows the types of real nodes as wires come and go: a whole map wired in, the wire broken, a
// key wired alone, and a set wired to the second operand. The steps on Add build on each other, so
// their order matters.
TEST_F(ContainerLibraryCallsTest, ContainerPinsTakeTheTypeOfTheirWireAndGoBackToWildcardsWhenItIsBroken)
{
	using namespace ContainerLibraryCalls;
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	// Places a call by hand. The function has to be set before ReconstructNode, which makes the
	// pins from it.
	auto PlaceCall = [this](const TCHAR* Library, const TCHAR* Function)
	{
		UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(AddTestNode(Graph, UK2Node_CallFunction::StaticClass()));
		Call->SetFromFunction(FindObject<UClass>(nullptr, Library)->FindFunctionByName(Function));
		Call->ReconstructNode();
		return Call;
	};
	// Hides the text helper of the same name. This one places a real getter node and returns its
	// value pin, which bears the variable's name.
	auto Getter = [this](const TCHAR* Variable)
	{
		UK2Node_VariableGet* Get = Cast<UK2Node_VariableGet>(AddTestNode(Graph, UK2Node_VariableGet::StaticClass()));
		Get->VariableReference.SetSelfMember(Variable);
		Get->ReconstructNode();
		return Get->FindPinChecked(Variable);
	};

	UK2Node_CallFunction* Add = PlaceCall(MapLibrary, TEXT("Map_Add"));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTypes(Add, {TEXT("TargetMap"), TEXT("Key"), TEXT("Value")}))), "wildcard => wildcard, wildcard, wildcard");
	UEdGraphPin* Scores = Getter(TEXT("Scores"));
	// The map's key type goes to Key and its value type to Value, so one wire settles all three
	// pins.
	ASSERT_TRUE(Schema->TryCreateConnection(Scores, Add->FindPinChecked(TEXT("TargetMap"))));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTypes(Add, {TEXT("TargetMap"), TEXT("Key"), TEXT("Value")}))), "name => int, name, int");
	// The argument asks for the nodes at both ends to be notified. The call node needs that notice
	// to turn its pins back into wildcards.
	Scores->BreakAllPinLinks(true);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTypes(Add, {TEXT("TargetMap"), TEXT("Key"), TEXT("Value")}))), "wildcard => wildcard, wildcard, wildcard") << "unwired, any map again";

	// A key wired alone types the map's keys; its values stay open.
	UK2Node_CallFunction* Find = PlaceCall(MapLibrary, TEXT("Map_Find"));
	// The refused wire must leave Key unlinked and still a wildcard, or the bool wired to it next
	// would not decide the type.
	ASSERT_TRUE(Schema->TryCreateConnection(Getter(TEXT("Names"))->GetOwningNode()->FindPinChecked(TEXT("Names")), Add->FindPinChecked(TEXT("Key"))) == false)
		<< "an array is not a key";
	// ReturnValue of Map_Find is a bool, a type that Scores does not use, so the result below
	// cannot be a leftover from the earlier wire.
	ASSERT_TRUE(Schema->TryCreateConnection(Find->FindPinChecked(TEXT("ReturnValue")), Add->FindPinChecked(TEXT("Key"))));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTypes(Add, {TEXT("TargetMap"), TEXT("Key"), TEXT("Value")}))), "bool => wildcard, bool, wildcard");

	// Any pin of a set group decides for the others: here the second operand of a union.
	UK2Node_CallFunction* Union = PlaceCall(SetLibrary, TEXT("Set_Union"));
	ASSERT_TRUE(Schema->TryCreateConnection(Getter(TEXT("Labels")), Union->FindPinChecked(TEXT("B"))));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTypes(Union, {TEXT("A"), TEXT("B"), TEXT("Result")}))), "name {}, name {}, name {}");
	// Remaking the node builds its pins anew from the function, where they are wildcards. The
	// types must therefore be carried over or worked out again from the wire on B.
	Union->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTypes(Union, {TEXT("A"), TEXT("B"), TEXT("Result")}))), "name {}, name {}, name {}") << "the types are kept when the node is made again";
}

// Compiles one Blueprint in three states: fully wired, with the map add's map unplugged, and with
// an editor function put in the place of the map add. Each state is made from the one before, so
// the steps cannot be reordered.
TEST_F(ContainerLibraryCallsTest, WiredContainerCallsCompileCleanlyAndUnwiredOnesGetTheEnginesErrors)
{
	using namespace ContainerLibraryCalls;
	// Rows 0, 4 and 10 are used below. Their execution pins have no links in the table, so those
	// are added to the text before pasting, at both ends of each wire.
	const TArray<FTextCase> Texts = ContainerCallTexts();
	// Begin Play runs the wired map add, set add and curve table row one after the other.
	const FString Event = NodeTextTest::EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"))
		+ EnginePin(TEXT("D0000000000000000000000000000001"), TEXT("then"), {Output, Exec, LinkedTo(TEXT("K2Node_CallFunction_0 C1000000000000000000000000000001"))}) + EndObject;
	// The pattern must equal the record's text exactly. Replace leaves the text alone without any
	// notice when nothing matches, so the counts after the paste are there to check the wiring.
	FString Chain = Texts[0].Call.Replace(TEXT("PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\","),
		TEXT("PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_CallFunction_4 C5000000000000000000000000000001,),"));
	// The record of an input pin has no Direction field, so this pattern is shorter than the one
	// for then.
	Chain = Chain.Replace(TEXT("PinName=\"execute\",PinType.PinCategory=\"exec\","),
		TEXT("PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_Event_0 D0000000000000000000000000000001,),"));
	FString SetAdd = Texts[4].Call.Replace(TEXT("PinName=\"execute\",PinType.PinCategory=\"exec\","),
		TEXT("PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_CallFunction_0 C1000000000000000000000000000002,),"));
	// This link ends at the id with 03, not 01, because the table node does not use ImpurePins:
	// its first two pins are RowFound and RowNotFound, and execute comes third.
	SetAdd = SetAdd.Replace(TEXT("PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\","),
		TEXT("PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_CallDataTableFunction_0 CB000000000000000000000000000003,),"));
	// RowFound and RowNotFound stay unlinked, so the chain ends with this node.
	const FString Row = Texts[10].Call.Replace(TEXT("PinName=\"execute\",PinType.PinCategory=\"exec\","),
		TEXT("PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_CallFunction_4 C5000000000000000000000000000002,),"));
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Event + Texts[0].Getters + Chain + Texts[4].Getters + SetAdd + Texts[10].Getters + Row);
	// One event, three getters and three calls.
	ASSERT_EQ(Pasted.Num(), 7);
	// The event leads to the map add, that to the set add and that to the table row, which makes
	// three execution links. With one getter wire for each call there are six links, and so twelve
	// ends.
	EXPECT_EQ(NodeTextTest::LinkEnds(Pasted), 12) << "three links of data and three of execution, each seen from both ends";
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);

	// Run from the event, an unwired map add cannot know its types, nor take a map to add to: its types are checked as its
	// function is precompiled, the map's own value as its nets are registered.
	UEdGraphNode* Add = NodeTextTest::FindNamed(Pasted, TEXT("K2Node_CallFunction_0"));
	// Only the data wire goes. The call stays in the chain behind Begin Play, and so the compiler
	// still has to deal with it.
	GetDefault<UEdGraphSchema_K2>()->BreakPinLinks(*Add->FindPinChecked(TEXT("TargetMap")), true);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeTypes(Add, {TEXT("TargetMap"), TEXT("Key"), TEXT("Value")}))), "wildcard => wildcard, wildcard, wildcard");
	// One message comes for each of the three wildcard pins and a last one for the missing map;
	// the other two calls add none. The doubled spaces, and those inside the quotes around Target
	// Map, come from the log joining the parts of a message with a space.
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)),
		"The type of  Target Map  is undetermined.  Connect something to  Add  to imply a specific type.\n"
		"The type of  Key  is undetermined.  Connect something to  Add  to imply a specific type.\n"
		"The type of  Value  is undetermined.  Connect something to  Add  to imply a specific type.\n"
		"The current value of the ' Target Map ' pin is invalid: Map inputs (like 'Target Map') must have an input wired into them (try connecting a MakeMap node).");
	EXPECT_EQ(Blueprint->Status, BS_Error);

	// A table function the editor build alone declares cannot run in an Actor.
	UEdGraphPin* BeginPlay = Add->FindPinChecked(K2::PN_Execute)->LinkedTo[0];
	// Frees the event's pin for the next call. The set add and the table row lose what ran them,
	// and they add nothing to the message expected below.
	Add->DestroyNode();
	UK2Node_CallFunction* Remove = Cast<UK2Node_CallFunction>(AddTestNode(Graph, UK2Node_CallFunction::StaticClass()));
	Remove->SetFromFunction(FindObject<UClass>(nullptr, TableLibrary)->FindFunctionByName(TEXT("RemoveDataTableRow")));
	Remove->ReconstructNode();
	ASSERT_TRUE(GetDefault<UEdGraphSchema_K2>()->TryCreateConnection(BeginPlay, Remove->FindPinChecked(K2::PN_Execute)));
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)),
		"Cannot use the editor function \"RemoveDataTableRow\" in this runtime Blueprint. Only for use in Editor Utility Blueprints and Blutilities.");
}

// Walks through all functions of the four libraries, so one that the engine adds or changes is
// noticed here even if the table has no row for it.
TEST_F(ContainerLibraryCallsTest, EveryFunctionOfTheLibrariesIsPlacedAsItsNodeAndCompilesWhereTheEngineAllowsIt)
{
	using namespace ContainerLibraryCalls;
	// Maps each function to the palette entry that places it, so that the loop below can look up
	// what is on offer by function.
	TMap<const UFunction*, UBlueprintNodeSpawner*> Offered;
	for (const TCHAR* Library : {ArrayLibrary, MapLibrary, SetLibrary, TableLibrary})
	{
		// The action database files its entries under the class that declares them. FindChecked
		// stops the run if a library has no entry at all.
		for (UBlueprintNodeSpawner* Spawner : FBlueprintActionDatabase::Get().GetAllActions().FindChecked(FObjectKey(FindObject<UClass>(nullptr, Library))))
		{
			// Entries of other kinds filed under the class have no function to look up and are
			// passed over.
			if (const UBlueprintFunctionNodeSpawner* FunctionSpawner = Cast<UBlueprintFunctionNodeSpawner>(Spawner))
			{
				Offered.Add(FunctionSpawner->GetFunction(), Spawner);
			}
		}
	}
	int32 NumFunctions = 0;
	TArray<FString> EditorFunctions;
	for (const TCHAR* Library : {ArrayLibrary, MapLibrary, SetLibrary, TableLibrary})
	{
		for (const UFunction* Function : FunctionsOf(Library))
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*Function->GetName()));
			++NumFunctions;
			// This metadata decides what the palette should offer, and the comparison below works
			// both ways: an internal function that is offered fails just like a public one that is
			// missing.
			const bool bInternal = Function->HasMetaData(TEXT("BlueprintInternalUseOnly"));
			UBlueprintNodeSpawner* const* Spawner = Offered.Find(Function);
			EXPECT_EQ(Spawner != nullptr, !bInternal) << "the palette offers what is not for the engine's own use";
			// The order counts: a function with DataTablePin gets the table node even if it has
			// ArrayParm as well, and one with neither gets the plain call node.
			UClass* Expected = Function->HasMetaData(TEXT("DataTablePin")) ? UK2Node_CallDataTableFunction::StaticClass()
				: Function->HasMetaData(TEXT("ArrayParm"))					   ? UK2Node_CallArrayFunction::StaticClass()
																			   : UK2Node_CallFunction::StaticClass();
			// A palette entry returns a node already set up for its function. An internal function
			// has no entry, so its node is added bare and gets function and pins further down.
			UK2Node_CallFunction* Call = Spawner ? Cast<UK2Node_CallFunction>((*Spawner)->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D()))
												 : Cast<UK2Node_CallFunction>(AddTestNode(Graph, Expected));
			ASSERT_NE(Call, nullptr);
			// For functions on offer this checks the node class the palette entry chose. For the
			// internal ones it holds by construction, since Expected was used to make the node.
			EXPECT_EQ(Call->GetClass(), Expected);
			if (!Spawner)
			{
				Call->SetFromFunction(Function);
				Call->ReconstructNode();
			}
			EXPECT_EQ(Call->GetTargetFunction(), Function);
			if (Function->HasAnyFunctionFlags(FUNC_EditorOnly))
			{
				EditorFunctions.Add(Function->GetName());
			}
		}
	}
	// One term for each library, 80 functions in all. The numbers follow the engine's libraries,
	// so a function added or removed there changes them.
	EXPECT_EQ(NumFunctions, 32 + 13 + 16 + 19);
	// Placed without wires, nothing runs them: the compiler leaves them out, whatever their types.
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	// These ten are in the graph that has just compiled without a message. The error of the test
	// before appears only once such a call is run from an event.
	EXPECT_EQ(EditorFunctions.Num(), 10) << "the table functions the editor build alone declares";
}
