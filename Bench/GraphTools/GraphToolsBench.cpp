// The T3D graph tools on a 1,000-node event graph of real K2 nodes (events with chains, branches, feeders):
// export_t3d of the whole graph through its handler, and inject_t3d of that text, its GUIDs as placeholders, into
// another Blueprint's graph: the import steps up to placement, and the whole handler with compile. The Blueprints
// live under "/Temp/", so nothing is saved.
#include "CoreMinimal.h"
#include "../Support/BenchEventGraph.h"
#include "Dom/JsonObject.h"
#include "EdGraphUtilities.h"
#include "Editor.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "HttpServerRequest.h"
#include "HttpServerResponse.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "ScopedTransaction.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Package.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <regex>
#include <string>
#include <unistd.h>

namespace
{
	constexpr int32 BenchNodeCount = 1000;

	UBlueprint* MakeTempBlueprint(const FString& Name)
	{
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

	/**
	 * What the import tool does from preparing the text to placing the nodes, in its undo transaction: placeholders,
	 * macro references and validation, the engine's import, cleaning and wiring, placement and its record. The
	 * filter by graph kind (one class test per node) is left out: it is no function of its own.
	 */
	void BM_InjectT3DImportSteps(benchmark::State& State)
	{
		FOrlixAIModule& Module = Editor().Module;
		const FString& Text = Editor().ModelText;
		int32 Made = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			GEditor->ResetTransaction(FText::GetEmpty());
			UBlueprint* Target = MakeTempBlueprint(FString::Printf(TEXT("BP_ImportSteps%d"), Made++));
			UEdGraph* Graph = Target->UbergraphPages[0];
			State.ResumeTiming();

			FString Resolved;
			FString Error;
			if (!Module.PrepareT3DForImport(Text, Graph, Resolved, Error))
			{
				State.SkipWithError("the bench graph's text did not validate");
				break;
			}
			FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "InjectT3D", "Orlix: Inject T3D Nodes"));
			Graph->Modify();
			Target->Modify();
			TSet<UEdGraphNode*> Imported;
			FEdGraphUtilities::ImportNodesFromText(Graph, Resolved, Imported);
			Module.ConnectImportedNodes(Graph, Imported, Resolved);
			Module.PlaceImportedNodes(Graph, Target->GetPathName(), Imported, false);
			State.counters["nodes"] = Imported.Num();
		}
	}
	BENCHMARK(BM_InjectT3DImportSteps)->Unit(benchmark::kMillisecond)->Iterations(10);

	/** The whole handler on the game thread: the steps above, then the filter, compile, read-back and reply (saving off). */
	void BM_InjectT3DHandlerWithCompile(benchmark::State& State)
	{
		int32 Made = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			GEditor->ResetTransaction(FText::GetEmpty());
			UBlueprint* Target = MakeTempBlueprint(FString::Printf(TEXT("BP_ImportHandler%d"), Made++));
			TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
			Args->SetStringField(TEXT("blueprint"), Target->GetPathName());
			Args->SetStringField(TEXT("t3d"), Editor().ModelText);
			State.ResumeTiming();
			benchmark::DoNotOptimize(CallHandler(&FOrlixAIModule::HandleInjectT3D, Args));
		}
	}
	BENCHMARK(BM_InjectT3DHandlerWithCompile)->Unit(benchmark::kMillisecond)->Iterations(10);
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
