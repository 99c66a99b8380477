/*
 * Checks that Blueprint nodes from several editor modules survive a paste from text, a copy back
 * to text and a compile. SetUp gives each test a fresh Actor Blueprint with the two input actions
 * and two variables that the fixture text refers to, and TearDown unloads those packages again.
 * Most tests follow one path: text is imported into the event graph, the resulting nodes are
 * looked up by name, and their titles, pins and links are compared with tables of expected
 * strings. The others place nodes directly or through the action menu and then change what they
 * refer to. The import must come after SetUp's assets exist, since node titles and pin types are
 * derived from them.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_MakeStruct.h"
#include "K2Node_StructMemberGet.h"
#include "K2Node_StructMemberSet.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "NodeTextTestUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/Package.h"
#include "UObject/PropertyPortFlags.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	/** A pin as "<direction> <name>: <category>[/<sub-category>][ <type object>]", e.g. "out ActionValue: struct Vector2D". */
	FString DescribeFurtherNodePin(const UEdGraphPin* Pin)
	{
		const FEdGraphPinType& Type = Pin->PinType;
		FString Text = FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Type.PinCategory.ToString();
		// A category without a sub-category prints no slash, so a bool pin ends in ": bool" while
		// a double ends in ": real/double".
		if (!Type.PinSubCategory.IsNone())
		{
			Text += TEXT("/") + Type.PinSubCategory.ToString();
		}
		// The type object is held weakly, so this is null both for plain types and for an object
		// that is gone; either way the name is left out. The short name keeps the tables readable:
		// "object AnimMontage" rather than the full path.
		if (const UObject* Object = Type.PinSubCategoryObject.Get())
		{
			Text += TEXT(" ") + Object->GetName();
		}
		return Text;
	}

	// Joins the pins in the order of the node's own array, with no line break after the last.
	// Comparing the whole string therefore catches a missing, extra, retyped or reordered pin at
	// once. A node without pins gives an empty string.
	FString DescribeFurtherNodePins(const UEdGraphNode* Node)
	{
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			Lines.Add(DescribeFurtherNodePin(Pin));
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	// Relies on pasted nodes keeping the names written in the text, which is how the tables refer
	// to them. The comparison ignores case, as FString's == does, and the result is null when
	// nothing matches.
	UEdGraphNode* FindFurtherPastedNode(const TSet<UEdGraphNode*>& Nodes, const FString& Name)
	{
		for (UEdGraphNode* Node : Nodes)
		{
			if (Node->GetName() == Name)
			{
				return Node;
			}
		}
		return nullptr;
	}
}

/** Node classes of the input and gameplay tag modules, the animation and material libraries and the compiler, pasted as the editor wrote them. */
class FurtherNodeClassesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Has to come first: the input action and montage classes below are looked up with
		// FindObject, which finds classes already in memory and loads nothing.
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(BlueprintPackage, AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		ASSERT_NE(Graph, nullptr);
		// The value types decide what the tests expect later: Boolean makes the ActionValue pin of
		// the IA_Jump event a bool, and Axis2D makes the one of the IA_Move getter a Vector2D.
		ASSERT_TRUE(MakeInputAction(TEXT("/Game/Input/IA_Jump"), TEXT("Boolean")));
		ASSERT_TRUE(MakeInputAction(TEXT("/Game/Input/IA_Move"), TEXT("Axis2D")));
		UClass* Montage = FindObject<UClass>(nullptr, TEXT("/Script/Engine.AnimMontage"));
		// MontageRef and Spot are the names the fixture's variable getter and struct member nodes
		// use. MontageRef is a soft reference, so that the converter node has something to
		// resolve.
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("MontageRef"), MakeTestPinType(K2::PC_SoftObject, NAME_None, Montage)));
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Spot"), MakeTestPinType(K2::PC_Struct, NAME_None, TBaseStructure<FVector>::Get())));
		// Compiling turns the two new variables into properties of the generated class, where
		// nodes that refer to them look them up.
		FKismetEditorUtilities::CompileBlueprint(Blueprint);
	}

	void TearDown() override
	{
		// Every test builds packages under the same names, so they are unloaded here to let the
		// next SetUp start from nothing.
		UnloadTestPackage(BlueprintPackage);
		UnloadTestPackage(TEXT("/Game/Input/IA_Jump"));
		UnloadTestPackage(TEXT("/Game/Input/IA_Move"));
	}

	/** An input action asset of the Enhanced Input plug-in whose value is of ValueType ("Boolean", "Axis2D", ...). */
	static bool MakeInputAction(const TCHAR* PackageName, const TCHAR* ValueType)
	{
		UClass* ActionClass = FindObject<UClass>(nullptr, TEXT("/Script/EnhancedInput.InputAction"));
		// A class that is not loaded, or one without a ValueType property, ends in false before a
		// package is created, and SetUp's assertion then stops the test.
		const FProperty* ValueTypeProperty = ActionClass ? ActionClass->FindPropertyByName(TEXT("ValueType")) : nullptr;
		if (!ValueTypeProperty)
		{
			return false;
		}
		UPackage* Package = CreatePackage(PackageName);
		// The asset takes the last part of the package path as its name, so "/Game/Input/IA_Jump"
		// holds "IA_Jump.IA_Jump", the path that node text writes. RF_Public lets other packages
		// refer to it, and RF_Standalone keeps it from garbage collection while nothing does.
		UObject* Action = NewObject<UObject>(Package, ActionClass, FName(*FPaths::GetBaseFilename(PackageName)), RF_Public | RF_Standalone);
		// The value is set by its text through reflection, so the plug-in's header is not needed.
		// ImportText returns null for text it cannot read, which makes a misspelt value type a
		// failure of SetUp.
		return ValueTypeProperty->ImportText_InContainer(ValueType, Action, Action, PPF_None) != nullptr;
	}

	FString LoadFurtherFixture(const TCHAR* Name) const
	{
		FString Text;
		// The load result is not looked at: a fixture that cannot be read gives an empty string,
		// which the callers notice through their checks on the pasted nodes.
		FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D"), Name));
		return Text;
	}

	/** Node text the editor wrote in the project whose Blueprint was /Game/Tests/BP_Input5, as it names this test's Blueprint instead. */
	static FString InThisProject(const FString& Text)
	{
		// The quotes are part of the match, so a complete reference to the generated class is
		// replaced and other mentions of BP_Input5 stay as they are. The new path must agree with
		// BlueprintPackage.
		return Text.Replace(TEXT("'/Game/Tests/BP_Input5.BP_Input5_C'"), TEXT("'/Game/BP_FurtherNodes.BP_FurtherNodes_C'"), ESearchCase::CaseSensitive);
	}

	// Compiles into a results log of its own and returns one line per message, whatever its
	// severity. An empty string thus means that the compiler reported neither errors nor warnings
	// nor notes.
	FString CompileMessages()
	{
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			Lines.Add(Message->ToText().ToString());
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	// Used by SetUp and TearDown; InThisProject spells out the same path with its class name, so
	// the two have to change together.
	static constexpr const TCHAR* BlueprintPackage = TEXT("/Game/BP_FurtherNodes");
	// As a member it is constructed before SetUp and destroyed after TearDown, so the project is
	// in place for as long as the test packages are.
	FScopedTestProject Project;
	// Set in SetUp and not to be used once TearDown has unloaded the package; the same holds for
	// Graph, which belongs to this Blueprint.
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

// Takes the fixture through the whole trip: import, comparison with the tables of nodes and links,
// export, and finally a compile.
TEST_F(FurtherNodeClassesTest, NodeTextTheEditorWroteForInputMontageAndUtilityNodesPastesWholeAndCompiles)
{
	// Created before the import so that the import's warnings are captured.
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	// Starts at -1 so that an import that never writes the count cannot pass for one that skipped
	// nothing.
	int32 Skipped = -1;
	const FString Fixture = LoadFurtherFixture(TEXT("EngineInputAndUtilityNodes.t3d"));
	// The text is imported as written, without InThisProject, because the warning about the
	// foreign class is part of what is tested.
	FEdGraphUtilities::ImportNodesFromText(Graph, Fixture, Imported, Skipped);
	// The getter's target names the class of the Blueprint the text came from, which this project does not have.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
	// Together with the total of one above, this pins down both the text of the warning and that
	// no other was logged.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Paste: K2Node_VariableGet_0: a pin field was not read: PinSubCategoryObject: Invalid object ")
												 TEXT("'/Script/Engine.BlueprintGeneratedClass'/Game/Tests/BP_Input5.BP_Input5_C''")),
		1);
	EXPECT_EQ(Skipped, 0);
	// Thirteen nodes are described in the table below; the fourteenth is K2Node_VariableGet_0,
	// which is checked through its link to the converter.
	ASSERT_EQ(Imported.Num(), 14) << "every block is a node";
	for (const UEdGraphNode* Node : Imported)
	{
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*(Node->GetName() + TEXT(".") + Pin->PinName.ToString())));
			// An orphaned pin is one kept from the text although the node's class does not make
			// it, so a flag here means that the node built different pins than the editor did.
			EXPECT_FALSE(Pin->bOrphanedPin) << "every pin the text names is one of the node's own";
			// The converter node has wildcard pins until something is wired into its input, so
			// this also shows that the pasted link from the getter gave it its type.
			EXPECT_NE(Pin->PinType.PinCategory, K2::PC_Wildcard);
		}
	}

	// One row per node, keyed by its name in the text. The pins are listed in the node's own
	// order, because they are compared as a single string. The case outputs of the gameplay tag
	// switch, Input.Jump and Input.Crouch, come from the tags stored in the text.
	const struct
	{
		const TCHAR* Node;
		const TCHAR* Class;
		const TCHAR* Title;
		const TCHAR* Pins;
	} Nodes[] = {
		{TEXT("K2Node_EnhancedInputAction_0"), TEXT("/Script/InputBlueprintNodes.K2Node_EnhancedInputAction"), TEXT("EnhancedInputAction IA_Jump"),
			TEXT("out Triggered: exec\nout Started: exec\nout Ongoing: exec\nout Canceled: exec\nout Completed: exec\nout ActionValue: bool\n"
				 "out ElapsedSeconds: real/double\nout TriggeredSeconds: real/double\nout InputAction: object InputAction")},
		{TEXT("K2Node_GetInputActionValue_0"), TEXT("/Script/InputBlueprintNodes.K2Node_GetInputActionValue"), TEXT("Get IA_Move"),
			TEXT("out ActionValue: struct Vector2D")},
		{TEXT("K2Node_InputDebugKey_0"), TEXT("/Script/InputBlueprintNodes.K2Node_InputDebugKey"), TEXT("Debug Key Space Bar"),
			TEXT("out Pressed: exec\nout Released: exec\nout ActionValue: struct InputActionValue\nout Key: struct Key")},
		{TEXT("K2Node_GetNumEnumEntries_0"), TEXT("/Script/BlueprintGraph.K2Node_GetNumEnumEntries"), TEXT("Get number of entries in EEndPlayReason"),
			TEXT("out ReturnValue: int")},
		{TEXT("K2Node_BitmaskLiteral_0"), TEXT("/Script/BlueprintGraph.K2Node_BitmaskLiteral"), TEXT("Make Bitmask"),
			TEXT("in Bitmask: int/bitmask\nout ReturnValue: int/bitmask")},
		{TEXT("K2Node_ConvertAsset_0"), TEXT("/Script/BlueprintGraph.K2Node_ConvertAsset"), TEXT("Resolve Soft Reference"),
			TEXT("in Input: softobject AnimMontage\nout Output: object AnimMontage")},
		{TEXT("K2Node_PlayMontage_0"), TEXT("/Script/AnimGraph.K2Node_PlayMontage"), TEXT("Play Montage"),
			TEXT("in execute: exec\nout then: exec\nout OnCompleted: exec\nout OnBlendOut: exec\nout OnInterrupted: exec\nout OnNotifyBegin: exec\n"
				 "out OnNotifyEnd: exec\nout NotifyName: name\nin InSkeletalMeshComponent: object SkeletalMeshComponent\nin MontageToPlay: object AnimMontage\n"
				 "in PlayRate: real/float\nin StartingPosition: real/float\nin StartingSection: name\nin bShouldStopAllMontages: bool")},
		{TEXT("K2Node_CallMaterialParameterCollectionFunction_0"), TEXT("/Script/BlueprintGraph.K2Node_CallMaterialParameterCollectionFunction"),
			TEXT("Set Scalar Parameter Value"),
			TEXT("in execute: exec\nout then: exec\nin self: object KismetMaterialLibrary\nin WorldContextObject: object Object\n"
				 "in Collection: object MaterialParameterCollection\nin ParameterName: name\nin ParameterValue: real/float")},
		{TEXT("K2Node_GetSubsystemFromPC_0"), TEXT("/Script/BlueprintGraph.K2Node_GetSubsystemFromPC"), TEXT("Get Enhanced Input Local Player Subsystem"),
			TEXT("in PlayerController: object PlayerController\nout ReturnValue: object EnhancedInputLocalPlayerSubsystem")},
		{TEXT("K2Node_StructMemberSet_0"), TEXT("/Script/BlueprintGraph.K2Node_StructMemberSet"), TEXT("Set members in Spot"),
			TEXT("in execute: exec\nout then: exec\nin X: real/double\nin Y: real/double\nin Z: real/double")},
		{TEXT("K2Node_StructMemberGet_0"), TEXT("/Script/BlueprintGraph.K2Node_StructMemberGet"), TEXT("Get members in Spot"),
			TEXT("out X: real/double\nout Y: real/double\nout Z: real/double")},
		{TEXT("K2Node_SetVariableOnPersistentFrame_0"), TEXT("/Script/BlueprintGraph.K2Node_SetVariableOnPersistentFrame"), TEXT("Set on Persistent Frame"),
			TEXT("in execute: exec\nout then: exec")},
		{TEXT("GameplayTagsK2Node_SwitchGameplayTag_0"), TEXT("/Script/GameplayTagsEditor.GameplayTagsK2Node_SwitchGameplayTag"), TEXT("Switch on Gameplay Tag"),
			TEXT("out Default: exec\nin execute: exec\nin Selection: struct GameplayTag\nin NotEqual_TagTag: object BlueprintGameplayTagLibrary\n"
				 "out Input.Jump: exec\nout Input.Crouch: exec")},
	};
	for (const auto& Expected : Nodes)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Expected.Node));
		const UEdGraphNode* Node = FindFurtherPastedNode(Imported, Expected.Node);
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(Node->GetClass()->GetPathName(), Expected.Class);
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Expected.Title);
		EXPECT_EQ(DescribeFurtherNodePins(Node), Expected.Pins);
	}

	// Covers execution and data links. The link from X of the getter to Y of the setter joins pins
	// of different names, so it cannot come about by matching names.
	const struct
	{
		const TCHAR* FromNode;
		const TCHAR* FromPin;
		const TCHAR* ToNode;
		const TCHAR* ToPin;
	} Links[] = {
		{TEXT("K2Node_EnhancedInputAction_0"), TEXT("Triggered"), TEXT("K2Node_PlayMontage_0"), TEXT("execute")},
		{TEXT("K2Node_EnhancedInputAction_0"), TEXT("Completed"), TEXT("K2Node_StructMemberSet_0"), TEXT("execute")},
		{TEXT("K2Node_InputDebugKey_0"), TEXT("Pressed"), TEXT("K2Node_CallMaterialParameterCollectionFunction_0"), TEXT("execute")},
		{TEXT("K2Node_VariableGet_0"), TEXT("MontageRef"), TEXT("K2Node_ConvertAsset_0"), TEXT("Input")},
		{TEXT("K2Node_ConvertAsset_0"), TEXT("Output"), TEXT("K2Node_PlayMontage_0"), TEXT("MontageToPlay")},
		{TEXT("K2Node_StructMemberGet_0"), TEXT("X"), TEXT("K2Node_StructMemberSet_0"), TEXT("Y")},
		{TEXT("K2Node_CallMaterialParameterCollectionFunction_0"), TEXT("then"), TEXT("GameplayTagsK2Node_SwitchGameplayTag_0"), TEXT("execute")},
	};
	for (const auto& Link : Links)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s -> %s.%s"), Link.FromNode, Link.FromPin, Link.ToNode, Link.ToPin)));
		const UEdGraphNode* From = FindFurtherPastedNode(Imported, Link.FromNode);
		const UEdGraphNode* To = FindFurtherPastedNode(Imported, Link.ToNode);
		ASSERT_TRUE(From && To);
		// The direction is part of the lookup because both struct member nodes have pins called X,
		// Y and Z, as outputs on one and as inputs on the other.
		const UEdGraphPin* FromPin = From->FindPin(Link.FromPin, EGPD_Output);
		UEdGraphPin* ToPin = To->FindPin(Link.ToPin, EGPD_Input);
		ASSERT_TRUE(FromPin && ToPin);
		// Compares the whole array, so a second link or a duplicate of the right one fails as well
		// as a missing one.
		EXPECT_EQ(FromPin->LinkedTo, TArray<UEdGraphPin*>{ToPin});
	}
	// The montage node's proxy members are its class's own defaults: the text leaves them out, as the copy does.
	const int32 MontageStart = Fixture.Find(TEXT("Begin Object Class=/Script/AnimGraph.K2Node_PlayMontage "), ESearchCase::CaseSensitive);
	// The search for the end starts at the montage block itself, since blocks before it have their
	// own "End Object". The end marker is not part of the piece cut out.
	const FString MontageBlock = Fixture.Mid(MontageStart, Fixture.Find(TEXT("End Object"), ESearchCase::CaseSensitive, ESearchDir::FromStart, MontageStart) - MontageStart);
	const FString Copied = NodeTextTest::ExportText({FindFurtherPastedNode(Imported, TEXT("K2Node_PlayMontage_0"))});
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribeNotWrittenBack(MontageBlock, Copied, {}))), "");
	// Every pin is written back as the editor wrote it, the getter's target typed by this Blueprint's class.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribePinsNotWrittenBack(InThisProject(Fixture), NodeTextTest::ExportText(Imported.Array())))), "");
	// Compiled last, so that the exports above describe the nodes as the paste left them. The
	// getter's foreign class, which cost a warning on import, must leave no message here.
	EXPECT_EQ(CompileMessages(), FString());
}

// The pasted text and the expected text come from one function and differ in the Started pin
// alone. Started goes in as shown and must come out as advanced again, while ElapsedSeconds goes
// in as shown and must stay so.
TEST_F(FurtherNodeClassesTest, AnInputActionEventShowsOnlyTriggeredAndKeepsTheOtherPinsTheUserBroughtOut)
{
	namespace P = PinRecords;
	// The field an exported pin carries once it has been taken out of the advanced view, as
	// opposed to P::Advanced.
	const TPair<FString, FString> Shown{TEXT("bAdvancedView"), TEXT("False")};
	// The user brought Started and the elapsed seconds out of the advanced view: the seconds stay out, the events follow the settings.
	const auto EventText = [&](const TPair<FString, FString>& StartedView)
	{
		// Only Started's view is a parameter. Triggered has no view field, and ElapsedSeconds is
		// written as shown in both uses, so the comparison below demands that it is kept.
		return FString(TEXT("Begin Object Class=/Script/InputBlueprintNodes.K2Node_EnhancedInputAction Name=\"K2Node_EnhancedInputAction_0\"\n"))
			+ TEXT("   InputAction=\"/Script/EnhancedInput.InputAction'/Game/Input/IA_Jump.IA_Jump'\"\n")
			+ TEXT("   AdvancedPinDisplay=Hidden\n")
			+ P::EnginePin(TEXT("E8000000000000000000000000000001"), TEXT("Triggered"), {P::Output, P::Exec})
			+ P::EnginePin(TEXT("E8000000000000000000000000000002"), TEXT("Started"), {P::Output, P::Exec, StartedView})
			+ P::EnginePin(TEXT("E8000000000000000000000000000003"), TEXT("Ongoing"), {P::Output, P::Exec, P::Advanced})
			+ P::EnginePin(TEXT("E8000000000000000000000000000004"), TEXT("Canceled"), {P::Output, P::Exec, P::Advanced})
			+ P::EnginePin(TEXT("E8000000000000000000000000000005"), TEXT("Completed"), {P::Output, P::Exec, P::Advanced})
			+ P::EnginePin(TEXT("E8000000000000000000000000000006"), TEXT("ActionValue"), P::operator+(P::FFields{P::Output, P::Bool}, P::Default(TEXT("false"))))
			+ P::EnginePin(TEXT("E8000000000000000000000000000007"), TEXT("ElapsedSeconds"), {P::Output, P::Real, P::Double, Shown})
			+ P::EnginePin(TEXT("E8000000000000000000000000000008"), TEXT("TriggeredSeconds"), {P::Output, P::Real, P::Double, P::Advanced})
			+ P::EnginePin(TEXT("E8000000000000000000000000000009"), TEXT("InputAction"),
				{P::Output, P::Object, P::SubObject(*P::ClassPath(TEXT("/Script/EnhancedInput.InputAction"))), P::Field(TEXT("DefaultValue"), P::Quoted(TEXT("IA_Jump"))),
					P::Field(TEXT("DefaultObject"), P::Quoted(TEXT("/Game/Input/IA_Jump.IA_Jump"))), P::Advanced})
			+ TEXT("End Object\n");
	};
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, EventText(Shown));
	ASSERT_EQ(Pasted.Num(), 1);
	const FString Copied = NodeTextTest::ExportText(Pasted.Array());
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*P::DescribeDifferences(P::RecordsOf(EventText(P::Advanced)), P::RecordsOf(Copied)))), "");
	// The line breaks and the indentation are part of the match, so the setting has to stand on a
	// line of its own in the copied text.
	EXPECT_TRUE(Copied.Contains(TEXT("\n   AdvancedPinDisplay=Hidden\n"), ESearchCase::CaseSensitive));
}

TEST_F(FurtherNodeClassesTest, ALocalPlayerSubsystemTakesItsPlayerControllerFirstAndUnlabelled)
{
	namespace P = PinRecords;
	// Serves both as the input and as the expected output: the copied node must give back the same
	// pin records, PlayerController before Class and ReturnValue.
	const FString Text = FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_GetSubsystemFromPC Name=\"K2Node_GetSubsystemFromPC_0\"\n"))
		+ P::EnginePin(TEXT("E9100000000000000000000000000001"), TEXT("PlayerController"), {P::Object, P::SubObject(*P::ClassPath(TEXT("/Script/Engine.PlayerController")))})
		+ P::EnginePin(TEXT("E9100000000000000000000000000002"), TEXT("Class"),
			{P::Field(TEXT("PinType.PinCategory"), P::Quoted(TEXT("class"))), P::SubObject(*P::ClassPath(TEXT("/Script/Engine.Subsystem")))})
		+ P::EnginePin(TEXT("E9100000000000000000000000000003"), TEXT("ReturnValue"), {P::Output, P::Object, P::SubObject(*P::ClassPath(TEXT("/Script/Engine.LocalPlayerSubsystem")))})
		+ TEXT("End Object\n");
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 1);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*P::DescribeDifferences(P::RecordsOf(Text), P::RecordsOf(NodeTextTest::ExportText(Pasted.Array()))))), "");
}

TEST_F(FurtherNodeClassesTest, StructMemberNodesAreVariableNodesOfTheirStructureVariable)
{
	// Titled by the variable's name as written, renamed with it and removed with it; a Make names no variable and stays.
	UScriptStruct* Vector = TBaseStructure<FVector>::Get();
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("HomeSpot"), MakeTestPinType(K2::PC_Struct, NAME_None, Vector)));
	// The nodes below refer to HomeSpot as a member of the Blueprint itself, so the variable has
	// to be compiled into the class before they are reconstructed.
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	UK2Node_StructMemberGet* Get = AddTestNode<UK2Node_StructMemberGet>(Graph);
	UK2Node_StructMemberSet* Set = AddTestNode<UK2Node_StructMemberSet>(Graph);
	UK2Node_MakeStruct* Make = AddTestNode<UK2Node_MakeStruct>(Graph);
	for (UK2Node_StructOperation* Node : TArray<UK2Node_StructOperation*>{Get, Set, Make})
	{
		// The structure and the variable are set before ReconstructNode, which builds the pins
		// from them.
		Node->StructType = Vector;
		// Make gets the same structure but no variable, which makes it the control: neither the
		// rename nor the removal may touch it.
		if (Node != Make)
		{
			Node->VariableReference.SetSelfMember(TEXT("HomeSpot"));
		}
		Node->ReconstructNode();
	}
	// Puts title and tooltip into one string, since both are worded from the variable's name and
	// have to follow a rename together.
	const auto Describe = [](const UEdGraphNode* Node)
	{
		return std::string(TCHAR_TO_UTF8(*(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString() + TEXT(" | ") + Node->GetTooltipText().ToString())));
	};
	EXPECT_EQ(Describe(Get), "Get members in HomeSpot | Get member variables of HomeSpot");
	EXPECT_EQ(Describe(Set), "Set members in HomeSpot | Set member variables of HomeSpot");

	// This rewrites the references held by nodes and does not rename the Blueprint's variable, so
	// the new titles come from the nodes' own references.
	FBlueprintEditorUtils::ReplaceVariableReferences(Blueprint, TEXT("HomeSpot"), TEXT("Place"));
	EXPECT_EQ(Describe(Get), "Get members in Place | Get member variables of Place");
	EXPECT_EQ(Describe(Set), "Set members in Place | Set member variables of Place");
	// Removes by the new name, which works only if the rename above reached the references that
	// the search goes by.
	FBlueprintEditorUtils::RemoveVariableNodes(Blueprint, TEXT("Place"));
	// Just the pointers are compared from here on; the removed nodes are not read again.
	EXPECT_EQ(Graph->Nodes.Find(Get), INDEX_NONE);
	EXPECT_EQ(Graph->Nodes.Find(Set), INDEX_NONE);
	EXPECT_NE(Graph->Nodes.Find(Make), INDEX_NONE);
}

TEST_F(FurtherNodeClassesTest, ABlockOfAClassNoModuleDeclaresIsStillSkippedWithItsWarning)
{
	// InThisProject takes away the getter's warning about a foreign class, so the unknown block is
	// left as the one source of warnings. That block is added at the end, after the fourteen known
	// ones.
	const FString Text = InThisProject(LoadFurtherFixture(TEXT("EngineInputAndUtilityNodes.t3d")))
		+ TEXT("Begin Object Class=/Script/InputBlueprintNodes.K2Node_NoSuchInputNode Name=\"K2Node_NoSuchInputNode_0\"\n")
		+ TEXT("   NodeGuid=0A1B2C3D4E5F60718293A4B5C6D7E8F9\n")
		+ TEXT("End Object\n");
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	int32 Skipped = -1;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported, Skipped);
	// The unknown block is counted as skipped and does not stop the import: one skipped and
	// fourteen pasted account for all fifteen blocks.
	EXPECT_EQ(Skipped, 1);
	EXPECT_EQ(Imported.Num(), 14) << "the known blocks still paste";
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
				  TEXT("Paste: a block of unknown class '/Script/InputBlueprintNodes.K2Node_NoSuchInputNode' (K2Node_NoSuchInputNode_0) is skipped")),
		1);
}

// Both blocks hold nothing but a class, a name and a guid, so each node lacks what it would need
// to produce a value. The nodes must still paste, and the compile must stay silent about them.
TEST_F(FurtherNodeClassesTest, NodesMissingTheirSettingThatNothingReadsAreLeftOutOfTheCompile)
{
	// A pasted enum-entries node whose enumeration is gone, and a soft reference converter with nothing wired.
	const FString Text = FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_GetNumEnumEntries Name=\"K2Node_GetNumEnumEntries_0\"\n"))
		+ TEXT("   NodeGuid=1A1B2C3D4E5F60718293A4B5C6D7E8F9\n")
		+ TEXT("End Object\n")
		+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_ConvertAsset Name=\"K2Node_ConvertAsset_0\"\n")
		+ TEXT("   NodeGuid=2A1B2C3D4E5F60718293A4B5C6D7E8F9\n")
		+ TEXT("End Object\n");
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	ASSERT_EQ(Imported.Num(), 2);
	// Nothing reads either value: the compile leaves both out.
	EXPECT_EQ(CompileMessages(), FString());
}

TEST_F(FurtherNodeClassesTest, TheMenusOfferTheNewNodesAsTheEditorDoes)
{
	// Each row gives the class an entry must spawn, its label in the menu and the title of the
	// node it places.
	const struct
	{
		const TCHAR* NodeClass;
		const TCHAR* MenuName;
		const TCHAR* Title;
	} Cases[] = {
		{TEXT("/Script/BlueprintGraph.K2Node_GetNumEnumEntries"), TEXT("Get number of entries in EEndPlayReason"), TEXT("Get number of entries in EEndPlayReason")},
		{TEXT("/Script/BlueprintGraph.K2Node_BitmaskLiteral"), TEXT("Make Bitmask"), TEXT("Make Bitmask")},
		{TEXT("/Script/BlueprintGraph.K2Node_ConvertAsset"), TEXT("Resolve Soft Reference"), TEXT("Resolve Soft Reference")},
		{TEXT("/Script/BlueprintGraph.K2Node_GetSubsystemFromPC"), TEXT("Get Enhanced Input Local Player Subsystem"), TEXT("Get Enhanced Input Local Player Subsystem")},
		{TEXT("/Script/BlueprintGraph.K2Node_CallMaterialParameterCollectionFunction"), TEXT("Set Scalar Parameter Value"), TEXT("Set Scalar Parameter Value")},
		{TEXT("/Script/AnimGraph.K2Node_PlayMontage"), TEXT("Play Montage"), TEXT("Play Montage")},
		{TEXT("/Script/GameplayTagsEditor.GameplayTagsK2Node_SwitchGameplayTag"), TEXT("Switch on Gameplay Tag"), TEXT("Switch on Gameplay Tag")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
		const UClass* NodeClass = FindObject<UClass>(nullptr, Case.NodeClass);
		ASSERT_NE(NodeClass, nullptr);
		UBlueprintNodeSpawner* Found = nullptr;
		for (const auto& Pair : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Pair.Value)
			{
				// Class and label must both match. For "Set Scalar Parameter Value" this shows
				// that the entry spawns the special collection node and not a plain function call.
				// The first match is kept, and later ones are passed over.
				if (!Found && Spawner->NodeClass == NodeClass && Spawner->PrimeDefaultUiSpec().MenuName.ToString() == Case.MenuName)
				{
					Found = Spawner;
				}
			}
		}
		ASSERT_NE(Found, nullptr) << "the menu offers the entry";
		// Places the node through the spawner, as choosing the entry in the menu would, at the
		// graph's origin and with nothing bound to it.
		UEdGraphNode* Node = Found->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D::ZeroVector);
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Case.Title);
	}
}

TEST_F(FurtherNodeClassesTest, ChoosingTheTagsOfASwitchOnGameplayTagNamesItsOutputsAfterThem)
{
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, LoadFurtherFixture(TEXT("EngineInputAndUtilityNodes.t3d")), Imported);
	UEdGraphNode* Switch = FindFurtherPastedNode(Imported, TEXT("GameplayTagsK2Node_SwitchGameplayTag_0"));
	ASSERT_NE(Switch, nullptr);
	// The tag list is reached by reflection, because the node's class is known here by its name in
	// the text alone.
	FProperty* PinTags = Switch->GetClass()->FindPropertyByName(TEXT("PinTags"));
	ASSERT_NE(PinTags, nullptr);
	// Reads the pins afresh on each call, so it can be used after every change of the tags.
	// Default is left out because it is not a case.
	const auto CaseNames = [Switch]()
	{
		TArray<FString> Names;
		for (const UEdGraphPin* Pin : Switch->Pins)
		{
			if (Pin->Direction == EGPD_Output && Pin->PinName != TEXT("Default"))
			{
				Names.Add(Pin->PinName.ToString());
			}
		}
		return std::string(TCHAR_TO_UTF8(*FString::Join(Names, TEXT(","))));
	};
	// The rows run in order on the same node, so the second starts from the two cases the first
	// left behind. Its three entries keep Input.Jump, and the two empty tags take Case_0 and
	// Case_1 in turn.
	const struct
	{
		const char* Why;
		const TCHAR* Tags;
		const char* Outputs;
	} Cases[] = {
		{"a tag chosen for a case renames its output", TEXT("((TagName=\"Input.Jump\"),(TagName=\"Input.Land\"))"), "Input.Jump,Input.Land"},
		{"a case whose tag is cleared takes the first free case name", TEXT("((TagName=\"Input.Jump\"),(TagName=\"\"),(TagName=\"\"))"), "Input.Jump,Case_0,Case_1"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// As the details panel sets the list and tells the node.
		ASSERT_NE(PinTags->ImportText_InContainer(Case.Tags, Switch, Switch, PPF_None), nullptr);
		FPropertyChangedEvent Changed(PinTags);
		// Writing the property by reflection tells the node nothing; this notification is what
		// makes it rename and rebuild its outputs.
		Switch->PostEditChangeProperty(Changed);
		EXPECT_EQ(CaseNames(), Case.Outputs);
		const FString Written = NodeTextTest::ExportText({Switch});
		TArray<FString> Names;
		// The expected outputs are split again at the commas to check the stored names one by one.
		// In the second row, index 1 must be written as PinNames(1)="Case_0".
		FString(UTF8_TO_TCHAR(Case.Outputs)).ParseIntoArray(Names, TEXT(","));
		for (int32 Index = 0; Index < Names.Num(); ++Index)
		{
			EXPECT_TRUE(Written.Contains(FString::Printf(TEXT("   PinNames(%d)=\"%s\"\n"), Index, *Names[Index]), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Written);
		}
	}
}

TEST_F(FurtherNodeClassesTest, ASoftReferenceConverterIsTypedByWhatIsWiredIntoItsInputAlone)
{
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	// Written with types but pasted with nothing wired in: untyped again, as the editor makes it once it is in place.
	const FString Text = FString(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_ConvertAsset Name=\"K2Node_ConvertAsset_0\"\n"))
		+ TEXT("   CustomProperties Pin (PinId=3A1B2C3D4E5F60718293A4B5C6D7E8F9,PinName=\"Input\",PinType.PinCategory=\"softobject\",")
		+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.Class'/Script/Engine.AnimMontage'\",)\n")
		+ TEXT("   CustomProperties Pin (PinId=4A1B2C3D4E5F60718293A4B5C6D7E8F9,PinName=\"Output\",Direction=\"EGPD_Output\",PinType.PinCategory=\"object\",")
		+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.Class'/Script/Engine.AnimMontage'\",)\n")
		+ TEXT("End Object\n");
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	ASSERT_EQ(Imported.Num(), 1);
	UEdGraphNode* Resolve = Imported.Array()[0];
	// The AnimMontage types written in the text are gone, because no link backs them.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeFurtherNodePins(Resolve))), "in Input: wildcard\nout Output: wildcard");

	// A soft reference wired in is resolved to the hard one; that hard one wired into another converter is made soft.
	UK2Node_VariableGet* Getter = AddTestNode<UK2Node_VariableGet>(Graph, -300, 0);
	// The reference has to be set before the pins are allocated, since the getter's output is
	// named after the variable and is looked up by that name below.
	Getter->VariableReference.SetSelfMember(TEXT("MontageRef"));
	Getter->AllocateDefaultPins();
	// Connecting through the schema also notifies the nodes, which is what lets the converter take
	// its type from the new link.
	ASSERT_TRUE(Schema->TryCreateConnection(Getter->FindPinChecked(TEXT("MontageRef")), Resolve->FindPinChecked(TEXT("Input"))));
	// A second node of the same class, whose direction is decided by what it is given. It is wired
	// after the first converter, whose output is by then a hard AnimMontage reference.
	UEdGraphNode* Make = AddTestNode(Graph, Resolve->GetClass(), 300, 0);
	ASSERT_TRUE(Schema->TryCreateConnection(Resolve->FindPinChecked(TEXT("Output")), Make->FindPinChecked(TEXT("Input"))));
	// The same class shows two titles: a soft input gives "Resolve Soft Reference" with a hard
	// output, and a hard input gives "Make Soft Reference" with a soft one.
	const struct
	{
		const UEdGraphNode* Node;
		const char* Title;
		const char* Pins;
	} Cases[] = {
		{Resolve, "Resolve Soft Reference", "in Input: softobject AnimMontage\nout Output: object AnimMontage"},
		{Make, "Make Soft Reference", "in Input: object AnimMontage\nout Output: softobject AnimMontage"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Case.Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), Case.Title);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeFurtherNodePins(Case.Node))), Case.Pins);
	}

	// Only the input types the node: with the soft reference unwired, both sides are wildcards again.
	Schema->BreakPinLinks(*Resolve->FindPinChecked(TEXT("Input")), true);
	// The link that was broken is the one on the input; having had its output wired to the second
	// converter does not keep this node typed.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeFurtherNodePins(Resolve))), "in Input: wildcard\nout Output: wildcard");
}
