// Session files: appending a run's entries, listing the history sidebar and loading a session for resume.
// Targets: listing 1,000 sessions under 60 ms (no more than the first and last 64 KiB of each file are
// read), loading 10,000 entries for resume under 50 ms warm and under 200 ms on the first call of a fresh process, that
// first call touching at most 1.5 fresh pages per page of the file, appending no slower than before.

#include "OrlixAISessionStorage.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
	FString Filler(int32 Length, const TCHAR* Word)
	{
		FString Text;
		while (Text.Len() < Length)
		{
			Text += Word;
		}
		return Text.Left(Length);
	}

	TSharedPtr<FJsonObject> UserEntry()
	{
		const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("type"), TEXT("user_message"));
		Entry->SetStringField(TEXT("uuid"), FOrlixAISessionStorage::CreateSessionId());
		Entry->SetStringField(TEXT("timestamp"), TEXT("2025-01-31T09:05:07.042Z"));
		Entry->SetStringField(TEXT("content"), Filler(200, TEXT("Make the player jump higher. ")));
		return Entry;
	}

	TSharedPtr<FJsonObject> AssistantEntry(int32 Turn)
	{
		const TSharedPtr<FJsonObject> Text = MakeShared<FJsonObject>();
		Text->SetStringField(TEXT("type"), TEXT("text"));
		Text->SetStringField(TEXT("text"), Filler(300, TEXT("I will read the Blueprint first. ")));
		const TSharedPtr<FJsonObject> Input = MakeShared<FJsonObject>();
		Input->SetStringField(TEXT("blueprint_path"), TEXT("/Game/Blueprints/BP_Player.BP_Player"));
		Input->SetStringField(TEXT("graph"), TEXT("EventGraph"));
		const TSharedPtr<FJsonObject> ToolUse = MakeShared<FJsonObject>();
		ToolUse->SetStringField(TEXT("type"), TEXT("tool_use"));
		ToolUse->SetStringField(TEXT("id"), FString::Printf(TEXT("toolu_%08d"), Turn));
		ToolUse->SetStringField(TEXT("name"), TEXT("read_blueprint_graph"));
		ToolUse->SetObjectField(TEXT("input"), Input);
		const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("type"), TEXT("assistant_message"));
		Entry->SetStringField(TEXT("uuid"), FOrlixAISessionStorage::CreateSessionId());
		Entry->SetStringField(TEXT("timestamp"), TEXT("2025-01-31T09:05:08.042Z"));
		Entry->SetArrayField(TEXT("content"), {MakeShared<FJsonValueObject>(Text), MakeShared<FJsonValueObject>(ToolUse)});
		return Entry;
	}

	TSharedPtr<FJsonObject> ToolResultEntry(int32 Turn, int32 ResultLength)
	{
		const TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
		Result->SetStringField(TEXT("type"), TEXT("tool_result"));
		Result->SetStringField(TEXT("tool_use_id"), FString::Printf(TEXT("toolu_%08d"), Turn));
		Result->SetStringField(TEXT("content"), Filler(ResultLength, TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction\n")));
		const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("type"), TEXT("tool_result_message"));
		Entry->SetStringField(TEXT("uuid"), FOrlixAISessionStorage::CreateSessionId());
		Entry->SetStringField(TEXT("timestamp"), TEXT("2025-01-31T09:05:09.042Z"));
		Entry->SetArrayField(TEXT("results"), {MakeShared<FJsonValueObject>(Result)});
		return Entry;
	}

	TSharedPtr<FJsonObject> TokenStatsEntry(int32 Turn)
	{
		const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("type"), TEXT("token_stats"));
		Entry->SetStringField(TEXT("timestamp"), TEXT("2025-01-31T09:05:08.042Z"));
		Entry->SetNumberField(TEXT("input"), 12000 + Turn);
		Entry->SetNumberField(TEXT("output"), 350);
		Entry->SetNumberField(TEXT("cost_usd"), 0.0123 * Turn);
		Entry->SetNumberField(TEXT("turn"), Turn);
		return Entry;
	}

	// Entry Index of a run: a user message, then turns of token stats, reply and tool results.
	TSharedPtr<FJsonObject> RunEntry(int32 Index, int32 ResultLength)
	{
		if (Index == 0)
		{
			return UserEntry();
		}
		const int32 Turn = (Index - 1) / 3;
		switch ((Index - 1) % 3)
		{
		case 0:
			return TokenStatsEntry(Turn);
		case 1:
			return AssistantEntry(Turn);
		default:
			return ToolResultEntry(Turn, ResultLength);
		}
	}

	// The text of a finished session of about 160 KiB: a start with a long system prompt, a run, a summary.
	FString FinishedSessionText()
	{
		const TSharedPtr<FJsonObject> Start = MakeShared<FJsonObject>();
		Start->SetStringField(TEXT("type"), TEXT("session_start"));
		Start->SetStringField(TEXT("system_prompt"), Filler(12000, TEXT("You are an Unreal Engine assistant. ")));
		FString Text = FOrlixAISessionStorage::JsonToString(Start) + TEXT("\n");
		for (int32 Index = 0; Index < 100; ++Index)
		{
			Text += FOrlixAISessionStorage::JsonToString(RunEntry(Index, 3000)) + TEXT("\n");
		}
		const TSharedPtr<FJsonObject> Meta = MakeShared<FJsonObject>();
		Meta->SetStringField(TEXT("type"), TEXT("session_meta"));
		Meta->SetStringField(TEXT("session_id"), FOrlixAISessionStorage::CreateSessionId());
		Meta->SetStringField(TEXT("title"), FString());
		Meta->SetStringField(TEXT("model"), TEXT("claude-sonnet-4-6"));
		Meta->SetStringField(TEXT("blueprint"), TEXT("/Game/Blueprints/BP_Player.BP_Player"));
		Meta->SetStringField(TEXT("status"), TEXT("completed"));
		Meta->SetStringField(TEXT("stop_reason"), TEXT("end_turn"));
		Meta->SetNumberField(TEXT("cost_usd"), 0.4213);
		Meta->SetNumberField(TEXT("turn_count"), 33);
		Meta->SetNumberField(TEXT("total_input_tokens"), 412000);
		Meta->SetNumberField(TEXT("total_output_tokens"), 11550);
		return Text + FOrlixAISessionStorage::JsonToString(Meta) + TEXT("\n");
	}

	void BM_AppendEntries(benchmark::State& State)
	{
		constexpr int32 NumEntries = 10000;
		TArray<TSharedPtr<FJsonObject>> Entries;
		for (int32 Index = 0; Index < NumEntries; ++Index)
		{
			Entries.Add(RunEntry(Index, 1000));
		}
		for (auto _ : State)
		{
			const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
			for (const TSharedPtr<FJsonObject>& Entry : Entries)
			{
				FOrlixAISessionStorage::AppendEntry(SessionId, Entry);
			}
			State.PauseTiming();
			FOrlixAISessionStorage::DeleteSession(SessionId);
			State.ResumeTiming();
		}
		State.SetItemsProcessed(State.iterations() * NumEntries);
	}
	BENCHMARK(BM_AppendEntries)->Unit(benchmark::kMillisecond);

	void BM_ListSessions(benchmark::State& State)
	{
		constexpr int32 NumSessions = 1000;
		const FString Directory = FOrlixAISessionStorage::GetSessionsDirectory();
		IFileManager::Get().MakeDirectory(*Directory, true);
		const FString Text = FinishedSessionText();
		TArray<FString> SessionIds;
		for (int32 Index = 0; Index < NumSessions; ++Index)
		{
			SessionIds.Add(FOrlixAISessionStorage::CreateSessionId());
			FFileHelper::SaveStringToFile(Text, *FOrlixAISessionStorage::GetSessionFilePath(SessionIds.Last()), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
		}
		for (auto _ : State)
		{
			const TArray<FOrlixAISessionInfo> Sessions = FOrlixAISessionStorage::ListSessions(NumSessions);
			if (Sessions.Num() != NumSessions || Sessions[0].TurnCount != 33)
			{
				State.SkipWithError("listing is incomplete");
			}
		}
		for (const FString& SessionId : SessionIds)
		{
			FOrlixAISessionStorage::DeleteSession(SessionId);
		}
		State.counters["FileKiB"] = Text.Len() / 1024.0;
	}
	BENCHMARK(BM_ListSessions)->Unit(benchmark::kMillisecond);

	const char* const FirstResumeFlag = "--first-resume=";

	double SessionsBenchSeconds(clockid_t Clock)
	{
		timespec Now{};
		clock_gettime(Clock, &Now);
		return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
	}

	long MinorPageFaults()
	{
		rusage Usage{};
		getrusage(RUSAGE_SELF, &Usage);
		return Usage.ru_minflt;
	}

	/**
	 * In a fresh process (this program run again): the first LoadMessages of the session, its wall and CPU ms and
	 * the pages it touched for the first time (minor page faults).
	 */
	bool MeasureFirstResume(const FString& SessionId, double& OutWallMs, double& OutCpuMs, double& OutPageFaults)
	{
		// Resolved here: in the shell that popen starts, /proc/self/exe is the shell.
		char Program[4096] = {};
		if (readlink("/proc/self/exe", Program, sizeof(Program) - 1) <= 0)
		{
			return false;
		}
		const FString Command = FString::Printf(TEXT("'%hs' %hs%s '%s'"), Program, FirstResumeFlag, *SessionId, *FPaths::GetProjectFilePath());
		FILE* Child = popen(TCHAR_TO_UTF8(*Command), "r");
		if (!Child)
		{
			return false;
		}
		// The figures are the child's last line, after whatever its log printed.
		bool bRead = false;
		char Line[512];
		while (fgets(Line, sizeof(Line), Child))
		{
			bRead = std::sscanf(Line, "%lf %lf %lf", &OutWallMs, &OutCpuMs, &OutPageFaults) == 3;
		}
		return pclose(Child) == 0 && bRead;
	}

	/** The child's side: loads the session once and prints the wall and CPU ms and the page faults of that first call. */
	int RunFirstResume(const char* SessionIdUtf8, const char* ProjectFileUtf8)
	{
		FPaths::SetProjectFilePath(UTF8_TO_TCHAR(ProjectFileUtf8));
		const long FaultsStart = MinorPageFaults();
		const double WallStart = SessionsBenchSeconds(CLOCK_MONOTONIC);
		const double CpuStart = SessionsBenchSeconds(CLOCK_THREAD_CPUTIME_ID);
		const TArray<TSharedPtr<FJsonValue>> Messages = FOrlixAISessionStorage::LoadMessages(UTF8_TO_TCHAR(SessionIdUtf8));
		const double CpuMs = (SessionsBenchSeconds(CLOCK_THREAD_CPUTIME_ID) - CpuStart) * 1000.0;
		const double WallMs = (SessionsBenchSeconds(CLOCK_MONOTONIC) - WallStart) * 1000.0;
		std::printf("%.3f %.3f %ld\n", WallMs, CpuMs, MinorPageFaults() - FaultsStart);
		return Messages.IsEmpty() ? 1 : 0;
	}

	// The argument is the length of each tool result: 1,000 characters make a file of 6.2 MiB, 2,200 one of 10 MiB.
	void BM_LoadMessagesForResume(benchmark::State& State)
	{
		constexpr int32 NumEntries = 10000;
		const int32 ResultLength = static_cast<int32>(State.range(0));
		const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
		for (int32 Index = 0; Index < NumEntries; ++Index)
		{
			FOrlixAISessionStorage::AppendEntry(SessionId, RunEntry(Index, ResultLength));
		}
		// The first call in a fresh process meets memory the process has never touched: measured in a child.
		double FirstWallMs = 0.0;
		double FirstCpuMs = 0.0;
		double FirstPageFaults = 0.0;
		if (!MeasureFirstResume(SessionId, FirstWallMs, FirstCpuMs, FirstPageFaults))
		{
			State.SkipWithError("the first call in a fresh process failed");
		}
		State.counters["first_call_ms"] = FirstWallMs;
		State.counters["first_call_cpu_ms"] = FirstCpuMs;
		State.counters["first_call_page_faults"] = FirstPageFaults;
		for (auto _ : State)
		{
			TArray<TSharedPtr<FJsonValue>> Messages = FOrlixAISessionStorage::LoadMessages(SessionId);
			benchmark::DoNotOptimize(Messages);
			// Freeing the conversation belongs to the end of the run, not to loading it.
			State.PauseTiming();
			Messages.Empty();
			State.ResumeTiming();
		}
		const int64 FileBytes = IFileManager::Get().FileSize(*FOrlixAISessionStorage::GetSessionFilePath(SessionId));
		State.counters["FileMiB"] = FileBytes / (1024.0 * 1024.0);
		// Independent of the machine's speed: what the first call keeps, measured against the file it reads.
		State.counters["first_call_page_faults_per_file_page"] = FirstPageFaults / (FileBytes / static_cast<double>(sysconf(_SC_PAGESIZE)));
		FOrlixAISessionStorage::DeleteSession(SessionId);
	}
	BENCHMARK(BM_LoadMessagesForResume)->Arg(1000)->Arg(2200)->Unit(benchmark::kMillisecond);
}

int main(int ArgC, char** ArgV)
{
	if (ArgC == 3 && std::strncmp(ArgV[1], FirstResumeFlag, std::strlen(FirstResumeFlag)) == 0)
	{
		return RunFirstResume(ArgV[1] + std::strlen(FirstResumeFlag), ArgV[2]);
	}
	benchmark::Initialize(&ArgC, ArgV);
	// The sessions live under the Saved folder of a throw-away project.
	char ProjectTemplate[] = "/tmp/orlix-sessions-bench-XXXXXX";
	if (!mkdtemp(ProjectTemplate))
	{
		return 1;
	}
	const FString ProjectDir = UTF8_TO_TCHAR(ProjectTemplate);
	FPaths::SetProjectFilePath(ProjectDir / TEXT("Bench.uproject"));
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	IFileManager::Get().DeleteDirectory(*ProjectDir, false, true);
	return 0;
}
