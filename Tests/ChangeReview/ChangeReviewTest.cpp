/*
 * Drives one review cycle on the event graph: a baseline is taken, the graph is edited directly in
 * place of an agent, a diff compares the two, and accept, reject or re-apply settles the result.
 * The outcome is checked in four places: the graph itself, the session's FDiffState, the saved
 * state file and the scripts sent to the chat panels. A diff needs a baseline, so the tests that
 * run one begin with StartRun. NewScripts hands out each script once, so a call whose result is
 * ignored clears earlier output before the step under test.
 */
#include "DoorReviewFixture.h"

#include "EdGraph/EdGraphPin.h"
#include "EdGraphUtilities.h"
#include "K2Node_CustomEvent.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Panel/SOrlixAIPanel.h"
#include "RunControl/OrlixAIDiffNodeFactory.h"
#include "StringPrinters.h"

// The review of a run's changes on the sample's BP_Door: the diff and its marks, accept, reject and re-apply,
// and what the chat panels are told.
namespace
{
	using FDiffState = FOrlixAIModule::FDiffState;

	// The first argument counts added plus modified nodes, not pins: three changed defaults on one
	// node still give 1. The leading test of window.onDiffReady makes the script do nothing on a
	// page that has not defined the handler.
	const char* const ReadyOne = "window.onDiffReady && window.onDiffReady(1, false)";
	const char* const ReadyTwo = "window.onDiffReady && window.onDiffReady(2, false)";
	const char* const Unchanged = "window.onDiffResolved && window.onDiffResolved('unchanged')";
	const char* const Accepted = "window.onDiffResolved && window.onDiffResolved('accepted')";
	// The true argument offers a re-apply. The same script is expected right after a reject and
	// later, when a panel asks for the state.
	const char* const RejectedReapplicable = "window.onDiffResolved && window.onDiffResolved('rejected', true)";

	// Two panels are registered so that a test can tell a broadcast, which reaches both, from an
	// answer to the one panel that asked.
	class ChangeReviewTest : public FDoorReviewTest
	{
	protected:
		void SetUp() override
		{
			FDoorReviewTest::SetUp();
			First = AddPanel();
			Second = AddPanel();
		}

		/** Baselines BP_Door's event graph for session "s" and makes it current, as a run launch does. */
		FDiffState& StartRun()
		{
			Module().CurrentSessionId = TEXT("s");
			// A fresh state replaces whatever an earlier run left under "s". A first diff without
			// changes then has no earlier result to withdraw and stays silent.
			Module().DiffStates.FindOrAdd(TEXT("s")) = FDiffState();
			// Only edits made after this call count as changes, so tests must touch the graph
			// after StartRun and not before.
			Module().TakeGraphSnapshot(TEXT("s"), DoorPath, TEXT("EventGraph"));
			// The reference points into the map, and adding a state for another session may move
			// the elements. Finish using it before that.
			return Module().DiffStates.FindChecked(TEXT("s"));
		}

		/** A copy of the PrintString node pasted into the graph with a GUID of its own, as the agent's import makes one. */
		UEdGraphNode* PastePrintCopy() const
		{
			FString Text;
			FEdGraphUtilities::ExportNodesToText({FindDoorNode(TEXT("K2Node_CallFunction_1"))}, Text);
			TSet<UEdGraphNode*> Pasted;
			FEdGraphUtilities::ImportNodesFromText(DoorGraph(), Text, Pasted);
			// A failed expectation does not end the function, so the empty set is still handled
			// below and gives null.
			EXPECT_EQ(Pasted.Num(), 1);
			UEdGraphNode* Copy = Pasted.IsEmpty() ? nullptr : *Pasted.CreateConstIterator();
			if (Copy)
			{
				// The pasted text carries the original's GUID. The review identifies nodes by
				// GUID, so without a new one the copy could not be told apart from the node it was
				// made from.
				Copy->CreateNewGuid();
			}
			return Copy;
		}

		// Events take their own path through a review: they are listed and exported like other
		// added nodes but get neither the comment mark nor the diff widget.
		UEdGraphNode* AddCustomEvent() const
		{
			UK2Node_CustomEvent* Event = static_cast<UK2Node_CustomEvent*>(AddDoorNode(UK2Node_CustomEvent::StaticClass(), 0, 600));
			Event->CustomFunctionName = TEXT("OnAgentEvent");
			return Event;
		}

		// The node is looked up by name on each call, so the pin is read from the graph as it
		// stands after a diff, reject or re-apply.
		UEdGraphPin* PrintPin(const TCHAR* Name) const
		{
			UEdGraphPin* Pin = FindDoorNode(TEXT("K2Node_CallFunction_1"))->FindPin(Name, EGPD_Input);
			EXPECT_NE(Pin, nullptr) << TCHAR_TO_UTF8(Name);
			return Pin;
		}

		/** The scripts both panels got since the last call, checked to be the same for both. */
		std::vector<std::string> NewScripts()
		{
			// Scripts returns the whole history, and the part from Seen onwards is new. If one
			// script was handed out before and the history now holds two, Seen is 1 and only the
			// second is returned. Both histories are compared from their start, so after a push
			// that sent something to a single panel this check would fail; such tests must read
			// the histories directly.
			std::vector<std::string> All = Scripts(First.ToSharedRef());
			EXPECT_EQ(All, Scripts(Second.ToSharedRef())) << "every registered panel gets the same scripts";
			std::vector<std::string> Fresh(All.begin() + static_cast<std::ptrdiff_t>(Seen), All.end());
			Seen = All.size();
			return Fresh;
		}

		// Reads the file anew each time; one that cannot be loaded leaves the string empty and
		// gives false. Contains ignores letter case by default. Callers keep the quotes around a
		// session id, since a bare s would match almost any text.
		bool StateFileHolds(const TCHAR* Text) const
		{
			FString File;
			FFileHelper::LoadFileToString(File, *FOrlixAIModule::GetDiffStateFilePath());
			return File.Contains(Text);
		}

		TSharedPtr<SOrlixAIPanel> First;
		TSharedPtr<SOrlixAIPanel> Second;
		// Position in First's history up to which NewScripts has handed scripts out.
		size_t Seen = 0;
	};

	using FStrings = std::vector<std::string>;
}

TEST_F(ChangeReviewTest, APinOnlyChangeIsOneModifiedNodeWithOneChangePerPin)
{
	StartRun();
	// Drops anything sent so far, so that the list checked at the end holds the diff's script
	// alone.
	NewScripts();
	const struct
	{
		const TCHAR* Pin;
		const TCHAR* NewValue;
		const TCHAR* OldValue;
		bool bIsChange;
		const char* Why;
	} Cases[] = {
		{TEXT("InString"), TEXT("Door opened"), TEXT("The door starts open"), true, "a new default"},
		{TEXT("bPrintToScreen"), TEXT("TRUE"), TEXT("true"), false, "only the letter case differs"},
		{TEXT("Duration"), TEXT(""), TEXT("2.000000"), true, "a default cleared to empty"},
		{TEXT("WorldContextObject"), TEXT("Self"), TEXT(""), true, "a pin without a recorded default that now has one"},
	};
	for (const auto& Case : Cases)
	{
		// All four defaults are written before the single diff, which shows that changes to
		// several pins are gathered under one node.
		PrintPin(Case.Pin)->DefaultValue = Case.NewValue;
	}
	Module().ComputeDiffAndMarkNodes();

	const FDiffState& State = *Module().GetActiveDiffState();
	const UEdGraphNode* Print = FindDoorNode(TEXT("K2Node_CallFunction_1"));
	EXPECT_TRUE(State.bHasPendingDiff);
	EXPECT_FALSE(State.bCanReapply);
	EXPECT_TRUE(State.AddedNodeGuids.IsEmpty() && State.AddedNodesT3D.IsEmpty());
	EXPECT_EQ(State.ModifiedNodeGuids, TArray<FGuid>({Print->NodeGuid})) << "one node, however many of its pins changed";
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FOrlixAIModule::FPinModification* Found = State.PinModifications.FindByPredicate(
			[&Case](const FOrlixAIModule::FPinModification& Modification) { return Modification.PinName == Case.Pin; });
		ASSERT_EQ(Found != nullptr, Case.bIsChange);
		if (Found)
		{
			EXPECT_EQ(Found->NodeName, TEXT("K2Node_CallFunction_1"));
			// The == of FString ignores letter case, so the recorded values are compared with an
			// explicit case-sensitive search.
			EXPECT_TRUE(Found->OldValue.Equals(Case.OldValue, ESearchCase::CaseSensitive));
			EXPECT_TRUE(Found->NewValue.Equals(Case.NewValue, ESearchCase::CaseSensitive));
		}
	}
	// Four defaults were written and one differs only in case, which leaves three. The exact count
	// also rules out records for pins nobody touched.
	EXPECT_EQ(State.PinModifications.Num(), 3);
	EXPECT_TRUE(Print->NodeComment.IsEmpty()) << "modified nodes get no comment";
	EXPECT_EQ(NewScripts(), FStrings({ReadyOne}));
	// The factory looks in this set when it picks a widget, so a modified node shows up by its
	// glow instead of a comment.
	EXPECT_TRUE(Module().DiffNodeFactory->ModifiedNodeGuids.Contains(Print->NodeGuid));
	EXPECT_TRUE(StateFileHolds(TEXT("\"s\"")));
}

TEST_F(ChangeReviewTest, AddedNodesAreListedMarkedAndExportedAndASecondDiffFindsThemAgain)
{
	StartRun();
	UEdGraphNode* Copy = PastePrintCopy();
	// Set before the diff to show that the mark overwrites a comment the node already has.
	Copy->NodeComment = TEXT("the agent's own note");
	UEdGraphNode* Event = AddCustomEvent();
	UEdGraphNode* Tick = FindDoorNode(TEXT("K2Node_Event_2"));
	// The node is in the baseline but no longer in the graph, the one kind of change the diff is
	// expected to leave out.
	DoorGraph()->RemoveNode(Tick);
	NewScripts();

	// A diff does not use up its baseline, so both nodes count as new in the second pass too. The
	// lists must again hold exactly two entries, which shows that they are rebuilt and not
	// appended to.
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		SCOPED_TRACE(Pass == 0 ? "first diff" : "second diff over the same baseline");
		Module().ComputeDiffAndMarkNodes();
		const FDiffState& State = *Module().GetActiveDiffState();
		EXPECT_EQ(State.AddedNodeGuids, TArray<FGuid>({Copy->NodeGuid, Event->NodeGuid})) << "in graph order";
		EXPECT_EQ(State.AddedNodeNames, TArray<FString>({Copy->GetName(), Event->GetName()}));
		EXPECT_TRUE(State.ModifiedNodeGuids.IsEmpty());
		EXPECT_FALSE(State.AddedNodeNames.Contains(Tick->GetName())) << "a deleted node is not mentioned";
		EXPECT_TRUE(Copy->NodeComment.Equals(TEXT("Added by Orlix"), ESearchCase::CaseSensitive)) << "replacing the agent's comment";
		EXPECT_TRUE(Copy->bCommentBubbleVisible && Copy->bCommentBubblePinned);
		EXPECT_TRUE(Event->NodeComment.IsEmpty()) << "events are listed but not marked";
		EXPECT_FALSE(Event->bCommentBubbleVisible || Event->bCommentBubblePinned);
		EXPECT_TRUE(State.AddedNodesT3D.Contains(FString::Printf(TEXT("Name=\"%s\""), *Copy->GetName())));
		EXPECT_TRUE(State.AddedNodesT3D.Contains(FString::Printf(TEXT("Name=\"%s\""), *Event->GetName()))) << "events are exported too";
		EXPECT_EQ(NewScripts(), FStrings({ReadyTwo}));
		// Clears the mark so that the next pass can only succeed if the diff writes it again.
		Copy->NodeComment.Reset();
	}
	TSharedPtr<SGraphNode> Widget = Module().DiffNodeFactory->CreateNode(Copy);
	EXPECT_TRUE(Widget && Widget->GetType() == FName(TEXT("SGraphNodeK2Diff")));
	EXPECT_FALSE(Module().DiffNodeFactory->CreateNode(Event)) << "the event keeps its ordinary widget";
}

TEST_F(ChangeReviewTest, ADiffThatFindsNoChangeSaysUnchangedOnlyWhenTheStateHeldSomething)
{
	StartRun();
	NewScripts();
	// Three diffs over one baseline follow. The first finds nothing and sends nothing, the second
	// finds the copy and reports one node, and the third finds nothing again but must tell the
	// panels, which still show the pending review.
	Module().ComputeDiffAndMarkNodes();
	EXPECT_EQ(NewScripts(), FStrings()) << "a run that started from a fresh state and changed nothing";
	EXPECT_FALSE(Module().GetActiveDiffState()->bHasPendingDiff);

	UEdGraphNode* Copy = PastePrintCopy();
	Module().ComputeDiffAndMarkNodes();
	EXPECT_EQ(NewScripts(), FStrings({ReadyOne}));
	// The user takes the change back by hand; the next run references no Blueprint and keeps the state.
	DoorGraph()->RemoveNode(Copy);
	Module().ComputeDiffAndMarkNodes();
	const FDiffState& State = *Module().GetActiveDiffState();
	EXPECT_EQ(NewScripts(), FStrings({Unchanged}));
	EXPECT_FALSE(State.bHasPendingDiff || State.bCanReapply);
	EXPECT_TRUE(State.AddedNodesT3D.IsEmpty() && State.AddedNodeGuids.IsEmpty());
	EXPECT_FALSE(StateFileHolds(TEXT("\"s\""))) << "a settled state drops out of the file";
	EXPECT_TRUE(Module().DiffNodeFactory->AddedNodeGuids.IsEmpty());

	// A state read from the file has no baseline: its diff does nothing.
	FDiffState& FromFile = Module().DiffStates.Add(TEXT("loaded"));
	FromFile.BlueprintPath = DoorPath;
	FromFile.GraphName = TEXT("EventGraph");
	// Path and graph are filled in and the review is pending, so the missing baseline alone stops
	// the diff. The flag must stay true: treating the missing baseline as "no changes" would drop
	// a saved review that still awaits an answer.
	FromFile.bHasPendingDiff = true;
	Module().CurrentSessionId = TEXT("loaded");
	Module().ComputeDiffAndMarkNodes();
	EXPECT_TRUE(FromFile.bHasPendingDiff);
	EXPECT_EQ(NewScripts(), FStrings());
}

TEST_F(ChangeReviewTest, AcceptKeepsTheWorkAndClearsTheMarks)
{
	StartRun();
	UEdGraphNode* Copy = PastePrintCopy();
	PrintPin(TEXT("InString"))->DefaultValue = TEXT("Door opened");
	Module().ComputeDiffAndMarkNodes();
	// The Branch is no part of the diff. It gets the mark's text by hand, in other letter case and
	// after the diff, to show that accept finds marks by their text and not by the list of added
	// nodes.
	UEdGraphNode* Branch = FindDoorNode(TEXT("K2Node_IfThenElse_0"));
	Branch->NodeComment = TEXT("added BY orlix");
	Branch->bCommentBubbleVisible = true;
	NewScripts();

	Module().AcceptChanges();
	const FDiffState& State = *Module().GetActiveDiffState();
	EXPECT_TRUE(DoorGraph()->Nodes.Contains(Copy));
	EXPECT_EQ(PrintPin(TEXT("InString"))->DefaultValue, TEXT("Door opened"));
	for (const UEdGraphNode* Node : TArray<const UEdGraphNode*>({Copy, Branch}))
	{
		EXPECT_TRUE(Node->NodeComment.IsEmpty()) << "the mark in any letter case";
		EXPECT_FALSE(Node->bCommentBubbleVisible || Node->bCommentBubblePinned);
	}
	EXPECT_FALSE(State.bHasPendingDiff || State.bCanReapply);
	// With the baseline gone, the accepted work cannot be reported a second time by a later diff.
	EXPECT_TRUE(State.Baseline.IsEmpty() && State.AddedNodeGuids.IsEmpty() && State.PinModifications.IsEmpty() && State.AddedNodesT3D.IsEmpty());
	EXPECT_EQ(State.BlueprintPath, DoorPath) << "the Blueprint stays named";
	EXPECT_EQ(NewScripts(), FStrings({Accepted}));
	EXPECT_FALSE(StateFileHolds(TEXT("\"s\"")));
	EXPECT_FALSE(Module().DiffNodeFactory->CreateNode(Copy));

	Module().AcceptChanges();
	Module().ComputeDiffAndMarkNodes();
	EXPECT_EQ(NewScripts(), FStrings()) << "nothing pending, and no baseline to diff until the next run";
}

TEST_F(ChangeReviewTest, RejectPutsTheGraphBackAndReapplyRedoesItOnce)
{
	StartRun();
	UEdGraphNode* Copy = PastePrintCopy();
	UEdGraphPin* Else = FindDoorNode(TEXT("K2Node_IfThenElse_0"))->FindPin(TEXT("else"), EGPD_Output);
	// Links a node of the baseline to an added one, so that reject also has to clean up a pin on a
	// node it keeps.
	Else->MakeLinkTo(Copy->FindPin(TEXT("execute"), EGPD_Input));
	PrintPin(TEXT("InString"))->DefaultValue = TEXT("Door opened");
	Module().ComputeDiffAndMarkNodes();
	FDiffState& State = *Module().GetActiveDiffState();
	// After a reload a listed name may belong to another node: only the listed GUIDs are removed.
	State.AddedNodeNames.Add(TEXT("K2Node_CallFunction_1"));
	// Set by hand so that any other status after the reject shows that the Blueprint was compiled.
	Door->Status = BS_Dirty;
	NewScripts();

	FLogCapture Log;
	Module().RejectChanges();
	EXPECT_FALSE(DoorGraph()->Nodes.Contains(Copy));
	EXPECT_TRUE(Else->LinkedTo.IsEmpty()) << "its links go with it";
	ASSERT_NE(FindDoorNode(TEXT("K2Node_CallFunction_1")), nullptr) << "the same-named node with another GUID stays";
	EXPECT_EQ(PrintPin(TEXT("InString"))->DefaultValue, TEXT("The door starts open"));
	EXPECT_NE(Door->Status, BS_Dirty) << "recompiled";
	EXPECT_FALSE(State.bHasPendingDiff);
	EXPECT_TRUE(State.bCanReapply);
	// The exported text and the pin records outlive the reject because re-apply works from them.
	// The GUIDs, names and baseline describe a graph that no longer exists and are dropped.
	EXPECT_FALSE(State.AddedNodesT3D.IsEmpty());
	EXPECT_EQ(State.PinModifications.Num(), 1);
	EXPECT_TRUE(State.AddedNodeGuids.IsEmpty() && State.AddedNodeNames.IsEmpty() && State.Baseline.IsEmpty());
	EXPECT_EQ(NewScripts(), FStrings({RejectedReapplicable}));
	// The number covers removed nodes only; the restored pin default is not part of it.
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Changes rejected: 1 nodes removed (reapply=yes)")), 1);
	EXPECT_TRUE(StateFileHolds(TEXT("\"can_reapply\": true")));
	Module().RejectChanges();
	EXPECT_EQ(NewScripts(), FStrings()) << "nothing pending";

	Module().ReapplyChanges();
	TArray<UEdGraphNode*> Reimported;
	// The node comes back as a new object, so it is found by the mark that the diff within
	// re-apply puts on it.
	for (UEdGraphNode* Node : DoorGraph()->Nodes)
	{
		if (Node && Node->NodeComment == TEXT("Added by Orlix"))
		{
			Reimported.Add(Node);
		}
	}
	ASSERT_EQ(Reimported.Num(), 1);
	EXPECT_NE(Reimported[0], Copy) << "a new node from the kept text";
	EXPECT_EQ(PrintPin(TEXT("InString"))->DefaultValue, TEXT("Door opened"));
	EXPECT_TRUE(State.bHasPendingDiff);
	EXPECT_FALSE(State.bCanReapply);
	EXPECT_EQ(State.AddedNodeGuids, TArray<FGuid>({Reimported[0]->NodeGuid}));
	EXPECT_EQ(NewScripts(), FStrings({ReadyTwo})) << "the re-imported node and the re-applied default, against a new baseline";

	Module().ReapplyChanges();
	EXPECT_EQ(NewScripts(), FStrings()) << "a second re-apply waits for a new reject";
	// The sample's six nodes plus one re-imported node; a second import would make it eight.
	EXPECT_EQ(DoorGraph()->Nodes.Num(), 7);

	// Re-applied work can be rejected like the first. Its new baseline was taken before the work
	// went back in, so the diff recorded the old default again and reject can restore it.
	Module().RejectChanges();
	EXPECT_FALSE(DoorGraph()->Nodes.Contains(Reimported[0]));
	EXPECT_EQ(PrintPin(TEXT("InString"))->DefaultValue, TEXT("The door starts open"));
	EXPECT_EQ(NewScripts(), FStrings({RejectedReapplicable}));
}

TEST_F(ChangeReviewTest, ReapplyAfterRejectRestoresEveryLinkOfEveryNode)
{
	// The run's two Print Strings: the Branch's false output --> First --> Second --> the door's own Print String.
	StartRun();
	// These locals hide the fixture's panels of the same names for the rest of the test.
	UEdGraphNode* First = PastePrintCopy();
	UEdGraphNode* Second = PastePrintCopy();
	ASSERT_TRUE(First && Second);
	UEdGraphNode* DoorPrint = FindDoorNode(TEXT("K2Node_CallFunction_1"));
	UEdGraphPin* Else = FindDoorNode(TEXT("K2Node_IfThenElse_0"))->FindPin(TEXT("else"), EGPD_Output);
	// The three links cover each kind that has to survive: from a kept node to an added one,
	// between two added ones, and from an added one to a kept one.
	Else->MakeLinkTo(First->FindPin(TEXT("execute"), EGPD_Input));
	First->FindPin(TEXT("then"), EGPD_Output)->MakeLinkTo(Second->FindPin(TEXT("execute"), EGPD_Input));
	Second->FindPin(TEXT("then"), EGPD_Output)->MakeLinkTo(DoorPrint->FindPin(TEXT("execute"), EGPD_Input));
	Module().ComputeDiffAndMarkNodes();
	Module().RejectChanges();
	// With the run's links gone and only the door's own link into its Print String left, the links
	// found further down must come from the re-apply.
	ASSERT_TRUE(Else->LinkedTo.IsEmpty());
	ASSERT_EQ(DoorPrint->FindPin(TEXT("execute"), EGPD_Input)->LinkedTo.Num(), 1);

	Module().ReapplyChanges();
	const FDiffState& State = *Module().GetActiveDiffState();
	ASSERT_EQ(State.AddedNodeGuids.Num(), 2);
	// Gives the node at the other end only when there is exactly one link; none or several give
	// null, so a doubled link fails as well. The walk starts at the Branch because First and
	// Second are no longer in the graph.
	const auto NodeLinkedFrom = [](const UEdGraphPin* Pin) { return Pin->LinkedTo.Num() == 1 ? Pin->LinkedTo[0]->GetOwningNode() : nullptr; };
	const UEdGraphNode* FirstAgain = NodeLinkedFrom(Else);
	ASSERT_NE(FirstAgain, nullptr) << "the Branch feeds the first node again";
	EXPECT_TRUE(State.AddedNodeGuids.Contains(FirstAgain->NodeGuid));
	const UEdGraphNode* SecondAgain = NodeLinkedFrom(FirstAgain->FindPin(TEXT("then"), EGPD_Output));
	ASSERT_NE(SecondAgain, nullptr) << "the first feeds the second";
	EXPECT_TRUE(State.AddedNodeGuids.Contains(SecondAgain->NodeGuid));
	EXPECT_EQ(NodeLinkedFrom(SecondAgain->FindPin(TEXT("then"), EGPD_Output)), DoorPrint) << "the second feeds the door's Print String";
	EXPECT_EQ(DoorPrint->FindPin(TEXT("execute"), EGPD_Input)->LinkedTo.Num(), 2) << "which keeps the Branch's link as well";
}

TEST_F(ChangeReviewTest, RejectingOnlyPinChangesRemovesNothingAndOffersReapply)
{
	StartRun();
	PrintPin(TEXT("InString"))->DefaultValue = TEXT("Door opened");
	Module().ComputeDiffAndMarkNodes();
	const int32 NodesBefore = DoorGraph()->Nodes.Num();
	NewScripts();
	Module().RejectChanges();
	EXPECT_EQ(DoorGraph()->Nodes.Num(), NodesBefore);
	EXPECT_EQ(PrintPin(TEXT("InString"))->DefaultValue, TEXT("The door starts open"));
	// No node was added, so there is no exported text; the pin records alone are enough for the
	// offer.
	EXPECT_EQ(NewScripts(), FStrings({RejectedReapplicable}));
	Module().ReapplyChanges();
	EXPECT_EQ(PrintPin(TEXT("InString"))->DefaultValue, TEXT("Door opened"));
	EXPECT_EQ(NewScripts(), FStrings({ReadyOne}));
}

TEST_F(ChangeReviewTest, ReapplyOfTextThatNoLongerValidatesOnlyWarns)
{
	FDiffState& State = StartRun();
	State.bCanReapply = true;
	// The parenthesis opened after Pin is never closed, so the text fails validation.
	State.AddedNodesT3D = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_9\"\n")
		TEXT("   CustomProperties Pin (PinId=0123456789ABCDEF0123456789ABCDEF,PinName=\"execute\",\nEnd Object\n");
	// This change could be applied by itself. It is here to show that text failing validation
	// holds back the pin values too.
	State.PinModifications = {{TEXT("K2Node_CallFunction_1"), TEXT("InString"), TEXT("The door starts open"), TEXT("Door opened")}};
	// Saved with the flag set, so that the file check at the end can tell whether re-apply wrote
	// the file again.
	Module().SaveDiffStates();
	const int32 NodesBefore = DoorGraph()->Nodes.Num();
	NewScripts();

	FLogCapture Log;
	Module().ReapplyChanges();
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Reapply skipped: T3D failed validation (")), 1);
	EXPECT_EQ(DoorGraph()->Nodes.Num(), NodesBefore);
	EXPECT_EQ(PrintPin(TEXT("InString"))->DefaultValue, TEXT("The door starts open")) << "no pin value either";
	EXPECT_FALSE(State.bHasPendingDiff || State.bCanReapply);
	EXPECT_EQ(NewScripts(), FStrings());
	EXPECT_TRUE(StateFileHolds(TEXT("\"can_reapply\": true"))) << "the file is not rewritten";
	Module().PushDiffStateToPanel(First.Get());
	EXPECT_TRUE(Scripts(First.ToSharedRef()).size() == Seen) << "and a panel asking is told nothing";
}

TEST_F(ChangeReviewTest, APanelThatAsksIsToldWhatAwaitsAnAnswer)
{
	UEdGraphNode* Print = FindDoorNode(TEXT("K2Node_CallFunction_1"));
	FDiffState& State = Module().DiffStates.Add(TEXT("s"));
	Module().CurrentSessionId = TEXT("s");
	NewScripts();
	const struct
	{
		bool bPending;
		bool bReapply;
		FStrings Expected;
		const char* Why;
	} Cases[] = {
		{true, false, {"window.onDiffReady && window.onDiffReady(3, false)"}, "pending: added plus modified nodes"},
		{false, true, {RejectedReapplicable}, "rejected and re-appliable"},
		{false, false, {}, "settled"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		State.bHasPendingDiff = Case.bPending;
		State.bCanReapply = Case.bReapply;
		// The lists are the same in every case and only the flags differ. Two added plus one
		// modified node give the 3 of the pending case, while the settled case says nothing
		// although the lists are filled.
		State.AddedNodeGuids = {Print->NodeGuid, FGuid::NewGuid()};
		State.ModifiedNodeGuids = {FGuid::NewGuid()};
		const size_t SecondBefore = Scripts(Second.ToSharedRef()).size();
		const size_t FirstBefore = Scripts(First.ToSharedRef()).size();
		Module().PushDiffStateToPanel(First.Get());
		const FStrings All = Scripts(First.ToSharedRef());
		EXPECT_EQ(FStrings(All.begin() + static_cast<std::ptrdiff_t>(FirstBefore), All.end()), Case.Expected);
		EXPECT_EQ(Scripts(Second.ToSharedRef()).size(), SecondBefore) << "only the panel that asked";
		// The first case fills the factory's set, so the two that follow also show that a push
		// empties it again.
		EXPECT_EQ(Module().DiffNodeFactory->AddedNodeGuids.Contains(Print->NodeGuid), Case.bPending) << "the highlighting is synced whatever the state";
	}
	// A null panel is allowed; the call only has to return.
	Module().PushDiffStateToPanel(nullptr);
}
