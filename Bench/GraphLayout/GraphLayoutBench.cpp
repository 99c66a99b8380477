// The graph layout service on Blueprint-like graphs of real K2 nodes in a stand-in Blueprint:
//   GraphLayoutBench [benchmark flags]      runs the benchmarks and prints the figures of the laid-out graph
//   GraphLayoutBench --peers-graph=FILE     writes the 10,000-node graph in the Bench/peers JSON form and exits
#include "CoreMinimal.h"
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
#include <unistd.h>

namespace
{
	/** A small deterministic generator, so every copy of the graph is the same graph. */
	class FBenchRandom
	{
	public:
		explicit FBenchRandom(uint32 Seed) : State(Seed) {}
		int32 Uniform(int32 Min, int32 Max)
		{
			State = State * 1664525u + 1013904223u;
			return Min + static_cast<int32>((State >> 8) % static_cast<uint32>(Max - Min + 1));
		}
		bool Chance(int32 Percent) { return Uniform(0, 99) < Percent; }

	private:
		uint32 State;
	};

	UFunction* BenchFunction(const TCHAR* ClassPath, const TCHAR* Name)
	{
		UClass* Owner = FindObject<UClass>(nullptr, ClassPath);
		return Owner ? Owner->FindFunctionByName(Name) : nullptr;
	}

	template <typename NodeType>
	NodeType* BenchNode(UEdGraph* Graph)
	{
		FGraphNodeCreator<NodeType> Creator(*Graph);
		NodeType* Node = Creator.CreateNode(false);
		return Node;
	}

	UK2Node_CallFunction* BenchCall(UEdGraph* Graph, UFunction* Function)
	{
		FGraphNodeCreator<UK2Node_CallFunction> Creator(*Graph);
		UK2Node_CallFunction* Call = Creator.CreateNode(false);
		Call->SetFromFunction(Function);
		Creator.Finalize();
		return Call;
	}

	/**
	 * Events with execution chains of 4-40 nodes (Print String, and Branches that fork and merge back), loops
	 * back to an earlier branch, and pure Append feeders (some fed by further Appends) into the strings printed.
	 * Each event's nodes stand roughly in a band of their own, as a user leaves them: columns in creation order.
	 */
	UEdGraph* MakeBenchGraph(UBlueprint* Blueprint, int32 NumNodes, uint32 Seed)
	{
		static int32 Made = 0;
		UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, FName(*FString::Printf(TEXT("Bench%d"), Made++)), UEdGraph::StaticClass(),
			UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddUbergraphPage(Blueprint, Graph);
		UFunction* Print = BenchFunction(TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString"));
		UFunction* Append = BenchFunction(TEXT("/Script/Engine.KismetStringLibrary"), TEXT("Concat_StrStr"));
		check(Print && Append);
		FBenchRandom Random(Seed);
		int32 Events = 0;
		constexpr int32 BandHeight = 1200;
		auto PlaceInBand = [&Events](UEdGraphNode* Node, int32 Column, int32 Row)
		{
			Node->NodePosX = Column * 300;
			Node->NodePosY = Events * BandHeight + Row * 150;
		};
		while (Graph->Nodes.Num() < NumNodes)
		{
			FGraphNodeCreator<UK2Node_CustomEvent> EventCreator(*Graph);
			UK2Node_CustomEvent* Event = EventCreator.CreateNode(false);
			Event->CustomFunctionName = FName(*FString::Printf(TEXT("Handler%d"), Events));
			EventCreator.Finalize();
			PlaceInBand(Event, 0, 0);
			UEdGraphPin* Tail = Event->FindPinChecked(UEdGraphSchema_K2::PN_Then);
			TArray<UK2Node_IfThenElse*> OpenBranches;
			TArray<UK2Node_IfThenElse*> ChainBranches;
			TArray<UK2Node_CallFunction*> Prints;
			const int32 Length = Random.Uniform(4, 40);
			for (int32 Step = 0; Step < Length && Graph->Nodes.Num() < NumNodes; ++Step)
			{
				UEdGraphNode* Node = nullptr;
				UEdGraphPin* Next = nullptr;
				if (Random.Chance(15))
				{
					FGraphNodeCreator<UK2Node_IfThenElse> Creator(*Graph);
					UK2Node_IfThenElse* Branch = Creator.CreateNode(false);
					Creator.Finalize();
					OpenBranches.Add(Branch);
					ChainBranches.Add(Branch);
					Node = Branch;
					Next = Branch->GetThenPin();
				}
				else
				{
					UK2Node_CallFunction* Call = BenchCall(Graph, Print);
					Prints.Add(Call);
					Node = Call;
					Next = Call->GetThenPin();
				}
				PlaceInBand(Node, Step + 1, Step % 3);
				UEdGraphPin* Execute = Node->FindPinChecked(UEdGraphSchema_K2::PN_Execute);
				Tail->MakeLinkTo(Execute);
				if (!OpenBranches.IsEmpty() && OpenBranches.Last() != Node && Random.Chance(30))
				{
					// The other way of a branch joins the chain again.
					OpenBranches.Pop()->GetElsePin()->MakeLinkTo(Execute);
				}
				else if (ChainBranches.Num() > 1 && Random.Chance(4))
				{
					UK2Node_IfThenElse* Earlier = ChainBranches[Random.Uniform(0, ChainBranches.Num() - 2)];
					if (Earlier->GetElsePin()->LinkedTo.IsEmpty())
					{
						// A loop back to an earlier branch of the chain.
						Earlier->GetElsePin()->MakeLinkTo(Execute);
					}
				}
				Tail = Next;
			}
			++Events;
			for (UK2Node_CallFunction* Consumer : Prints)
			{
				if (Graph->Nodes.Num() >= NumNodes || !Random.Chance(60))
				{
					continue;
				}
				UK2Node_CallFunction* Feeder = BenchCall(Graph, Append);
				Feeder->NodePosX = Consumer->NodePosX - 150;
				Feeder->NodePosY = Consumer->NodePosY + 400;
				Feeder->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Consumer->FindPinChecked(TEXT("InString")));
				if (Random.Chance(35) && Graph->Nodes.Num() < NumNodes)
				{
					UK2Node_CallFunction* Input = BenchCall(Graph, Append);
					Input->NodePosX = Feeder->NodePosX - 150;
					Input->NodePosY = Feeder->NodePosY + 150;
					Input->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Feeder->FindPinChecked(TEXT("A")));
				}
			}
		}
		return Graph;
	}

	/** The editor modules and one Blueprint, made once for the program in a throw-away project. */
	class FBenchEditor
	{
	public:
		FBenchEditor()
		{
			char Folder[] = "/tmp/orlix-layout-bench-XXXXXX";
			Root = mkdtemp(Folder);
			setenv("HOME", Root.c_str(), 1);
			FPaths::SetProjectFilePath(FString((Root + "/Bench.uproject").c_str()));
			FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
			ProcessNewlyLoadedUObjects();
			FModuleManager::Get().LoadModuleChecked(TEXT("AssetRegistry"));
			FModuleManager::Get().LoadModuleChecked(TEXT("UnrealEd"));
			FModuleManager::Get().LoadModuleChecked(TEXT("AnimGraph"));
			UPackage* Package = CreatePackage(TEXT("/Game/BP_LayoutBench"));
			Blueprint = FKismetEditorUtilities::CreateBlueprint(AActor::StaticClass(), Package, TEXT("BP_LayoutBench"), BPTYPE_Normal,
				UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
		}
		~FBenchEditor() { std::system(("rm -rf " + Root).c_str()); }

		std::string Root;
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
			const bool bKnot = Node->IsA(UK2Node_Knot::StaticClass());
			Figures.Knots += bKnot ? 1 : 0;
			Figures.Comments += Node->IsA(UEdGraphNode_Comment::StaticClass()) ? 1 : 0;
			if (Node->IsA(UEdGraphNode_Comment::StaticClass()))
			{
				continue;
			}
			if (!bKnot)
			{
				// Knots stand on their wire's line, not in the solver's free places: they are left out here.
				Placed.Add(Node);
			}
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
