// What a telemetry report costs the thread that makes it: a tool-call report from a worker (document, mirror append
// under the lock, send conditions, hand-off of the request to the game thread), and the path sanitiser over a
// 2,000-character message full of paths.
#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include "OrlixAIAuth.h"
#include "OrlixAITelemetry.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
	/** A thread of its own that runs one job at a time for the benchmark's thread, which is the game thread. */
	class FTelemetryBenchWorker
	{
	public:
		FTelemetryBenchWorker()
			: Thread([this]() { Loop(); })
		{
		}
		~FTelemetryBenchWorker()
		{
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				bStop = true;
			}
			Signal.notify_all();
			Thread.join();
		}

		/** Runs Job on the worker and returns the seconds it took there. */
		double Time(TFunction<void()> InJob)
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			Job = MoveTemp(InJob);
			bDone = false;
			Signal.notify_all();
			Signal.wait(Lock, [this]() { return bDone; });
			return Seconds;
		}

	private:
		void Loop()
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			while (true)
			{
				Signal.wait(Lock, [this]() { return bStop || (Job && !bDone); });
				if (bStop)
				{
					return;
				}
				const auto Start = std::chrono::steady_clock::now();
				Job();
				Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
				Job = nullptr;
				bDone = true;
				Signal.notify_all();
			}
		}

		std::mutex Mutex;
		std::condition_variable Signal;
		TFunction<void()> Job;
		bool bDone = true;
		bool bStop = false;
		double Seconds = 0.0;
		std::thread Thread;
	};
}

static void BM_ToolCallReportFromWorker(benchmark::State& State)
{
	// A throw-away home (the sign-in and the machine id) and project (the mirror under its Saved/Logs).
	std::string Template = "/tmp/orlix-telemetry-bench-XXXXXX";
	const std::string Root = mkdtemp(Template.data());
	setenv("HOME", Root.c_str(), 1);
	FPaths::SetProjectFilePath(FString((Root + "/Bench.uproject").c_str()));
	setenv("ORLIX_BACKEND_URL", "http://127.0.0.1:9", 1);
	unsetenv("ORLIX_TELEMETRY_DISABLE");
	OrlixAITelemetry::Initialize();
	// Signed in after the start, so that the only requests are the handed-off ones, never run: nothing pumps them.
	OrlixAIAuth::SaveSession({TEXT("bench-token"), TEXT("bench@example.com"), TEXT("user"), TEXT(""), TEXT("")});
	FTelemetryBenchWorker Worker;
	for (auto _ : State)
	{
		State.SetIterationTime(Worker.Time([]() {
			OrlixAITelemetry::ReportToolCall(TEXT("0b7c6d1e-8f2a-4c3b-9d4e-5f6a7b8c9d0e"), TEXT("edit_blueprint"), true, 1843, 212, FString());
		}));
	}
	OrlixAITelemetry::Shutdown();
	std::filesystem::remove_all(Root);
}
BENCHMARK(BM_ToolCallReportFromWorker)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);

static void BM_SanitizeForTelemetry(benchmark::State& State)
{
	const FString ProjectRoot = TEXT("/Users/someone/projects/MyProject/");
	const FString HomeRoot = TEXT("/Users/someone");
	const FString Sentence = TEXT("Failed to load /Users/someone/projects/MyProject/Content/BP_Door.uasset (from /Users/someone/Downloads/pack.zip, ")
		TEXT("../../../../other/Saved/log.txt, /home/dev/x.txt and C:\\Users\\win\\a.txt): pin 'execute' not found on node K2Node_12. ");
	FString Message;
	while (Message.Len() < 2000)
	{
		Message += Sentence;
	}
	Message.LeftInline(2000);
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(OrlixAITelemetryInternal::SanitizeForTelemetryWithRoots(Message, ProjectRoot, HomeRoot));
	}
}
BENCHMARK(BM_SanitizeForTelemetry)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
