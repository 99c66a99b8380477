// Reroute knots: long wires of a laid-out node set are cut into chains of knots, one per column they cross.

#include "OrlixAILayout.h"
#include "Layout/OrlixAILayoutInternal.h"
#include "OrlixAILog.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraph/EdGraphSchema.h"
#include "K2Node_Knot.h"

namespace
{
	/** How far a knot between two columns stands right of the first one's widest node (the gap is at least 80). */
	constexpr int64 RerouteStripOffset = 32;

	void RerouteModifyNodeOf(const UEdGraphPin* Pin)
	{
		if (UEdGraphNode* Owner = Pin->GetOwningNodeUnchecked())
		{
			Owner->Modify();
		}
	}

	/**
	 * Replaces a knot by direct links from its sources to its targets and removes it. A knot is kept, with its
	 * wires, when the schema refuses any of those direct links (a knot looping a node back into itself, say),
	 * since dissolving it would drop the user's wire. Returns whether it was dissolved.
	 */
	bool RerouteDissolveKnot(UEdGraph& Graph, const UEdGraphSchema& Schema, UK2Node_Knot* Knot)
	{
		UEdGraphPin* Input = Knot->GetInputPin();
		UEdGraphPin* Output = Knot->GetOutputPin();
		if (!Input || !Output)
		{
			return false;
		}
		TArray<UEdGraphPin*> Sources = Input->LinkedTo.FilterByPredicate([](const UEdGraphPin* Pin) { return Pin != nullptr; });
		TArray<UEdGraphPin*> Targets = Output->LinkedTo.FilterByPredicate([](const UEdGraphPin* Pin) { return Pin != nullptr; });
		for (const UEdGraphPin* Source : Sources)
		{
			for (const UEdGraphPin* Target : Targets)
			{
				if (Schema.CanCreateConnection(Source, Target).Response == CONNECT_RESPONSE_DISALLOW)
				{
					return false;
				}
			}
		}
		for (UEdGraphPin* Source : Sources)
		{
			for (UEdGraphPin* Target : Targets)
			{
				RerouteModifyNodeOf(Source);
				RerouteModifyNodeOf(Target);
				Source->Modify();
				Target->Modify();
				Schema.TryCreateConnection(Source, Target);
			}
		}
		Knot->Modify();
		Input->BreakAllPinLinks();
		Output->BreakAllPinLinks();
		Graph.RemoveNode(Knot);
		return true;
	}

	UK2Node_Knot* RerouteCreateKnot(UEdGraph& Graph, int64 X, int64 Y)
	{
		UK2Node_Knot* Knot = NewObject<UK2Node_Knot>(&Graph, NAME_None, RF_Transactional);
		Knot->CreateNewGuid();
		Knot->AllocateDefaultPins();
		Graph.AddNode(Knot, false, false);
		OrlixAILayoutInternal::SetNodePosition(Knot, X, Y);
		return Knot;
	}

	void RerouteRemoveKnots(UEdGraph& Graph, const TArray<UK2Node_Knot*>& Knots)
	{
		for (UK2Node_Knot* Knot : Knots)
		{
			Knot->Modify();
			for (UEdGraphPin* Pin : Knot->Pins)
			{
				if (Pin)
				{
					Pin->BreakAllPinLinks();
				}
			}
			Graph.RemoveNode(Knot);
		}
	}

	/**
	 * Links Source -> knots -> Target and breaks the direct wire; on the first refused link the edge's knots go
	 * and the direct wire is made again when linking Source to the first knot already broke it (an execution or
	 * pose output holds one link).
	 */
	void RerouteRelinkEdge(UEdGraph& Graph, const UEdGraphSchema& Schema, int32 EdgeIndex, UEdGraphPin* Source, UEdGraphPin* Target,
		const TArray<UK2Node_Knot*>& Knots)
	{
		bool bLinked = false;
		Source->GetOwningNode()->Modify();
		Knots[0]->Modify();
		if (!Schema.TryCreateConnection(Source, Knots[0]->GetInputPin()))
		{
			UE_LOG(LogOrlixAILayout, Warning, TEXT("InsertReroutes: TryCreateConnection Source->Knot[0] failed for edge %d; leaving original wire intact"), EdgeIndex);
		}
		else
		{
			bLinked = true;
			for (int32 Index = 0; Index + 1 < Knots.Num(); ++Index)
			{
				Knots[Index]->Modify();
				Knots[Index + 1]->Modify();
				if (!Schema.TryCreateConnection(Knots[Index]->GetOutputPin(), Knots[Index + 1]->GetInputPin()))
				{
					UE_LOG(LogOrlixAILayout, Warning, TEXT("InsertReroutes: TryCreateConnection Knot[%d]->Knot[%d] failed for edge %d; leaving original wire intact"),
						Index, Index + 1, EdgeIndex);
					bLinked = false;
					break;
				}
			}
			if (bLinked)
			{
				Knots.Last()->Modify();
				Target->GetOwningNode()->Modify();
				if (!Schema.TryCreateConnection(Knots.Last()->GetOutputPin(), Target))
				{
					UE_LOG(LogOrlixAILayout, Warning, TEXT("InsertReroutes: TryCreateConnection Knot[N]->Target failed for edge %d; leaving original wire intact"), EdgeIndex);
					bLinked = false;
				}
			}
		}
		if (bLinked)
		{
			Source->Modify();
			Target->Modify();
			Source->BreakLinkTo(Target);
			Source->GetOwningNode()->PinConnectionListChanged(Source);
			Target->GetOwningNode()->PinConnectionListChanged(Target);
			return;
		}
		RerouteRemoveKnots(Graph, Knots);
		if (!Source->LinkedTo.Contains(Target))
		{
			Source->Modify();
			Target->Modify();
			Source->MakeLinkTo(Target);
		}
	}
}

namespace OrlixAILayoutInternal
{
	bool CanRerouteGraph(const UEdGraph& Graph)
	{
		if (!Graph.GetSchema())
		{
			UE_LOG(LogOrlixAILayout, Warning, TEXT("InsertReroutes: graph has no schema, skipping"));
			return false;
		}
		if (FOrlixAILayout::SelectProfile(&Graph) == EGraphLayoutProfile::MaterialData)
		{
			UE_LOG(LogOrlixAILayout, Warning, TEXT("InsertReroutes: material graph, skipping (UK2Node_Knot not applicable)"));
			return false;
		}
		return true;
	}

	TSet<UEdGraphNode*> DissolveKnots(UEdGraph& Graph, const TSet<UEdGraphNode*>& Nodes)
	{
		// In graph order: dissolving relinks pins, and the order of the new links is part of the graph.
		TArray<UK2Node_Knot*> Knots;
		for (UEdGraphNode* Node : Graph.Nodes)
		{
			if (IsKnot(Node) && Nodes.Contains(Node))
			{
				Knots.Add(static_cast<UK2Node_Knot*>(Node));
			}
		}
		TSet<UEdGraphNode*> Dissolved;
		if (Knots.IsEmpty())
		{
			return Dissolved;
		}
		Graph.Modify();
		for (UK2Node_Knot* Knot : Knots)
		{
			if (RerouteDissolveKnot(Graph, *Graph.GetSchema(), Knot))
			{
				Dissolved.Add(Knot);
			}
		}
		return Dissolved;
	}

	void PlanReroutes(const FIndexedLayout& Layout, const FSolvedLayout& Solved, TConstArrayView<int32> SetRanks,
		TFunctionRef<FLayoutPoint(int32 Source)> Offset, TArray<FPlannedReroute>& OutPlanned)
	{
		int32 WireOfSource = 0;
		for (int32 Wire = 0; Wire < Layout.Wires.Num(); ++Wire)
		{
			const FIndexedLayout::FWire& Edge = Layout.Wires[Wire];
			WireOfSource = Wire > 0 && Layout.Wires[Wire - 1].From == Edge.From ? WireOfSource + 1 : 0;
			const TArray<FLayoutPoint>& Spots = Solved.WireSpots[Wire];
			if (Spots.IsEmpty() || !Edge.Knots.IsEmpty())
			{
				continue;
			}
			FPlannedReroute& Planned = OutPlanned.AddDefaulted_GetRef();
			Planned.Source = Edge.FromPin;
			Planned.Target = Edge.ToPin;
			Planned.SourceRank = SetRanks[Edge.From];
			Planned.WireOfSource = WireOfSource;
			const FLayoutPoint Shift = Offset(Edge.From);
			for (const FLayoutPoint& Spot : Spots)
			{
				Planned.Knots.Add({Spot.X + Shift.X, Spot.Y + Shift.Y});
			}
		}
	}

	void MakePlannedReroutes(UEdGraph& Graph, TArray<FPlannedReroute> Planned, TConstArrayView<int32> WireCountByRank)
	{
		if (Planned.IsEmpty())
		{
			return;
		}
		TArray<int32> FirstWireOfRank;
		FirstWireOfRank.SetNumUninitialized(WireCountByRank.Num());
		int32 Wires = 0;
		for (int32 Rank = 0; Rank < WireCountByRank.Num(); ++Rank)
		{
			FirstWireOfRank[Rank] = Wires;
			Wires += WireCountByRank[Rank];
		}
		auto EdgeIndexOf = [&FirstWireOfRank](const FPlannedReroute& Reroute) { return FirstWireOfRank[Reroute.SourceRank] + Reroute.WireOfSource; };
		Planned.Sort([&EdgeIndexOf](const FPlannedReroute& A, const FPlannedReroute& B) { return EdgeIndexOf(A) < EdgeIndexOf(B); });
		const UEdGraphSchema& Schema = *Graph.GetSchema();
		bool bGraphMarked = false;
		for (const FPlannedReroute& Reroute : Planned)
		{
			// A wire that an earlier edge's relinking already replaced is not there to cut.
			if (!Reroute.Source->LinkedTo.Contains(Reroute.Target))
			{
				continue;
			}
			if (!bGraphMarked)
			{
				Graph.Modify();
				bGraphMarked = true;
			}
			TArray<UK2Node_Knot*> Knots;
			for (const FLayoutPoint& Place : Reroute.Knots)
			{
				Knots.Add(RerouteCreateKnot(Graph, Place.X, Place.Y));
			}
			RerouteRelinkEdge(Graph, Schema, EdgeIndexOf(Reroute), Reroute.Source, Reroute.Target, Knots);
		}
	}

	TArray<FLayoutPoint> PlaceSeenThroughKnots(const FIndexedLayout& Layout, const FSolvedLayout& Solved, TConstArrayView<UEdGraphNode*> Knots)
	{
		TArray<FLayoutPoint> Places;
		Places.SetNum(Knots.Num());
		if (Knots.IsEmpty())
		{
			return Places;
		}
		TMap<const UEdGraphNode*, int32> KnotIndex;
		for (int32 Index = 0; Index < Knots.Num(); ++Index)
		{
			KnotIndex.Add(Knots[Index], Index);
		}
		TArray<bool> bPlaced;
		bPlaced.SetNumZeroed(Knots.Num());
		// Knots that stand between columns: a strip is the free gap right of a column (-1: left of the first one).
		struct FStripKnot
		{
			int32 Strip;
			int64 WantedY;
			int32 Knot;
		};
		TArray<FStripKnot> StripKnots;
		auto PinY = [&Layout, &Solved](int32 Node, const UEdGraphPin* Pin)
		{
			return double(Solved.Places[Node].Y) + FOrlixAILayout::PinOffsetY(Layout.Nodes[Node], Pin);
		};

		// A wire's knots take its free spots when they match them one to one; else they spread over the strips
		// between its two columns, each on the straight line between the pins.
		for (int32 Wire = 0; Wire < Layout.Wires.Num(); ++Wire)
		{
			const FIndexedLayout::FWire& Edge = Layout.Wires[Wire];
			const int32 Count = Edge.Knots.Num();
			if (Count == 0)
			{
				continue;
			}
			const TArray<FLayoutPoint>& Spots = Solved.WireSpots[Wire];
			const int32 FromLayer = FMath::Max(Layout.Layer[Edge.From], 0);
			const int32 ToLayer = FMath::Max(Layout.Layer[Edge.To], 0);
			const int32 FirstStrip = FromLayer == ToLayer ? FromLayer : FMath::Min(FromLayer, ToLayer);
			const int32 StripCount = FromLayer == ToLayer ? 1 : FMath::Abs(ToLayer - FromLayer);
			const double SourceY = PinY(Edge.From, Edge.FromPin);
			const double TargetY = PinY(Edge.To, Edge.ToPin);
			for (int32 Step = 0; Step < Count; ++Step)
			{
				const int32* Index = KnotIndex.Find(Edge.Knots[Step]);
				if (!Index || bPlaced[*Index])
				{
					continue;
				}
				bPlaced[*Index] = true;
				if (Spots.Num() == Count)
				{
					Places[*Index] = Spots[Step];
					continue;
				}
				const double Lane = SourceY + (TargetY - SourceY) * double(Step + 1) / double(Count + 1);
				const int64 WantedY = SnapToGrid64(FMath::FloorToInt64(FMath::Clamp(Lane, double(MIN_int32), double(MAX_int32)) + 0.5) - KnotSize / 2);
				StripKnots.Add({FirstStrip + int32(int64(Step) * StripCount / Count), WantedY, *Index});
			}
		}

		// A knot on no wire between two nodes (a loose end, or a loop back into its own node) stands beside the
		// first node that a walk through its knots reaches: right of it from an output, left of it from an input.
		TMap<const UEdGraphNode*, int32> NodeIndex;
		for (int32 Index = 0; Index < Knots.Num(); ++Index)
		{
			if (bPlaced[Index])
			{
				continue;
			}
			if (NodeIndex.IsEmpty())
			{
				for (int32 Node = 0; Node < Layout.Nodes.Num(); ++Node)
				{
					NodeIndex.Add(Layout.Nodes[Node], Node);
				}
			}
			bPlaced[Index] = true;
			FStripKnot Placed{-1, 0, Index};
			TArray<const UEdGraphNode*> Queue = {Knots[Index]};
			TSet<const UEdGraphNode*> Seen = {Knots[Index]};
			bool bFound = false;
			for (int32 Front = 0; Front < Queue.Num() && !bFound; ++Front)
			{
				for (const UEdGraphPin* Pin : Queue[Front]->Pins)
				{
					for (int32 Link = 0; Pin && Link < Pin->LinkedTo.Num() && !bFound; ++Link)
					{
						const UEdGraphPin* Linked = Pin->LinkedTo[Link];
						const UEdGraphNode* Owner = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
						if (const int32* Node = Owner ? NodeIndex.Find(Owner) : nullptr)
						{
							const int32 Layer = FMath::Max(Layout.Layer[*Node], 0);
							Placed.Strip = Linked->Direction == EGPD_Output ? Layer : Layer - 1;
							Placed.WantedY = SnapToGrid64(FMath::FloorToInt64(PinY(*Node, Linked) + 0.5) - KnotSize / 2);
							bFound = true;
						}
						else if (Owner && KnotIndex.Contains(Owner) && !Seen.Contains(Owner))
						{
							Seen.Add(Owner);
							Queue.Add(Owner);
						}
					}
					if (bFound)
					{
						break;
					}
				}
			}
			StripKnots.Add(Placed);
		}

		// Each strip's knots top to bottom, each at its wanted height or a knot's height below the one above.
		StripKnots.StableSort([](const FStripKnot& A, const FStripKnot& B)
		{
			return A.Strip != B.Strip ? A.Strip < B.Strip : A.WantedY < B.WantedY;
		});
		for (int32 Index = 0; Index < StripKnots.Num(); ++Index)
		{
			const FStripKnot& Knot = StripKnots[Index];
			int64 Y = Knot.WantedY;
			if (Index > 0 && StripKnots[Index - 1].Strip == Knot.Strip)
			{
				Y = FMath::Max(Y, Places[StripKnots[Index - 1].Knot].Y + 2 * KnotSize);
			}
			const int32 Column = FMath::Clamp(Knot.Strip, 0, Solved.Columns.X.Num() - 1);
			const int64 X = Knot.Strip < 0 ? Solved.Columns.X[0] - RerouteStripOffset - KnotSize
				: Solved.Columns.X[Column] + Solved.Columns.Widest[Column] + RerouteStripOffset;
			Places[Knot.Knot] = {X, Y};
		}
		return Places;
	}
}

void FOrlixAILayout::InsertReroutes(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes)
{
	if (!Graph || Nodes.IsEmpty() || !OrlixAILayoutInternal::CanRerouteGraph(*Graph))
	{
		return;
	}
	// Knots of an earlier run go first, so a repeated format does not stack a second chain on a wire.
	const TSet<UEdGraphNode*> Dissolved = OrlixAILayoutInternal::DissolveKnots(*Graph, Nodes);
	const TSet<UEdGraphNode*> GraphNodes = OrlixAILayoutInternal::GraphNodeSet(*Graph);
	TSet<UEdGraphNode*> Remaining;
	for (UEdGraphNode* Node : Nodes)
	{
		if (GraphNodes.Contains(Node) && !Dissolved.Contains(Node))
		{
			Remaining.Add(Node);
		}
	}
	const TArray<UEdGraphNode*> Sorted = SortNodesByGraphOrder(Remaining);
	TMap<const UEdGraphNode*, int32> SetRank;
	SetRank.Reserve(Sorted.Num());
	for (int32 Rank = 0; Rank < Sorted.Num(); ++Rank)
	{
		SetRank.Add(Sorted[Rank], Rank);
	}

	// Each component as formatting lays it out; a knot goes where its free spot lies from the wire's source node.
	OrlixAILayoutInternal::FNodeSizeCache Sizes;
	TArray<int32> WireCountByRank;
	WireCountByRank.SetNumZeroed(Sorted.Num());
	TArray<OrlixAILayoutInternal::FPlannedReroute> Planned;
	for (const TArray<UEdGraphNode*>& Component : OrlixAILayoutInternal::SplitIntoComponents(Sorted))
	{
		TArray<UEdGraphNode*> Linked;
		TArray<UEdGraphNode*> Knots;
		for (UEdGraphNode* Node : Component)
		{
			(OrlixAILayoutInternal::IsKnot(Node) ? Knots : Linked).Add(Node);
		}
		if (Linked.IsEmpty())
		{
			continue;
		}
		OrlixAILayoutInternal::FIndexedLayout Layout = OrlixAILayoutInternal::BuildIndexedLayout(MoveTemp(Linked), Sizes, Knots);
		OrlixAILayoutInternal::AssignLayers(Layout);
		OrlixAILayoutInternal::OrderWithinLayers(Layout);
		OrlixAILayoutInternal::FSolvedLayout Solved;
		OrlixAILayoutInternal::SolveLayout(Layout, true, Solved);
		TArray<int32> Ranks;
		for (const UEdGraphNode* Node : Layout.Nodes)
		{
			Ranks.Add(SetRank[Node]);
		}
		for (const OrlixAILayoutInternal::FIndexedLayout::FWire& Wire : Layout.Wires)
		{
			++WireCountByRank[Ranks[Wire.From]];
		}
		OrlixAILayoutInternal::PlanReroutes(Layout, Solved, Ranks, [&Layout, &Solved](int32 Source) -> OrlixAILayoutInternal::FLayoutPoint
			{
				const UEdGraphNode* Node = Layout.Nodes[Source];
				return {Node->NodePosX - Solved.Places[Source].X, Node->NodePosY - Solved.Places[Source].Y};
			}, Planned);
	}
	OrlixAILayoutInternal::MakePlannedReroutes(*Graph, MoveTemp(Planned), WireCountByRank);
}
