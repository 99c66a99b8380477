/*
 * Checks the layered layout through its input calls and Solve: which input is accepted or
 * corrected, and where vertices end up. The exact cases seed every rank and order, so only the
 * vertical placement is left to the solver and the coordinates can be worked out by hand from
 * pins, heights and the default spacing. The remaining tests cover an empty layout, a cycle
 * without seeds, and repeatable results.
 */
#include "OrlixLayeredLayout.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
	// Filled by position in the tables below, so {200, 80, 1, 0} is a 200 by 80 vertex at rank 1,
	// order 0.
	struct FVertexSpec
	{
		float Width;
		float Height;
		int32 Rank;
		int32 Order;
	};

	// From and To are positions in the vertex table. The port offsets are measured down from the
	// top of each vertex.
	struct FEdgeSpec
	{
		int32 From;
		int32 To;
		float FromPortY;
		float ToPortY;
		bool bPrimary;
	};

	/** A layout with every vertex seeded to the given rank and order, solved. */
	void BuildSeeded(FLayeredLayout& Layout, const TArray<FVertexSpec>& VertexSpecs, const TArray<FEdgeSpec>& EdgeSpecs)
	{
		for (const FVertexSpec& Spec : VertexSpecs)
		{
			// Vertex indices are handed out consecutively from 0, so on a fresh layout they match
			// the positions the edge specs refer to.
			const int32 Vertex = Layout.AddVertex(Spec.Width, Spec.Height);
			Layout.SetSeedRank(Vertex, Spec.Rank);
			Layout.SetSeedOrder(Vertex, Spec.Order);
		}
		for (const FEdgeSpec& Spec : EdgeSpecs)
		{
			Layout.AddEdge(Spec.From, Spec.To, Spec.FromPortY, Spec.ToPortY, Spec.bPrimary);
		}
		Layout.Solve();
	}

	// Takes the number of real vertices because Solve appends dummies after them, which the
	// expected tables don't list.
	TArray<float> TopsOf(const FLayeredLayout& Layout, int32 NumVertices)
	{
		TArray<float> Tops;
		for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
		{
			Tops.Add(static_cast<float>(Layout.GetPosition(Vertex).Y));
		}
		return Tops;
	}
}

// Index 0 is already out of range here, and the getters must answer with an empty chain and the
// zero vector.
TEST(FLayeredLayoutTest, EmptyLayoutSolvesToNothing)
{
	for (const bool bFourDirection : {false, true})
	{
		FLayeredConfig Config;
		Config.bFourDirection = bFourDirection;
		FLayeredLayout Layout(Config);
		Layout.Solve();
		EXPECT_EQ(Layout.NumRanks, 0);
		EXPECT_EQ(Layout.NumOriginalEdges, 0);
		EXPECT_TRUE(Layout.GetEdgeChain(0).IsEmpty());
		EXPECT_EQ(Layout.GetPosition(0), FVector2D::ZeroVector);
	}
}

// The expected coordinates in the other tests build on these values: 300 between ranks, and 160 as
// a height of 80 plus the gap of 80.
TEST(FLayeredLayoutTest, DefaultConfigurationIsThePluginOne)
{
	const FLayeredLayout Layout;
	EXPECT_EQ(Layout.Config.RankSpacing, 300.0f);
	EXPECT_EQ(Layout.Config.NodeGap, 80.0f);
	EXPECT_EQ(Layout.Config.DummyWidth, 1.0f);
	EXPECT_EQ(Layout.Config.DummyHeight, 1.0f);
	EXPECT_FALSE(Layout.Config.bFourDirection);
	EXPECT_TRUE(Layout.Vertices.IsEmpty() && Layout.Edges.IsEmpty() && Layout.EdgeChains.IsEmpty());
	EXPECT_FALSE(Layout.bHasSeedRanks);
}

TEST(FLayeredLayoutTest, BadSizesBecomeOneAndIndicesAreConsecutive)
{
	FLayeredLayout Layout;
	EXPECT_EQ(Layout.AddVertex(0.0f, -5.0f), 0);
	// NaN compares false with everything, so a plain test for zero or less would let it through.
	// Each dimension is corrected on its own, and the height of 30 stays.
	EXPECT_EQ(Layout.AddVertex(NAN, 30.0f), 1);
	EXPECT_EQ(Layout.AddVertex(200.0f, 80.0f), 2);
	EXPECT_EQ(Layout.Vertices[0].Width, 1.0f);
	EXPECT_EQ(Layout.Vertices[0].Height, 1.0f);
	EXPECT_EQ(Layout.Vertices[1].Width, 1.0f);
	EXPECT_EQ(Layout.Vertices[1].Height, 30.0f);
	const FLayeredLayout::FCoreVertex& Fresh = Layout.Vertices[2];
	EXPECT_EQ(Fresh.Rank, 0);
	EXPECT_EQ(Fresh.Order, 0);
	EXPECT_FALSE(Fresh.bDummy || Fresh.bHasSeedRank || Fresh.bHasSeedOrder);
	EXPECT_EQ(Fresh.X, 0.0f);
	EXPECT_EQ(Fresh.Y, 0.0f);
}

// Covers a self edge, a negative index and an index equal to the vertex count. The two valid edges
// join the same pair in opposite directions, and both are kept.
TEST(FLayeredLayoutTest, RejectedEdgesAndSeedsChangeNothing)
{
	FLayeredLayout Layout;
	Layout.AddVertex(100.0f, 50.0f);
	Layout.AddVertex(100.0f, 50.0f);
	Layout.AddEdge(0, 0, 10.0f, 10.0f, true);
	Layout.AddEdge(-1, 1, 10.0f, 10.0f, true);
	Layout.AddEdge(0, 2, 10.0f, 10.0f, true);
	EXPECT_TRUE(Layout.Edges.IsEmpty());
	Layout.AddEdge(0, 1, 10.0f, 20.0f, false);
	Layout.AddEdge(1, 0, 30.0f, 40.0f, true);
	ASSERT_EQ(Layout.Edges.Num(), 2);
	EXPECT_EQ(Layout.Edges[1].From, 1);
	EXPECT_EQ(Layout.Edges[1].ToPortY, 40.0f);

	Layout.SetSeedRank(-1, 3);
	Layout.SetSeedRank(2, 3);
	Layout.SetSeedOrder(5, 1);
	// A rejected seed must not raise this flag, because it marks the whole layout as having seeded
	// ranks.
	EXPECT_FALSE(Layout.bHasSeedRanks);
	EXPECT_FALSE(Layout.Vertices[0].bHasSeedOrder || Layout.Vertices[1].bHasSeedOrder);
	EXPECT_EQ(Layout.GetPosition(-1), FVector2D::ZeroVector);
	EXPECT_EQ(Layout.GetPosition(1), FVector2D::ZeroVector);
	EXPECT_TRUE(Layout.GetEdgeChain(0).IsEmpty());
}

// Zero is a real pin at the top edge. Only a negative or NaN offset means the centre, which is
// half the height: 30 for the first vertex, 60 for the second.
TEST(FLayeredLayoutTest, PortOffsetsResolveNegativeToCentre)
{
	FLayeredLayout Layout;
	Layout.AddVertex(100.0f, 60.0f);
	Layout.AddVertex(100.0f, 120.0f);
	EXPECT_EQ(Layout.PortFromYOf({0, 1, 0.0f, -1.0f, false}), 0.0f);
	EXPECT_EQ(Layout.PortFromYOf({0, 1, -1.0f, -1.0f, false}), 30.0f);
	EXPECT_EQ(Layout.PortFromYOf({0, 1, NAN, -1.0f, false}), 30.0f);
	EXPECT_EQ(Layout.PortToYOf({0, 1, 0.0f, -1.0f, false}), 60.0f);
	EXPECT_EQ(Layout.PortToYOf({0, 1, 0.0f, 25.0f, false}), 25.0f);
}

// The small graphs whose coordinates are known exactly, single pass (tops after normalisation).
TEST(FLayeredLayoutTest, SinglePassPlacesSmallGraphsExactly)
{
	struct FCase
	{
		const char* Why;
		TArray<FVertexSpec> Vertices;
		TArray<FEdgeSpec> Edges;
		TArray<float> Tops;
	};
	// The tops follow from levelling pins and keeping the gap. With pins at 10 and 80, tops 70 and
	// 0 put both pins at 80. In the last case the dummy is 1 high and sits below an 80-high
	// vertex, so its top is 80 + 80 = 160 and its centre 160.5; vertex 0, with its pin at 40,
	// lands at 120.5.
	const TArray<FCase> Cases = {
		{"a primary chain with centre pins runs straight",
			{{200, 80, 0, 0}, {200, 80, 1, 0}, {200, 80, 2, 0}},
			{{0, 1, 40, 40, true}, {1, 2, 40, 40, true}},
			{0, 0, 0}},
		{"pins at 10 and 80 are levelled, not the centres",
			{{200, 60, 0, 0}, {200, 120, 1, 0}},
			{{0, 1, 10, 80, true}},
			{70, 0}},
		{"in a fork the bound keeps the second child from aligning with the parent",
			{{200, 80, 0, 0}, {200, 80, 1, 0}, {200, 80, 1, 1}},
			{{0, 1, 40, 40, true}, {0, 2, 40, 40, true}},
			{0, 0, 160}},
		{"only primary neighbours are median candidates",
			{{200, 80, 0, 0}, {150, 60, 1, 0}, {200, 100, 1, 1}, {180, 80, 2, 0}},
			{{0, 1, 40, 30, true}, {1, 3, 30, 40, true}, {0, 2, 40, 50, false}, {2, 3, 50, 40, false}},
			{0, 10, 150, 0}},
		{"a long edge's dummy aligns and stays clear of the real vertex above it",
			{{200, 80, 0, 0}, {200, 80, 1, 0}, {200, 80, 2, 0}},
			{{0, 2, 40, 40, false}, {1, 2, 40, 40, false}},
			{120.5f, 0, 0}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLayeredLayout Layout;
		BuildSeeded(Layout, Case.Vertices, Case.Edges);
		const TArray<float> Tops = TopsOf(Layout, Case.Vertices.Num());
		for (int32 Vertex = 0; Vertex < Tops.Num(); ++Vertex)
		{
			EXPECT_NEAR(Tops[Vertex], Case.Tops[Vertex], 0.01f) << "vertex " << Vertex;
			// Holds because each case seeds its lowest rank as 0, so ranks aren't shifted.
			EXPECT_EQ(Layout.GetPosition(Vertex).X, 300.0 * Case.Vertices[Vertex].Rank);
		}
	}
}

TEST(FLayeredLayoutTest, DummyPositionIsReadableThroughItsChain)
{
	FLayeredLayout Layout;
	BuildSeeded(Layout, {{200, 80, 0, 0}, {200, 80, 1, 0}, {200, 80, 2, 0}}, {{0, 2, 40, 40, false}, {1, 2, 40, 40, false}});
	const TArray<int32>& Chain = Layout.GetEdgeChain(0);
	ASSERT_EQ(Chain.Num(), 1);
	// Three real vertices take indices 0 to 2, so the first dummy is 3.
	EXPECT_EQ(Chain[0], 3);
	EXPECT_EQ(Layout.GetPosition(Chain[0]), FVector2D(300.0, 160.0));
	EXPECT_TRUE(Layout.GetEdgeChain(1).IsEmpty());
	// Chains are indexed by original edge. Only two edges were added, so 2 is out of range
	// although splitting leaves three segments in Edges.
	EXPECT_TRUE(Layout.GetEdgeChain(2).IsEmpty());
}

TEST(FLayeredLayoutTest, TwoCycleWithoutSeedsIsBrokenAndPlaced)
{
	for (const bool bFourDirection : {false, true})
	{
		SCOPED_TRACE(bFourDirection ? "four directions" : "single pass");
		FLayeredConfig Config;
		Config.bFourDirection = bFourDirection;
		FLayeredLayout Layout(Config);
		Layout.AddVertex(200.0f, 80.0f);
		Layout.AddVertex(200.0f, 80.0f);
		Layout.AddEdge(0, 1, 40.0f, 40.0f, true);
		Layout.AddEdge(1, 0, 40.0f, 40.0f, true);
		Layout.Solve();
		EXPECT_EQ(Layout.NumRanks, 2);
		EXPECT_EQ(Layout.Vertices.Num(), 2);
		// Breaking the cycle affects only the ranking; the stored edge still runs from 1 to 0.
		EXPECT_EQ(Layout.Edges[1].From, 1);
		EXPECT_EQ(Layout.Edges[1].To, 0);
		EXPECT_EQ(Layout.GetPosition(0), FVector2D(0.0, 0.0));
		EXPECT_EQ(Layout.GetPosition(1), FVector2D(300.0, 0.0));
	}
}

// Loads two layouts identically and compares every vertex, dummies included.
TEST(FLayeredLayoutTest, EqualInputsGiveEqualPositions)
{
	for (const bool bFourDirection : {false, true})
	{
		FLayeredConfig Config;
		Config.bFourDirection = bFourDirection;
		FLayeredLayout First(Config);
		FLayeredLayout Second(Config);
		for (FLayeredLayout* Layout : {&First, &Second})
		{
			for (int32 Vertex = 0; Vertex < 12; ++Vertex)
			{
				Layout->AddVertex(200.0f + 10.0f * Vertex, 60.0f + 24.0f * (Vertex % 4));
			}
			for (int32 Vertex = 0; Vertex + 1 < 12; ++Vertex)
			{
				// The formula yields no self edge but does yield cycles, such as 0, 3, 6, 9 and
				// back to 0, so cycle breaking has to be repeatable too.
				Layout->AddEdge(Vertex, (Vertex * 5 + 3) % 12, 38.0f, 62.0f, Vertex % 3 == 0);
			}
			Layout->Solve();
		}
		ASSERT_EQ(First.Vertices.Num(), Second.Vertices.Num());
		for (int32 Vertex = 0; Vertex < First.Vertices.Num(); ++Vertex)
		{
			EXPECT_NEAR(First.GetPosition(Vertex).X, Second.GetPosition(Vertex).X, 0.01);
			EXPECT_NEAR(First.GetPosition(Vertex).Y, Second.GetPosition(Vertex).Y, 0.01);
		}
	}
}
