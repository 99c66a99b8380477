// The asset tools on a project of 10,000 "/Game" package files in 50 folders (Blueprints with parent-class tags,
// materials, textures, meshes, widgets) whose imports form one reference graph, and the source tool on 5,000
// source files in 250 folders plus one 10,000-line header. Every tool is called through ExecuteHandlerDirect.
#include "CoreMinimal.h"
#include "../Support/BenchFreePort.h"
#include "../Support/BenchProject.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Dom/JsonObject.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include <benchmark/benchmark.h>
#include <string>

namespace
{
	constexpr int32 PackageCount = 10000;
	constexpr int32 FolderCount = 50;
	constexpr int32 SourceFileCount = 5000;
	constexpr int32 SourceFolderCount = 250;
	constexpr int32 HeaderLines = 10000;

	const TCHAR* const AssetClasses[] = {TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.Material"), TEXT("/Script/Engine.Texture2D"),
		TEXT("/Script/Engine.StaticMesh"), TEXT("/Script/UMGEditor.WidgetBlueprint")};
	const TCHAR* const ParentClasses[] = {TEXT("/Script/Engine.Actor"), TEXT("/Script/Engine.Pawn"), TEXT("/Script/Engine.Character")};

	FString AssetsBenchPackageName(int32 Index)
	{
		return FString::Printf(TEXT("/Game/Folder%02d/Asset%05d"), Index % FolderCount, Index);
	}

	/**
	 * Package files as the saver writes them. Package I imports packages I/2 and (I*7+3) mod N, so every
	 * package is reached both ways within a few levels.
	 */
	void WriteAssetsBenchPackages()
	{
		for (int32 Index = 0; Index < PackageCount; ++Index)
		{
			const FString Name = AssetsBenchPackageName(Index);
			const FString AssetName = FPackageName::GetShortName(Name);
			const TCHAR* Class = AssetClasses[Index % UE_ARRAY_COUNT(AssetClasses)];
			FString Text = FString::Printf(TEXT("Begin Package Name=\"%s\" Version=1\n\tAsset Name=\"%s\" Class=%s\n"), *Name, *AssetName, Class);
			if (Index % UE_ARRAY_COUNT(AssetClasses) == 0)
			{
				Text += FString::Printf(TEXT("\tAssetTag Asset=\"%s\" Name=\"ParentClass\" Value=\"%s\"\n"), *AssetName,
					ParentClasses[(Index / UE_ARRAY_COUNT(AssetClasses)) % UE_ARRAY_COUNT(ParentClasses)]);
			}
			if (Index > 0)
			{
				Text += FString::Printf(TEXT("\tImport Package=\"%s\"\n"), *AssetsBenchPackageName(Index / 2));
				Text += FString::Printf(TEXT("\tImport Package=\"%s\"\n"), *AssetsBenchPackageName((Index * 7 + 3) % PackageCount));
			}
			Text += TEXT("End Package\n");
			FFileHelper::SaveStringToFile(Text, *FPackageName::LongPackageNameToFilename(Name, FPackageName::GetAssetPackageExtension()));
		}
	}

	/** Source files of a few reflected declarations each, and one long header. */
	void WriteAssetsBenchSources()
	{
		const FString SourceDir = FPaths::ProjectDir() / TEXT("Source");
		for (int32 Index = 0; Index < SourceFileCount; ++Index)
		{
			const FString Folder = SourceDir / FString::Printf(TEXT("Module%03d"), Index % SourceFolderCount);
			const FString Extension = Index % 2 == 0 ? TEXT(".h") : TEXT(".cpp");
			FFileHelper::SaveStringToFile(FString::Printf(TEXT("#pragma once\n\nUCLASS()\nclass UThing%d : public UObject\n{\n\tGENERATED_BODY()\n};\n"), Index),
				*(Folder / FString::Printf(TEXT("Thing%04d"), Index) + Extension));
		}
		FString Header = TEXT("#pragma once\n\n/** The big one. */\nUCLASS(Blueprintable)\nclass ABigActor : public AActor\n{\n\tGENERATED_BODY()\npublic:\n");
		for (int32 Line = 0; Line < (HeaderLines - 12) / 4; ++Line)
		{
			Header += Line % 2 == 0 ? FString::Printf(TEXT("\t/** Value %d. */\n\tUPROPERTY(EditAnywhere)\n\tfloat Value%d = 0.f;\n\n"), Line, Line)
									: FString::Printf(TEXT("\t/** Step %d. */\n\tUFUNCTION(BlueprintCallable)\n\tvoid Step%d(int32 Count);\n\n"), Line, Line);
		}
		Header += TEXT("};\n");
		FFileHelper::SaveStringToFile(Header, *(SourceDir / TEXT("Big/BigActor.h")));
	}

	/** The project, its files scanned by the registry, and the editor module started on it. */
	class FAssetsBenchEditor
	{
	public:
		FAssetsBenchEditor() : Project("assets")
		{
			WriteAssetsBenchPackages();
			WriteAssetsBenchSources();
			Registry = &FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
			Registry->SearchAllAssets(true);
			setenv("ORLIXAI_PORT", std::to_string(OrlixBench::FreeLoopbackPort()).c_str(), 1);
			Module = static_cast<FOrlixAIModule*>(FModuleManager::Get().LoadModule(TEXT("OrlixAI")));
			check(Module);
		}
		~FAssetsBenchEditor() { FModuleManager::Get().UnloadModulesAtShutdown(); }

		OrlixBench::FBenchProject Project;
		IAssetRegistry* Registry = nullptr;
		FOrlixAIModule* Module = nullptr;
	};

	/**
	 * Made on first use and ended by main before it returns: the plug-in's shut-down reads the project path, which the
	 * main thread keeps in its thread-local storage, and that storage is gone by the time static objects are destroyed.
	 */
	FAssetsBenchEditor* GAssetsBenchEditor = nullptr;

	FAssetsBenchEditor& Editor()
	{
		if (!GAssetsBenchEditor)
		{
			GAssetsBenchEditor = new FAssetsBenchEditor();
		}
		return *GAssetsBenchEditor;
	}

	/** Runs one tool per iteration; fails the benchmark when the reply is not a success. */
	void RunAssetsBenchTool(benchmark::State& State, FOrlixAIModule::FToolHandler Handler, const TSharedPtr<FJsonObject>& Args)
	{
		FOrlixAIModule& Module = *Editor().Module;
		FString Reply = Module.ExecuteHandlerDirect(Handler, Args);
		if (!Reply.Contains(TEXT("\"success\": true")) && !Reply.Contains(TEXT("\"success\":true")))
		{
			State.SkipWithError(TCHAR_TO_UTF8(*Reply.Left(300)));
			return;
		}
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(Module.ExecuteHandlerDirect(Handler, Args));
		}
		State.counters["reply_bytes"] = Reply.Len();
	}
}

static void BM_SearchAssetsEmptyQuery(benchmark::State& State)
{
	RunAssetsBenchTool(State, &FOrlixAIModule::HandleSearchAssets, MakeShared<FJsonObject>());
}
BENCHMARK(BM_SearchAssetsEmptyQuery)->Unit(benchmark::kMillisecond);

static void BM_SearchBlueprintsByParent(benchmark::State& State)
{
	const TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("class_filter"), TEXT("Blueprint"));
	Args->SetStringField(TEXT("parent_class"), TEXT("Pawn"));
	RunAssetsBenchTool(State, &FOrlixAIModule::HandleSearchAssets, Args);
}
BENCHMARK(BM_SearchBlueprintsByParent)->Unit(benchmark::kMillisecond);

static void BM_GetReferencesRecursive(benchmark::State& State)
{
	const TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("asset_path"), AssetsBenchPackageName(State.range(0)) + TEXT(".") + FString::Printf(TEXT("Asset%05d"), static_cast<int32>(State.range(0))));
	Args->SetStringField(TEXT("direction"), State.range(1) == 0 ? TEXT("referencers") : TEXT("dependencies"));
	Args->SetBoolField(TEXT("recursive"), true);
	Args->SetNumberField(TEXT("limit"), 200);
	RunAssetsBenchTool(State, &FOrlixAIModule::HandleGetReferences, Args);
}
BENCHMARK(BM_GetReferencesRecursive)->ArgNames({"package", "dependencies"})->Args({1, 0})->Args({PackageCount - 1, 1})->Unit(benchmark::kMillisecond);

static void BM_GetAssetsByPackageName(benchmark::State& State)
{
	const IAssetRegistry& Registry = *Editor().Registry;
	const FName Package(*AssetsBenchPackageName(PackageCount / 2));
	for (auto _ : State)
	{
		TArray<FAssetData> Assets;
		Registry.GetAssetsByPackageName(Package, Assets);
		benchmark::DoNotOptimize(Assets.GetData());
	}
}
BENCHMARK(BM_GetAssetsByPackageName)->Unit(benchmark::kMicrosecond);

static void BM_ReadSourceFind(benchmark::State& State)
{
	const TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("mode"), TEXT("find"));
	Args->SetStringField(TEXT("pattern"), TEXT("Thing42*.h"));
	RunAssetsBenchTool(State, &FOrlixAIModule::HandleReadSource, Args);
}
BENCHMARK(BM_ReadSourceFind)->Unit(benchmark::kMillisecond);

static void BM_ReadSourceOutline(benchmark::State& State)
{
	const TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("file"), TEXT("Big/BigActor.h"));
	RunAssetsBenchTool(State, &FOrlixAIModule::HandleReadSource, Args);
}
BENCHMARK(BM_ReadSourceOutline)->Unit(benchmark::kMillisecond);

int main(int Argc, char** Argv)
{
	benchmark::Initialize(&Argc, Argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	delete GAssetsBenchEditor;
	return 0;
}
