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
#include "K2Node_Knot.h"

namespace
{
	constexpr int32 LayoutNullNodeWidth = 220;
	constexpr int32 LayoutNullNodeHeight = 74;
	constexpr int32 LayoutMinCommentWidth = 100;
	constexpr int32 LayoutMinCommentHeight = 40;
	constexpr int32 LayoutDefaultBaseWidth = 220;
	// Titles of up to this many characters leave the base width as it is.
	constexpr int32 LayoutShortTitleLength = 10;
	// A title longer than that needs 8 units per character plus 80 of padding: 30 characters need
	// 320.
	constexpr int64 LayoutTitleCharWidth = 8;
	constexpr int64 LayoutTitlePadding = 80;
	constexpr int64 LayoutPinRowHeight = 24;
	constexpr int64 LayoutNodeChromeHeight = 36;
	// The first pin centre lies half a row lower, at 26 + 12 = 38, the same offset a node without
	// pins gets.
	constexpr float LayoutFirstPinRowTop = 26.0f;
	constexpr float LayoutNoPinOffset = 38.0f;
	// Mean places are kept as integers in thousandths, so the mean of places 0 and 1 is 500 and
	// does not collapse to 0.
	constexpr int32 LayoutBarycenterScale = 1000;

	/** What the layout reads from a node's class name. */
	struct FLayoutClassTraits
	{
		// Both flags come from a word in the class name, not from inheritance, unlike IsCommentBox
		// and IsKnot, which test the class itself.
		bool bComment = false;
		bool bKnot = false;
		/** Base width by class name, the first row that matches. */
		int32 BaseWidth = LayoutDefaultBaseWidth;
	};

	/**
	 * The traits of a node's class, worked out once per class name (the only thing they depend on). The last class
	 * asked about is answered without a look-up: a layout asks about node after node, most of them of one class.
	 */
	FLayoutClassTraits LayoutClassTraitsOf(const UEdGraphNode* Node)
	{
		// These statics outlive a single layout and are written without a lock, so calls must not
		// overlap on several threads.
		static TMap<FName, FLayoutClassTraits> KnownClasses;
		static FName LastClassName;
		static FLayoutClassTraits LastTraits;
		const FName ClassName = Node->GetClass()->GetFName();
		// LastClassName starts out as None, so the second test keeps a None name from matching
		// before LastTraits has been filled.
		if (ClassName == LastClassName && !ClassName.IsNone())
		{
			return LastTraits;
		}
		if (const FLayoutClassTraits* Known = KnownClasses.Find(ClassName))
		{
			LastClassName = ClassName;
			LastTraits = *Known;
			return *Known;
		}
		const UClass* Class = Node->GetClass();
		struct FBaseWidthRow
		{
			const TCHAR* Word;
			int32 Width;
		};
		// Row order matters: a class name holding both "Event" and "MacroInstance" takes 250,
		// because the search stops at the first match.
		static const FBaseWidthRow Rows[] = {
			{TEXT("Event"), 250},
			{TEXT("IfThenElse"), 200},
			{TEXT("MacroInstance"), 240},
			{TEXT("DynamicCast"), 260},
		};
		const FString Name = Class->GetName();
		FLayoutClassTraits Traits;
		Traits.bComment = Name.Contains(TEXT("Comment"), ESearchCase::IgnoreCase);
		Traits.bKnot = Name.Contains(TEXT("Knot"), ESearchCase::IgnoreCase);
		for (const FBaseWidthRow& Row : Rows)
		{
			if (Name.Contains(Row.Word, ESearchCase::IgnoreCase))
			{
				Traits.BaseWidth = Row.Width;
				break;
			}
		}
		KnownClasses.Add(ClassName, Traits);
		LastClassName = ClassName;
		LastTraits = Traits;
		return Traits;
	}

	/** A min-heap of node indices: the ready list of the topological walk, first in graph order first. */
	class FLayoutRankHeap
	{
	public:
		bool IsEmpty() const { return Items.IsEmpty(); }
		void Push(int32 Rank)
		{
			// The new item starts at the end and climbs while its parent is larger. Pushing 1 onto
			// {2, 5} swaps it with the 2 and leaves {1, 5, 2}.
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
			// The heap must not be empty, since the root is read without a check.
			const int32 Top = Items[0];
			// The last item takes the root's place and then sinks below any smaller child. Popping
			// {1, 3, 2} returns 1 and leaves {2, 3}. With a single item the copy is onto itself
			// and the loop ends at once.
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

	/** Index of every node of the layout graph in its Nodes array. */
	TMap<const UEdGraphNode*, int32> LayoutIndexOf(TConstArrayView<UEdGraphNode*> Nodes)
	{
		// The array order becomes the index order that later steps use to break ties. If a node
		// were listed twice, its last place would win.
		TMap<const UEdGraphNode*, int32> IndexOf;
		IndexOf.Reserve(Nodes.Num());
		for (int32 Index = 0; Index < Nodes.Num(); ++Index)
		{
			IndexOf.Add(Nodes[Index], Index);
		}
		return IndexOf;
	}

	/** A pin that an output pin's links reach: on a node of the layout or not, directly or through knots. */
	struct FLayoutFarEnd
	{
		UEdGraphPin* Pin = nullptr;
		UEdGraphNode* Node = nullptr;
		/** The knots between, from the output pin's side on. */
		TArray<UEdGraphNode*> Knots;
	};

	/**
	 * The far ends of an output pin's links, in link order, walking through the knots the layout sees through
	 * (each entered once, so a knot loop ends). A knot is entered by its input pin and left by its output pin.
	 */
	void LayoutCollectFarEnds(UEdGraphPin* Output, const TSet<const UEdGraphNode*>& SeeThroughKnots, TArray<FLayoutFarEnd>& OutEnds)
	{
		// The array is emptied first, so a caller can reuse one array for pin after pin.
		OutEnds.Reset();
		struct FLayoutWalkFrame
		{
			const UEdGraphPin* Output;
			int32 NextLink;
		};
		// A depth-first walk with its own stack instead of recursion. Each frame remembers its
		// next link, so a knot's far ends are all listed before the walk goes on to the link after
		// that knot.
		TArray<FLayoutWalkFrame, TInlineAllocator<4>> Stack = {{Output, 0}};
		TArray<UEdGraphNode*> Path;
		TSet<const UEdGraphNode*> Entered;
		while (!Stack.IsEmpty())
		{
			// Top points into the stack's storage, which adding a frame may move. NextLink is
			// therefore advanced before any push, and Top is not used after one.
			FLayoutWalkFrame& Top = Stack.Last();
			if (Top.NextLink >= Top.Output->LinkedTo.Num())
			{
				// Every frame but the first stands for the knot last added to the path.
				if (Stack.Num() > 1)
				{
					Path.Pop();
				}
				Stack.Pop();
				continue;
			}
			UEdGraphPin* Linked = Top.Output->LinkedTo[Top.NextLink++];
			UEdGraphNode* Owner = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
			if (!Owner)
			{
				continue;
			}
			if (!SeeThroughKnots.Contains(Owner))
			{
				// The end gets its own copy of the path, because the path goes on changing as the
				// walk backs out of knots. Knots that are not in the see-through set count as
				// ordinary ends here.
				OutEnds.Add({Linked, Owner, Path});
				continue;
			}
			// The cast is unchecked, so the see-through set must hold nothing but UK2Node_Knot
			// nodes.
			const UK2Node_Knot* Knot = static_cast<const UK2Node_Knot*>(Owner);
			const UEdGraphPin* KnotOutput = Knot->GetOutputPin();
			// A link to a knot's output pin leads nowhere. A knot reached by two routes yields its
			// ends for the first route only.
			if (Linked == Knot->GetInputPin() && KnotOutput && !Entered.Contains(Owner))
			{
				Entered.Add(Owner);
				Path.Add(Owner);
				Stack.Add({KnotOutput, 0});
			}
		}
	}

	/** Place of a pin among its node's pins. */
	int32 LayoutPinPlace(const UEdGraphPin* Pin)
	{
		// The pin must have an owning node, and the search is linear in that node's pins.
		return Pin->GetOwningNodeUnchecked()->Pins.IndexOfByKey(Pin);
	}

	/** Wires, Succ and Pred of an indexed layout from its nodes' output pins; one Succ entry per linked pair. */
	void LayoutCollectLinks(OrlixAILayoutInternal::FIndexedLayout& Layout, const TMap<const UEdGraphNode*, int32>& IndexOf)
	{
		const int32 Count = Layout.Nodes.Num();
		Layout.Succ.SetNum(Count);
		Layout.Pred.SetNum(Count);
		TArray<FLayoutFarEnd> Ends;
		TArray<OrlixAILayoutInternal::FIndexedLayout::FWire> PinWires;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			UEdGraphNode* Node = Layout.Nodes[Index];
			for (UEdGraphPin* Pin : Node->Pins)
			{
				// Links are stored on both pins, so reading outputs alone meets each link once.
				if (!Pin || Pin->Direction != EGPD_Output)
				{
					continue;
				}
				PinWires.Reset();
				if (Layout.SeeThroughKnots.IsEmpty())
				{
					for (UEdGraphPin* Linked : Pin->LinkedTo)
					{
						UEdGraphNode* Target = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
						// Links from a node to itself and links to nodes outside the layout make
						// no wire, so neither affects layers or order.
						const int32* TargetIndex = Target && Target != Node ? IndexOf.Find(Target) : nullptr;
						if (TargetIndex)
						{
							PinWires.Add({Index, *TargetIndex, Pin, Linked});
						}
					}
				}
				else
				{
					LayoutCollectFarEnds(Pin, Layout.SeeThroughKnots, Ends);
					for (FLayoutFarEnd& End : Ends)
					{
						const int32* TargetIndex = End.Node != Node ? IndexOf.Find(End.Node) : nullptr;
						if (TargetIndex)
						{
							// The knot list can be moved out, because Ends is refilled for the
							// next pin.
							PinWires.Add({Index, *TargetIndex, Pin, End.Pin, MoveTemp(End.Knots)});
						}
					}
				}
				if (PinWires.Num() > 1)
				{
					// Far nodes are indexed in graph order; one node's pins by their place.
					PinWires.StableSort([](const OrlixAILayoutInternal::FIndexedLayout::FWire& A, const OrlixAILayoutInternal::FIndexedLayout::FWire& B)
					{
						// Links are sorted by target node and then by pin place, so the order in
						// which they were made does not decide the layout. Wires that tie on both,
						// such as two knot routes to the same pin, keep their link order.
						return A.To != B.To ? A.To < B.To : LayoutPinPlace(A.ToPin) < LayoutPinPlace(B.ToPin);
					});
				}
				for (OrlixAILayoutInternal::FIndexedLayout::FWire& Wire : PinWires)
				{
					// A node links to few others: its short list answers faster than a set of pairs.
					if (!Layout.Succ[Index].Contains(Wire.To))
					{
						// Succ and Pred are filled together, so they describe the same pairs.
						// AssignLayers relies on that when it counts predecessors down.
						Layout.Succ[Index].Add(Wire.To);
						Layout.Pred[Wire.To].Add(Index);
					}
					// Parallel wires between the same two nodes are all kept here, though the pair
					// appears once in Succ. The wire is moved last, after its To has been read.
					Layout.Wires.Add(MoveTemp(Wire));
				}
			}
		}
	}

	/** The neighbour lists of a layout graph as indices; neighbours outside the graph are left out. */
	TArray<TArray<int32>> LayoutIndexLists(const FOrlixAILayout::FLayoutGraph& Graph, const TMap<UEdGraphNode*, TArray<UEdGraphNode*>>& Lists,
		const TMap<const UEdGraphNode*, int32>& IndexOf)
	{
		// The result has one list per node at the node's own index; a node missing from the map
		// gets an empty list.
		TArray<TArray<int32>> Result;
		Result.SetNum(Graph.Nodes.Num());
		for (int32 Index = 0; Index < Graph.Nodes.Num(); ++Index)
		{
			if (const TArray<UEdGraphNode*>* Found = Lists.Find(Graph.Nodes[Index]))
			{
				for (const UEdGraphNode* Neighbour : *Found)
				{
					if (const int32* NeighbourIndex = IndexOf.Find(Neighbour))
					{
						Result[Index].Add(*NeighbourIndex);
					}
				}
			}
		}
		return Result;
	}

	/** The indexed form of a layout graph built by the public steps, for the steps that run on indices. */
	OrlixAILayoutInternal::FIndexedLayout LayoutIndexedFromGraph(const FOrlixAILayout::FLayoutGraph& Graph)
	{
		OrlixAILayoutInternal::FIndexedLayout Layout;
		Layout.Nodes = Graph.Nodes;
		Layout.Profile = FOrlixAILayout::SelectProfile(Graph);
		const TMap<const UEdGraphNode*, int32> IndexOf = LayoutIndexOf(Layout.Nodes);
		// This call is needed for Wires. The neighbour lists it also fills are replaced just below
		// by those of the graph, so changes a caller made to Succ or Pred are respected. No
		// see-through knots are set on this route, so knots are laid out as ordinary nodes.
		LayoutCollectLinks(Layout, IndexOf);
		Layout.Succ = LayoutIndexLists(Graph, Graph.Succ, IndexOf);
		Layout.Pred = LayoutIndexLists(Graph, Graph.Pred, IndexOf);
		for (UEdGraphNode* Node : Layout.Nodes)
		{
			Layout.Sizes.Add(Graph.Size.FindRef(Node));
			// A node without an entry gets layer 0, which is also what all nodes get before layers
			// have been assigned.
			Layout.Layer.Add(Graph.Layer.FindRef(Node));
			// Order stays empty until it has been computed, and BuildSolverInputs takes an empty
			// Order as a sign to seed none.
			if (!Graph.Order.IsEmpty())
			{
				Layout.Order.Add(Graph.Order.FindRef(Node));
			}
		}
		return Layout;
	}

	/** The index of an output pin among its owner's non-null output pins. */
	int32 LayoutOutputIndex(const UEdGraphPin* Output)
	{
		// For pins {input, output A, null, output B}, output B gets index 1: neither inputs nor
		// null entries are counted.
		int32 OutputIndex = 0;
		for (const UEdGraphPin* OwnerPin : Output->GetOwningNodeUnchecked()->Pins)
		{
			if (OwnerPin == Output)
			{
				return OutputIndex;
			}
			if (OwnerPin && OwnerPin->Direction == EGPD_Output)
			{
				++OutputIndex;
			}
		}
		// A pin missing from its owner's list gets the largest value, so it loses every minimum
		// taken over it.
		return MAX_int32;
	}

	/**
	 * The smallest index, among its owners' non-null output pins, of a pin linked to one of the node's inputs;
	 * through the knots the layout sees through, the pins that feed those knots count.
	 */
	int32 LayoutIncomingPinIndex(const UEdGraphNode* Node, const TSet<const UEdGraphNode*>& SeeThroughKnots)
	{
		// A node with no linked input keeps this value and sorts behind linked nodes that share
		// its barycenter.
		int32 Best = MAX_int32;
		TArray<const UEdGraphPin*, TInlineAllocator<8>> Pending;
		// One set serves all input pins of the node. Skipping a knot seen through an earlier pin
		// loses nothing, as its feeding pins have already been counted in Best.
		TSet<const UEdGraphNode*> Entered;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (!Pin || Pin->Direction != EGPD_Input)
			{
				continue;
			}
			if (SeeThroughKnots.IsEmpty())
			{
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					// LayoutOutputIndex reads the owner's pins, so a link without an owner has to
					// be skipped. An owner outside the layout still counts.
					if (Linked && Linked->GetOwningNodeUnchecked())
					{
						Best = FMath::Min(Best, LayoutOutputIndex(Linked));
					}
				}
				continue;
			}
			for (const UEdGraphPin* Linked : Pin->LinkedTo)
			{
				Pending.Add(Linked);
			}
			while (!Pending.IsEmpty())
			{
				// Taking the newest entry first is fine here, since only the minimum is wanted and
				// the visiting order cannot change it.
				const UEdGraphPin* Linked = Pending.Pop(EAllowShrinking::No);
				const UEdGraphNode* Owner = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
				if (!Owner)
				{
					continue;
				}
				if (!SeeThroughKnots.Contains(Owner))
				{
					Best = FMath::Min(Best, LayoutOutputIndex(Linked));
					continue;
				}
				const UK2Node_Knot* Knot = static_cast<const UK2Node_Knot*>(Owner);
				// The walk runs against the wires: a knot is entered by its output pin and
				// continued from the pins that feed its input.
				if (Linked == Knot->GetOutputPin() && Knot->GetInputPin() && !Entered.Contains(Owner))
				{
					Entered.Add(Owner);
					for (const UEdGraphPin* Feeding : Knot->GetInputPin()->LinkedTo)
					{
						Pending.Add(Feeding);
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
		// Rounds to the nearest multiple, with halves going away from zero on both sides. Integer
		// division truncates towards zero, so negative values are mirrored first: on a grid of 16,
		// 24 gives 32 and -24 gives -32.
		const int64 Half = GridSize / 2;
		return Value >= 0 ? ((Value + Half) / GridSize) * GridSize : -(((Half - Value) / GridSize) * GridSize);
	}

	int64 RoundUpToGrid(int64 Value)
	{
		// Expects a value of zero or more. On a grid of 16, 17 gives 32 and 32 stays 32.
		return ((Value + GridSize - 1) / GridSize) * GridSize;
	}

	void SetNodePosition(UEdGraphNode* Node, int64 X, int64 Y)
	{
		// Positions beyond the int32 range stop at its limit instead of wrapping round to the
		// other side of the graph.
		Node->NodePosX = ClampToInt32(X);
		Node->NodePosY = ClampToInt32(Y);
	}

	int64 CentreOf(int64 Pos, int64 Size)
	{
		// The sum is halved once, at the end: position 10 with size 5 gives 25 / 2 = 12.
		return (2 * Pos + Size) / 2;
	}

	TSet<UEdGraphNode*> GraphNodeSet(const UEdGraph& Graph)
	{
		// Null entries of the graph's node list are copied too; SortNodesByGraphOrder drops them.
		TSet<UEdGraphNode*> Nodes;
		Nodes.Reserve(Graph.Nodes.Num());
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
		// A box stored with a smaller or zero size still covers the minimum area. The sums are
		// 64-bit, so a box near the int32 limit does not wrap.
		OutMaxX = OutMinX + FMath::Max(Comment->NodeWidth, LayoutMinCommentWidth);
		OutMaxY = OutMinY + FMath::Max(Comment->NodeHeight, LayoutMinCommentHeight);
	}

	const FNodeSize& FNodeSizeCache::Get(const UEdGraphNode* Node)
	{
		// A size is estimated once and then kept for the cache's lifetime, so later changes to a
		// node's title or pins are not seen. The reference points into the map, and a later call
		// that adds a node may move it.
		if (const FNodeSize* Known = Sizes.Find(Node))
		{
			return *Known;
		}
		return Sizes.Add(Node, FOrlixAILayout::EstimateNodeSize(Node));
	}
	bool EstimateNodeWidthBeforeTitle(const UEdGraphNode* Node, int32& OutWidth)
	{
		// The return value tells the caller whether the title may still widen the node. Null
		// nodes, comments and knots have their final width here and return false.
		if (!Node)
		{
			OutWidth = LayoutNullNodeWidth;
			return false;
		}
		const FLayoutClassTraits Traits = LayoutClassTraitsOf(Node);
		if (Traits.bComment)
		{
			OutWidth = FMath::Max(Node->NodeWidth, LayoutMinCommentWidth);
			return false;
		}
		if (Traits.bKnot)
		{
			OutWidth = OrlixAILayoutInternal::KnotSize;
			return false;
		}
		OutWidth = Traits.BaseWidth;
		return true;
	}

	int32 EstimateNodeHeight(const UEdGraphNode* Node)
	{
		if (!Node)
		{
			return LayoutNullNodeHeight;
		}
		const FLayoutClassTraits Traits = LayoutClassTraitsOf(Node);
		if (Traits.bComment)
		{
			return FMath::Max(Node->NodeHeight, LayoutMinCommentHeight);
		}
		if (Traits.bKnot)
		{
			return OrlixAILayoutInternal::KnotSize;
		}
		int64 Inputs = 0;
		int64 Outputs = 0;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin && !Pin->bHidden)
			{
				Inputs += Pin->Direction == EGPD_Input ? 1 : 0;
				Outputs += Pin->Direction == EGPD_Output ? 1 : 0;
			}
		}
		// Inputs and outputs share rows, so the fuller side decides. Three shown inputs and two
		// shown outputs give 24 * 3 + 36 = 108; a node with no shown pins still gets one row, 60.
		const int64 Rows = FMath::Max3(Inputs, Outputs, int64(1));
		return ClampToInt32(LayoutPinRowHeight * Rows + LayoutNodeChromeHeight);
	}

	bool IsKnot(const UEdGraphNode* Node)
	{
		return Node && Node->IsA(UK2Node_Knot::StaticClass());
	}

	FIndexedLayout BuildIndexedLayout(TArray<UEdGraphNode*> SortedNodes, FNodeSizeCache& Sizes, TConstArrayView<UEdGraphNode*> SeeThroughKnots)
	{
		FIndexedLayout Layout;
		// The order of the nodes handed in becomes their index, which later breaks ties, so the
		// caller must sort them first. Null entries are not allowed, as the first node and every
		// node's pins are read directly.
		Layout.Nodes = MoveTemp(SortedNodes);
		for (const UEdGraphNode* Knot : SeeThroughKnots)
		{
			Layout.SeeThroughKnots.Add(Knot);
		}
		// The first node's graph decides the profile for the whole set.
		Layout.Profile = Layout.Nodes.IsEmpty() ? EGraphLayoutProfile::K2Exec : FOrlixAILayout::SelectProfile(Layout.Nodes[0]->GetGraph());
		Layout.Sizes.Reserve(Layout.Nodes.Num());
		for (const UEdGraphNode* Node : Layout.Nodes)
		{
			Layout.Sizes.Add(Sizes.Get(Node));
		}
		// This comes last because it needs both the nodes and the see-through knots in place.
		LayoutCollectLinks(Layout, LayoutIndexOf(Layout.Nodes));
		return Layout;
	}

	void AssignLayers(FIndexedLayout& Layout)
	{
		const int32 Count = Layout.Nodes.Num();
		// Successors in graph order; in-degrees from the predecessor lists.
		TArray<TArray<int32>> Successors = Layout.Succ;
		TArray<int32> InDegree;
		InDegree.SetNumZeroed(Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Sorting makes the visit order independent of the order in which pins were linked.
			Successors[Index].Sort();
			InDegree[Index] = Layout.Pred[Index].Num();
		}

		// Topological order, always taking the ready node with the smallest name.
		FLayoutRankHeap Ready;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Nodes without predecessors start the walk. The heap holds indices, so among ready
			// nodes the earliest in graph order is taken first.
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
				// Each pair is listed once, so the count reaches zero exactly when the last
				// predecessor has been taken, and a node is pushed only once.
				if (--InDegree[Next] == 0)
				{
					Ready.Push(Next);
				}
			}
		}
		// Nodes on or behind a cycle, in graph order.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// The counts of these nodes never reached zero. Adding them here makes sure every node
			// gets a layer.
			if (!bPlaced[Index])
			{
				Topological.Add(Index);
			}
		}

		// Longest path from the left, over predecessors that already have a layer.
		TArray<int32>& Layer = Layout.Layer;
		// INDEX_NONE marks nodes without a layer yet, and such predecessors are skipped below.
		// That is what breaks cycles: with A and B linked both ways and A first, A ignores B and
		// gets 0, then B gets 1.
		Layer.Init(INDEX_NONE, Count);
		for (const int32 Index : Topological)
		{
			int32 Value = 0;
			for (const int32 Previous : Layout.Pred[Index])
			{
				const int32 PreviousLayer = Layer[Previous];
				if (PreviousLayer != INDEX_NONE)
				{
					// The longest route counts: with A to B, B to C and A to C, node C lands in
					// layer 2, not 1.
					Value = FMath::Max(Value, PreviousLayer + 1);
				}
			}
			Layer[Index] = Value;
		}

		// Spine profiles pull each data node to the column just left of its nearest consumer.
		if (FOrlixAILayout::ProfileHasSpine(Layout.Profile))
		{
			// Going backwards means consumers have moved before the nodes that feed them, so whole
			// data chains follow. If E (layer 0) feeds D (layer 1) and D feeds an exec node in
			// layer 4, D moves to 3 and then E to 2.
			for (int32 Step = Topological.Num() - 1; Step >= 0; --Step)
			{
				const int32 Index = Topological[Step];
				// Nodes without consumers have nothing to move towards, and spine nodes keep their
				// longest-path layer.
				if (Successors[Index].IsEmpty() || FOrlixAILayout::IsSpineNode(Layout.Nodes[Index], Layout.Profile))
				{
					continue;
				}
				int32 Nearest = MAX_int32;
				for (const int32 Next : Successors[Index])
				{
					Nearest = FMath::Min(Nearest, Layer[Next]);
				}
				// A consumer in layer 0, as a cycle can produce, would push this node to layer -1,
				// so the node stays where it is.
				if (Nearest >= 1)
				{
					Layer[Index] = Nearest - 1;
				}
			}
		}
	}

	void OrderWithinLayers(FIndexedLayout& Layout)
	{
		const int32 Count = Layout.Nodes.Num();
		TArray<TArray<int32>> Buckets;
		int32 MaxLayer = 0;
		// Walking the nodes in graph order leaves every bucket in graph order.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Layers below zero count as 0, as they do in ComputeColumns and SolveLayout, so a
			// node's bucket and its column agree.
			const int32 Layer = FMath::Max(Layout.Layer[Index], 0);
			if (Buckets.Num() <= Layer)
			{
				Buckets.SetNum(Layer + 1);
			}
			Buckets[Layer].Add(Index);
			MaxLayer = FMath::Max(MaxLayer, Layer);
		}
		TArray<int32>& Order = Layout.Order;
		Order.SetNumZeroed(Count);
		for (const TArray<int32>& Bucket : Buckets)
		{
			for (int32 Place = 0; Place < Bucket.Num(); ++Place)
			{
				Order[Bucket[Place]] = Place;
			}
		}
		// With a single layer there is no neighbouring layer to sort by, so graph order stands.
		if (MaxLayer < 1)
		{
			return;
		}

		TArray<int32> IncomingPinIndex;
		IncomingPinIndex.Reserve(Count);
		for (const UEdGraphNode* Node : Layout.Nodes)
		{
			// Pin indices do not change between sweeps, so they are worked out once for both.
			IncomingPinIndex.Add(LayoutIncomingPinIndex(Node, Layout.SeeThroughKnots));
		}

		struct FIndexedOrderKey
		{
			int32 Barycenter = 0;
			int32 PinIndex = MAX_int32;
			int32 Node = 0;
		};
		TArray<FIndexedOrderKey> Keys;
		// Sorts one layer by the mean place of each node's neighbours, then writes the new places
		// to both the bucket and Order, where the next layer of the sweep reads them.
		auto Reorder = [&Order, &IncomingPinIndex, &Keys](TArray<int32>& Bucket, const TArray<TArray<int32>>& Neighbours)
		{
			if (Bucket.Num() < 2)
			{
				return;
			}
			Keys.Reset();
			for (const int32 Node : Bucket)
			{
				int64 Sum = 0;
				for (const int32 Neighbour : Neighbours[Node])
				{
					// Neighbours count with their place in their own layer, even when that layer
					// is not the adjacent one.
					Sum += int64(Order[Neighbour]) * LayoutBarycenterScale;
				}
				const int32 Counted = Neighbours[Node].Num();
				FIndexedOrderKey Key;
				// Neighbours at places 0, 1 and 1 give 2000 / 3 = 666. A node without neighbours
				// uses its own current place, so it tends to stay where it is.
				Key.Barycenter = ClampToInt32(Counted > 0 ? Sum / Counted : int64(Order[Node]) * LayoutBarycenterScale);
				Key.PinIndex = IncomingPinIndex[Node];
				Key.Node = Node;
				Keys.Add(Key);
			}
			Keys.Sort([](const FIndexedOrderKey& A, const FIndexedOrderKey& B)
			{
				if (A.Barycenter != B.Barycenter)
				{
					return A.Barycenter < B.Barycenter;
				}
				if (A.PinIndex != B.PinIndex)
				{
					return A.PinIndex < B.PinIndex;
				}
				// Node indices are unique, so no two keys compare equal and the result does not
				// depend on the sort being stable.
				return A.Node < B.Node;
			});
			for (int32 Place = 0; Place < Keys.Num(); ++Place)
			{
				// Places are written only after all keys are built, so every key of this layer was
				// computed from the same old places.
				Bucket[Place] = Keys[Place].Node;
				Order[Keys[Place].Node] = Place;
			}
		};
		// The first sweep goes left to right and sorts each layer by its predecessors, so layer 0
		// keeps graph order for now.
		for (int32 Layer = 1; Layer <= MaxLayer; ++Layer)
		{
			Reorder(Buckets[Layer], Layout.Pred);
		}
		// The second sweep comes back and sorts by successors. It starts one layer before the
		// last, whose places serve as its fixed reference.
		for (int32 Layer = MaxLayer - 1; Layer >= 0; --Layer)
		{
			Reorder(Buckets[Layer], Layout.Succ);
		}
	}

	void BuildSolverInputs(const FIndexedLayout& Layout, FLayeredLayout& OutSolver)
	{
		OutSolver.Config = FLayeredConfig();
		OutSolver.Config.RankSpacing = 300.0f;
		OutSolver.Config.NodeGap = 80.0f;
		OutSolver.Config.DummyWidth = 1.0f;
		OutSolver.Config.DummyHeight = 1.0f;
		OutSolver.Config.bFourDirection = false;
		// The solver may already hold vertices, so node indices are shifted by this count. Config,
		// by contrast, is replaced outright.
		const int32 FirstVertex = OutSolver.Vertices.Num();
		for (const FNodeSize& Size : Layout.Sizes)
		{
			// Vertices are added in node order, which is what makes FirstVertex + Index the vertex
			// of a node.
			OutSolver.AddVertex(static_cast<float>(Size.Width), static_cast<float>(Size.Height));
		}
		for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
		{
			OutSolver.SetSeedRank(FirstVertex + Index, Layout.Layer[Index]);
			if (!Layout.Order.IsEmpty())
			{
				OutSolver.SetSeedOrder(FirstVertex + Index, Layout.Order[Index]);
			}
		}
		for (const FIndexedLayout::FWire& Wire : Layout.Wires)
		{
			// Edges are added in the order of Wires, one for each. SolveLayout depends on this
			// when it asks for an edge chain by wire index.
			OutSolver.AddEdge(FirstVertex + Wire.From, FirstVertex + Wire.To, FOrlixAILayout::PinOffsetY(Layout.Nodes[Wire.From], Wire.FromPin),
				FOrlixAILayout::PinOffsetY(Layout.Nodes[Wire.To], Wire.ToPin), FOrlixAILayout::IsSpinePin(Wire.FromPin, Layout.Profile));
		}
	}

	FColumns ComputeColumns(const FIndexedLayout& Layout)
	{
		FColumns Columns;
		for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
		{
			const int32 Column = Layout.Layer.IsValidIndex(Index) ? FMath::Max(Layout.Layer[Index], 0) : 0;
			if (Columns.Widest.Num() <= Column)
			{
				// Columns that no node falls into keep a width of zero but still take up space in
				// the sum below.
				Columns.Widest.SetNumZeroed(Column + 1);
			}
			Columns.Widest[Column] = FMath::Max<int64>(Columns.Widest[Column], Layout.Sizes[Index].Width);
		}
		Columns.X.SetNumZeroed(Columns.Widest.Num());
		for (int32 Column = 1; Column < Columns.Widest.Num(); ++Column)
		{
			// A column starts one pitch after the previous one, or further right if the widest
			// node there plus the margin needs more.
			Columns.X[Column] = Columns.X[Column - 1] + FMath::Max(ColumnPitch, Columns.Widest[Column - 1] + ColumnMargin);
		}
		return Columns;
	}

	void SolveLayout(const FIndexedLayout& Layout, bool bWithWireSpots, FSolvedLayout& OutSolved)
	{
		// Layers must be assigned before this call. The solver is empty here, so node index and
		// vertex index are the same.
		FLayeredLayout Solver;
		BuildSolverInputs(Layout, Solver);
		Solver.Solve();
		OutSolved.Columns = ComputeColumns(Layout);
		const TArray<int64>& ColumnX = OutSolved.Columns.X;
		OutSolved.Places.SetNumUninitialized(Layout.Nodes.Num());
		int32 MinLayer = MAX_int32;
		for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
		{
			const int32 Layer = FMath::Max(Layout.Layer[Index], 0);
			MinLayer = FMath::Min(MinLayer, Layer);
			const double SolverY = Solver.GetPosition(Index).Y;
			// The value is clamped before the cast, because converting an out-of-range double to
			// an integer is undefined.
			const int64 Y = static_cast<int64>(FMath::Clamp(SolverY, double(MIN_int32), double(MAX_int32)));
			// Only Y comes from the solver; X is the left edge of the node's column, so nodes of
			// one layer line up.
			OutSolved.Places[Index] = {ColumnX[Layer], SnapToGrid64(Y)};
		}
		OutSolved.WireSpots.Reset();
		if (!bWithWireSpots)
		{
			return;
		}
		// The solver counts its ranks from the smallest layer. A spot holds a knot centred on its dummy vertex,
		// whose own rank keeps the node gap free above and below it.
		OutSolved.WireSpots.SetNum(Layout.Wires.Num());
		for (int32 Wire = 0; Wire < Layout.Wires.Num(); ++Wire)
		{
			for (const int32 Dummy : Solver.GetEdgeChain(Wire))
			{
				const FLayeredLayout::FCoreVertex& Vertex = Solver.Vertices[Dummy];
				// With layers running from 2 to 5, solver rank 1 belongs to column 3.
				const int32 Layer = FMath::Clamp(Vertex.Rank + MinLayer, 0, ColumnX.Num() - 1);
				const double Centre = FMath::Clamp(double(Vertex.Y) + double(Vertex.Height) * 0.5, double(MIN_int32), double(MAX_int32));
				// Adding 0.5 before the floor rounds the centre to the nearest integer, below zero
				// as well. Half the knot size is then taken off to get the knot's top edge.
				OutSolved.WireSpots[Wire].Add({ColumnX[Layer], SnapToGrid64(FMath::FloorToInt64(Centre + 0.5) - KnotSize / 2)});
			}
		}
	}

	void AssignCoordinates(FIndexedLayout& Layout)
	{
		FSolvedLayout Solved;
		SolveLayout(Layout, false, Solved);
		for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
		{
			// Node positions are written only here, after the whole solve.
			SetNodePosition(Layout.Nodes[Index], Solved.Places[Index].X, Solved.Places[Index].Y);
		}
	}
}


EGraphLayoutProfile FOrlixAILayout::SelectProfile(const UEdGraph* Graph)
{
	const UEdGraphSchema* Schema = Graph ? Graph->GetSchema() : nullptr;
	if (!Schema)
	{
		return EGraphLayoutProfile::K2Exec;
	}
	// Anim graphs are recognised by inheritance, so derived schemas count too; material graphs are
	// matched by a word in the schema's class name.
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
		// The first non-null node decides; later nodes on another graph do not change the profile.
		if (Node)
		{
			return SelectProfile(Node->GetGraph());
		}
	}
	return EGraphLayoutProfile::K2Exec;
}

bool FOrlixAILayout::ProfileHasSpine(EGraphLayoutProfile Profile)
{
	// Without a spine, as for MaterialData, AssignLayers skips the pull towards consumers and
	// leaves nodes on their longest-path layers.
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
	// True when the node has an exec output and none of its exec inputs is linked. An ordinary
	// exec node whose input is still unconnected therefore counts as a start as well. The node
	// must not be null.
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
	// Goes by the class name and needs a non-null node, whereas IsCommentBox goes by inheritance
	// and accepts null.
	return LayoutClassTraitsOf(Node).bComment;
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
	FNodeSize Size;
	Size.Height = OrlixAILayoutInternal::EstimateNodeHeight(Node);
	if (!OrlixAILayoutInternal::EstimateNodeWidthBeforeTitle(Node, Size.Width))
	{
		// Returning here also keeps the title from being read on a null node.
		return Size;
	}
	int64 Width = Size.Width;
	const int64 TitleLength = Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString().Len();
	if (TitleLength > LayoutShortTitleLength)
	{
		// The title can only widen the node: on a base of 250, 20 characters need 240 and change
		// nothing, while 30 need 320.
		Width = FMath::Max(Width, LayoutTitleCharWidth * TitleLength + LayoutTitlePadding);
	}
	// The cap applies to titled nodes alone; comments have already returned with their own width.
	Size.Width = static_cast<int32>(FMath::Min<int64>(Width, OrlixAILayoutInternal::MaxTitledNodeWidth));
	return Size;
}

FOrlixAILayout::FRect FOrlixAILayout::NodeRect(const UEdGraphNode* Node)
{
	const FNodeSize Size = EstimateNodeSize(Node);
	using OrlixAILayoutInternal::ClampToInt32;
	// The far edges are added up in 64 bits and then clamped, so a node near the int32 limit does
	// not get a right edge left of its left one.
	return {Node->NodePosX, Node->NodePosY, ClampToInt32(int64(Node->NodePosX) + Size.Width), ClampToInt32(int64(Node->NodePosY) + Size.Height)};
}

float FOrlixAILayout::PinOffsetY(const UEdGraphNode* Node, const UEdGraphPin* Pin)
{
	if (Node->Pins.IsEmpty())
	{
		return LayoutNoPinOffset;
	}
	// Counts the shown pins of the same direction that come before this one, as inputs and outputs
	// have separate columns of rows. The third shown input is in row 2, so its centre is at 2.5 *
	// 24 + 26 = 86.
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
	// The snapping runs in 64 bits, so adding half a grid step near the int32 limit cannot
	// overflow.
	const int64 Snapped = OrlixAILayoutInternal::SnapToGrid64(Value);
	// The multiple above the largest int32 does not fit: the one below it is the nearest that does.
	return static_cast<int32>(Snapped > MAX_int32 ? Snapped - OrlixAILayoutInternal::GridSize : Snapped);
}

TArray<UEdGraphNode*> FOrlixAILayout::SortNodesByGraphOrder(const TSet<UEdGraphNode*>& Nodes)
{
	TArray<UEdGraph*> Graphs;
	int32 Members = 0;
	for (UEdGraphNode* Node : Nodes)
	{
		if (Node)
		{
			++Members;
			if (UEdGraph* Graph = Node->GetGraph())
			{
				// Nodes are grouped by graph first, because the place of a node is only meaningful
				// within its own graph.
				Graphs.AddUnique(Graph);
			}
		}
	}
	if (Graphs.Num() > 1)
	{
		// Graphs are ordered by path name rather than by pointer or by set order, so the same
		// input gives the same result in another session.
		Graphs.Sort([](const UEdGraph& A, const UEdGraph& B) { return A.GetPathName().Compare(B.GetPathName(), ESearchCase::CaseSensitive) < 0; });
	}
	TArray<UEdGraphNode*> Sorted;
	Sorted.Reserve(Members);
	for (const UEdGraph* Graph : Graphs)
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			// The owner test keeps a node that is listed in another graph from being added there
			// as well.
			if (Node && Node->GetGraph() == Graph && Nodes.Contains(Node))
			{
				Sorted.Add(Node);
			}
		}
	}
	// Fewer sorted nodes than members means some have no graph or are not listed in theirs. They
	// are appended by name, so no non-null member is lost.
	if (Sorted.Num() < Members)
	{
		TSet<UEdGraphNode*> Held(Sorted);
		TArray<UEdGraphNode*> Unheld;
		for (UEdGraphNode* Node : Nodes)
		{
			if (Node && !Held.Contains(Node))
			{
				Unheld.Add(Node);
			}
		}
		Unheld.Sort([](const UEdGraphNode& A, const UEdGraphNode& B) { return A.GetName().Compare(B.GetName(), ESearchCase::IgnoreCase) < 0; });
		Sorted.Append(Unheld);
	}
	return Sorted;
}

FOrlixAILayout::FLayoutGraph FOrlixAILayout::BuildLayoutGraph(const TSet<UEdGraphNode*>& Nodes)
{
	OrlixAILayoutInternal::FNodeSizeCache Sizes;
	// Layer and Order stay empty in the result. AssignLayers must run next and OrderWithinLayers
	// after it, before coordinates are computed.
	const OrlixAILayoutInternal::FIndexedLayout Layout = OrlixAILayoutInternal::BuildIndexedLayout(SortNodesByGraphOrder(Nodes), Sizes);
	FLayoutGraph Graph;
	Graph.Nodes = Layout.Nodes;
	for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
	{
		UEdGraphNode* Node = Layout.Nodes[Index];
		// Every node gets an entry in Succ and Pred, even one without neighbours.
		TArray<UEdGraphNode*>& Succ = Graph.Succ.Add(Node);
		for (const int32 Next : Layout.Succ[Index])
		{
			Succ.Add(Layout.Nodes[Next]);
		}
		TArray<UEdGraphNode*>& Pred = Graph.Pred.Add(Node);
		for (const int32 Previous : Layout.Pred[Index])
		{
			Pred.Add(Layout.Nodes[Previous]);
		}
		Graph.Size.Add(Node, Layout.Sizes[Index]);
	}
	return Graph;
}

void FOrlixAILayout::AssignLayers(FLayoutGraph& Graph)
{
	OrlixAILayoutInternal::FIndexedLayout Layout = LayoutIndexedFromGraph(Graph);
	OrlixAILayoutInternal::AssignLayers(Layout);
	// Old layers are dropped, so nodes since removed from the graph leave no stale entries.
	Graph.Layer.Reset();
	for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
	{
		Graph.Layer.Add(Layout.Nodes[Index], Layout.Layer[Index]);
	}
}

void FOrlixAILayout::OrderWithinLayers(FLayoutGraph& Graph)
{
	// Reads the layers stored in the graph. Without them all nodes fall into layer 0 and simply
	// keep graph order.
	OrlixAILayoutInternal::FIndexedLayout Layout = LayoutIndexedFromGraph(Graph);
	OrlixAILayoutInternal::OrderWithinLayers(Layout);
	Graph.Order.Reset();
	for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
	{
		Graph.Order.Add(Layout.Nodes[Index], Layout.Order[Index]);
	}
}

void FOrlixAILayout::BuildSolverInputs(const FLayoutGraph& Graph, FSolverInputs& Inputs)
{
	const OrlixAILayoutInternal::FIndexedLayout Layout = LayoutIndexedFromGraph(Graph);
	// Has to be read before the call below adds vertices, or the map would point past this graph's
	// nodes.
	const int32 FirstVertex = Inputs.Layout.Vertices.Num();
	OrlixAILayoutInternal::BuildSolverInputs(Layout, Inputs.Layout);
	for (int32 Index = 0; Index < Layout.Nodes.Num(); ++Index)
	{
		Inputs.NodeToVertex.Add(Layout.Nodes[Index], FirstVertex + Index);
	}
	for (const OrlixAILayoutInternal::FIndexedLayout::FWire& Wire : Layout.Wires)
	{
		// Pin pairs are appended in the same order as the solver's edges, so the two can be
		// matched by position.
		Inputs.EdgePins.Add(TPair<UEdGraphPin*, UEdGraphPin*>{Wire.FromPin, Wire.ToPin});
	}
}

void FOrlixAILayout::AssignCoordinates(FLayoutGraph& Graph)
{
	// The graph's own maps are left unchanged; the result goes straight into the nodes' positions.
	OrlixAILayoutInternal::FIndexedLayout Layout = LayoutIndexedFromGraph(Graph);
	OrlixAILayoutInternal::AssignCoordinates(Layout);
}
