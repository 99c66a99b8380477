// The Blueprint structure and class tools as the agent calls them, on the game thread, in a throw-away copy of the
// sample project: a manage_blueprint batch on BP_Hero (compile and save included) of 50 and of 200 operations,
// inspect_class of Character with its inherited members, and the Markdown overview of BP_Hero.
#include "CoreMinimal.h"
#include "../Support/BenchProject.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "HttpServerRequest.h"
#include "HttpServerResponse.h"
#include "OrlixAIModule.h"
#include "Serialization/JsonSerializer.h"
#include <benchmark/benchmark.h>

namespace
{
	const TCHAR* const HeroPath = TEXT("/Game/Blueprints/BP_Hero");

	/** The sample project's assets in a throw-away project, with the registry scanned as the editor does at start. */
	class FBlueprintToolsBenchEditor
	{
	public:
		FBlueprintToolsBenchEditor()
		{
			Project.CopyContent(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content");
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
		}

		OrlixBench::FBenchProject Project{"blueprint-tools"};
		FOrlixAIModule Module;
	};

	FBlueprintToolsBenchEditor& Editor()
	{
		static FBlueprintToolsBenchEditor Instance;
		return Instance;
	}

	/** Runs a tool handler with Body as its request; the reply's length, so the work is kept. */
	int64 CallHandler(FOrlixAIModule::FToolHandler Handler, const FString& Body)
	{
		const FTCHARToUTF8 Utf8(*Body);
		FHttpServerRequest Request;
		Request.Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
		int64 ReplyLength = 0;
		(Editor().Module.*Handler)(Request, [&ReplyLength](TUniquePtr<FHttpServerResponse>&& Response) { ReplyLength = Response->Body.Num(); });
		return ReplyLength;
	}

	/**
	 * Operations in groups of five that leave BP_Hero as they found it, so every iteration does the same work:
	 * add a variable, give it a category, add a function, remove the function, remove the variable.
	 */
	FString ManageBlueprintBatch(int32 OperationCount)
	{
		TArray<FString> Operations;
		for (int32 Group = 0; Operations.Num() < OperationCount; ++Group)
		{
			const FString Variable = FString::Printf(TEXT("BenchValue%d"), Group);
			const FString Function = FString::Printf(TEXT("BenchStep%d"), Group);
			Operations.Add(FString::Printf(TEXT("{\"action\": \"add_variable\", \"name\": \"%s\", \"type\": \"int\"}"), *Variable));
			Operations.Add(FString::Printf(TEXT("{\"action\": \"set_variable_property\", \"name\": \"%s\", \"property\": \"category\", \"value\": \"Bench\"}"), *Variable));
			Operations.Add(FString::Printf(TEXT("{\"action\": \"add_function\", \"name\": \"%s\"}"), *Function));
			Operations.Add(FString::Printf(TEXT("{\"action\": \"remove_function\", \"name\": \"%s\"}"), *Function));
			Operations.Add(FString::Printf(TEXT("{\"action\": \"remove_variable\", \"name\": \"%s\"}"), *Variable));
		}
		return FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": [%s]}"), HeroPath, *FString::Join(Operations, TEXT(", ")));
	}

	void BM_ManageBlueprintBatch(benchmark::State& State)
	{
		Editor();
		const FString Body = ManageBlueprintBatch(static_cast<int32>(State.range(0)));
		int64 ReplyBytes = 0;
		for (auto _ : State)
		{
			ReplyBytes = CallHandler(&FOrlixAIModule::HandleManageBlueprint, Body);
			// Each batch is one undo step; the queue is emptied outside the timing, as the editor's own limit would.
			State.PauseTiming();
			GEditor->ResetTransaction(INVTEXT("bench"));
			State.ResumeTiming();
		}
		State.counters["operations"] = static_cast<double>(State.range(0));
		State.counters["reply_bytes"] = static_cast<double>(ReplyBytes);
	}
	BENCHMARK(BM_ManageBlueprintBatch)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

	void BM_InspectClassCharacterInherited(benchmark::State& State)
	{
		Editor();
		const FString Body = TEXT("{\"class_name\": \"Character\", \"include_inherited\": true}");
		int64 ReplyBytes = 0;
		for (auto _ : State)
		{
			ReplyBytes = CallHandler(&FOrlixAIModule::HandleInspectClass, Body);
		}
		State.counters["reply_bytes"] = static_cast<double>(ReplyBytes);
	}
	BENCHMARK(BM_InspectClassCharacterInherited)->Unit(benchmark::kMillisecond);

	void BM_BlueprintOverviewHero(benchmark::State& State)
	{
		Editor();
		const FString Body = FString::Printf(TEXT("{\"blueprint\": \"%s\"}"), HeroPath);
		int64 ReplyBytes = 0;
		for (auto _ : State)
		{
			ReplyBytes = CallHandler(&FOrlixAIModule::HandleBlueprintOverview, Body);
		}
		State.counters["reply_bytes"] = static_cast<double>(ReplyBytes);
	}
	BENCHMARK(BM_BlueprintOverviewHero)->Unit(benchmark::kMillisecond);
}
