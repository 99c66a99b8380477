/*
 * Tests the phases of the layered layout one at a time, reading the ranks, orders, chains and
 * neighbour lists they leave in the layout. Each phase builds on the one before: ranks decide
 * where dummies go, dummies take part in the ordering, and the orders feed the Brandes-Köpf
 * placement. The tests therefore stop after the phase in question, or run all of Solve where only
 * final positions matter. Real vertices come first in index order and dummies follow, which is how
 * the expected arrays are laid out.
 */
#include "OrlixLayeredLayout.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	/** Runs the phases up to and including AssignOrders, as Solve does. */
	void RunUpToOrders(FLayeredLayout& Layout)
	{
		// Chains are stored per original edge, so the count and the array size have to be fixed
		// before InsertDummies cuts edges into segments.
		Layout.NumOriginalEdges = Layout.Edges.Num();
		Layout.EdgeChains.SetNum(Layout.NumOriginalEdges);
		Layout.AssignRanks();
		Layout.InsertDummies();
		Layout.AssignOrders();
	}

	/** Vertices of the given sizes 200 x 80, seeded to (rank, order) pairs; -1 leaves a seed out. */
	void AddSeeded(FLayeredLayout& Layout, const TArray<TPair<int32, int32>>& Seeds)
	{
		for (const TPair<int32, int32>& Seed : Seeds)
		{
			const int32 Vertex = Layout.AddVertex(200.0f, 80.0f);
			// Since -1 means no seed here, this helper can't seed a rank or order of -1.
			if (Seed.Key != -1)
			{
				Layout.SetSeedRank(Vertex, Seed.Key);
			}
			if (Seed.Value != -1)
			{
				Layout.SetSeedOrder(Vertex, Seed.Value);
			}
		}
	}

	// Lists dummies too once they are inserted, after the real vertices.
	TArray<int32> RanksOf(const FLayeredLayout& Layout)
	{
		TArray<int32> Ranks;
		for (const FLayeredLayout::FCoreVertex& Vertex : Layout.Vertices)
		{
			Ranks.Add(Vertex.Rank);
		}
		return Ranks;
	}

	TArray<int32> OrdersOf(const FLayeredLayout& Layout)
	{
		TArray<int32> Orders;
		for (const FLayeredLayout::FCoreVertex& Vertex : Layout.Vertices)
		{
			Orders.Add(Vertex.Order);
		}
		return Orders;
	}

	void ExpectSegment(const FLayeredLayout::FCoreEdge& Edge, int32 From, int32 To, float FromPortY, float ToPortY)
	{
		EXPECT_EQ(Edge.From, From);
		EXPECT_EQ(Edge.To, To);
		EXPECT_EQ(Edge.FromPortY, FromPortY);
		EXPECT_EQ(Edge.ToPortY, ToPortY);
	}
}

// Only AssignRanks runs, so no dummies exist and each expected array has one rank per added
// vertex.
TEST(FLayeredRanksTest, UnseededRanksFollowTheLongestPathOfTheAcyclicGraph)
{
	struct FCase
	{
		const char* Why;
		int32 NumVertices;
		TArray<TPair<int32, int32>> Edges;
		TArray<int32> Ranks;
	};
	// In the fifth case the search goes from 0 through 1 and 2 to 3 and there meets the edge 3 to
	// 1, whose target is still on the stack. That edge counts as reversed, and the longest path
	// gives ranks 0, 1, 2, 3. In the fourth case vertex 1 is already finished when 2 reaches it,
	// so nothing is reversed and 2 stays in rank 0.
	const TArray<FCase> Cases = {
		{"a two-cycle reverses the edge that closes it", 2, {{0, 1}, {1, 0}}, {0, 1}},
		{"a chain takes one rank per step", 3, {{0, 1}, {1, 2}}, {0, 1, 2}},
		{"a shortcut does not pull its target forward", 3, {{0, 1}, {1, 2}, {0, 2}}, {0, 1, 2}},
		{"an edge into a finished vertex is kept", 4, {{0, 1}, {2, 1}, {2, 3}}, {0, 1, 0, 1}},
		{"the edge back into the search stack is the one reversed", 4, {{3, 1}, {1, 2}, {2, 3}, {0, 1}}, {0, 1, 2, 3}},
		{"a vertex without edges stays in rank 0", 3, {{0, 1}}, {0, 1, 0}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLayeredLayout Layout;
		for (int32 Vertex = 0; Vertex < Case.NumVertices; ++Vertex)
		{
			Layout.AddVertex(100.0f, 50.0f);
		}
		for (const TPair<int32, int32>& Edge : Case.Edges)
		{
			Layout.AddEdge(Edge.Key, Edge.Value, -1.0f, -1.0f, false);
		}
		Layout.AssignRanks();
		EXPECT_EQ(RanksOf(Layout), Case.Ranks);
		// Ranks start at 0, so the count is the highest rank plus one.
		EXPECT_EQ(Layout.NumRanks, 1 + *std::max_element(Case.Ranks.begin(), Case.Ranks.end()));
		EXPECT_EQ(Layout.Edges.Num(), Case.Edges.Num()) << "layering reverses no stored edge";
	}
}

TEST(FLayeredRanksTest, SeededRanksShiftToStartAtZero)
{
	struct FCase
	{
		const char* Why;
		TArray<TPair<int32, int32>> Seeds;
		TArray<int32> Ranks;
		int32 NumRanks;
	};
	// A shift subtracts the lowest seed: -3 and 2 become 0 and 5, which makes six ranks with the
	// empty ones counted. When the spread exceeds 65536, seeds are replaced by their place among
	// the distinct values, so -5, 7 and 1 << 20 become 0, 1 and 2. The int32 extremes also show
	// that the spread itself can't be computed in 32 bits. A vertex without a seed ends in rank 0.
	const TArray<FCase> Cases = {
		{"negative seeds shift, gaps stay", {{-3, -1}, {2, -1}, {-1, -1}}, {0, 5, 0}, 6},
		{"equal seeds share a rank", {{7, -1}, {7, -1}}, {0, 0}, 1},
		{"a spread at the cap is kept exactly", {{0, -1}, {65536, -1}}, {0, 65536}, 65537},
		{"the int32 extremes are compressed to dense ranks", {{MAX_int32, -1}, {MIN_int32, -1}, {-1, -1}}, {1, 0, 0}, 2},
		{"far-apart seeds keep their order only", {{1 << 20, -1}, {-5, -1}, {1 << 20, -1}, {7, -1}}, {2, 0, 2, 1}, 3},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLayeredLayout Layout;
		for (const TPair<int32, int32>& Seed : Case.Seeds)
		{
			const int32 Vertex = Layout.AddVertex(100.0f, 50.0f);
			// The pair {-1, -1} leaves the vertex unseeded; the second number has no other use in
			// this test.
			if (Seed.Key != -1 || Seed.Value != -1)
			{
				Layout.SetSeedRank(Vertex, Seed.Key);
			}
		}
		Layout.AssignRanks();
		EXPECT_EQ(RanksOf(Layout), Case.Ranks);
		EXPECT_EQ(Layout.NumRanks, Case.NumRanks);
	}
}

TEST(FLayeredRanksTest, LongEdgesBecomeChainsOfDummies)
{
	// A(0) --> C(2) and B(1) --> C(2): the first gets one dummy in rank 1.
	FLayeredLayout Layout;
	AddSeeded(Layout, {{0, 0}, {1, 0}, {2, 0}});
	Layout.AddEdge(0, 2, 10.0f, 20.0f, true);
	Layout.AddEdge(1, 2, -1.0f, 30.0f, false);
	RunUpToOrders(Layout);
	ASSERT_EQ(Layout.Vertices.Num(), 4);
	const FLayeredLayout::FCoreVertex& Dummy = Layout.Vertices[3];
	EXPECT_TRUE(Dummy.bDummy);
	EXPECT_EQ(Dummy.Rank, 1);
	EXPECT_FALSE(Dummy.bHasSeedRank || Dummy.bHasSeedOrder);
	EXPECT_EQ(Layout.GetEdgeChain(0), TArray<int32>({3}));
	EXPECT_TRUE(Layout.GetEdgeChain(1).IsEmpty());
	ASSERT_EQ(Layout.Edges.Num(), 3);
	// The first segment keeps the source pin and the last one the target pin. Ends at a dummy get
	// -1, its centre.
	ExpectSegment(Layout.Edges[0], 0, 3, 10.0f, -1.0f);
	ExpectSegment(Layout.Edges[1], 3, 2, -1.0f, 20.0f);
	// An edge that isn't split keeps its raw offsets, so the -1 is still there.
	ExpectSegment(Layout.Edges[2], 1, 2, -1.0f, 30.0f);
	// Both segments inherit the primary flag of the edge they came from.
	EXPECT_TRUE(Layout.Edges[0].bPrimary && Layout.Edges[1].bPrimary && !Layout.Edges[2].bPrimary);
}

TEST(FLayeredRanksTest, BackwardEdgeChainRunsFromItsSource)
{
	// Seeds 4 and 1 become ranks 3 and 0; the chain goes down through ranks 2 then 1.
	FLayeredLayout Layout;
	AddSeeded(Layout, {{4, -1}, {1, -1}});
	Layout.AddEdge(0, 1, -1.0f, 5.0f, false);
	RunUpToOrders(Layout);
	EXPECT_EQ(RanksOf(Layout), TArray<int32>({3, 0, 2, 1}));
	EXPECT_EQ(Layout.GetEdgeChain(0), TArray<int32>({2, 3}));
	ASSERT_EQ(Layout.Edges.Num(), 3);
	// The edge was added with -1 as its source offset. Splitting resolves that to the centre of
	// the 80-high vertex, hence 40.
	ExpectSegment(Layout.Edges[0], 0, 2, 40.0f, -1.0f);
	ExpectSegment(Layout.Edges[1], 2, 3, -1.0f, -1.0f);
	ExpectSegment(Layout.Edges[2], 3, 1, -1.0f, 5.0f);
}

TEST(FLayeredRanksTest, SameRankEdgeStaysWithoutDummies)
{
	FLayeredLayout Layout;
	AddSeeded(Layout, {{2, 0}, {2, 1}});
	Layout.AddEdge(0, 1, 3.0f, -4.0f, true);
	Layout.Solve();
	EXPECT_EQ(Layout.Vertices.Num(), 2);
	ASSERT_EQ(Layout.Edges.Num(), 1);
	ExpectSegment(Layout.Edges[0], 0, 1, 3.0f, -4.0f);
	// Both seeds of 2 shift to rank 0, so X is 0, and the second vertex sits one height and one
	// gap down: 80 + 80.
	EXPECT_EQ(Layout.GetPosition(1), FVector2D(0.0, 160.0));
}

TEST(FLayeredRanksTest, DummySizeFollowsTheConfiguration)
{
	for (const float Size : {0.0f, -2.0f, 7.0f})
	{
		FLayeredConfig Config;
		Config.DummyWidth = Size;
		Config.DummyHeight = Size + 3.0f;
		FLayeredLayout Layout(Config);
		AddSeeded(Layout, {{0, 0}, {3, 0}});
		Layout.AddEdge(0, 1, -1.0f, -1.0f, false);
		RunUpToOrders(Layout);
		ASSERT_EQ(Layout.Vertices.Num(), 4);
		// Width and height are corrected separately. Size 0 gives 1 by 3, size -2 gives 1 by 1,
		// and size 7 gives 7 by 10.
		EXPECT_EQ(Layout.Vertices[2].Width, Size > 0.0f ? Size : 1.0f);
		EXPECT_EQ(Layout.Vertices[2].Height, Size + 3.0f > 0.0f ? Size + 3.0f : 1.0f);
	}
}

// Seeds only sort the real vertices. Each dummy is then merged into its rank by a key, without
// changing the order of the real vertices among themselves.
TEST(FLayeredOrdersTest, RealVerticesKeepSeedOrderAndDummiesMergeAtTheirKey)
{
	struct FCase
	{
		const char* Why;
		TArray<TPair<int32, int32>> Seeds;
		TArray<TPair<int32, int32>> Edges;
		TArray<int32> Orders;
	};
	// In the second case seeds 1 and 3 come first, then the unseeded vertices 0 and 2, which gives
	// orders 2, 1, 3, 0. In the fourth, the edge starts at position 1 and ends at position 0. Its
	// dummy in rank 1 lands between the two real vertices there, so vertex 3 moves from position 1
	// to 2. In the last, the dummies of the two edges from vertex 0 precede the one from vertex 1,
	// although that one has the lowest index.
	const TArray<FCase> Cases = {
		{"seed values are not kept, only their order", {{0, 5}, {0, 2}}, {}, {1, 0}},
		{"unseeded vertices follow the seeded ones by index", {{0, -1}, {0, 3}, {0, -1}, {0, 1}}, {}, {2, 1, 3, 0}},
		{"a real vertex wins a tie with a dummy key", {{0, 0}, {1, 0}, {2, 0}}, {{0, 2}, {1, 2}}, {0, 0, 0, 1}},
		{"a dummy keyed between two real positions lands between them",
			{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {3, 0}}, {{1, 4}}, {0, 1, 0, 2, 0, 1, 0}},
		{"a key above every real position goes last", {{0, 0}, {0, 5}, {1, 0}, {2, 0}}, {{1, 3}}, {0, 1, 0, 0, 1}},
		{"a rank of dummies only orders them by key, then by index",
			{{0, 0}, {0, 1}, {2, 0}}, {{1, 2}, {0, 2}, {0, 2}}, {0, 1, 0, 2, 0, 1}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLayeredLayout Layout;
		AddSeeded(Layout, Case.Seeds);
		for (const TPair<int32, int32>& Edge : Case.Edges)
		{
			Layout.AddEdge(Edge.Key, Edge.Value, -1.0f, -1.0f, false);
		}
		RunUpToOrders(Layout);
		EXPECT_EQ(OrdersOf(Layout), Case.Orders);
	}
}

// Rank 1 has no vertices but still gets an entry, so the list index can be used as the rank.
TEST(FLayeredOrdersTest, RankOrdersListEveryRankEvenWhenEmpty)
{
	FLayeredLayout Layout;
	AddSeeded(Layout, {{0, 1}, {2, 0}, {0, 0}});
	RunUpToOrders(Layout);
	const FLayeredLayout::FRankOrders RankOrders = Layout.BuildRankOrders();
	ASSERT_EQ(RankOrders.Num(), 3);
	EXPECT_EQ(TArray<int32>(RankOrders[0].GetData(), RankOrders[0].Num()), TArray<int32>({2, 0}));
	EXPECT_TRUE(RankOrders[1].IsEmpty());
	EXPECT_EQ(TArray<int32>(RankOrders[2].GetData(), RankOrders[2].Num()), TArray<int32>({1}));
}

// The vertices are P = 0, Q = 1, X = 2, Y = 3 and W = 4, and the dummies are 5 and 6. X stands
// left of dummy 5 while Y stands right of dummy 6, so the segments cross. The conflict is held
// against X to Y, because the segment between two dummies has to stay straight.
TEST(FLayeredBrandesKopfTest, SegmentCrossingAnInnerSegmentIsAConflict)
{
	// P(0) --> Q(3) passes through two dummies; X(1) --> Y(2) crosses the segment between them.
	//   rank:  0    1    2    3
	//          P -- d -- d -- Q
	//               X    W
	//                 \_ Y
	FLayeredLayout Layout;
	AddSeeded(Layout, {{0, 0}, {3, 0}, {1, 0}, {2, 1}, {2, 0}});
	Layout.AddEdge(0, 1, -1.0f, -1.0f, false);
	Layout.AddEdge(2, 3, -1.0f, -1.0f, true);
	RunUpToOrders(Layout);
	const FLayeredLayout::FRankOrders RankOrders = Layout.BuildRankOrders();
	EXPECT_EQ(TArray<int32>(RankOrders[1].GetData(), RankOrders[1].Num()), TArray<int32>({2, 5}));
	EXPECT_EQ(TArray<int32>(RankOrders[2].GetData(), RankOrders[2].Num()), TArray<int32>({4, 6, 3}));

	TArray<int32> Positions;
	FLayeredLayout::FNbrLists UpperNbrs;
	FLayeredLayout::FNbrLists LowerNbrs;
	TSet<int64> Conflicts;
	Layout.ComputeBKAdjacency(RankOrders, Positions, UpperNbrs, LowerNbrs, Conflicts);
	const int64 N = Layout.Vertices.Num();
	EXPECT_EQ(Positions, TArray<int32>({0, 0, 0, 2, 0, 1, 1}));
	// A conflict is stored as one number, the vertex in the higher rank plus N times the one in
	// the lower rank. With seven vertices this one is 3 + 2 * 7 = 17. N is 64 bits wide, so the
	// product is too.
	EXPECT_TRUE(Conflicts.Contains(3 + 2 * N));
	EXPECT_EQ(Conflicts.Num(), 1);

	const TArray<float> Centres = Layout.RunBKPass(RankOrders, UpperNbrs, LowerNbrs, Conflicts, true, false);
	// X to Y is the only primary edge, yet the conflict still keeps the two from being aligned.
	EXPECT_NE(Centres[3], Centres[2]) << "Y stays out of X's block";
	EXPECT_EQ(Centres[6], Centres[5]);
	EXPECT_EQ(Centres[5], Centres[0]);
}

// An offset is the distance between two centres that puts the pins level. For the first edge the
// pin is 20 above the centre of A and 20 below the centre of B, so B's centre must lie 40 above
// A's: -40 seen from B, 40 seen from A.
TEST(FLayeredBrandesKopfTest, NeighbourListsCarryPinOffsetsPerSegment)
{
	// Two parallel segments between the same vertices give two entries; offsets level the pins.
	FLayeredLayout Layout;
	const int32 A = Layout.AddVertex(200.0f, 60.0f);
	const int32 B = Layout.AddVertex(200.0f, 120.0f);
	Layout.SetSeedRank(A, 0);
	Layout.SetSeedRank(B, 1);
	Layout.AddEdge(A, B, 10.0f, 80.0f, true);
	// Runs against the ranks, yet A is still listed as the upper neighbour of B, since rank
	// decides this and not edge direction. B uses its centre and A its top edge, 30 above the
	// centre, hence -30.
	Layout.AddEdge(B, A, -1.0f, 0.0f, false);
	RunUpToOrders(Layout);
	TArray<int32> Positions;
	FLayeredLayout::FNbrLists UpperNbrs;
	FLayeredLayout::FNbrLists LowerNbrs;
	TSet<int64> Conflicts;
	Layout.ComputeBKAdjacency(Layout.BuildRankOrders(), Positions, UpperNbrs, LowerNbrs, Conflicts);
	ASSERT_EQ(UpperNbrs[B].Num(), 2);
	EXPECT_EQ(UpperNbrs[B][0].Vertex, A);
	EXPECT_EQ(UpperNbrs[B][0].PortOffset, -40.0f);
	EXPECT_TRUE(UpperNbrs[B][0].bPrimary);
	EXPECT_EQ(UpperNbrs[B][1].Vertex, A);
	EXPECT_EQ(UpperNbrs[B][1].PortOffset, -30.0f);
	ASSERT_EQ(LowerNbrs[A].Num(), 2);
	EXPECT_EQ(LowerNbrs[A][0].PortOffset, 40.0f);
	EXPECT_EQ(LowerNbrs[A][1].PortOffset, 30.0f);
	EXPECT_TRUE(UpperNbrs[A].IsEmpty() && LowerNbrs[B].IsEmpty());
}

// Without seeds or edges all three share rank 0. Each top is the previous top plus that vertex's
// height plus 80: 0, 160, and 160 + 60 + 80 = 300.
TEST(FLayeredBrandesKopfTest, UnlinkedVerticesKeepTheGapBetweenThem)
{
	FLayeredLayout Layout;
	Layout.AddVertex(200.0f, 80.0f);
	Layout.AddVertex(100.0f, 60.0f);
	Layout.AddVertex(100.0f, 20.0f);
	Layout.Solve();
	EXPECT_EQ(Layout.GetPosition(0).Y, 0.0);
	EXPECT_EQ(Layout.GetPosition(1).Y, 160.0);
	EXPECT_EQ(Layout.GetPosition(2).Y, 300.0);
}

TEST(FLayeredBrandesKopfTest, FourDirectionsCentreAParentBetweenItsChildren)
{
	FLayeredConfig Config;
	Config.bFourDirection = true;
	FLayeredLayout Layout(Config);
	AddSeeded(Layout, {{0, 0}, {1, 0}, {1, 1}});
	Layout.AddEdge(0, 1, 40.0f, 40.0f, true);
	Layout.AddEdge(0, 2, 40.0f, 40.0f, true);
	Layout.Solve();
	// The children's centres are at 40 and 200, so their middle is 120 and the parent's top is 80.
	// A single pass would align the parent with the first child instead.
	EXPECT_EQ(Layout.GetPosition(0).Y, 80.0);
	EXPECT_EQ(Layout.GetPosition(1).Y, 0.0);
	EXPECT_EQ(Layout.GetPosition(2).Y, 160.0);
}

TEST(FLayeredBrandesKopfTest, FourDirectionsLevelPinsOffTheCentre)
{
	// A chain with pins away from the centres: mirrored passes must level them too.
	struct FCase
	{
		const char* Why;
		TArray<float> Heights;
		TArray<float> Pins;
	};
	const TArray<FCase> Cases = {
		{"centre pins", {80.0f, 80.0f, 80.0f}, {40.0f, 40.0f, 40.0f}},
		{"a high pin into a low one", {60.0f, 120.0f}, {10.0f, 80.0f}},
		{"Blueprint rows", {84.0f, 156.0f, 60.0f, 300.0f}, {38.0f, 110.0f, 38.0f, 254.0f}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLayeredConfig Config;
		Config.bFourDirection = true;
		FLayeredLayout Layout(Config);
		for (int32 Vertex = 0; Vertex < Case.Heights.Num(); ++Vertex)
		{
			Layout.AddVertex(200.0f, Case.Heights[Vertex]);
			// One vertex per rank, so no neighbour's gap can force a bend and every pin can be
			// levelled.
			Layout.SetSeedRank(Vertex, Vertex);
		}
		for (int32 Vertex = 0; Vertex + 1 < Case.Heights.Num(); ++Vertex)
		{
			Layout.AddEdge(Vertex, Vertex + 1, Case.Pins[Vertex], Case.Pins[Vertex + 1], true);
		}
		Layout.Solve();
		for (int32 Vertex = 0; Vertex + 1 < Case.Heights.Num(); ++Vertex)
		{
			// Top plus pin must agree along the whole chain. In the last case all pins meet at
			// 254, which means tops of 216, 144, 216 and 0.
			EXPECT_NEAR(Layout.GetPosition(Vertex).Y + Case.Pins[Vertex], Layout.GetPosition(Vertex + 1).Y + Case.Pins[Vertex + 1], 0.01);
		}
	}
}
