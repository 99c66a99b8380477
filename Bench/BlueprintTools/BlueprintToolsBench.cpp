// The Blueprint structure and class tools as the agent calls them, on the game thread, in a throw-away copy of the
// sample project: a manage_blueprint batch on BP_Hero (compile and save included) of 50 and of 200 operations, a
// batch of only add_variable operations (up to 2,000), create_asset of a structure and of an enumeration with
// thousands of members, inspect_class of Character with its inherited members, and the Markdown overview of BP_Hero.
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
#include <fstream>
#include <string>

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

	/** A line of /proc/self/status in MiB ("VmRSS", "VmHWM"). */
	double StatusMiB(const char* Field)
	{
		std::ifstream Status("/proc/self/status");
		std::string Line;
		const std::string Prefix = std::string(Field) + ":";
		while (std::getline(Status, Line))
		{
			if (Line.rfind(Prefix, 0) == 0)
			{
				return std::stod(Line.substr(Prefix.size())) / 1024.0;
			}
		}
		return 0.0;
	}

	/**
	 * One batch of OperationCount add_variable operations on BP_Hero, as a model writes a large one; undone outside the
	 * timing, so every iteration adds the same variables. "peak_growth_mib" is how far the process's peak resident size
	 * rose above its size before the first batch (run this benchmark alone for a meaningful figure).
	 */
	void BM_AddVariableBatch(benchmark::State& State)
	{
		Editor();
		TArray<FString> Operations;
		for (int32 Index = 0; Index < State.range(0); ++Index)
		{
			Operations.Add(FString::Printf(TEXT("{\"action\": \"add_variable\", \"name\": \"BenchVar%d\", \"type\": \"float\", \"default_value\": \"%d\"}"), Index, Index));
		}
		const FString Body = FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": [%s]}"), HeroPath, *FString::Join(Operations, TEXT(", ")));
		const double ResidentBefore = StatusMiB("VmRSS");
		for (auto _ : State)
		{
			CallHandler(&FOrlixAIModule::HandleManageBlueprint, Body);
			State.PauseTiming();
			GEditor->UndoTransaction();
			GEditor->ResetTransaction(INVTEXT("bench"));
			State.ResumeTiming();
		}
		State.counters["operations"] = static_cast<double>(State.range(0));
		State.counters["peak_growth_mib"] = StatusMiB("VmHWM") - ResidentBefore;
	}
	BENCHMARK(BM_AddVariableBatch)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

	/** create_asset of a structure (Entries fields, "fields") or an enumeration (Entries entries, "entries") under a new name each time. */
	void CreateManyMembers(benchmark::State& State, const TCHAR* AssetType)
	{
		Editor();
		const bool bStruct = FCString::Strcmp(AssetType, TEXT("UserDefinedStruct")) == 0;
		TArray<FString> Members;
		for (int32 Index = 0; Index < State.range(0); ++Index)
		{
			Members.Add(bStruct ? FString::Printf(TEXT("{\"name\": \"Field%d\", \"type\": \"int\", \"default_value\": \"%d\"}"), Index, Index)
								: FString::Printf(TEXT("\"Entry%d\""), Index));
		}
		const FString MemberList = FString::Join(Members, TEXT(", "));
		static int32 Created = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			const FString Body = FString::Printf(TEXT("{\"asset_type\": \"%s\", \"name\": \"BenchType%d\", \"path\": \"/Game/Bench\", \"%s\": [%s]}"), AssetType,
				Created++, bStruct ? TEXT("fields") : TEXT("entries"), *MemberList);
			State.ResumeTiming();
			CallHandler(&FOrlixAIModule::HandleCreateAsset, Body);
			State.PauseTiming();
			GEditor->ResetTransaction(INVTEXT("bench"));
			State.ResumeTiming();
		}
		State.counters["members"] = static_cast<double>(State.range(0));
	}

	void BM_CreateStructWithFields(benchmark::State& State)
	{
		CreateManyMembers(State, TEXT("UserDefinedStruct"));
	}
	BENCHMARK(BM_CreateStructWithFields)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

	void BM_CreateEnumWithEntries(benchmark::State& State)
	{
		CreateManyMembers(State, TEXT("UserDefinedEnum"));
	}
	BENCHMARK(BM_CreateEnumWithEntries)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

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
