// Properties of formatting over a corpus of generated graphs of several components: what each phase promises,
// and that formatting a second time, with or without knots and comment groups, moves nothing.
#include "AssetTestUtils.h"
#include "LayoutTestGraph.h"
#include "OrlixAILayout.h"
#include "StringPrinters.h"

#include "EdGraphNode_Comment.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Knot.h"
#include "Misc/Optional.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
	constexpr uint32 CorpusSeeds = 6;
	constexpr int32 ComponentsPerGraph = 10;

	/** A small deterministic generator, so a seed always builds the same graph. */
	class FLayoutDice
	{
	public:
		explicit FLayoutDice(uint32 Seed) : State(Seed * 2654435761u + 1u) {}
		int32 Uniform(int32 Min, int32 Max)
		{
			State = State * 1664525u + 1013904223u;
			return Min + static_cast<int32>((State >> 8) % static_cast<uint32>(Max - Min + 1));
		}
		bool Chance(int32 Percent) { return Uniform(0, 99) < Percent; }

	private:
		uint32 State;
	};

	UK2Node_CallFunction* AddCall(UEdGraph* Graph, const TCHAR* Function, FIntPoint At)
	{
		static const TCHAR* const Owners[] = {TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("/Script/Engine.KismetStringLibrary")};
		UFunction* Found = nullptr;
		for (const TCHAR* Owner : Owners)
		{
			const UClass* Class = FindObject<UClass>(nullptr, Owner);
			Found = Found ? Found : (Class ? Class->FindFunctionByName(Function) : nullptr);
		}
		FGraphNodeCreator<UK2Node_CallFunction> Creator(*Graph);
		UK2Node_CallFunction* Call = Creator.CreateNode(false);
		Call->SetFromFunction(Found);
		Call->NodePosX = At.X;
		Call->NodePosY = At.Y;
		Creator.Finalize();
		return Call;
	}

	UK2Node_Knot* AddKnot(UEdGraph* Graph, FIntPoint At)
	{
		FGraphNodeCreator<UK2Node_Knot> Creator(*Graph);
		UK2Node_Knot* Knot = Creator.CreateNode(false);
		Knot->NodePosX = At.X;
		Knot->NodePosY = At.Y;
		Creator.Finalize();
		return Knot;
	}

	/** Cuts the wire From -> To into a chain of knots, as a user does by double-clicking it. */
	void ThreadThroughKnots(UEdGraph* Graph, UEdGraphPin* From, UEdGraphPin* To, int32 Count, FLayoutDice& Dice)
	{
		From->BreakLinkTo(To);
		UEdGraphPin* Previous = From;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			UK2Node_Knot* Knot = AddKnot(Graph, FIntPoint(Dice.Uniform(0, 2400), Dice.Uniform(0, 2400)));
			Previous->MakeLinkTo(Knot->GetInputPin());
			Previous = Knot->GetOutputPin();
		}
		Previous->MakeLinkTo(To);
	}

	/**
	 * Several components heaped into one corner, as a user or a model leaves them before formatting:
	 *
	 *   Event -> Print -> Branch =then=> Print -> Print       one component per event; a branch's other way
	 *                           \=else=> (joins further on,    joins the chain further on or loops back to
	 *                                    or loops back)        an earlier branch
	 *   Append -> Print.InString (now and then into a second print as well); a lone print; three comment boxes
	 *
	 * With bUserKnots, about a third of the wires run through one to three knots, a knot hangs off a feeder with
	 * nothing after it, and the lone print loops back into itself through a knot.
	 */
	UEdGraph* MakeHeapedGraph(FLayoutTestGraph& Test, const FString& Name, uint32 Seed, bool bUserKnots)
	{
		UEdGraph* Graph = Test.NewGraph(*Name);
		FLayoutDice Dice(Seed);
		auto Somewhere = [&Dice](FIntPoint Around) { return FIntPoint(Around.X + Dice.Uniform(-500, 500), Around.Y + Dice.Uniform(-500, 500)); };
		TArray<UK2Node_CallFunction*> Feeders;
		for (int32 Component = 0; Component < ComponentsPerGraph; ++Component)
		{
			const FIntPoint Around(Dice.Uniform(0, 2000), Dice.Uniform(0, 2000));
			UK2Node_CustomEvent* Event = FLayoutTestGraph::AddCustomEvent(Graph, *FString::Printf(TEXT("Handler%d"), Component));
			const FIntPoint EventAt = Somewhere(Around);
			Event->NodePosX = EventAt.X;
			Event->NodePosY = EventAt.Y;
			UEdGraphPin* Tail = Event->FindPin(UEdGraphSchema_K2::PN_Then);
			TArray<UK2Node_IfThenElse*> OpenBranches;
			TArray<UK2Node_IfThenElse*> Branches;
			TArray<UK2Node_CallFunction*> Prints;
			const int32 Length = Dice.Uniform(0, 7);
			for (int32 Step = 0; Step < Length; ++Step)
			{
				UEdGraphNode* Node = nullptr;
				UEdGraphPin* Next = nullptr;
				if (Dice.Chance(25))
				{
					UK2Node_IfThenElse* Branch = AddTestNode<UK2Node_IfThenElse>(Graph);
					const FIntPoint At = Somewhere(Around);
					Branch->NodePosX = At.X;
					Branch->NodePosY = At.Y;
					OpenBranches.Add(Branch);
					Branches.Add(Branch);
					Node = Branch;
					Next = Branch->GetThenPin();
				}
				else
				{
					UK2Node_CallFunction* Print = AddCall(Graph, TEXT("PrintString"), Somewhere(Around));
					Prints.Add(Print);
					Node = Print;
					Next = Print->GetThenPin();
				}
				UEdGraphPin* Execute = Node->FindPin(UEdGraphSchema_K2::PN_Execute);
				Tail->MakeLinkTo(Execute);
				if (!OpenBranches.IsEmpty() && OpenBranches.Last() != Node && Dice.Chance(40))
				{
					OpenBranches.Pop()->GetElsePin()->MakeLinkTo(Execute);
				}
				else if (Branches.Num() > 1 && Dice.Chance(15) && Branches[0]->GetElsePin()->LinkedTo.IsEmpty())
				{
					Branches[0]->GetElsePin()->MakeLinkTo(Branches.Last()->GetExecPin());
				}
				Tail = Next;
			}
			for (UK2Node_CallFunction* Consumer : Prints)
			{
				UEdGraphPin* Text = Consumer->FindPin(TEXT("InString"));
				if (!Text->LinkedTo.IsEmpty() || !Dice.Chance(50))
				{
					continue;
				}
				UK2Node_CallFunction* Feeder = AddCall(Graph, TEXT("Concat_StrStr"), Somewhere(Around));
				Feeders.Add(Feeder);
				UEdGraphPin* Value = Feeder->FindPin(UEdGraphSchema_K2::PN_ReturnValue);
				Value->MakeLinkTo(Text);
				UEdGraphPin* OtherText = Prints[Dice.Uniform(0, Prints.Num() - 1)]->FindPin(TEXT("InString"));
				if (OtherText->LinkedTo.IsEmpty() && Dice.Chance(50))
				{
					Value->MakeLinkTo(OtherText);
				}
			}
		}
		UK2Node_CallFunction* Lone = AddCall(Graph, TEXT("PrintString"), FIntPoint(Dice.Uniform(0, 2000), Dice.Uniform(0, 2000)));
		for (int32 Box = 0; Box < 3; ++Box)
		{
			FLayoutTestGraph::AddComment(Graph, Dice.Uniform(0, 2400), Dice.Uniform(0, 2400), Dice.Uniform(100, 1200), Dice.Uniform(100, 1200));
		}
		if (!bUserKnots)
		{
			return Graph;
		}
		TArray<TPair<UEdGraphPin*, UEdGraphPin*>> Wires;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			for (UEdGraphPin* Pin : Node->Pins)
			{
				for (int32 Link = 0; Pin->Direction == EGPD_Output && Link < Pin->LinkedTo.Num(); ++Link)
				{
					Wires.Add({Pin, Pin->LinkedTo[Link]});
				}
			}
		}
		for (const TPair<UEdGraphPin*, UEdGraphPin*>& Wire : Wires)
		{
			if (Dice.Chance(30))
			{
				ThreadThroughKnots(Graph, Wire.Key, Wire.Value, Dice.Uniform(1, 3), Dice);
			}
		}
		if (!Feeders.IsEmpty())
		{
			UK2Node_Knot* Loose = AddKnot(Graph, FIntPoint(Dice.Uniform(0, 2400), Dice.Uniform(0, 2400)));
			Feeders[0]->FindPin(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Loose->GetInputPin());
		}
		UK2Node_Knot* Loop = AddKnot(Graph, FIntPoint(Dice.Uniform(0, 2400), Dice.Uniform(0, 2400)));
		Lone->GetThenPin()->MakeLinkTo(Loop->GetInputPin());
		Loop->GetOutputPin()->MakeLinkTo(Lone->GetExecPin());
		return Graph;
	}

	bool IsKnot(const UEdGraphNode* Node)
	{
		return Node->IsA(UK2Node_Knot::StaticClass());
	}

	bool IsComment(const UEdGraphNode* Node)
	{
		return FOrlixAILayout::IsCommentNode(Node);
	}

	/** What each node's output pins are wired to, through knots: "Node.Pin -> Node.Pin" lines, sorted. */
	TArray<FString> WiringOf(const UEdGraph* Graph)
	{
		TArray<FString> Lines;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (IsKnot(Node) || IsComment(Node))
			{
				continue;
			}
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				if (Pin->Direction != EGPD_Output)
				{
					continue;
				}
				TArray<const UEdGraphPin*> Pending;
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					Pending.Add(Linked);
				}
				TSet<const UEdGraphNode*> Entered;
				while (!Pending.IsEmpty())
				{
					const UEdGraphPin* Linked = Pending.Pop();
					const UEdGraphNode* Owner = Linked->GetOwningNode();
					if (IsKnot(Owner))
					{
						if (!Entered.Contains(Owner))
						{
							Entered.Add(Owner);
							for (const UEdGraphPin* Onward : static_cast<const UK2Node_Knot*>(Owner)->GetOutputPin()->LinkedTo)
							{
								Pending.Add(Onward);
							}
						}
						continue;
					}
					Lines.Add(FString::Printf(TEXT("%s.%s -> %s.%s"), *Node->GetName(), *Pin->PinName.ToString(), *Owner->GetName(), *Linked->PinName.ToString()));
				}
			}
		}
		Lines.Sort();
		return Lines;
	}

	/** Where everything stands: nodes and comment boxes by name, knots (which a reroute makes anew) as a sorted list. */
	struct FLayoutSnapshot
	{
		TMap<FString, FString> Nodes;
		TArray<FString> Knots;

		explicit FLayoutSnapshot(const UEdGraph* Graph)
		{
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				const FString Rect = FString::Printf(TEXT("(%d, %d) %d x %d"), Node->NodePosX, Node->NodePosY, Node->NodeWidth, Node->NodeHeight);
				if (IsKnot(Node))
				{
					Knots.Add(Rect);
				}
				else
				{
					Nodes.Add(Node->GetName(), Rect);
				}
			}
			Knots.Sort();
		}
	};

	/** Every difference between two snapshots, one line each. */
	FString MovesBetween(const FLayoutSnapshot& Before, const FLayoutSnapshot& After)
	{
		FString Moves;
		for (const TPair<FString, FString>& Node : After.Nodes)
		{
			const FString* Was = Before.Nodes.Find(Node.Key);
			if (!Was || *Was != Node.Value)
			{
				Moves += FString::Printf(TEXT("%s: %s -> %s\n"), *Node.Key, Was ? **Was : TEXT("(new)"), *Node.Value);
			}
		}
		if (Before.Nodes.Num() != After.Nodes.Num())
		{
			Moves += FString::Printf(TEXT("%d nodes and boxes, then %d\n"), Before.Nodes.Num(), After.Nodes.Num());
		}
		if (Before.Knots != After.Knots)
		{
			Moves += FString::Printf(TEXT("knots: %s -> %s\n"), *FString::Join(Before.Knots, TEXT(" ")), *FString::Join(After.Knots, TEXT(" ")));
		}
		return Moves;
	}

	/** Pairs of nodes (knots included, comment boxes aside) whose estimated rectangles overlap. */
	FString OverlapsIn(const UEdGraph* Graph)
	{
		FString Overlaps;
		for (int32 First = 0; First < Graph->Nodes.Num(); ++First)
		{
			for (int32 Second = First + 1; Second < Graph->Nodes.Num(); ++Second)
			{
				const UEdGraphNode* A = Graph->Nodes[First];
				const UEdGraphNode* B = Graph->Nodes[Second];
				if (!IsComment(A) && !IsComment(B) && LayoutNodesOverlap(A, B))
				{
					Overlaps += FString::Printf(TEXT("%s / %s\n"), *A->GetName(), *B->GetName());
				}
			}
		}
		return Overlaps;
	}

	/** Pairs of linked components whose boxes (knots included) overlap. */
	FString OverlappingComponentsIn(const UEdGraph* Graph)
	{
		TArray<FOrlixAILayout::FRect> Boxes;
		TSet<UEdGraphNode*> Seen;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (IsComment(Node) || Seen.Contains(Node))
			{
				continue;
			}
			FOrlixAILayout::FRect Box{MAX_int32, MAX_int32, MIN_int32, MIN_int32};
			for (UEdGraphNode* Member : FOrlixAILayout::ExpandToSubgraph({Node}))
			{
				Seen.Add(Member);
				const FOrlixAILayout::FRect Rect = FOrlixAILayout::NodeRect(Member);
				Box = {FMath::Min(Box.MinX, Rect.MinX), FMath::Min(Box.MinY, Rect.MinY), FMath::Max(Box.MaxX, Rect.MaxX), FMath::Max(Box.MaxY, Rect.MaxY)};
			}
			Boxes.Add(Box);
		}
		FString Overlaps;
		for (int32 First = 0; First < Boxes.Num(); ++First)
		{
			for (int32 Second = First + 1; Second < Boxes.Num(); ++Second)
			{
				const FOrlixAILayout::FRect& A = Boxes[First];
				const FOrlixAILayout::FRect& B = Boxes[Second];
				if (A.MinX < B.MaxX && B.MinX < A.MaxX && A.MinY < B.MaxY && B.MinY < A.MaxY)
				{
					Overlaps += FString::Printf(TEXT("component %d (%d, %d) / component %d (%d, %d)\n"), First, A.MinX, A.MinY, Second, B.MinX, B.MinY);
				}
			}
		}
		return Overlaps;
	}

	/** Nodes, knots included, whose Y is off the 16-unit grid. */
	FString OffTheGridIn(const UEdGraph* Graph)
	{
		FString Off;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (!IsComment(Node) && Node->NodePosY % 16 != 0)
			{
				Off += FString::Printf(TEXT("%s at Y %d\n"), *Node->GetName(), Node->NodePosY);
			}
		}
		return Off;
	}

	/** What every formatting leaves: no node on another, components apart, the grid, and the wiring it found. */
	void ExpectFormatted(const UEdGraph* Graph, const TArray<FString>& Wiring)
	{
		EXPECT_EQ(OverlapsIn(Graph), FString());
		EXPECT_EQ(OverlappingComponentsIn(Graph), FString());
		EXPECT_EQ(OffTheGridIn(Graph), FString());
		EXPECT_EQ(WiringOf(Graph), Wiring);
	}

	struct FStabilityCase
	{
		bool bReroute;
		bool bGroup;
		bool bUserKnots;
		const char* Name;
		const char* Why;
	};

	class LayoutStabilityTest : public testing::TestWithParam<FStabilityCase>
	{
	protected:
		FLayoutTestGraph Test;
	};

	const FStabilityCase StabilityCases[] = {
		{false, false, false, "Plain", "Format Graph on plain graphs"},
		{false, false, true, "UserKnots", "Format Graph on graphs with knots a user placed"},
		{true, false, false, "Rerouted", "knots threaded on long wires"},
		{true, false, true, "ReroutedOverUserKnots", "the user's knots dissolved and threaded anew"},
		{false, true, false, "Grouped", "event chains framed in comment boxes"},
		{false, true, true, "GroupedOverUserKnots", "boxes framed through the user's knots"},
		{true, true, false, "ReroutedAndGrouped", "knots and boxes together"},
		{true, true, true, "ReroutedAndGroupedOverUserKnots", "knots and boxes together over the user's knots"},
	};
}

INSTANTIATE_TEST_SUITE_P(Corpus, LayoutStabilityTest, testing::ValuesIn(StabilityCases),
	[](const testing::TestParamInfo<FStabilityCase>& Info) { return std::string(Info.param.Name); });

TEST_P(LayoutStabilityTest, ASecondFormattingMovesNothingAndNoNodeEverOverlapsAnother)
{
	const FStabilityCase& Case = GetParam();
	SCOPED_TRACE(Case.Why);
	for (uint32 Seed = 1; Seed <= CorpusSeeds; ++Seed)
	{
		SCOPED_TRACE(testing::Message() << "seed " << Seed);
		UEdGraph* Graph = MakeHeapedGraph(Test, FString::Printf(TEXT("Corpus%u"), Seed), Seed, Case.bUserKnots);
		const TArray<FString> Wiring = WiringOf(Graph);

		FOrlixAILayout::FormatNodes(Graph, {}, Case.bReroute, Case.bGroup);
		ExpectFormatted(Graph, Wiring);
		const FLayoutSnapshot First(Graph);

		FOrlixAILayout::FormatNodes(Graph, {}, Case.bReroute, Case.bGroup);
		EXPECT_EQ(MovesBetween(First, FLayoutSnapshot(Graph)), FString()) << "the same formatting again";
		ExpectFormatted(Graph, Wiring);

		FOrlixAILayout::FormatNodes(Graph, {}, false, false);
		EXPECT_EQ(MovesBetween(First, FLayoutSnapshot(Graph)), FString()) << "Format Graph afterwards, knots and boxes left in place";

		// The layout tool on one event's nodes: its component is where formatting put it already.
		FOrlixAILayout::FormatNodes(Graph, {FindTestNode<UK2Node_CustomEvent>(Graph)}, Case.bReroute, Case.bGroup);
		EXPECT_EQ(MovesBetween(First, FLayoutSnapshot(Graph)), FString()) << "one component formatted again";
	}
}

TEST(LayoutPhasesTest, EachPhaseKeepsItsPromiseOnTheCorpus)
{
	FLayoutTestGraph Test;
	for (uint32 Seed = 1; Seed <= CorpusSeeds; ++Seed)
	{
		SCOPED_TRACE(testing::Message() << "seed " << Seed);
		UEdGraph* Graph = MakeHeapedGraph(Test, FString::Printf(TEXT("Phases%u"), Seed), Seed, false);
		TSet<UEdGraphNode*> Nodes;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (!IsComment(Node))
			{
				Nodes.Add(Node);
			}
		}

		// Layers: every node has one; a data node stands just left of its nearest consumer.
		FOrlixAILayout::FLayoutGraph Layout = FOrlixAILayout::BuildLayoutGraph(Nodes);
		FOrlixAILayout::AssignLayers(Layout);
		for (UEdGraphNode* Node : Layout.Nodes)
		{
			ASSERT_TRUE(Layout.Layer.Contains(Node));
			EXPECT_GE(Layout.Layer[Node], 0);
			if (!FOrlixAILayout::IsSpineNode(Node, EGraphLayoutProfile::K2Exec) && !Layout.Succ[Node].IsEmpty())
			{
				int32 Nearest = MAX_int32;
				for (UEdGraphNode* Consumer : Layout.Succ[Node])
				{
					Nearest = FMath::Min(Nearest, Layout.Layer[Consumer]);
				}
				EXPECT_TRUE(Nearest == 0 || Layout.Layer[Node] == Nearest - 1) << TCHAR_TO_UTF8(*Node->GetName());
			}
		}

		// Order: the places of each layer are 0 .. k - 1.
		FOrlixAILayout::OrderWithinLayers(Layout);
		TMap<int32, TArray<int32>> PlacesByLayer;
		for (UEdGraphNode* Node : Layout.Nodes)
		{
			PlacesByLayer.FindOrAdd(Layout.Layer[Node]).Add(Layout.Order[Node]);
		}
		for (TPair<int32, TArray<int32>>& Layer : PlacesByLayer)
		{
			Layer.Value.Sort();
			for (int32 Place = 0; Place < Layer.Value.Num(); ++Place)
			{
				EXPECT_EQ(Layer.Value[Place], Place) << "layer " << Layer.Key;
			}
		}

		// Coordinates: one X per layer, layers left to right at least 300 apart, no overlap, Y on the grid.
		FOrlixAILayout::AssignCoordinates(Layout);
		TMap<int32, int32> ColumnX;
		for (UEdGraphNode* Node : Layout.Nodes)
		{
			EXPECT_EQ(ColumnX.FindOrAdd(Layout.Layer[Node], Node->NodePosX), Node->NodePosX) << TCHAR_TO_UTF8(*Node->GetName());
		}
		ColumnX.KeySort([](int32 A, int32 B) { return A < B; });
		TOptional<int32> PreviousX;
		for (const TPair<int32, int32>& Column : ColumnX)
		{
			EXPECT_TRUE(!PreviousX || Column.Value >= *PreviousX + 300) << "layer " << Column.Key;
			PreviousX = Column.Value;
		}
		EXPECT_EQ(OverlapsIn(Graph), FString());
		EXPECT_EQ(OffTheGridIn(Graph), FString());

		// Formatting: the promises of every formatting, the wiring kept.
		const TArray<FString> Wiring = WiringOf(Graph);
		FOrlixAILayout::FormatNodes(Graph, {}, false, false);
		ExpectFormatted(Graph, Wiring);

		// Knots threaded on the formatted graph: each on the spot its wire's column kept free, none on a node.
		FOrlixAILayout::InsertReroutes(Graph, FOrlixAILayout::ExpandToSubgraph(Nodes));
		EXPECT_GT(CountNodesOf(Graph, UK2Node_Knot::StaticClass()), 0);
		ExpectFormatted(Graph, Wiring);
	}
}
