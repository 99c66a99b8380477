// Node metrics, profiles, and the layered layout of one node set: layers, order within layers and solver coordinates.

#include "OrlixAILayout.h"
#include "Layout/OrlixAILayoutInternal.h"

#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraph/EdGraphSchema.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"

namespace
{
	constexpr int32 LayoutNullNodeWidth = 220;
	constexpr int32 LayoutNullNodeHeight = 74;
	constexpr int32 LayoutMinCommentWidth = 100;
	constexpr int32 LayoutMinCommentHeight = 40;
	constexpr int32 LayoutKnotSize = 16;
	constexpr int32 LayoutDefaultBaseWidth = 220;
	constexpr int32 LayoutMaxNodeWidth = 400;
	constexpr int32 LayoutShortTitleLength = 10;
	constexpr int64 LayoutTitleCharWidth = 8;
	constexpr int64 LayoutTitlePadding = 80;
	constexpr int64 LayoutPinRowHeight = 24;
	constexpr int64 LayoutNodeChromeHeight = 36;
	constexpr float LayoutFirstPinRowTop = 26.0f;
	constexpr float LayoutNoPinOffset = 38.0f;
	constexpr int32 LayoutBarycenterScale = 1000;

	bool LayoutClassNameContains(const UEdGraphNode* Node, const TCHAR* Word)
	{
		return Node->GetClass()->GetName().Contains(Word, ESearchCase::IgnoreCase);
	}

	/** Base width by class name, the first row that matches. */
	int32 LayoutBaseWidth(const UEdGraphNode* Node)
	{
		struct FBaseWidthRow
		{
			const TCHAR* Word;
			int32 Width;
		};
		static const FBaseWidthRow Rows[] = {
			{TEXT("Event"), 250},
			{TEXT("IfThenElse"), 200},
			{TEXT("MacroInstance"), 240},
			{TEXT("DynamicCast"), 260},
		};
		for (const FBaseWidthRow& Row : Rows)
		{
			if (LayoutClassNameContains(Node, Row.Word))
			{
				return Row.Width;
			}
		}
		return LayoutDefaultBaseWidth;
	}

	/** A min-heap of name ranks: the ready list of the topological walk, smallest name first. */
	class FLayoutRankHeap
	{
	public:
		bool IsEmpty() const { return Items.IsEmpty(); }
		void Push(int32 Rank)
		{
			int32 Index = Items.Add(Rank);
			while (Index > 0)
			{
				const int32 Parent = (Index - 1) / 2;
				if (Items[Parent] <= Items[Index])
				{
					break;
				}
				Swap(Items[Parent], Items[Index]);
				Index = Parent;
			}
		}
		int32 Pop()
		{
			const int32 Top = Items[0];
			Items[0] = Items.Last();
			Items.Pop();
			int32 Index = 0;
			for (;;)
			{
				const int32 Left = 2 * Index + 1;
				const int32 Right = Left + 1;
				int32 Smallest = Index;
				if (Left < Items.Num() && Items[Left] < Items[Smallest])
				{
					Smallest = Left;
				}
				if (Right < Items.Num() && Items[Right] < Items[Smallest])
				{
					Smallest = Right;
				}
				if (Smallest == Index)
				{
					break;
				}
				Swap(Items[Smallest], Items[Index]);
				Index = Smallest;
			}
			return Top;
		}

	private:
		TArray<int32> Items;
	};

	/** The neighbour list of a node, empty when it has none. */
	const TArray<UEdGraphNode*>& LayoutNeighbours(const TMap<UEdGraphNode*, TArray<UEdGraphNode*>>& Lists, UEdGraphNode* Node)
	{
		static const TArray<UEdGraphNode*> NoNeighbours;
		const TArray<UEdGraphNode*>* Found = Lists.Find(Node);
		return Found ? *Found : NoNeighbours;
	}

	/** Index of every node of the layout graph in its Nodes array, which is its rank in name order. */
	TMap<const UEdGraphNode*, int32> LayoutNameRanks(const FOrlixAILayout::FLayoutGraph& Graph)
	{
		TMap<const UEdGraphNode*, int32> Ranks;
		Ranks.Reserve(Graph.Nodes.Num());
		for (int32 Index = 0; Index < Graph.Nodes.Num(); ++Index)
		{
			Ranks.Add(Graph.Nodes[Index], Index);
		}
		return Ranks;
	}

	/** The smallest index, among its owners' non-null output pins, of a pin linked to one of the node's inputs. */
	int32 LayoutIncomingPinIndex(const UEdGraphNode* Node)
	{
		int32 Best = MAX_int32;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (!Pin || Pin->Direction != EGPD_Input)
			{
				continue;
			}
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				const UEdGraphNode* Owner = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
				if (!Owner)
				{
					continue;
				}
				int32 OutputIndex = 0;
				for (const UEdGraphPin* OwnerPin : Owner->Pins)
				{
					if (OwnerPin == Linked)
					{
						Best = FMath::Min(Best, OutputIndex);
						break;
					}
					if (OwnerPin && OwnerPin->Direction == EGPD_Output)
					{
						++OutputIndex;
					}
				}
			}
		}
		return Best;
	}
}

namespace OrlixAILayoutInternal
{
	int32 ClampToInt32(int64 Value)
	{
		return static_cast<int32>(FMath::Clamp<int64>(Value, MIN_int32, MAX_int32));
	}

	int64 SnapToGrid64(int64 Value)
	{
		const int64 Half = GridSize / 2;
		return Value >= 0 ? ((Value + Half) / GridSize) * GridSize : -(((Half - Value) / GridSize) * GridSize);
	}

	int64 RoundUpToGrid(int64 Value)
	{
		return ((Value + GridSize - 1) / GridSize) * GridSize;
	}

	void SetNodePosition(UEdGraphNode* Node, int64 X, int64 Y)
	{
		Node->NodePosX = ClampToInt32(X);
		Node->NodePosY = ClampToInt32(Y);
	}

	int64 CentreOf(int64 Pos, int64 Size)
	{
		return (2 * Pos + Size) / 2;
	}

	TSet<UEdGraphNode*> GraphNodeSet(const UEdGraph& Graph)
	{
		TSet<UEdGraphNode*> Nodes;
		for (UEdGraphNode* Node : Graph.Nodes)
		{
			Nodes.Add(Node);
		}
		return Nodes;
	}

	bool IsCommentBox(const UEdGraphNode* Node)
	{
		return Node && Node->IsA(UEdGraphNode_Comment::StaticClass());
	}

	void CommentBoxBounds(const UEdGraphNode* Comment, int64& OutMinX, int64& OutMinY, int64& OutMaxX, int64& OutMaxY)
	{
		OutMinX = Comment->NodePosX;
		OutMinY = Comment->NodePosY;
		OutMaxX = OutMinX + FMath::Max(Comment->NodeWidth, LayoutMinCommentWidth);
		OutMaxY = OutMinY + FMath::Max(Comment->NodeHeight, LayoutMinCommentHeight);
	}

	const FNodeSize& FNodeSizeCache::Get(const UEdGraphNode* Node)
	{
		if (const FNodeSize* Known = Sizes.Find(Node))
		{
			return *Known;
		}
		return Sizes.Add(Node, FOrlixAILayout::EstimateNodeSize(Node));
	}

	FOrlixAILayout::FLayoutGraph BuildLayoutGraph(const TSet<UEdGraphNode*>& Nodes, FNodeSizeCache& Sizes)
	{
		FOrlixAILayout::FLayoutGraph Graph;
		Graph.Nodes = FOrlixAILayout::SortNodesByName(Nodes);
		const TMap<const UEdGraphNode*, int32> Ranks = LayoutNameRanks(Graph);
		for (UEdGraphNode* Node : Graph.Nodes)
		{
			Graph.Succ.Add(Node);
			Graph.Pred.Add(Node);
			Graph.Size.Add(Node, Sizes.Get(Node));
		}
		// One layout edge per ordered pair of nodes, however many wires join them.
		TSet<int64> Recorded;
		const int64 Count = Graph.Nodes.Num();
		for (int32 Index = 0; Index < Graph.Nodes.Num(); ++Index)
		{
			UEdGraphNode* Node = Graph.Nodes[Index];
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				if (!Pin || Pin->Direction != EGPD_Output)
				{
					continue;
				}
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					UEdGraphNode* Target = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
					const int32* TargetRank = Target && Target != Node ? Ranks.Find(Target) : nullptr;
					if (!TargetRank)
					{
						continue;
					}
					bool bAlreadyRecorded = false;
					Recorded.Add(Index * Count + *TargetRank, &bAlreadyRecorded);
					if (!bAlreadyRecorded)
					{
						Graph.Succ[Node].Add(Target);
						Graph.Pred[Target].Add(Node);
					}
				}
			}
		}
		return Graph;
	}

	TArray<int64> ComputeColumnX(const FOrlixAILayout::FLayoutGraph& Graph)
	{
		TArray<int64> Widest;
		for (UEdGraphNode* Node : Graph.Nodes)
		{
			const int32* Layer = Graph.Layer.Find(Node);
			const int32 Column = Layer ? FMath::Max(*Layer, 0) : 0;
			if (Widest.Num() <= Column)
			{
				Widest.SetNumZeroed(Column + 1);
			}
			const FNodeSize* Size = Graph.Size.Find(Node);
			Widest[Column] = FMath::Max<int64>(Widest[Column], Size ? Size->Width : 0);
		}
		TArray<int64> ColumnX;
		ColumnX.SetNumZeroed(Widest.Num());
		for (int32 Column = 1; Column < Widest.Num(); ++Column)
		{
			ColumnX[Column] = ColumnX[Column - 1] + FMath::Max(ColumnPitch, Widest[Column - 1] + ColumnMargin);
		}
		return ColumnX;
	}
}

EGraphLayoutProfile FOrlixAILayout::SelectProfile(const UEdGraph* Graph)
{
	const UEdGraphSchema* Schema = Graph ? Graph->GetSchema() : nullptr;
	if (!Schema)
	{
		return EGraphLayoutProfile::K2Exec;
	}
	if (Schema->GetClass()->IsChildOf(UAnimationGraphSchema::StaticClass()))
	{
		return EGraphLayoutProfile::AnimPose;
	}
	if (Schema->GetClass()->GetName().Contains(TEXT("Material"), ESearchCase::IgnoreCase))
	{
		return EGraphLayoutProfile::MaterialData;
	}
	return EGraphLayoutProfile::K2Exec;
}

EGraphLayoutProfile FOrlixAILayout::SelectProfile(const FLayoutGraph& Graph)
{
	for (const UEdGraphNode* Node : Graph.Nodes)
	{
		if (Node)
		{
			return SelectProfile(Node->GetGraph());
		}
	}
	return EGraphLayoutProfile::K2Exec;
}

bool FOrlixAILayout::ProfileHasSpine(EGraphLayoutProfile Profile)
{
	return Profile == EGraphLayoutProfile::K2Exec || Profile == EGraphLayoutProfile::AnimPose;
}

bool FOrlixAILayout::IsSpinePin(const UEdGraphPin* Pin, EGraphLayoutProfile Profile)
{
	if (!Pin)
	{
		return false;
	}
	switch (Profile)
	{
	case EGraphLayoutProfile::AnimPose:
		return UAnimationGraphSchema::IsPosePin(Pin->PinType);
	case EGraphLayoutProfile::K2Exec:
		return Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec;
	default:
		return false;
	}
}

bool FOrlixAILayout::IsSpineNode(const UEdGraphNode* Node, EGraphLayoutProfile Profile)
{
	if (!Node || !ProfileHasSpine(Profile))
	{
		return false;
	}
	return Node->Pins.ContainsByPredicate([Profile](const UEdGraphPin* Pin) { return Pin && IsSpinePin(Pin, Profile); });
}

bool FOrlixAILayout::StartsExecChain(const UEdGraphNode* Node)
{
	bool bHasExecOutput = false;
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (!Pin || Pin->PinType.PinCategory != UEdGraphSchema_K2::PC_Exec)
		{
			continue;
		}
		if (Pin->Direction == EGPD_Output)
		{
			bHasExecOutput = true;
		}
		else if (!Pin->LinkedTo.IsEmpty())
		{
			return false;
		}
	}
	return bHasExecOutput;
}

bool FOrlixAILayout::HasExecPins(const UEdGraphNode* Node)
{
	return Node && Node->Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec; });
}

bool FOrlixAILayout::IsCommentNode(const UEdGraphNode* Node)
{
	return LayoutClassNameContains(Node, TEXT("Comment"));
}

int32 FOrlixAILayout::CountVisiblePins(const UEdGraphNode* Node, EEdGraphPinDirection Direction)
{
	if (!Node)
	{
		return 0;
	}
	int32 Count = 0;
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (Pin && !Pin->bHidden && Pin->Direction == Direction)
		{
			++Count;
		}
	}
	return Count;
}

FNodeSize FOrlixAILayout::EstimateNodeSize(const UEdGraphNode* Node)
{
	if (!Node)
	{
		return {LayoutNullNodeWidth, LayoutNullNodeHeight};
	}
	if (IsCommentNode(Node))
	{
		return {FMath::Max(Node->NodeWidth, LayoutMinCommentWidth), FMath::Max(Node->NodeHeight, LayoutMinCommentHeight)};
	}
	if (LayoutClassNameContains(Node, TEXT("Knot")))
	{
		return {LayoutKnotSize, LayoutKnotSize};
	}
	int64 Width = LayoutBaseWidth(Node);
	const int64 TitleLength = Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString().Len();
	if (TitleLength > LayoutShortTitleLength)
	{
		Width = FMath::Max(Width, LayoutTitleCharWidth * TitleLength + LayoutTitlePadding);
	}
	Width = FMath::Min<int64>(Width, LayoutMaxNodeWidth);
	const int64 Rows = FMath::Max3(CountVisiblePins(Node, EGPD_Input), CountVisiblePins(Node, EGPD_Output), 1);
	return {static_cast<int32>(Width), OrlixAILayoutInternal::ClampToInt32(LayoutPinRowHeight * Rows + LayoutNodeChromeHeight)};
}

FOrlixAILayout::FRect FOrlixAILayout::NodeRect(const UEdGraphNode* Node)
{
	const FNodeSize Size = EstimateNodeSize(Node);
	using OrlixAILayoutInternal::ClampToInt32;
	return {Node->NodePosX, Node->NodePosY, ClampToInt32(int64(Node->NodePosX) + Size.Width), ClampToInt32(int64(Node->NodePosY) + Size.Height)};
}

float FOrlixAILayout::PinOffsetY(const UEdGraphNode* Node, const UEdGraphPin* Pin)
{
	if (Node->Pins.IsEmpty())
	{
		return LayoutNoPinOffset;
	}
	int32 Before = 0;
	bool bFound = false;
	for (const UEdGraphPin* Other : Node->Pins)
	{
		if (Other == Pin && !Pin->bHidden)
		{
			bFound = true;
			break;
		}
		if (Other && !Other->bHidden && Other->Direction == Pin->Direction)
		{
			++Before;
		}
	}
	// A hidden pin, or one of another node, sits below every shown pin of its direction.
	const int32 Row = bFound ? Before : CountVisiblePins(Node, Pin->Direction);
	return (static_cast<float>(Row) + 0.5f) * static_cast<float>(LayoutPinRowHeight) + LayoutFirstPinRowTop;
}

int32 FOrlixAILayout::SnapToGrid(int32 Value)
{
	const int64 Snapped = OrlixAILayoutInternal::SnapToGrid64(Value);
	// The multiple above the largest int32 does not fit: the one below it is the nearest that does.
	return static_cast<int32>(Snapped > MAX_int32 ? Snapped - OrlixAILayoutInternal::GridSize : Snapped);
}

TArray<UEdGraphNode*> FOrlixAILayout::SortNodesByName(const TSet<UEdGraphNode*>& Nodes)
{
	struct FNamedNode
	{
		FString Name;
		UEdGraphNode* Node;
	};
	TArray<FNamedNode> Named;
	Named.Reserve(Nodes.Num());
	for (UEdGraphNode* Node : Nodes)
	{
		if (Node)
		{
			Named.Add({Node->GetName(), Node});
		}
	}
	Named.Sort([](const FNamedNode& A, const FNamedNode& B) { return A.Name.Compare(B.Name, ESearchCase::IgnoreCase) < 0; });
	TArray<UEdGraphNode*> Sorted;
	Sorted.Reserve(Named.Num());
	for (const FNamedNode& Entry : Named)
	{
		Sorted.Add(Entry.Node);
	}
	return Sorted;
}

FOrlixAILayout::FLayoutGraph FOrlixAILayout::BuildLayoutGraph(const TSet<UEdGraphNode*>& Nodes)
{
	OrlixAILayoutInternal::FNodeSizeCache Sizes;
	return OrlixAILayoutInternal::BuildLayoutGraph(Nodes, Sizes);
}

void FOrlixAILayout::AssignLayers(FLayoutGraph& Graph)
{
	const int32 Count = Graph.Nodes.Num();
	const TMap<const UEdGraphNode*, int32> Ranks = LayoutNameRanks(Graph);
	// Successors as name ranks, in name order; in-degrees from the predecessor lists.
	TArray<TArray<int32>> Successors;
	Successors.SetNum(Count);
	TArray<int32> InDegree;
	InDegree.SetNumZeroed(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		for (const UEdGraphNode* Next : LayoutNeighbours(Graph.Succ, Graph.Nodes[Index]))
		{
			Successors[Index].Add(Ranks.FindChecked(Next));
		}
		Successors[Index].Sort();
		InDegree[Index] = LayoutNeighbours(Graph.Pred, Graph.Nodes[Index]).Num();
	}

	// Topological order, always taking the ready node with the smallest name.
	FLayoutRankHeap Ready;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (InDegree[Index] == 0)
		{
			Ready.Push(Index);
		}
	}
	TArray<int32> Topological;
	Topological.Reserve(Count);
	TArray<bool> bPlaced;
	bPlaced.SetNumZeroed(Count);
	while (!Ready.IsEmpty())
	{
		const int32 Index = Ready.Pop();
		Topological.Add(Index);
		bPlaced[Index] = true;
		for (const int32 Next : Successors[Index])
		{
			if (--InDegree[Next] == 0)
			{
				Ready.Push(Next);
			}
		}
	}
	// Nodes on or behind a cycle, in name order.
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (!bPlaced[Index])
		{
			Topological.Add(Index);
		}
	}

	// Longest path from the left, over predecessors that already have a layer.
	TArray<int32> Layer;
	Layer.Init(INDEX_NONE, Count);
	for (const int32 Index : Topological)
	{
		int32 Value = 0;
		for (const UEdGraphNode* Previous : LayoutNeighbours(Graph.Pred, Graph.Nodes[Index]))
		{
			const int32 PreviousLayer = Layer[Ranks.FindChecked(Previous)];
			if (PreviousLayer != INDEX_NONE)
			{
				Value = FMath::Max(Value, PreviousLayer + 1);
			}
		}
		Layer[Index] = Value;
	}

	// Spine profiles pull each data node to the column just left of its nearest consumer.
	const EGraphLayoutProfile Profile = SelectProfile(Graph);
	if (ProfileHasSpine(Profile))
	{
		for (int32 Step = Topological.Num() - 1; Step >= 0; --Step)
		{
			const int32 Index = Topological[Step];
			if (Successors[Index].IsEmpty() || IsSpineNode(Graph.Nodes[Index], Profile))
			{
				continue;
			}
			int32 Nearest = MAX_int32;
			for (const int32 Next : Successors[Index])
			{
				Nearest = FMath::Min(Nearest, Layer[Next]);
			}
			if (Nearest >= 1)
			{
				Layer[Index] = Nearest - 1;
			}
		}
	}

	Graph.Layer.Reset();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Graph.Layer.Add(Graph.Nodes[Index], Layer[Index]);
	}
}

void FOrlixAILayout::OrderWithinLayers(FLayoutGraph& Graph)
{
	TArray<TArray<UEdGraphNode*>> Buckets;
	int32 MaxLayer = 0;
	// Walking the nodes in name order leaves every bucket in name order.
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		const int32 Layer = FMath::Max(Graph.Layer.FindRef(Node), 0);
		if (Buckets.Num() <= Layer)
		{
			Buckets.SetNum(Layer + 1);
		}
		Buckets[Layer].Add(Node);
		MaxLayer = FMath::Max(MaxLayer, Layer);
	}
	Graph.Order.Reset();
	for (const TArray<UEdGraphNode*>& Bucket : Buckets)
	{
		for (int32 Index = 0; Index < Bucket.Num(); ++Index)
		{
			Graph.Order.Add(Bucket[Index], Index);
		}
	}
	if (MaxLayer < 1)
	{
		return;
	}

	TMap<const UEdGraphNode*, int32> IncomingPinIndex;
	IncomingPinIndex.Reserve(Graph.Nodes.Num());
	for (const UEdGraphNode* Node : Graph.Nodes)
	{
		IncomingPinIndex.Add(Node, LayoutIncomingPinIndex(Node));
	}

	auto Reorder = [&Graph, &IncomingPinIndex](TArray<UEdGraphNode*>& Bucket, const TMap<UEdGraphNode*, TArray<UEdGraphNode*>>& Neighbours)
	{
		if (Bucket.Num() < 2)
		{
			return;
		}
		TArray<FOrderKey> Keys;
		Keys.Reserve(Bucket.Num());
		for (UEdGraphNode* Node : Bucket)
		{
			int64 Sum = 0;
			int64 Counted = 0;
			for (UEdGraphNode* Neighbour : LayoutNeighbours(Neighbours, Node))
			{
				if (const int32* NeighbourOrder = Graph.Order.Find(Neighbour))
				{
					Sum += int64(*NeighbourOrder) * LayoutBarycenterScale;
					++Counted;
				}
			}
			FOrderKey Key;
			Key.Barycenter = OrlixAILayoutInternal::ClampToInt32(Counted > 0 ? Sum / Counted : int64(Graph.Order.FindRef(Node)) * LayoutBarycenterScale);
			Key.PinIndex = IncomingPinIndex.FindRef(Node);
			Key.Name = Node->GetName();
			Key.Node = Node;
			Keys.Add(MoveTemp(Key));
		}
		Keys.Sort([](const FOrderKey& A, const FOrderKey& B)
		{
			if (A.Barycenter != B.Barycenter)
			{
				return A.Barycenter < B.Barycenter;
			}
			if (A.PinIndex != B.PinIndex)
			{
				return A.PinIndex < B.PinIndex;
			}
			return A.Name.Compare(B.Name, ESearchCase::IgnoreCase) < 0;
		});
		for (int32 Index = 0; Index < Keys.Num(); ++Index)
		{
			Bucket[Index] = Keys[Index].Node;
			Graph.Order.Add(Keys[Index].Node, Index);
		}
	};
	for (int32 Layer = 1; Layer <= MaxLayer; ++Layer)
	{
		Reorder(Buckets[Layer], Graph.Pred);
	}
	for (int32 Layer = MaxLayer - 1; Layer >= 0; --Layer)
	{
		Reorder(Buckets[Layer], Graph.Succ);
	}
}

void FOrlixAILayout::BuildSolverInputs(const FLayoutGraph& Graph, FSolverInputs& Inputs)
{
	Inputs.Layout.Config = FLayeredConfig();
	Inputs.Layout.Config.RankSpacing = 300.0f;
	Inputs.Layout.Config.NodeGap = 80.0f;
	Inputs.Layout.Config.DummyWidth = 1.0f;
	Inputs.Layout.Config.DummyHeight = 1.0f;
	Inputs.Layout.Config.bFourDirection = false;
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		const FNodeSize& Size = Graph.Size.FindChecked(Node);
		Inputs.NodeToVertex.Add(Node, Inputs.Layout.AddVertex(static_cast<float>(Size.Width), static_cast<float>(Size.Height)));
	}
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		const int32 Vertex = Inputs.NodeToVertex.FindChecked(Node);
		Inputs.Layout.SetSeedRank(Vertex, Graph.Layer.FindChecked(Node));
		Inputs.Layout.SetSeedOrder(Vertex, Graph.Order.FindChecked(Node));
	}
	const EGraphLayoutProfile Profile = SelectProfile(Graph);
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		const int32 Vertex = Inputs.NodeToVertex.FindChecked(Node);
		for (UEdGraphPin* Pin : Node->Pins)
		{
			if (!Pin || Pin->Direction != EGPD_Output)
			{
				continue;
			}
			const float SourceOffset = PinOffsetY(Node, Pin);
			const bool bPrimary = IsSpinePin(Pin, Profile);
			for (UEdGraphPin* Linked : Pin->LinkedTo)
			{
				UEdGraphNode* Target = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
				const int32* TargetVertex = Target && Target != Node ? Inputs.NodeToVertex.Find(Target) : nullptr;
				if (!TargetVertex)
				{
					continue;
				}
				Inputs.Layout.AddEdge(Vertex, *TargetVertex, SourceOffset, PinOffsetY(Target, Linked), bPrimary);
				Inputs.EdgePins.Add(TPair<UEdGraphPin*, UEdGraphPin*>{Pin, Linked});
			}
		}
	}
}

void FOrlixAILayout::AssignCoordinates(FLayoutGraph& Graph)
{
	FSolverInputs Inputs;
	BuildSolverInputs(Graph, Inputs);
	Inputs.Layout.Solve();
	const TArray<int64> ColumnX = OrlixAILayoutInternal::ComputeColumnX(Graph);
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		const int32 Layer = FMath::Max(Graph.Layer.FindChecked(Node), 0);
		const double SolverY = Inputs.Layout.GetPosition(Inputs.NodeToVertex.FindChecked(Node)).Y;
		const int64 Y = static_cast<int64>(FMath::Clamp(SolverY, double(MIN_int32), double(MAX_int32)));
		OrlixAILayoutInternal::SetNodePosition(Node, ColumnX[Layer], OrlixAILayoutInternal::SnapToGrid64(Y));
	}
}
