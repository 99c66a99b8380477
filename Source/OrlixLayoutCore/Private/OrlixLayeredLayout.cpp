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
	const int32 NumVertices = Vertices.Num();
	if (bHasSeedRanks)
	{
		int32 MinSeed = MAX_int32;
		int32 MaxSeed = MIN_int32;
		for (const FCoreVertex& Vertex : Vertices)
		{
			if (Vertex.bHasSeedRank)
			{
				MinSeed = FMath::Min(MinSeed, Vertex.Rank);
				MaxSeed = FMath::Max(MaxSeed, Vertex.Rank);
			}
		}
		const int64 Spread = static_cast<int64>(MaxSeed) - MinSeed;
		if (Spread <= FMath::Max<int64>(MaxDenseSeedRankSpread, NumVertices))
		{
			for (FCoreVertex& Vertex : Vertices)
			{
				Vertex.Rank = Vertex.bHasSeedRank ? static_cast<int32>(static_cast<int64>(Vertex.Rank) - MinSeed) : 0;
			}
			NumRanks = static_cast<int32>(Spread + 1);
			return;
		}
		// Far-apart seeds would imply that many empty ranks and dummies: keep only their order.
		TArray<int32> BySeed;
		BySeed.Reserve(NumVertices);
		for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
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
		BySeed.Sort([this](int32 A, int32 B) { return Vertices[A].Rank < Vertices[B].Rank; });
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
		NumRanks = DenseRank + 1;
		return;
	}

	const int32 NumEdges = Edges.Num();
	TFlatLists<int32> OutEdges;
	BuildFlatLists(OutEdges, NumVertices, [this, NumEdges](const auto& Emit) {
		for (int32 Edge = 0; Edge < NumEdges; ++Edge)
		{
			Emit(Edges[Edge].From, Edge);
		}
	});

	// Depth-first search in index order; an edge into a vertex on the stack closes a cycle and is reversed.
	enum : uint8 { NotVisited, OnStack, Finished };
	TArray<uint8> State;
	State.SetNumZeroed(NumVertices);
	TArray<bool> Reversed;
	Reversed.SetNumZeroed(NumEdges);
	TArray<FFrame> Stack;
	Stack.Reserve(64);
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
			if (Top.NextEdge < Out.Num())
			{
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
			else
			{
				State[Top.Vertex] = Finished;
				Stack.Pop(EAllowShrinking::No);
			}
		}
	}

	// Layering adjacency of the acyclic graph, one entry per edge.
	TFlatLists<int32> Successors;
	BuildFlatLists(Successors, NumVertices, [this, &Reversed, NumEdges](const auto& Emit) {
		for (int32 Edge = 0; Edge < NumEdges; ++Edge)
		{
			const FCoreEdge& E = Edges[Edge];
			Reversed[Edge] ? Emit(E.To, E.From) : Emit(E.From, E.To);
		}
	});
	TArray<int32> InDegree;
	InDegree.SetNumZeroed(NumVertices);
	for (const int32 Target : Successors.Items)
	{
		++InDegree[Target];
	}

	// Kahn's topological order; the order array doubles as the first-in first-out queue.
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

	// Longest path from the sources.
	for (FCoreVertex& Vertex : Vertices)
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
	NumRanks = MaxRank + 1;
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
		const TArrayView<int32> Group = MutableList(RealByRank, Rank);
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

	// One entry per segment between neighbouring ranks; offsets are measured from the vertex centres.
	const auto VisitSegments = [this](bool bUpper) {
		return [this, bUpper](const auto& Emit) {
			for (const FCoreEdge& Edge : Edges)
			{
				const int32 FromRank = Vertices[Edge.From].Rank;
				const int32 ToRank = Vertices[Edge.To].Rank;
				if (FMath::Abs(ToRank - FromRank) != 1)
				{
					continue;
				}
				const bool bFromIsUpper = FromRank < ToRank;
				const int32 Upper = bFromIsUpper ? Edge.From : Edge.To;
				const int32 Lower = bFromIsUpper ? Edge.To : Edge.From;
				const float UpperPort = ResolvePort(bFromIsUpper ? Edge.FromPortY : Edge.ToPortY, Vertices[Upper].Height);
				const float LowerPort = ResolvePort(bFromIsUpper ? Edge.ToPortY : Edge.FromPortY, Vertices[Lower].Height);
				const float UpperDelta = UpperPort - Vertices[Upper].Height * 0.5f;
				const float LowerDelta = LowerPort - Vertices[Lower].Height * 0.5f;
				if (bUpper)
				{
					Emit(Lower, FNbr{Upper, UpperDelta - LowerDelta, Edge.bPrimary});
				}
				else
				{
					Emit(Upper, FNbr{Lower, LowerDelta - UpperDelta, Edge.bPrimary});
				}
			}
		};
	};
	BuildFlatLists(OutUpperNbrs, NumVertices, VisitSegments(true));
	BuildFlatLists(OutLowerNbrs, NumVertices, VisitSegments(false));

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
	const int32 NumVertices = Vertices.Num();
	const int32 NumRankLists = RankOrders.Num();
	const int64 KeyBase = NumVertices;
	const int32* RankStart = RankOrders.Offsets.GetData();

	// This pass's copy of the ranks, mirrored when the order is reversed, and each vertex's place in it.
	TArray<int32> Order(RankOrders.Items);
	TArray<int32> Position;
	Position.SetNumUninitialized(NumVertices);
	for (int32 Rank = 0; Rank < NumRankLists; ++Rank)
	{
		for (int32 Left = RankStart[Rank], Right = RankStart[Rank + 1] - 1; bOrderReversed && Left < Right; ++Left, --Right)
		{
			Order.Swap(Left, Right);
		}
		for (int32 Index = RankStart[Rank]; Index < RankStart[Rank + 1]; ++Index)
		{
			Position[Order[Index]] = Index - RankStart[Rank];
		}
	}

	// Alignment: blocks are cycles through Align, each member at BlockOffset from its root's centre.
	TArray<int32> Root;
	TArray<int32> Align;
	TArray<float> BlockOffset;
	Root.SetNumUninitialized(NumVertices);
	Align.SetNumUninitialized(NumVertices);
	BlockOffset.SetNumZeroed(NumVertices);
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		Root[Vertex] = Vertex;
		Align[Vertex] = Vertex;
	}
	// Mirrored passes work in mirrored coordinates, where a pin below the centre lies above it.
	const float OffsetSign = bOrderReversed ? -1.0f : 1.0f;
	const FNbrLists& AlignNbrs = bRanksAscending ? UpperNbrs : LowerNbrs;
	const bool bCheckConflicts = !Conflicts.IsEmpty();
	TArray<FNbr> Candidates;
	for (int32 Step = 0; Step < NumRankLists; ++Step)
	{
		const int32 Rank = bRanksAscending ? Step : NumRankLists - 1 - Step;
		int32 Bound = -1;
		for (int32 Index = RankStart[Rank]; Index < RankStart[Rank + 1]; ++Index)
		{
			const int32 Vertex = Order[Index];
			const TConstArrayView<FNbr> Nbrs = AlignNbrs[Vertex];
			if (Nbrs.IsEmpty())
			{
				continue;
			}
			bool bAnyPrimary = false;
			for (const FNbr& Nbr : Nbrs)
			{
				bAnyPrimary |= Nbr.bPrimary;
			}
			Candidates.Reset();
			for (const FNbr& Nbr : Nbrs)
			{
				if (Nbr.bPrimary || !bAnyPrimary)
				{
					Candidates.Add(Nbr);
				}
			}
			if (Candidates.Num() > 1)
			{
				Candidates.Sort([&Position](const FNbr& A, const FNbr& B) {
					const int32 PositionA = Position[A.Vertex];
					const int32 PositionB = Position[B.Vertex];
					return PositionA < PositionB || (PositionA == PositionB && A.Vertex < B.Vertex);
				});
			}
			const int32 Count = Candidates.Num();
			const int32 Medians[2] = {(Count - 1) / 2, Count / 2};
			for (int32 M = 0; M < (Medians[0] == Medians[1] ? 1 : 2); ++M)
			{
				if (Align[Vertex] != Vertex)
				{
					break;
				}
				const FNbr& Median = Candidates[Medians[M]];
				const int32 Other = Median.Vertex;
				const int64 Key = bRanksAscending ? Vertex + Other * KeyBase : Vertex * KeyBase + Other;
				if (Bound < Position[Other] && !(bCheckConflicts && Conflicts.Contains(Key)))
				{
					Align[Other] = Vertex;
					Root[Vertex] = Root[Other];
					Align[Vertex] = Root[Vertex];
					BlockOffset[Vertex] = BlockOffset[Other] + OffsetSign * Median.PortOffset;
					Bound = Position[Other];
				}
			}
		}
	}

	// Compaction: each block is placed below the blocks just before its members, the same way a
	// recursive PlaceBlock would, with an explicit stack so that long chains cannot exhaust the call stack.
	TArray<int32> Sink;
	TArray<float> Shift;
	TArray<float> BlockCoordinate;
	TArray<bool> Placed;
	Sink.SetNumUninitialized(NumVertices);
	Shift.Init(Unset, NumVertices);
	BlockCoordinate.Init(Unset, NumVertices);
	Placed.SetNumZeroed(NumVertices);
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		Sink[Vertex] = Vertex;
	}
	const float NodeGap = Config.NodeGap;
	TArray<FPlaceFrame> Stack;
	const auto PlaceBlock = [&](int32 Start) {
		if (Placed[Start])
		{
			return;
		}
		Placed[Start] = true;
		BlockCoordinate[Start] = 0.0f;
		Stack.Add(FPlaceFrame{Start, Start});
		while (!Stack.IsEmpty())
		{
			const int32 BlockRoot = Stack.Last().Root;
			const int32 Member = Stack.Last().Member;
			if (Position[Member] > 0)
			{
				const int32 Before = Order[RankStart[Vertices[Member].Rank] + Position[Member] - 1];
				const int32 BeforeRoot = Root[Before];
				if (!Placed[BeforeRoot])
				{
					// Descend; this member is examined again once that block is placed.
					Placed[BeforeRoot] = true;
					BlockCoordinate[BeforeRoot] = 0.0f;
					Stack.Add(FPlaceFrame{BeforeRoot, BeforeRoot});
					continue;
				}
				if (Sink[BlockRoot] == BlockRoot)
				{
					Sink[BlockRoot] = Sink[BeforeRoot];
				}
				const float Separation = NodeGap + (Vertices[Before].Height + Vertices[Member].Height) * 0.5f
					+ BlockOffset[Before] - BlockOffset[Member];
				if (Sink[BlockRoot] == Sink[BeforeRoot])
				{
					BlockCoordinate[BlockRoot] = FMath::Max(BlockCoordinate[BlockRoot], BlockCoordinate[BeforeRoot] + Separation);
				}
				else
				{
					float& ClassShift = Shift[Sink[BeforeRoot]];
					ClassShift = FMath::Min(ClassShift, BlockCoordinate[BlockRoot] - BlockCoordinate[BeforeRoot] - Separation);
				}
			}
			const int32 NextMember = Align[Member];
			if (NextMember == BlockRoot)
			{
				Stack.Pop(EAllowShrinking::No);
			}
			else
			{
				Stack.Last().Member = NextMember;
			}
		}
	};
	for (const int32 Vertex : Order)
	{
		if (Root[Vertex] == Vertex)
		{
			PlaceBlock(Vertex);
		}
	}

	TArray<float> Centres;
	Centres.SetNumUninitialized(NumVertices);
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		const int32 BlockRoot = Root[Vertex];
		float Coordinate = BlockCoordinate[BlockRoot];
		const float ClassShift = Shift[Sink[BlockRoot]];
		if (FMath::IsFinite(Coordinate) && ClassShift < Unset)
		{
			Coordinate += ClassShift;
		}
		if (!FMath::IsFinite(Coordinate))
		{
			Coordinate = 0.0f;
		}
		const float Centre = Coordinate + BlockOffset[Vertex];
		Centres[Vertex] = bOrderReversed ? -Centre : Centre;
	}
	return Centres;
}
