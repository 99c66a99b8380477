// The material tools on a 500-expression material, through the agent's in-process call (ExecuteHandlerDirect on the
// game thread, the reply text included): describe_material, compile_material, and an edit_material batch of 100
// operations (50 connect, 40 set_property, 10 delete_node) with its recompile. The materials live under "/Temp/" and
// the material tools never save.
#include "CoreMinimal.h"
#include "../Support/BenchFreePort.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Editor.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionAdd.h"
#include "Materials/MaterialExpressionConstant.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionOneMinus.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "UObject/Package.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace
{
	/** Blocks of five expressions; 100 blocks make the 500-expression material. */
	constexpr int32 BenchBlockCount = 100;

	/** The editor modules and the plug-in, started once in a home and project folder of their own. */
	class FMaterialsBenchEditor
	{
	public:
		FMaterialsBenchEditor()
		{
			char Folder[] = "/tmp/orlix-materials-bench-XXXXXX";
			Root = mkdtemp(Folder);
			setenv("HOME", Root.c_str(), 1);
			setenv("ORLIXAI_PORT", std::to_string(OrlixBench::FreeLoopbackPort()).c_str(), 1);
			FPaths::SetProjectFilePath(FString(UTF8_TO_TCHAR((Root + "/Bench.uproject").c_str())));
			FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
			ProcessNewlyLoadedUObjects();
			FModuleManager::Get().LoadModuleChecked(TEXT("AssetRegistry"));
			FModuleManager::Get().LoadModuleChecked(TEXT("UnrealEd"));
			Module = static_cast<FOrlixAIModule*>(FModuleManager::Get().LoadModule(TEXT("OrlixAI")));
		}
		~FMaterialsBenchEditor()
		{
			FModuleManager::Get().UnloadModulesAtShutdown();
			std::system(("rm -rf " + Root).c_str());
		}

		std::string Root;
		FOrlixAIModule* Module = nullptr;
	};

	/**
	 * Made on first use and ended by main before it returns: the plug-in's shut-down reads the project path, which the
	 * main thread keeps in its thread-local storage, and that storage is gone by the time static objects are destroyed.
	 */
	FMaterialsBenchEditor* GMaterialsBenchEditor = nullptr;

	FMaterialsBenchEditor& Editor()
	{
		if (!GMaterialsBenchEditor)
		{
			GMaterialsBenchEditor = new FMaterialsBenchEditor();
		}
		return *GMaterialsBenchEditor;
	}

	template <typename T>
	T* AddBenchExpression(UMaterial* Material, const FString& Name, int32 X, int32 Y)
	{
		T* Expression = NewObject<T>(Material, T::StaticClass(), FName(*Name), RF_Transactional);
		Expression->Material = Material;
		Expression->MaterialExpressionEditorX = X;
		Expression->MaterialExpressionEditorY = Y;
		Material->Expressions.Add(Expression);
		return Expression;
	}

	/**
	 * A material of 100 blocks that all reach Roughness, block i being
	 *   C_i (Constant) ─┐
	 *                   M_i (Multiply) ── S_i (Add) ── O_i (OneMinus) ──> S_{i+1}.B ... O_99 ──> Roughness
	 *   P_i (Param_i) ──┘                  B: O_{i-1}
	 */
	UMaterial* MakeBenchMaterial(const FString& Name)
	{
		UMaterial* Material = NewObject<UMaterial>(CreatePackage(*(TEXT("/Temp/Bench/") + Name)), UMaterial::StaticClass(), FName(*Name),
			RF_Public | RF_Standalone | RF_Transactional);
		UMaterialExpressionOneMinus* Previous = nullptr;
		for (int32 Block = 0; Block < BenchBlockCount; ++Block)
		{
			const int32 X = -200 * (BenchBlockCount - Block);
			UMaterialExpressionConstant* Constant = AddBenchExpression<UMaterialExpressionConstant>(Material, FString::Printf(TEXT("C_%d"), Block), X, 0);
			Constant->R = 0.5f;
			UMaterialExpressionScalarParameter* Parameter =
				AddBenchExpression<UMaterialExpressionScalarParameter>(Material, FString::Printf(TEXT("P_%d"), Block), X, 100);
			Parameter->ParameterName = FName(*FString::Printf(TEXT("Param_%d"), Block));
			UMaterialExpressionMultiply* Multiply = AddBenchExpression<UMaterialExpressionMultiply>(Material, FString::Printf(TEXT("M_%d"), Block), X + 60, 50);
			Multiply->A.Connect(0, Constant);
			Multiply->B.Connect(0, Parameter);
			UMaterialExpressionAdd* Sum = AddBenchExpression<UMaterialExpressionAdd>(Material, FString::Printf(TEXT("S_%d"), Block), X + 120, 50);
			Sum->A.Connect(0, Multiply);
			if (Previous)
			{
				Sum->B.Connect(0, Previous);
			}
			Previous = AddBenchExpression<UMaterialExpressionOneMinus>(Material, FString::Printf(TEXT("O_%d"), Block), X + 180, 50);
			Previous->Input.Connect(0, Sum);
		}
		Material->Roughness.Connect(0, Previous);
		return Material;
	}

	TSharedRef<FJsonObject> MaterialArgs(const UMaterial* Material)
	{
		TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("material"), Material->GetPathName());
		return Args;
	}

	TSharedPtr<FJsonValue> Operation(std::initializer_list<TPair<const TCHAR*, TSharedPtr<FJsonValue>>> Fields)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		for (const TPair<const TCHAR*, TSharedPtr<FJsonValue>>& Field : Fields)
		{
			Object->SetField(Field.Key, Field.Value);
		}
		return MakeShared<FJsonValueObject>(Object);
	}

	TSharedPtr<FJsonValue> Text(const FString& Value)
	{
		return MakeShared<FJsonValueString>(Value);
	}

	/**
	 * 50 connects (P_i into M_i's A for blocks 0-49), 40 property writes (C_i's R for blocks 50-89) and 10 deletions
	 * (P_i for blocks 90-99, which clears M_i's B); every operation succeeds and the material still compiles.
	 */
	TSharedRef<FJsonObject> EditBatchArgs(const UMaterial* Material)
	{
		TArray<TSharedPtr<FJsonValue>> Operations;
		for (int32 Block = 0; Block < 50; ++Block)
		{
			Operations.Add(Operation({{TEXT("action"), Text(TEXT("connect"))}, {TEXT("from_node"), Text(FString::Printf(TEXT("P_%d"), Block))},
				{TEXT("from_output"), Text(FString())}, {TEXT("to_node"), Text(FString::Printf(TEXT("M_%d"), Block))}, {TEXT("to_input"), Text(TEXT("A"))}}));
		}
		for (int32 Block = 50; Block < 90; ++Block)
		{
			Operations.Add(Operation({{TEXT("action"), Text(TEXT("set_property"))}, {TEXT("node"), Text(FString::Printf(TEXT("C_%d"), Block))},
				{TEXT("property"), Text(TEXT("R"))}, {TEXT("value"), MakeShared<FJsonValueNumber>(0.25)}}));
		}
		for (int32 Block = 90; Block < BenchBlockCount; ++Block)
		{
			Operations.Add(Operation({{TEXT("action"), Text(TEXT("delete_node"))}, {TEXT("node"), Text(FString::Printf(TEXT("P_%d"), Block))}}));
		}
		TSharedRef<FJsonObject> Args = MaterialArgs(Material);
		Args->SetArrayField(TEXT("operations"), Operations);
		return Args;
	}

	/** Calls a handler as the agent does; the reply text. */
	FString CallDirect(FOrlixAIModule::FToolHandler Handler, const TSharedRef<FJsonObject>& Args)
	{
		return Editor().Module->ExecuteHandlerDirect(Handler, Args);
	}

	/** Reports the reply's length and fails the benchmark when the reply holds a failure (checked outside the timing). */
	void CheckReply(benchmark::State& State, const FString& Reply)
	{
		State.counters["reply_chars"] = Reply.Len();
		if (Reply.IsEmpty() || Reply.Contains(TEXT("\"success\": false")))
		{
			State.SkipWithError(TCHAR_TO_UTF8(*Reply.Left(400)));
		}
	}

	void BM_DescribeMaterial500(benchmark::State& State)
	{
		const TSharedRef<FJsonObject> Args = MaterialArgs(MakeBenchMaterial(TEXT("M_BenchDescribe")));
		FString Reply;
		for (auto _ : State)
		{
			Reply = CallDirect(&FOrlixAIModule::HandleDescribeMaterial, Args);
		}
		CheckReply(State, Reply);
	}
	BENCHMARK(BM_DescribeMaterial500)->Unit(benchmark::kMillisecond)->Iterations(50);

	void BM_CompileMaterial500(benchmark::State& State)
	{
		const TSharedRef<FJsonObject> Args = MaterialArgs(MakeBenchMaterial(TEXT("M_BenchCompile")));
		FString Reply;
		for (auto _ : State)
		{
			Reply = CallDirect(&FOrlixAIModule::HandleCompileMaterial, Args);
		}
		CheckReply(State, Reply);
	}
	BENCHMARK(BM_CompileMaterial500)->Unit(benchmark::kMillisecond)->Iterations(50);

	/** The batch on a fresh 500-expression material each time; making it and clearing the undo buffer are not timed. */
	void BM_EditMaterialBatch100(benchmark::State& State)
	{
		Editor();
		int32 Made = 0;
		FString Reply;
		for (auto _ : State)
		{
			State.PauseTiming();
			GEditor->ResetTransaction(FText::GetEmpty());
			const TSharedRef<FJsonObject> Args = EditBatchArgs(MakeBenchMaterial(FString::Printf(TEXT("M_BenchEdit%d"), Made++)));
			State.ResumeTiming();
			Reply = CallDirect(&FOrlixAIModule::HandleEditMaterial, Args);
		}
		CheckReply(State, Reply);
	}
	BENCHMARK(BM_EditMaterialBatch100)->Unit(benchmark::kMillisecond)->Iterations(20);
}

int main(int Argc, char** Argv)
{
	// Freed memory stays in the process, as with the engine's allocator (see Bench/README.md).
	mallopt(M_MMAP_THRESHOLD, 1 << 30);
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	benchmark::Initialize(&Argc, Argv);
	Editor();
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	delete GMaterialsBenchEditor;
	return 0;
}
