// The agent loop: one tool round trip (a model call through /usr/bin/curl against the mock model service, which
// answers at once, then one local tool) and the history work of a 200,000-token conversation.
// Targets: round trip median wall under 80 ms and agent-thread CPU under 2 ms at 200 messages; on the
// 200,000-token history microcompaction under 5 ms, TrimConversation with its summary under 40 ms CPU and
// 150 ms wall, the request body under 15 ms.

#include "OrlixAIAgent.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAIModule.h"
#include "MockModelService.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>

namespace
{
	/** About four characters make one token. */
	constexpr int32 LargeHistoryTokens = 200000;
	constexpr int32 CharsPerToken = 4;

	FMockModelService* Mock = nullptr;

	double ThreadCpuSeconds()
	{
		timespec Now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
		return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
	}

	FString AgentBenchFiller(int32 Length)
	{
		FString Text;
		while (Text.Len() < Length)
		{
			Text += TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_0\"\n");
		}
		return Text.Left(Length);
	}

	TSharedPtr<FJsonValue> AgentBenchMessage(const TCHAR* Role, const TSharedPtr<FJsonObject>& Block)
	{
		const TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
		Message->SetStringField(TEXT("role"), Role);
		Message->SetArrayField(TEXT("content"), {MakeShared<FJsonValueObject>(Block)});
		return MakeShared<FJsonValueObject>(Message);
	}

	/**
	 * A run's conversation: the task, then assistant tool calls each answered by a tool result of ResultLength
	 * characters, NumMessages messages in all, ending on a tool result.
	 */
	TArray<TSharedPtr<FJsonValue>> MakeHistory(int32 NumMessages, int32 ResultLength)
	{
		TArray<TSharedPtr<FJsonValue>> Messages;
		const TSharedPtr<FJsonObject> Task = MakeShared<FJsonObject>();
		Task->SetStringField(TEXT("type"), TEXT("text"));
		Task->SetStringField(TEXT("text"), TEXT("Make the player jump higher in /Game/Blueprints/BP_Player."));
		Messages.Add(AgentBenchMessage(TEXT("user"), Task));
		for (int32 Turn = 0; Messages.Num() + 2 <= NumMessages + 1; ++Turn)
		{
			const FString Id = FString::Printf(TEXT("toolu_%08d"), Turn);
			const TSharedPtr<FJsonObject> Input = MakeShared<FJsonObject>();
			Input->SetStringField(TEXT("blueprint_path"), TEXT("/Game/Blueprints/BP_Player"));
			const TSharedPtr<FJsonObject> ToolUse = MakeShared<FJsonObject>();
			ToolUse->SetStringField(TEXT("type"), TEXT("tool_use"));
			ToolUse->SetStringField(TEXT("id"), Id);
			ToolUse->SetStringField(TEXT("name"), TEXT("read_blueprint"));
			ToolUse->SetObjectField(TEXT("input"), Input);
			Messages.Add(AgentBenchMessage(TEXT("assistant"), ToolUse));
			const TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
			Result->SetStringField(TEXT("type"), TEXT("tool_result"));
			Result->SetStringField(TEXT("tool_use_id"), Id);
			Result->SetStringField(TEXT("content"), AgentBenchFiller(ResultLength));
			Messages.Add(AgentBenchMessage(TEXT("user"), Result));
		}
		return Messages;
	}

	/** The 200,000-token history: 100 tool turns of 8,000-character results. */
	TArray<TSharedPtr<FJsonValue>> MakeLargeHistory()
	{
		constexpr int32 NumMessages = 200;
		return MakeHistory(NumMessages, LargeHistoryTokens * CharsPerToken / (NumMessages / 2));
	}

	FString Condense(const TArray<TSharedPtr<FJsonValue>>& Messages)
	{
		FString Text;
		FJsonSerializer::Serialize(Messages, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	TArray<TSharedPtr<FJsonValue>> Parse(const FString& Text)
	{
		TArray<TSharedPtr<FJsonValue>> Messages;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Messages);
		return Messages;
	}

	FOrlixAIAgentConfig MakeConfig()
	{
		FOrlixAIAgentConfig Config;
		Config.Model = TEXT("claude-sonnet-4-6");
		Config.AnthropicApiKey = TEXT("sk-ant-bench-key");
		Config.AnthropicBaseUrl = UTF8_TO_TCHAR(Mock->GetBaseUrl().c_str());
		Config.ThinkingMode = EThinkingMode::Disabled;
		return Config;
	}

	/** Model call (the reply asks for update_todos) and the tool it asks for, on a history of range(0) messages. */
	void BM_ToolRoundTrip(benchmark::State& State)
	{
		FOrlixAIModule Module;
		FOrlixAIAgent Agent(Module, MakeConfig());
		Agent.LoadConfigFiles();
		const TArray<TSharedPtr<FJsonValue>> History = MakeHistory(static_cast<int32>(State.range(0)), 2000);
		Agent.ComposeToolsArray(History);
		const std::string TodosJson = R"({"todos":[{"content":"Raise the jump height","activeForm":"Raising the jump height","status":"in_progress"}]})";
		double CpuSeconds = 0.0;
		for (auto _ : State)
		{
			Mock->Enqueue(MockModelReplies::AnthropicToolCall("toolu_bench", "update_todos", TodosJson, {1000, 50, 0, 0}));
			const double CpuStart = ThreadCpuSeconds();
			const FAnthropicCallOutcome Outcome = Agent.CallLLMWithRetry(History, nullptr, nullptr, nullptr, nullptr);
			TArray<TSharedPtr<FJsonValue>> KeptBlocks;
			TArray<FOrlixAIToolCall> ToolCalls;
			FString ReplyText;
			if (Outcome.Result == EAnthropicCallResult::Success)
			{
				FOrlixAIAgent::ReadReplyBlocks(Outcome.Response, KeptBlocks, ToolCalls, ReplyText);
			}
			if (ToolCalls.Num() != 1)
			{
				State.SkipWithError("the model call brought no tool call");
				break;
			}
			benchmark::DoNotOptimize(Agent.ExecuteTool(ToolCalls[0].Name, ToolCalls[0].Input));
			CpuSeconds += ThreadCpuSeconds() - CpuStart;
		}
		State.counters["AgentThreadCpuMs"] = benchmark::Counter(CpuSeconds * 1000.0 / static_cast<double>(State.iterations()));
	}
	BENCHMARK(BM_ToolRoundTrip)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5)
		->ReportAggregatesOnly(true);

	void BM_MicrocompactLargeHistory(benchmark::State& State)
	{
		const FString Text = Condense(MakeLargeHistory());
		for (auto _ : State)
		{
			State.PauseTiming();
			TArray<TSharedPtr<FJsonValue>> Messages = Parse(Text);
			State.ResumeTiming();
			FOrlixAIAgent::MicrocompactToolResults(Messages, 2);
			State.PauseTiming();
			Messages.Empty();
			State.ResumeTiming();
		}
		State.counters["HistoryKiB"] = Text.Len() / 1024.0;
	}
	BENCHMARK(BM_MicrocompactLargeHistory)->Unit(benchmark::kMillisecond);

	/** The trim asks the mock for the summary through curl: the CPU column is this thread's, the real time the wall. */
	void BM_TrimLargeHistory(benchmark::State& State)
	{
		FOrlixAIModule Module;
		FOrlixAIAgent Agent(Module, MakeConfig());
		Agent.LoadConfigFiles();
		const FString Text = Condense(MakeLargeHistory());
		for (auto _ : State)
		{
			State.PauseTiming();
			TArray<TSharedPtr<FJsonValue>> Messages = Parse(Text);
			Mock->Enqueue(MockModelReplies::AnthropicText("<analysis>notes</analysis><summary>The user wants a higher jump.</summary>"));
			State.ResumeTiming();
			Agent.TrimConversation(Messages);
			State.PauseTiming();
			if (Messages.Num() >= 200)
			{
				State.SkipWithError("the history was not trimmed");
			}
			Messages.Empty();
			State.ResumeTiming();
		}
	}
	BENCHMARK(BM_TrimLargeHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

	/** The request body of a turn on the 200,000-token history, built and written out as curl sends it. */
	void BM_RequestBodyLargeHistory(benchmark::State& State)
	{
		const FOrlixAIAgentConfig Config = MakeConfig();
		const TUniquePtr<ILLMProvider> Provider = MakeProviderForModel(Config.Model);
		const FString Text = Condense(MakeLargeHistory());
		const TArray<TSharedPtr<FJsonValue>> Tools;
		for (auto _ : State)
		{
			State.PauseTiming();
			const TArray<TSharedPtr<FJsonValue>> Messages = Parse(Text);
			State.ResumeTiming();
			FLLMRequestShape Shape;
			const TSharedPtr<FJsonObject> Body = Provider->BuildRequestBody(Config, Messages, Tools, TEXT("You edit Blueprints."), Shape);
			FString BodyText;
			FJsonSerializer::Serialize(Body.ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&BodyText));
			const FTCHARToUTF8 Bytes(*BodyText);
			benchmark::DoNotOptimize(Bytes.Length());
		}
	}
	BENCHMARK(BM_RequestBodyLargeHistory)->Unit(benchmark::kMillisecond);
}

int main(int ArgC, char** ArgV)
{
	benchmark::Initialize(&ArgC, ArgV);
	// A throw-away home and project: the call files live under the project's Saved folder.
	char RootTemplate[] = "/tmp/orlix-agent-bench-XXXXXX";
	if (!mkdtemp(RootTemplate))
	{
		return 1;
	}
	const FString RootDir = UTF8_TO_TCHAR(RootTemplate);
	IFileManager::Get().MakeDirectory(*(RootDir / TEXT("Home")), true);
	setenv("HOME", TCHAR_TO_UTF8(*(RootDir / TEXT("Home"))), 1);
	FPaths::SetProjectFilePath(RootDir / TEXT("Bench.uproject"));
	{
		FMockModelService Service;
		Mock = &Service;
		benchmark::RunSpecifiedBenchmarks();
		Mock = nullptr;
	}
	benchmark::Shutdown();
	IFileManager::Get().DeleteDirectory(*RootDir, false, true);
	return 0;
}
