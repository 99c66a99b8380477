#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "OrlixAILLMProvider.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "StringPrinters.h"
#include <fstream>
#include <sstream>
#include <string>

// UTF-8 copy of a string, so that expectations compare case-sensitively (FString's == ignores case).
inline std::string U8(const FString& Value)
{
	return std::string(TCHAR_TO_UTF8(*Value));
}

inline TSharedPtr<FJsonObject> ParseJsonObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

inline TArray<TSharedPtr<FJsonValue>> ParseJsonArray(const FString& Text)
{
	TArray<TSharedPtr<FJsonValue>> Array;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Array);
	return Array;
}

// Compact JSON text of an object: members in their order, numbers and strings in the writer's form.
inline std::string ToJson(const TSharedPtr<FJsonObject>& Object)
{
	if (!Object.IsValid())
	{
		return "<null>";
	}
	FString Text;
	FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
	return U8(Text);
}

// An object nested Levels deep, objects and arrays by turns: {"a":[{"a":[...1...]}]}, as the writer prints it.
inline FString NestedJson(int32 Levels)
{
	FString Text;
	for (int32 Level = 0; Level < Levels; ++Level)
	{
		Text += Level % 2 ? TEXT("[") : TEXT("{\"a\":");
	}
	Text += TEXT("1");
	for (int32 Level = Levels - 1; Level >= 0; --Level)
	{
		Text += Level % 2 ? TEXT("]") : TEXT("}");
	}
	return Text;
}

// The expected JSON text as the writer would print it once parsed, for comparison with ToJson of an actual object.
inline std::string NormalizedJson(const FString& ExpectedText)
{
	const TSharedPtr<FJsonObject> Expected = ParseJsonObject(ExpectedText);
	return Expected.IsValid() ? ToJson(Expected) : "<expected text is not a JSON object>";
}

inline FString LoadFixture(const FString& RelativePath)
{
	std::ifstream File(std::string(ORLIX_FIXTURES_DIR) + "/" + U8(RelativePath), std::ios::binary);
	std::stringstream Contents;
	Contents << File.rdbuf();
	return FString(UTF8_TO_TCHAR(Contents.str().c_str()));
}

// What a stream state handed out while a recorded stream was fed to it, and what it built at the end.
struct FStreamReplay
{
	FString TextDeltas;
	int32 TextDeltaCount = 0;
	FString ThinkingDeltas;
	TArray<FString> CompletedThinking;
	TSharedPtr<FJsonObject> Response;
	bool bStreamError = false;
	FString ErrorMessage = TEXT("<untouched>");
	FString ErrorCode = TEXT("<untouched>");
};

inline FStreamReplay ReplayStream(ILLMStreamState& State, const FString& StreamText)
{
	FStreamReplay Replay;
	State.OnThinkingDelta = [&Replay](const FString& Fragment) { Replay.ThinkingDeltas += Fragment; };
	State.OnThinkingComplete = [&Replay](const FString& Thinking) { Replay.CompletedThinking.Add(Thinking); };
	ProcessServerSentEvents(StreamText, State, [&Replay](const FString& Delta)
	{
		Replay.TextDeltas += Delta;
		++Replay.TextDeltaCount;
	});
	Replay.bStreamError = State.HasStreamError(Replay.ErrorMessage, Replay.ErrorCode);
	Replay.Response = State.BuildResponseJson();
	return Replay;
}

inline FStreamReplay ReplayStream(const ILLMProvider& Provider, const FString& StreamText)
{
	return ReplayStream(*Provider.CreateStreamState(), StreamText);
}

// Feeds one event to a stream state and returns the text delta it handed out, or "<none>".
inline std::string Feed(ILLMStreamState& State, const TCHAR* EventType, const TCHAR* DataJson)
{
	FString Delta = TEXT("stale");
	return State.ProcessEvent(EventType, ParseJsonObject(DataJson), Delta) ? U8(Delta) : (Delta.IsEmpty() ? "<none>" : "<not emptied>");
}

// A provider's stream state that reads every event from its parsed data, never from its text.
class FParsedDataOnlyState : public ILLMStreamState
{
public:
	explicit FParsedDataOnlyState(const ILLMProvider& Provider)
		: Inner(Provider.CreateStreamState())
	{
		Inner->OnThinkingDelta = [this](const FString& Fragment) { OnThinkingDelta(Fragment); };
		Inner->OnThinkingComplete = [this](const FString& Thinking) { OnThinkingComplete(Thinking); };
	}

	virtual bool ProcessEvent(const FString& EventType, const TSharedPtr<FJsonObject>& Data, FString& OutTextDelta) override
	{
		return Inner->ProcessEvent(EventType, Data, OutTextDelta);
	}
	virtual TSharedPtr<FJsonObject> BuildResponseJson() const override { return Inner->BuildResponseJson(); }
	virtual bool HasStreamError(FString& OutMessage, FString& OutCode) const override { return Inner->HasStreamError(OutMessage, OutCode); }

private:
	TSharedPtr<ILLMStreamState, ESPMode::ThreadSafe> Inner;
};

// Everything a replay hands out and builds, as one text.
inline std::string Describe(const FStreamReplay& Replay)
{
	std::string Text = "text " + std::to_string(Replay.TextDeltaCount) + " [" + U8(Replay.TextDeltas) + "] thinking [" + U8(Replay.ThinkingDeltas) + "] completed";
	for (const FString& Thinking : Replay.CompletedThinking)
	{
		Text += " [" + U8(Thinking) + "]";
	}
	return Text + " error " + (Replay.bStreamError ? "yes " : "no ") + U8(Replay.ErrorMessage) + " " + ToJson(Replay.Response);
}
