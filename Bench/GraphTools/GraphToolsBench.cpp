// The graph tools on a 1,000-node event graph of real K2 nodes (events with chains, branches, feeders):
// export_t3d of the whole graph through its handler, and inject_t3d of that text, its GUIDs as placeholders, into
// another Blueprint's graph: the import steps up to placement, and the whole handler with compile; describe_graph of
// the graph, search_nodes over the whole action database, insert_node of a Print String wired into the graph and an
// edit_graph batch of 50 connects. The Blueprints live under "/Temp/" and saving is switched off, so nothing is saved.
#include "CoreMinimal.h"
#include "../Support/BenchEventGraph.h"
#include "Dom/JsonObject.h"
#include "EdGraphUtilities.h"
#include "Editor.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "GraphTools/OrlixAIT3DRecord.h"
#include "HttpServerRequest.h"
#include "HttpServerResponse.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "K2Node_CallFunction.h"
#include "ScopedTransaction.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Package.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <malloc.h>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
	constexpr int32 BenchNodeCount = 1000;

	/**
	 * A new Blueprint under "/Temp/Bench/" named Prefix and a number of this process, so that the runs of a repeated
	 * benchmark never make a Blueprint in the package of another.
	 */
	UBlueprint* MakeTempBlueprint(const TCHAR* Prefix)
	{
		static int32 NumMade = 0;
		const FString Name = FString::Printf(TEXT("%s%d"), Prefix, NumMade++);
		UPackage* Package = CreatePackage(*(TEXT("/Temp/Bench/") + Name));
		return FKismetEditorUtilities::CreateBlueprint(AActor::StaticClass(), Package, FName(*Name), BPTYPE_Normal, UBlueprint::StaticClass(),
			UBlueprintGeneratedClass::StaticClass());
	}

	/** The editor modules, the source Blueprint with its graph and that graph's node text with placeholders, made once. */
	class FGraphToolsBenchEditor
	{
	public:
		FGraphToolsBenchEditor()
		{
			char Folder[] = "/tmp/orlix-graphtools-bench-XXXXXX";
			Root = mkdtemp(Folder);
			setenv("HOME", Root.c_str(), 1);
			// The tools' own switch that keeps them from saving, on top of "/Temp/" never being saved.
			setenv("ORLIXAI_EVAL_ALLOW", "1", 1);
			FPaths::SetProjectFilePath(FString((Root + "/Bench.uproject").c_str()));
			FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
			ProcessNewlyLoadedUObjects();
			FModuleManager::Get().LoadModuleChecked(TEXT("AssetRegistry"));
			FModuleManager::Get().LoadModuleChecked(TEXT("UnrealEd"));
			FModuleManager::Get().LoadModuleChecked(TEXT("AnimGraph"));
			Source = MakeTempBlueprint(TEXT("BP_ExportSource"));
			SourceGraph = OrlixBench::MakeBenchGraph(Source, BenchNodeCount, 1);
			TSet<UObject*> Nodes;
			for (UEdGraphNode* Node : SourceGraph->Nodes)
			{
				Nodes.Add(Node);
			}
			FString Exported;
			FEdGraphUtilities::ExportNodesToText(Nodes, Exported);
			// The model writes placeholders where GUIDs go; the all-zero persistent ids stay.
			const std::regex Guid("\\b(?!0{32}\\b)[0-9A-F]{32}\\b");
			ModelText = UTF8_TO_TCHAR(std::regex_replace(std::string(TCHAR_TO_UTF8(*Exported)), Guid, "LINK_$&").c_str());
		}
		~FGraphToolsBenchEditor() { std::system(("rm -rf " + Root).c_str()); }

		std::string Root;
		UBlueprint* Source = nullptr;
		UEdGraph* SourceGraph = nullptr;
		FString ModelText;
		FOrlixAIModule Module;
	};

	FGraphToolsBenchEditor& Editor()
	{
		static FGraphToolsBenchEditor Instance;
		return Instance;
	}

	/** Runs a tool handler on this (the game) thread with Args as its body; the reply's length, so the work is kept. */
	int64 CallHandler(FOrlixAIModule::FToolHandler Handler, const TSharedRef<FJsonObject>& Args)
	{
		FString Body;
		FJsonSerializer::Serialize(Args, TJsonWriterFactory<>::Create(&Body));
		const FTCHARToUTF8 Utf8(*Body);
		FHttpServerRequest Request;
		Request.Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
		int64 ReplyLength = 0;
		(Editor().Module.*Handler)(Request, [&ReplyLength](TUniquePtr<FHttpServerResponse>&& Response) { ReplyLength = Response->Body.Num(); });
		return ReplyLength;
	}

	/** "blueprint" and "graph" naming Graph, as the model passes them. */
	TSharedRef<FJsonObject> GraphArgs(const UBlueprint* Blueprint, const UEdGraph* Graph)
	{
		TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("blueprint"), Blueprint->GetPathName());
		Args->SetStringField(TEXT("graph"), Graph->GetName());
		return Args;
	}

	void BM_ExportT3DWholeGraph(benchmark::State& State)
	{
		TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("blueprint"), Editor().Source->GetPathName());
		Args->SetStringField(TEXT("graph"), Editor().SourceGraph->GetName());
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(CallHandler(&FOrlixAIModule::HandleExportT3D, Args));
		}
	}
	BENCHMARK(BM_ExportT3DWholeGraph)->Unit(benchmark::kMillisecond)->Iterations(20);

	/** CPU time of this thread, in ms. */
	double ThreadCpuMs()
	{
		timespec Now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
		return Now.tv_sec * 1e3 + Now.tv_nsec / 1e6;
	}

	/** Pages this process has touched for the first time so far (minor page faults). */
	long MinorPageFaults()
	{
		rusage Usage{};
		getrusage(RUSAGE_SELF, &Usage);
		return Usage.ru_minflt;
	}

	/**
	 * export_t3d of whole graphs of 1,000, 10,000 and 100,000 nodes (the median CPU ms of a few calls each, graphs built
	 * untimed), and how the time grows: the exponent k of time ~ nodes^k between each size and the next, 1 when linear.
	 * pages_<size>k is the mean of the calls' fresh pages (minor page faults): memory met for the first time costs far
	 * more per byte than memory the process already has.
	 */
	void BM_ExportT3DGrowth(benchmark::State& State)
	{
		constexpr int32 NumSizes = 3;
		const int32 Sizes[NumSizes] = {1000, 10000, 100000};
		const int32 Calls[NumSizes] = {9, 5, 3};
		double Ms[NumSizes] = {};
		int64 ReplyBytes = 0;
		for (auto _ : State)
		{
			for (int32 Size = 0; Size < NumSizes; ++Size)
			{
				Editor();
				UBlueprint* Blueprint = MakeTempBlueprint(TEXT("BP_ExportGrowth"));
				UEdGraph* Graph = OrlixBench::MakeBenchGraph(Blueprint, Sizes[Size], 1);
				const TSharedRef<FJsonObject> Args = GraphArgs(Blueprint, Graph);
				TArray<double> Times;
				const long FaultsStart = MinorPageFaults();
				for (int32 Call = 0; Call < Calls[Size]; ++Call)
				{
					const double Start = ThreadCpuMs();
					ReplyBytes = CallHandler(&FOrlixAIModule::HandleExportT3D, Args);
					Times.Add(ThreadCpuMs() - Start);
				}
				const double PagesPerCall = static_cast<double>(MinorPageFaults() - FaultsStart) / Calls[Size];
				Times.Sort();
				Ms[Size] = Times[Times.Num() / 2];
				State.counters[TCHAR_TO_UTF8(*FString::Printf(TEXT("ms_%dk"), Sizes[Size] / 1000))] = Ms[Size];
				State.counters[TCHAR_TO_UTF8(*FString::Printf(TEXT("pages_%dk"), Sizes[Size] / 1000))] = PagesPerCall;
			}
		}
		State.counters["exponent_1k_10k"] = FMath::Loge(Ms[1] / Ms[0]) / FMath::Loge(10.0);
		State.counters["exponent_10k_100k"] = FMath::Loge(Ms[2] / Ms[1]) / FMath::Loge(10.0);
		State.counters["reply_mb_100k"] = static_cast<double>(ReplyBytes) / (1 << 20);
	}
	BENCHMARK(BM_ExportT3DGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

	/**
	 * What the import tool does from preparing the text to placing the nodes, in its undo transaction: placeholders,
	 * macro references and validation, the engine's import, cleaning and wiring, placement and its record. The
	 * filter by graph kind (one class test per node) is left out: it is no function of its own.
	 */
	void BM_InjectT3DImportSteps(benchmark::State& State)
	{
		FOrlixAIModule& Module = Editor().Module;
		const FString& Text = Editor().ModelText;
		for (auto _ : State)
		{
			State.PauseTiming();
			GEditor->ResetTransaction(FText::GetEmpty());
			UBlueprint* Target = MakeTempBlueprint(TEXT("BP_ImportSteps"));
			UEdGraph* Graph = Target->UbergraphPages[0];
			State.ResumeTiming();

			FString Resolved;
			OrlixAIT3DRecord::FImportText Read;
			int32 NumDroppedLinks = 0;
			FString Error;
			if (!Module.PrepareT3DForImport(Text, Graph, Resolved, Read, NumDroppedLinks, Error))
			{
				State.SkipWithError("the bench graph's text did not validate");
				break;
			}
			FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "InjectT3D", "Orlix: Inject T3D Nodes"));
			Graph->Modify();
			Target->Modify();
			TSet<UEdGraphNode*> Imported;
			FEdGraphUtilities::ImportNodesFromText(Graph, Resolved, Imported);
			Module.ConnectImportedNodes(Graph, Imported, Read);
			Module.PlaceImportedNodes(Graph, Target->GetPathName(), Imported, false);
			State.counters["nodes"] = Imported.Num();
		}
	}
	BENCHMARK(BM_InjectT3DImportSteps)->Unit(benchmark::kMillisecond)->Iterations(10);

	/** The whole handler on the game thread: the steps above, then the filter, compile, read-back and reply (saving off). */
	void BM_InjectT3DHandlerWithCompile(benchmark::State& State)
	{
		Editor();
		for (auto _ : State)
		{
			State.PauseTiming();
			GEditor->ResetTransaction(FText::GetEmpty());
			UBlueprint* Target = MakeTempBlueprint(TEXT("BP_ImportHandler"));
			TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
			Args->SetStringField(TEXT("blueprint"), Target->GetPathName());
			Args->SetStringField(TEXT("t3d"), Editor().ModelText);
			State.ResumeTiming();
			benchmark::DoNotOptimize(CallHandler(&FOrlixAIModule::HandleInjectT3D, Args));
		}
	}
	BENCHMARK(BM_InjectT3DHandlerWithCompile)->Unit(benchmark::kMillisecond)->Iterations(10);

	/** The call nodes of Graph that call Function, in graph order. */
	TArray<UK2Node_CallFunction*> CallsTo(const UEdGraph* Graph, const TCHAR* Function)
	{
		TArray<UK2Node_CallFunction*> Calls;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node);
			if (Call && Call->GetTargetFunction() && Call->GetTargetFunction()->GetName() == Function)
			{
				Calls.Add(Call);
			}
		}
		return Calls;
	}

	void BM_DescribeGraph(benchmark::State& State)
	{
		const TSharedRef<FJsonObject> Args = GraphArgs(Editor().Source, Editor().SourceGraph);
		for (auto _ : State)
		{
			State.counters["reply_bytes"] = static_cast<double>(CallHandler(&FOrlixAIModule::HandleDescribeGraph, Args));
		}
	}
	BENCHMARK(BM_DescribeGraph)->Unit(benchmark::kMillisecond)->Iterations(50);

	/** search_nodes "print", limit 20, over the whole action database; the first call (which may fill it) is reported apart. */
	void BM_SearchNodesPrint(benchmark::State& State)
	{
		Editor();
		TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("query"), TEXT("print"));
		Args->SetNumberField(TEXT("limit"), 20);
		const auto FirstStart = std::chrono::steady_clock::now();
		CallHandler(&FOrlixAIModule::HandleSearchNodes, Args);
		const double FirstCallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FirstStart).count();
		for (auto _ : State)
		{
			State.counters["reply_bytes"] = static_cast<double>(CallHandler(&FOrlixAIModule::HandleSearchNodes, Args));
		}
		State.counters["first_call_ms"] = FirstCallMs;
	}
	BENCHMARK(BM_SearchNodesPrint)->Unit(benchmark::kMillisecond)->Iterations(50);

	/**
	 * insert_node "Print String" spliced after a Print String of a 1,000-node graph: the search, the spawn, the wiring,
	 * the placement, compile and reply. Each call leaves its node, so the graph grows by one node per iteration.
	 */
	void BM_InsertNodeWired(benchmark::State& State)
	{
		Editor();
		UBlueprint* Target = MakeTempBlueprint(TEXT("BP_InsertTarget"));
		UEdGraph* Graph = OrlixBench::MakeBenchGraph(Target, BenchNodeCount, 1);
		const TSharedRef<FJsonObject> Args = GraphArgs(Target, Graph);
		Args->SetStringField(TEXT("node"), TEXT("Print String"));
		TSharedRef<FJsonObject> From = MakeShared<FJsonObject>();
		From->SetStringField(TEXT("node"), CallsTo(Graph, TEXT("PrintString"))[0]->GetName());
		From->SetStringField(TEXT("pin"), TEXT("then"));
		From->SetBoolField(TEXT("splice"), true);
		Args->SetObjectField(TEXT("connect_from"), From);
		const int32 NodesBefore = Graph->Nodes.Num();
		for (auto _ : State)
		{
			State.PauseTiming();
			GEditor->ResetTransaction(FText::GetEmpty());
			State.ResumeTiming();
			benchmark::DoNotOptimize(CallHandler(&FOrlixAIModule::HandleInsertNode, Args));
		}
		State.counters["nodes_added"] = Graph->Nodes.Num() - NodesBefore;
	}
	BENCHMARK(BM_InsertNodeWired)->Unit(benchmark::kMillisecond)->Iterations(10);

	/**
	 * edit_graph with 50 connects (an Append's result into a Print String's unwired "InString") on a 1,000-node graph,
	 * compile and reply included; the links are broken again between iterations, untimed.
	 */
	void BM_EditGraphFiftyConnects(benchmark::State& State)
	{
		constexpr int32 ConnectCount = 50;
		Editor();
		UBlueprint* Target = MakeTempBlueprint(TEXT("BP_EditTarget"));
		UEdGraph* Graph = OrlixBench::MakeBenchGraph(Target, BenchNodeCount, 1);
		TArray<UK2Node_CallFunction*> Prints;
		for (UK2Node_CallFunction* Print : CallsTo(Graph, TEXT("PrintString")))
		{
			if (Print->FindPinChecked(TEXT("InString"))->LinkedTo.IsEmpty() && Prints.Num() < ConnectCount)
			{
				Prints.Add(Print);
			}
		}
		const TArray<UK2Node_CallFunction*> Appends = CallsTo(Graph, TEXT("Concat_StrStr"));
		if (Prints.Num() < ConnectCount || Appends.Num() < ConnectCount)
		{
			State.SkipWithError("the bench graph has too few free Print String inputs or Append nodes");
			return;
		}
		TArray<TSharedPtr<FJsonValue>> Operations;
		for (int32 Index = 0; Index < ConnectCount; ++Index)
		{
			TSharedRef<FJsonObject> Connect = MakeShared<FJsonObject>();
			Connect->SetStringField(TEXT("action"), TEXT("connect"));
			Connect->SetStringField(TEXT("source_node"), Appends[Index]->GetName());
			Connect->SetStringField(TEXT("source_pin"), TEXT("ReturnValue"));
			Connect->SetStringField(TEXT("target_node"), Prints[Index]->GetName());
			Connect->SetStringField(TEXT("target_pin"), TEXT("InString"));
			Operations.Add(MakeShared<FJsonValueObject>(Connect));
		}
		const TSharedRef<FJsonObject> Args = GraphArgs(Target, Graph);
		Args->SetArrayField(TEXT("operations"), Operations);
		int32 Wired = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			GEditor->ResetTransaction(FText::GetEmpty());
			for (UK2Node_CallFunction* Print : Prints)
			{
				Print->FindPinChecked(TEXT("InString"))->BreakAllPinLinks();
			}
			State.ResumeTiming();
			benchmark::DoNotOptimize(CallHandler(&FOrlixAIModule::HandleEditGraph, Args));
			State.PauseTiming();
			Wired = 0;
			for (UK2Node_CallFunction* Print : Prints)
			{
				Wired += Print->FindPinChecked(TEXT("InString"))->LinkedTo.Num();
			}
			State.ResumeTiming();
		}
		State.counters["wired"] = Wired;
	}
	BENCHMARK(BM_EditGraphFiftyConnects)->Unit(benchmark::kMillisecond)->Iterations(10);
}

int main(int Argc, char** Argv)
{
	// Freed memory stays in the process, as with the engine's allocator (see Bench/README.md).
	mallopt(M_MMAP_THRESHOLD, 1 << 30);
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	benchmark::Initialize(&Argc, Argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
