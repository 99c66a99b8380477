// The graph layout service on Blueprint-like graphs of real K2 nodes in a stand-in Blueprint:
//   GraphLayoutBench [benchmark flags]      runs the benchmarks and prints the figures of the laid-out graph
//   GraphLayoutBench --peers-graph=FILE [--peers-layouts=DIR] [--peers-nodes=N] [--peers-seed=S] [--peers-varied]
//                                           writes the event graph of N nodes (default 10,000) made from seed S (default
//                                           1), the benchmarks' or (varied) MakeVariedBenchGraph's, in the Bench/peers
//                                           JSON form and exits; with DIR, also what the pipeline makes of it (knots and
//                                           groups off and on) as layouts that `LayoutPeers score DIR` scores beside the
//                                           peers'
#include "CoreMinimal.h"
#include "../Support/BenchEventGraph.h"
#include "../Support/BenchProject.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Editor/Transactor.h"
#include "HttpServerRequest.h"
#include "HttpServerResponse.h"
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
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <regex>
#include <string>
#include <time.h>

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
		/** Width over height of the box around every node, knot and comment box. */
		double Aspect = 0.0;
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
		FOrlixAILayout::FRect Bounds{MAX_int32, MAX_int32, MIN_int32, MIN_int32};
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			const FOrlixAILayout::FRect Rect = FOrlixAILayout::NodeRect(Node);
			Bounds = {FMath::Min(Bounds.MinX, Rect.MinX), FMath::Min(Bounds.MinY, Rect.MinY), FMath::Max(Bounds.MaxX, Rect.MaxX), FMath::Max(Bounds.MaxY, Rect.MaxY)};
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
		Figures.Aspect = double(int64(Bounds.MaxX) - Bounds.MinX) / double(FMath::Max<int64>(int64(Bounds.MaxY) - Bounds.MinY, 1));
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

	/** A hash of every node's name, class and place (knots and comment boxes too), to show that two builds lay out alike. */
	std::string PlacesHash(const UEdGraph* Graph)
	{
		uint64 Hash = 14695981039346656037ull;
		const auto Mix = [&Hash](const FString& Text) {
			for (const TCHAR Char : Text)
			{
				Hash = (Hash ^ static_cast<uint64>(Char)) * 1099511628211ull;
			}
		};
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			Mix(FString::Printf(TEXT("%s %s %d %d %d %d;"), *Node->GetName(), *Node->GetClass()->GetName(), Node->NodePosX, Node->NodePosY,
				Node->NodeWidth, Node->NodeHeight));
		}
		char Text[17];
		std::snprintf(Text, sizeof(Text), "%016llx", static_cast<unsigned long long>(Hash));
		return Text;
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
		State.counters["aspect"] = Figures.Aspect;
		State.SetLabel(PlacesHash(Graph));
	}
	// Second argument: knots and comment groups on (the timed pipeline) or off (layout alone). The 100,000-node graph
	// runs twice only: every run keeps its graph.
	BENCHMARK(BM_FormatNodesPipeline)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(5);
	BENCHMARK(BM_FormatNodesPipeline)->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(2);

	/** CPU time of this thread, for the first call of a benchmark (cold caches, fresh allocator pages). */
	double ThreadCpuMs()
	{
		timespec Now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
		return Now.tv_sec * 1e3 + Now.tv_nsec / 1e6;
	}

	/** A Blueprint of its own under "/Temp/" (never saved) holding one fresh event graph, as a user's Blueprint holds it. */
	UEdGraph* MakeToolBenchGraph(int32 NumNodes, uint32 Seed)
	{
		Editor();
		static int32 Made = 0;
		const FString Name = FString::Printf(TEXT("BP_LayoutTool%d"), Made++);
		UPackage* Package = CreatePackage(*(TEXT("/Temp/Bench/") + Name));
		UBlueprint* Blueprint = FKismetEditorUtilities::CreateBlueprint(AActor::StaticClass(), Package, FName(*Name), BPTYPE_Normal,
			UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
		return MakeBenchGraph(Blueprint, NumNodes, Seed);
	}

	/** The undo buffer is emptied between runs (untimed), so each run's step is the only one held. */
	void ResetUndoBuffer()
	{
		if (GEditor && GEditor->Trans)
		{
			GEditor->Trans->Reset(FText::FromString(TEXT("Bench")));
		}
	}

	/** Objects the last undo step recorded: every node of the graph, so that one undo gives them all back. */
	double LastUndoRecords()
	{
		const int32 Length = GEditor && GEditor->Trans ? GEditor->Trans->GetQueueLength() : 0;
		const FTransaction* Last = Length > 0 ? GEditor->Trans->GetTransaction(Length - 1) : nullptr;
		return Last ? Last->GetRecordCount() : 0.0;
	}

	void BM_FormatGraphCommand(benchmark::State& State)
	{
		double FirstMs = -1.0;
		for (auto _ : State)
		{
			State.PauseTiming();
			ResetUndoBuffer();
			UEdGraph* Graph = MakeToolBenchGraph(static_cast<int32>(State.range(0)), static_cast<uint32>(State.range(1)));
			State.ResumeTiming();
			const double Start = ThreadCpuMs();
			FOrlixAIModule::FormatFocusedGraph(Graph);
			FirstMs = FirstMs < 0.0 ? ThreadCpuMs() - Start : FirstMs;
			State.PauseTiming();
			State.SetLabel(PlacesHash(Graph));
			State.ResumeTiming();
		}
		State.counters["first_call_ms"] = FirstMs;
		State.counters["undo_records"] = LastUndoRecords();

	}
	// Second argument: the generator's seed; the 10,000-node graph is the one written for the peers.
	BENCHMARK(BM_FormatGraphCommand)->Args({500, 2})->Unit(benchmark::kMillisecond)->Iterations(20);
	BENCHMARK(BM_FormatGraphCommand)->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(5);

	/** layout_graph through its handler on the game thread, as the tool server calls it: the undo step, the marks, the layout, the reply. */
	void BM_LayoutGraphTool(benchmark::State& State)
	{
		static FOrlixAIModule Module;
		const bool bKnotsAndGroups = State.range(1) != 0;
		double FirstMs = -1.0;
		std::string Failure;
		for (auto _ : State)
		{
			State.PauseTiming();
			ResetUndoBuffer();
			UEdGraph* Graph = MakeToolBenchGraph(static_cast<int32>(State.range(0)), 1);
			TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
			Args->SetStringField(TEXT("blueprint"), FBlueprintEditorUtils::FindBlueprintForGraph(Graph)->GetPathName());
			Args->SetStringField(TEXT("graph"), Graph->GetName());
			Args->SetBoolField(TEXT("reroute"), bKnotsAndGroups);
			Args->SetBoolField(TEXT("group"), bKnotsAndGroups);
			FString Body;
			FJsonSerializer::Serialize(Args, TJsonWriterFactory<>::Create(&Body));
			const FTCHARToUTF8 Utf8(*Body);
			FHttpServerRequest Request;
			Request.Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
			State.ResumeTiming();
			const double Start = ThreadCpuMs();
			Module.HandleLayoutGraph(Request, [&Failure](TUniquePtr<FHttpServerResponse>&& Response) {
				const std::string Reply(reinterpret_cast<const char*>(Response->Body.GetData()), Response->Body.Num());
				Failure = std::regex_search(Reply, std::regex("\"success\"\\s*:\\s*true")) ? Failure : Reply;
			});
			FirstMs = FirstMs < 0.0 ? ThreadCpuMs() - Start : FirstMs;
			State.PauseTiming();
			State.SetLabel(PlacesHash(Graph));
			State.ResumeTiming();
		}
		if (!Failure.empty())
		{
			State.SkipWithError(("layout_graph replied " + Failure).c_str());
		}
		State.counters["first_call_ms"] = FirstMs;
		State.counters["undo_records"] = LastUndoRecords();

	}
	// Second argument: knots and comment groups on or off.
	BENCHMARK(BM_LayoutGraphTool)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(5);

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

	/** The (node, pin) places of a pin among a graph's nodes, so that a wire of one copy of the graph is found in another. */
	TPair<int32, int32> PinPlace(const UEdGraph* Graph, const UEdGraphPin* Pin)
	{
		const UEdGraphNode* Node = Pin->GetOwningNode();
		return {Graph->Nodes.IndexOfByKey(Node), Node->Pins.IndexOfByKey(Pin)};
	}

	/** The knots a wire from From to To runs through after formatting, from From on; empty for a direct link. */
	bool KnotsBetween(const UEdGraphPin* From, const UEdGraphPin* To, TArray<const UEdGraphNode*>& OutKnots)
	{
		for (const UEdGraphPin* Linked : From->LinkedTo)
		{
			if (Linked == To)
			{
				return true;
			}
			const UEdGraphNode* Owner = Linked->GetOwningNode();
			if (Owner->IsA(UK2Node_Knot::StaticClass()) && !OutKnots.Contains(Owner))
			{
				OutKnots.Add(Owner);
				if (KnotsBetween(static_cast<const UK2Node_Knot*>(Owner)->GetOutputPin(), To, OutKnots))
				{
					return true;
				}
				OutKnots.Pop();
			}
		}
		return false;
	}

	/**
	 * The event graph in the peers' form (vertices [width, height, rank, order] in the layout's graph order, edges
	 * [from, to, from pin, to pin, primary] as the solver gets them), and, with a layouts folder, what the pipeline makes
	 * of fresh copies of it, knots and groups off and on, as layouts the peers' score reads: node corners, and every
	 * wire from its output pin through its knots to its input pin. The graph is named blueprint-graph-N (varied-graph-N),
	 * with -sS after it for a seed other than 1.
	 */
	int WritePeersFiles(const std::string& GraphPath, const std::string& LayoutDir, int32 NumNodes, uint32 Seed, bool bVaried)
	{
		const std::string Name = std::string(bVaried ? "varied" : "blueprint") + "-graph-" + std::to_string(NumNodes) + (Seed == 1 ? "" : "-s" + std::to_string(Seed));
		const auto MakeGraph = [NumNodes, Seed, bVaried] {
			return bVaried ? MakeVariedBenchGraph(Editor().Blueprint, NumNodes, Seed) : MakeBenchGraph(Editor().Blueprint, NumNodes, Seed);
		};
		UEdGraph* Graph = MakeGraph();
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
		nlohmann::json Json{{"name", Name}, {"vertices", nlohmann::json::array()}, {"edges", nlohmann::json::array()}};
		for (UEdGraphNode* Node : Layout.Nodes)
		{
			const FNodeSize& Size = Layout.Size[Node];
			Json["vertices"].push_back({Size.Width, Size.Height, Layout.Layer[Node], Layout.Order[Node]});
		}
		for (const FLayeredLayout::FCoreEdge& Edge : Inputs.Layout.Edges)
		{
			Json["edges"].push_back({Edge.From, Edge.To, Edge.FromPortY, Edge.ToPortY, Edge.bPrimary ? 1 : 0});
		}
		std::ofstream(GraphPath) << Json.dump();
		if (LayoutDir.empty())
		{
			return 0;
		}
		for (const bool bKnotsAndGroups : {false, true})
		{
			UEdGraph* Copy = MakeGraph();
			const auto Begin = std::chrono::steady_clock::now();
			FOrlixAILayout::FormatNodes(Copy, {}, bKnotsAndGroups, bKnotsAndGroups);
			const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Begin).count();
			nlohmann::json Out{{"graph", Name}, {"engine", "ours"}, {"mode", bKnotsAndGroups ? "pipeline, knots and groups" : "pipeline"},
				{"ms", Ms}, {"nodes", nlohmann::json::array()}, {"edges", nlohmann::json::array()}};
			const auto NodeOf = [&](const UEdGraphNode* Node) { return Copy->Nodes[Graph->Nodes.IndexOfByKey(Node)].Get(); };
			for (const UEdGraphNode* Node : Layout.Nodes)
			{
				Out["nodes"].push_back({NodeOf(Node)->NodePosX, NodeOf(Node)->NodePosY});
			}
			for (const TPair<UEdGraphPin*, UEdGraphPin*>& Pins : Inputs.EdgePins)
			{
				const TPair<int32, int32> FromPlace = PinPlace(Graph, Pins.Key);
				const TPair<int32, int32> ToPlace = PinPlace(Graph, Pins.Value);
				const UEdGraphNode* From = Copy->Nodes[FromPlace.Key];
				const UEdGraphNode* To = Copy->Nodes[ToPlace.Key];
				const UEdGraphPin* FromPin = From->Pins[FromPlace.Value];
				const UEdGraphPin* ToPin = To->Pins[ToPlace.Value];
				nlohmann::json Points{From->NodePosX + FOrlixAILayout::EstimateNodeSize(From).Width, From->NodePosY + FOrlixAILayout::PinOffsetY(From, FromPin)};
				TArray<const UEdGraphNode*> Knots;
				KnotsBetween(FromPin, ToPin, Knots);
				for (const UEdGraphNode* Knot : Knots)
				{
					Points.push_back(Knot->NodePosX + 8);
					Points.push_back(Knot->NodePosY + 8);
				}
				Points.push_back(To->NodePosX);
				Points.push_back(To->NodePosY + FOrlixAILayout::PinOffsetY(To, ToPin));
				Out["edges"].push_back(Points);
			}
			std::ofstream(LayoutDir + "/" + Name + ".ours-" + (bKnotsAndGroups ? "pipeline-knots" : "pipeline") + ".layout.json") << Out.dump();
		}
		return 0;
	}
}

int main(int Argc, char** Argv)
{
	// Freed memory stays in the process, as with the engine's allocator (see Bench/README.md).
	mallopt(M_MMAP_THRESHOLD, 1 << 30);
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	// The tools' own switch that keeps them from saving, on top of "/Temp/" never being saved.
	setenv("ORLIXAI_EVAL_ALLOW", "1", 1);
	const std::string PeersFlag = "--peers-graph=";
	if (Argc > 1 && std::string(Argv[1]).rfind(PeersFlag, 0) == 0)
	{
		std::string LayoutDir;
		int32 NumNodes = 10000;
		uint32 Seed = 1;
		bool bVaried = false;
		for (int Arg = 2; Arg < Argc; ++Arg)
		{
			const std::string Flag = Argv[Arg];
			const auto ValueOf = [&Flag](const std::string& Name) { return Flag.rfind(Name, 0) == 0 ? Flag.substr(Name.size()) : std::string(); };
			if (!ValueOf("--peers-layouts=").empty())
			{
				LayoutDir = ValueOf("--peers-layouts=");
			}
			else if (!ValueOf("--peers-nodes=").empty())
			{
				NumNodes = std::atoi(ValueOf("--peers-nodes=").c_str());
			}
			else if (!ValueOf("--peers-seed=").empty())
			{
				Seed = static_cast<uint32>(std::atoi(ValueOf("--peers-seed=").c_str()));
			}
			bVaried |= Flag == "--peers-varied";
		}
		return WritePeersFiles(Argv[1] + PeersFlag.size(), LayoutDir, NumNodes, Seed, bVaried);
	}
	benchmark::Initialize(&Argc, Argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
