/*
 * Times how fast the engine's JSON code reads and writes one large document. MakeDocument builds
 * the tree out of MakeNode's objects, and WritePretty turns it into indented text. The parse
 * benchmark makes that text once, before its timed loop, while the serialize benchmark keeps the
 * tree and repeats WritePretty. Both report throughput in bytes of TCHAR text and the text's
 * length as a counter. The content depends only on the node index, so runs stay comparable.
 */
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include <benchmark/benchmark.h>

namespace
{
	// Nodes shaped like a graph tool's reply: names, numbers, nested pin arrays and escaped text.
	constexpr int32 NodeCount = 2200;

	TSharedRef<FJsonObject> MakeNode(int32 Index)
	{
		const TSharedRef<FJsonObject> Node = MakeShared<FJsonObject>();
		Node->SetStringField(TEXT("name"), FString::Printf(TEXT("K2Node_CallFunction_%d"), Index));
		// The unsigned product wraps at 32 bits, and 8 + 8 + 16 digits give 32: index 1 yields
		// 9E3779B14C1D2E3F0000000000000001.
		Node->SetStringField(TEXT("guid"), FString::Printf(TEXT("%08X4C1D2E3F%016X"), Index * 2654435761u, static_cast<uint32>(Index)));
		Node->SetNumberField(TEXT("x"), Index * 16);
		Node->SetNumberField(TEXT("y"), Index * -8.25);
		Node->SetBoolField(TEXT("pure"), Index % 3 == 0);
		// The quotes, newline and tab make the writer escape and the parser unescape; the accented
		// letter lies outside ASCII.
		Node->SetStringField(TEXT("comment"), TEXT("Sets the \"Health\" value\n\tthen calls the caf\u00e9 event"));
		TArray<TSharedPtr<FJsonValue>> Pins;
		for (int32 Pin = 0; Pin < 4; ++Pin)
		{
			const TSharedRef<FJsonObject> PinObject = MakeShared<FJsonObject>();
			PinObject->SetStringField(TEXT("name"), Pin == 0 ? TEXT("execute") : FString::Printf(TEXT("Param%d"), Pin));
			PinObject->SetStringField(TEXT("type"), Pin == 0 ? TEXT("exec") : TEXT("float"));
			PinObject->SetArrayField(TEXT("links"), {MakeShared<FJsonValueNumber>(Index + 1), MakeShared<FJsonValueNumber>(Pin)});
			Pins.Add(MakeShared<FJsonValueObject>(PinObject));
		}
		Node->SetArrayField(TEXT("pins"), Pins);
		return Node;
	}

	TSharedRef<FJsonObject> MakeDocument()
	{
		TArray<TSharedPtr<FJsonValue>> Nodes;
		for (int32 Index = 0; Index < NodeCount; ++Index)
		{
			Nodes.Add(MakeShared<FJsonValueObject>(MakeNode(Index)));
		}
		const TSharedRef<FJsonObject> Document = MakeShared<FJsonObject>();
		Document->SetBoolField(TEXT("success"), true);
		Document->SetArrayField(TEXT("nodes"), Nodes);
		return Document;
	}

	FString WritePretty(const TSharedRef<FJsonObject>& Document)
	{
		FString Text;
		FJsonSerializer::Serialize(Document, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	void BM_ParseDocument(benchmark::State& State)
	{
		const FString Text = WritePretty(MakeDocument());
		for (auto _ : State)
		{
			// Declared inside the loop, so freeing the parsed tree is timed along with building
			// it.
			TSharedPtr<FJsonObject> Parsed;
			const bool bParsed = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Parsed);
			benchmark::DoNotOptimize(bParsed);
		}
		State.SetBytesProcessed(State.iterations() * Text.Len() * static_cast<int64>(sizeof(TCHAR)));
		State.counters["chars"] = Text.Len();
	}
	BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

	void BM_SerializeDocumentPretty(benchmark::State& State)
	{
		const TSharedRef<FJsonObject> Document = MakeDocument();
		// Kept outside the loop because each Text is gone when its iteration ends.
		int64 Chars = 0;
		for (auto _ : State)
		{
			const FString Text = WritePretty(Document);
			Chars = Text.Len();
			benchmark::DoNotOptimize(Text.Len());
		}
		State.SetBytesProcessed(State.iterations() * Chars * static_cast<int64>(sizeof(TCHAR)));
		State.counters["chars"] = static_cast<double>(Chars);
	}
	BENCHMARK(BM_SerializeDocumentPretty)->Unit(benchmark::kMillisecond);
}
