/*
 * Checks that function calls placed from the Blueprint palette trade `execute` or `then` for one
 * execution pin per enumerator or bool value, and keep those pins when compiled and saved. Each
 * test gets a fresh Actor Blueprint, finds palette entries by menu name and invokes them on its
 * event graph. The nodes' pins are flattened to text, so a single string comparison covers their
 * order, labels, categories and visibility. The second test wires such calls together, then
 * repeats its checks on the reloaded asset.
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
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include <gtest/gtest.h>

// Calls of functions whose ExpandEnumAsExecs / ExpandBoolAsExecs metadata turns a parameter into execution pins.
namespace ExpandedExecPins
{
	using K2 = UEdGraphSchema_K2;

	std::string Utf8(const FString& Text)
	{
		// The converted buffer is a temporary that dies with this statement, so the text is
		// returned as an owning std::string.
		return TCHAR_TO_UTF8(*Text);
	}

	/** The palette entry of that menu name (letter case included), or null. */
	UBlueprintNodeSpawner* FindSpawner(const FString& MenuName)
	{
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Entry.Value)
			{
				// The UI spec is primed before the name is read. The whole name must match, and
				// the first match wins, so a second entry with the same name would go unnoticed.
				if (Spawner->PrimeDefaultUiSpec().MenuName.ToString().Equals(MenuName, ESearchCase::CaseSensitive))
				{
					return Spawner;
				}
			}
		}
		return nullptr;
	}

	/** "in|out name[ (label)]: category[ hidden]" a line, the execution pins and the hidden parameter pins told apart. */
	std::string DescribeCallPins(const UEdGraphNode* Node)
	{
		FString Text;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// A latent call's `then` gives "out then (Completed): exec". Pins are listed in the
			// node's own order and each line ends in a newline, so expected strings depend on
			// both.
			Text += FString::Printf(TEXT("%s %s%s: %s%s\n"), Pin->Direction == EGPD_Input ? TEXT("in") : TEXT("out"), *Pin->PinName.ToString(),
				Pin->PinFriendlyName.IsEmpty() ? TEXT("") : *FString::Printf(TEXT(" (%s)"), *Pin->PinFriendlyName.ToString()), *Pin->PinType.PinCategory.ToString(),
				Pin->bHidden ? TEXT(" hidden") : TEXT(""));
		}
		return Utf8(Text);
	}
}

using namespace ExpandedExecPins;

/** An Actor Blueprint whose event graph starts empty. */
class ExpandedExecPinsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_ExpandedExecs"), AActor::StaticClass());
		// A fatal failure here makes gtest skip the test body, so tests may use Blueprint without
		// checking it again.
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
	}

	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_ExpandedExecs")); }

	// Null means either that no entry has this name or that the entry made a node other than a
	// function call. Callers must check before using pins.
	UK2Node_CallFunction* PlaceFromPalette(const TCHAR* MenuName, int32 X)
	{
		UBlueprintNodeSpawner* Spawner = ExpandedExecPins::FindSpawner(MenuName);
		return Spawner ? Cast<UK2Node_CallFunction>(Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(X, 0))) : nullptr;
	}

	// The schema decides whether the pins may be joined. A refusal fails the test but returns only
	// from this helper, so the caller's next lines still run.
	void Link(UEdGraphPin* A, UEdGraphPin* B) { ASSERT_TRUE(GetDefault<K2>()->TryCreateConnection(A, B)); }

	// Declared first, so it is built before SetUp and destroyed after TearDown has unloaded the
	// package.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

TEST_F(ExpandedExecPinsTest, ThePaletteMakesTheExecutionPinsOfAnExpandedParameterInPlaceOfExecuteOrThen)
{
	struct FCase
	{
		const TCHAR* MenuName;
		const char* Pins;
		const char* Why;
	};
	// Expected text covers hidden pins too: the expanded parameter or result stays on the node
	// beside its execution pins, as MoveAction does next to Move, Stop and Return.
	const FCase Cases[] = {
		{TEXT("IsA ( soft )"),
			"out True: exec\nout False: exec\nin execute: exec\nin self (Target): object hidden\nin Object: object\nin SoftClass: softclass\n"
			"out ReturnValue: bool hidden\n",
			"an expanded bool result: True and False take the place of then"},
		{TEXT("Is Valid (Branch)"),
			"out Valid: exec\nout NotValid: exec\nin execute: exec\nin self (Target): object hidden\nin InstancedStruct: struct\nout ReturnValue: byte hidden\n",
			"an expanded enum result: one output per enumerator in place of then"},
		{TEXT("Move Component To"),
			"in Move: exec\nin Stop: exec\nin Return: exec\nout then (Completed): exec\nin self (Target): object hidden\nin Component: object\n"
			"in TargetRelativeLocation: struct\nin TargetRelativeRotation: struct\nin bEaseOut: bool\nin bEaseIn: bool\nin OverTime: real\n"
			"in bForceShortestRotationPath: bool\nin MoveAction: byte hidden\nin LatentInfo: struct hidden\n",
			"an expanded enum input: one input per enumerator in place of execute; a latent call's then reads Completed"},
		{TEXT("Play Dynamic Force Feedback"),
			"in Start: exec\nin Update: exec\nin Stop: exec\nout then (Completed): exec\nin self (Target): object\nin Intensity: real\nin Duration: real\n"
			"in bAffectsLeftLarge: bool\nin bAffectsLeftSmall: bool\nin bAffectsRightLarge: bool\nin bAffectsRightSmall: bool\nin Action: byte hidden\n"
			"in LatentInfo: struct hidden\n",
			"a member function of the player controller"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Calls from earlier cases stay in the graph, since each case looks only at the node it
		// has just placed.
		const UK2Node_CallFunction* Call = PlaceFromPalette(Case.MenuName, 0);
		ASSERT_NE(Call, nullptr);
		EXPECT_TRUE(Call->bWantsEnumToExecExpansion);
		EXPECT_EQ(DescribeCallPins(Call), Case.Pins);
	}
	// Used without a null check because the loop above has already stopped the test if this entry
	// could not be placed.
	const UEdGraphPin* MoveAction = PlaceFromPalette(TEXT("Move Component To"), 0)->FindPinChecked(TEXT("MoveAction"));
	EXPECT_EQ(ExpandedExecPins::Utf8(MoveAction->DefaultValue), "Move") << "the hidden parameter holds a valid enumerator";
}

TEST_F(ExpandedExecPinsTest, AWiredGraphOfExpandedCallsCompilesCleanlyAndKeepsItsPinsAndLinksThroughASave)
{
	// Event -> Move Component To's Return; once completed, IsA (soft), whose True output stops a second move.
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph, -300, 0);
	Event->CustomFunctionName = TEXT("GoBack");
	Event->ReconstructNode();
	UK2Node_CallFunction* Move = PlaceFromPalette(TEXT("Move Component To"), 0);
	UK2Node_CallFunction* IsA = PlaceFromPalette(TEXT("IsA ( soft )"), 300);
	UK2Node_CallFunction* StopMove = PlaceFromPalette(TEXT("Move Component To"), 600);
	// Must precede the linking, which dereferences all three calls.
	ASSERT_TRUE(Move && IsA && StopMove);
	Link(Event->FindPinChecked(K2::PN_Then), Move->FindPinChecked(TEXT("Return")));
	Link(Move->FindPinChecked(K2::PN_Then), IsA->FindPinChecked(K2::PN_Execute));
	Link(IsA->FindPinChecked(TEXT("True")), StopMove->FindPinChecked(TEXT("Stop")));
	EXPECT_EQ(ExpandedExecPins::Utf8(NodeTextTest::Compile(Blueprint)), "");

	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	// The fixture now points at the reloaded asset. Event, Move, IsA and StopMove still refer to
	// the nodes from before the save and must not be used below.
	Blueprint = Reloaded;
	Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	ASSERT_NE(Graph, nullptr);
	TArray<UK2Node_CallFunction*> Calls;
	Graph->GetNodesOfClass(Calls);
	// Two MoveComponentTo calls exist, and only the first has its Return pin linked. The name is
	// tested first because FindPinChecked would assert on the IsA call, which has no Return pin.
	UK2Node_CallFunction* const* ReloadedMove = Calls.FindByPredicate([](const UK2Node_CallFunction* Call) {
		return Call->GetFunctionName() == TEXT("MoveComponentTo") && !Call->FindPinChecked(TEXT("Return"))->LinkedTo.IsEmpty();
	});
	UK2Node_CallFunction* const* ReloadedIsA = Calls.FindByPredicate([](const UK2Node_CallFunction* Call) { return Call->GetFunctionName() == TEXT("IsObjectOfSoftClass"); });
	ASSERT_TRUE(ReloadedMove && ReloadedIsA);
	EXPECT_TRUE((*ReloadedMove)->bWantsEnumToExecExpansion);
	EXPECT_TRUE((*ReloadedIsA)->bWantsEnumToExecExpansion);
	EXPECT_EQ(DescribeCallPins(*ReloadedMove),
		"in Move: exec\nin Stop: exec\nin Return: exec\nout then (Completed): exec\nin self (Target): object hidden\nin Component: object\n"
		"in TargetRelativeLocation: struct\nin TargetRelativeRotation: struct\nin bEaseOut: bool\nin bEaseIn: bool\nin OverTime: real\n"
		"in bForceShortestRotationPath: bool\nin MoveAction: byte hidden\nin LatentInfo: struct hidden\n");
	const UEdGraphPin* Completed = (*ReloadedMove)->FindPinChecked(K2::PN_Then);
	// Guards the index below; exactly one link also shows that none was duplicated by the reload.
	ASSERT_EQ(Completed->LinkedTo.Num(), 1);
	EXPECT_EQ(Completed->LinkedTo[0], (*ReloadedIsA)->FindPinChecked(K2::PN_Execute));
	const UEdGraphPin* True = (*ReloadedIsA)->FindPinChecked(TEXT("True"));
	ASSERT_EQ(True->LinkedTo.Num(), 1);
	EXPECT_EQ(ExpandedExecPins::Utf8(True->LinkedTo[0]->PinName.ToString()), "Stop");
	EXPECT_TRUE((*ReloadedIsA)->FindPinChecked(TEXT("False"))->LinkedTo.IsEmpty());
	EXPECT_EQ(ExpandedExecPins::Utf8(NodeTextTest::Compile(Blueprint)), "");
}
