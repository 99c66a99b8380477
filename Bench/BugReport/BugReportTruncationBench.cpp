// The session-log cut of a bug report: the one-pass cut on a 50 MB log (target under 300 ms on one core), and the
// one-pass cut beside re-serialising after every step of 32 on a 5 MB log, where both must give the same array.

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Panel/OrlixAIBugReportTelemetry.h"
#include <benchmark/benchmark.h>

namespace
{
	/** A session log of about TargetChars pretty-printed characters: turns of varied size, some with a tool call. */
	TArray<TSharedPtr<FJsonValue>> MakeSessionLog(int64 TargetChars)
	{
		TArray<TSharedPtr<FJsonValue>> Entries;
		int64 Chars = 0;
		for (int32 Index = 0; Chars < TargetChars; ++Index)
		{
			const TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("type"), Index % 3 == 0 ? TEXT("tool_result") : TEXT("assistant"));
			Entry->SetStringField(TEXT("timestamp"), TEXT("2026-12-13T05:00:00.000Z"));
			Entry->SetNumberField(TEXT("turn"), Index);
			const int32 TextLength = 200 + (Index * 7919) % 12000;
			Entry->SetStringField(TEXT("text"), FString::ChrN(TextLength, TEXT('a' + Index % 26)) + TEXT("\"quoted\"\n"));
			if (Index % 3 == 0)
			{
				const TSharedRef<FJsonObject> Input = MakeShared<FJsonObject>();
				Input->SetStringField(TEXT("blueprint"), TEXT("/Game/Characters/BP_Hero"));
				Input->SetNumberField(TEXT("x"), Index * 16);
				Entry->SetObjectField(TEXT("input"), Input);
			}
			Chars += TextLength + 160;
			Entries.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Entries;
	}

	int32 DropByReserialisingEveryStep(TArray<TSharedPtr<FJsonValue>>& Entries)
	{
		int32 Dropped = 0;
		while (OrlixAIBugReportTelemetry::JsonArrayToString(Entries).Len() > OrlixAIBugReportTelemetry::MaxTelemetryChars && Entries.Num() > 0)
		{
			const int32 Step = FMath::Min(OrlixAIBugReportTelemetry::DropStep, Entries.Num());
			Entries.RemoveAt(0, Step);
			Dropped += Step;
		}
		return Dropped;
	}

	void BM_OnePassCut(benchmark::State& State)
	{
		const TArray<TSharedPtr<FJsonValue>> Log = MakeSessionLog(State.range(0) * 1024 * 1024);
		for (auto _ : State)
		{
			State.PauseTiming();
			TArray<TSharedPtr<FJsonValue>> Entries = Log;
			State.ResumeTiming();
			benchmark::DoNotOptimize(OrlixAIBugReportTelemetry::DropOldestToFit(Entries));
		}
		State.counters["entries"] = Log.Num();
	}

	void BM_ReserialisingCut(benchmark::State& State)
	{
		const TArray<TSharedPtr<FJsonValue>> Log = MakeSessionLog(State.range(0) * 1024 * 1024);
		TArray<TSharedPtr<FJsonValue>> OnePass = Log;
		TArray<TSharedPtr<FJsonValue>> Stepped = Log;
		if (OrlixAIBugReportTelemetry::DropOldestToFit(OnePass) != DropByReserialisingEveryStep(Stepped)
			|| OrlixAIBugReportTelemetry::JsonArrayToString(OnePass) != OrlixAIBugReportTelemetry::JsonArrayToString(Stepped))
		{
			State.SkipWithError("the one-pass cut differs from cutting 32 entries at a time");
			return;
		}
		for (auto _ : State)
		{
			State.PauseTiming();
			TArray<TSharedPtr<FJsonValue>> Entries = Log;
			State.ResumeTiming();
			benchmark::DoNotOptimize(DropByReserialisingEveryStep(Entries));
		}
		State.counters["entries"] = Log.Num();
	}
}

BENCHMARK(BM_OnePassCut)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReserialisingCut)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);
