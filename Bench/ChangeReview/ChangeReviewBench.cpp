// Change review on a 2,000-node event graph of PrintString calls: the diff of a run that added 200 nodes and
// changed a default of 100 others (marks, node text export and state file included), and the node factory asked
// for a widget with nothing pending.
#include "CoreMinimal.h"
#include "../Support/BenchProject.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "OrlixAIUtils.h"
#include "RunControl/OrlixAIDiffNodeFactory.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
	// The changed nodes are picked BaselineNodes / ModifiedNodes = 20 places apart, so
	// ModifiedNodes must not exceed BaselineNodes, or the step becomes 0 and one node takes every
	// change.
	constexpr int32 BaselineNodes = 2000;
	constexpr int32 AddedNodes = 200;
	constexpr int32 ModifiedNodes = 100;

	// Index must be the place the new node gets in Graph->Nodes, because the node before it is
	// looked up at Index - 1 to chain the exec wire. Nodes fill a grid of 40 per row: index 41
	// lands at X 300, Y 200.
	UK2Node_CallFunction* MakePrintNode(UEdGraph* Graph, UFunction* Print, int32 Index)
	{
		FGraphNodeCreator<UK2Node_CallFunction> Creator(*Graph);
		UK2Node_CallFunction* Call = Creator.CreateNode(false);
		// The function is set before Finalize, which allocates the pins from it; the links below
		// need those pins.
		Call->SetFromFunction(Print);
		Creator.Finalize();
		Call->NodePosX = (Index % 40) * 300;
		Call->NodePosY = (Index / 40) * 200;
		if (Index > 0)
		{
			Graph->Nodes[Index - 1]->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Call->FindPinChecked(UEdGraphSchema_K2::PN_Execute));
		}
		return Call;
	}

	/** The editor modules, one Blueprint with the baselined graph and the run's changes, in a throw-away project. */
	class FDiffBenchEditor
	{
	public:
		FDiffBenchEditor() : Project("orlix-diff-bench")
		{
			UPackage* Package = CreatePackage(TEXT("/Game/BP_DiffBench"));
			Blueprint = FKismetEditorUtilities::CreateBlueprint(AActor::StaticClass(), Package, TEXT("BP_DiffBench"), BPTYPE_Normal,
				UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
			UEdGraph* Graph = OrlixAIUtils::FindGraph(Blueprint, TEXT("EventGraph"));
			check(Graph);
			// Drops the nodes a new event graph comes with, so that the first print node has index
			// 0.
			Graph->Nodes.Reset();
			UClass* Library = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"));
			UFunction* Print = Library ? Library->FindFunctionByName(TEXT("PrintString")) : nullptr;
			check(Print);
			for (int32 Index = 0; Index < BaselineNodes; ++Index)
			{
				MakePrintNode(Graph, Print, Index);
			}
			Module.CurrentSessionId = TEXT("bench");
			// Everything made above this call is the baseline; the nodes and defaults below are
			// the run's changes.
			Module.TakeGraphSnapshot(TEXT("bench"), TEXT("/Game/BP_DiffBench"), TEXT("EventGraph"));
			for (int32 Index = 0; Index < AddedNodes; ++Index)
			{
				// The first added node, index 2000, is wired to baseline node 1999, which so gains
				// a link after the snapshot.
				MakePrintNode(Graph, Print, BaselineNodes + Index);
			}
			for (int32 Index = 0; Index < ModifiedNodes; ++Index)
			{
				// Touches nodes 0, 20, 40 up to 1980, all of them in the baseline.
				Graph->Nodes[Index * (BaselineNodes / ModifiedNodes)]->FindPinChecked(TEXT("InString"))->DefaultValue = FString::Printf(TEXT("changed %d"), Index);
			}
			Module.DiffNodeFactory = MakeShared<FOrlixAIDiffNodeFactory>();
			SampleNode = Graph->Nodes[0];
		}
		// Declared first, so the project is built before Module and destroyed after it.
		OrlixBench::FBenchProject Project;
		UBlueprint* Blueprint = nullptr;
		UEdGraphNode* SampleNode = nullptr;
		FOrlixAIModule Module;
	};

	// Built on the first call, which both benchmarks make before their timed loops; they then
	// share its state.
	FDiffBenchEditor& Editor()
	{
		static FDiffBenchEditor Instance;
		return Instance;
	}
}

static void BM_ComputeDiffAndMarkNodes(benchmark::State& State)
{
	FOrlixAIModule& Module = Editor().Module;
	for (auto _ : State)
	{
		Module.ComputeDiffAndMarkNodes();
	}
	const FOrlixAIModule::FDiffState* Diff = Module.GetActiveDiffState();
	State.counters["added"] = Diff->AddedNodeGuids.Num();
	State.counters["modified"] = Diff->ModifiedNodeGuids.Num();
}
BENCHMARK(BM_ComputeDiffAndMarkNodes)->Unit(benchmark::kMillisecond);

static void BM_CreateNodeWithNothingPending(benchmark::State& State)
{
	FDiffBenchEditor& Bench = Editor();
	// The diff benchmark may have run on this shared instance before, so both sets are emptied to
	// leave nothing pending.
	Bench.Module.DiffNodeFactory->AddedNodeGuids.Reset();
	Bench.Module.DiffNodeFactory->ModifiedNodeGuids.Reset();
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Bench.Module.DiffNodeFactory->CreateNode(Bench.SampleNode));
	}
}
BENCHMARK(BM_CreateNodeWithNothingPending)->Unit(benchmark::kNanosecond);
