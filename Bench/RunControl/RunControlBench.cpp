// Panel runs: the game-thread time that delivers a run's events to the open panels.
// Target: 10,000 agent events delivered to two panels in under 20 ms of game-thread time.

#include "OrlixAIModule.h"
#include "MockModelService.h"
#include "Panel/SOrlixAIPanel.h"

#include "Async/TaskGraphInterfaces.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "SWebBrowser.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace
{
	/** Each text block of the reply gives one text_delta event (the run adds its start, end and stats events). */
	constexpr int32 TextBlocks = 10000;

	FMockModelService* Mock = nullptr;

	double ThreadCpuSeconds()
	{
		timespec Now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
		return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
	}

	TSharedRef<SOrlixAIPanel> MakeLoadedPanel()
	{
		TSharedRef<SOrlixAIPanel> Panel = SNew(SOrlixAIPanel);
		Panel->WebBrowser->NotifyLoadCompleted();
		FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
		return Panel;
	}

	/**
	 * One panel run whose reply carries about 10,000 events: the run goes on its worker while the game thread
	 * waits; then the game-thread tasks that deliver every event (and the completion) run, timed as game-thread CPU.
	 */
	void BM_DeliverRunEventsToTwoPanels(benchmark::State& State)
	{
		MockModelReplies::FAnthropicStream Stream;
		for (int32 Block = 0; Block < TextBlocks; ++Block)
		{
			Stream.Text("chunk " + std::to_string(Block));
		}
		const std::string Reply = Stream.Finish("end_turn");
		FOrlixAIModule& Module = FOrlixAIModule::Get();
		int64 Events = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			const TSharedRef<SOrlixAIPanel> First = MakeLoadedPanel();
			const TSharedRef<SOrlixAIPanel> Second = MakeLoadedPanel();
			Mock->Enqueue({200, "text/event-stream", Reply});
			Module.LaunchAgent(TEXT("stream"), TEXT(""), TEXT(""), TEXT(""));
			Module.CurrentRunTask.Wait();
			const double Start = ThreadCpuSeconds();
			State.ResumeTiming();

			FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);

			State.PauseTiming();
			State.SetIterationTime(ThreadCpuSeconds() - Start);
			Events = First->WebBrowser->GetExecutedScripts().Num();
			State.ResumeTiming();
		}
		State.counters["events_per_panel"] = static_cast<double>(Events);
	}
	BENCHMARK(BM_DeliverRunEventsToTwoPanels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
}

int main(int ArgC, char** ArgV)
{
	benchmark::Initialize(&ArgC, ArgV);
	char RootTemplate[] = "/tmp/orlix-runcontrol-bench-XXXXXX";
	if (!mkdtemp(RootTemplate))
	{
		return 1;
	}
	const FString RootDir = UTF8_TO_TCHAR(RootTemplate);
	IFileManager::Get().MakeDirectory(*(RootDir / TEXT("Home")), true);
	setenv("HOME", TCHAR_TO_UTF8(*(RootDir / TEXT("Home"))), 1);
	// A port of its own, away from an editor that may be running on the default one.
	setenv("ORLIXAI_PORT", std::to_string(20000 + getpid() % 20000).c_str(), 1);
	FPaths::SetProjectFilePath(RootDir / TEXT("Bench.uproject"));
	FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
	{
		FMockModelService Service;
		Mock = &Service;
		FOrlixAIModule& Module = FModuleManager::LoadModuleChecked<FOrlixAIModule>(TEXT("OrlixAI"));
		Module.Config.Model = TEXT("claude-sonnet-4-6");
		Module.Config.AnthropicApiKey = TEXT("sk-ant-bench");
		Module.Config.AnthropicBaseUrl = UTF8_TO_TCHAR(Service.GetBaseUrl().c_str());
		Module.Config.ThinkingMode = EThinkingMode::Disabled;
		benchmark::RunSpecifiedBenchmarks();
		FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
		Mock = nullptr;
	}
	benchmark::Shutdown();
	IFileManager::Get().DeleteDirectory(*RootDir, false, true);
	return 0;
}
