/*
 * Runs the layout on small hand-built graphs and checks what it does to long wires and to event
 * chains. The reroute tests build nodes at given positions, run FormatNodes with its reroute flag
 * on or off, then follow the pins' links to see where knots were put in, kept or taken out. The
 * later tests switch on the grouping flag, or call GroupEventSubtrees directly, and inspect the
 * comment boxes left in the graph. Several tests format the same graph twice, because a second run
 * has to leave nodes and knots where the first one put them. The refusal tests steer a schema
 * through the static RefusePair, which has to be cleared before another test builds on that
 * schema.
 */
#include "AssetTestUtils.h"
#include "LayoutTestGraph.h"
#include "LogCapture.h"
#include "OrlixAILayout.h"
#include "RefusingGraphSchema.h"
#include "StringPrinters.h"

#include "EdGraphNode_Comment.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Knot.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include <gtest/gtest.h>

namespace
{
	/**
	 * Start's output 0 -> Mid -> End, and Start's output 1 straight to End two columns on:
	 *
	 *   Start =0=> Mid ==> End
	 *         =1=========> End
	 */
	struct FLongWire
	{
		UEdGraphNode* Start = nullptr;
		UEdGraphNode* Mid = nullptr;
		UEdGraphNode* End = nullptr;
	};

	// Mid is what pushes End two columns away from Start; without it both wires would join
	// neighbouring columns and no knot would be due. The category applies to the pins of all three
	// nodes, so one shape serves for execution, data and material wires.
	FLongWire MakeLongWire(UEdGraph* Graph, FName Category = UEdGraphSchema_K2::PC_Exec)
	{
		FLongWire Wire;
		Wire.Start = FLayoutTestGraph::AddPlain(Graph, TEXT("Start"), 0, 2, 0, 0, Category);
		Wire.Mid = FLayoutTestGraph::AddPlain(Graph, TEXT("Mid"), 1, 1, 0, 0, Category);
		Wire.End = FLayoutTestGraph::AddPlain(Graph, TEXT("End"), 2, 0, 0, 0, Category);
		FLayoutTestGraph::Link(Wire.Start, 0, Wire.Mid, 0);
		FLayoutTestGraph::Link(Wire.Mid, 0, Wire.End, 0);
		FLayoutTestGraph::Link(Wire.Start, 1, Wire.End, 1);
		return Wire;
	}

	// Gives null when the pin has no link, more than one link, or a single link to something other
	// than a knot. A non-null result therefore also proves that the pin's one wire enters a knot.
	UK2Node_Knot* KnotOf(const UEdGraphPin* Pin)
	{
		return Pin->LinkedTo.Num() == 1 ? Cast<UK2Node_Knot>(Pin->LinkedTo[0]->GetOwningNode()) : nullptr;
	}

	class RerouteTest : public testing::Test
	{
	protected:
		// RefusePair is static and outlives the fixture. Clearing it here also covers a test that
		// leaves early through an ASSERT or ends with a predicate still set.
		void TearDown() override { UTestRefusingGraphSchema::RefusePair = nullptr; }

		FLayoutTestGraph Test;
		// Members are initialised in the order they are declared, so Test has to stay above Graph,
		// whose initialiser calls it.
		UEdGraph* Graph = Test.NewGraph(TEXT("Reroute"));
	};
}

TEST_F(RerouteTest, AWireAcrossTwoColumnsGetsAKnotInTheColumnBetween)
{
	const FLongWire Wire = MakeLongWire(Graph);
	FOrlixAILayout::FormatNodes(Graph, {}, true, false);
	ASSERT_EQ(CountNodesOf(Graph, UK2Node_Knot::StaticClass()), 1) << "wires between neighbouring columns get none";
	// Start's output 1 carried the long wire, so after the run its single link has to lead to the
	// knot; output 0 goes to Mid in the next column and keeps its direct wire.
	UK2Node_Knot* Knot = KnotOf(FLayoutTestGraph::Output(Wire.Start, 1));
	ASSERT_NE(Knot, nullptr);
	EXPECT_EQ(Knot->GetOutputPin()->LinkedTo, (TArray<UEdGraphPin*>{FLayoutTestGraph::Input(Wire.End, 1)}));
	// The knot replaces the direct wire. If both remained, End's input 1 would be fed twice from
	// the same output.
	EXPECT_FALSE(FLayoutTestGraph::Output(Wire.Start, 1)->LinkedTo.Contains(FLayoutTestGraph::Input(Wire.End, 1)));
	// The straight line between the two pins runs through Mid: the knot takes the place the solver kept for the
	// wire in Mid's column, Mid's height (60) and the node gap (80) below Mid's top, centred and on the grid.
	EXPECT_EQ(Knot->NodePosX, Wire.Start->NodePosX + 300);
	// 60 + 80 = 140 is the distance before the knot is centred on its place and snapped; the
	// result, 128, lies slightly above that. A change of the node height, the gap or the grid step
	// changes this number.
	EXPECT_EQ(Knot->NodePosY, Wire.Mid->NodePosY + 128);
	for (const UEdGraphNode* Node : {Wire.Start, Wire.Mid, Wire.End})
	{
		EXPECT_FALSE(LayoutNodesOverlap(Knot, Node)) << TCHAR_TO_UTF8(*Node->GetName());
	}
	EXPECT_EQ(Knot->GetInputPin()->PinType.PinCategory, UEdGraphSchema_K2::PC_Exec) << "the knot took the wire's type";

	// A second run dissolves the knot and threads a new one in its place: the count stays, nothing moves.
	const TMap<FString, FIntPoint> Formatted = FLayoutTestGraph::Positions(Graph);
	// The position is copied now because the next run removes this knot from the graph. After that
	// run the new knot has to be looked up through Start's pin instead of through the old pointer.
	const FIntPoint KnotAt(Knot->NodePosX, Knot->NodePosY);
	FOrlixAILayout::FormatNodes(Graph, {}, true, false);
	EXPECT_EQ(CountNodesOf(Graph, UK2Node_Knot::StaticClass()), 1);
	UK2Node_Knot* Again = KnotOf(FLayoutTestGraph::Output(Wire.Start, 1));
	ASSERT_NE(Again, nullptr);
	EXPECT_EQ(Again->GetOutputPin()->LinkedTo, (TArray<UEdGraphPin*>{FLayoutTestGraph::Input(Wire.End, 1)}));
	EXPECT_EQ(FIntPoint(Again->NodePosX, Again->NodePosY), KnotAt);
	for (const UEdGraphNode* Node : {Wire.Start, Wire.Mid, Wire.End})
	{
		EXPECT_EQ(FIntPoint(Node->NodePosX, Node->NodePosY), Formatted[Node->GetName()]) << TCHAR_TO_UTF8(*Node->GetName());
	}

	// Without the reroute flag no knot is made.
	UEdGraph* Plain = Test.NewGraph(TEXT("Plain"));
	// The returned nodes are not needed, since a count over the whole graph is enough here.
	MakeLongWire(Plain);
	FOrlixAILayout::FormatNodes(Plain, {}, false, false);
	EXPECT_EQ(CountNodesOf(Plain, UK2Node_Knot::StaticClass()), 0);
}

namespace
{
	/**
	 * An execution chain whose fork rejoins it three columns on, and a data feeder of its first and last node:
	 *
	 *   Start =0=> A -> B -> C -> End
	 *         =1===========> C
	 *   Feed --> A.Value
	 *        ----------------> End.Value
	 */
	struct FForkedChain
	{
		TMap<FString, UEdGraphNode*> Nodes;
	};

	// The starting positions deliberately disagree with the links: B at x 100 lies left of A at x
	// 700, although A runs into B. Columns therefore have to come from the wires and not from
	// where the nodes happened to be.
	FForkedChain MakeForkedChain(UEdGraph* Graph)
	{
		FForkedChain Chain;
		// The name serves both as map key and as node name, which lets a test find the same node
		// in a second graph by its key. Chain is captured by reference, so the lambda must not be
		// used after this function returns.
		auto Add = [&Chain, Graph](const TCHAR* Name, int32 Inputs, int32 Outputs, int32 X, int32 Y, FName Category = UEdGraphSchema_K2::PC_Exec)
		{
			Chain.Nodes.Add(Name, FLayoutTestGraph::AddPlain(Graph, Name, Inputs, Outputs, X, Y, Category));
		};
		Add(TEXT("Start"), 0, 2, 40, 900);
		Add(TEXT("A"), 1, 1, 700, 300);
		Add(TEXT("B"), 1, 1, 100, 500);
		Add(TEXT("C"), 2, 1, 400, 100);
		Add(TEXT("End"), 1, 0, 900, 700);
		Add(TEXT("Feed"), 0, 1, 300, 800, UEdGraphSchema_K2::PC_Int);
		FLayoutTestGraph::Link(Chain.Nodes[TEXT("Start")], 0, Chain.Nodes[TEXT("A")], 0);
		FLayoutTestGraph::Link(Chain.Nodes[TEXT("A")], 0, Chain.Nodes[TEXT("B")], 0);
		FLayoutTestGraph::Link(Chain.Nodes[TEXT("B")], 0, Chain.Nodes[TEXT("C")], 0);
		FLayoutTestGraph::Link(Chain.Nodes[TEXT("C")], 0, Chain.Nodes[TEXT("End")], 0);
		FLayoutTestGraph::Link(Chain.Nodes[TEXT("Start")], 1, Chain.Nodes[TEXT("C")], 1);
		// Feed's single output ends up with two links, one to A in the next column and one to End
		// far to the right. The Value pins are created after the execution wires are linked, so
		// the indices used above refer to execution pins alone.
		for (const TCHAR* Consumer : {TEXT("A"), TEXT("End")})
		{
			Chain.Nodes[Consumer]->CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Int, TEXT("Value"))->MakeLinkTo(FLayoutTestGraph::Output(Chain.Nodes[TEXT("Feed")], 0));
		}
		return Chain;
	}

	/** Cuts the wire From -> To into a chain of knots, as a user does by double-clicking it. */
	void ThreadUserKnots(UEdGraph* Graph, UEdGraphPin* From, UEdGraphPin* To, int32 Count)
	{
		// The direct link has to go first, otherwise it would stay beside the chain of knots and
		// join the two pins a second time.
		From->BreakLinkTo(To);
		// Previous is the loose end of the wire. With a Count of 2 it moves from From to the first
		// knot's output and then to the second's, giving From -> knot -> knot -> To; with a Count
		// of 0 the broken link would simply be made again.
		UEdGraphPin* Previous = From;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FGraphNodeCreator<UK2Node_Knot> Creator(*Graph);
			UK2Node_Knot* Knot = Creator.CreateNode(false);
			Knot->NodePosX = 50 * Index;
			Knot->NodePosY = 40;
			// Finalize creates the knot's default pins, so it has to run before GetInputPin and
			// GetOutputPin are used. The creator also insists on being finalized before it is
			// destroyed.
			Creator.Finalize();
			Previous->MakeLinkTo(Knot->GetInputPin());
			Previous = Knot->GetOutputPin();
		}
		Previous->MakeLinkTo(To);
	}

	/** Positions of the nodes by name, and of the knots (which a reroute makes anew) as a sorted list. */
	TPair<TMap<FString, FIntPoint>, TArray<FString>> PlacesOf(const UEdGraph* Graph)
	{
		TPair<TMap<FString, FIntPoint>, TArray<FString>> Places;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (Node->IsA(UK2Node_Knot::StaticClass()))
			{
				Places.Value.Add(FString::Printf(TEXT("(%d, %d)"), Node->NodePosX, Node->NodePosY));
			}
			else
			{
				Places.Key.Add(Node->GetName(), FIntPoint(Node->NodePosX, Node->NodePosY));
			}
		}
		// The order is alphabetical and not numeric: "(100, 0)" comes before "(20, 0)". That is
		// enough, because two such lists are compared only with each other, and sorting makes them
		// independent of the order of nodes in the graph.
		Places.Value.Sort();
		return Places;
	}

	// Tests each knot against all other nodes, other knots included, so a pair of knots is looked
	// at from both sides. Pairs without a knot in first place are passed over, as is a knot paired
	// with itself, which would trivially overlap.
	void ExpectNoKnotOnANode(const UEdGraph* Graph)
	{
		for (const UEdGraphNode* Knot : Graph->Nodes)
		{
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				if (Knot != Node && Knot->IsA(UK2Node_Knot::StaticClass()))
				{
					EXPECT_FALSE(LayoutNodesOverlap(Knot, Node)) << TCHAR_TO_UTF8(*Knot->GetName()) << " on " << TCHAR_TO_UTF8(*Node->GetName());
				}
			}
		}
	}

	// Plain nodes are matched by name and knots by their sorted positions alone, since a rerouting
	// run may have replaced them with new objects.
	void ExpectSamePlaces(const TPair<TMap<FString, FIntPoint>, TArray<FString>>& Before, const UEdGraph* Graph)
	{
		const TPair<TMap<FString, FIntPoint>, TArray<FString>> After = PlacesOf(Graph);
		for (const TPair<FString, FIntPoint>& Node : Before.Key)
		{
			// Indexing a TMap with a missing key halts the program, so the key is asserted first.
			// In this void helper a failed ASSERT leaves the helper but not the test that called
			// it.
			ASSERT_TRUE(After.Key.Contains(Node.Key)) << TCHAR_TO_UTF8(*Node.Key);
			EXPECT_EQ(After.Key[Node.Key].X, Node.Value.X) << TCHAR_TO_UTF8(*Node.Key);
			EXPECT_EQ(After.Key[Node.Key].Y, Node.Value.Y) << TCHAR_TO_UTF8(*Node.Key);
		}
		// Comparing the whole lists also catches a knot that was added or lost, not just one that
		// moved.
		EXPECT_EQ(After.Value, Before.Value) << "the knots";
	}
}

TEST_F(RerouteTest, FormattingAgainOverTheKnotsMovesNothing)
{
	struct FCase
	{
		bool bRerouteAgain;
		const char* Why;
	};
	const FCase Cases[] = {
		{true, "the knots are dissolved and threaded anew on the same spots"},
		{false, "Format Graph sees through the knots: the nodes stay, and the knots on their spots"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UEdGraph* Forked = Test.NewGraph(Case.bRerouteAgain ? TEXT("Again") : TEXT("Command"));
		MakeForkedChain(Forked);
		FOrlixAILayout::FormatNodes(Forked, {}, true, false);
		// The chain puts Start in column 0, A in 1, B in 2, C in 3 and End in 4. Start to C
		// crosses columns 1 and 2, giving two knots; Feed, beside Start in column 0, crosses 1, 2
		// and 3 on its way to End, giving three. Feed to A crosses none.
		EXPECT_EQ(CountNodesOf(Forked, UK2Node_Knot::StaticClass()), 5) << "two on Start's second wire, three on Feed's to End";
		ExpectNoKnotOnANode(Forked);
		const TPair<TMap<FString, FIntPoint>, TArray<FString>> Formatted = PlacesOf(Forked);
		// Only this second run differs between the cases. With the flag off the five knots are
		// still in the graph and must not count as columns of their own, or the nodes behind them
		// would shift to the right.
		FOrlixAILayout::FormatNodes(Forked, {}, Case.bRerouteAgain, false);
		ExpectSamePlaces(Formatted, Forked);
	}
}

// Bare serves as the reference: whatever positions the layout picks for the chain without knots
// have to come out for the chain with knots as well, so the test needs no fixed coordinates.
TEST_F(RerouteTest, KnotsAUserPlacedNeitherMoveTheNodesNorLandOnThem)
{
	// The same chain twice; in the second, knots on a long wire (fewer than the columns it crosses), on a short
	// wire (two where no column lies between), and one hanging off the feeder with nothing after it.
	UEdGraph* Bare = Test.NewGraph(TEXT("Bare"));
	MakeForkedChain(Bare);
	const FForkedChain Knotted = MakeForkedChain(Graph);
	ThreadUserKnots(Graph, FLayoutTestGraph::Output(Knotted.Nodes[TEXT("Start")], 1), FLayoutTestGraph::Input(Knotted.Nodes[TEXT("C")], 1), 1);
	ThreadUserKnots(Graph, FLayoutTestGraph::Output(Knotted.Nodes[TEXT("A")], 0), FLayoutTestGraph::Input(Knotted.Nodes[TEXT("B")], 0), 2);
	{
		FGraphNodeCreator<UK2Node_Knot> Creator(*Graph);
		UK2Node_Knot* Loose = Creator.CreateNode(false);
		Creator.Finalize();
		// The loose knot's output stays unlinked, so it leads to no node at all, yet it still has
		// to be given a place clear of the others.
		FLayoutTestGraph::Output(Knotted.Nodes[TEXT("Feed")], 0)->MakeLinkTo(Loose->GetInputPin());
	}

	FOrlixAILayout::FormatNodes(Bare, {}, false, false);
	FOrlixAILayout::FormatNodes(Graph, {}, false, false);
	for (const TPair<FString, UEdGraphNode*>& Node : Knotted.Nodes)
	{
		// The lookup works because both chains were built with the same names, and each graph is
		// the outer of its own nodes.
		const UEdGraphNode* Twin = FindObject<UEdGraphNode>(Bare, *Node.Key);
		ASSERT_NE(Twin, nullptr);
		EXPECT_EQ(FIntPoint(Node.Value->NodePosX, Node.Value->NodePosY), FIntPoint(Twin->NodePosX, Twin->NodePosY)) << TCHAR_TO_UTF8(*Node.Key);
	}
	// One on the long wire, two on the short one and the loose one make 4. With rerouting off, the
	// run neither adds knots nor dissolves those already there.
	EXPECT_EQ(CountNodesOf(Graph, UK2Node_Knot::StaticClass()), 4);
	ExpectNoKnotOnANode(Graph);

	// The first run moved the knots off the places they were created at; a second run has to find
	// that arrangement already settled.
	const TPair<TMap<FString, FIntPoint>, TArray<FString>> Formatted = PlacesOf(Graph);
	FOrlixAILayout::FormatNodes(Graph, {}, false, false);
	ExpectSamePlaces(Formatted, Graph);
}

TEST_F(RerouteTest, AMaterialGraphGetsAWarningAndNoKnot)
{
	UEdGraph* Material = Test.NewGraph(TEXT("Material"), UMaterialGraphSchema::StaticClass());
	MakeLongWire(Material, TEXT("float"));
	FLogCapture Log;
	FOrlixAILayout::FormatNodes(Material, {}, true, false);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
	// Together with the total of one above, this shows that the expected text is the sole warning
	// of the run.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("InsertReroutes: material graph, skipping (UK2Node_Knot not applicable)")), 1);
	EXPECT_EQ(CountNodesOf(Material, UK2Node_Knot::StaticClass()), 0);

	UEdGraph* NoSchema = Test.NewGraph(TEXT("NoSchema"), nullptr);
	MakeLongWire(NoSchema);
	// InsertReroutes is called directly here, with the graph's nodes as the set to work on. The
	// same capture is still running, so this check counts by text and not by total.
	FOrlixAILayout::InsertReroutes(NoSchema, NodeSetOf(NoSchema));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("InsertReroutes: graph has no schema, skipping")), 1);
}

// Knots are threaded link by link through the schema, so a refusal can come at the first, a middle
// or the last link. Each time the outcome has to be the same: one warning naming the failed link,
// no leftover knots, and the original wire in place.
TEST_F(RerouteTest, ARefusedLinkLeavesNoKnotAndTheOriginalWire)
{
	struct FCase
	{
		const TCHAR* Name;
		FName Category;
		// Returning true refuses the pair. The predicates tell the links apart purely by which end
		// belongs to a knot: node to knot is the first link, knot to node the last, and knot to
		// knot lies between them.
		TFunction<bool(const UEdGraphPin*, const UEdGraphPin*)> Refuse;
		const TCHAR* Warning;
	};
	auto IsKnot = [](const UEdGraphPin* Pin) { return Pin->GetOwningNode()->IsA(UK2Node_Knot::StaticClass()); };
	const FCase Cases[] = {
		{TEXT("SourceExec"), UEdGraphSchema_K2::PC_Exec, [IsKnot](const UEdGraphPin* A, const UEdGraphPin* B) { return !IsKnot(A) && IsKnot(B); },
			TEXT("InsertReroutes: TryCreateConnection Source->Knot[0] failed for edge 1; leaving original wire intact")},
		// The source is an execution output: linking it to the knot already broke the wire, which is made again.
		{TEXT("TargetExec"), UEdGraphSchema_K2::PC_Exec, [IsKnot](const UEdGraphPin* A, const UEdGraphPin* B) { return IsKnot(A) && !IsKnot(B); },
			TEXT("InsertReroutes: TryCreateConnection Knot[N]->Target failed for edge 1; leaving original wire intact")},
		{TEXT("TargetData"), UEdGraphSchema_K2::PC_Int, [IsKnot](const UEdGraphPin* A, const UEdGraphPin* B) { return IsKnot(A) && !IsKnot(B); },
			TEXT("InsertReroutes: TryCreateConnection Knot[N]->Target failed for edge 1; leaving original wire intact")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		UEdGraph* Refusing = Test.NewGraph(Case.Name, UTestRefusingGraphSchema::StaticClass());
		const FLongWire Wire = MakeLongWire(Refusing, Case.Category);
		// Set after the graph is built and cleared before the checks, so the predicate is in force
		// just for the formatting run.
		UTestRefusingGraphSchema::RefusePair = Case.Refuse;
		FLogCapture Log;
		FOrlixAILayout::FormatNodes(Refusing, {}, true, false);
		UTestRefusingGraphSchema::RefusePair = nullptr;
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Case.Warning), 1);
		EXPECT_EQ(CountNodesOf(Refusing, UK2Node_Knot::StaticClass()), 0);
		EXPECT_TRUE(FLayoutTestGraph::Output(Wire.Start, 1)->LinkedTo.Contains(FLayoutTestGraph::Input(Wire.End, 1)));
		// A link is recorded on both of its pins. Checking each side catches a wire that was
		// restored or left in place on one end alone.
		EXPECT_TRUE(FLayoutTestGraph::Input(Wire.End, 1)->LinkedTo.Contains(FLayoutTestGraph::Output(Wire.Start, 1)));
	}

	// A wire across three columns has two knots; the link between them is refused.
	UEdGraph* Middle = Test.NewGraph(TEXT("Middle"), UTestRefusingGraphSchema::StaticClass());
	UEdGraphNode* S = FLayoutTestGraph::AddPlain(Middle, TEXT("S"), 0, 2);
	UEdGraphNode* M1 = FLayoutTestGraph::AddPlain(Middle, TEXT("M1"), 1, 1);
	UEdGraphNode* M2 = FLayoutTestGraph::AddPlain(Middle, TEXT("M2"), 1, 1);
	UEdGraphNode* T = FLayoutTestGraph::AddPlain(Middle, TEXT("T"), 2, 0);
	FLayoutTestGraph::Link(S, 0, M1, 0);
	FLayoutTestGraph::Link(M1, 0, M2, 0);
	FLayoutTestGraph::Link(M2, 0, T, 0);
	// S, M1, M2 and T land in columns 0 to 3, so this wire passes the columns of M1 and M2 and
	// needs a knot in each. That is the shortest wire with a link between two knots.
	FLayoutTestGraph::Link(S, 1, T, 1);
	// The links from S to the first knot and from the second knot to T would be accepted, which
	// leaves the one in the middle as the point of failure. TearDown clears this predicate.
	UTestRefusingGraphSchema::RefusePair = [IsKnot](const UEdGraphPin* A, const UEdGraphPin* B) { return IsKnot(A) && IsKnot(B); };
	FLogCapture Log;
	FOrlixAILayout::FormatNodes(Middle, {}, true, false);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("InsertReroutes: TryCreateConnection Knot[0]->Knot[1] failed for edge 1; leaving original wire intact")), 1);
	EXPECT_EQ(CountNodesOf(Middle, UK2Node_Knot::StaticClass()), 0);
	EXPECT_TRUE(FLayoutTestGraph::Output(S, 1)->LinkedTo.Contains(FLayoutTestGraph::Input(T, 1)));
}

TEST_F(RerouteTest, AKnotWhoseSourcesAndTargetsCannotBeJoinedStaysWithItsWires)
{
	// Node's output -> Knot -> Node's own input: a direct self-link is refused, so the knot is kept.
	UEdGraphNode* Node = FLayoutTestGraph::AddPlain(Graph, TEXT("Node"), 1, 1, 0, 0, UEdGraphSchema_K2::PC_Int);
	// Declared outside the block so that the knot can still be used once the creator has gone out
	// of scope.
	UK2Node_Knot* Knot = nullptr;
	{
		FGraphNodeCreator<UK2Node_Knot> Creator(*Graph);
		Knot = Creator.CreateNode(false);
		Creator.Finalize();
	}
	FLayoutTestGraph::Output(Node, 0)->MakeLinkTo(Knot->GetInputPin());
	Knot->GetOutputPin()->MakeLinkTo(FLayoutTestGraph::Input(Node, 0));
	// Dissolving the knot would mean joining Node's output to Node's own input. As that cannot be
	// done, removing the knot would lose the connection, so knot and both wires have to survive
	// the run.
	FOrlixAILayout::FormatNodes(Graph, {}, true, false);
	ASSERT_TRUE(Graph->Nodes.Contains(Knot));
	EXPECT_TRUE(Knot->GetInputPin()->LinkedTo.Contains(FLayoutTestGraph::Output(Node, 0)));
	EXPECT_TRUE(Knot->GetOutputPin()->LinkedTo.Contains(FLayoutTestGraph::Input(Node, 0)));
}

TEST_F(RerouteTest, AChainOfKnotsFromAFileIsDissolvedIntoOneWire)
{
	// From -> 500 knots -> To, as a file could hold it.
	UEdGraphNode* From = FLayoutTestGraph::AddPlain(Graph, TEXT("From"), 0, 1);
	UEdGraphNode* To = FLayoutTestGraph::AddPlain(Graph, TEXT("To"), 1, 0);
	UEdGraphPin* Previous = FLayoutTestGraph::Output(From, 0);
	// Unlike a wire threaded by a user with a knot or two, this chain makes the layout follow 500
	// knots in a row before it learns that From feeds To.
	for (int32 Index = 0; Index < 500; ++Index)
	{
		FGraphNodeCreator<UK2Node_Knot> Creator(*Graph);
		UK2Node_Knot* Knot = Creator.CreateNode(false);
		Creator.Finalize();
		Previous->MakeLinkTo(Knot->GetInputPin());
		Previous = Knot->GetOutputPin();
	}
	Previous->MakeLinkTo(FLayoutTestGraph::Input(To, 0));
	FOrlixAILayout::FormatNodes(Graph, {}, true, false);
	// The old knots are taken out and the wire is then judged afresh: with no column between its
	// ends, it gets no new ones.
	EXPECT_EQ(CountNodesOf(Graph, UK2Node_Knot::StaticClass()), 0) << "From and To end in neighbouring columns";
	EXPECT_TRUE(FLayoutTestGraph::Output(From, 0)->LinkedTo.Contains(FLayoutTestGraph::Input(To, 0)));
}

namespace
{
	class GroupTest : public testing::Test
	{
	protected:
		FLayoutTestGraph Test;
		UEdGraph* Graph = Test.NewGraph(TEXT("Groups"));

		/** EventName -> Print -> Print, heaped at (999, 999). */
		UK2Node_CustomEvent* AddEventChain(UEdGraph* Into, const TCHAR* EventName, int32 Prints = 2)
		{
			UK2Node_CustomEvent* Event = FLayoutTestGraph::AddCustomEvent(Into, EventName, 999, 999);
			UEdGraphPin* Then = Event->FindPin(UEdGraphSchema_K2::PN_Then);
			// Then is the execution output to continue from. With 2 prints the chain has three
			// nodes; with 0 the loop is skipped and the event stands alone.
			for (int32 Index = 0; Index < Prints; ++Index)
			{
				UK2Node_CallFunction* Print = FLayoutTestGraph::AddPrintString(Into, 999, 999);
				Then->MakeLinkTo(Print->GetExecPin());
				Then = Print->GetThenPin();
			}
			return Event;
		}

		// Comment boxes are nodes of the graph like any other, so they are found by class.
		static TArray<UEdGraphNode_Comment*> Comments(const UEdGraph* Of)
		{
			TArray<UEdGraphNode_Comment*> Found;
			Of->GetNodesOfClass(Found);
			return Found;
		}
	};
}

TEST_F(GroupTest, AnEventChainGetsOneBoxAroundItsNodesAndNoSecondOne)
{
	UK2Node_CustomEvent* Event = AddEventChain(Graph, TEXT("OpenDoor"));
	FOrlixAILayout::FormatNodes(Graph, {}, false, true);
	TArray<UEdGraphNode_Comment*> Boxes = Comments(Graph);
	ASSERT_EQ(Boxes.Num(), 1);
	const UEdGraphNode_Comment* Box = Boxes[0];
	EXPECT_EQ(Box->NodeComment, Event->GetNodeTitle(ENodeTitleType::ListView).ToString());
	EXPECT_FALSE(Box->bCommentBubbleVisible);
	// The event and its two prints. The loop below then checks that each member's full rectangle,
	// not just its corner, lies inside the box.
	EXPECT_EQ(Box->GetNodesUnderComment().Num(), 3);
	for (UObject* Member : Box->GetNodesUnderComment())
	{
		const FOrlixAILayout::FRect Rect = FOrlixAILayout::NodeRect(static_cast<UEdGraphNode*>(Member));
		EXPECT_GE(Rect.MinX, Box->NodePosX);
		EXPECT_GE(Rect.MinY, Box->NodePosY);
		EXPECT_LE(Rect.MaxX, Box->NodePosX + Box->NodeWidth);
		EXPECT_LE(Rect.MaxY, Box->NodePosY + Box->NodeHeight);
	}
	// Margins: 40 left and right, 60 above, 40 below the members.
	EXPECT_EQ(Box->NodePosX, Event->NodePosX - 40);
	// An event at y 260 puts the top of the box at y 200. Measuring from the event works because
	// it is both the leftmost and the topmost member of this chain.
	EXPECT_EQ(Box->NodePosY, Event->NodePosY - 60);

	// The box from the first run is now part of the graph; the event must be recognised as already
	// framed instead of getting another box.
	FOrlixAILayout::FormatNodes(Graph, {}, false, true);
	EXPECT_EQ(Comments(Graph).Num(), 1);

	// A lone event is not framed; grouping off frames nothing.
	UEdGraph* Lone = Test.NewGraph(TEXT("Lone"));
	AddEventChain(Lone, TEXT("Alone"), 0);
	AddEventChain(Lone, TEXT("Unframed"), 2);
	FOrlixAILayout::FormatNodes(Lone, {}, false, false);
	// The set passed in holds a single event, so even where prints follow an event in the graph,
	// they lie outside what may be grouped.
	FOrlixAILayout::GroupEventSubtrees(Lone, {static_cast<UEdGraphNode*>(FindTestNode<UK2Node_CustomEvent>(Lone))});
	EXPECT_EQ(Comments(Lone).Num(), 0);
}

TEST_F(GroupTest, AnEventWhoseWireRunsThroughAKnotGetsItsBox)
{
	// Alarm's wire to Late crosses a column (Late also follows Begin -> Step), so rerouting cuts it with a knot:
	//
	//   Begin -> Step -> Late
	//   Alarm ==knot==> Late
	UK2Node_CustomEvent* Begin = FLayoutTestGraph::AddCustomEvent(Graph, TEXT("Begin"), 999, 999);
	UK2Node_CustomEvent* Alarm = FLayoutTestGraph::AddCustomEvent(Graph, TEXT("Alarm"), 999, 999);
	UK2Node_CallFunction* Step = FLayoutTestGraph::AddPrintString(Graph, 999, 999);
	UK2Node_CallFunction* Late = FLayoutTestGraph::AddPrintString(Graph, 999, 999);
	ASSERT_TRUE(Begin && Alarm && Step && Late);
	Begin->FindPin(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Step->GetExecPin());
	Step->GetThenPin()->MakeLinkTo(Late->GetExecPin());
	Alarm->FindPin(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Late->GetExecPin());

	FOrlixAILayout::FormatNodes(Graph, {}, true, true);
	// Begin, Step and Late take columns 0, 1 and 2 with Alarm in column 0, so Alarm's wire crosses
	// Step's column. This assertion makes sure that the box test below really has a knot to walk
	// through.
	ASSERT_NE(KnotOf(Alarm->FindPin(UEdGraphSchema_K2::PN_Then)), nullptr);
	TArray<UEdGraphNode_Comment*> Boxes = Comments(Graph);
	ASSERT_EQ(Boxes.Num(), 2) << "one box per event";
	const FString AlarmTitle = Alarm->GetNodeTitle(ENodeTitleType::ListView).ToString();
	// Searching by title avoids relying on the order in which the boxes were made. The result
	// points at an array element, hence the double pointer, and is null when no title matches.
	const UEdGraphNode_Comment* const* AlarmBox = Boxes.FindByPredicate([&AlarmTitle](const UEdGraphNode_Comment* Box) { return Box->NodeComment == AlarmTitle; });
	ASSERT_NE(AlarmBox, nullptr);
	const FCommentNodeSet& Members = (*AlarmBox)->GetNodesUnderComment();
	EXPECT_TRUE(Members.Contains(Alarm));
	EXPECT_TRUE(Members.Contains(Late)) << "the walk went on through the knot";
	EXPECT_FALSE(Members.ContainsByPredicate([](const UObject* Member) { return Member->IsA(UK2Node_Knot::StaticClass()); }))
		<< "knots carry wires; a box holds nodes";

	// PlacesOf sets apart knots alone, so the comment boxes are recorded among the named nodes and
	// have to keep their names and positions too.
	const TPair<TMap<FString, FIntPoint>, TArray<FString>> Formatted = PlacesOf(Graph);
	FOrlixAILayout::FormatNodes(Graph, {}, true, true);
	EXPECT_EQ(Comments(Graph).Num(), 2);
	ExpectSamePlaces(Formatted, Graph);
}

TEST_F(GroupTest, BoxesAreColouredByKeywordsOfTheEventTitle)
{
	AddEventChain(Graph, TEXT("ApplyDamage"));
	UEdGraph* Spawn = Test.NewGraph(TEXT("Spawn"));
	AddEventChain(Spawn, TEXT("SpawnActor"));
	FOrlixAILayout::FormatNodes(Graph, {}, false, true);
	FOrlixAILayout::FormatNodes(Spawn, {}, false, true);
	ASSERT_EQ(Comments(Graph).Num(), 1);
	ASSERT_EQ(Comments(Spawn).Num(), 1);
	const FLinearColor Red = Comments(Graph)[0]->CommentColor;
	const FLinearColor Green = Comments(Spawn)[0]->CommentColor;
	// These checks ask just which channel dominates, to show that a box really receives its
	// title's colour; exact values are tested on KeywordColorForTitle below.
	EXPECT_GT(Red.R, Red.G);
	EXPECT_GT(Red.R, Red.B);
	EXPECT_GT(Green.G, Green.R);
	EXPECT_GT(Green.G, Green.B);

	// Where a title holds several keywords, the order of the checks decides. "Event
	// ActorBeginOverlap" contains both begin and overlap and has to get the same colour as "Event
	// BeginPlay", while "On Collision" gets another one.
	const struct
	{
		const TCHAR* Title;
		FLinearColor Color;
		const char* Why;
	} Cases[] = {
		{TEXT("Event Destroyed"), FLinearColor(0.40f, 0.16f, 0.18f, 1.0f), "destroy"},
		{TEXT("Soldier"), FLinearColor(0.40f, 0.16f, 0.18f, 1.0f), "\"die\" anywhere in a word"},
		{TEXT("On Hit"), FLinearColor(0.55f, 0.20f, 0.22f, 1.0f), "hit"},
		{TEXT("ADD ITEM"), FLinearColor(0.22f, 0.46f, 0.30f, 1.0f), "letter case does not matter"},
		{TEXT("Event BeginPlay"), FLinearColor(0.18f, 0.32f, 0.55f, 1.0f), "begin comes before play"},
		{TEXT("Event Tick"), FLinearColor(0.16f, 0.42f, 0.45f, 1.0f), "tick"},
		{TEXT("Jump"), FLinearColor(0.55f, 0.36f, 0.16f, 1.0f), "jump"},
		{TEXT("Event ActorBeginOverlap"), FLinearColor(0.18f, 0.32f, 0.55f, 1.0f), "begin before overlap"},
		{TEXT("On Collision"), FLinearColor(0.42f, 0.26f, 0.48f, 1.0f), "collision"},
		{TEXT("Music"), FLinearColor(0.30f, 0.30f, 0.52f, 1.0f), "music"},
		{TEXT("Open"), FLinearColor(0.30f, 0.34f, 0.40f, 1.0f), "no keyword"},
		{TEXT(""), FLinearColor(0.30f, 0.34f, 0.40f, 1.0f), "empty title"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FLinearColor Color = FOrlixAILayout::KeywordColorForTitle(Case.Title);
		// Exact float comparison is deliberate: the function is expected to return these very
		// constants and not computed values.
		EXPECT_EQ(Color.R, Case.Color.R);
		EXPECT_EQ(Color.G, Case.Color.G);
		EXPECT_EQ(Color.B, Case.Color.B);
		EXPECT_EQ(Color.A, 1.0f);
	}
}

TEST_F(GroupTest, RootsAreEventsAndUnfedExecutionStartsAndSubtreesFollowOutputs)
{
	// Root (exec out, int out) -> Step; Root's int -> Sink; Getter (int) -> Step; Fed has a linked exec input.
	UEdGraphNode* Root = FLayoutTestGraph::AddPlain(Graph, TEXT("Root"), 0, 1);
	Root->CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Int, TEXT("Value"));
	UEdGraphNode* Step = FLayoutTestGraph::AddPlain(Graph, TEXT("Step"), 1, 1);
	UEdGraphNode* Sink = FLayoutTestGraph::AddPlain(Graph, TEXT("Sink"), 1, 0, 0, 0, UEdGraphSchema_K2::PC_Int);
	UEdGraphNode* Getter = FLayoutTestGraph::AddPlain(Graph, TEXT("Getter"), 0, 1, 0, 0, UEdGraphSchema_K2::PC_Int);
	FLayoutTestGraph::Link(Root, 0, Step, 0);
	Root->FindPin(TEXT("Value"))->MakeLinkTo(FLayoutTestGraph::Input(Sink, 0));
	Step->CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Int, TEXT("Amount"))->MakeLinkTo(FLayoutTestGraph::Output(Getter, 0));
	FOrlixAILayout::GroupEventSubtrees(Graph, NodeSetOf(Graph));
	TArray<UEdGraphNode_Comment*> Boxes = Comments(Graph);
	ASSERT_EQ(Boxes.Num(), 1) << "Step's execution input is linked: no root";
	// Root has no execution input to be fed and so starts a subtree although it is no event. Sink
	// is reached through Root's data output, which shows that the walk is not limited to execution
	// wires. Getter feeds Step's input, against the direction of the walk, and stays outside.
	EXPECT_EQ(Boxes[0]->GetNodesUnderComment(), (FCommentNodeSet{Root, Step, Sink}));
}
