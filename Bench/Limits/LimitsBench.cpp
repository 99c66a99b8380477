// The largest request each tool that takes a list accepts, as the agent calls it (ExecuteHandlerDirect on the game
// thread, the reply text included), on a throw-away copy of the sample project: every batch tool with as many
// operations as one call runs, create_asset at its field and entry caps, functions at their parameter caps, node
// text at its node cap, a read of node names at its cap and a widget tree at its depth
// and children caps. Each edit is undone outside the timing, so every iteration does the same work.
#include "CoreMinimal.h"
#include "../Support/BenchFreePort.h"
#include "../Support/BenchProject.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "OrlixAIModule.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Server/OrlixAIRequestLimits.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <time.h>
#include <string>

namespace
{
	/** The sample project's assets and the plug-in, started once; ended by main before it returns. */
	class FLimitsBenchEditor
	{
	public:
		FLimitsBenchEditor()
		{
			setenv("ORLIXAI_PORT", std::to_string(OrlixBench::FreeLoopbackPort()).c_str(), 1);
			Project.CopyContent(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content");
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
			Module = static_cast<FOrlixAIModule*>(FModuleManager::Get().LoadModule(TEXT("OrlixAI")));
		}
		~FLimitsBenchEditor() { FModuleManager::Get().UnloadModulesAtShutdown(); }

		OrlixBench::FBenchProject Project{"limits"};
		FOrlixAIModule* Module = nullptr;
	};

	FLimitsBenchEditor* GLimitsBenchEditor = nullptr;

	FLimitsBenchEditor& Editor()
	{
		if (!GLimitsBenchEditor)
		{
			GLimitsBenchEditor = new FLimitsBenchEditor();
		}
		return *GLimitsBenchEditor;
	}

	/** Count entries made by Make, joined with Separator. */
	FString JoinMade(int32 Count, const TFunctionRef<FString(int32)>& Make, const TCHAR* Separator = TEXT(","))
	{
		TArray<FString> Entries;
		Entries.Reserve(Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Entries.Add(Make(Index));
		}
		return FString::Join(Entries, Separator);
	}

	/** One request of the table: its tool, its arguments' text and whether each call makes a new asset instead of being undone. */
	struct FLimitsCase
	{
		const char* Name;
		FOrlixAIModule::FToolHandler Handler;
		TFunction<FString()> MakeArgs;
		bool bNewAssetEachCall = false;
		/** Arguments of a call of the same tool made before the timed ones and undone after them, when set. */
		TFunction<FString()> MakePriorArgs;
	};

	const int32 MaxOps = OrlixAIRequestLimits::MaxOperations;

	/** The widget operations: a chain of vertical boxes to the depth cap, then text blocks up to the children cap of two panels. */
	FString WidgetOperations()
	{
		const int32 ChainLength = OrlixAIRequestLimits::MaxWidgetDepth - 1;
		TArray<FString> Operations;
		for (int32 Level = 1; Level <= ChainLength; ++Level)
		{
			const FString Parent = Level == 1 ? FString(TEXT("RootCanvas")) : FString::Printf(TEXT("Level%d"), Level - 1);
			Operations.Add(FString::Printf(TEXT(R"({"action":"add_widget","class":"VerticalBox","name":"Level%d","parent":"%s"})"), Level, *Parent));
		}
		for (int32 Index = 0; Operations.Num() < MaxOps; ++Index)
		{
			// The deepest box takes the first children, at the depth cap; the middle one the rest.
			const int32 Parent = Index < OrlixAIRequestLimits::MaxWidgetChildren ? ChainLength : ChainLength / 2;
			Operations.Add(FString::Printf(TEXT(R"({"action":"add_widget","class":"TextBlock","name":"Text%d","parent":"Level%d"})"), Index, Parent));
		}
		return FString::Printf(TEXT(R"({"widget":"/Game/UI/WBP_HUD","operations":[%s]})"), *FString::Join(Operations, TEXT(",")));
	}

	/** add_function operations with the cap of inputs each, as many as the cap of one call's parameters allows. */
	FString FunctionsWithManyInputs()
	{
		const FString Inputs = JoinMade(OrlixAIRequestLimits::MaxFunctionParameters, [](int32 Index) { return FString::Printf(TEXT(R"({"name":"In%d","type":"int"})"), Index); });
		const int32 Functions = OrlixAIRequestLimits::MaxCallParameters / OrlixAIRequestLimits::MaxFunctionParameters;
		return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[%s]})"),
			*JoinMade(Functions, [&Inputs](int32 Index) { return FString::Printf(TEXT(R"({"action":"add_function","name":"BenchFunction%d","inputs":[%s]})"), Index, *Inputs); }));
	}

	/** Node text of Count reroute nodes in a row at height PosY, named Prefix<index>. */
	FString PastedKnots(const FString& Prefix, int32 PosY, int32 Count = OrlixAIRequestLimits::MaxPastedNodes)
	{
		const FString Text = JoinMade(Count, [&Prefix, PosY](int32 Index) {
			return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\\\"%s%d\\\"\\n   NodePosX=%d\\n   NodePosY=%d\\nEnd Object\\n"), *Prefix, Index,
				Index * 40, PosY);
		}, TEXT(""));
		return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","graph":"EventGraph","t3d":"%s"})"), *Text);
	}

	/** Text as it stands inside a JSON string. */
	FString JsonEscaped(const FString& Text)
	{
		return Text.Replace(TEXT("\\"), TEXT("\\\\")).Replace(TEXT("\""), TEXT("\\\"")).Replace(TEXT("\n"), TEXT("\\n"));
	}

	/** Print String calls with a comment of 300 characters each, as many as a request body of 1 MiB holds. */
	FString PastedCommentedPrints()
	{
		FString Comment;
		while (Comment.Len() < 300)
		{
			Comment += TEXT("Tells the player what the door does when the key is held. ");
		}
		Comment.LeftInline(300);
		const FString Text = JoinMade(1800, [&Comment](int32 Index) {
			return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"Print%d\"\n")
									   TEXT("FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n")
									   TEXT("NodePosX=%d\nNodePosY=%d\nNodeComment=\"%s\"\nEnd Object\n"),
				Index, (Index % 40) * 300, 3000 + (Index / 40) * 200, *Comment);
		}, TEXT(""));
		return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","graph":"EventGraph","t3d":"%s"})"), *JsonEscaped(Text));
	}

	/** Count add_function operations of functions named Prefix<index>. */
	FString AddedFunctions(const TCHAR* Prefix, int32 Count)
	{
		return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[%s]})"),
			*JoinMade(Count, [Prefix](int32 Index) { return FString::Printf(TEXT(R"({"action":"add_function","name":"%s%d"})"), Prefix, Index); }));
	}

	TArray<FLimitsCase> MakeCases()
	{
		using M = FOrlixAIModule;
		return {
			{"manage_blueprint/2000_add_variable", &M::HandleManageBlueprint,
				[] {
					return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[%s]})"),
						*JoinMade(MaxOps, [](int32 Index) { return FString::Printf(TEXT(R"({"action":"add_variable","name":"BenchVar%d","type":"float"})"), Index); }));
				}},
			{"manage_blueprint/10_functions_with_100_inputs", &M::HandleManageBlueprint, &FunctionsWithManyInputs},
			{"manage_blueprint/200_add_function", &M::HandleManageBlueprint, [] { return AddedFunctions(TEXT("BenchPlain"), OrlixAIRequestLimits::MaxRebuildingOperations); }},
			{"manage_blueprint/200_add_function_after_100", &M::HandleManageBlueprint, [] { return AddedFunctions(TEXT("BenchPlain"), OrlixAIRequestLimits::MaxRebuildingOperations); },
				false, [] { return AddedFunctions(TEXT("BenchEarlier"), 100); }},
			{"manage_blueprint/200_add_function_param", &M::HandleManageBlueprint,
				[] {
					return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[{"action":"add_function","name":"BenchWide"},%s]})"),
						*JoinMade(OrlixAIRequestLimits::MaxRebuildingOperations - 1, [](int32 Index) {
							return FString::Printf(TEXT(R"({"action":"add_function_param","function":"BenchWide","param_name":"P%d","type":"int"})"), Index);
						}));
				}},
			{"manage_components/2000_add_component", &M::HandleManageComponents,
				[] {
					return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[%s]})"),
						*JoinMade(MaxOps, [](int32 Index) { return FString::Printf(TEXT(R"({"action":"add_component","class":"SceneComponent","name":"BenchScene%d"})"), Index); }));
				}},
			{"edit_graph/2000_set_pin_default", &M::HandleEditGraph,
				[] {
					return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","graph":"EventGraph","operations":[%s]})"),
						*JoinMade(MaxOps, [](int32 Index) {
							return FString::Printf(TEXT(R"({"action":"set_pin_default","node":"K2Node_CallFunction_2","pin":"InString","value":"Step %d"})"), Index);
						}));
				}},
			{"manage_state_machine/1000_add_state", &M::HandleManageStateMachine,
				[] {
					return FString::Printf(TEXT(R"({"blueprint":"/Game/Characters/ABP_Hero","state_machine":"AnimGraph/Locomotion","operations":[%s]})"),
						*JoinMade(OrlixAIRequestLimits::MaxStateMachineOperations, [](int32 Index) { return FString::Printf(TEXT(R"({"action":"add_state","name":"BenchState%d"})"), Index); }));
				}},
			{"manage_animation/2000_add_notify", &M::HandleManageAnimation,
				[] {
					return FString::Printf(TEXT(R"({"asset":"/Game/Characters/Animations/A_Walk.A_Walk","operations":[%s]})"),
						*JoinMade(MaxOps, [](int32 Index) { return FString::Printf(TEXT(R"({"action":"add_notify","name":"BenchNotify%d","time":0.1})"), Index); }));
				}},
			{"edit_material/2000_set_property", &M::HandleEditMaterial,
				[] {
					return FString::Printf(TEXT(R"({"material":"/Game/Materials/M_Rock","operations":[%s]})"),
						*JoinMade(MaxOps, [](int32 Index) {
							return FString::Printf(TEXT(R"({"action":"set_property","node":"MaterialExpressionConstant_1","property":"R","value":%d})"), Index % 2);
						}));
				}},
			{"set_material_instance_parameter/2000_entries", &M::HandleSetMaterialInstanceParameter,
				[] {
					return FString::Printf(TEXT(R"({"instance":"/Game/Materials/MI_Rock_Dark","parameters":[%s]})"),
						*JoinMade(OrlixAIRequestLimits::MaxInstanceParameters,
							[](int32 Index) { return FString::Printf(TEXT(R"({"type":"scalar","name":"Brightness","value":%d})"), Index % 4); }));
				}},
			{"edit_widget/2000_add_widget_to_depth_and_children_caps", &M::HandleEditWidget, &WidgetOperations},
			{"create_asset/struct_with_1000_fields", &M::HandleCreateAsset,
				[] {
					static int32 Made = 0;
					return FString::Printf(TEXT(R"({"asset_type":"UserDefinedStruct","name":"BenchStruct%d","path":"/Game/Bench","fields":[%s]})"), Made++,
						*JoinMade(OrlixAIRequestLimits::MaxStructFields,
							[](int32 Index) { return FString::Printf(TEXT(R"({"name":"Field%d","type":"int","default_value":"%d"})"), Index, Index); }));
				},
				true},
			{"create_asset/enum_with_1000_entries", &M::HandleCreateAsset,
				[] {
					static int32 Made = 0;
					return FString::Printf(TEXT(R"({"asset_type":"UserDefinedEnum","name":"BenchEnum%d","path":"/Game/Bench","entries":[%s]})"), Made++,
						*JoinMade(OrlixAIRequestLimits::MaxEnumEntries, [](int32 Index) { return FString::Printf(TEXT(R"("Entry%d")"), Index); }));
				},
				true},
			{"inject_t3d/1800_print_string_with_comments", &M::HandleInjectT3D, &PastedCommentedPrints},
			{"inject_t3d/2000_nodes", &M::HandleInjectT3D, [] { return PastedKnots(TEXT("BenchKnot_"), 2000); }},
			{"export_t3d/2000_node_names", &M::HandleExportT3D,
				[] {
					return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","graph":"EventGraph","nodes":[%s]})"),
						*JoinMade(OrlixAIRequestLimits::MaxNamedNodes, [](int32 Index) { return FString::Printf(TEXT(R"("K2Node_CallFunction_%d")"), Index); }));
				}},
		};
	}

	TSharedPtr<FJsonObject> ParseArgs(const FString& Text)
	{
		TSharedPtr<FJsonObject> Args;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Args);
		return Args;
	}

	/**
	 * Runs one case; the reply must not be a failure and no operation may have failed ("operations_failed",
	 * "failures"), checked outside the timing. Counters: the request's size and the reply's.
	 */
	void RunCase(benchmark::State& State, const FLimitsCase& Case)
	{
		Editor();
		FString ArgsText = Case.MakeArgs();
		TSharedPtr<FJsonObject> Args = ParseArgs(ArgsText);
		if (!Args.IsValid())
		{
			State.SkipWithError("the arguments do not parse");
			return;
		}
		State.counters["request_bytes"] = FTCHARToUTF8(*ArgsText).Length();
		if (Case.MakePriorArgs)
		{
			Editor().Module->ExecuteHandlerDirect(Case.Handler, ParseArgs(Case.MakePriorArgs()));
		}
		FString Reply;
		for (auto _ : State)
		{
			Reply = Editor().Module->ExecuteHandlerDirect(Case.Handler, Args);
			State.PauseTiming();
			if (Case.bNewAssetEachCall)
			{
				Args = ParseArgs(Case.MakeArgs());
			}
			else
			{
				GEditor->UndoTransaction();
			}
			GEditor->ResetTransaction(INVTEXT("bench"));
			State.ResumeTiming();
		}
		if (Case.MakePriorArgs)
		{
			GEditor->UndoTransaction();
			GEditor->ResetTransaction(INVTEXT("bench"));
		}
		State.counters["reply_chars"] = Reply.Len();
		const TSharedPtr<FJsonObject> Parsed = ParseArgs(Reply);
		const TSharedPtr<FJsonObject>* Data = nullptr;
		double Failed = 0;
		const bool bFailedOperations = Parsed.IsValid() && Parsed->TryGetObjectField(TEXT("data"), Data)
			&& (((*Data)->TryGetNumberField(TEXT("operations_failed"), Failed) || (*Data)->TryGetNumberField(TEXT("failures"), Failed)) && Failed > 0);
		if (!Parsed.IsValid() || !Parsed->GetBoolField(TEXT("success")) || bFailedOperations)
		{
			State.SkipWithError(TCHAR_TO_UTF8(*Reply.Left(600)));
		}
	}
}

namespace
{
	/**
	 * One asset grown call after call: the tool, its cap of operations, and the arguments of a call (0-based) of Count
	 * operations, each adding something new to the asset.
	 */
	struct FGrowthCase
	{
		const char* Name;
		FOrlixAIModule::FToolHandler Handler;
		int32 Cap;
		TFunction<FString(int32 Call, int32 Count)> MakeArgs;
	};

	constexpr int32 GrowthCalls = 10;
	/** Added to a call's number in the names of its one-operation probe. */
	constexpr int32 ProbeCallOffset = 1000;

	/** manage_blueprint on BP_Hero: Count operations of Action, each a new member named Prefix<call>_<index>. */
	TFunction<FString(int32, int32)> BlueprintMembers(const TCHAR* Action, const TCHAR* Prefix)
	{
		return [Action, Prefix](int32 Call, int32 Count) {
			return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[%s]})"), *JoinMade(Count, [Action, Prefix, Call](int32 Index) {
				return FString::Printf(TEXT(R"({"action":"%s","name":"%s%d_%d","type":"float"})"), Action, Prefix, Call, Index);
			}));
		};
	}

	/** Two new vertical boxes under the root (one for a single operation), filled with text blocks up to Count operations. */
	FString GrowingWidgetTree(int32 Call, int32 Count)
	{
		TArray<FString> Operations;
		for (int32 Box = 0; Box < FMath::Min(2, Count); ++Box)
		{
			Operations.Add(FString::Printf(TEXT(R"({"action":"add_widget","class":"VerticalBox","name":"Box%d_%d","parent":"RootCanvas"})"), Call, Box));
		}
		for (int32 Index = 0; Operations.Num() < Count; ++Index)
		{
			Operations.Add(FString::Printf(TEXT(R"({"action":"add_widget","class":"TextBlock","name":"Text%d_%d","parent":"Box%d_%d"})"), Call, Index, Call, Index % 2));
		}
		return FString::Printf(TEXT(R"({"widget":"/Game/UI/WBP_HUD","operations":[%s]})"), *FString::Join(Operations, TEXT(",")));
	}

	TArray<FGrowthCase> MakeGrowthCases()
	{
		using M = FOrlixAIModule;
		const int32 Rebuilding = OrlixAIRequestLimits::MaxRebuildingOperations;
		return {
			{"growth/manage_blueprint/add_function", &M::HandleManageBlueprint, Rebuilding, BlueprintMembers(TEXT("add_function"), TEXT("GrowFunction"))},
			{"growth/manage_blueprint/add_macro", &M::HandleManageBlueprint, Rebuilding, BlueprintMembers(TEXT("add_macro"), TEXT("GrowMacro"))},
			{"growth/manage_blueprint/add_custom_event", &M::HandleManageBlueprint, Rebuilding, BlueprintMembers(TEXT("add_custom_event"), TEXT("GrowEvent"))},
			{"growth/manage_blueprint/add_event_dispatcher", &M::HandleManageBlueprint, Rebuilding,
				BlueprintMembers(TEXT("add_event_dispatcher"), TEXT("GrowDispatcher"))},
			{"growth/manage_blueprint/add_variable", &M::HandleManageBlueprint, MaxOps, BlueprintMembers(TEXT("add_variable"), TEXT("GrowVar"))},
			{"growth/manage_components/add_component", &M::HandleManageComponents, MaxOps,
				[](int32 Call, int32 Count) {
					return FString::Printf(TEXT(R"({"blueprint":"/Game/Blueprints/BP_Hero","operations":[%s]})"), *JoinMade(Count, [Call](int32 Index) {
						return FString::Printf(TEXT(R"({"action":"add_component","class":"SceneComponent","name":"GrowScene%d_%d"})"), Call, Index);
					}));
				}},
			{"growth/manage_state_machine/add_state", &M::HandleManageStateMachine, OrlixAIRequestLimits::MaxStateMachineOperations,
				[](int32 Call, int32 Count) {
					return FString::Printf(TEXT(R"({"blueprint":"/Game/Characters/ABP_Hero","state_machine":"AnimGraph/Locomotion","operations":[%s]})"),
						*JoinMade(Count, [Call](int32 Index) { return FString::Printf(TEXT(R"({"action":"add_state","name":"GrowState%d_%d"})"), Call, Index); }));
				}},
			{"growth/edit_widget/add_widget", &M::HandleEditWidget, MaxOps, &GrowingWidgetTree},
			{"growth/manage_animation/add_notify", &M::HandleManageAnimation, MaxOps,
				[](int32 Call, int32 Count) {
					return FString::Printf(TEXT(R"({"asset":"/Game/Characters/Animations/A_Walk.A_Walk","operations":[%s]})"), *JoinMade(Count, [Call](int32 Index) {
						return FString::Printf(TEXT(R"({"action":"add_notify","name":"GrowNotify%d_%d","time":0.1})"), Call, Index);
					}));
				}},
			{"growth/inject_t3d/knots", &M::HandleInjectT3D, OrlixAIRequestLimits::MaxPastedNodes,
				[](int32 Call, int32 Count) { return PastedKnots(FString::Printf(TEXT("GrowKnot_%d_"), Call), 4000 + (Call % ProbeCallOffset) * 200, Count); }},
		};
	}

	/** CPU time of the process and wall time, in seconds. */
	struct FGrowthClock
	{
		static double Cpu()
		{
			timespec Now{};
			clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
			return Now.tv_sec + Now.tv_nsec * 1e-9;
		}
		static double Wall()
		{
			timespec Now{};
			clock_gettime(CLOCK_MONOTONIC, &Now);
			return Now.tv_sec + Now.tv_nsec * 1e-9;
		}
	};

	/** Whether a reply is a success in which no operation failed. */
	bool IsCleanSuccess(const FString& Reply)
	{
		const TSharedPtr<FJsonObject> Parsed = ParseArgs(Reply);
		const TSharedPtr<FJsonObject>* Data = nullptr;
		double Failed = 0;
		const bool bFailedOperations = Parsed.IsValid() && Parsed->TryGetObjectField(TEXT("data"), Data)
			&& (((*Data)->TryGetNumberField(TEXT("operations_failed"), Failed) || (*Data)->TryGetNumberField(TEXT("failures"), Failed)) && Failed > 0);
		bool bSuccess = false;
		return Parsed.IsValid() && Parsed->TryGetBoolField(TEXT("success"), bSuccess) && bSuccess && !bFailedOperations;
	}

	/** Calls the tool with Args and returns the CPU and wall seconds it took, or a negative CPU time with Error set on a failure. */
	double TimedCall(const FGrowthCase& Case, const FString& ArgsText, double& OutWall, FString& OutError)
	{
		const TSharedPtr<FJsonObject> Args = ParseArgs(ArgsText);
		const double CpuStart = FGrowthClock::Cpu();
		const double WallStart = FGrowthClock::Wall();
		const FString Reply = Editor().Module->ExecuteHandlerDirect(Case.Handler, Args);
		const double Cpu = FGrowthClock::Cpu() - CpuStart;
		OutWall = FGrowthClock::Wall() - WallStart;
		if (!IsCleanSuccess(Reply))
		{
			OutError = Reply.Left(600);
			return -1;
		}
		return Cpu;
	}

	/**
	 * Ten calls at the cap on one asset, none undone in between, so each call finds what the calls before it added;
	 * after each, outside the timing of the calls, a probe: a call of one operation of the same kind, whose time is
	 * what a call costs on the asset beside its operations (reading the request, compiling, saving, replying).
	 * Counters, CPU time in ms: each call's ("call_01" .. "call_10"), the tenth's over the first's (also in wall time),
	 * the probes' ("probe_01" ..), and the tenth call's operations (its time less its probe's) over the first's. The
	 * steps are undone afterwards, outside the timing.
	 */
	void RunGrowthCase(benchmark::State& State, const FGrowthCase& Case)
	{
		Editor();
		for (auto _ : State)
		{
			double First[3] = {0, 0, 0};
			int32 Steps = 0;
			for (int32 Call = 0; Call < GrowthCalls; ++Call)
			{
				State.PauseTiming();
				const FString Args = Case.MakeArgs(Call, Case.Cap);
				State.ResumeTiming();
				double Wall = 0;
				FString Error;
				const double Cpu = TimedCall(Case, Args, Wall, Error);
				State.PauseTiming();
				double ProbeWall = 0;
				const double Probe = Cpu < 0 ? -1 : TimedCall(Case, Case.MakeArgs(Call + ProbeCallOffset, 1), ProbeWall, Error);
				State.ResumeTiming();
				Steps += (Cpu >= 0) + (Probe >= 0);
				if (Cpu < 0 || Probe < 0)
				{
					State.SkipWithError(TCHAR_TO_UTF8(*FString::Printf(TEXT("call %d%s: %s"), Call + 1, Cpu < 0 ? TEXT("") : TEXT(" (probe)"), *Error)));
					break;
				}
				const std::string Number = (Call + 1 < 10 ? "0" : "") + std::to_string(Call + 1);
				State.counters["call_" + Number] = Cpu * 1000;
				State.counters["probe_" + Number] = Probe * 1000;
				if (Call == 0)
				{
					First[0] = Cpu;
					First[1] = Wall;
					First[2] = Cpu - Probe;
				}
				State.counters["last_over_first"] = Cpu / First[0];
				State.counters["wall_last_over_first"] = Wall / First[1];
				State.counters["ops_last_over_first"] = (Cpu - Probe) / First[2];
			}
			State.PauseTiming();
			for (int32 Step = 0; Step < Steps; ++Step)
			{
				GEditor->UndoTransaction();
			}
			GEditor->ResetTransaction(INVTEXT("bench"));
			State.ResumeTiming();
		}
	}
}

int main(int Argc, char** Argv)
{
	// Freed memory stays in the process, as with the engine's allocator (see Bench/README.md).
	mallopt(M_MMAP_THRESHOLD, 1 << 30);
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	benchmark::Initialize(&Argc, Argv);
	for (const FLimitsCase& Case : MakeCases())
	{
		benchmark::RegisterBenchmark(Case.Name, [Case](benchmark::State& State) { RunCase(State, Case); })->Unit(benchmark::kMillisecond)->Iterations(3);
	}
	for (const FGrowthCase& Case : MakeGrowthCases())
	{
		benchmark::RegisterBenchmark(Case.Name, [Case](benchmark::State& State) { RunGrowthCase(State, Case); })->Unit(benchmark::kMillisecond)->Iterations(1);
	}
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	delete GLimitsBenchEditor;
	return 0;
}
