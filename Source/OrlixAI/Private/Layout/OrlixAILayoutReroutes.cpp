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
	/** Half a knot's estimated height: a knot's Y centres it on the wire. */
	constexpr int64 RerouteKnotHalfHeight = 8;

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

void FOrlixAILayout::InsertReroutes(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes)
{
	OrlixAILayoutInternal::FNodeSizeCache Sizes;
	OrlixAILayoutInternal::InsertReroutes(Graph, Nodes, SortNodesByName(Nodes), Sizes);
}

void OrlixAILayoutInternal::InsertReroutes(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes, TConstArrayView<UEdGraphNode*> SortedNodes,
	FNodeSizeCache& Sizes)
{
	if (!Graph || Nodes.IsEmpty())
	{
		return;
	}
	const UEdGraphSchema* Schema = Graph->GetSchema();
	if (!Schema)
	{
		UE_LOG(LogOrlixAILayout, Warning, TEXT("InsertReroutes: graph has no schema, skipping"));
		return;
	}
	if (FOrlixAILayout::SelectProfile(Graph) == EGraphLayoutProfile::MaterialData)
	{
		UE_LOG(LogOrlixAILayout, Warning, TEXT("InsertReroutes: material graph, skipping (UK2Node_Knot not applicable)"));
		return;
	}

	// Knots of an earlier run go first, so a repeated format does not stack a second chain on a wire.
	TSet<UEdGraphNode*> CollectedKnots;
	for (UEdGraphNode* Node : Nodes)
	{
		if (Node && Node->IsA(UK2Node_Knot::StaticClass()))
		{
			CollectedKnots.Add(Node);
		}
	}
	if (!CollectedKnots.IsEmpty())
	{
		Graph->Modify();
	}
	for (UEdGraphNode* Knot : CollectedKnots)
	{
		RerouteDissolveKnot(*Graph, *Schema, static_cast<UK2Node_Knot*>(Knot));
	}

	const TSet<UEdGraphNode*> GraphNodes = OrlixAILayoutInternal::GraphNodeSet(*Graph);
	TArray<UEdGraphNode*> Working;
	Working.Reserve(SortedNodes.Num());
	for (UEdGraphNode* Node : SortedNodes)
	{
		if (GraphNodes.Contains(Node) && !CollectedKnots.Contains(Node))
		{
			Working.Add(Node);
		}
	}
	if (Working.IsEmpty())
	{
		return;
	}

	// Sizes taken before this step still hold unless dissolving knots relinked (and so maybe rebuilt) nodes.
	FNodeSizeCache SizesAfterDissolving;
	FIndexedLayout Layout = BuildIndexedLayout(MoveTemp(Working), CollectedKnots.IsEmpty() ? Sizes : SizesAfterDissolving);
	AssignLayers(Layout);
	// A knot needs only the solver's ranks and the dummy chain of its wire: its order and Y phases are not run.
	FLayeredLayout Solver;
	BuildSolverInputs(Layout, Solver);
	Solver.NumOriginalEdges = Solver.Edges.Num();
	Solver.EdgeChains.SetNum(Solver.NumOriginalEdges);
	Solver.AssignRanks();
	Solver.InsertDummies();
	const TArray<int64> ColumnX = ComputeColumnX(Layout);
	int32 MinLayer = MAX_int32;
	for (const int32 Layer : Layout.Layer)
	{
		MinLayer = FMath::Min(MinLayer, Layer);
	}
	// The solver's ranks count from the smallest layer; a knot takes the column position of its layer.
	auto ColumnOfVertex = [&Solver, &ColumnX, MinLayer](int32 Vertex) -> int64
	{
		const int32 Layer = FMath::Clamp(Solver.Vertices[Vertex].Rank + MinLayer, 0, ColumnX.Num() - 1);
		return ColumnX[Layer];
	};

	bool bGraphMarked = !CollectedKnots.IsEmpty();
	for (int32 EdgeIndex = 0; EdgeIndex < Layout.Wires.Num(); ++EdgeIndex)
	{
		const TArray<int32>& Chain = Solver.GetEdgeChain(EdgeIndex);
		if (Chain.IsEmpty())
		{
			continue;
		}
		const FIndexedLayout::FWire& Wire = Layout.Wires[EdgeIndex];
		UEdGraphPin* Source = Wire.FromPin;
		UEdGraphPin* Target = Wire.ToPin;
		UEdGraphNode* SourceNode = Layout.Nodes[Wire.From];
		UEdGraphNode* TargetNode = Layout.Nodes[Wire.To];
		// A wire that an earlier edge's relinking already replaced is not there to cut.
		if (!Source->LinkedTo.Contains(Target))
		{
			continue;
		}
		const int64 SourceColumn = ColumnOfVertex(Wire.From);
		const int64 TargetColumn = ColumnOfVertex(Wire.To);
		const double SourcePinY = double(SourceNode->NodePosY) + FOrlixAILayout::PinOffsetY(SourceNode, Source);
		const double TargetPinY = double(TargetNode->NodePosY) + FOrlixAILayout::PinOffsetY(TargetNode, Target);
		if (!bGraphMarked)
		{
			Graph->Modify();
			bGraphMarked = true;
		}
		TArray<UK2Node_Knot*> Knots;
		for (const int32 Dummy : Chain)
		{
			const int64 DummyColumn = ColumnOfVertex(Dummy);
			const double Fraction = FMath::Abs(double(TargetColumn - SourceColumn)) > 0.0001
				? double(DummyColumn - SourceColumn) / double(TargetColumn - SourceColumn) : 0.5;
			const double Lane = SourcePinY + (TargetPinY - SourcePinY) * Fraction;
			const int64 LaneY = FMath::FloorToInt64(FMath::Clamp(Lane, double(MIN_int32), double(MAX_int32)) + 0.5);
			Knots.Add(RerouteCreateKnot(*Graph, int64(SourceNode->NodePosX) + DummyColumn - SourceColumn,
				OrlixAILayoutInternal::SnapToGrid64(LaneY - RerouteKnotHalfHeight)));
		}
		RerouteRelinkEdge(*Graph, *Schema, EdgeIndex, Source, Target, Knots);
	}
}
