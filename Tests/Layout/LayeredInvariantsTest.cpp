/*
 * Generates random graphs and checks what each phase of the layered layout promises. Every graph
 * is loaded into one layout whose phases are called by hand in their required order (ranks,
 * dummies, orders), with a check after each. A second layout gets the same input and runs Solve,
 * and its coordinates are checked against the rank lists of the first, which works because equal
 * input gives equal vertex indices and orders. The run stops at the first graph that fails.
 */
#include "OrlixLayeredLayout.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <random>

// Phase contracts checked over a corpus of generated graphs: cyclic and acyclic, unseeded, fully and
// partly seeded (backward and same-rank edges included), with random sizes, pins and primary flags.
namespace
{
	// None gives no seeds at all. All seeds every rank, Some about one rank in three, and both
	// seed about three orders in four, independently of the rank.
	enum class ESeeding { None, All, Some };

	// Pure input, kept apart from any layout so that Fill can load it several times. The core
	// vertex and edge types only serve as storage here, with Rank and Order holding seeds.
	struct FCorpusGraph
	{
		FString Name;
		TArray<FLayeredLayout::FCoreVertex> Vertices;
		TArray<FLayeredLayout::FCoreEdge> Edges;
	};

	// The result depends on the order of the random draws, so adding or moving one changes every
	// later value and with it the whole corpus.
	FCorpusGraph MakeGraph(uint32 Seed, ESeeding Seeding)
	{
		std::mt19937 Random(Seed);
		// Both bounds are included, so Uniform(0, 2) == 0 is true one time in three.
		const auto Uniform = [&Random](int32 Lo, int32 Hi) { return std::uniform_int_distribution<int32>(Lo, Hi)(Random); };
		FCorpusGraph Graph;
		Graph.Name = FString::Printf(TEXT("graph %u seeding %d"), Seed, static_cast<int32>(Seeding));
		const int32 NumVertices = Uniform(1, 60);
		const int32 NumSeedRanks = Uniform(1, 12);
		for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
		{
			FLayeredLayout::FCoreVertex& V = Graph.Vertices.AddDefaulted_GetRef();
			V.Width = static_cast<float>(Uniform(1, 400));
			V.Height = static_cast<float>(Uniform(1, 300));
			if (Seeding == ESeeding::All || (Seeding == ESeeding::Some && Uniform(0, 2) == 0))
			{
				V.bHasSeedRank = true;
				// Starts below zero so that the shift to rank 0 is exercised, and the small range
				// makes shared ranks common.
				V.Rank = Uniform(-3, NumSeedRanks);
			}
			if (Seeding != ESeeding::None && Uniform(0, 3) != 0)
			{
				V.bHasSeedOrder = true;
				V.Order = Uniform(0, NumVertices);
			}
		}
		const int32 NumEdges = NumVertices > 1 ? Uniform(0, NumVertices * 2) : 0;
		for (int32 Edge = 0; Edge < NumEdges; ++Edge)
		{
			// From may equal To: with 10 vertices, From 9 is capped by Min to target 9. AddEdge
			// drops such self edges, so a layout can hold fewer edges than the graph lists.
			const int32 From = Uniform(0, NumVertices - 1);
			const int32 Span = Uniform(1, 6);
			// Mostly forward in index order, sometimes back, so that cycles occur without dominating.
			const int32 To = Uniform(0, 4) == 0 ? Uniform(0, NumVertices - 1) : FMath::Min(NumVertices - 1, From + Span);
			// A negative offset stands for the vertex centre. The others run from 38 to 158 and
			// may lie below the bottom of a short vertex.
			const float FromPort = Uniform(0, 4) == 0 ? -1.0f : 38.0f + 24.0f * Uniform(0, 5);
			const float ToPort = Uniform(0, 4) == 0 ? -1.0f : 38.0f + 24.0f * Uniform(0, 5);
			Graph.Edges.Add(FLayeredLayout::FCoreEdge{From, To, FromPort, ToPort, Uniform(0, 2) == 0});
		}
		return Graph;
	}

	void Fill(FLayeredLayout& Layout, const FCorpusGraph& Graph)
	{
		for (const FLayeredLayout::FCoreVertex& V : Graph.Vertices)
		{
			const int32 Vertex = Layout.AddVertex(V.Width, V.Height);
			if (V.bHasSeedRank)
			{
				Layout.SetSeedRank(Vertex, V.Rank);
			}
			if (V.bHasSeedOrder)
			{
				Layout.SetSeedOrder(Vertex, V.Order);
			}
		}
		for (const FLayeredLayout::FCoreEdge& E : Graph.Edges)
		{
			Layout.AddEdge(E.From, E.To, E.FromPortY, E.ToPortY, E.bPrimary);
		}
	}

	// The ASSERT checks leave only this helper, so the caller has to ask for failures itself.
	void CheckRanks(const FLayeredLayout& Layout)
	{
		bool bRankZeroUsed = false;
		for (const FLayeredLayout::FCoreVertex& V : Layout.Vertices)
		{
			ASSERT_GE(V.Rank, 0);
			ASSERT_LT(V.Rank, Layout.NumRanks);
			bRankZeroUsed |= V.Rank == 0;
		}
		EXPECT_TRUE(bRankZeroUsed);
		// Seeded ranks may put both ends of an edge in one rank, so the check below holds only
		// without them.
		if (!Layout.bHasSeedRanks)
		{
			// Acyclic after cycle breaking: ordering the vertices by rank orients every edge one way.
			for (const FLayeredLayout::FCoreEdge& E : Layout.Edges)
			{
				EXPECT_NE(Layout.Vertices[E.From].Rank, Layout.Vertices[E.To].Rank);
			}
		}
	}

	// Once long edges are split, an edge joins neighbouring ranks or stays within one. Each added
	// vertex must be accounted for by a chain: an edge from rank 0 to rank 3, for example, adds
	// two.
	void CheckDummies(const FLayeredLayout& Layout, const TArray<int32>& RealRanks)
	{
		for (const FLayeredLayout::FCoreEdge& E : Layout.Edges)
		{
			EXPECT_LE(FMath::Abs(Layout.Vertices[E.From].Rank - Layout.Vertices[E.To].Rank), 1);
		}
		int32 NumDummies = 0;
		for (int32 Edge = 0; Edge < Layout.NumOriginalEdges; ++Edge)
		{
			const TArray<int32>& Chain = Layout.GetEdgeChain(Edge);
			NumDummies += Chain.Num();
			for (const int32 Dummy : Chain)
			{
				EXPECT_TRUE(Layout.Vertices[Dummy].bDummy);
			}
		}
		EXPECT_EQ(Layout.Vertices.Num(), RealRanks.Num() + NumDummies);
	}

	// Each entry must carry the rank and order of the place where it is listed, so no vertex can
	// appear twice. A total equal to the vertex count then proves that none is left out.
	void CheckOrders(const FLayeredLayout& Layout, const FLayeredLayout::FRankOrders& RankOrders)
	{
		ASSERT_EQ(RankOrders.Num(), Layout.NumRanks);
		int32 Listed = 0;
		for (int32 Rank = 0; Rank < RankOrders.Num(); ++Rank)
		{
			const TConstArrayView<int32> List = RankOrders[Rank];
			for (int32 Index = 0; Index < List.Num(); ++Index)
			{
				const FLayeredLayout::FCoreVertex& V = Layout.Vertices[List[Index]];
				EXPECT_EQ(V.Rank, Rank);
				EXPECT_EQ(V.Order, Index);
			}
			Listed += List.Num();
		}
		EXPECT_EQ(Listed, Layout.Vertices.Num());
	}

	// Checks that columns sit at multiples of the rank spacing, that the topmost vertex or dummy
	// lies at 0, and that neighbours in a rank keep the gap, with 0.01 allowed for float rounding.
	void CheckPlacement(const FLayeredLayout& Layout, const FLayeredLayout::FRankOrders& RankOrders, const FString& Name)
	{
		float MinY = MAX_flt;
		for (int32 Vertex = 0; Vertex < Layout.Vertices.Num(); ++Vertex)
		{
			const FVector2D Position = Layout.GetPosition(Vertex);
			ASSERT_TRUE(FMath::IsFinite(Position.Y));
			EXPECT_EQ(Position.X, Layout.Config.RankSpacing * Layout.Vertices[Vertex].Rank);
			MinY = FMath::Min(MinY, static_cast<float>(Position.Y));
		}
		EXPECT_EQ(MinY, 0.0f);
		for (int32 Rank = 0; Rank < RankOrders.Num(); ++Rank)
		{
			const TConstArrayView<int32> List = RankOrders[Rank];
			for (int32 Index = 1; Index < List.Num(); ++Index)
			{
				const FLayeredLayout::FCoreVertex& Above = Layout.Vertices[List[Index - 1]];
				const FLayeredLayout::FCoreVertex& Below = Layout.Vertices[List[Index]];
				EXPECT_GE(Below.Y - (Above.Y + Above.Height), Layout.Config.NodeGap - 0.01f)
					<< TCHAR_TO_UTF8(*Name) << ": overlap in rank " << Rank << " between vertices " << List[Index - 1] << " and " << List[Index];
			}
		}
	}
}

TEST(FLayeredInvariantsTest, EveryPhaseKeepsItsContractOverTheCorpus)
{
	for (const ESeeding Seeding : {ESeeding::None, ESeeding::All, ESeeding::Some})
	{
		for (uint32 Seed = 1; Seed <= 300; ++Seed)
		{
			const FCorpusGraph Graph = MakeGraph(Seed, Seeding);
			SCOPED_TRACE(TCHAR_TO_UTF8(*Graph.Name));
			for (const bool bFourDirection : {false, true})
			{
				FLayeredConfig Config;
				Config.bFourDirection = bFourDirection;
				FLayeredLayout Layout(Config);
				Fill(Layout, Graph);
				// Must be taken before InsertDummies, which replaces long edges with segments and
				// so changes Edges.Num().
				Layout.NumOriginalEdges = Layout.Edges.Num();
				Layout.EdgeChains.SetNum(Layout.NumOriginalEdges);

				Layout.AssignRanks();
				CheckRanks(Layout);
				TArray<int32> RealRanks;
				for (const FLayeredLayout::FCoreVertex& V : Layout.Vertices)
				{
					RealRanks.Add(V.Rank);
				}
				Layout.InsertDummies();
				CheckDummies(Layout, RealRanks);
				Layout.AssignOrders();
				const FLayeredLayout::FRankOrders RankOrders = Layout.BuildRankOrders();
				CheckOrders(Layout, RankOrders);

				FLayeredLayout Solved(Config);
				Fill(Solved, Graph);
				Solved.Solve();
				ASSERT_EQ(Solved.Vertices.Num(), Layout.Vertices.Num());
				CheckPlacement(Solved, RankOrders, Graph.Name);
				// Covers both kinds of failure, so one broken phase doesn't repeat its errors for
				// the rest of the 1800 runs.
				if (HasFatalFailure() || HasNonfatalFailure())
				{
					return;
				}
			}
		}
	}
}
