/*
 * Checks the two steps that settle links once nodes have been imported: SanitizeImportedNodes
 * repairs LinkedTo arrays in place, and WireExistingNodeConnections adds links to existing nodes
 * that the text names. The fixture puts three PrintString nodes in one graph and lists only
 * Imported in ImportedSet, which is how both steps tell new nodes from old ones. Wiring tests
 * build text around the ids of live pins, pass it through ReadImportText and then look at both
 * ends of the link.
 */
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "GraphTools/OrlixAIT3DRecord.h"
#include "K2Node_CallFunction.h"
#include "LogCapture.h"
#include "OrlixAIModule.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

// Links of freshly imported nodes, on pin states built directly: Existing was in the graph, Imported came with the text.
namespace
{
	class ImportWiringTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Has to come first: making the Blueprint and its nodes relies on the editor modules.
			LoadEditorModules();
			UBlueprint* Blueprint = MakeTestBlueprint(TEXT("/Game/Wiring/BP_Wiring"), AActor::StaticClass());
			Graph = Blueprint->UbergraphPages[0];
			Existing = AddPrint(Graph);
			Bystander = AddPrint(Graph);
			Imported = AddPrint(Graph);
			ImportedSet = {Imported};
		}

		void TearDown() override
		{
			// TearDown runs before the fixture's members are destroyed, so the packages are
			// unloaded while Project still exists. BP_Elsewhere is created by one test only, yet
			// the call is made after each.
			UnloadTestPackage(TEXT("/Game/Wiring/BP_Wiring"));
			UnloadTestPackage(TEXT("/Game/Wiring/BP_Elsewhere"));
		}

		static UK2Node_CallFunction* AddPrint(UEdGraph* InGraph)
		{
			UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(InGraph);
			// The function must be set before AllocateDefaultPins, which derives the parameter
			// pins, InString among them, from it.
			Call->SetFromFunction(FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("PrintString")));
			Call->CreateNewGuid();
			Call->AllocateDefaultPins();
			return Call;
		}

		static UEdGraphPin* Exec(UEdGraphNode* Node) { return Node->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input); }
		static UEdGraphPin* Then(UEdGraphNode* Node) { return Node->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output); }
		static UEdGraphPin* Text(UEdGraphNode* Node) { return Node->FindPin(TEXT("InString"), EGPD_Input); }
		static FString Id(const UEdGraphPin* Pin) { return Pin->PinId.ToString(EGuidFormats::Digits); }

		/** Node text naming, from the imported node's pin, links to the given entries. */
		FString RecordText(const UEdGraphPin* Source, const FString& Entries, const TCHAR* Inner = TEXT("")) const
		{
			// Inner lands between the node's opening line and its pin record, which lets a test
			// open and close a nested block first. The block always bears Imported's name, so
			// Source should be one of its pins.
			return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"%s\"\n%s")
									   TEXT("   CustomProperties Pin (PinId=%s,PinName=\"%s\",LinkedTo=(%s))\nEnd Object\n"),
				*Imported->GetName(), Inner, *Id(Source), *Source->PinName.ToString(), *Entries);
		}

		FScopedTestProject Project;
		FOrlixAIModule Module;
		UEdGraph* Graph = nullptr;
		UK2Node_CallFunction* Existing = nullptr;
		UK2Node_CallFunction* Bystander = nullptr;
		UK2Node_CallFunction* Imported = nullptr;
		TSet<UEdGraphNode*> ImportedSet;
	};
}

TEST_F(ImportWiringTest, CleanupDropsDanglingLinksAndCompletesAllowedOneSidedOnes)
{
	UEdGraph* Elsewhere = MakeTestBlueprint(TEXT("/Game/Wiring/BP_Elsewhere"), AActor::StaticClass())->UbergraphPages[0];
	UK2Node_CallFunction* Outside = AddPrint(Elsewhere);
	// Assigning LinkedTo directly sets one side only; MakeLinkTo would write both ends and leave
	// nothing to clean up or complete.
	Exec(Imported)->LinkedTo = {Then(Outside), Then(Existing)};
	Text(Imported)->LinkedTo = {Then(Bystander)};
	Then(Imported)->LinkedTo = {Exec(Imported)};

	Module.SanitizeImportedNodes(ImportedSet);
	EXPECT_EQ(Exec(Imported)->LinkedTo, TArray<UEdGraphPin*>({Then(Existing)})) << "a pin the graph does not hold is dropped";
	EXPECT_EQ(Then(Existing)->LinkedTo, TArray<UEdGraphPin*>({Exec(Imported)})) << "the existing pin gets the back-link";
	EXPECT_TRUE(Text(Imported)->LinkedTo.IsEmpty()) << "exec to string is refused both ways";
	EXPECT_TRUE(Then(Bystander)->LinkedTo.IsEmpty());
	// This link is one-sided as well, but the step does not complete it: the check of
	// Exec(Imported) above lists Then(Existing) alone.
	EXPECT_EQ(Then(Imported)->LinkedTo.Num(), 1) << "links among imported nodes stay as the import made them";

	// A node outside any graph: no pin is known, so every link goes.
	UK2Node_CallFunction* Loose = NewObject<UK2Node_CallFunction>(GetTransientPackage());
	// Set up by hand because AddPrint needs a graph to put the node in.
	Loose->SetFromFunction(FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("PrintString")));
	Loose->AllocateDefaultPins();
	Exec(Loose)->LinkedTo = {Then(Existing)};
	Module.SanitizeImportedNodes({Loose});
	EXPECT_TRUE(Exec(Loose)->LinkedTo.IsEmpty());
}

TEST_F(ImportWiringTest, WiringMakesNamedLinksToExistingNodesThroughTheSchema)
{
	// Node name and pin id must both fit: the third row names Existing but gives an id of
	// Bystander's and gets no link. The entries come with and without a trailing comma, and both
	// forms are read.
	const struct
	{
		UEdGraphPin* Source;
		FString Entries;
		UEdGraphPin* Target;
		bool bLinked;
		const TCHAR* Reason;
	} Cases[] = {
		{Exec(Imported), FString::Printf(TEXT("%s %s,"), *Existing->GetName(), *Id(Then(Existing))), Then(Existing), true, TEXT("a named existing pin is linked both ways")},
		{Text(Imported), FString::Printf(TEXT("%s %s"), *Existing->GetName(), *Id(Then(Existing))), Then(Existing), false, TEXT("the schema refuses exec to string")},
		{Exec(Imported), FString::Printf(TEXT("%s %s"), *Existing->GetName(), *Id(Then(Bystander))), Then(Bystander), false, TEXT("the pin id belongs to another node than the one named")},
		{Exec(Imported), FString::Printf(TEXT("NoSuchNode %s"), *Id(Then(Existing))), Then(Existing), false, TEXT("an unknown node")},
		{Exec(Imported), FString::Printf(TEXT("%s %s"), *Imported->GetName(), *Id(Then(Imported))), Then(Imported), false, TEXT("links among imported nodes are the import's")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		for (UEdGraphNode* Node : {static_cast<UEdGraphNode*>(Existing), static_cast<UEdGraphNode*>(Bystander), static_cast<UEdGraphNode*>(Imported)})
		{
			// Rows share the same pins, so links are cleared first. Otherwise the link made by the
			// first row would still be there in the fourth, which expects none between the same
			// two pins.
			Node->BreakAllNodeLinks();
		}
		FLogCapture Log;
		const FString Text = RecordText(Case.Source, Case.Entries);
		Module.WireExistingNodeConnections(Graph, ImportedSet, OrlixAIT3DRecord::ReadImportText(Text));
		EXPECT_EQ(Case.Source->LinkedTo.Contains(Case.Target), Case.bLinked);
		EXPECT_EQ(Case.Target->LinkedTo.Contains(Case.Source), Case.bLinked);
		// Counted before the second run, so it covers the first run alone; a refused link must not
		// be reported as wired.
		EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Wired ")), Case.bLinked ? 1 : 0);
		Module.WireExistingNodeConnections(Graph, ImportedSet, OrlixAIT3DRecord::ReadImportText(Text));
		EXPECT_EQ(Case.Source->LinkedTo.Num(), Case.bLinked ? 1 : 0) << "running again adds nothing";
	}
}

TEST_F(ImportWiringTest, APinRecordBelongsToTheInnermostOpenBlock)
{
	const FString Entries = FString::Printf(TEXT("%s %s"), *Existing->GetName(), *Id(Exec(Existing)));
	Module.WireExistingNodeConnections(Graph, ImportedSet, OrlixAIT3DRecord::ReadImportText(RecordText(Then(Imported), Entries, TEXT("   Begin Object Name=\"Inner\"\n   End Object\n"))));
	EXPECT_TRUE(Then(Imported)->LinkedTo.Contains(Exec(Existing))) << "after the nested block ends the record is the node's again";

	// Removes the link just made, or the emptiness check below would fail whatever the next call
	// does.
	Then(Imported)->BreakAllPinLinks();
	// Node name, pin id and entry are all valid here; only the position of the record inside Inner
	// keeps it from wiring.
	const FString Foreign = FString::Printf(TEXT("Begin Object Name=\"%s\"\n   Begin Object Name=\"Inner\"\n   CustomProperties Pin (PinId=%s,PinName=\"then\",LinkedTo=(%s))\n   End Object\nEnd Object\n"),
		*Imported->GetName(), *Id(Then(Imported)), *Entries);
	Module.WireExistingNodeConnections(Graph, ImportedSet, OrlixAIT3DRecord::ReadImportText(Foreign));
	EXPECT_TRUE(Then(Imported)->LinkedTo.IsEmpty()) << "a record inside a sub-object does not wire the node's pin";
	// A null graph must simply be tolerated. No expectation follows, since returning without a
	// crash is the whole check.
	Module.WireExistingNodeConnections(nullptr, ImportedSet, OrlixAIT3DRecord::ReadImportText(Foreign));
}
