#include "LayoutBenchGraphs.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>

// Time of one layout as the plug-in runs it: fill a solver with the graph (and seeds), then Solve.
namespace
{
	// The engine's allocator keeps the pages it got from the system for reuse; glibc's default gives
	// large freed blocks back at once, and every later solve pays for zero-filling them again.
	const bool bKeepFreedPages = [] {
		return mallopt(M_MMAP_THRESHOLD, 1 << 30) == 1 && mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;
	}();

	const LayoutBench::FGraph& CachedGraph(LayoutBench::EFamily Family, int32_t NumVertices)
	{
		static std::map<std::pair<LayoutBench::EFamily, int32_t>, LayoutBench::FGraph> Graphs;
		auto [It, bAdded] = Graphs.try_emplace({Family, NumVertices});
		if (bAdded)
		{
			It->second = LayoutBench::MakeGraph(Family, NumVertices);
		}
		return It->second;
	}

	void BM_Solve(benchmark::State& State, LayoutBench::EFamily Family, bool bSeeded)
	{
		const LayoutBench::FGraph& Graph = CachedGraph(Family, static_cast<int32_t>(State.range(0)));
		int32 NumSolved = 0;
		for (auto _ : State)
		{
			FLayeredLayout Layout;
			LayoutBench::Fill(Layout, Graph, bSeeded);
			Layout.Solve();
			NumSolved = Layout.Vertices.Num();
			benchmark::DoNotOptimize(Layout.Vertices.GetData());
		}
		// Equal hashes before and after a change to the solver show that it lays every graph out alike.
		FLayeredLayout Checked;
		LayoutBench::Fill(Checked, Graph, bSeeded);
		Checked.Solve();
		char Label[32];
		std::snprintf(Label, sizeof(Label), "positions %016llx", static_cast<unsigned long long>(LayoutBench::HashPositions(Checked)));
		State.SetLabel(Label);
		State.counters["edges"] = static_cast<double>(Graph.Edges.size());
		State.counters["dummies"] = static_cast<double>(NumSolved - static_cast<int32>(Graph.Vertices.size()));
		State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Graph.Vertices.size()));
	}
}

#define ORLIX_LAYOUT_BENCH(Name, Family, bSeeded) \
	BENCHMARK_CAPTURE(BM_Solve, Name, Family, bSeeded)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)

ORLIX_LAYOUT_BENCH(BlueprintSeeded, LayoutBench::EFamily::Blueprint, true);
ORLIX_LAYOUT_BENCH(BlueprintUnseeded, LayoutBench::EFamily::Blueprint, false);
ORLIX_LAYOUT_BENCH(RandomDagSeeded, LayoutBench::EFamily::RandomDag, true);
ORLIX_LAYOUT_BENCH(RandomDagUnseeded, LayoutBench::EFamily::RandomDag, false);
ORLIX_LAYOUT_BENCH(ChainSeeded, LayoutBench::EFamily::Chain, true);
ORLIX_LAYOUT_BENCH(ChainUnseeded, LayoutBench::EFamily::Chain, false);
ORLIX_LAYOUT_BENCH(BlueprintCreationOrderSeeded, LayoutBench::EFamily::BlueprintCreationOrder, true);
