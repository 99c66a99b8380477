// The graph layout service on Blueprint-like graphs of real K2 nodes in a stand-in Blueprint:
//   GraphLayoutBench [benchmark flags]      runs the benchmarks and prints the figures of the laid-out graph
//   GraphLayoutBench --peers-graph=FILE     writes the 10,000-node graph in the Bench/peers JSON form and exits
#include "CoreMinimal.h"
#include "../Support/BenchEventGraph.h"
#include "../Support/BenchProject.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Knot.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAILayout.h"
#include "OrlixAIModule.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

using namespace OrlixBench;

namespace
{
	/** The editor modules and one Blueprint, made once for the program in a throw-away project. */
	class FBenchEditor
	{
	public:
		FBenchProject Project{"layout", {TEXT("AnimGraph")}};

		FBenchEditor()
		{
			UPackage* Package = CreatePackage(TEXT("/Game/BP_LayoutBench"));
			Blueprint = FKismetEditorUtilities::CreateBlueprint(AActor::StaticClass(), Package, TEXT("BP_LayoutBench"), BPTYPE_Normal,
				UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
		}
		UBlueprint* Blueprint = nullptr;
	};

	FBenchEditor& Editor()
	{
		static FBenchEditor Instance;
		return Instance;
	}

	/** The figures of a laid-out graph that the README records beside the times. */
	struct FLayoutFigures
	{
		int32 Knots = 0;
		int32 Comments = 0;
		int32 ExecEdges = 0;
		int32 LevelExecEdges = 0;
		int64 Crossings = 0;
		int32 ColumnOverlaps = 0;
	};

	/** Straight wires from output pin to input pin; two wires cross when their ends swap order between two columns. */
	FLayoutFigures MeasureLayout(const UEdGraph* Graph)
	{
		FLayoutFigures Figures;
		struct FWire
		{
			int64 FromX, ToX;
			double FromY, ToY;
		};
		TArray<FWire> Wires;
		TArray<const UEdGraphNode*> Placed;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			Figures.Knots += Node->IsA(UK2Node_Knot::StaticClass()) ? 1 : 0;
			Figures.Comments += Node->IsA(UEdGraphNode_Comment::StaticClass()) ? 1 : 0;
			if (Node->IsA(UEdGraphNode_Comment::StaticClass()))
			{
				continue;
			}
			// Knots count too: each stands on the place its column keeps free for its wire.
			Placed.Add(Node);
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				if (Pin->Direction != EGPD_Output)
				{
					continue;
				}
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					const UEdGraphNode* Target = Linked->GetOwningNode();
					const double FromY = Node->NodePosY + FOrlixAILayout::PinOffsetY(Node, Pin);
					const double ToY = Target->NodePosY + FOrlixAILayout::PinOffsetY(Target, Linked);
					if (Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec)
					{
						++Figures.ExecEdges;
						Figures.LevelExecEdges += FMath::Abs(FromY - ToY) <= 8.0 ? 1 : 0;
					}
					Wires.Add({Node->NodePosX, Target->NodePosX, FromY, ToY});
				}
			}
		}
		// Crossings between wires that start in the same column and end in the same column.
		TMap<TPair<int64, int64>, TArray<int32>> Bundles;
		for (int32 Index = 0; Index < Wires.Num(); ++Index)
		{
			Bundles.FindOrAdd(TPair<int64, int64>{Wires[Index].FromX, Wires[Index].ToX}).Add(Index);
		}
		for (const TPair<TPair<int64, int64>, TArray<int32>>& Bundle : Bundles)
		{
			for (int32 First = 0; First < Bundle.Value.Num(); ++First)
			{
				for (int32 Second = First + 1; Second < Bundle.Value.Num(); ++Second)
				{
					const FWire& A = Wires[Bundle.Value[First]];
					const FWire& B = Wires[Bundle.Value[Second]];
					Figures.Crossings += (A.FromY - B.FromY) * (A.ToY - B.ToY) < 0 ? 1 : 0;
				}
			}
		}
		// Overlaps of nodes in one column.
		TMap<int32, TArray<const UEdGraphNode*>> Columns;
		for (const UEdGraphNode* Node : Placed)
		{
			Columns.FindOrAdd(Node->NodePosX).Add(Node);
		}
		for (TPair<int32, TArray<const UEdGraphNode*>>& Column : Columns)
		{
			Column.Value.Sort([](const UEdGraphNode& A, const UEdGraphNode& B) { return A.NodePosY < B.NodePosY; });
			for (int32 Index = 1; Index < Column.Value.Num(); ++Index)
			{
				Figures.ColumnOverlaps += FOrlixAILayout::NodeRect(Column.Value[Index - 1]).MaxY > Column.Value[Index]->NodePosY ? 1 : 0;
			}
		}
		return Figures;
	}

	void BM_FormatNodesPipeline(benchmark::State& State)
	{
		UBlueprint* Blueprint = Editor().Blueprint;
		UEdGraph* Graph = nullptr;
		for (auto _ : State)
		{
			State.PauseTiming();
			Graph = MakeBenchGraph(Blueprint, static_cast<int32>(State.range(0)), 1);
			State.ResumeTiming();
			FOrlixAILayout::FormatNodes(Graph, {}, State.range(1) != 0, State.range(1) != 0);
		}
		const FLayoutFigures Figures = MeasureLayout(Graph);
		State.counters["knots"] = Figures.Knots;
		State.counters["comments"] = Figures.Comments;
		State.counters["level_exec_share"] = Figures.ExecEdges > 0 ? double(Figures.LevelExecEdges) / Figures.ExecEdges : 0.0;
		State.counters["crossings"] = static_cast<double>(Figures.Crossings);
		State.counters["column_overlaps"] = Figures.ColumnOverlaps;
	}
	// Second argument: knots and comment groups on (the timed pipeline) or off (layout alone).
	BENCHMARK(BM_FormatNodesPipeline)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(5);

	void BM_FormatGraphCommand(benchmark::State& State)
	{
		UBlueprint* Blueprint = Editor().Blueprint;
		for (auto _ : State)
		{
			State.PauseTiming();
			UEdGraph* Graph = MakeBenchGraph(Blueprint, static_cast<int32>(State.range(0)), 2);
			State.ResumeTiming();
			FOrlixAIModule::FormatFocusedGraph(Graph);
		}
	}
	BENCHMARK(BM_FormatGraphCommand)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(20);

	void BM_PlaceOneNewNode(benchmark::State& State)
	{
		UBlueprint* Blueprint = Editor().Blueprint;
		UEdGraph* Graph = MakeBenchGraph(Blueprint, static_cast<int32>(State.range(0)), 3);
		FOrlixAILayout::FormatNodes(Graph, {}, false, false);
		UFunction* Print = BenchFunction(TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString"));
		UEdGraphNode* Anchor = Graph->Nodes[Graph->Nodes.Num() / 2];
		UEdGraphPin* AnchorOut = Anchor->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output);
		for (auto _ : State)
		{
			State.PauseTiming();
			UK2Node_CallFunction* New = BenchCall(Graph, Print);
			if (AnchorOut)
			{
				AnchorOut->BreakAllPinLinks();
				AnchorOut->MakeLinkTo(New->GetExecPin());
			}
			State.ResumeTiming();
			FOrlixAILayout::PlaceNewNodes(Graph, {New}, nullptr, false);
		}
	}
	BENCHMARK(BM_PlaceOneNewNode)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(50);

	/** The graph in the peers' form: vertices [width, height, rank, order], edges [from, to, from pin, to pin, primary]. */
	int WritePeersGraph(const char* Path)
	{
		UEdGraph* Graph = MakeBenchGraph(Editor().Blueprint, 10000, 1);
		TSet<UEdGraphNode*> Nodes;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			Nodes.Add(Node);
		}
		FOrlixAILayout::FLayoutGraph Layout = FOrlixAILayout::BuildLayoutGraph(Nodes);
		FOrlixAILayout::AssignLayers(Layout);
		FOrlixAILayout::OrderWithinLayers(Layout);
		FOrlixAILayout::FSolverInputs Inputs;
		FOrlixAILayout::BuildSolverInputs(Layout, Inputs);
		nlohmann::json Json{{"name", "blueprint-graph-10000"}, {"vertices", nlohmann::json::array()}, {"edges", nlohmann::json::array()}};
		for (UEdGraphNode* Node : Layout.Nodes)
		{
			const FNodeSize& Size = Layout.Size[Node];
			Json["vertices"].push_back({Size.Width, Size.Height, Layout.Layer[Node], Layout.Order[Node]});
		}
		for (const FLayeredLayout::FCoreEdge& Edge : Inputs.Layout.Edges)
		{
			Json["edges"].push_back({Edge.From, Edge.To, Edge.FromPortY, Edge.ToPortY, Edge.bPrimary ? 1 : 0});
		}
		std::ofstream(Path) << Json.dump();
		return 0;
	}
}

int main(int Argc, char** Argv)
{
	// Freed memory stays in the process, as with the engine's allocator (see Bench/README.md).
	mallopt(M_MMAP_THRESHOLD, 1 << 30);
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	const std::string PeersFlag = "--peers-graph=";
	if (Argc > 1 && std::string(Argv[1]).rfind(PeersFlag, 0) == 0)
	{
		return WritePeersGraph(Argv[1] + PeersFlag.size());
	}
	benchmark::Initialize(&Argc, Argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
