/*
 * Exercises the Blueprint node that reads an analog key's current value, from the palette entry
 * through its pins to the compiler. One test spawns the getter through the action database,
 * changes its key and compiles it with a key that is no axis. The other pastes node text from a
 * fixture file and checks that it links, exports again and compiles without messages. Both work in
 * the event graph of an Actor Blueprint that SetUp gives a "Steer" variable, and both compile
 * through CompileMessages.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "InputCoreTypes.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_GetInputAxisKeyValue.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	// Searches the actions registered under the getter's node class and returns the first whose
	// menu name matches, or null when none does.
	UBlueprintNodeSpawner* FindAxisValueSpawner(const FString& MenuName)
	{
		// Find gives a null pointer when nothing is registered for the class; the loop below then
		// runs over an empty list.
		const FBlueprintActionDatabase::FActionList* Actions =
			FBlueprintActionDatabase::Get().GetAllActions().Find(FObjectKey(UK2Node_GetInputAxisKeyValue::StaticClass()));
		for (UBlueprintNodeSpawner* Spawner : Actions ? *Actions : FBlueprintActionDatabase::FActionList())
		{
			if (Spawner->PrimeDefaultUiSpec().MenuName.ToString() == MenuName)
			{
				return Spawner;
			}
		}
		return nullptr;
	}
}

/** A fresh Actor Blueprint with a float variable "Steer", compiled. */
class InputAxisValueNodeTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Input"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		FEdGraphPinType SteerType;
		// "Steer" is a double, while the getter returns a single-precision float, so a link
		// between the two crosses precisions.
		SteerType.PinCategory = K2::PC_Real;
		SteerType.PinSubCategory = K2::PC_Double;
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Steer"), SteerType));
	}

	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_Input")); }

	// Compiles the Blueprint and returns message texts of every severity. Errors are counted apart
	// in OutErrors, so a caller can tell a mere warning from an error.
	TArray<FString> CompileMessages(int32& OutErrors)
	{
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		TArray<FString> Messages;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			Messages.Add(Message->ToText().ToString());
		}
		OutErrors = Results.NumErrors;
		return Messages;
	}

	// Built before SetUp and destroyed after TearDown, so the project is there for as long as the
	// Blueprint is in use.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

TEST_F(InputAxisValueNodeTest, EachAnalogKeyHasAGetterWithAHiddenKeyPinThatFollowsTheNodesKey)
{
	const struct
	{
		const TCHAR* MenuName;
		FKey Key;
		// Null means that the category is not checked for this key.
		const TCHAR* Category;
	} Cases[] = {
		{TEXT("Get Gamepad Left Thumbstick X-Axis"), FKey(TEXT("Gamepad_LeftX")), TEXT("Input|Gamepad Values")},
		{TEXT("Get Mouse X"), EKeys::MouseX, nullptr},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
		UBlueprintNodeSpawner* Spawner = FindAxisValueSpawner(Case.MenuName);
		ASSERT_NE(Spawner, nullptr);
		if (Case.Category)
		{
			EXPECT_EQ(Spawner->PrimeDefaultUiSpec().Category.ToString(), Case.Category);
		}
		UK2Node_GetInputAxisKeyValue* Node = Cast<UK2Node_GetInputAxisKeyValue>(Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 0.0)));
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(Node->InputAxisKey, Case.Key);
		EXPECT_TRUE(Node->IsNodePure());
		const UEdGraphPin* KeyPin = Node->FindPinChecked(UK2Node_GetInputAxisKeyValue::InputAxisKeyPinName);
		EXPECT_TRUE(KeyPin->bHidden);
		// The key reaches the function as text: the hidden pin's default is the key's name, not a
		// value the user types.
		EXPECT_EQ(KeyPin->DefaultValue, Case.Key.ToString());
		EXPECT_EQ(Node->FindPinChecked(K2::PN_ReturnValue)->PinType.PinSubCategory, K2::PC_Float);
		const UEdGraphPin* Target = Node->FindPinChecked(K2::PN_Self);
		EXPECT_EQ(Target->PinType.PinSubCategoryObject.Get(), AActor::StaticClass()) << "the target names the class that declares the function";
		EXPECT_TRUE(Target->bHidden && Target->bNotConnectable) << "the function hides its target";
	}
	// A null result is the expected outcome here, since the search finds no entry with that name.
	EXPECT_EQ(FindAxisValueSpawner(TEXT("Get Space Bar")), nullptr) << "buttons have no axis value getter";

	// The key set after the pins were made decides the pin's value when the node is made again.
	UK2Node_GetInputAxisKeyValue* Node = Cast<UK2Node_GetInputAxisKeyValue>(
		FindAxisValueSpawner(TEXT("Get Gamepad Left Thumbstick X-Axis"))->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 200.0)));
	ASSERT_NE(Node, nullptr);
	Node->InputAxisKey = FKey(TEXT("Gamepad_RightY"));
	// Assigning InputAxisKey changes just the field. Remaking the pins is what carries the new key
	// into the hidden pin's default.
	Node->ReconstructNode();
	EXPECT_EQ(Node->FindPinChecked(UK2Node_GetInputAxisKeyValue::InputAxisKeyPinName)->DefaultValue, FKey(TEXT("Gamepad_RightY")).ToString());
	EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Get ") + FKey(TEXT("Gamepad_RightY")).GetDisplayName().ToString());

	// A key that is no axis is reported by the compiler as the editor does, once a set that runs reads the value.
	Node->InputAxisKey = EKeys::SpaceBar;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Aim"), MakeTestPinType(K2::PC_Real, K2::PC_Double)));
	UK2Node_VariableSet* SetAim = AddTestNode<UK2Node_VariableSet>(Graph, 300, 200);
	// The reference must be set before ReconstructNode, because the setter's value pin is named
	// after the variable and is looked up as "Aim" below.
	SetAim->VariableReference.SetSelfMember(TEXT("Aim"));
	SetAim->ReconstructNode();
	// The event starts the execution chain. Without it the setter would never run, and nothing
	// would need the getter's value.
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph, -300, 200);
	Event->CustomFunctionName = TEXT("Aiming");
	Event->FindPinChecked(K2::PN_Then)->MakeLinkTo(SetAim->FindPinChecked(K2::PN_Execute));
	Node->FindPinChecked(K2::PN_ReturnValue)->MakeLinkTo(SetAim->FindPinChecked(TEXT("Aim"), EGPD_Input));
	int32 Errors = 0;
	const TArray<FString> Messages = CompileMessages(Errors);
	// Zero errors with one message shows that the wrong key is reported without failing the
	// compile.
	EXPECT_EQ(Errors, 0);
	ASSERT_EQ(Messages.Num(), 1);
	// FString's own comparison ignores case, so converting to std::string makes this one exact.
	// The two spaces before "Get Space Bar" belong to the expected text.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Messages[0])), "GetInputAxisKey Value specifies FKey'SpaceBar' which is not a float axis for  Get Space Bar");
}

TEST_F(InputAxisValueNodeTest, NodeTextTheEditorWroteForAnAxisValueGetterPastesWholeAndCompiles)
{
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D/EngineInputAxisValueGraph.t3d"))));
	// The capture has to exist before the import, or the paste warning would be missed.
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	// The setter's target names the class of the Blueprint the text came from, which this project does not have.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
	// Together with the total of one above, this shows that the unresolved class is the sole
	// warning.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Paste: K2Node_VariableSet_0: a pin field was not read: PinSubCategoryObject: Invalid object ")
												 TEXT("'/Script/Engine.BlueprintGeneratedClass'/Game/Tests/BP_Input.BP_Input_C''")),
		1);
	ASSERT_EQ(Imported.Num(), 2) << "every block is a node";
	UK2Node_GetInputAxisKeyValue* Get = nullptr;
	UK2Node_VariableSet* Set = nullptr;
	for (UEdGraphNode* Node : Imported)
	{
		// A set promises no useful order, so each node is tried as both types and the first match
		// is kept.
		Get = Get ? Get : Cast<UK2Node_GetInputAxisKeyValue>(Node);
		Set = Set ? Set : Cast<UK2Node_VariableSet>(Node);
	}
	ASSERT_TRUE(Get && Set);
	EXPECT_EQ(Get->InputAxisKey, FKey(TEXT("Gamepad_LeftX")));
	EXPECT_EQ(Get->GetTargetFunction(), AActor::StaticClass()->FindFunctionByName(TEXT("GetInputAxisKeyValue")));
	const UEdGraphPin* KeyPin = Get->FindPinChecked(UK2Node_GetInputAxisKeyValue::InputAxisKeyPinName);
	EXPECT_EQ(KeyPin->PinType.PinSubCategoryObject.Get(), FKey::StaticStruct());
	EXPECT_EQ(KeyPin->DefaultValue, TEXT("Gamepad_LeftX"));
	EXPECT_TRUE(KeyPin->bHidden);
	// Comparing the whole array proves that the getter has exactly one link, and that it ends at
	// the pasted setter's own pin.
	EXPECT_EQ(Get->FindPinChecked(K2::PN_ReturnValue)->LinkedTo, TArray<UEdGraphPin*>{Set->FindPinChecked(TEXT("Steer"))});
	// The copy writes every pin back as the editor wrote it (the getter's target hidden and not connectable, the
	// setter's typed by this Blueprint's class).
	TArray<FString> PinIds;
	PinRecords::RecordsOf(Text).GetKeys(PinIds);
	// The class path in the original text is swapped for that of this test's Blueprint, since the
	// exported setter names the latter and would otherwise count as a difference.
	const FString InThisProject = Text.Replace(TEXT("'/Game/Tests/BP_Input.BP_Input_C'"), TEXT("'/Game/BP_Input.BP_Input_C'"), ESearchCase::CaseSensitive);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribeNotWrittenBack(InThisProject, NodeTextTest::ExportText(Imported.Array()), PinIds))), "");
	int32 Errors = 0;
	// An empty list rules out warnings too. This call also fills Errors, so it must come before
	// the check of the count.
	EXPECT_EQ(CompileMessages(Errors), TArray<FString>());
	EXPECT_EQ(Errors, 0);
}
