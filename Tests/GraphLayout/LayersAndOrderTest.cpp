#include "LayoutTestGraph.h"
#include "OrlixAILayout.h"
#include "StringPrinters.h"

#include "EdGraphSchema_K2.h"
#include "EdGraphNode_Comment.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Knot.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include <gtest/gtest.h>
#include <random>

namespace
{
	/** The usual sequence on every node of the graph: layers, order, coordinates. */
	FOrlixAILayout::FLayoutGraph LayOutAll(UEdGraph* Graph)
	{
		FOrlixAILayout::FLayoutGraph Layout = FOrlixAILayout::BuildLayoutGraph(NodeSetOf(Graph));
		FOrlixAILayout::AssignLayers(Layout);
		FOrlixAILayout::OrderWithinLayers(Layout);
		FOrlixAILayout::AssignCoordinates(Layout);
		return Layout;
	}

	void ExpectNoOverlaps(const UEdGraph* Graph)
	{
		for (int32 First = 0; First < Graph->Nodes.Num(); ++First)
		{
			for (int32 Second = First + 1; Second < Graph->Nodes.Num(); ++Second)
			{
				EXPECT_FALSE(LayoutNodesOverlap(Graph->Nodes[First], Graph->Nodes[Second]))
					<< TCHAR_TO_UTF8(*Graph->Nodes[First]->GetName()) << " / " << TCHAR_TO_UTF8(*Graph->Nodes[Second]->GetName());
			}
		}
	}

	void ExpectOnGrid(const UEdGraph* Graph)
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			EXPECT_EQ(Node->NodePosY % 16, 0) << TCHAR_TO_UTF8(*Node->GetName());
		}
	}

	class LayersAndOrderTest : public testing::Test
	{
	protected:
		FLayoutTestGraph Test;
		UEdGraph* Graph = Test.NewGraph(TEXT("Layers"));
	};
}

TEST_F(LayersAndOrderTest, AnExecutionChainStandsInLevelColumns300Apart)
{
	// N0 -> N1 -> N2 -> N3 -> N4, placed in a heap at (999, 999).
	TArray<UEdGraphNode*> Chain;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		Chain.Add(FLayoutTestGraph::AddPlain(Graph, *FString::Printf(TEXT("N%d"), Index), 1, 1, 999, 999));
		if (Index > 0)
		{
			FLayoutTestGraph::Link(Chain[Index - 1], 0, Chain[Index], 0);
		}
	}
	LayOutAll(Graph);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(Chain[Index]->NodePosX, 300 * Index);
		EXPECT_EQ(Chain[Index]->NodePosY, 0);
	}
	ExpectNoOverlaps(Graph);
}

TEST_F(LayersAndOrderTest, PinHeightsDecideTheYOfEachNode)
{
	// Chained from output 0 to input 0 whatever the pin counts: all tops level.
	UEdGraphNode* A = FLayoutTestGraph::AddPlain(Graph, TEXT("A"), 1, 1);
	UEdGraphNode* B = FLayoutTestGraph::AddPlain(Graph, TEXT("B"), 5, 5);
	UEdGraphNode* C = FLayoutTestGraph::AddPlain(Graph, TEXT("C"), 1, 2);
	UEdGraphNode* D = FLayoutTestGraph::AddPlain(Graph, TEXT("D"), 3, 1);
	FLayoutTestGraph::Link(A, 0, B, 0);
	FLayoutTestGraph::Link(B, 0, C, 0);
	FLayoutTestGraph::Link(C, 0, D, 0);
	LayOutAll(Graph);
	for (const UEdGraphNode* Node : {B, C, D})
	{
		EXPECT_EQ(Node->NodePosY, A->NodePosY) << TCHAR_TO_UTF8(*Node->GetName());
	}

	// P (one output) -> Q input 0 (three inputs, two outputs); Q's output 1 -> R input 0: R is one row lower.
	UEdGraph* Second = Test.NewGraph(TEXT("Rows"));
	UEdGraphNode* P = FLayoutTestGraph::AddPlain(Second, TEXT("P"), 0, 1);
	UEdGraphNode* Q = FLayoutTestGraph::AddPlain(Second, TEXT("Q"), 3, 2);
	UEdGraphNode* R = FLayoutTestGraph::AddPlain(Second, TEXT("R"), 1, 0);
	FLayoutTestGraph::Link(P, 0, Q, 0);
	FLayoutTestGraph::Link(Q, 1, R, 0);
	LayOutAll(Second);
	EXPECT_LE(FMath::Abs(P->NodePosY - Q->NodePosY), 16);
	EXPECT_LE(FMath::Abs(Q->NodePosY + 24 - R->NodePosY), 16);
	ExpectNoOverlaps(Second);
	ExpectOnGrid(Second);
}

TEST_F(LayersAndOrderTest, TargetsOfOneNodeShareAColumnInTheOrderOfItsOutputs)
{
	// Fork -> ZThen0 (from output 0), Fork -> AThen1 (from output 1): output order beats graph order.
	UEdGraphNode* Fork = FLayoutTestGraph::AddPlain(Graph, TEXT("Fork"), 1, 2);
	UEdGraphNode* A = FLayoutTestGraph::AddPlain(Graph, TEXT("AThen1"), 1, 0);
	UEdGraphNode* Z = FLayoutTestGraph::AddPlain(Graph, TEXT("ZThen0"), 1, 0);
	FLayoutTestGraph::Link(Fork, 0, Z, 0);
	FLayoutTestGraph::Link(Fork, 1, A, 0);
	LayOutAll(Graph);
	EXPECT_EQ(Z->NodePosX, A->NodePosX);
	EXPECT_LT(Z->NodePosY, A->NodePosY);
	ExpectNoOverlaps(Graph);
	ExpectOnGrid(Graph);
}

TEST_F(LayersAndOrderTest, LayersFollowGraphOrderOnCyclesAndPullDataNodesOnlyUnderASpine)
{
	// Loop <-> Back: the node first in the graph starts, though its name comes later.
	UEdGraphNode* Loop = FLayoutTestGraph::AddPlain(Graph, TEXT("Loop"), 1, 1);
	UEdGraphNode* Back = FLayoutTestGraph::AddPlain(Graph, TEXT("Back"), 1, 1);
	FLayoutTestGraph::Link(Loop, 0, Back, 0);
	FLayoutTestGraph::Link(Back, 0, Loop, 0);
	FOrlixAILayout::FLayoutGraph Cycle = FOrlixAILayout::BuildLayoutGraph({Back, Loop});
	FOrlixAILayout::AssignLayers(Cycle);
	EXPECT_EQ(Cycle.Layer[Loop], 0);
	EXPECT_EQ(Cycle.Layer[Back], 1);

	// E0 -> E1 -> E2 -> E3 on execution pins; Value (integer output) feeds only E3.
	UEdGraph* K2 = Test.NewGraph(TEXT("Pull"));
	TArray<UEdGraphNode*> Exec;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Exec.Add(FLayoutTestGraph::AddPlain(K2, *FString::Printf(TEXT("E%d"), Index), 1, 1));
		if (Index > 0)
		{
			FLayoutTestGraph::Link(Exec[Index - 1], 0, Exec[Index], 0);
		}
	}
	UEdGraphNode* Value = FLayoutTestGraph::AddPlain(K2, TEXT("Value"), 0, 1, 0, 0, UEdGraphSchema_K2::PC_Int);
	Exec[3]->CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Int, TEXT("Amount"))->MakeLinkTo(FLayoutTestGraph::Output(Value, 0));
	FOrlixAILayout::FLayoutGraph Pulled = FOrlixAILayout::BuildLayoutGraph(NodeSetOf(K2));
	FOrlixAILayout::AssignLayers(Pulled);
	EXPECT_EQ(Pulled.Layer[Exec[3]], 3);
	EXPECT_EQ(Pulled.Layer[Value], 2) << "a data node stands just left of its consumer";

	// The same shape of data nodes in a material graph keeps its longest-path layers.
	UEdGraph* Material = Test.NewGraph(TEXT("Material"), UMaterialGraphSchema::StaticClass());
	const FName Float(TEXT("float"));
	UEdGraphNode* MA = FLayoutTestGraph::AddPlain(Material, TEXT("MA"), 0, 1, 0, 0, Float);
	UEdGraphNode* MB = FLayoutTestGraph::AddPlain(Material, TEXT("MB"), 1, 1, 0, 0, Float);
	UEdGraphNode* MC = FLayoutTestGraph::AddPlain(Material, TEXT("MC"), 1, 0, 0, 0, Float);
	FLayoutTestGraph::Link(MA, 0, MB, 0);
	FLayoutTestGraph::Link(MB, 0, MC, 0);
	FOrlixAILayout::FLayoutGraph Data = FOrlixAILayout::BuildLayoutGraph(NodeSetOf(Material));
	FOrlixAILayout::AssignLayers(Data);
	EXPECT_EQ(Data.Layer[MA], 0);
	EXPECT_EQ(Data.Layer[MB], 1);
	EXPECT_EQ(Data.Layer[MC], 2);
}

TEST_F(LayersAndOrderTest, TwoWiresBetweenTwoNodesAreOneLayoutEdgeAndTwoSolverEdges)
{
	UEdGraphNode* From = FLayoutTestGraph::AddPlain(Graph, TEXT("From"), 0, 2);
	UEdGraphNode* To = FLayoutTestGraph::AddPlain(Graph, TEXT("To"), 2, 0);
	FLayoutTestGraph::Link(From, 0, To, 0);
	FLayoutTestGraph::Link(From, 1, To, 1);
	FOrlixAILayout::FLayoutGraph Layout = FOrlixAILayout::BuildLayoutGraph({From, To, nullptr});
	ASSERT_EQ(Layout.Nodes.Num(), 2);
	EXPECT_EQ(Layout.Succ[From].Num(), 1);
	EXPECT_EQ(Layout.Pred[To].Num(), 1);
	FOrlixAILayout::AssignLayers(Layout);
	FOrlixAILayout::OrderWithinLayers(Layout);
	FOrlixAILayout::FSolverInputs Inputs;
	FOrlixAILayout::BuildSolverInputs(Layout, Inputs);
	ASSERT_EQ(Inputs.EdgePins.Num(), 2);
	EXPECT_EQ(Inputs.EdgePins[0].Key, FLayoutTestGraph::Output(From, 0));
	EXPECT_EQ(Inputs.EdgePins[1].Value, FLayoutTestGraph::Input(To, 1));
	EXPECT_EQ(Inputs.Layout.Config.RankSpacing, 300.0f);
	EXPECT_EQ(Inputs.Layout.Config.NodeGap, 80.0f);
	EXPECT_FALSE(Inputs.Layout.Config.bFourDirection);
	EXPECT_EQ(Inputs.NodeToVertex[From], 0) << "vertices in graph order";
}

TEST_F(LayersAndOrderTest, AColumnAfterAWideNodeStartsClearOfIt)
{
	// Wide (400 wide by its title) -> Next: the next column starts 400 + 80 right, not 300.
	UEdGraphNode* Wide = FLayoutTestGraph::AddCustomEvent(Graph, TEXT("ApplyRadialDamageWithFalloffToEveryone"));
	UEdGraphNode* Next = FLayoutTestGraph::AddPlain(Graph, TEXT("Next"), 1, 1);
	UEdGraphNode* After = FLayoutTestGraph::AddPlain(Graph, TEXT("After"), 1, 0);
	ASSERT_NE(Wide, nullptr);
	ASSERT_EQ(FOrlixAILayout::EstimateNodeSize(Wide).Width, 400);
	Wide->FindPin(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(FLayoutTestGraph::Input(Next, 0));
	FLayoutTestGraph::Link(Next, 0, After, 0);
	LayOutAll(Graph);
	EXPECT_EQ(Wide->NodePosX, 0);
	EXPECT_EQ(Next->NodePosX, 480);
	EXPECT_EQ(After->NodePosX, 780) << "narrow columns keep the 300 pitch";
	ExpectNoOverlaps(Graph);
}

TEST_F(LayersAndOrderTest, OneGraphUnderOtherNamesAndCreationOrdersGetsTheSamePositionsAndKnots)
{
	// One graph of forks, merges, loops back and data feeders, drawn from a fixed seed so that many nodes tie on every
	// other key. It is built under two sets of names (the second numbered so that name order shuffles graph order),
	// each with its nodes made first to last and last to first; the graph's Nodes array and every pin's links hold
	// the same order each time, so the formatted graphs, knots and groups included, must match node for node.
	constexpr int32 Count = 48;
	struct FLink
	{
		int32 From, Out, To, In;
	};
	TArray<FLink> Links;
	TArray<bool> bFeeder;
	std::mt19937 Random(67);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		bFeeder.Add(Index > 0 && Index % 6 == 0);
	}
	for (int32 Index = 1; Index < Count; ++Index)
	{
		if (bFeeder[Index])
		{
			continue;
		}
		// A node from First up to Index - 1 with execution pins (First is one).
		auto EarlierExec = [&Random, &bFeeder, Index](int32 First)
		{
			int32 Node = First + int32(Random() % uint32(Index - First));
			while (bFeeder[Node])
			{
				--Node;
			}
			return Node;
		};
		Links.Add({EarlierExec(0), int32(Random() % 2), Index, 0});
		if (Random() % 3 == 0)
		{
			Links.Add({EarlierExec(0), int32(Random() % 2), Index, 1});
		}
		// Loops back never reach node 0, which stays the root of a group.
		if (Index > 1 && Random() % 7 == 0)
		{
			Links.Add({Index, 1, EarlierExec(1), 1});
		}
	}
	auto Build = [this, &Links, &bFeeder](const TCHAR* GraphName, TFunctionRef<FString(int32)> NameOf, bool bBackwards)
	{
		UEdGraph* Built = Test.NewGraph(GraphName);
		TArray<UEdGraphNode*> Nodes;
		Nodes.SetNum(Count);
		for (int32 Step = 0; Step < Count; ++Step)
		{
			const int32 Index = bBackwards ? Count - 1 - Step : Step;
			Nodes[Index] = bFeeder[Index]
				? FLayoutTestGraph::AddPlain(Built, *NameOf(Index), 0, 1, 40 * Index, 0, UEdGraphSchema_K2::PC_Int)
				: FLayoutTestGraph::AddPlain(Built, *NameOf(Index), 2, 2, 40 * Index, 0);
		}
		// The graph holds its nodes in one order whatever order they were made in.
		Built->Nodes.Reset();
		for (UEdGraphNode* Node : Nodes)
		{
			Built->Nodes.Add(Node);
		}
		for (const FLink& Link : Links)
		{
			FLayoutTestGraph::Link(Nodes[Link.From], Link.Out, Nodes[Link.To], Link.In);
		}
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (bFeeder[Index])
			{
				// A few nodes on, none of them a feeder.
				UEdGraphNode* Consumer = Nodes[Index + 1 + Index % 4];
				Consumer->CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Int, TEXT("Value"))->MakeLinkTo(FLayoutTestGraph::Output(Nodes[Index], 0));
			}
		}
		FOrlixAILayout::FormatNodes(Built, {}, true, true);
		return Built;
	};
	// Class and place of every node in graph order: the originals, then the knots and comment boxes the format made.
	auto Describe = [](const UEdGraph* Built)
	{
		std::string Text;
		for (const UEdGraphNode* Node : Built->Nodes)
		{
			Text += TCHAR_TO_UTF8(*FString::Printf(TEXT("%s (%d, %d)\n"), *Node->GetClass()->GetName(), Node->NodePosX, Node->NodePosY));
		}
		return Text;
	};
	auto Plain = [](int32 Index) { return FString::Printf(TEXT("N%d"), Index); };
	auto Shuffled = [](int32 Index) { return FString::Printf(TEXT("K2Node_%d"), (Index * 37 + 11) % Count); };
	const UEdGraph* Reference = Build(TEXT("PlainForward"), Plain, false);
	const std::string Expected = Describe(Reference);
	ASSERT_GT(CountNodesOf(Reference, UK2Node_Knot::StaticClass()), 0) << "the graph must have wires that get knots";
	ASSERT_GT(CountNodesOf(Reference, UEdGraphNode_Comment::StaticClass()), 0) << "and subtrees that get groups";
	const struct
	{
		const TCHAR* Graph;
		TFunctionRef<FString(int32)> NameOf;
		bool bBackwards;
	} Cases[] = {
		{TEXT("PlainBackward"), Plain, true},
		{TEXT("ShuffledForward"), Shuffled, false},
		{TEXT("ShuffledBackward"), Shuffled, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Graph));
		EXPECT_EQ(Describe(Build(Case.Graph, Case.NameOf, Case.bBackwards)), Expected);
	}
}

TEST_F(LayersAndOrderTest, NodesAreTakenInGraphOrderWhateverTheirNames)
{
	// Names in the opposite of graph order, and a node outside the set: the set comes back as the graph holds it.
	TArray<UEdGraphNode*> Added;
	for (const TCHAR* Name : {TEXT("Zeta"), TEXT("beta"), TEXT("Outside"), TEXT("ALPHA"), TEXT("_under")})
	{
		Added.Add(FLayoutTestGraph::AddPlain(Graph, Name, 1, 1));
	}
	const TSet<UEdGraphNode*> Set = {Added[4], Added[3], nullptr, Added[1], Added[0]};
	EXPECT_EQ(FOrlixAILayout::SortNodesByGraphOrder(Set), (TArray<UEdGraphNode*>{Added[0], Added[1], Added[3], Added[4]}));
}
