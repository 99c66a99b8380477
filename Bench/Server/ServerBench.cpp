// Round trips through the tool server and the in-process call path, with the editor module loaded as the
// editor loads it. The program's main thread is the game thread: while client threads wait on the server
// it pumps the game-thread queue, either without pause (an editor that is busy ticking) or as the headless
// editor's idle loop does (pump, then sleep a millisecond).

#include "../Support/BenchFreePort.h"
#include "Async/TaskGraphInterfaces.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	using FClock = std::chrono::steady_clock;

	constexpr const char* Token = "bench-token";
	enum EGameThread : int64 { Awake = 0, EditorIdleLoop = 1 };

	// Fewer calls under the idle loop, whose millisecond sleep paces every call.
	int32 CallsPerRun(int64 GameThreadMode)
	{
		return GameThreadMode == Awake ? 20000 : 2000;
	}

	void PumpGameThread(int64 Mode)
	{
		FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
		if (Mode == EditorIdleLoop)
		{
			FPlatformProcess::Sleep(0.001f);
		}
	}

	/** The editor module, started once for the whole program in a home and project folder of its own. */
	class FStartedModule
	{
	public:
		FStartedModule()
		{
			char Folder[] = "/tmp/orlix-bench-XXXXXX";
			Root = mkdtemp(Folder);
			Port = OrlixBench::FreeLoopbackPort();
			setenv("HOME", Root.c_str(), 1);
			setenv("ORLIXAI_PORT", std::to_string(Port).c_str(), 1);
			setenv("ORLIXAI_SERVER_TOKEN", Token, 1);
			FPaths::SetProjectFilePath(FString(UTF8_TO_TCHAR((Root + "/Bench.uproject").c_str())));
			Module = static_cast<FOrlixAIModule*>(FModuleManager::Get().LoadModule(TEXT("OrlixAI")));
		}

		~FStartedModule()
		{
			FModuleManager::Get().UnloadModulesAtShutdown();
			std::system(("rm -rf " + Root).c_str());
		}

		std::string Root;
		uint32 Port = 0;
		FOrlixAIModule* Module = nullptr;
	};

	/**
	 * Made on first use and ended by main before it returns: the plug-in's shut-down reads the project path, which the
	 * main thread keeps in its thread-local storage, and that storage is gone by the time static objects are destroyed.
	 */
	FStartedModule* GStartedModule = nullptr;

	FStartedModule& Started()
	{
		if (!GStartedModule)
		{
			GStartedModule = new FStartedModule();
		}
		return *GStartedModule;
	}

	/**
	 * One keep-alive connection that sends GET /api/v1/status and reads each whole reply; like any HTTP
	 * client it opens a new connection after the server announced that it closes this one.
	 */
	class FStatusConnection
	{
	public:
		explicit FStatusConnection(uint32 InPort) : Port(InPort) { Connect(); }
		~FStatusConnection() { close(Socket); }

		bool RoundTrip()
		{
			static const std::string Request = std::string("GET /api/v1/status HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Orlix-Token: ") + Token + "\r\n\r\n";
			if (bServerCloses)
			{
				close(Socket);
				Connect();
			}
			if (!bConnected || send(Socket, Request.data(), Request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(Request.size()))
			{
				return false;
			}
			std::string Reply;
			size_t HeaderEnd = std::string::npos;
			size_t Expected = 0;
			char Buffer[4096];
			while (HeaderEnd == std::string::npos || Reply.size() < Expected)
			{
				const ssize_t Count = recv(Socket, Buffer, sizeof(Buffer), 0);
				if (Count <= 0)
				{
					return false;
				}
				Reply.append(Buffer, static_cast<size_t>(Count));
				if (HeaderEnd == std::string::npos && (HeaderEnd = Reply.find("\r\n\r\n")) != std::string::npos)
				{
					const size_t LengthAt = Reply.find("Content-Length: ");
					Expected = HeaderEnd + 4 + (LengthAt < HeaderEnd ? std::strtoul(Reply.c_str() + LengthAt + 16, nullptr, 10) : 0);
				}
			}
			bServerCloses = Reply.find("Connection: close") < HeaderEnd;
			return Reply.compare(0, 12, "HTTP/1.1 200") == 0;
		}

	private:
		void Connect()
		{
			Socket = socket(AF_INET, SOCK_STREAM, 0);
			const int Yes = 1;
			setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &Yes, sizeof(Yes));
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(static_cast<uint16_t>(Port));
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			bConnected = connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0;
			bServerCloses = false;
		}

		uint32 Port;
		int Socket = -1;
		bool bConnected = false;
		bool bServerCloses = false;
	};

	double Percentile(std::vector<double>& Values, double Fraction)
	{
		if (Values.empty())
		{
			return 0.0;
		}
		const size_t Index = std::min(Values.size() - 1, static_cast<size_t>(Fraction * static_cast<double>(Values.size())));
		std::nth_element(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(Index), Values.end());
		return Values[Index];
	}

	/**
	 * Runs Work on Threads client threads, each Calls times, while the game thread is pumped; reports the
	 * throughput and the latency percentiles of every call.
	 */
	template <typename WorkType>
	void MeasureRoundTrips(benchmark::State& State, int32 Threads, int32 Calls, int64 GameThreadMode, WorkType Work)
	{
		std::vector<double> AllLatencies;
		int64 Failures = 0;
		for (auto _ : State)
		{
			std::vector<std::vector<double>> Latencies(Threads);
			std::atomic<int32> Finished{0};
			std::atomic<int64> Failed{0};
			const FClock::time_point Start = FClock::now();
			std::vector<std::thread> Clients;
			for (int32 Index = 0; Index < Threads; ++Index)
			{
				Clients.emplace_back([&, Index] {
					auto Call = Work();
					Latencies[Index].reserve(Calls);
					for (int32 Round = 0; Round < Calls; ++Round)
					{
						const FClock::time_point Before = FClock::now();
						Failed += Call() ? 0 : 1;
						Latencies[Index].push_back(std::chrono::duration<double, std::micro>(FClock::now() - Before).count());
					}
					++Finished;
				});
			}
			while (Finished < Threads)
			{
				PumpGameThread(GameThreadMode);
			}
			const double Seconds = std::chrono::duration<double>(FClock::now() - Start).count();
			for (std::thread& Client : Clients)
			{
				Client.join();
			}
			State.SetIterationTime(Seconds);
			for (const std::vector<double>& Each : Latencies)
			{
				AllLatencies.insert(AllLatencies.end(), Each.begin(), Each.end());
			}
			Failures += Failed;
		}
		const double TotalCalls = static_cast<double>(State.iterations()) * Threads * Calls;
		State.counters["calls/s"] = benchmark::Counter(TotalCalls, benchmark::Counter::kIsRate);
		State.counters["p50_us"] = Percentile(AllLatencies, 0.50);
		State.counters["p99_us"] = Percentile(AllLatencies, 0.99);
		State.counters["failed"] = static_cast<double>(Failures);
	}

	/** GET /api/v1/status with the token over Connections keep-alive loopback connections. */
	void BM_StatusOverHttp(benchmark::State& State)
	{
		const int32 Connections = static_cast<int32>(State.range(0));
		const uint32 Port = Started().Port;
		MeasureRoundTrips(State, Connections, CallsPerRun(State.range(1)) / Connections, State.range(1), [Port] {
			return [Connection = std::make_shared<FStatusConnection>(Port)] { return Connection->RoundTrip(); };
		});
	}

	/** The status handler called in-process from one worker thread, through the game thread and back. */
	void BM_InProcessFromWorker(benchmark::State& State)
	{
		FOrlixAIModule* Module = Started().Module;
		MeasureRoundTrips(State, 1, CallsPerRun(State.range(0)), State.range(0), [Module] {
			return [Module] { return !Module->ExecuteHandlerDirect(&FOrlixAIModule::HandleStatus, MakeShared<FJsonObject>()).IsEmpty(); };
		});
	}

	/** The same call made on the game thread itself: the handler, envelope and argument text alone. */
	void BM_InProcessOnGameThread(benchmark::State& State)
	{
		FOrlixAIModule* Module = Started().Module;
		const TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(Module->ExecuteHandlerDirect(&FOrlixAIModule::HandleStatus, Args));
		}
	}

	/** Client sockets that sent the first lines of a request and then nothing more, as slow or stalled clients do. */
	class FHalfOpenConnections
	{
	public:
		FHalfOpenConnections(uint32 Port, int32 Count)
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const int Socket = socket(AF_INET, SOCK_STREAM, 0);
				sockaddr_in Address{};
				Address.sin_family = AF_INET;
				Address.sin_port = htons(static_cast<uint16_t>(Port));
				Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
				static const std::string Partial = "GET /api/v1/status HTTP/1.1\r\nHost: 127.0.0.1\r\n";
				if (connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0)
				{
					send(Socket, Partial.data(), Partial.size(), MSG_NOSIGNAL);
				}
				Sockets.push_back(Socket);
			}
		}
		~FHalfOpenConnections()
		{
			for (const int Socket : Sockets)
			{
				close(Socket);
			}
		}

	private:
		std::vector<int> Sockets;
	};

	/**
	 * A new client's GET /api/v1/status (connect, request, whole reply) while 500 connections hold half a
	 * request each and 256 keep-alive clients send status requests without pause. The half-open connections are
	 * opened afresh for each run, which stays well inside the server's deadline for a request head.
	 */
	void BM_NewClientUnderSlowAndBusyClients(benchmark::State& State)
	{
		constexpr int32 HalfOpenCount = 500;
		constexpr int32 BusyCount = 256;
		constexpr int32 NewClientsPerRun = 100;
		const int64 Mode = State.range(0);
		const uint32 Port = Started().Port;
		rlimit Limit{};
		getrlimit(RLIMIT_NOFILE, &Limit);
		Limit.rlim_cur = std::max<rlim_t>(Limit.rlim_cur, std::min<rlim_t>(Limit.rlim_max, 8192));
		setrlimit(RLIMIT_NOFILE, &Limit);

		std::atomic<bool> bStopping{false};
		std::atomic<int64> BusyCalls{0};
		std::vector<std::thread> Busy;
		for (int32 Index = 0; Index < BusyCount; ++Index)
		{
			Busy.emplace_back([Port, &bStopping, &BusyCalls] {
				FStatusConnection Connection(Port);
				while (!bStopping)
				{
					BusyCalls += Connection.RoundTrip() ? 1 : 0;
				}
			});
		}

		std::vector<double> Latencies;
		int64 Failures = 0;
		const FClock::time_point Start = FClock::now();
		for (auto _ : State)
		{
			const FHalfOpenConnections HalfOpen(Port, HalfOpenCount);
			std::atomic<bool> bFinished{false};
			std::vector<double> RunLatencies;
			std::thread NewClients([&] {
				for (int32 Round = 0; Round < NewClientsPerRun; ++Round)
				{
					const FClock::time_point Before = FClock::now();
					Failures += FStatusConnection(Port).RoundTrip() ? 0 : 1;
					RunLatencies.push_back(std::chrono::duration<double, std::milli>(FClock::now() - Before).count());
					std::this_thread::sleep_for(std::chrono::milliseconds(5));
				}
				bFinished = true;
			});
			while (!bFinished)
			{
				PumpGameThread(Mode);
			}
			NewClients.join();
			double RunSeconds = 0.0;
			for (const double Each : RunLatencies)
			{
				RunSeconds += Each / 1000.0;
			}
			State.SetIterationTime(RunSeconds / NewClientsPerRun);
			Latencies.insert(Latencies.end(), RunLatencies.begin(), RunLatencies.end());
		}
		const double Seconds = std::chrono::duration<double>(FClock::now() - Start).count();
		bStopping = true;
		const FClock::time_point StopBy = FClock::now() + std::chrono::seconds(2);
		while (FClock::now() < StopBy)
		{
			PumpGameThread(Mode);
		}
		for (std::thread& Each : Busy)
		{
			Each.join();
		}
		State.counters["busy_calls/s"] = static_cast<double>(BusyCalls) / Seconds;
		State.counters["p50_ms"] = Percentile(Latencies, 0.50);
		State.counters["p99_ms"] = Percentile(Latencies, 0.99);
		State.counters["max_ms"] = Percentile(Latencies, 1.0);
		State.counters["failed"] = static_cast<double>(Failures);
	}
}

BENCHMARK(BM_NewClientUnderSlowAndBusyClients)->ArgNames({"editor_idle_loop"})->Arg(Awake)->Arg(EditorIdleLoop)
	->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusOverHttp)->ArgNames({"connections", "editor_idle_loop"})
	->Args({1, Awake})->Args({64, Awake})->Args({1, EditorIdleLoop})->Args({64, EditorIdleLoop})
	->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessFromWorker)->ArgNames({"editor_idle_loop"})->Arg(Awake)->Arg(EditorIdleLoop)
	->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessOnGameThread)->Unit(benchmark::kMicrosecond);

int main(int Argc, char** Argv)
{
	benchmark::Initialize(&Argc, Argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	delete GStartedModule;
	return 0;
}
