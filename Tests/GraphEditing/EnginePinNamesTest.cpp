/*
 * Checks that nodes placed from the action menu, pasted from text or loaded from a save carry the
 * expected pin names, links, types and titles. The fixture gives every test an actor Blueprint and
 * its event graph; the tests put nodes there and compare them with literal expectations. Whole pin
 * lists are compared as one string, so a missing, extra, renamed or reordered pin shows up in a
 * single failure. A test that reloads the Blueprint must also refresh the fixture's pointers,
 * since the compile helper works on whichever Blueprint the fixture holds.
 */
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_MultiGate.h"
#include "K2Node_PromotableOperator.h"
#include "K2Node_SpawnActorFromClass.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	/** The node's pins as "<direction> <name>", hidden ones marked, in the node's order. */
	FString DescribePinNamesOf(const UEdGraphNode* Node)
	{
		// Hidden pins are listed and marked rather than skipped, so an expectation without
		// "(hidden)" also proves that no hidden pin exists. A pin whose name is none prints as
		// "None", as FlipFlop's input does below.
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			Lines.Add(FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + TEXT("\"") + Pin->PinName.ToString() + TEXT("\"")
				+ (Pin->bHidden ? TEXT(" (hidden)") : TEXT("")));
		}
		return FString::Join(Lines, TEXT(", "));
	}

	/** The menu entry of that node class and name, under whatever key the database lists it. */
	UBlueprintNodeSpawner* FindEntryForPinNames(UClass* NodeClass, const FString& MenuName)
	{
		// The search walks the spawner lists of every key and returns the first match; null means
		// the menu has no such entry.
		for (const auto& Pair : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Pair.Value)
			{
				// The class alone is not enough: DoOnce, WhileLoop and FlipFlop all share the
				// macro instance class and differ in their menu name.
				if (Spawner->NodeClass == NodeClass && Spawner->PrimeDefaultUiSpec().MenuName.ToString() == MenuName)
				{
					return Spawner;
				}
			}
		}
		return nullptr;
	}

	UEdGraphNode* FindPastedNodeNamed(const TSet<UEdGraphNode*>& Nodes, const TCHAR* Name)
	{
		// Matching by object name works because the tests expect pasted nodes to keep the names
		// their text gives them. A node that was renamed on import comes back as null.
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

// Owns the test project and the Blueprint each test edits. A fatal failure in SetUp keeps the test
// body from running, so the bodies use Blueprint and Graph without checking them again.
class EnginePinNamesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The editor modules come first, because the registry scan and the Blueprint creation
		// below rely on them.
		LoadEditorModules();
		// The engine's macro libraries are found through the registry, as the editor finds them.
		IAssetRegistry::GetChecked().SearchAllAssets(true);
		Blueprint = MakeTestBlueprint(PackageName, AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		ASSERT_NE(Graph, nullptr);
	}

	// Unloads by package name rather than through the Blueprint pointer, so it also works for a
	// test that has unloaded and reloaded the package.
	void TearDown() override { UnloadTestPackage(PackageName); }

	UEdGraphNode* Place(UClass* NodeClass, const FString& MenuName)
	{
		UBlueprintNodeSpawner* Spawner = FindEntryForPinNames(NodeClass, MenuName);
		// No bindings and the graph's origin are enough here, as the tests look at pins and not at
		// positions. Null is passed on when the menu has no such entry, for the caller to assert
		// on.
		return Spawner ? Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D::ZeroVector) : nullptr;
	}

	FString LoadFlowFixture() const
	{
		// The file is read anew on each call, so a test may rewrite its own copy of the text
		// without affecting the others.
		FString Text;
		FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D"), TEXT("EngineFlowControlPins.t3d")));
		return Text;
	}

	/** The compiler's messages, one line each; empty when the Blueprint compiles clean. */
	FString CompileMessages()
	{
		// Messages of every severity are collected, so comparing the result with an empty string
		// rejects warnings and notes as well as errors, and a failure prints what the compiler
		// said.
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			Lines.Add(Message->ToText().ToString());
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	static constexpr const TCHAR* PackageName = TEXT("/Game/BP_PinNames");
	// As a member it is constructed before SetUp and destroyed after TearDown, so the project is
	// still there when the package is unloaded.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

// Places nodes through the same spawners the menu uses, with no text involved, so the pin names
// come from the node classes and macros themselves.
TEST_F(EnginePinNamesTest, NodesTheEditorBuildsItselfCarryTheEditorsPinNames)
{
	// Each row gives the full pin list in order. The Greater row lists three pins and no hidden
	// one, which shows that an untyped comparison has no tolerance pin yet.
	const struct
	{
		UClass* NodeClass;
		const TCHAR* MenuName;
		const TCHAR* Pins;
		const char* Why;
	} Cases[] = {
		{UK2Node_MultiGate::StaticClass(), TEXT("MultiGate"),
			TEXT("in \"execute\", out \"Out 0\", out \"Out 1\", in \"Reset\", in \"IsRandom\", in \"Loop\", in \"StartIndex\""), "outputs are numbered after a space"},
		{UK2Node_MacroInstance::StaticClass(), TEXT("DoOnce"), TEXT("in \"execute\", in \"Reset\", in \"Start Closed\", out \"Completed\""), "the standard macro's own input"},
		{UK2Node_MacroInstance::StaticClass(), TEXT("WhileLoop"), TEXT("in \"execute\", in \"Condition\", out \"LoopBody\", out \"Completed\""), "the standard macro's own input"},
		{UK2Node_MacroInstance::StaticClass(), TEXT("FlipFlop"), TEXT("in \"None\", out \"A\", out \"B\", out \"IsA\""), "FlipFlop's input has no name"},
		{UK2Node_MacroInstance::StaticClass(), TEXT("ForEachLoop"),
			TEXT("in \"Exec\", in \"Array\", out \"LoopBody\", out \"Array Element\", out \"Array Index\", out \"Completed\""), "the loops keep \"Exec\""},
		{UK2Node_PromotableOperator::StaticClass(), TEXT("Greater ( > )"), TEXT("in \"A\", in \"B\", out \"ReturnValue\""),
			"a comparison gains its tolerance only once its operands have a type"},
		{UK2Node_PromotableOperator::StaticClass(), TEXT("Add"), TEXT("in \"A\", in \"B\", out \"ReturnValue\""), "arithmetic has no tolerance"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UEdGraphNode* Node = Place(Case.NodeClass, Case.MenuName);
		// Without a node there is nothing to describe, so a missing menu entry ends the test here
		// and the message names the entry.
		ASSERT_NE(Node, nullptr) << TCHAR_TO_UTF8(Case.MenuName);
		EXPECT_EQ(DescribePinNamesOf(Node), Case.Pins);
	}
}

TEST_F(EnginePinNamesTest, NodeTextTheEditorWroteForFlowControlPastesWholeAndCompiles)
{
	// The capture has to exist before the import, or the warnings the import logs would be missed.
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	// Starts at -1, a value no count can have, so the later comparison with 0 also proves that the
	// import filled it in.
	int32 Skipped = -1;
	FEdGraphUtilities::ImportNodesFromText(Graph, LoadFlowFixture(), Imported, Skipped);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	EXPECT_EQ(Skipped, 0);
	// The count is asserted before the pins are looked at: a dropped node would otherwise leave
	// fewer pins to check and the loop would pass.
	ASSERT_EQ(Imported.Num(), 9) << "every block is a node";
	for (const UEdGraphNode* Node : Imported)
	{
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*(Node->GetName() + TEXT(".") + Pin->PinName.ToString())));
			// A pin in the text that the node does not have itself is kept as an orphan, so an
			// orphan here means a name that no longer matches.
			EXPECT_FALSE(Pin->bOrphanedPin) << "every pin the text names is one of the node's own";
		}
	}
	// The eight links between them touch all nine pasted nodes, so each node is also looked up by
	// name at least once.
	const struct
	{
		const TCHAR* FromNode;
		const TCHAR* FromPin;
		const TCHAR* ToNode;
		const TCHAR* ToPin;
	} Links[] = {
		{TEXT("K2Node_InputKey_0"), TEXT("Pressed"), TEXT("K2Node_MultiGate_0"), TEXT("execute")},
		{TEXT("K2Node_MultiGate_0"), TEXT("Out 0"), TEXT("K2Node_MacroInstance_0"), TEXT("execute")},
		{TEXT("K2Node_MultiGate_0"), TEXT("Out 1"), TEXT("K2Node_MacroInstance_1"), TEXT("")},
		{TEXT("K2Node_MacroInstance_1"), TEXT("A"), TEXT("K2Node_MacroInstance_2"), TEXT("execute")},
		{TEXT("K2Node_PromotableOperator_0"), TEXT("ReturnValue"), TEXT("K2Node_MacroInstance_2"), TEXT("Condition")},
		{TEXT("K2Node_MacroInstance_0"), TEXT("Completed"), TEXT("K2Node_SpawnActorFromClass_0"), TEXT("execute")},
		{TEXT("K2Node_CallFunction_0"), TEXT("ReturnValue"), TEXT("K2Node_SpawnActorFromClass_0"), TEXT("SpawnTransform")},
		{TEXT("K2Node_SpawnActorFromClass_0"), TEXT("ReturnValue"), TEXT("K2Node_CallFunction_1"), TEXT("self")},
	};
	for (const auto& Link : Links)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s -> %s.%s"), Link.FromNode, Link.FromPin, Link.ToNode, Link.ToPin)));
		const UEdGraphNode* From = FindPastedNodeNamed(Imported, Link.FromNode);
		const UEdGraphNode* To = FindPastedNodeNamed(Imported, Link.ToNode);
		ASSERT_TRUE(From && To);
		// The direction is part of the lookup, so a pin of the right name on the wrong side counts
		// as missing.
		const UEdGraphPin* FromPin = From->FindPin(Link.FromPin, EGPD_Output);
		const UEdGraphPin* ToPin = To->FindPin(Link.ToPin, EGPD_Input);
		ASSERT_TRUE(FromPin && ToPin);
		// Comparing the whole array demands exactly one link to exactly this pin; a duplicate or
		// an extra link fails too. The cast only matches the array's element type.
		EXPECT_EQ(FromPin->LinkedTo, TArray<UEdGraphPin*>{const_cast<UEdGraphPin*>(ToPin)});
	}
	const UK2Node_SpawnActorFromClass* Spawn = Cast<UK2Node_SpawnActorFromClass>(FindPastedNodeNamed(Imported, TEXT("K2Node_SpawnActorFromClass_0")));
	ASSERT_NE(Spawn, nullptr);
	// The class is looked up by path among the loaded objects, then serves as the expected value
	// for both the class pin and the result pin's type.
	UClass* Character = FindObject<UClass>(nullptr, TEXT("/Script/Engine.Character"));
	EXPECT_EQ(Spawn->GetClassPin()->DefaultObject.Get(), Character) << "the class chosen on the node comes along";
	EXPECT_EQ(Spawn->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("SpawnActor Character"));
	ASSERT_NE(Spawn->GetResultPin(), nullptr);
	EXPECT_EQ(Spawn->GetResultPin()->PinName.ToString(), TEXT("ReturnValue"));
	EXPECT_EQ(Spawn->GetResultPin()->PinType.PinSubCategoryObject.Get(), Character);
	// Used without a null check because the link table above has a row from this node, and that
	// loop asserts the node exists. Keep such a row if the table changes.
	const UEdGraphNode* Greater = FindPastedNodeNamed(Imported, TEXT("K2Node_PromotableOperator_0"));
	const UEdGraphPin* Tolerance = Greater->FindPin(UK2Node_PromotableOperator::TolerancePinName, EGPD_Input);
	ASSERT_NE(Tolerance, nullptr);
	EXPECT_TRUE(Tolerance->bHidden);
	EXPECT_EQ(Tolerance->PinId, FGuid(TEXT("1B1BF1A0C0DE1B1B1B1B1B1B1B1B1B1B"))) << "the tolerance the text wrote, not a new one";
	EXPECT_TRUE(Tolerance->PinType.PinCategory.IsNone()) << "of no type, as written";
	const UEdGraphPin* Instigator = Spawn->FindPin(TEXT("Instigator"), EGPD_Input);
	ASSERT_NE(Instigator, nullptr) << "the actor's property exposed on spawn";
	// The identifier is the one the text gives. A pin created afresh would have another, so
	// equality shows that the written pin was matched and not replaced.
	EXPECT_EQ(Instigator->PinId, FGuid(TEXT("2424F1A0C0DE24242424242424242424")));
	EXPECT_EQ(Instigator->PinType.PinSubCategoryObject.Get(), FindObject<UClass>(nullptr, TEXT("/Script/Engine.Pawn")));
	// Compiling comes last, so the checks above see the nodes as the paste left them and not as
	// the compiler may have rebuilt them.
	EXPECT_EQ(CompileMessages(), FString());
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(EnginePinNamesTest, MultiGateOutputsNamedByEarlierBuildsKeepTheirLinks)
{
	// Text and saves of earlier builds named the outputs "Out_0", "Out_1".
	const FString EarlierText = LoadFlowFixture().Replace(TEXT("PinName=\"Out 0\""), TEXT("PinName=\"Out_0\""), ESearchCase::CaseSensitive)
									.Replace(TEXT("PinName=\"Out 1\""), TEXT("PinName=\"Out_1\""), ESearchCase::CaseSensitive);
	// Guards the test itself: if the fixture's spelling changed, the replacement would do nothing
	// and the test would pass without trying the earlier names.
	ASSERT_TRUE(EarlierText.Contains(TEXT("PinName=\"Out_1\"")));
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, EarlierText, Imported);
	UK2Node_MultiGate* Gate = Cast<UK2Node_MultiGate>(FindPastedNodeNamed(Imported, TEXT("K2Node_MultiGate_0")));
	ASSERT_NE(Gate, nullptr);
	EXPECT_EQ(DescribePinNamesOf(Gate), TEXT("in \"execute\", out \"Out 0\", out \"Out 1\", in \"Reset\", in \"IsRandom\", in \"Loop\", in \"StartIndex\""))
		<< "pasted, the outputs take the current names, none left orphaned";
	// The pin is looked up by its current name although the text said "Out_1", so the one link
	// must have followed the renaming.
	EXPECT_EQ(Gate->FindPinChecked(TEXT("Out 1"))->LinkedTo.Num(), 1);

	// A save whose file still has the earlier names loads with them renamed and linked.
	ASSERT_TRUE(SaveTestAsset(Blueprint));
	// Turns the package path into the path of the file just saved, so the test can edit that file
	// directly.
	const FString Filename = FPackageName::LongPackageNameToFilename(PackageName, FPackageName::GetAssetPackageExtension());
	FString Saved;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Saved, *Filename));
	// Shows that the save writes the current names and that the edit below has something to
	// replace.
	ASSERT_TRUE(Saved.Contains(TEXT("PinName=\"Out 0\"")));
	Saved.ReplaceInline(TEXT("PinName=\"Out 0\""), TEXT("PinName=\"Out_0\""), ESearchCase::CaseSensitive);
	Saved.ReplaceInline(TEXT("PinName=\"Out 1\""), TEXT("PinName=\"Out_1\""), ESearchCase::CaseSensitive);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Saved, *Filename));
	// The package must be unloaded first; otherwise LoadObject would find the Blueprint in memory
	// and never read the edited file.
	UnloadTestPackage(PackageName);
	// The object path is package, dot, asset name: "/Game/BP_PinNames.BP_PinNames". The fixture's
	// pointer is replaced because the old object belonged to the unloaded package, and Graph
	// follows below for the same reason.
	Blueprint = LoadObject<UBlueprint>(nullptr, *(FString(PackageName) + TEXT(".BP_PinNames")));
	ASSERT_NE(Blueprint, nullptr);
	Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	UK2Node_MultiGate* Loaded = FindTestNode<UK2Node_MultiGate>(Graph);
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(DescribePinNamesOf(Loaded), TEXT("in \"execute\", out \"Out 0\", out \"Out 1\", in \"Reset\", in \"IsRandom\", in \"Loop\", in \"StartIndex\""));
	const UEdGraphPin* Out0 = Loaded->FindPin(TEXT("Out 0"), EGPD_Output);
	ASSERT_NE(Out0, nullptr);
	ASSERT_EQ(Out0->LinkedTo.Num(), 1);
	// Checks where the link leads, not just that there is one: the same node that the link table
	// of the paste test gives for "Out 0".
	EXPECT_EQ(Out0->LinkedTo[0]->GetOwningNode()->GetName(), TEXT("K2Node_MacroInstance_0"));
	// Reconstruction builds the pins anew and carries links over from the old ones, so a name left
	// half converted by the load would lose its link here.
	Loaded->ReconstructNode();
	EXPECT_EQ(Loaded->FindPinChecked(TEXT("Out 1"))->LinkedTo.Num(), 1) << "a later reconstruction keeps the links";
	EXPECT_EQ(CompileMessages(), FString());
}

// Covers the titles of get and set nodes. The variable names differ, so all four can be added to
// the one Blueprint.
TEST_F(EnginePinNamesTest, VariableNodesTitleABooleanWithoutItsPrefix)
{
	const struct
	{
		const TCHAR* Variable;
		FName Category;
		const TCHAR* GetTitle;
		const TCHAR* SetTitle;
		const char* Why;
	} Cases[] = {
		{TEXT("bIsOpen"), K2::PC_Boolean, TEXT("Get Is Open"), TEXT("Set Is Open"), "a Boolean drops its b"},
		{TEXT("bOpen"), K2::PC_Int, TEXT("Get B Open"), TEXT("Set B Open"), "only a Boolean does"},
		{TEXT("bad"), K2::PC_Boolean, TEXT("Get Bad"), TEXT("Set Bad"), "a lower-case word after the b is no prefix"},
		{TEXT("Health"), K2::PC_Real, TEXT("Get Health"), TEXT("Set Health"), "other names as before"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A real number needs its precision as a sub-category, while the other categories used
		// here stand alone.
		const FEdGraphPinType Type = Case.Category == K2::PC_Real ? MakeTestPinType(K2::PC_Real, K2::PC_Double) : MakeTestPinType(Case.Category);
		// The variable is added before its nodes, because the nodes take their value pin's type
		// from it when they are reconstructed.
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, Case.Variable, Type));
		UK2Node_VariableGet* Get = AddTestNode<UK2Node_VariableGet>(Graph);
		Get->VariableReference.SetSelfMember(Case.Variable);
		// Setting the reference does not create pins; the reconstruction does, and the pin lookup
		// below depends on it.
		Get->ReconstructNode();
		UK2Node_VariableSet* Set = AddTestNode<UK2Node_VariableSet>(Graph);
		Set->VariableReference.SetSelfMember(Case.Variable);
		Set->ReconstructNode();
		EXPECT_EQ(Get->GetNodeTitle(ENodeTitleType::MenuTitle).ToString(), Case.GetTitle);
		EXPECT_EQ(Set->GetNodeTitle(ENodeTitleType::MenuTitle).ToString(), Case.SetTitle);
		// Only the title is prettified: for "bIsOpen" the title reads "Get Is Open" while the pin
		// is still found as "bIsOpen".
		EXPECT_NE(Get->FindPin(FName(Case.Variable)), nullptr) << "the pin keeps the variable's name";
	}
}

TEST_F(EnginePinNamesTest, SpawnActorPastedAloneLoadsAndKeepsItsBlueprintClassAndResult)
{
	UBlueprint* Spawned = MakeTestBlueprint(TEXT("/Game/BP_Spawned"), AActor::StaticClass());
	ASSERT_NE(Spawned, nullptr);
	// Compiled before saving so that the generated class, which the pasted text will name, is up
	// to date in the saved package.
	FKismetEditorUtilities::CompileBlueprint(Spawned);
	// Saved and not loaded: the paste loads the class its pin names.
	ASSERT_TRUE(SaveTestAsset(Spawned));
	UnloadTestPackage(TEXT("/Game/BP_Spawned"));
	const FString Fixture = LoadFlowFixture();
	const int32 Start = Fixture.Find(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_SpawnActorFromClass"));
	ASSERT_NE(Start, INDEX_NONE);
	// Searching from Start finds the end of this node's block and not that of an earlier one.
	const int32 End = Fixture.Find(TEXT("End Object"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
	// The 10 is the length of "End Object", so the cut includes the closing words. Both spellings
	// of the class are replaced: the path in the pin's default and the quoted form with its class
	// prefix.
	const FString Block = Fixture.Mid(Start, End - Start + 10)
							  .Replace(TEXT("DefaultObject=\"/Script/Engine.Character\""), TEXT("DefaultObject=\"/Game/BP_Spawned.BP_Spawned_C\""))
							  .Replace(TEXT("Class'/Script/Engine.Character'"), TEXT("BlueprintGeneratedClass'/Game/BP_Spawned.BP_Spawned_C'"));
	// Confirms that a replacement took place; otherwise the paste would just use the Character
	// class.
	ASSERT_TRUE(Block.Contains(TEXT("BP_Spawned_C")));
	TSet<UEdGraphNode*> Imported;
	// The cut stops right after "End Object", so the line break is added back to finish the last
	// line.
	FEdGraphUtilities::ImportNodesFromText(Graph, Block + TEXT("\n"), Imported);
	ASSERT_EQ(Imported.Num(), 1);
	const UK2Node_SpawnActorFromClass* Spawn = Cast<UK2Node_SpawnActorFromClass>(*Imported.CreateConstIterator());
	ASSERT_NE(Spawn, nullptr);
	// FindObject does not load, so finding the Blueprint proves that the paste did. The pointer is
	// fetched again because the earlier object was unloaded.
	Spawned = FindObject<UBlueprint>(nullptr, TEXT("/Game/BP_Spawned.BP_Spawned"));
	ASSERT_NE(Spawned, nullptr) << "the paste loaded the Blueprint";
	EXPECT_EQ(Spawn->GetClassPin()->DefaultObject.Get(), Spawned->GeneratedClass.Get());
	EXPECT_EQ(Spawn->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("SpawnActor BP Spawned"));
	ASSERT_NE(Spawn->GetResultPin(), nullptr);
	EXPECT_EQ(Spawn->GetResultPin()->PinType.PinSubCategoryObject.Get(), Spawned->GeneratedClass.Get());
	// TearDown unloads just the fixture's own package, so this second one is unloaded here.
	UnloadTestPackage(TEXT("/Game/BP_Spawned"));
}
