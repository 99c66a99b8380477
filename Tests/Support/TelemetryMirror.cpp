/*
 * Splits the local telemetry log into JSON records and narrows them step by step: all records,
 * those for one endpoint, then the payloads of one event type. Each call reads the file afresh, so
 * it sees what has been written by then.
 */
#include "TelemetryMirror.h"

#include "Misc/FileHelper.h"
#include "OrlixAITelemetry.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

std::vector<FTelemetryMirrorRecord> ReadTelemetryMirror()
{
	FString Text;
	FFileHelper::LoadFileToString(Text, *OrlixAITelemetry::GetLocalLogPath());
	std::vector<FTelemetryMirrorRecord> Records;
	// Each record ends with its closing brace on a line of its own.
	const TCHAR* const RecordEnd = TEXT("\n}\n");
	int32 Start = 0;
	// An indented brace does not match RecordEnd. For "{\n}\n", End is 1, Mid takes 3 characters
	// up to the brace, and Start becomes 4, just past the newline.
	for (int32 End = Text.Find(RecordEnd); End != INDEX_NONE; End = Text.Find(RecordEnd, ESearchCase::CaseSensitive, ESearchDir::FromStart, Start))
	{
		TSharedPtr<FJsonObject> Record;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text.Mid(Start, End + 2 - Start)), Record)) << "record at " << Start;
		// A record that does not parse fails the test, but reading goes on with the next.
		if (Record.IsValid())
		{
			const TSharedPtr<FJsonObject>* Body = nullptr;
			Record->TryGetObjectField(TEXT("body"), Body);
			Records.push_back({Record->GetStringField(TEXT("endpoint")), Body ? *Body : nullptr});
		}
		Start = End + 3;
	}
	// Leftover text after the last match fails here; an empty log gives 0 on both sides and
	// passes.
	EXPECT_EQ(Start, Text.Len()) << "the mirror ends with a whole record";
	return Records;
}

std::vector<FTelemetryMirrorRecord> TelemetryMirrorRecordsTo(const FString& Endpoint)
{
	std::vector<FTelemetryMirrorRecord> Found;
	for (const FTelemetryMirrorRecord& Record : ReadTelemetryMirror())
	{
		if (Record.Endpoint == Endpoint)
		{
			Found.push_back(Record);
		}
	}
	return Found;
}

std::vector<TSharedPtr<FJsonObject>> TelemetryMirrorEventPayloads(const FString& Type)
{
	std::vector<TSharedPtr<FJsonObject>> Payloads;
	for (const FTelemetryMirrorRecord& Record : TelemetryMirrorRecordsTo(TEXT("/api/v1/telemetry/events")))
	{
		if (Record.Body.IsValid() && Record.Body->GetStringField(TEXT("type")) == Type)
		{
			const TSharedPtr<FJsonObject>* Payload = nullptr;
			// An event without a payload still adds a null entry, so the count matches the events.
			Payloads.push_back(Record.Body->TryGetObjectField(TEXT("payload"), Payload) ? *Payload : nullptr);
		}
	}
	return Payloads;
}

std::string JsonKeyOrder(const TSharedPtr<FJsonObject>& Object)
{
	std::string Keys;
	for (const auto& Pair : Object->Values)
	{
		Keys += (Keys.empty() ? "" : ",") + std::string(TCHAR_TO_UTF8(*Pair.Key));
	}
	return Keys;
}
