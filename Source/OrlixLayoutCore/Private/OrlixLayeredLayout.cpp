#include "OrlixLayeredLayout.h"

namespace
{
	/** Start value of block coordinates, shifts and the smallest-Y search: no value yet. */
	constexpr float Unset = MAX_flt;

	float SizeOrOne(float Size)
	{
		return Size > 0.0f ? Size : 1.0f;
	}

	float ResolvePort(float PortY, float Height)
	{
		return PortY >= 0.0f ? PortY : Height * 0.5f;
	}

	/**
	 * Fills flat lists in two passes over the same items: Visit(Emit) calls Emit(ListIndex, Item) once per
	 * item; the first pass counts, the second places, so every list keeps the visiting order.
	 */
	template <typename ItemType, typename VisitFuncType>
	void BuildFlatLists(FLayeredLayout::TFlatLists<ItemType>& Out, int32 NumLists, const VisitFuncType& Visit)
	{
		Out.Offsets.Reset(NumLists + 1);
		Out.Offsets.AddZeroed(NumLists + 1);
		int32* Counts = Out.Offsets.GetData() + 1;
		Visit([Counts](int32 List, const ItemType&) { ++Counts[List]; });
		for (int32 List = 0; List < NumLists; ++List)
		{
			Counts[List] += Counts[List - 1];
		}
		Out.Items.Reset(Out.Offsets[NumLists]);
		Out.Items.AddUninitialized(Out.Offsets[NumLists]);
		TArray<int32> Cursors(Out.Offsets.GetData(), NumLists);
		ItemType* Items = Out.Items.GetData();
		int32* Cursor = Cursors.GetData();
		Visit([Items, Cursor](int32 List, const ItemType& Item) { Items[Cursor[List]++] = Item; });
	}

	template <typename ItemType>
	TArrayView<ItemType> MutableList(FLayeredLayout::TFlatLists<ItemType>& Lists, int32 Index)
	{
		return TArrayView<ItemType>(Lists.Items.GetData() + Lists.Offsets[Index], Lists.Offsets[Index + 1] - Lists.Offsets[Index]);
	}

	/** Vertex indices grouped by rank, each group in ascending index order (a counting sort). */
	FLayeredLayout::TFlatLists<int32> GroupByRank(const TArray<FLayeredLayout::FCoreVertex>& Vertices, int32 NumRanks,
		int32 FirstVertex, int32 EndVertex)
	{
		FLayeredLayout::TFlatLists<int32> Groups;
		BuildFlatLists(Groups, NumRanks, [&Vertices, FirstVertex, EndVertex](const auto& Emit) {
			for (int32 Vertex = FirstVertex; Vertex < EndVertex; ++Vertex)
			{
				Emit(Vertices[Vertex].Rank, Vertex);
			}
		});
		return Groups;
	}

	/** A frame of the cycle-breaking depth-first search: a vertex and the next position in its out-edge list. */
	struct FFrame
	{
		int32 Vertex;
		int32 NextEdge;
	};

	/** A dummy vertex with its key: the mean order of its two chain neighbours. */
	struct FDummySort
	{
		int32 Vertex;
		float Key;
	};

	/** A block whose compaction is under way: its root and the member whose predecessor is examined. */
	struct FPlaceFrame
	{
		int32 Root;
		int32 Member;
	};

	/** A segment between neighbouring ranks: its upper and lower end and each pin's distance from its vertex centre. */
	struct FBKSegment
	{
		int32 Upper;
		int32 Lower;
		float UpperDelta;
		float LowerDelta;
		bool bPrimary;
	};

	/** What the neighbour lists need of a segment's end vertex. */
	struct FBKSegmentEnd
	{
		int32 Rank;
		float Height;
	};

	/** A class whose shift waits for the shifts of the classes below it. */
	struct FClassFrame
	{
		int32 Class;
		int32 NextSeparation;
	};

	/** Ranks from the seeds: shifted to start at 0, or compressed to dense ranks when spread too far. */
	int32 RanksFromSeeds(TArray<FLayeredLayout::FCoreVertex>& Vertices)
	{
		int32 MinSeed = MAX_int32;
		int32 MaxSeed = MIN_int32;
		for (const FLayeredLayout::FCoreVertex& Vertex : Vertices)
		{
			if (Vertex.bHasSeedRank)
			{
				MinSeed = FMath::Min(MinSeed, Vertex.Rank);
				MaxSeed = FMath::Max(MaxSeed, Vertex.Rank);
			}
		}
		const int64 Spread = static_cast<int64>(MaxSeed) - MinSeed;
		if (Spread <= FMath::Max<int64>(FLayeredLayout::MaxDenseSeedRankSpread, Vertices.Num()))
		{
			for (FLayeredLayout::FCoreVertex& Vertex : Vertices)
			{
				Vertex.Rank = Vertex.bHasSeedRank ? static_cast<int32>(static_cast<int64>(Vertex.Rank) - MinSeed) : 0;
			}
			return static_cast<int32>(Spread + 1);
		}

		// So many empty ranks would cost that many rank lists and dummies: keep only the seeds' order.
		TArray<int32> BySeed;
		BySeed.Reserve(Vertices.Num());
		for (int32 Vertex = 0; Vertex < Vertices.Num(); ++Vertex)
		{
			if (Vertices[Vertex].bHasSeedRank)
			{
				BySeed.Add(Vertex);
			}
			else
			{
				Vertices[Vertex].Rank = 0;
			}
		}
		BySeed.Sort([&Vertices](int32 A, int32 B) { return Vertices[A].Rank < Vertices[B].Rank; });
		int32 DenseRank = -1;
		int32 PreviousSeed = 0;
		for (const int32 Vertex : BySeed)
		{
			const int32 Seed = Vertices[Vertex].Rank;
			if (DenseRank < 0 || Seed != PreviousSeed)
			{
				++DenseRank;
				PreviousSeed = Seed;
			}
			Vertices[Vertex].Rank = DenseRank;
		}
		return DenseRank + 1;
	}

	/**
	 * Depth-first search from every unvisited vertex in index order, out-edges in edge order; an edge into
	 * a vertex on the search stack closes a cycle and is marked reversed. Edges into finished vertices stay.
	 */
	TArray<bool> FindCycleClosingEdges(int32 NumVertices, const TArray<FLayeredLayout::FCoreEdge>& Edges)
	{
		const int32 NumEdges = Edges.Num();
		FLayeredLayout::TFlatLists<int32> OutEdges;
		BuildFlatLists(OutEdges, NumVertices, [&Edges, NumEdges](const auto& Emit) {
			for (int32 Edge = 0; Edge < NumEdges; ++Edge)
			{
				Emit(Edges[Edge].From, Edge);
			}
		});

		enum : uint8 { NotVisited, OnStack, Finished };
		TArray<uint8> State;
		State.SetNumZeroed(NumVertices);
		TArray<bool> Reversed;
		Reversed.SetNumZeroed(NumEdges);
		TArray<FFrame> Stack;
		for (int32 Start = 0; Start < NumVertices; ++Start)
		{
			if (State[Start] != NotVisited)
			{
				continue;
			}
			State[Start] = OnStack;
			Stack.Add(FFrame{Start, 0});
			while (!Stack.IsEmpty())
			{
				FFrame& Top = Stack.Last();
				const TConstArrayView<int32> Out = OutEdges[Top.Vertex];
				if (Top.NextEdge == Out.Num())
				{
					State[Top.Vertex] = Finished;
					Stack.Pop(EAllowShrinking::No);
					continue;
				}
				const int32 Edge = Out[Top.NextEdge++];
				const int32 Next = Edges[Edge].To;
				if (State[Next] == OnStack)
				{
					Reversed[Edge] = true;
				}
				else if (State[Next] == NotVisited)
				{
					State[Next] = OnStack;
					Stack.Add(FFrame{Next, 0});
				}
			}
		}
		return Reversed;
	}

	/**
	 * Longest-path ranks of the graph with the given edges reversed (which must leave it acyclic): a
	 * topological order by Kahn's method with a first-in first-out queue, then every successor at least
	 * one rank after its predecessor. Returns the number of ranks.
	 */
	int32 LongestPathRanks(TArray<FLayeredLayout::FCoreVertex>& Vertices, const TArray<FLayeredLayout::FCoreEdge>& Edges,
		const TArray<bool>& Reversed)
	{
		const int32 NumVertices = Vertices.Num();
		FLayeredLayout::TFlatLists<int32> Successors;
		BuildFlatLists(Successors, NumVertices, [&Edges, &Reversed](const auto& Emit) {
			for (int32 Edge = 0; Edge < Edges.Num(); ++Edge)
			{
				const FLayeredLayout::FCoreEdge& E = Edges[Edge];
				Reversed[Edge] ? Emit(E.To, E.From) : Emit(E.From, E.To);
			}
		});
		TArray<int32> InDegree;
		InDegree.SetNumZeroed(NumVertices);
		for (const int32 Target : Successors.Items)
		{
			++InDegree[Target];
		}

		// The order array doubles as the queue: its head is the next vertex to take.
		TArray<int32> Topological;
		Topological.Reserve(NumVertices);
		for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
		{
			if (InDegree[Vertex] == 0)
			{
				Topological.Add(Vertex);
			}
		}
		for (int32 Head = 0; Head < Topological.Num(); ++Head)
		{
			for (const int32 Next : Successors[Topological[Head]])
			{
				if (--InDegree[Next] == 0)
				{
					Topological.Add(Next);
				}
			}
		}

		for (FLayeredLayout::FCoreVertex& Vertex : Vertices)
		{
			Vertex.Rank = 0;
		}
		int32 MaxRank = 0;
		for (const int32 Vertex : Topological)
		{
			const int32 Rank = Vertices[Vertex].Rank;
			MaxRank = FMath::Max(MaxRank, Rank);
			for (const int32 Next : Successors[Vertex])
			{
				if (Vertices[Next].Rank <= Rank)
				{
					Vertices[Next].Rank = Rank + 1;
				}
			}
		}
		return MaxRank + 1;
	}

	/**
	 * The working data of one Brandes-Koepf pass, one entry per vertex. A block is a cycle through Align
	 * of vertices in consecutive ranks whose members sit at BlockOffset from the centre of the block's
	 * root; a class is the set of blocks compacted against one another, named by its Sink.
	 */
	class FBrandesKopfPass
	{
	public:
		FBrandesKopfPass(const TArray<FLayeredLayout::FCoreVertex>& InVertices, const FLayeredLayout::FRankOrders& RankOrders,
			float InNodeGap, bool bInOrderReversed)
			: Vertices(InVertices)
			, RankStart(RankOrders.Offsets)
			, Order(RankOrders.Items)
			, NodeGap(InNodeGap)
			, bOrderReversed(bInOrderReversed)
		{
			const int32 NumVertices = Vertices.Num();
			Position.SetNumUninitialized(NumVertices);
			Before.SetNumUninitialized(NumVertices);
			for (int32 Rank = 0; Rank + 1 < RankStart.Num(); ++Rank)
			{
				for (int32 Left = RankStart[Rank], Right = RankStart[Rank + 1] - 1; bOrderReversed && Left < Right; ++Left, --Right)
				{
					Order.Swap(Left, Right);
				}
				int32 Previous = INDEX_NONE;
				for (int32 Index = RankStart[Rank]; Index < RankStart[Rank + 1]; ++Index)
				{
					Position[Order[Index]] = Index - RankStart[Rank];
					Before[Order[Index]] = Previous;
					Previous = Order[Index];
				}
			}
			Height.SetNumUninitialized(NumVertices);
			for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
			{
				Height[Vertex] = Vertices[Vertex].Height;
			}
			Root.SetNumUninitialized(NumVertices);
			Align.SetNumUninitialized(NumVertices);
			Sink.SetNumUninitialized(NumVertices);
			for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
			{
				Root[Vertex] = Vertex;
				Align[Vertex] = Vertex;
				Sink[Vertex] = Vertex;
			}
			BlockOffset.SetNumZeroed(NumVertices);
			BlockCoordinate.Init(Unset, NumVertices);
			Shift.Init(Unset, NumVertices);
		}

		/**
		 * Pre: every vertex is a block of its own.
		 * Post: visiting ranks in the given direction, each vertex joined the block of its median
		 * neighbour (primary neighbours only, when it has any) unless that segment is a conflict or
		 * would cross an alignment made before it in the same rank.
		 */
		void AlignBlocks(const FLayeredLayout::FNbrLists& AlignNbrs, const TSet<int64>& Conflicts, bool bRanksAscending)
		{
			const int32 NumRanks = RankStart.Num() - 1;
			const int64 KeyBase = Vertices.Num();
			const bool bCheckConflicts = !Conflicts.IsEmpty();
			// Most vertices have no conflict at all: only theirs are looked up in the set.
			TArray<bool> HasConflict;
			HasConflict.SetNumZeroed(bCheckConflicts ? Vertices.Num() : 0);
			for (const int64 Conflict : Conflicts)
			{
				const int64 Aligning = bRanksAscending ? Conflict % KeyBase : Conflict / KeyBase;
				if (Aligning >= 0 && Aligning < KeyBase)
				{
					HasConflict[static_cast<int32>(Aligning)] = true;
				}
			}
			// A mirrored pass works in mirrored coordinates, where a pin below the centre lies above it.
			const float OffsetSign = bOrderReversed ? -1.0f : 1.0f;
			const bool* const HasConflictData = HasConflict.GetData();
			const int32* const PositionData = Position.GetData();
			int32* const AlignData = Align.GetData();
			int32* const RootData = Root.GetData();
			float* const BlockOffsetData = BlockOffset.GetData();
			const int32* const OrderData = Order.GetData();
			TArray<FLayeredLayout::FNbr> Candidates;
			for (int32 Step = 0; Step < NumRanks; ++Step)
			{
				const int32 Rank = bRanksAscending ? Step : NumRanks - 1 - Step;
				int32 Bound = -1;
				for (int32 Index = RankStart[Rank]; Index < RankStart[Rank + 1]; ++Index)
				{
					const int32 Vertex = OrderData[Index];
					const TConstArrayView<FLayeredLayout::FNbr> MedianCandidates = GatherMedianCandidates(AlignNbrs[Vertex], Candidates);
					const int32 Count = MedianCandidates.Num();
					if (Count == 0)
					{
						continue;
					}
					for (int32 Median = (Count - 1) / 2; Median <= Count / 2 && AlignData[Vertex] == Vertex; ++Median)
					{
						const FLayeredLayout::FNbr& Nbr = MedianCandidates[Median];
						const int32 Other = Nbr.Vertex;
						const int64 Key = bRanksAscending ? Vertex + Other * KeyBase : Vertex * KeyBase + Other;
						if (Bound < PositionData[Other] && !(bCheckConflicts && HasConflictData[Vertex] && Conflicts.Contains(Key)))
						{
							AlignData[Other] = Vertex;
							RootData[Vertex] = RootData[Other];
							AlignData[Vertex] = RootData[Vertex];
							BlockOffsetData[Vertex] = BlockOffsetData[Other] + OffsetSign * Nbr.PortOffset;
							Bound = PositionData[Other];
						}
					}
				}
			}
		}

		/**
		 * Pre: AlignBlocks.
		 * Post: every block has a coordinate within its class, each member NodeGap clear of the vertex
		 * before it; separations to the blocks of other classes are recorded for ShiftClasses. Roots are
		 * visited rank by rank in order, and a block's predecessors are placed first, depth first, as a
		 * recursive placement would, on an explicit stack so that long chains cannot exhaust the call stack.
		 */
		void PlaceBlocks()
		{
			TArray<bool> Placed;
			Placed.SetNumZeroed(Vertices.Num());
			int32* const RootData = Root.GetData();
			bool* const PlacedData = Placed.GetData();
			float* const BlockCoordinateData = BlockCoordinate.GetData();
			const int32* const BeforeData = Before.GetData();
			int32* const AlignData = Align.GetData();
			TArray<FPlaceFrame> Stack;
			for (const int32 Start : Order)
			{
				if (RootData[Start] != Start || PlacedData[Start])
				{
					continue;
				}
				PlacedData[Start] = true;
				BlockCoordinateData[Start] = 0.0f;
				Stack.Add(FPlaceFrame{Start, Start});
				while (!Stack.IsEmpty())
				{
					const FPlaceFrame Frame = Stack.Last();
					const int32 MemberBefore = BeforeData[Frame.Member];
					if (MemberBefore != INDEX_NONE)
					{
						const int32 BeforeRoot = RootData[MemberBefore];
						if (!PlacedData[BeforeRoot])
						{
							// This member is examined again once the block before it is placed.
							PlacedData[BeforeRoot] = true;
							BlockCoordinateData[BeforeRoot] = 0.0f;
							Stack.Add(FPlaceFrame{BeforeRoot, BeforeRoot});
							continue;
						}
						SeparateFromBefore(Frame.Root, Frame.Member, MemberBefore);
					}
					const int32 NextMember = AlignData[Frame.Member];
					if (NextMember == Frame.Root)
					{
						Stack.Pop(EAllowShrinking::No);
					}
					else
					{
						Stack.Last().Member = NextMember;
					}
				}
			}
		}

		/**
		 * Pre: PlaceBlocks. Post: every class that lies above another has the shift that keeps it clear
		 * of the classes below it, those classes' own shifts included; the lowest classes are not shifted.
		 */
		void ShiftClasses()
		{
			if (Separations.IsEmpty())
			{
				return;
			}
			FLayeredLayout::TFlatLists<int32> SeparationsByUpper;
			BuildFlatLists(SeparationsByUpper, Vertices.Num(), [this](const auto& Emit) {
				for (int32 Index = 0; Index < Separations.Num(); ++Index)
				{
					Emit(Separations[Index].UpperClass, Index);
				}
			});
			// Depth first over the classes below, so that each lower class has its shift before it is used.
			enum : uint8 { NotVisited, OnStack, Finished };
			TArray<uint8> State;
			State.SetNumZeroed(Vertices.Num());
			TArray<FClassFrame> Stack;
			for (const FClassSeparation& First : Separations)
			{
				if (State[First.UpperClass] != NotVisited)
				{
					continue;
				}
				State[First.UpperClass] = OnStack;
				Stack.Add(FClassFrame{First.UpperClass, 0});
				while (!Stack.IsEmpty())
				{
					FClassFrame& Top = Stack.Last();
					const TConstArrayView<int32> Below = SeparationsByUpper[Top.Class];
					if (Top.NextSeparation < Below.Num())
					{
						const int32 Lower = Separations[Below[Top.NextSeparation++]].LowerClass;
						if (State[Lower] == NotVisited && !SeparationsByUpper[Lower].IsEmpty())
						{
							State[Lower] = OnStack;
							Stack.Add(FClassFrame{Lower, 0});
						}
						continue;
					}
					float& ClassShift = Shift[Top.Class];
					for (const int32 Index : Below)
					{
						const FClassSeparation& Separation = Separations[Index];
						const float LowerShift = Shift[Separation.LowerClass] < Unset ? Shift[Separation.LowerClass] : 0.0f;
						ClassShift = FMath::Min(ClassShift, LowerShift + Separation.Distance);
					}
					State[Top.Class] = Finished;
					Stack.Pop(EAllowShrinking::No);
				}
			}
		}

		/** The vertical centre of every vertex; a coordinate that is not finite counts as 0. */
		TArray<float> Centres() const
		{
			TArray<float> Result;
			Result.SetNumUninitialized(Vertices.Num());
			const int32* const RootData = Root.GetData();
			const float* const BlockCoordinateData = BlockCoordinate.GetData();
			const float* const ShiftData = Shift.GetData();
			const int32* const SinkData = Sink.GetData();
			const float* const BlockOffsetData = BlockOffset.GetData();
			for (int32 Vertex = 0; Vertex < Vertices.Num(); ++Vertex)
			{
				const int32 BlockRoot = RootData[Vertex];
				float Coordinate = BlockCoordinateData[BlockRoot];
				const float ClassShift = ShiftData[SinkData[BlockRoot]];
				if (FMath::IsFinite(Coordinate) && ClassShift < Unset)
				{
					Coordinate += ClassShift;
				}
				if (!FMath::IsFinite(Coordinate))
				{
					Coordinate = 0.0f;
				}
				const float Centre = Coordinate + BlockOffsetData[Vertex];
				Result[Vertex] = bOrderReversed ? -Centre : Centre;
			}
			return Result;
		}

	private:
		/** The upper class must shift by at most Distance more than the lower one. */
		struct FClassSeparation
		{
			int32 UpperClass;
			int32 LowerClass;
			float Distance;
		};

		/**
		 * The neighbours a vertex may align with, by position in this pass, then by index: the list itself when it
		 * has one entry at most (as most vertices, the dummies, do), else gathered into OutCandidates.
		 */
		TConstArrayView<FLayeredLayout::FNbr> GatherMedianCandidates(TConstArrayView<FLayeredLayout::FNbr> Nbrs,
			TArray<FLayeredLayout::FNbr>& OutCandidates) const
		{
			if (Nbrs.Num() <= 1)
			{
				return Nbrs;
			}
			OutCandidates.Reset();
			bool bAnyPrimary = false;
			for (const FLayeredLayout::FNbr& Nbr : Nbrs)
			{
				bAnyPrimary |= Nbr.bPrimary;
			}
			for (const FLayeredLayout::FNbr& Nbr : Nbrs)
			{
				if (Nbr.bPrimary || !bAnyPrimary)
				{
					OutCandidates.Add(Nbr);
				}
			}
			if (OutCandidates.Num() > 1)
			{
				OutCandidates.Sort([this](const FLayeredLayout::FNbr& A, const FLayeredLayout::FNbr& B) {
					const int32 PositionA = Position[A.Vertex];
					const int32 PositionB = Position[B.Vertex];
					return PositionA < PositionB || (PositionA == PositionB && A.Vertex < B.Vertex);
				});
			}
			return OutCandidates;
		}

		/** Keeps Member of the block at BlockRoot NodeGap clear of the vertex Before it, within or across classes. */
		void SeparateFromBefore(int32 BlockRoot, int32 Member, int32 MemberBefore)
		{
			const int32* const RootData = Root.GetData();
			int32* const SinkData = Sink.GetData();
			const float* const HeightData = Height.GetData();
			const float* const BlockOffsetData = BlockOffset.GetData();
			float* const BlockCoordinateData = BlockCoordinate.GetData();
			const int32 BeforeRoot = RootData[MemberBefore];
			if (SinkData[BlockRoot] == BlockRoot)
			{
				SinkData[BlockRoot] = SinkData[BeforeRoot];
			}
			const float Separation = NodeGap + (HeightData[MemberBefore] + HeightData[Member]) * 0.5f
				+ BlockOffsetData[MemberBefore] - BlockOffsetData[Member];
			if (SinkData[BlockRoot] == SinkData[BeforeRoot])
			{
				BlockCoordinateData[BlockRoot] = FMath::Max(BlockCoordinateData[BlockRoot], BlockCoordinateData[BeforeRoot] + Separation);
			}
			else
			{
				Separations.Add(FClassSeparation{SinkData[BeforeRoot], SinkData[BlockRoot],
					BlockCoordinateData[BlockRoot] - BlockCoordinateData[BeforeRoot] - Separation});
			}
		}

		const TArray<FLayeredLayout::FCoreVertex>& Vertices;
		const TArray<int32>& RankStart;
		/** This pass's copy of the ranks, mirrored when the order is reversed. */
		TArray<int32> Order;
		/** Each vertex's place in its rank of Order. */
		TArray<int32> Position;
		/** The vertex before each one in its rank of Order, INDEX_NONE for the first. */
		TArray<int32> Before;
		/** The vertex heights, apart from the other vertex fields so that the walks across ranks read less. */
		TArray<float> Height;
		TArray<int32> Root;
		TArray<int32> Align;
		TArray<int32> Sink;
		TArray<float> BlockOffset;
		TArray<float> BlockCoordinate;
		TArray<float> Shift;
		TArray<FClassSeparation> Separations;
		const float NodeGap;
		const bool bOrderReversed;
	};
}

int32 FLayeredLayout::AddVertex(float Width, float Height)
{
	FCoreVertex& Vertex = Vertices.AddDefaulted_GetRef();
	Vertex.Width = SizeOrOne(Width);
	Vertex.Height = SizeOrOne(Height);
	return Vertices.Num() - 1;
}

void FLayeredLayout::AddEdge(int32 From, int32 To, float FromPortY, float ToPortY, bool bPrimary)
{
	if (Vertices.IsValidIndex(From) && Vertices.IsValidIndex(To) && From != To)
	{
		Edges.Add(FCoreEdge{From, To, FromPortY, ToPortY, bPrimary});
	}
}

void FLayeredLayout::SetSeedRank(int32 Vertex, int32 Rank)
{
	if (Vertices.IsValidIndex(Vertex))
	{
		Vertices[Vertex].Rank = Rank;
		Vertices[Vertex].bHasSeedRank = true;
		bHasSeedRanks = true;
	}
}

void FLayeredLayout::SetSeedOrder(int32 Vertex, int32 Order)
{
	if (Vertices.IsValidIndex(Vertex))
	{
		Vertices[Vertex].Order = Order;
		Vertices[Vertex].bHasSeedOrder = true;
	}
}

void FLayeredLayout::Solve()
{
	if (Vertices.IsEmpty())
	{
		return;
	}
	NumOriginalEdges = Edges.Num();
	EdgeChains.Reset(NumOriginalEdges);
	EdgeChains.AddDefaulted(NumOriginalEdges);

	AssignRanks();
	InsertDummies();
	AssignOrders();
	const FRankOrders RankOrders = BuildRankOrders();
	AssignX();
	AssignYBrandesKopf(RankOrders);

	float MinY = Unset;
	for (const FCoreVertex& Vertex : Vertices)
	{
		MinY = Vertex.Y < MinY ? Vertex.Y : MinY;
	}
	if (FMath::IsFinite(MinY) && MinY != 0.0f)
	{
		for (FCoreVertex& Vertex : Vertices)
		{
			Vertex.Y -= MinY;
		}
	}
}

FVector2D FLayeredLayout::GetPosition(int32 Vertex) const
{
	if (!Vertices.IsValidIndex(Vertex))
	{
		return FVector2D::ZeroVector;
	}
	return FVector2D(Vertices[Vertex].X, Vertices[Vertex].Y);
}

const TArray<int32>& FLayeredLayout::GetEdgeChain(int32 EdgeIndex) const
{
	static const TArray<int32> NoChain;
	return EdgeChains.IsValidIndex(EdgeIndex) ? EdgeChains[EdgeIndex] : NoChain;
}

float FLayeredLayout::PortFromYOf(const FCoreEdge& Edge) const
{
	return ResolvePort(Edge.FromPortY, Vertices[Edge.From].Height);
}

float FLayeredLayout::PortToYOf(const FCoreEdge& Edge) const
{
	return ResolvePort(Edge.ToPortY, Vertices[Edge.To].Height);
}

void FLayeredLayout::AssignRanks()
{
	if (bHasSeedRanks)
	{
		NumRanks = RanksFromSeeds(Vertices);
		return;
	}
	const TArray<bool> Reversed = FindCycleClosingEdges(Vertices.Num(), Edges);
	NumRanks = LongestPathRanks(Vertices, Edges, Reversed);
}

void FLayeredLayout::InsertDummies()
{
	int64 NumDummies = 0;
	for (const FCoreEdge& Edge : Edges)
	{
		const int32 Span = FMath::Abs(Vertices[Edge.To].Rank - Vertices[Edge.From].Rank);
		NumDummies += Span >= 2 ? Span - 1 : 0;
	}
	Vertices.Reserve(static_cast<int32>(Vertices.Num() + NumDummies));

	FCoreVertex Dummy;
	Dummy.Width = SizeOrOne(Config.DummyWidth);
	Dummy.Height = SizeOrOne(Config.DummyHeight);
	Dummy.bDummy = true;

	TArray<FCoreEdge> Segments;
	Segments.Reserve(static_cast<int32>(Edges.Num() + NumDummies));
	for (int32 EdgeIndex = 0; EdgeIndex < Edges.Num(); ++EdgeIndex)
	{
		const FCoreEdge& Edge = Edges[EdgeIndex];
		const int32 FromRank = Vertices[Edge.From].Rank;
		const int32 ToRank = Vertices[Edge.To].Rank;
		if (FMath::Abs(ToRank - FromRank) < 2)
		{
			Segments.Add(Edge);
			continue;
		}
		const int32 Step = FromRank < ToRank ? 1 : -1;
		TArray<int32>& Chain = EdgeChains[EdgeIndex];
		Chain.Reserve(FMath::Abs(ToRank - FromRank) - 1);
		int32 Previous = Edge.From;
		float PreviousPort = PortFromYOf(Edge);
		for (int32 Rank = FromRank + Step; Rank != ToRank; Rank += Step)
		{
			Dummy.Rank = Rank;
			const int32 DummyIndex = Vertices.Add(Dummy);
			Chain.Add(DummyIndex);
			Segments.Add(FCoreEdge{Previous, DummyIndex, PreviousPort, -1.0f, Edge.bPrimary});
			Previous = DummyIndex;
			PreviousPort = -1.0f;
		}
		Segments.Add(FCoreEdge{Previous, Edge.To, -1.0f, PortToYOf(Edge), Edge.bPrimary});
	}
	Edges = MoveTemp(Segments);
}

void FLayeredLayout::AssignOrders()
{
	const int32 NumVertices = Vertices.Num();
	int32 NumReal = 0;
	while (NumReal < NumVertices && !Vertices[NumReal].bDummy)
	{
		++NumReal;
	}

	// Real vertices: seeded first by seed order, then unseeded by index.
	TFlatLists<int32> RealByRank = GroupByRank(Vertices, NumRanks, 0, NumReal);
	for (int32 Rank = 0; Rank < NumRanks; ++Rank)
	{
		TArrayView<int32> Group = MutableList(RealByRank, Rank);
		Group.Sort([this](int32 A, int32 B) {
			const FCoreVertex& VA = Vertices[A];
			const FCoreVertex& VB = Vertices[B];
			if (VA.bHasSeedOrder != VB.bHasSeedOrder)
			{
				return VA.bHasSeedOrder;
			}
			if (VA.bHasSeedOrder && VA.Order != VB.Order)
			{
				return VA.Order < VB.Order;
			}
			return A < B;
		});
		for (int32 Index = 0; Index < Group.Num(); ++Index)
		{
			Vertices[Group[Index]].Order = Index;
		}
	}
	if (NumReal == NumVertices)
	{
		return;
	}

	// Each dummy has exactly one entering and one leaving segment: its chain neighbours.
	TArray<int32> Predecessor;
	TArray<int32> Successor;
	Predecessor.SetNumUninitialized(NumVertices);
	Successor.SetNumUninitialized(NumVertices);
	for (const FCoreEdge& Edge : Edges)
	{
		Successor[Edge.From] = Edge.To;
		Predecessor[Edge.To] = Edge.From;
	}

	const TFlatLists<int32> DummiesByRank = GroupByRank(Vertices, NumRanks, NumReal, NumVertices);
	TArray<FDummySort> Sorted;
	for (int32 Rank = 0; Rank < NumRanks; ++Rank)
	{
		const TConstArrayView<int32> Dummies = DummiesByRank[Rank];
		if (Dummies.IsEmpty())
		{
			continue;
		}
		Sorted.Reset(Dummies.Num());
		for (const int32 Dummy : Dummies)
		{
			const float Key = (static_cast<float>(Vertices[Predecessor[Dummy]].Order) + static_cast<float>(Vertices[Successor[Dummy]].Order)) * 0.5f;
			Sorted.Add(FDummySort{Dummy, Key});
		}
		Sorted.Sort([](const FDummySort& A, const FDummySort& B) { return A.Key < B.Key || (A.Key == B.Key && A.Vertex < B.Vertex); });

		// Merge with the real vertices; a real vertex goes first when its position is not above the key.
		const TConstArrayView<int32> Real = RealByRank[Rank];
		int32 NextReal = 0;
		int32 NextDummy = 0;
		int32 Order = 0;
		while (NextReal < Real.Num() || NextDummy < Sorted.Num())
		{
			const bool bTakeReal = NextDummy == Sorted.Num()
				|| (NextReal < Real.Num() && static_cast<float>(NextReal) <= Sorted[NextDummy].Key);
			const int32 Vertex = bTakeReal ? Real[NextReal++] : Sorted[NextDummy++].Vertex;
			Vertices[Vertex].Order = Order++;
		}
	}
}

FLayeredLayout::FRankOrders FLayeredLayout::BuildRankOrders() const
{
	FRankOrders RankOrders = GroupByRank(Vertices, NumRanks, 0, Vertices.Num());
	// After AssignOrders the orders of each rank are 0 .. k - 1, so each vertex goes straight to its slot.
	TArray<int32> Slots;
	Slots.Init(INDEX_NONE, RankOrders.Items.Num());
	bool bDense = true;
	for (int32 Vertex = 0; Vertex < Vertices.Num() && bDense; ++Vertex)
	{
		const FCoreVertex& V = Vertices[Vertex];
		const int32 Slot = RankOrders.Offsets[V.Rank] + V.Order;
		bDense = V.Order >= 0 && Slot < RankOrders.Offsets[V.Rank + 1] && Slots[Slot] == INDEX_NONE;
		if (bDense)
		{
			Slots[Slot] = Vertex;
		}
	}
	if (bDense)
	{
		RankOrders.Items = MoveTemp(Slots);
		return RankOrders;
	}
	for (int32 Rank = 0; Rank < NumRanks; ++Rank)
	{
		MutableList(RankOrders, Rank).Sort([this](int32 A, int32 B) {
			const int32 OrderA = Vertices[A].Order;
			const int32 OrderB = Vertices[B].Order;
			return OrderA < OrderB || (OrderA == OrderB && A < B);
		});
	}
	return RankOrders;
}

void FLayeredLayout::AssignX()
{
	for (FCoreVertex& Vertex : Vertices)
	{
		Vertex.X = Config.RankSpacing * static_cast<float>(Vertex.Rank);
	}
}

void FLayeredLayout::AssignYBrandesKopf(const FRankOrders& RankOrders)
{
	if (Vertices.IsEmpty())
	{
		return;
	}
	if (RankOrders.Items.Num() == Vertices.Num() && !IsNumberedInRankOrder(RankOrders))
	{
		// The passes walk their per-vertex arrays rank by rank and look up neighbours in the next rank: on a copy
		// numbered in that order every walk runs through memory in order. Ties are broken by position within a
		// rank, never by number, so the copy lays out exactly as the original would.
		FLayeredLayout Ordered(Config);
		FRankOrders OrderedRanks;
		CopyInRankOrder(RankOrders, Ordered, OrderedRanks);
		Ordered.AssignYBrandesKopf(OrderedRanks);
		for (int32 Slot = 0; Slot < RankOrders.Items.Num(); ++Slot)
		{
			Vertices[RankOrders.Items[Slot]].Y = Ordered.Vertices[Slot].Y;
		}
		return;
	}
	if (Config.bFourDirection)
	{
		AssignYBrandesKopf4Dir(RankOrders);
		return;
	}
	TArray<int32> Positions;
	FNbrLists UpperNbrs;
	FNbrLists LowerNbrs;
	TSet<int64> Conflicts;
	ComputeBKAdjacency(RankOrders, Positions, UpperNbrs, LowerNbrs, Conflicts);
	const TArray<float> Centres = RunBKPass(RankOrders, UpperNbrs, LowerNbrs, Conflicts, true, false);
	for (int32 Vertex = 0; Vertex < Vertices.Num(); ++Vertex)
	{
		Vertices[Vertex].Y = Centres[Vertex] - Vertices[Vertex].Height * 0.5f;
	}
}

bool FLayeredLayout::IsNumberedInRankOrder(const FRankOrders& RankOrders) const
{
	for (int32 Slot = 0; Slot < RankOrders.Items.Num(); ++Slot)
	{
		if (RankOrders.Items[Slot] != Slot)
		{
			return false;
		}
	}
	return true;
}

void FLayeredLayout::CopyInRankOrder(const FRankOrders& RankOrders, FLayeredLayout& OutOrdered, FRankOrders& OutOrderedRanks) const
{
	const int32 NumVertices = Vertices.Num();
	TArray<int32> SlotOf;
	SlotOf.SetNumUninitialized(NumVertices);
	OutOrdered.Vertices.SetNumUninitialized(NumVertices);
	for (int32 Slot = 0; Slot < NumVertices; ++Slot)
	{
		SlotOf[RankOrders.Items[Slot]] = Slot;
	}
	// Reading in index order and writing scattered lets the reads stream.
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		OutOrdered.Vertices[SlotOf[Vertex]] = Vertices[Vertex];
	}
	// Only segments between neighbouring ranks take part in the passes; the others keep no place there.
	OutOrdered.Edges.Reserve(Edges.Num());
	for (const FCoreEdge& Edge : Edges)
	{
		if (FMath::Abs(Vertices[Edge.To].Rank - Vertices[Edge.From].Rank) == 1)
		{
			OutOrdered.Edges.Add(FCoreEdge{SlotOf[Edge.From], SlotOf[Edge.To], Edge.FromPortY, Edge.ToPortY, Edge.bPrimary});
		}
	}
	OutOrdered.NumRanks = NumRanks;
	OutOrderedRanks.Offsets = RankOrders.Offsets;
	OutOrderedRanks.Items.SetNumUninitialized(NumVertices);
	for (int32 Slot = 0; Slot < NumVertices; ++Slot)
	{
		OutOrderedRanks.Items[Slot] = Slot;
	}
}

void FLayeredLayout::AssignYBrandesKopf4Dir(const FRankOrders& RankOrders)
{
	const int32 NumVertices = Vertices.Num();
	if (NumVertices == 0)
	{
		return;
	}
	TArray<int32> Positions;
	FNbrLists UpperNbrs;
	FNbrLists LowerNbrs;
	TSet<int64> Conflicts;
	ComputeBKAdjacency(RankOrders, Positions, UpperNbrs, LowerNbrs, Conflicts);

	// Passes in the order A (down, as ordered), B (down, mirrored), C (up, as ordered), D (up, mirrored).
	constexpr int32 NumPasses = 4;
	TArray<float> Centres[NumPasses];
	float MinCentre[NumPasses];
	float MaxCentre[NumPasses];
	float RefMin = 0.0f;
	float RefMax = 0.0f;
	float RefWidth = Unset;
	for (int32 Pass = 0; Pass < NumPasses; ++Pass)
	{
		Centres[Pass] = RunBKPass(RankOrders, UpperNbrs, LowerNbrs, Conflicts, Pass < 2, (Pass & 1) != 0);
		MinCentre[Pass] = Unset;
		MaxCentre[Pass] = -Unset;
		for (const float Centre : Centres[Pass])
		{
			MinCentre[Pass] = FMath::Min(MinCentre[Pass], Centre);
			MaxCentre[Pass] = FMath::Max(MaxCentre[Pass], Centre);
		}
		const float Width = MaxCentre[Pass] - MinCentre[Pass];
		if (Width < RefWidth)
		{
			RefMin = MinCentre[Pass];
			RefMax = MaxCentre[Pass];
			RefWidth = Width;
		}
	}
	for (int32 Pass = 0; Pass < NumPasses; ++Pass)
	{
		// Passes in rank order keep their top edge with the reference, mirrored ones their bottom edge.
		const float Delta = (Pass & 1) == 0 ? RefMin - MinCentre[Pass] : RefMax - MaxCentre[Pass];
		for (float& Centre : Centres[Pass])
		{
			Centre += Delta;
		}
	}
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		float Candidates[NumPasses] = {Centres[0][Vertex], Centres[1][Vertex], Centres[2][Vertex], Centres[3][Vertex]};
		TArrayView<float>(Candidates, NumPasses).Sort();
		Vertices[Vertex].Y = (Candidates[1] + Candidates[2]) * 0.5f - Vertices[Vertex].Height * 0.5f;
	}
}

void FLayeredLayout::ComputeBKAdjacency(const FRankOrders& RankOrders, TArray<int32>& OutPositions, FNbrLists& OutUpperNbrs,
	FNbrLists& OutLowerNbrs, TSet<int64>& OutConflicts) const
{
	const int32 NumVertices = Vertices.Num();
	OutPositions.SetNumUninitialized(NumVertices);
	for (int32 Rank = 0; Rank < RankOrders.Num(); ++Rank)
	{
		const TConstArrayView<int32> List = RankOrders[Rank];
		for (int32 Index = 0; Index < List.Num(); ++Index)
		{
			OutPositions[List[Index]] = Index;
		}
	}

	// One entry per segment between neighbouring ranks; offsets are measured from the vertex centres. One walk over
	// the segments counts both lists and keeps what the placing walk needs, so the vertices are read once.
	TArray<FBKSegment> Segments;
	Segments.Reserve(Edges.Num());
	OutUpperNbrs.Offsets.Reset(NumVertices + 1);
	OutUpperNbrs.Offsets.AddZeroed(NumVertices + 1);
	OutLowerNbrs.Offsets.Reset(NumVertices + 1);
	OutLowerNbrs.Offsets.AddZeroed(NumVertices + 1);
	int32* const UpperCounts = OutUpperNbrs.Offsets.GetData() + 1;
	int32* const LowerCounts = OutLowerNbrs.Offsets.GetData() + 1;
	// The segments reach their ends in no particular order: read them from a dense copy of the two fields needed.
	TArray<FBKSegmentEnd> Ends;
	Ends.SetNumUninitialized(NumVertices);
	FBKSegmentEnd* const EndData = Ends.GetData();
	const FCoreVertex* const VertexData = Vertices.GetData();
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		EndData[Vertex] = FBKSegmentEnd{VertexData[Vertex].Rank, VertexData[Vertex].Height};
	}
	for (const FCoreEdge& Edge : Edges)
	{
		const FBKSegmentEnd& From = EndData[Edge.From];
		const FBKSegmentEnd& To = EndData[Edge.To];
		if (FMath::Abs(To.Rank - From.Rank) != 1)
		{
			continue;
		}
		const bool bFromIsUpper = From.Rank < To.Rank;
		const FBKSegmentEnd& Upper = bFromIsUpper ? From : To;
		const FBKSegmentEnd& Lower = bFromIsUpper ? To : From;
		const float UpperPort = ResolvePort(bFromIsUpper ? Edge.FromPortY : Edge.ToPortY, Upper.Height);
		const float LowerPort = ResolvePort(bFromIsUpper ? Edge.ToPortY : Edge.FromPortY, Lower.Height);
		const float UpperDelta = UpperPort - Upper.Height * 0.5f;
		const float LowerDelta = LowerPort - Lower.Height * 0.5f;
		FBKSegment& Segment = Segments.AddDefaulted_GetRef();
		Segment.Upper = bFromIsUpper ? Edge.From : Edge.To;
		Segment.Lower = bFromIsUpper ? Edge.To : Edge.From;
		Segment.UpperDelta = UpperDelta;
		Segment.LowerDelta = LowerDelta;
		Segment.bPrimary = Edge.bPrimary;
		++UpperCounts[Segment.Lower];
		++LowerCounts[Segment.Upper];
	}
	for (int32 Vertex = 1; Vertex < NumVertices; ++Vertex)
	{
		UpperCounts[Vertex] += UpperCounts[Vertex - 1];
		LowerCounts[Vertex] += LowerCounts[Vertex - 1];
	}
	OutUpperNbrs.Items.SetNumUninitialized(Segments.Num());
	OutLowerNbrs.Items.SetNumUninitialized(Segments.Num());
	TArray<int32> UpperCursors(OutUpperNbrs.Offsets.GetData(), NumVertices);
	TArray<int32> LowerCursors(OutLowerNbrs.Offsets.GetData(), NumVertices);
	FNbr* const UpperItems = OutUpperNbrs.Items.GetData();
	FNbr* const LowerItems = OutLowerNbrs.Items.GetData();
	int32* const UpperCursor = UpperCursors.GetData();
	int32* const LowerCursor = LowerCursors.GetData();
	for (const FBKSegment& Segment : Segments)
	{
		UpperItems[UpperCursor[Segment.Lower]++] = FNbr{Segment.Upper, Segment.UpperDelta - Segment.LowerDelta, Segment.bPrimary};
		LowerItems[LowerCursor[Segment.Upper]++] = FNbr{Segment.Lower, Segment.LowerDelta - Segment.UpperDelta, Segment.bPrimary};
	}

	// Type-1 conflicts: a non-inner segment that crosses an inner one (between two dummies) loses.
	OutConflicts.Reset();
	const int64 KeyBase = NumVertices;
	for (int32 Rank = 1; Rank < RankOrders.Num(); ++Rank)
	{
		const TConstArrayView<int32> List = RankOrders[Rank];
		const int32 LastUpperPosition = RankOrders[Rank - 1].Num() - 1;
		int32 LeftBound = 0;
		int32 ScanStart = 0;
		for (int32 Index = 0; Index < List.Num(); ++Index)
		{
			int32 RightBound = -1;
			if (Vertices[List[Index]].bDummy)
			{
				for (const FNbr& Nbr : OutUpperNbrs[List[Index]])
				{
					if (Vertices[Nbr.Vertex].bDummy)
					{
						RightBound = OutPositions[Nbr.Vertex];
						break;
					}
				}
			}
			const bool bLast = Index == List.Num() - 1;
			if (!bLast && RightBound < 0)
			{
				continue;
			}
			if (bLast)
			{
				RightBound = LastUpperPosition;
			}
			for (int32 Scan = ScanStart; Scan <= Index; ++Scan)
			{
				for (const FNbr& Nbr : OutUpperNbrs[List[Scan]])
				{
					const int32 Position = OutPositions[Nbr.Vertex];
					if (Position < LeftBound || Position > RightBound)
					{
						OutConflicts.Add(List[Scan] + Nbr.Vertex * KeyBase);
					}
				}
			}
			ScanStart = Index + 1;
			LeftBound = RightBound;
		}
	}
}

TArray<float> FLayeredLayout::RunBKPass(const FRankOrders& RankOrders, const FNbrLists& UpperNbrs, const FNbrLists& LowerNbrs,
	const TSet<int64>& Conflicts, bool bRanksAscending, bool bOrderReversed) const
{
	FBrandesKopfPass Pass(Vertices, RankOrders, Config.NodeGap, bOrderReversed);
	Pass.AlignBlocks(bRanksAscending ? UpperNbrs : LowerNbrs, Conflicts, bRanksAscending);
	Pass.PlaceBlocks();
	Pass.ShiftClasses();
	return Pass.Centres();
}
