#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"

/** Settings of a layered layout. All distances are in the caller's graph units. */
struct FLayeredConfig
{
	/** X distance between the left edges of consecutive ranks. */
	float RankSpacing = 300.0f;
	/** Smallest free distance along Y between two neighbouring vertices of one rank. */
	float NodeGap = 80.0f;
	/** Size of every dummy vertex; a value that is not greater than 0 becomes 1. */
	float DummyWidth = 1.0f;
	float DummyHeight = 1.0f;
	/** Balance four Brandes-Koepf alignments instead of running the single top-down one. */
	bool bFourDirection = false;
};

/**
 * Layered placement of a directed graph whose vertices have sizes and whose edges leave and enter at
 * given pin heights. Ranks run along X (X = rank * RankSpacing), vertices of a rank stack along Y in
 * their order, and Y is chosen so that the two pins of an aligned edge are level, primary edges first.
 *
 * Use: AddVertex for every vertex, AddEdge for every edge, SetSeedRank / SetSeedOrder as wanted, Solve
 * once, then read GetPosition and GetEdgeChain. The object keeps no state beyond itself and reports
 * nothing: bad arguments are absorbed as each operation describes.
 */
class ORLIXLAYOUTCORE_API FLayeredLayout
{
public:
	struct FCoreVertex
	{
		float Width = 1.0f;
		/** Used for the vertical separation and for centre pins. */
		float Height = 1.0f;
		/** The seed rank until AssignRanks, then the rank. */
		int32 Rank = 0;
		/** The seed order until AssignOrders, then the position within the rank. */
		int32 Order = 0;
		bool bDummy = false;
		bool bHasSeedRank = false;
		bool bHasSeedOrder = false;
		/** Left edge after Solve. */
		float X = 0.0f;
		/** Top edge after Solve. */
		float Y = 0.0f;
	};

	struct FCoreEdge
	{
		int32 From = 0;
		int32 To = 0;
		/** Distance from the top of the source down to the pin; a negative value means the vertical centre. */
		float FromPortY = -1.0f;
		/** The same for the target. */
		float ToPortY = -1.0f;
		/** Part of the primary flow (execution or pose links): aligned before other edges. */
		bool bPrimary = false;
	};

	/** One neighbour of a vertex across one segment between neighbouring ranks. */
	struct FNbr
	{
		int32 Vertex = 0;
		/** Added to the neighbour's centre Y, gives this vertex's centre Y with the segment's pins level. */
		float PortOffset = 0.0f;
		bool bPrimary = false;
	};

	/** Lists stored back to back in one array: list I is Items[Offsets[I]] up to Items[Offsets[I + 1] - 1]. */
	template <typename ItemType>
	struct TFlatLists
	{
		TArray<int32> Offsets;
		TArray<ItemType> Items;

		int32 Num() const { return Offsets.Num() > 0 ? Offsets.Num() - 1 : 0; }
		TConstArrayView<ItemType> operator[](int32 Index) const
		{
			return TConstArrayView<ItemType>(Items.GetData() + Offsets[Index], Offsets[Index + 1] - Offsets[Index]);
		}
	};
	/** One list per rank: its vertices by ascending order. */
	using FRankOrders = TFlatLists<int32>;
	/** One list per vertex: its neighbours in one neighbouring rank. */
	using FNbrLists = TFlatLists<FNbr>;

	FLayeredConfig Config;
	/** The caller's vertices in AddVertex order, followed after Solve by the dummy vertices. */
	TArray<FCoreVertex> Vertices;
	/** The caller's edges in AddEdge order; after Solve the rank-to-rank segments. */
	TArray<FCoreEdge> Edges;
	/** After Solve: per caller edge, the dummy vertices along it from its From end to its To end. */
	TArray<TArray<int32>> EdgeChains;
	/** Set by Solve: the number of edges the caller added. */
	int32 NumOriginalEdges = 0;
	/** Set by AssignRanks: every rank lies in 0 .. NumRanks - 1. */
	int32 NumRanks = 0;
	/** Set by the first SetSeedRank: ranks then come from the seeds alone. */
	bool bHasSeedRanks = false;

	FLayeredLayout() {}
	explicit FLayeredLayout(const FLayeredConfig& InConfig) : Config(InConfig) {}
	~FLayeredLayout() {}

	/** Appends a vertex and returns its index; a size that is not greater than 0 (or not a number) is stored as 1. */
	int32 AddVertex(float Width, float Height);
	/** Appends an edge between two distinct valid vertices; anything else is ignored and takes no edge index. */
	void AddEdge(int32 From, int32 To, float FromPortY, float ToPortY, bool bPrimary);
	/** Fixes the rank of a valid vertex; once any vertex is seeded, ranks come from the seeds alone. */
	void SetSeedRank(int32 Vertex, int32 Rank);
	/** Fixes the relative order of a valid vertex within its rank. */
	void SetSeedOrder(int32 Vertex, int32 Order);
	/** Runs the phases below in order; meant to run once per object. Does nothing without vertices. */
	void Solve();
	/** (left edge, top edge) of a vertex, dummies included after Solve; the zero vector for a bad index. */
	FVector2D GetPosition(int32 Vertex) const;
	/** The dummy vertices along a caller edge, From end first; an empty array for a bad index. */
	const TArray<int32>& GetEdgeChain(int32 EdgeIndex) const;

	/**
	 * Pre: vertices and edges as the caller gave them, seeds as set.
	 * Post: every vertex has a Rank in 0 .. NumRanks - 1 and rank 0 is in use. With seeds, rank = seed - smallest
	 * seed (unseeded vertices 0); seeds spread wider than MaxDenseSeedRankSpread and than the vertex count are
	 * first compressed to dense ranks in their order. Without seeds, longest-path ranks of the graph made
	 * acyclic by a depth-first search that reverses the edges closing a cycle. Edges are not changed.
	 */
	void AssignRanks();
	/**
	 * Pre: AssignRanks; EdgeChains holds one empty entry per edge.
	 * Post: every edge spanning two or more ranks is replaced by segments through one new dummy vertex per
	 * rank in between (listed in EdgeChains); every edge joins ranks that differ by 0 or 1.
	 */
	void InsertDummies();
	/**
	 * Pre: InsertDummies.
	 * Post: every Order is the vertex's position in its rank, 0 .. k - 1: real vertices by seed order (seeded
	 * first, then by index), dummies merged in at the mean order of their two chain neighbours.
	 */
	void AssignOrders();
	/** Pre: AssignOrders. Returns NumRanks lists, list r holding the vertices of rank r by ascending Order. */
	FRankOrders BuildRankOrders() const;
	/** Post: X = RankSpacing * Rank for every vertex. */
	void AssignX();
	/** Pre: RankOrders from BuildRankOrders. Post: every Y is a top edge, before normalisation. */
	void AssignYBrandesKopf(const FRankOrders& RankOrders);
	/** The same with four alignments balanced; chosen by AssignYBrandesKopf when bFourDirection is set. */
	void AssignYBrandesKopf4Dir(const FRankOrders& RankOrders);
	/**
	 * Neighbour lists shared by all passes: each vertex's position in its rank, its neighbours one rank up and
	 * one rank down (one entry per segment, in segment order), and the type-1 conflicts: non-inner segments
	 * crossing a segment between two dummies, keyed (rank-r vertex) + (rank r - 1 vertex) * vertex count.
	 */
	void ComputeBKAdjacency(const FRankOrders& RankOrders, TArray<int32>& OutPositions, FNbrLists& OutUpperNbrs,
		FNbrLists& OutLowerNbrs, TSet<int64>& OutConflicts) const;
	/**
	 * One Brandes-Koepf alignment and compaction. Ranks ascending align each vertex with its median upper
	 * neighbour, descending with its median lower one; a reversed order mirrors every rank. Returns the
	 * vertical centre of every vertex, separated by NodeGap inside each rank.
	 */
	TArray<float> RunBKPass(const FRankOrders& RankOrders, const FNbrLists& UpperNbrs, const FNbrLists& LowerNbrs,
		const TSet<int64>& Conflicts, bool bRanksAscending, bool bOrderReversed) const;
	/** The source pin's distance from the top of its vertex: the given offset, or half the height when negative. */
	float PortFromYOf(const FCoreEdge& Edge) const;
	/** The same for the target pin. */
	float PortToYOf(const FCoreEdge& Edge) const;

	/** Seed ranks spread wider than this (and than the vertex count) are compressed to dense ranks. */
	static constexpr int64 MaxDenseSeedRankSpread = 65536;

private:
	/** Whether vertex I is the I-th entry of the rank lists, for every entry. */
	bool IsNumberedInRankOrder(const FRankOrders& RankOrders) const;
	/** A copy of the vertices in the order of the rank lists and of the segments between neighbouring ranks. */
	void CopyInRankOrder(const FRankOrders& RankOrders, FLayeredLayout& OutOrdered, FRankOrders& OutOrderedRanks) const;
};
