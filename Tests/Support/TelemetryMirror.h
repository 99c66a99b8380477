#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

#include <string>
#include <vector>

// One record of the telemetry mirror file: the endpoint and the document (null when the record had none).
struct FTelemetryMirrorRecord
{
	FString Endpoint;
	TSharedPtr<FJsonObject> Body;
};

// Every record of the project's telemetry mirror, in order. The records are pretty-printed objects written one after
// another, so the file is read as a stream of objects, not as lines.
std::vector<FTelemetryMirrorRecord> ReadTelemetryMirror();

// The records posted to one endpoint, in order.
std::vector<FTelemetryMirrorRecord> TelemetryMirrorRecordsTo(const FString& Endpoint);

// The payloads of the mirrored events of one type, in order.
std::vector<TSharedPtr<FJsonObject>> TelemetryMirrorEventPayloads(const FString& Type);

// The keys of an object in their order, comma-separated.
std::string JsonKeyOrder(const TSharedPtr<FJsonObject>& Object);
