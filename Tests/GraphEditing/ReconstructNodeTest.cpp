/*
 * Checks what a Blueprint graph node does with its pins when it is rebuilt: surviving pins keep
 * their links, values and ids, while pins that are gone are dropped or stay as orphans, depending
 * on what they held. The fixture gives its tests a fresh actor Blueprint with a print call node; a
 * test then wires or edits pins, changes the function or the pin set, and mostly compares pins as
 * text from one shared helper. A node needs its function or variable reference before its default
 * pins are allocated. The last test stands outside the fixture because it needs an animation
 * Blueprint.
 */
#include "AnimGraphNode_SequencePlayer.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "Editor.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_ExecutionSequence.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Select.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "ScopedTestProject.h"
#include "ScopedTransaction.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	UFunction* SystemFunction(const TCHAR* Name)
	{
		// This finds the class only if it is already in memory and does not load it, so SetUp
		// loads the editor modules before the first call.
		return FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(Name);
	}

	/** A node's pins as text: name, "(orphaned)", default and links, in pin order. */
	FString DescribeReconstructedPins(const UEdGraphNode* Node)
	{
		FString Text;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// GetDefaultAsString also covers defaults held as an object or a text, which is how
			// self shows an object path and InText shows Hello. An orphan with an edited value
			// reads "InString(orphaned)=Hi;".
			Text += Pin->PinName.ToString() + (Pin->bOrphanedPin ? TEXT("(orphaned)") : TEXT("")) + TEXT("=") + Pin->GetDefaultAsString();
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				Text += TEXT("->") + Linked->GetOwningNode()->GetName() + TEXT(".") + Linked->PinName.ToString();
				// A link is stored in both pins, so a rebuild that replaces pins must also update
				// the far side. Checking it here covers each description a test takes.
				EXPECT_TRUE(Linked->LinkedTo.Contains(Pin)) << "links stay two-sided";
			}
			Text += TEXT(";");
		}
		return Text;
	}
}

// gtest makes a new fixture object for each test, so the pointers start null and SetUp fills them.
// They are plain pointers and do not own what they point to.
class ReconstructNodeTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Reconstruct"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		FEdGraphPinType Bool;
		Bool.PinCategory = K2::PC_Boolean;
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bLoud"), Bool));
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		Print = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
		// The pins come from the function's signature, so the function must be set before
		// AllocateDefaultPins.
		Print->SetFromFunction(SystemFunction(TEXT("PrintString")));
		Print->AllocateDefaultPins();
	}

	// The tests share one package path, so it has to be free again for the next SetUp. gtest calls
	// this even when an ASSERT in SetUp failed and the test body was skipped.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_Reconstruct")); }

	// As a member it outlives TearDown, so the project is still there while the package is
	// unloaded.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	UK2Node_CallFunction* Print = nullptr;
};

TEST_F(ReconstructNodeTest, KeepsLinksAndValuesOfSurvivingPinsAndOrphansWiredOrEditedPinsThatAreGone)
{
	UK2Node_IfThenElse* Branch = AddTestNode<UK2Node_IfThenElse>(Graph);
	UK2Node_VariableGet* Loud = AddEmptyTestNode<UK2Node_VariableGet>(Graph);
	Loud->VariableReference.SetSelfMember(TEXT("bLoud"));
	Loud->AllocateDefaultPins();
	// The graph's first node is an event that came with the Blueprint. Its name is read at run
	// time below instead of being written into the expected text.
	Graph->Nodes[0]->FindPin(K2::PN_Then)->MakeLinkTo(Print->GetExecPin());
	Print->GetThenPin()->MakeLinkTo(Branch->GetExecPin());
	Loud->FindPin(TEXT("bLoud"))->MakeLinkTo(Print->FindPin(TEXT("bPrintToScreen")));
	// InString has no counterpart in PrintText, whereas Duration exists in both functions, so the
	// two edits take different paths in the rebuild.
	Print->FindPin(TEXT("InString"))->DefaultValue = TEXT("Hi");
	Print->FindPin(TEXT("Duration"))->DefaultValue = TEXT("5.0");
	const FGuid ExecuteId = Print->GetExecPin()->PinId;
	const FString PrintStringPins = DescribeReconstructedPins(Print);

	// Setting the function changes which signature the node refers to; ReconstructNode then
	// matches the old pins to the new ones.
	Print->SetFromFunction(SystemFunction(TEXT("PrintText")));
	Print->ReconstructNode();
	const FString Event = Graph->Nodes[0]->GetName();
	// Pins follow the order of the new function, with the orphan after them. bPrintToScreen shows
	// its own default and its link together, since a link does not clear the default.
	const FString Expected = TEXT("execute=->") + Event + TEXT(".then;then=->") + Branch->GetName() + TEXT(".execute;self=/Script/Engine.Default__KismetSystemLibrary;WorldContextObject=;")
		TEXT("InText=Hello;")
		TEXT("bPrintToScreen=true->") + Loud->GetName() + TEXT(".bLoud;bPrintToLog=true;TextColor=(R=0.000000,G=0.660000,B=1.000000,A=1.000000);")
		TEXT("Duration=5.0;Key=None;InString(orphaned)=Hi;");
	EXPECT_EQ(DescribeReconstructedPins(Print), Expected);
	EXPECT_EQ(Print->GetExecPin()->PinId, ExecuteId) << "a surviving pin keeps its id";
	UEdGraphPin* Orphan = Print->Pins.Last();
	EXPECT_TRUE(Orphan->bNotConnectable);
	EXPECT_EQ(GetDefault<UEdGraphSchema_K2>()->CanCreateConnection(Loud->FindPin(TEXT("bLoud")), Orphan).Message.ToString(),
		TEXT("Cannot make new connections to orphaned pin"));

	// Back to the first function: the orphan's value returns to its pin, and InText, never edited, goes.
	Print->SetFromFunction(SystemFunction(TEXT("PrintString")));
	Print->ReconstructNode();
	// Equal text covers order and links as well as values, so a leftover orphan would fail here.
	EXPECT_EQ(DescribeReconstructedPins(Print), PrintStringPins);
}

TEST_F(ReconstructNodeTest, DropsPinsThatAreGoneWithNothingOnThemAndKeepsPinsTheNodeAdded)
{
	UK2Node_ExecutionSequence* Sequence = AddTestNode<UK2Node_ExecutionSequence>(Graph);
	Sequence->AddInputPin();
	// A new sequence has then_0 and then_1, so the pin added above is then_2, an output in spite
	// of the method's name. A rebuild that made only the default pins would lose it and its link.
	Sequence->FindPin(TEXT("then_2"))->MakeLinkTo(Print->GetExecPin());
	Sequence->ReconstructNode();
	EXPECT_EQ(DescribeReconstructedPins(Sequence), TEXT("execute=;then_0=;then_1=;then_2=->") + Print->GetName() + TEXT(".execute;")) << "the added output stays wired";

	// Only the exec pin of this node was touched, so InString still holds the function's own
	// default when it disappears.
	Print->SetFromFunction(SystemFunction(TEXT("PrintText")));
	Print->ReconstructNode();
	EXPECT_EQ(Print->FindPin(TEXT("InString")), nullptr) << "an unwired pin with its own default needs no orphan";
	EXPECT_EQ(Print->GetExecPin()->LinkedTo.Num(), 1);
}

// Elsewhere a wired pin that goes away becomes an orphan; an option removed from a select is the
// exception, and its link must be gone from the other node too.
TEST_F(ReconstructNodeTest, ASelectOnANumberKeepsNoOrphans)
{
	UK2Node_Select* Select = AddTestNode<UK2Node_Select>(Graph);
	Select->AddInputPin();
	UK2Node_VariableGet* Loud = AddEmptyTestNode<UK2Node_VariableGet>(Graph);
	Loud->VariableReference.SetSelfMember(TEXT("bLoud"));
	Loud->AllocateDefaultPins();
	Loud->FindPin(TEXT("bLoud"))->MakeLinkTo(Select->FindPin(TEXT("Option 2")));

	// Removing an option makes the node again with one option fewer: the wired one goes with its link.
	Select->RemoveOptionPinToNode();
	EXPECT_EQ(Select->FindPin(TEXT("Option 2")), nullptr);
	EXPECT_TRUE(Loud->FindPin(TEXT("bLoud"))->LinkedTo.IsEmpty());
}

TEST_F(ReconstructNodeTest, UndoPutsBackThePinsTheirLinksAndValues)
{
	// Emptying the undo history leaves the change below as the one step to undo. The edits before
	// that transaction are part of the state to return to.
	GEditor->ResetTransaction(INVTEXT("set up"));
	Graph->Nodes[0]->FindPin(K2::PN_Then)->MakeLinkTo(Print->GetExecPin());
	Print->FindPin(TEXT("InString"))->DefaultValue = TEXT("Hi");
	const FString Before = DescribeReconstructedPins(Print);
	{
		FScopedTransaction Transaction(INVTEXT("Change function"));
		// Modify records the node as it is now, so it must come before the first change. The scope
		// closes the transaction before the undo.
		Print->Modify();
		Print->SetFromFunction(SystemFunction(TEXT("PrintText")));
		Print->ReconstructNode();
	}
	// Without a visible change first, the comparison after the undo would pass even if undo did
	// nothing.
	ASSERT_NE(DescribeReconstructedPins(Print), Before);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(DescribeReconstructedPins(Print), Before);
	// This compares pin pointers, so a link to a stale pin with the same name would fail.
	EXPECT_EQ(Graph->Nodes[0]->FindPin(K2::PN_Then)->LinkedTo, TArray<UEdGraphPin*>{Print->GetExecPin()});
}

TEST(ReconstructAnimNodeTest, AHiddenPinHandsItsValueToTheNodeWhileAWiredOneStaysAsAnOrphan)
{
	LoadEditorModules();
	FScopedTestProject Project;
	UBlueprint* Blueprint = MakeTestBlueprint(TEXT("/Game/ABP_Reconstruct"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
	ASSERT_NE(Blueprint, nullptr);
	FEdGraphPinType Real;
	Real.PinCategory = K2::PC_Real;
	Real.PinSubCategory = K2::PC_Float;
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Rate"), Real));
	UEdGraph* AnimGraph = Blueprint->FunctionGraphs[0];
	UAnimGraphNode_SequencePlayer* Player = AddTestNode<UAnimGraphNode_SequencePlayer>(AnimGraph);
	const auto ShowPlayRate = [Player](bool bShow) { ShowTestAnimNodePin(Player, TEXT("PlayRate"), bShow); };
	EXPECT_EQ(Player->FindPin(TEXT("PlayRate")), nullptr) << "a player is placed with its play rate folded away";
	ShowPlayRate(true);
	ASSERT_NE(Player->FindPin(TEXT("PlayRate")), nullptr);
	Player->FindPin(TEXT("PlayRate"))->DefaultValue = TEXT("2.5");

	// Unlike an edited function parameter, the value needs no orphan, because the node's own
	// property can hold it: 2.5 goes from the pin to the node here and back to the pin when it is
	// shown again.
	ShowPlayRate(false);
	EXPECT_EQ(Player->FindPin(TEXT("PlayRate")), nullptr) << "a hidden pin leaves nothing behind";
	EXPECT_EQ(Player->Node.GetPlayRate(), 2.5f) << "the node keeps the value the pin had";
	ShowPlayRate(true);
	ASSERT_NE(Player->FindPin(TEXT("PlayRate")), nullptr);
	// Compared as a number because the same value can be written as 2.5 or 2.500000.
	EXPECT_EQ(FCString::Atof(*Player->FindPin(TEXT("PlayRate"))->DefaultValue), 2.5f);

	UK2Node_VariableGet* Rate = AddEmptyTestNode<UK2Node_VariableGet>(AnimGraph);
	Rate->VariableReference.SetSelfMember(TEXT("Rate"));
	Rate->AllocateDefaultPins();
	Rate->FindPin(TEXT("Rate"))->MakeLinkTo(Player->FindPin(TEXT("PlayRate")));
	// The node can take over a value but not a link, so hiding the pin while it is wired leaves an
	// orphan.
	ShowPlayRate(false);
	const UEdGraphPin* Orphan = Player->FindPin(TEXT("PlayRate"));
	ASSERT_NE(Orphan, nullptr) << "a wired pin stays until it is unwired";
	EXPECT_TRUE(Orphan->bOrphanedPin);
	EXPECT_EQ(Orphan->LinkedTo.Num(), 1);
	UnloadTestPackage(TEXT("/Game/ABP_Reconstruct"));
}
