#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "OrlixAIAnthropicProvider.h"
#include "OrlixAIMinimaxProvider.h"
#include "OrlixAIOpenAIProvider.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// Parsing of recorded model streams: the stream text is split into events, each event's data is parsed and folded
// into the provider's stream state, and the canonical response is built. The streams mix the event kinds of a
// real reply (reasoning, text, tool calls with streamed arguments) in each service's wire format.

namespace
{
	constexpr int32 MegaByte = 1 << 20;

	/** Reply text as it stands inside a JSON string: quotes and line breaks escaped. */
	const TCHAR* const TextFragments[] = {TEXT("The EventGraph "), TEXT("has a BeginPlay node wired to "), TEXT("\\\"Print String\\\""),
		TEXT(" and a Delay — "), TEXT("I will connect the "), TEXT("Then pin to SetActorLocation.\\n")};

	FString AnthropicEvent(const TCHAR* Type, const FString& Data)
	{
		return FString::Printf(TEXT("event: %s\ndata: %s\n\n"), Type, *Data);
	}

	FString AnthropicDelta(int32 Index, const TCHAR* DeltaType, const TCHAR* Member, const TCHAR* Text)
	{
		return AnthropicEvent(TEXT("content_block_delta"),
			FString::Printf(TEXT("{\"type\":\"content_block_delta\",\"index\":%d,\"delta\":{\"type\":\"%s\",\"%s\":\"%s\"}}"), Index, DeltaType, Member, Text));
	}

	/** One assistant turn's worth of blocks: a thinking block, a text block and a tool call, starting at block Index. */
	FString AnthropicBlocks(int32 Index)
	{
		FString Stream;
		Stream += AnthropicEvent(TEXT("content_block_start"),
			FString::Printf(TEXT("{\"type\":\"content_block_start\",\"index\":%d,\"content_block\":{\"type\":\"thinking\",\"thinking\":\"\"}}"), Index));
		for (int32 Delta = 0; Delta < 12; ++Delta)
		{
			Stream += AnthropicDelta(Index, TEXT("thinking_delta"), TEXT("thinking"), TEXT("The user wants the door to open when the player overlaps. "));
		}
		Stream += AnthropicDelta(Index, TEXT("signature_delta"), TEXT("signature"), TEXT("EqQBCgIYAhIM1gbcDa9GJwZA2b3hGgxBdjrkzLoky3dl1pkiMOYds"));
		Stream += AnthropicEvent(TEXT("content_block_stop"), FString::Printf(TEXT("{\"type\":\"content_block_stop\",\"index\":%d}"), Index));

		Stream += AnthropicEvent(TEXT("content_block_start"),
			FString::Printf(TEXT("{\"type\":\"content_block_start\",\"index\":%d,\"content_block\":{\"type\":\"text\",\"text\":\"\"}}"), Index + 1));
		for (int32 Delta = 0; Delta < 30; ++Delta)
		{
			Stream += AnthropicDelta(Index + 1, TEXT("text_delta"), TEXT("text"), TextFragments[Delta % UE_ARRAY_COUNT(TextFragments)]);
		}
		Stream += AnthropicEvent(TEXT("content_block_stop"), FString::Printf(TEXT("{\"type\":\"content_block_stop\",\"index\":%d}"), Index + 1));

		Stream += AnthropicEvent(TEXT("content_block_start"), FString::Printf(
			TEXT("{\"type\":\"content_block_start\",\"index\":%d,\"content_block\":{\"type\":\"tool_use\",\"id\":\"toolu_%08d\",\"name\":\"edit_graph\",\"input\":{}}}"),
			Index + 2, Index));
		Stream += AnthropicDelta(Index + 2, TEXT("input_json_delta"), TEXT("partial_json"), TEXT("{\\\"blueprint_name\\\": \\\"BP_Door\\\", \\\"operations\\\": ["));
		for (int32 Delta = 0; Delta < 8; ++Delta)
		{
			Stream += AnthropicDelta(Index + 2, TEXT("input_json_delta"), TEXT("partial_json"),
				TEXT("{\\\"action\\\": \\\"connect\\\", \\\"from\\\": \\\"Delay.Completed\\\", \\\"to\\\": \\\"SetActorLocation.execute\\\"}, "));
		}
		Stream += AnthropicDelta(Index + 2, TEXT("input_json_delta"), TEXT("partial_json"), TEXT("{\\\"action\\\": \\\"compile\\\"}]}"));
		Stream += AnthropicEvent(TEXT("content_block_stop"), FString::Printf(TEXT("{\"type\":\"content_block_stop\",\"index\":%d}"), Index + 2));
		return Stream;
	}

	FString MakeAnthropicStream(int32 TargetBytes)
	{
		FString Stream = AnthropicEvent(TEXT("message_start"), TEXT("{\"type\":\"message_start\",\"message\":{\"id\":\"msg_bench\",\"type\":\"message\","
			"\"role\":\"assistant\",\"content\":[],\"model\":\"claude-opus-4-6\",\"usage\":{\"input_tokens\":5120,\"cache_read_input_tokens\":48000,\"output_tokens\":1}}}"));
		for (int32 Index = 0; Stream.Len() < TargetBytes; Index += 3)
		{
			Stream += AnthropicBlocks(Index);
		}
		Stream += AnthropicEvent(TEXT("message_delta"), TEXT("{\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"tool_use\"},\"usage\":{\"output_tokens\":9000}}"));
		Stream += AnthropicEvent(TEXT("message_stop"), TEXT("{\"type\":\"message_stop\"}"));
		return Stream;
	}

	/** Reply text of a MiniMax turn: Chinese and English mixed, with an emoji outside the basic plane, escaped as in JSON. */
	const TCHAR* const MinimaxTextFragments[] = {TEXT("好的，我来检查 "), TEXT("BP_Door 的事件图表："), TEXT("BeginPlay 连到 \\\"Print String\\\" "),
		TEXT("再接 Delay — "), TEXT("然后把 Then 引脚接到 SetActorLocation。"), TEXT(" 完成 ✅ 🚪\\n")};

	/**
	 * One MiniMax turn in its Anthropic-compatible events, starting at block Index: a keep-alive ping, a thinking block
	 * whose start carries empty thinking and signature members, a text block, and a tool call whose arguments arrive
	 * in one fragment.
	 */
	FString MinimaxBlocks(int32 Index)
	{
		FString Stream = AnthropicEvent(TEXT("ping"), TEXT("{\"type\":\"ping\"}"));
		Stream += AnthropicEvent(TEXT("content_block_start"), FString::Printf(
			TEXT("{\"type\":\"content_block_start\",\"index\":%d,\"content_block\":{\"type\":\"thinking\",\"thinking\":\"\",\"signature\":\"\"}}"), Index));
		for (int32 Delta = 0; Delta < 12; ++Delta)
		{
			Stream += AnthropicDelta(Index, TEXT("thinking_delta"), TEXT("thinking"), TEXT("用户希望玩家靠近时门会打开，先读取蓝图的变量列表。"));
		}
		Stream += AnthropicDelta(Index, TEXT("signature_delta"), TEXT("signature"), TEXT("5f0c9d2e7a41b3c8"));
		Stream += AnthropicEvent(TEXT("content_block_stop"), FString::Printf(TEXT("{\"type\":\"content_block_stop\",\"index\":%d}"), Index));

		Stream += AnthropicEvent(TEXT("content_block_start"),
			FString::Printf(TEXT("{\"type\":\"content_block_start\",\"index\":%d,\"content_block\":{\"type\":\"text\",\"text\":\"\"}}"), Index + 1));
		for (int32 Delta = 0; Delta < 30; ++Delta)
		{
			Stream += AnthropicDelta(Index + 1, TEXT("text_delta"), TEXT("text"), MinimaxTextFragments[Delta % UE_ARRAY_COUNT(MinimaxTextFragments)]);
		}
		Stream += AnthropicEvent(TEXT("content_block_stop"), FString::Printf(TEXT("{\"type\":\"content_block_stop\",\"index\":%d}"), Index + 1));

		Stream += AnthropicEvent(TEXT("content_block_start"), FString::Printf(
			TEXT("{\"type\":\"content_block_start\",\"index\":%d,\"content_block\":{\"type\":\"tool_use\",\"id\":\"call_function_%08d_1\",\"name\":\"edit_graph\",\"input\":{}}}"),
			Index + 2, Index));
		FString Arguments = TEXT("{\\\"blueprint_name\\\":\\\"BP_Door\\\",\\\"operations\\\":[");
		for (int32 Operation = 0; Operation < 8; ++Operation)
		{
			Arguments += TEXT("{\\\"action\\\":\\\"connect\\\",\\\"from\\\":\\\"Delay.Completed\\\",\\\"to\\\":\\\"SetActorLocation.execute\\\"},");
		}
		Arguments += TEXT("{\\\"action\\\":\\\"compile\\\"}]}");
		Stream += AnthropicDelta(Index + 2, TEXT("input_json_delta"), TEXT("partial_json"), *Arguments);
		Stream += AnthropicEvent(TEXT("content_block_stop"), FString::Printf(TEXT("{\"type\":\"content_block_stop\",\"index\":%d}"), Index + 2));
		return Stream;
	}

	FString MakeMinimaxStream(int32 TargetBytes)
	{
		FString Stream = AnthropicEvent(TEXT("message_start"), TEXT("{\"type\":\"message_start\",\"message\":{\"id\":\"05b6a1c2e4\",\"type\":\"message\","
			"\"role\":\"assistant\",\"model\":\"MiniMax-M3\",\"content\":[],\"stop_reason\":null,\"usage\":{\"input_tokens\":5120,\"output_tokens\":0,"
			"\"cache_read_input_tokens\":48000}}}"));
		for (int32 Index = 0; Stream.Len() < TargetBytes; Index += 3)
		{
			Stream += MinimaxBlocks(Index);
		}
		Stream += AnthropicEvent(TEXT("message_delta"),
			TEXT("{\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"tool_use\",\"stop_sequence\":null},\"usage\":{\"output_tokens\":9000}}"));
		Stream += AnthropicEvent(TEXT("message_stop"), TEXT("{\"type\":\"message_stop\"}"));
		return Stream;
	}

	FString OpenAIEvent(const TCHAR* Type, int32 Sequence, const FString& Members)
	{
		return FString::Printf(TEXT("event: %s\ndata: {\"type\":\"%s\",\"sequence_number\":%d,%s}\n\n"), Type, Type, Sequence, *Members);
	}

	/** One reasoning summary, one message and one function call, as output items Index to Index + 2. */
	FString OpenAIItems(int32 Index, int32& Sequence)
	{
		FString Stream;
		const FString Reasoning = FString::Printf(TEXT("\"item_id\":\"rs_%d\",\"output_index\":%d,\"summary_index\":0"), Index, Index);
		for (int32 Delta = 0; Delta < 12; ++Delta)
		{
			Stream += OpenAIEvent(TEXT("response.reasoning_summary_text.delta"), Sequence++,
				Reasoning + TEXT(",\"delta\":\"The user wants the door to open when the player overlaps. \""));
		}
		Stream += OpenAIEvent(TEXT("response.reasoning_summary_text.done"), Sequence++, Reasoning + TEXT(",\"text\":\"Opening the door on overlap.\""));

		const FString Message = FString::Printf(TEXT("\"item_id\":\"msg_%d\",\"output_index\":%d,\"content_index\":0"), Index + 1, Index + 1);
		for (int32 Delta = 0; Delta < 30; ++Delta)
		{
			Stream += OpenAIEvent(TEXT("response.output_text.delta"), Sequence++,
				Message + FString::Printf(TEXT(",\"delta\":\"%s\",\"logprobs\":[]"), TextFragments[Delta % UE_ARRAY_COUNT(TextFragments)]));
		}
		Stream += OpenAIEvent(TEXT("response.output_item.done"), Sequence++, FString::Printf(
			TEXT("\"output_index\":%d,\"item\":{\"id\":\"msg_%d\",\"type\":\"message\",\"status\":\"completed\",\"role\":\"assistant\",\"content\":[]}"), Index + 1, Index + 1));

		const FString Call = FString::Printf(TEXT("\"item_id\":\"fc_%d\",\"output_index\":%d"), Index + 2, Index + 2);
		Stream += OpenAIEvent(TEXT("response.output_item.added"), Sequence++, FString::Printf(
			TEXT("\"output_index\":%d,\"item\":{\"id\":\"fc_%d\",\"type\":\"function_call\",\"status\":\"in_progress\",\"arguments\":\"\",\"call_id\":\"call_%08d\",\"name\":\"edit_graph\"}"),
			Index + 2, Index + 2, Index));
		Stream += OpenAIEvent(TEXT("response.function_call_arguments.delta"), Sequence++,
			Call + TEXT(",\"delta\":\"{\\\"blueprint_name\\\":\\\"BP_Door\\\",\\\"operations\\\":[\""));
		for (int32 Delta = 0; Delta < 8; ++Delta)
		{
			Stream += OpenAIEvent(TEXT("response.function_call_arguments.delta"), Sequence++,
				Call + TEXT(",\"delta\":\"{\\\"action\\\":\\\"connect\\\",\\\"from\\\":\\\"Delay.Completed\\\",\\\"to\\\":\\\"SetActorLocation.execute\\\"},\""));
		}
		Stream += OpenAIEvent(TEXT("response.function_call_arguments.delta"), Sequence++, Call + TEXT(",\"delta\":\"{\\\"action\\\":\\\"compile\\\"}]}\""));
		Stream += OpenAIEvent(TEXT("response.output_item.done"), Sequence++, FString::Printf(
			TEXT("\"output_index\":%d,\"item\":{\"id\":\"fc_%d\",\"type\":\"function_call\",\"status\":\"completed\",\"arguments\":\"\",\"call_id\":\"call_%08d\",\"name\":\"edit_graph\"}"),
			Index + 2, Index + 2, Index));
		return Stream;
	}

	FString MakeOpenAIStream(int32 TargetBytes)
	{
		int32 Sequence = 0;
		FString Stream;
		for (int32 Index = 0; Stream.Len() < TargetBytes; Index += 3)
		{
			Stream += OpenAIItems(Index, Sequence);
		}
		Stream += OpenAIEvent(TEXT("response.completed"), Sequence, TEXT("\"response\":{\"id\":\"resp_bench\",\"status\":\"completed\","
			"\"usage\":{\"input_tokens\":53120,\"input_tokens_details\":{\"cached_tokens\":48000},\"output_tokens\":9000}}"));
		return Stream;
	}

	void ParseStream(benchmark::State& State, const ILLMProvider& Provider, const FString& Stream)
	{
		int64 ContentBlocks = 0;
		for (auto _ : State)
		{
			const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> StreamState = Provider.CreateStreamState();
			int64 TextBytes = 0;
			ProcessServerSentEvents(Stream, *StreamState, [&TextBytes](const FString& Delta) { TextBytes += Delta.Len(); });
			const TSharedPtr<FJsonObject> Response = StreamState->BuildResponseJson();
			ContentBlocks = Response->GetArrayField(TEXT("content")).Num();
			benchmark::DoNotOptimize(TextBytes);
		}
		// Throughput in bytes of the recorded stream as it is stored: UTF-8.
		State.SetBytesProcessed(State.iterations() * FTCHARToUTF8(*Stream, Stream.Len()).Length());
		State.SetComplexityN(Stream.Len());
		State.counters["blocks"] = static_cast<double>(ContentBlocks);
	}

	const char* const FirstParseFlag = "--first-parse=";

	double ProvidersBenchSeconds(clockid_t Clock)
	{
		timespec Now{};
		clock_gettime(Clock, &Now);
		return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
	}

	long ProvidersBenchMinorPageFaults()
	{
		rusage Usage{};
		getrusage(RUSAGE_SELF, &Usage);
		return Usage.ru_minflt;
	}

	/** The stream of a provider by its number in the first-parse benchmark's arguments: 0 Anthropic, 1 MiniMax, 2 OpenAI. */
	FString MakeStreamOf(int32 Provider, int32 TargetBytes)
	{
		return Provider == 0 ? MakeAnthropicStream(TargetBytes) : Provider == 1 ? MakeMinimaxStream(TargetBytes) : MakeOpenAIStream(TargetBytes);
	}

	/** The provider by its number, as MakeStreamOf numbers them. */
	TUniquePtr<ILLMProvider> MakeProviderOf(int32 Provider)
	{
		if (Provider == 0)
		{
			return MakeUnique<FAnthropicProvider>();
		}
		if (Provider == 1)
		{
			return MakeUnique<FMinimaxProvider>();
		}
		return MakeUnique<FOpenAIProvider>();
	}

	/**
	 * The child's side: makes the stream, then parses it once, the first parse of this process, and prints its CPU ms,
	 * the pages it touched for the first time (minor page faults) and the stream's UTF-8 bytes.
	 */
	int RunFirstParse(int32 Provider, int32 TargetBytes)
	{
		const FString Stream = MakeStreamOf(Provider, TargetBytes);
		const int64 Utf8Bytes = FTCHARToUTF8(*Stream, Stream.Len()).Length();
		const TUniquePtr<ILLMProvider> Parser = MakeProviderOf(Provider);
		const long FaultsStart = ProvidersBenchMinorPageFaults();
		const double CpuStart = ProvidersBenchSeconds(CLOCK_THREAD_CPUTIME_ID);
		const TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> StreamState = Parser->CreateStreamState();
		int64 TextBytes = 0;
		ProcessServerSentEvents(Stream, *StreamState, [&TextBytes](const FString& Delta) { TextBytes += Delta.Len(); });
		const TSharedPtr<FJsonObject> Response = StreamState->BuildResponseJson();
		const double CpuMs = (ProvidersBenchSeconds(CLOCK_THREAD_CPUTIME_ID) - CpuStart) * 1000.0;
		std::printf("%.3f %ld %lld\n", CpuMs, ProvidersBenchMinorPageFaults() - FaultsStart, static_cast<long long>(Utf8Bytes));
		return Response.IsValid() && TextBytes > 0 ? 0 : 1;
	}

	/**
	 * The first parse of a stream in a fresh process (this program run again with --first-parse=<provider> <bytes>),
	 * where every page the parse keeps is new to the process: first_parse_mib_per_s of the stream's UTF-8 bytes by the
	 * parse's CPU time (the median child's), and its first-touched pages. Arguments: the provider (0 Anthropic, 1 MiniMax,
	 * 2 OpenAI) and the bytes.
	 */
	void BM_FirstParseInFreshProcess(benchmark::State& State)
	{
		// Resolved here: in the shell that popen starts, /proc/self/exe is the shell.
		char Program[4096] = {};
		if (readlink("/proc/self/exe", Program, sizeof(Program) - 1) <= 0)
		{
			State.SkipWithError("no path of this program");
			return;
		}
		double CpuMs = 0.0, PageFaults = 0.0, Bytes = 0.0;
		std::vector<double> CpuMsOfRuns;
		for (auto _ : State)
		{
			const std::string Command = std::string("'") + Program + "' " + FirstParseFlag + std::to_string(State.range(0)) + " " + std::to_string(State.range(1));
			FILE* Child = popen(Command.c_str(), "r");
			bool bRead = false;
			char Line[512];
			while (Child && fgets(Line, sizeof(Line), Child))
			{
				bRead = std::sscanf(Line, "%lf %lf %lf", &CpuMs, &PageFaults, &Bytes) == 3;
			}
			if (!Child || pclose(Child) != 0 || !bRead)
			{
				State.SkipWithError("the first parse in a fresh process failed");
				return;
			}
			CpuMsOfRuns.push_back(CpuMs);
		}
		// The median run: one child's time is easily taken by the machine's load.
		std::sort(CpuMsOfRuns.begin(), CpuMsOfRuns.end());
		CpuMs = CpuMsOfRuns[CpuMsOfRuns.size() / 2];
		State.counters["first_parse_cpu_ms"] = CpuMs;
		State.counters["first_parse_mib_per_s"] = Bytes / (1 << 20) / (CpuMs / 1000.0);
		State.counters["first_parse_page_faults"] = PageFaults;
	}

	void BM_ParseAnthropicStream(benchmark::State& State)
	{
		const FString Stream = MakeAnthropicStream(static_cast<int32>(State.range(0)));
		ParseStream(State, FAnthropicProvider(), Stream);
	}

	void BM_ParseMinimaxStream(benchmark::State& State)
	{
		const FString Stream = MakeMinimaxStream(static_cast<int32>(State.range(0)));
		ParseStream(State, FMinimaxProvider(), Stream);
	}

	void BM_ParseOpenAIStream(benchmark::State& State)
	{
		const FString Stream = MakeOpenAIStream(static_cast<int32>(State.range(0)));
		ParseStream(State, FOpenAIProvider(), Stream);
	}
}

BENCHMARK(BM_ParseAnthropicStream)->Arg(MegaByte)->Arg(10 * MegaByte)->Arg(50 * MegaByte)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseMinimaxStream)->Arg(MegaByte)->Arg(10 * MegaByte)->Arg(50 * MegaByte)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseOpenAIStream)->Arg(MegaByte)->Arg(10 * MegaByte)->Arg(50 * MegaByte)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_FirstParseInFreshProcess)->ArgsProduct({{0, 1, 2}, {MegaByte, 50 * MegaByte}})->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int ArgC, char** ArgV)
{
	if (ArgC == 3 && std::strncmp(ArgV[1], FirstParseFlag, std::strlen(FirstParseFlag)) == 0)
	{
		return RunFirstParse(std::atoi(ArgV[1] + std::strlen(FirstParseFlag)), std::atoi(ArgV[2]));
	}
	benchmark::Initialize(&ArgC, ArgV);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
